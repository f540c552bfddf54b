#include "engine/prefs/PrefsWriter.h"

#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

// After a refused commit (a full disk, a lock another program keeps) the next try waits this
// long, so that a disk that stays full is not hammered; a Save or the close tries at once.
constexpr std::chrono::milliseconds kRetry{1000};
// A failure names this many keys of its batch, then says how many more there were.
constexpr size_t kKeysNamed = 6;

std::string Keys(const std::map<std::string, Prefs::Entry, std::less<>>& batch, bool clearFirst) {
  std::string keys = clearFirst ? "the deletion of every value" : "";
  size_t named = 0;
  for (const auto& [key, entry] : batch) {
    if (named++ == kKeysNamed) {
      keys += " and " + std::to_string(batch.size() - kKeysNamed) + " more";
      break;
    }
    keys += (keys.empty() ? "" : ", ") + Prefs::Quoted(key);
  }
  return keys;
}

}  // namespace

PrefsWriter::PrefsWriter(PrefsDatabase& database, std::filesystem::path path,
                         std::chrono::milliseconds gather)
    : database_(database), path_(std::move(path)), gather_(gather) {
  thread_ = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool PrefsWriter::Put(const Prefs::Entry& entry) {
  std::lock_guard lock(mutex_);
  const bool idle = !HasWork();
  if (idle) due_ = Clock::now() + gather_;
  pending_.insert_or_assign(entry.key, entry);
  ++queued_;
  if (idle) wake_.notify_one();
  return !failing_;
}

void PrefsWriter::Clear() {
  std::lock_guard lock(mutex_);
  if (!HasWork()) due_ = Clock::now() + gather_;
  pending_.clear();
  clear_ = true;
  ++queued_;
  wake_.notify_one();
}

bool PrefsWriter::Save() {
  std::unique_lock lock(mutex_);
  if (!HasWork() && durable_ == queued_) return true;
  const std::uint64_t wanted = queued_;
  const std::uint64_t ticket = ++saveAsked_;
  wake_.notify_one();
  done_.wait(lock, [&] { return saveAnswered_ >= ticket; });
  return durable_ >= wanted;
}

void PrefsWriter::Requeue(bool clearFirst, std::map<std::string, Prefs::Entry, std::less<>> batch) {
  // A deletion queued since makes the failed rows moot: it removes them anyway.
  if (clear_) return;
  clear_ = clearFirst;
  for (auto& [key, entry] : batch) pending_.try_emplace(key, std::move(entry));
}

void PrefsWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return closing_ || HasWork() || saveAsked_ > saveAnswered_; });
    if (!HasWork()) {
      // Whatever a Save waits for went out with the batch before it.
      saveAnswered_ = saveAsked_;
      done_.notify_all();
      if (closing_) return;
      continue;
    }
    // The gathering while: sets that follow the first (the rest of a frame's, a score counting
    // up) join its commit. A Save or the close does not wait for it.
    wake_.wait_until(lock, due_, [&] { return closing_ || saveAsked_ > saveAnswered_; });
    const bool clearFirst = std::exchange(clear_, false);
    std::map<std::string, Prefs::Entry, std::less<>> batch = std::exchange(pending_, {});
    const std::uint64_t through = queued_;
    const std::uint64_t answered = saveAsked_;
    // The game goes on setting values while the disk works.
    lock.unlock();
    std::vector<Prefs::Entry> rows;
    rows.reserve(batch.size());
    for (const auto& [key, entry] : batch) rows.push_back(entry);
    std::string error;
    const bool written = database_.Write(clearFirst, rows, error);
    lock.lock();
    if (written) {
      durable_ = through;
      if (failing_) Log::Info("Prefs: " + path_.string() + " takes writes again");
      failing_ = false;
    } else if (closing_) {
      Log::Error("Prefs: could not save " + Keys(batch, clearFirst) + " to " + path_.string() +
                 " before closing it (" + error + "); this run's last changes are lost");
    } else {
      // Said once per spell of failures, not on every bounce that follows.
      if (!failing_) {
        Log::Error("Prefs: could not save " + Keys(batch, clearFirst) + " to " + path_.string() +
                   " (" + error + "); kept in memory, trying again");
      }
      failing_ = true;
      Requeue(clearFirst, std::move(batch));
      due_ = Clock::now() + kRetry;
    }
    saveAnswered_ = answered;
    done_.notify_all();
  }
}

}  // namespace engine
