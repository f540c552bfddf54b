#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kSchemaVersion = PrefsDatabase::kSchemaVersion;
constexpr int kIntKind = 0;
constexpr int kStringKind = 1;
// Another process holding the file (a second game starting at the same moment, `kickshot prefs
// list`) gets this long to finish before an open or a write gives up.
constexpr int kBusyTimeoutMs = 2000;

// The key is the whole identity of a row, so the table needs no rowid of its own.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER, "
    "svalue TEXT) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, ivalue, svalue) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ivalue = excluded.ivalue, "
    "svalue = excluded.svalue";
const std::vector<std::string> kColumns = {"key", "kind", "ivalue", "svalue"};

// One prepared statement, finalized however the caller leaves.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  /// SQLITE_ROW while there are rows, SQLITE_DONE at the end, or the error (a failed prepare too).
  int Step() { return code_ == SQLITE_OK ? sqlite3_step(stmt_) : code_; }
  int Int(int column) const { return sqlite3_column_int(stmt_, column); }
  sqlite3_int64 Int64(int column) const { return sqlite3_column_int64(stmt_, column); }
  int Type(int column) const { return sqlite3_column_type(stmt_, column); }
  std::string Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    // Byte count, not strlen: a value may hold a NUL.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : "";
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

// Runs a statement to its end; SQLITE_OK or the error.
int Exec(sqlite3* db, const char* sql) {
  Statement statement(db, sql);
  int code = SQLITE_ROW;
  while (code == SQLITE_ROW) code = statement.Step();
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

// Only SQLite's own verdict on the content says a file is damaged. Locks, permissions, a full disk,
// memory and I/O errors say nothing about what the file holds: such a file must be left where it
// is (moving it aside would lose the player's progress to a passing condition).
PrefsDatabase::Status Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return PrefsDatabase::Status::Damaged;
    default:
      return PrefsDatabase::Status::Unavailable;
  }
}

// "file:" URI of a path, for opening with URI parameters; everything but plain characters is
// percent-escaped so that '?', '#' or '%' in a folder name cannot become parameters.
std::string FileUri(const std::filesystem::path& path, std::string_view parameters) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : path.string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri + "?" + std::string(parameters);
}

bool IsOk(const PrefsDatabase::OpenResult& result) {
  return result.status == PrefsDatabase::Status::Ok;
}

bool BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
  return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
         SQLITE_OK;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() { Close(); }

PrefsDatabase::OpenResult PrefsDatabase::Open(const std::filesystem::path& path,
                                              std::vector<Prefs::Entry>& rows) {
  std::vector<Prefs::Entry> loaded;
  OpenResult result = OpenForWriting(path, loaded);
  if (result.status == Status::Unavailable) {
    // What cannot be written may still be read: a player whose folder turned read-only, or whose
    // store another process holds, keeps playing with the progress made so far.
    loaded.clear();
    OpenResult copy = ReadOnlyCopy(path, loaded);
    // Its verdict never moves the file aside, though: read without the usual locks, a file that
    // another process is writing may look torn when it is not.
    if (copy.status == Status::Ok || copy.status == Status::ReadOnly) {
      copy.status = Status::ReadOnly;
      copy.reason = result.reason;
      result = std::move(copy);
    }
  }
  if (result.status == Status::Ok || result.status == Status::ReadOnly) {
    for (Prefs::Entry& entry : loaded) rows.push_back(std::move(entry));
  }
  return result;
}

PrefsDatabase::OpenResult PrefsDatabase::OpenForWriting(const std::filesystem::path& path,
                                                        std::vector<Prefs::Entry>& rows) {
  Close();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    OpenResult result{
        Status::Unavailable, std::string("cannot open: ") + sqlite3_errstr(code), {}, code};
    Close();
    return result;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its checks, closing it must leave it exactly as it was: no
  // checkpoint folding a foreign WAL into the main file, no deleting that WAL.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  Schema schema = Schema::Empty;
  std::vector<std::string> unreadable;
  OpenResult result = CheckIntegrity();
  if (IsOk(result)) result = CheckSchema(schema);
  if (IsOk(result) && schema != Schema::Empty) result = LoadRows(rows, unreadable);
  if (IsOk(result) && schema == Schema::Newer) {
    // A newer build may read these rows differently once it is back; writing them here could
    // undo its progress, so this run keeps its own in memory.
    result.status = Status::ReadOnly;
    result.reason = "it was written by a newer build of the game";
  }
  if (IsOk(result)) result = Configure();
  if (IsOk(result) && schema == Schema::Empty) result = CreateSchema(rows, unreadable);
  if (IsOk(result) && sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) {
    result.status = Status::Unavailable;
    result.reason = std::string("cannot prepare writes: ") + sqlite3_errmsg(db_);
  }
  result.unreadable = std::move(unreadable);
  if (!IsOk(result)) {
    Close();
    return result;
  }
  // Ours now: the last close may checkpoint and tidy the WAL away as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return result;
}

