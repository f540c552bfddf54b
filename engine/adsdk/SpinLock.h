#pragma once
// The SDK's lock for what the frame touches whenever an ad is busy: the main-thread queue, the
// answers on their way, an ad event's handlers. It is held only to add one entry or to take a
// frame's due entries in one go, never across a call into the game, so a waiter spins for a few
// instructions at most; where a mutex costs some sixty instructions each time it is taken, this
// costs a handful, and an ad event a frame takes several.
#include <atomic>
#include <thread>

namespace engine::ads {

class SpinLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};

}  // namespace engine::ads
