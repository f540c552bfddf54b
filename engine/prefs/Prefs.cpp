/*
 * Answers reads from an in-memory map filled when the store opens, and hands each set to a writer
 * that brings it to SQLite. The writer exists only if the database opened for writing; without
 * one, sets still change the map but report false, and saves have nothing to wait for. A file
 * judged damaged is renamed aside and the open is tried once more at the freed path. On
 * destruction the writer goes first and the database is closed after it.
 */
#include "engine/prefs/Prefs.h"

#include <cstdlib>
#include <ctime>
#include <map>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsWriter.h"

namespace engine {
namespace {

Prefs* gInstance = nullptr;

// SQLite keeps a live database in up to three files; a file kept aside keeps its companions so
// that it can still be opened (and recovered by hand) where it now lies.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

// symlink_status does not follow links, so even a link that points nowhere counts as taken. The
// companions are tested too, because KeepAside moves them to names built on the same candidate.
bool NameTaken(const std::filesystem::path& candidate) {
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return true;
  for (const char* companion : kCompanions) {
    if (std::filesystem::exists(
            std::filesystem::symlink_status(WithSuffix(candidate, companion), ec))) {
      return true;
    }
  }
  return false;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Eight date digits, a dash and six time digits make 15 characters plus the terminator, well
  // within the buffer.
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// "<file>.damaged-<YYYYmmdd-HHMMSS>", with "-2", "-3"... when that name is taken already.
std::filesystem::path AsideName(const std::filesystem::path& path) {
  const std::string base = path.string() + ".damaged-" + TimeStamp();
  std::filesystem::path candidate(base);
  // The stamp counts whole seconds, so two files kept aside within one second start from the same
  // name. A free one must be found because a POSIX rename replaces an existing file.
  for (int counter = 2; NameTaken(candidate); ++counter) {
    candidate = base + "-" + std::to_string(counter);
  }
  return candidate;
}

// Renames the file and its companions aside; never copies, never deletes. Empty when the main
// file could not be moved (then the caller must not start a fresh store over it).
std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& path,
                                               std::string& error) {
  const std::filesystem::path aside = AsideName(path);
  std::error_code ec;
  // The main file goes first: if it cannot be moved, the companions still lie beside it and
  // nothing has changed.
  std::filesystem::rename(path, aside, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  for (const char* companion : kCompanions) {
    const std::filesystem::path from = WithSuffix(path, companion);
    // A companion that is not there is skipped. One that cannot be moved only costs a warning,
    // since the main file already has its new name.
    if (std::filesystem::exists(std::filesystem::symlink_status(from, ec))) {
      std::filesystem::rename(from, WithSuffix(aside, companion), ec);
      if (ec) Log::Warning("Prefs: could not move " + from.string() + " aside: " + ec.message());
    }
  }
  return aside;
}

}  // namespace

struct Prefs::Impl {
  std::filesystem::path path;
  std::chrono::milliseconds writeBehind{};
  PrefsDatabase database;
  // Only while the database takes writes; from then on the file is the writer's thread's.
  std::unique_ptr<PrefsWriter> writer;
  bool durable = false;
  std::optional<std::filesystem::path> keptAside;
  // The transparent comparison lets Find search with a string_view without building a string. The
  // map's order is also the order List returns.
  std::map<std::string, Entry, std::less<>> values;

  void Open();
  bool OpenDatabase(std::vector<Entry>& rows);
  bool Write(Entry entry);
  // The pointer leads into the map: a later set of the same key changes the entry behind it, and
  // Clear makes it dangle.
  const Entry* Find(std::string_view key) const {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
};

void Prefs::Impl::Open() {
  std::error_code ec;
  // A bare file name has no parent and needs no folder. A folder that already exists is no error.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Error("Prefs: cannot create the folder of " + path.string() + " (" + ec.message() +
               "); progress of this run is kept in memory only");
    return;
  }
  std::vector<Entry> rows;
  // The rows are taken over whatever the answer is, because a read-only store delivers its values
  // along with false.
  durable = OpenDatabase(rows);
  for (Entry& row : rows) {
    // The key is copied first, since the row is moved into the map whole, with its own key in it.
    std::string key = row.key;
    values.insert_or_assign(std::move(key), std::move(row));
  }
  if (durable) writer = std::make_unique<PrefsWriter>(database, path, writeBehind);
}

// Tells whether the database takes writes, and sets keptAside when a damaged file was moved.
bool Prefs::Impl::OpenDatabase(std::vector<Entry>& rows) {
  PrefsDatabase::OpenResult result = database.Open(path, rows);
  if (result.status == PrefsDatabase::Status::Damaged) {
    rows.clear();
    std::string error;
    keptAside = KeepAside(path, error);
    if (!keptAside) {
      Log::Error("Prefs: " + path.string() + " is damaged (" + result.reason +
                 ") and cannot be moved aside (" + error +
                 "); progress of this run is kept in memory only");
      return false;
    }
    Log::Error("Prefs: " + path.string() + " is damaged (" + result.reason + "); kept it as " +
               keptAside->string() + " and started a fresh store");
    // This second result replaces the first and is judged below like any other. There is no third
    // attempt: if it is Damaged again, the default case leaves the store in memory.
    result = database.Open(path, rows);
  }
  // Checked before the status, so that the warning comes for a read-only store as well as for a
  // writable one.
  if (!result.unreadable.empty()) {
    std::string keys;
    for (const std::string& key : result.unreadable)
      keys += (keys.empty() ? "" : ", ") + Quoted(key);
    Log::Warning("Prefs: " + path.string() + " holds " + std::to_string(result.unreadable.size()) +
                 " value" + (result.unreadable.size() == 1 ? "" : "s") +
                 " this build cannot read (" + keys +
                 "); they are left as they are in the file and read as absent");
  }
  switch (result.status) {
    case PrefsDatabase::Status::Ok:
      return true;
    case PrefsDatabase::Status::ReadOnly:
      Log::Warning("Prefs: " + path.string() + " cannot be written (" + result.reason +
                   "); its saved progress is read, but progress of this run will not be kept");
      return false;
    default:
      Log::Error("Prefs: cannot use " + path.string() + " (" + result.reason +
                 "); progress of this run is kept in memory only");
      return false;
  }
}

bool Prefs::Impl::Write(Entry entry) {
  // Memory first: even when the disk refuses, this run goes on seeing what it wrote.
  std::string key = entry.key;
  // The entry has been moved from by now, so the writer is given the map's own copy through this
  // reference.
  Entry& stored = values.insert_or_assign(std::move(key), std::move(entry)).first->second;
  // A store in memory said so once when it opened; repeating it on every bounce helps nobody.
  if (!writer) return false;
  return writer->Put(stored);
}

Prefs* Prefs::Instance() { return gInstance; }

std::string Prefs::Quoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    // Where char is signed, a byte from 0x80 up would be negative and pass for a control byte
    // below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Bytes from 0x80 up stay as they are: UTF-8 spells every letter beyond ASCII with them.
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          // The high half comes first: byte 0x1b gives 1 and then 11, which is written as \x1b.
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Only the pointer is kept; the caller still owns the store.
void Prefs::SetInstance(Prefs* prefs) { gInstance = prefs; }

Prefs::Prefs(std::filesystem::path path, std::chrono::milliseconds writeBehind)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->writeBehind = writeBehind;
  // Runs last because it reads the path and the delay set just above.
  impl_->Open();
}