PrefsDatabase::OpenResult PrefsDatabase::ReadOnlyCopy(const std::filesystem::path& path,
                                                      std::vector<Prefs::Entry>& rows) {
  // "mode=ro" reads a WAL store whose -shm exists or can be made; in a read-only folder neither
  // holds, and only "immutable" reads it (safe here: the file is read once and closed).
  OpenResult result{Status::Unavailable, "cannot read it"};
  for (const char* parameters : {"mode=ro", "immutable=1"}) {
    Close();
    rows.clear();
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(FileUri(path, parameters).c_str(), &db_, flags, nullptr);
    if (code != SQLITE_OK) {
      result = {Status::Unavailable, std::string("cannot open: ") + sqlite3_errstr(code), {}, code};
      continue;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Schema schema = Schema::Empty;
    std::vector<std::string> unreadable;
    result = CheckIntegrity();
    if (IsOk(result)) result = CheckSchema(schema);
    if (IsOk(result) && schema != Schema::Empty) result = LoadRows(rows, unreadable);
    result.unreadable = std::move(unreadable);
    // A lock another process holds is waited for, not read around.
    const int waited = result.code & 0xff;
    if (result.status != Status::Unavailable || waited == SQLITE_BUSY || waited == SQLITE_LOCKED)
      break;
  }
  Close();
  return result;
}

void PrefsDatabase::Close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

PrefsDatabase::OpenResult PrefsDatabase::Failure(int code, std::string_view what) const {
  return {Classify(code), std::string(what) + ": " + sqlite3_errstr(code), {}, code};
}

PrefsDatabase::OpenResult PrefsDatabase::CheckIntegrity() {
  Statement check(db_, "PRAGMA quick_check");
  int code = check.Step();
  if (code != SQLITE_ROW) return Failure(code, "cannot read it");
  const std::string verdict = check.Text(0);
  if (verdict != "ok") return {Status::Damaged, "integrity check failed: " + verdict, {}};
  while (code == SQLITE_ROW) code = check.Step();
  if (code != SQLITE_DONE) return Failure(code, "cannot read it");
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::CheckSchema(Schema& schema) {
  Statement version(db_, "PRAGMA user_version");
  int code = version.Step();
  if (code != SQLITE_ROW) return Failure(code, "cannot read its schema version");
  const int userVersion = version.Int(0);

  std::vector<std::string> objects;
  Statement master(db_, "SELECT type, name FROM sqlite_master ORDER BY name");
  while ((code = master.Step()) == SQLITE_ROW)
    objects.push_back(master.Text(0) + " " + master.Text(1));
  if (code != SQLITE_DONE) return Failure(code, "cannot read its schema");

  std::vector<std::string> columns;
  Statement info(db_, "PRAGMA table_info(prefs)");
  while ((code = info.Step()) == SQLITE_ROW) columns.push_back(info.Text(1));
  if (code != SQLITE_DONE) return Failure(code, "cannot read its columns");

  // A file we created but never got to set up (or a zero-byte file) holds nothing to lose.
  if (objects.empty() && userVersion == 0) {
    schema = Schema::Empty;
    return {};
  }
  if (userVersion > kSchemaVersion) {
    // A newer build's store is never ours to judge or to move: read what still looks like our
    // table, and leave the file alone.
    schema = Schema::Newer;
    const bool readable = columns.size() >= kColumns.size() &&
                          std::equal(kColumns.begin(), kColumns.end(), columns.begin());
    if (!readable) return {Status::ReadOnly, "it was written by a newer build of the game", {}};
    return {};
  }
  schema = Schema::Ours;
  if (objects != std::vector<std::string>{"table prefs"}) {
    std::string found;
    for (const std::string& object : objects) found += (found.empty() ? "" : ", ") + object;
    return {Status::Damaged, "unknown schema (" + (found.empty() ? "no tables" : found) + ")", {}};
  }
  if (userVersion != kSchemaVersion) {
    return {Status::Damaged, "unknown schema version " + std::to_string(userVersion), {}};
  }
  if (columns != kColumns) return {Status::Damaged, "unknown columns in table prefs", {}};
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::LoadRows(std::vector<Prefs::Entry>& rows,
                                                  std::vector<std::string>& unreadable) {
  std::vector<Prefs::Entry> loaded;
  std::vector<std::string> skipped;
  Statement select(db_, "SELECT key, kind, ivalue, svalue FROM prefs ORDER BY key");
  int code = SQLITE_ROW;
  while ((code = select.Step()) == SQLITE_ROW) {
    Prefs::Entry entry;
    entry.key = select.Text(0);
    const bool keyOk = select.Type(0) == SQLITE_TEXT;
    const bool kindOk = select.Type(1) == SQLITE_INTEGER;
    const sqlite3_int64 kind = select.Int64(1);
    const sqlite3_int64 number = select.Int64(2);
    if (keyOk && kindOk && kind == kIntKind && select.Type(2) == SQLITE_INTEGER &&
        number >= INT_MIN && number <= INT_MAX) {
      entry.intValue = static_cast<int>(number);
    } else if (keyOk && kindOk && kind == kStringKind && select.Type(3) == SQLITE_TEXT) {
      entry.isString = true;
      entry.stringValue = select.Text(3);
    } else {
      // One odd row (a hand edit, a kind from elsewhere) must not cost the player the others.
      skipped.push_back(std::move(entry.key));
      continue;
    }
    loaded.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE) return Failure(code, "cannot read its values");
  for (Prefs::Entry& entry : loaded) rows.push_back(std::move(entry));
  for (std::string& key : skipped) unreadable.push_back(std::move(key));
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::Configure() {
  if (sqlite3_db_readonly(db_, "main") == 1) {
    return {Status::Unavailable, "the file is read-only", {}};
  }
  // WAL: a killed process loses no committed write; FULL: neither does a power cut. Switching a
  // fresh file to WAL while a second game starting at the same moment has it open answers "busy"
  // without waiting on the busy handler, so the wait is ours.
  std::string mode;
  int code = SQLITE_BUSY;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
  while (true) {
    Statement journal(db_, "PRAGMA journal_mode=WAL");
    code = journal.Step();
    if (code == SQLITE_ROW) mode = journal.Text(0);
    const int primary = code & 0xff;
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) ||
        std::chrono::steady_clock::now() >= giveUp) {
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (code != SQLITE_ROW) {
    return {Status::Unavailable,
            std::string("cannot set the journal: ") + sqlite3_errstr(code),
            {},
            code};
  }
  if (mode != "wal") Log::Warning("Prefs: journal mode stays \"" + mode + "\" (no WAL here)");
  const int sync = Exec(db_, "PRAGMA synchronous=FULL");
  if (sync != SQLITE_OK) {
    return {
        Status::Unavailable, std::string("cannot set synchronous: ") + sqlite3_errstr(sync), {}};
  }
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::CreateSchema(std::vector<Prefs::Entry>& rows,
                                                      std::vector<std::string>& unreadable) {
  // One transaction, so a kill half-way leaves an empty file that the next open sets up again.
  // Two games started at the same moment both find the file empty: the second waits here for
  // the first's transaction and then finds its table instead of creating one over it.
  int code = Exec(db_, "BEGIN IMMEDIATE");
  Schema schema = Schema::Empty;
  OpenResult found;
  if (code == SQLITE_OK) found = CheckSchema(schema);
  if (code == SQLITE_OK && IsOk(found) && schema == Schema::Empty) {
    code = Exec(db_, kCreateTable);
    if (code == SQLITE_OK) {
      const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
      code = Exec(db_, version.c_str());
    }
  } else if (code == SQLITE_OK && IsOk(found) && schema == Schema::Ours) {
    found = LoadRows(rows, unreadable);
  } else if (code == SQLITE_OK && IsOk(found)) {
    found = {Status::ReadOnly, "it was written by a newer build of the game", {}};
  }
  if (code == SQLITE_OK && IsOk(found)) code = Exec(db_, "COMMIT");
  if (code != SQLITE_OK || !IsOk(found)) {
    Exec(db_, "ROLLBACK");
    if (!IsOk(found)) return found;
    return {
        Status::Unavailable, std::string("cannot create the store: ") + sqlite3_errstr(code), {}};
  }
  return {};
}

int PrefsDatabase::Upsert(const Prefs::Entry& entry) {
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  bool bound = BindText(upsert_, 1, entry.key) &&
               sqlite3_bind_int(upsert_, 2, entry.isString ? kStringKind : kIntKind) == SQLITE_OK;
  if (entry.isString) {
    bound = bound && BindText(upsert_, 4, entry.stringValue);
  } else {
    bound = bound && sqlite3_bind_int(upsert_, 3, entry.intValue) == SQLITE_OK;
  }
  const int code = bound ? sqlite3_step(upsert_) : sqlite3_errcode(db_);
  // Reset at once: the bound text belongs to the caller, and the statement must hold no read of
  // the file between batches.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return code == SQLITE_DONE ? SQLITE_OK : code;
}

bool PrefsDatabase::Write(bool clearFirst, const std::vector<Prefs::Entry>& rows,
                          std::string& error) {
  if (db_ == nullptr || upsert_ == nullptr) {
    error = "the store is not open";
    return false;
  }
  // IMMEDIATE takes the write lock up front, so a second game writing the same file is waited
  // for here (the busy timeout) instead of failing the batch half-way.
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK && clearFirst) code = Exec(db_, "DELETE FROM prefs");
  for (size_t i = 0; code == SQLITE_OK && i < rows.size(); ++i) code = Upsert(rows[i]);
  if (code == SQLITE_OK) code = Exec(db_, "COMMIT");
  if (code == SQLITE_OK) return true;
  error = sqlite3_errmsg(db_);
  if (error.empty() || error == "not an error") error = sqlite3_errstr(code);
  // A failed COMMIT can leave the transaction open; nothing of the batch may linger in it.
  if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  return false;
}

}  // namespace engine
