#pragma once
// The saved-progress store: integer and string values under case-sensitive keys, kept in SQLite.
// Reads and writes are answered from memory, cheap enough for every frame: a value reads back the
// moment it is set. The disk is written behind the game by a thread of its own (PrefsWriter), the
// sets of a short while gathered into one commit, so no frame waits for a disk flush. Save()
// makes everything set so far durable before it returns: `kickshot prefs set` calls it before it
// answers. A page that shows progress as kept (totals, unlocks) must have it durable before that
// is drawn: it hands the commit over with StartSave as it opens and calls FinishSave before its
// counts can be seen, which in play, a frame later, finds the commit done. Otherwise a kill loses at most the sets of the last kWriteBehind (and a commit under
// way), never one from before them; a clean close writes everything.
//
// A file that is not a database, is damaged, or holds a schema we never wrote is never wiped: it is
// renamed aside ("<name>.damaged-<timestamp>"), an error is logged, and the store starts empty.
// Anything short of that keeps what can be read: rows this build cannot read stay untouched in
// the file (a warning names them); a newer build's store, a read-only file or folder, or a file
// another process holds is read and never written, and this run's progress stays in memory. Open
// errors that say nothing about the content (a full disk, a lock, no permission) never move the
// file.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Prefs {
 public:
  /// The store in use by the game (set by the app at start-up); nullptr before that.
  static Prefs* Instance();
  static void SetInstance(Prefs* prefs);

  /// How long after a set its value is on the disk at the latest (plus the commit itself); the
  /// sets of a frame share one commit.
  static constexpr std::chrono::milliseconds kWriteBehind{50};

  /// Opens (creating if needed) the store at `path`; its folder is created too. A set reaches
  /// the disk within `writeBehind` (plus the commit).
  explicit Prefs(std::filesystem::path path, std::chrono::milliseconds writeBehind = kWriteBehind);
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  /// False when the database cannot be written (the store then works in memory only, with what
  /// it could read, and says so in the log).
  bool durable() const;
  /// Where a damaged file was moved, when that happened on open.
  const std::optional<std::filesystem::path>& keptAside() const;
  const std::filesystem::path& path() const;

  /// $XDG_DATA_HOME/kickshot/progress.db, or ~/.local/share/kickshot/progress.db.
  static std::filesystem::path DefaultPath();

  /// A key that holds the other type reads as the default, as an absent one does.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  bool HasKey(std::string_view key) const;
  /// Sets the value at once (in memory) and queues it for the disk. False when it will not reach
  /// the disk: the store works in memory only, or the disk refuses the writes for now (said
  /// once in the log; the value is tried again). The value is kept for this run either way.
  bool SetInt(std::string_view key, int value);
  bool SetString(std::string_view key, std::string_view value);
  /// Commits every value set so far and waits for it: one disk flush, for the moments when
  /// progress must be kept before the player is shown it. True once it is durable; false (with
  /// a log error) when it could not be, or when the store works in memory only.
  bool Save();

  /// Save() in two halves, for a page that must have its progress on the disk before it shows
  /// it and has a frame or more to spare first: StartSave hands the commit to the writer's
  /// thread at once and returns, SaveDone tells without waiting whether it is over, FinishSave
  /// waits for it (at once when it is over) and answers as Save() would.
  class PendingSave {
    friend class Prefs;
    std::uint64_t through_ = 0, ticket_ = 0;
    bool inMemory_ = true;  // no writer: nothing to wait for, and nothing will be durable
  };
  PendingSave StartSave();
  bool SaveDone(const PendingSave& save) const;
  bool FinishSave(const PendingSave& save);

  struct Entry {
    std::string key;
    bool isString = false;
    int intValue = 0;
    std::string stringValue;
  };
  /// `text` in double quotes with quotes, backslashes and control bytes escaped ("\n", "\x01"),
  /// so that a key or a value shown on one line can never pass for two.
  static std::string Quoted(std::string_view text);

  /// The stored value of `key` with its type; empty when absent.
  std::optional<Entry> Lookup(std::string_view key) const;
  /// Every key, sorted.
  std::vector<Entry> List() const;
  /// Deletes every key and waits until the file says so (only `kickshot prefs reset --yes` does
  /// this; the game never does).
  bool Clear();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
