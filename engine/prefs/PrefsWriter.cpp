#include "engine/prefs/PrefsWriter.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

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
                         std::chrono::milliseconds writeBehind)
    : database_(database),
      path_(std::move(path)),
      look_(std::max(writeBehind / 2, std::chrono::milliseconds(1))) {
  thread_ = std::thread([this] { Run(); });
}

PrefsWriter::~PrefsWriter() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // The thread collected everything after the close was asked for, so only spares are left.
  for (Change* list : {pushed_.exchange(nullptr), returned_.exchange(nullptr), spare_}) {
    while (list != nullptr) delete std::exchange(list, list->next);
  }
}

void PrefsWriter::Push(std::atomic<Change*>& list, Change* change) {
  change->next = list.load(std::memory_order_relaxed);
  while (!list.compare_exchange_weak(change->next, change, std::memory_order_release,
                                     std::memory_order_relaxed)) {
  }
}

PrefsWriter::Change* PrefsWriter::Spare() {
  if (spare_ == nullptr) spare_ = returned_.exchange(nullptr, std::memory_order_acquire);
  if (spare_ == nullptr) return new Change;
  return std::exchange(spare_, spare_->next);
}

bool PrefsWriter::Put(const Prefs::Entry& entry) {
  Change* change = Spare();
  change->number = ++queued_;
  change->clear = false;
  // Assigned into the strings a spare change already holds: no allocation for keys and values
  // no longer than the ones before.
  change->entry.key.assign(entry.key);
  change->entry.isString = entry.isString;
  change->entry.intValue = entry.intValue;
  change->entry.stringValue.assign(entry.stringValue);
  Push(pushed_, change);
  return !failing_.load(std::memory_order_relaxed);
}

void PrefsWriter::Clear() {
  Change* change = Spare();
  change->number = ++queued_;
  change->clear = true;
  Push(pushed_, change);
}

bool PrefsWriter::Save() { return Wait(Ask()); }

PrefsWriter::Request PrefsWriter::Ask() {
  Request request;
  request.through = queued_;
  if (durable_.load(std::memory_order_acquire) >= request.through) return request;
  {
    std::lock_guard lock(mutex_);
    request.ticket = ++saveAsked_;
  }
  wake_.notify_one();
  return request;
}

bool PrefsWriter::Answered(const Request& request) const {
  return saveAnswered_.load(std::memory_order_acquire) >= request.ticket;
}

bool PrefsWriter::Wait(const Request& request) {
  if (!Answered(request)) {
    std::unique_lock lock(mutex_);
    // A request this writer never took (another store's) would be waited for for ever.
    if (request.ticket > saveAsked_) return false;
    done_.wait(lock, [&] { return Answered(request); });
  }
  return durable_.load(std::memory_order_acquire) >= request.through;
}

bool PrefsWriter::Collect() {
  Change* newest = pushed_.exchange(nullptr, std::memory_order_acquire);
  if (newest == nullptr) return false;
  // The list runs from the newest change back; the batch takes them oldest first.
  Change* oldest = nullptr;
  while (newest != nullptr) {
    Change* change = newest;
    newest = change->next;
    change->next = oldest;
    oldest = change;
  }
  while (oldest != nullptr) {
    Change* change = oldest;
    oldest = change->next;
    if (change->clear) {
      batch_.clear();
      clearFirst_ = true;
    } else {
      // Copied, not moved: the change goes back to the game with its strings for the next set.
      batch_.insert_or_assign(change->entry.key, change->entry);
    }
    batchThrough_ = change->number;
    Push(returned_, change);
  }
  return true;
}

bool PrefsWriter::Commit(bool closing) {
  std::vector<Prefs::Entry> rows;
  rows.reserve(batch_.size());
  for (const auto& [key, entry] : batch_) rows.push_back(entry);
  std::string error;
  if (database_.Write(clearFirst_, rows, error)) {
    durable_.store(batchThrough_, std::memory_order_release);
    batch_.clear();
    clearFirst_ = false;
    if (failing_.exchange(false)) Log::Info("Prefs: " + path_.string() + " takes writes again");
    return true;
  }
  if (closing) {
    Log::Error("Prefs: could not save " + Keys(batch_, clearFirst_) + " to " + path_.string() +
               " before closing it (" + error + "); this run's last changes are lost");
  } else if (!failing_.exchange(true)) {
    // Said once per spell of failures, not on every bounce that follows.
    Log::Error("Prefs: could not save " + Keys(batch_, clearFirst_) + " to " + path_.string() +
               " (" + error + "); kept in memory, trying again");
  }
  return false;
}

void PrefsWriter::Run() {
  std::uint64_t look = 0, batchSince = 0;
  Clock::time_point retryAt{};
  std::unique_lock lock(mutex_);
  for (;; ++look) {
    const auto unanswered = [&] {
      return saveAsked_ > saveAnswered_.load(std::memory_order_relaxed);
    };
    wake_.wait_for(lock, look_, [&] { return closing_ || unanswered(); });
    const bool closing = closing_;
    const std::uint64_t asked = saveAsked_;
    const bool urgent = closing || unanswered();
    // Sets go on while the disk works: they only need the list, never this lock.
    lock.unlock();
    const bool waiting = clearFirst_ || !batch_.empty();
    if (Collect() && !waiting) batchSince = look;
    const bool due = batchSince < look && Clock::now() >= retryAt;
    if ((clearFirst_ || !batch_.empty()) && (urgent || due)) {
      if (!Commit(closing)) retryAt = Clock::now() + kRetry;
    }
    lock.lock();
    saveAnswered_.store(asked, std::memory_order_release);
    done_.notify_all();
    if (closing) return;
  }
}

}  // namespace engine
