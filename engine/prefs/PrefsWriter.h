#pragma once
// Writes the store's changes behind the game, on a thread of its own, so that a set made in a
// frame never waits for the disk, nor for a lock the writer holds: a set only pushes the change
// onto a lock-free list. The thread looks at the list every half of the write-behind time and
// commits what it found one look later, everything in one transaction; a key set many times in
// between is written once, with its last value. So a set is on the disk within the write-behind
// time plus the commit itself, and the sets of a frame (a bounce's score, a result page's totals)
// share one commit. Save() asks for everything set so far at once and waits for that commit; it
// comes in two halves too (Ask, then Wait), for a caller with something to do while the disk
// works. Closing commits whatever is still waiting.
//
// Batches are committed in the order the sets were made, each whole or not at all, so the file
// always holds the store as it stood after some set: a kill loses the latest sets, never one from
// before them. A batch the disk refuses stays queued, under the newer sets, and is tried again.
#include <atomic>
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
  /// Starts the thread; from now on only it uses `database` (an open one), until the writer
  /// goes. `path` only names the file in log lines.
  PrefsWriter(PrefsDatabase& database, std::filesystem::path path,
              std::chrono::milliseconds writeBehind);
  /// Commits what is still waiting, then stops the thread.
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  // Put, Clear and Save are called from one thread, the game's.

  /// Queues a value; false while the disk refuses the writes (the value stays queued and is
  /// tried again).
  bool Put(const Prefs::Entry& entry);
  /// Queues the deletion of every row, ahead of whatever is put after it.
  void Clear();
  /// Commits everything queued so far and waits for it; true once it is durable.
  bool Save();

  /// A commit asked for and not yet waited on.
  struct Request {
    std::uint64_t through = 0;  // the newest change it covers
    std::uint64_t ticket = 0;   // 0: nothing was waiting, there is nothing to answer
  };
  /// Asks the thread to commit everything queued so far at once, and returns without waiting.
  Request Ask();
  /// Whether the thread has answered the request (durable, or refused by the disk); never waits.
  bool Answered(const Request& request) const;
  /// Waits for the thread's answer; true once everything the request covers is durable.
  bool Wait(const Request& request);

 private:
  struct Change {
    Change* next = nullptr;  // the one pushed before it
    std::uint64_t number = 0;
    bool clear = false;
    Prefs::Entry entry;
  };
  // A change to fill in: one the thread has handed back, so that a set in play allocates nothing.
  Change* Spare();
  static void Push(std::atomic<Change*>& list, Change* change);
  // Moves the changes pushed so far into the batch, oldest first; false when there were none.
  bool Collect();
  bool Commit(bool closing);
  void Run();

  PrefsDatabase& database_;
  const std::filesystem::path path_;
  const std::chrono::milliseconds look_;  // between two looks at the list

  // The game's side: the newest change pushed, and how many there were; the changes the thread
  // is done with, and those the game has taken back from it.
  std::atomic<Change*> pushed_{nullptr};
  std::uint64_t queued_ = 0;
  std::atomic<Change*> returned_{nullptr};
  Change* spare_ = nullptr;
  std::atomic<std::uint64_t> durable_{0};  // changes known to be in the file
  std::atomic<bool> failing_{false};

  // Save and the close talk to the thread under the mutex.
  std::mutex mutex_;
  std::condition_variable wake_;  // to the thread: a Save, or the close
  std::condition_variable done_;  // from the thread: a Save answered
  std::uint64_t saveAsked_ = 0;
  // Written under the mutex; read without it by Answered, which a frame may call.
  std::atomic<std::uint64_t> saveAnswered_{0};
  bool closing_ = false;

  // The thread's own: what the next commit writes.
  bool clearFirst_ = false;
  std::map<std::string, Prefs::Entry, std::less<>> batch_;
  std::uint64_t batchThrough_ = 0;  // the number of the newest change in the batch

  std::thread thread_;
};

}  // namespace engine