Prefs::~Prefs() {
  // Another store may have been made the instance since; that one stays in place.
  if (gInstance == this) gInstance = nullptr;
  // What is still queued is committed before the file closes.
  impl_->writer.reset();
  impl_->database.Close();
}

bool Prefs::durable() const { return impl_->durable; }

const std::optional<std::filesystem::path>& Prefs::keptAside() const { return impl_->keptAside; }

const std::filesystem::path& Prefs::path() const { return impl_->path; }

std::filesystem::path Prefs::DefaultPath() {
  const std::filesystem::path leaf = std::filesystem::path("kickshot") / "progress.db";
  // XDG asks to ignore a relative XDG_DATA_HOME: it would depend on where the game was started.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  // An empty value is not absolute either, so it falls through to HOME like an unset one.
  if (dataHome != nullptr && std::filesystem::path(dataHome).is_absolute()) {
    return std::filesystem::path(dataHome) / leaf;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / leaf;
  }
  // Without a usable HOME the path is relative, and so depends on the working directory.
  return leaf;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
  const Entry* entry = impl_->Find(key);
  return entry != nullptr && !entry->isString ? entry->intValue : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
  const Entry* entry = impl_->Find(key);
  return entry != nullptr && entry->isString ? entry->stringValue : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) const { return impl_->Find(key) != nullptr; }

bool Prefs::SetInt(std::string_view key, int value) {
  // A fresh entry has isString false and an empty string, so setting a number over a text replaces
  // the type along with the value.
  Entry entry;
  entry.key = std::string(key);
  entry.intValue = value;
  return impl_->Write(std::move(entry));
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
  Entry entry;
  entry.key = std::string(key);
  entry.isString = true;
  entry.stringValue = std::string(value);
  return impl_->Write(std::move(entry));
}

// Returns a copy, which later sets or a Clear do not touch.
std::optional<Prefs::Entry> Prefs::Lookup(std::string_view key) const {
  const Entry* entry = impl_->Find(key);
  if (entry == nullptr) return std::nullopt;
  return *entry;
}

std::vector<Prefs::Entry> Prefs::List() const {
  std::vector<Entry> entries;
  entries.reserve(impl_->values.size());
  // Keys compare byte by byte, so "B" (0x42) comes before "a" (0x61).
  for (const auto& [key, entry] : impl_->values) entries.push_back(entry);
  return entries;
}

bool Prefs::Save() { return impl_->writer && impl_->writer->Save(); }

Prefs::PendingSave Prefs::StartSave() {
  PendingSave save;
  // A new PendingSave counts as in memory, so returning it unchanged tells the other two calls
  // that there is no writer.
  if (!impl_->writer) return save;
  const PrefsWriter::Request request = impl_->writer->Ask();
  save.through_ = request.through;
  save.ticket_ = request.ticket;
  save.inMemory_ = false;
  return save;
}

bool Prefs::SaveDone(const PendingSave& save) const {
  // The in-memory test must come first, as it keeps a store without a writer from following a null
  // pointer. For the same reason a PendingSave belongs only to the store that made it.
  return save.inMemory_ || impl_->writer->Answered({save.through_, save.ticket_});
}

bool Prefs::FinishSave(const PendingSave& save) {
  // For a store in memory this is false at once, while SaveDone says true: the save is over, but
  // nothing became durable.
  return !save.inMemory_ && impl_->writer->Wait({save.through_, save.ticket_});
}

// The map is emptied even when there is no writer; the answer is then false and the file keeps its
// rows. Otherwise the clear is handed to the writer before Save, so that the wait covers it.
bool Prefs::Clear() {
  impl_->values.clear();
  if (!impl_->writer) return false;
  impl_->writer->Clear();
  return impl_->writer->Save();
}

}  // namespace engine
