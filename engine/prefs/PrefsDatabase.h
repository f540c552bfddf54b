#pragma once
// The SQLite file behind Prefs. It checks what it opens before it trusts it, reads every row once,
// and then writes batches of rows, each in one committed transaction. Deciding what to do with a
// refused file (keep it aside, fall back to memory) is Prefs' business, and when to write is the
// writer's (PrefsWriter): after Open, only one thread at a time may call Write.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/prefs/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsDatabase {
 public:
  enum class Status {
    Ok,
    // Its values were read, but the file must or can not be written: a newer build's schema, a
    // read-only file or folder, a lock that never came free. The database is closed again.
    ReadOnly,
    Damaged,      // not a database, corrupt, or a schema we never wrote: keep it aside
    Unavailable,  // cannot be opened or read at all (permissions, locks, a full disk): leave it
  };
  struct OpenResult {
    Status status = Status::Ok;
    std::string reason;
    /// Keys of rows that could not be read (an unknown kind, a value of the wrong type). They
    /// stay in the file as they are; the game sees those keys as absent.
    std::vector<std::string> unreadable;
    /// The SQLite result code behind a failure, when there was one.
    int code = 0;
  };

  /// The schema version this build writes; a file with a higher one is a newer build's.
  static constexpr int kSchemaVersion = 1;

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Opens the file at `path` (creating an empty store when absent) and appends every readable
  /// value to `rows`. Only Ok leaves the database open.
  OpenResult Open(const std::filesystem::path& path, std::vector<Prefs::Entry>& rows);
  /// Closes the file; safe to call when nothing is open.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  /// In one committed transaction: deletes every row first when `clearFirst`, then writes each
  /// of `rows` over what the file holds under its key. All or nothing: false (with the reason in
  /// `error`) leaves the file as it was.
  bool Write(bool clearFirst, const std::vector<Prefs::Entry>& rows, std::string& error);

 private:
  enum class Schema { Empty, Ours, Newer };

  OpenResult OpenForWriting(const std::filesystem::path& path, std::vector<Prefs::Entry>& rows);
  OpenResult ReadOnlyCopy(const std::filesystem::path& path, std::vector<Prefs::Entry>& rows);
  OpenResult CheckIntegrity();
  OpenResult CheckSchema(Schema& schema);
  OpenResult LoadRows(std::vector<Prefs::Entry>& rows, std::vector<std::string>& unreadable);
  OpenResult Configure();
  OpenResult CreateSchema(std::vector<Prefs::Entry>& rows, std::vector<std::string>& unreadable);
  OpenResult Failure(int code, std::string_view what) const;
  int Upsert(const Prefs::Entry& entry);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
