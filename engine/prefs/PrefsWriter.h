#pragma once
// Writes the store's changes behind the game, on a thread of its own, so that a set made in a
// frame never waits for the disk. Changes are gathered for a short while after the first of them
// (a bounce's score, a result page's totals) and committed together in one transaction; a key set
// many times in that while is written once, with its last value. Save() asks for everything set
// so far at once and waits for that commit. Closing commits whatever is still waiting.
//
// Batches are committed in the order they were gathered, each whole or not at all, so the file
// always holds the store as it stood after some set: a kill loses the latest sets, never one from
// the middle.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/prefs/Prefs.h"

namespace engine {

class PrefsDatabase;

class PrefsWriter {
 public:
  using Clock = std::chrono::steady_clock;

  /// Starts the thread; from now on only it uses `database` (an open one), until the writer
  /// goes. `path` only names the file in log lines.
  PrefsWriter(PrefsDatabase& database, std::filesystem::path path,
              std::chrono::milliseconds gather);
  /// Commits what is still waiting, then stops the thread.
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  /// Queues a value; false while the disk refuses the writes (the value stays queued and is
  /// tried again).
  bool Put(const Prefs::Entry& entry);
  /// Queues the deletion of every row, ahead of whatever is put after it.
  void Clear();
  /// Commits everything queued so far and waits for it; true once it is durable.
  bool Save();

 private:
  bool HasWork() const { return clear_ || !pending_.empty(); }
  void Run();
  // The failed batch goes back under what was queued since, which is newer.
  void Requeue(bool clearFirst, std::map<std::string, Prefs::Entry, std::less<>> batch);

  PrefsDatabase& database_;
  const std::filesystem::path path_;
  const std::chrono::milliseconds gather_;

  std::mutex mutex_;
  std::condition_variable wake_;  // to the thread: work, a Save, or the close
  std::condition_variable done_;  // from the thread: an attempt finished
  std::map<std::string, Prefs::Entry, std::less<>> pending_;
  bool clear_ = false;
  Clock::time_point due_;      // when the waiting changes are to be committed at the latest
  std::uint64_t queued_ = 0;   // changes queued so far
  std::uint64_t durable_ = 0;  // changes known to be in the file
  std::uint64_t saveAsked_ = 0, saveAnswered_ = 0;
  bool failing_ = false;
  bool closing_ = false;
  std::thread thread_;
};

}  // namespace engine
