#pragma once
// The SQLite file behind Prefs. It checks what it opens before it trusts it, reads every row once,
// and then writes one row per committed transaction. Deciding what to do with a refused file
// (keep it aside, fall back to memory) is Prefs' business, not this class's.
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
    Damaged,      // not a database, corrupt, or a schema we did not write: keep it aside
    Unavailable,  // cannot be opened, created or written (permissions, locks): leave it alone
  };
  struct OpenResult {
    Status status = Status::Ok;
    std::string reason;
  };

  PrefsDatabase() = default;
  ~PrefsDatabase();
  PrefsDatabase(const PrefsDatabase&) = delete;
  PrefsDatabase& operator=(const PrefsDatabase&) = delete;

  /// Opens the file at `path` (creating an empty store when absent) and appends every stored
  /// value to `rows`. Anything but Ok leaves the database closed.
  OpenResult Open(const std::filesystem::path& path, std::vector<Prefs::Entry>& rows);
  /// Closes the file; safe to call when nothing is open.
  void Close();
  bool IsOpen() const { return db_ != nullptr; }

  /// Writes one value in its own committed transaction; false with the reason in `error`.
  bool Put(const Prefs::Entry& entry, std::string& error);
  /// Deletes every row in one transaction; false with the reason in `error`.
  bool DeleteAll(std::string& error);

 private:
  OpenResult CheckIntegrity();
  OpenResult CheckSchema(bool& empty);
  OpenResult LoadRows(std::vector<Prefs::Entry>& rows);
  OpenResult Configure();
  OpenResult CreateSchema();
  OpenResult Failure(int code, std::string_view what) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
};

}  // namespace engine
