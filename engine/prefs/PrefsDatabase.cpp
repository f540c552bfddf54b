#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Bumped only together with a migration; a file with any other number was not written by us.
constexpr int kSchemaVersion = 1;
constexpr int kIntKind = 0;
constexpr int kStringKind = 1;
// Another process holding the file (a second game, `kickshot prefs list`) gets this long to
// finish before a write gives up.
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

// Locks, permissions and memory say nothing about the file's content: such a file must be left
// where it is. Anything else that fails while reading means the file cannot be trusted.
PrefsDatabase::Status Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_FULL:
      return PrefsDatabase::Status::Unavailable;
    default:
      return PrefsDatabase::Status::Damaged;
  }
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
  Close();
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    OpenResult result{Status::Unavailable, std::string("cannot open: ") + sqlite3_errstr(code)};
    Close();
    return result;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  // Until the file has passed its checks, closing it must leave it exactly as it was: no
  // checkpoint folding a foreign WAL into the main file, no deleting that WAL.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

  bool empty = false;
  OpenResult result = CheckIntegrity();
  if (IsOk(result)) result = CheckSchema(empty);
  if (IsOk(result) && !empty) result = LoadRows(rows);
  if (IsOk(result)) result = Configure();
  if (IsOk(result) && empty) result = CreateSchema();
  if (IsOk(result) && sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) != SQLITE_OK) {
    result = {Status::Unavailable, std::string("cannot prepare writes: ") + sqlite3_errmsg(db_)};
  }
  if (!IsOk(result)) {
    Close();
    return result;
  }
  // Ours now: the last close may checkpoint and tidy the WAL away as usual.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  return result;
}

void PrefsDatabase::Close() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
}

PrefsDatabase::OpenResult PrefsDatabase::Failure(int code, std::string_view what) const {
  return {Classify(code), std::string(what) + ": " + sqlite3_errstr(code)};
}

PrefsDatabase::OpenResult PrefsDatabase::CheckIntegrity() {
  Statement check(db_, "PRAGMA quick_check");
  int code = check.Step();
  if (code != SQLITE_ROW) return Failure(code, "cannot read it");
  const std::string verdict = check.Text(0);
  if (verdict != "ok") return {Status::Damaged, "integrity check failed: " + verdict};
  while (code == SQLITE_ROW) code = check.Step();
  if (code != SQLITE_DONE) return Failure(code, "cannot read it");
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::CheckSchema(bool& empty) {
  Statement version(db_, "PRAGMA user_version");
  int code = version.Step();
  if (code != SQLITE_ROW) return Failure(code, "cannot read its schema version");
  const int userVersion = version.Int(0);

  std::vector<std::string> objects;
  Statement schema(db_, "SELECT type, name FROM sqlite_master ORDER BY name");
  while ((code = schema.Step()) == SQLITE_ROW)
    objects.push_back(schema.Text(0) + " " + schema.Text(1));
  if (code != SQLITE_DONE) return Failure(code, "cannot read its schema");

  // A file we created but never got to set up (or a zero-byte file) holds nothing to lose.
  empty = objects.empty() && userVersion == 0;
  if (empty) return {};
  if (objects != std::vector<std::string>{"table prefs"}) {
    std::string found;
    for (const std::string& object : objects) found += (found.empty() ? "" : ", ") + object;
    return {Status::Damaged, "unknown schema (" + (found.empty() ? "no tables" : found) + ")"};
  }
  if (userVersion != kSchemaVersion) {
    return {Status::Damaged, "unknown schema version " + std::to_string(userVersion)};
  }
  std::vector<std::string> columns;
  Statement info(db_, "PRAGMA table_info(prefs)");
  while ((code = info.Step()) == SQLITE_ROW) columns.push_back(info.Text(1));
  if (code != SQLITE_DONE) return Failure(code, "cannot read its columns");
  if (columns != kColumns) return {Status::Damaged, "unknown columns in table prefs"};
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::LoadRows(std::vector<Prefs::Entry>& rows) {
  std::vector<Prefs::Entry> loaded;
  Statement select(db_, "SELECT key, kind, ivalue, svalue FROM prefs");
  int code = SQLITE_ROW;
  while ((code = select.Step()) == SQLITE_ROW) {
    Prefs::Entry entry;
    entry.key = select.Text(0);
    const int kind = select.Int(1);
    const bool keyOk = select.Type(0) == SQLITE_TEXT;
    const sqlite3_int64 number = select.Int64(2);
    if (keyOk && kind == kIntKind && select.Type(2) == SQLITE_INTEGER && number >= INT_MIN &&
        number <= INT_MAX) {
      entry.intValue = static_cast<int>(number);
    } else if (keyOk && kind == kStringKind && select.Type(3) == SQLITE_TEXT) {
      entry.isString = true;
      entry.stringValue = select.Text(3);
    } else {
      return {Status::Damaged, "a row we did not write (key \"" + entry.key + "\")"};
    }
    loaded.push_back(std::move(entry));
  }
  if (code != SQLITE_DONE) return Failure(code, "cannot read its values");
  for (Prefs::Entry& entry : loaded) rows.push_back(std::move(entry));
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::Configure() {
  if (sqlite3_db_readonly(db_, "main") == 1) return {Status::Unavailable, "the file is read-only"};
  // WAL: a killed process loses no committed write; FULL: neither does a power cut.
  Statement journal(db_, "PRAGMA journal_mode=WAL");
  const int code = journal.Step();
  if (code != SQLITE_ROW) {
    return {Status::Unavailable, std::string("cannot set the journal: ") + sqlite3_errstr(code)};
  }
  const std::string mode = journal.Text(0);
  if (mode != "wal") Log::Warning("Prefs: journal mode stays \"" + mode + "\" (no WAL here)");
  const int sync = Exec(db_, "PRAGMA synchronous=FULL");
  if (sync != SQLITE_OK) {
    return {Status::Unavailable, std::string("cannot set synchronous: ") + sqlite3_errstr(sync)};
  }
  return {};
}

PrefsDatabase::OpenResult PrefsDatabase::CreateSchema() {
  // One transaction, so a kill half-way leaves an empty file that the next open sets up again.
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code == SQLITE_OK) code = Exec(db_, kCreateTable);
  if (code == SQLITE_OK) {
    const std::string version = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
    code = Exec(db_, version.c_str());
  }
  if (code == SQLITE_OK) code = Exec(db_, "COMMIT");
  if (code != SQLITE_OK) {
    Exec(db_, "ROLLBACK");
    return {Status::Unavailable, std::string("cannot create the store: ") + sqlite3_errstr(code)};
  }
  return {};
}

bool PrefsDatabase::Put(const Prefs::Entry& entry, std::string& error) {
  if (upsert_ == nullptr) {
    error = "the store is not open";
    return false;
  }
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
  if (code != SQLITE_DONE) error = sqlite3_errmsg(db_);
  // Reset at once so the statement holds no read of the file between writes.
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return code == SQLITE_DONE;
}

bool PrefsDatabase::DeleteAll(std::string& error) {
  if (db_ == nullptr) {
    error = "the store is not open";
    return false;
  }
  const int code = Exec(db_, "DELETE FROM prefs");
  if (code != SQLITE_OK) error = sqlite3_errmsg(db_);
  return code == SQLITE_OK;
}

}  // namespace engine
