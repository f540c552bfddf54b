#pragma once
// A callable the SDK keeps to run later: the main-thread queue's actions. It is moved, never
// copied, and kept in place when it is small enough, so that queueing the usual action (a game
// object's handle, its handler and an event's data) asks nothing of the heap. The queue runs such
// actions every frame an ad is busy, and a std::function of that size allocates each time.
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::ads {

class Task {
 public:
  Task() = default;
  /// Any callable that can be called with no arguments; its result is dropped. A callable that
  /// says it is empty (an empty std::function, a null function pointer) makes an empty task.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, Task> && std::is_invocable_v<D&>>>
  Task(F&& f) {  // NOLINT: converting, as std::function does
    if constexpr (std::is_constructible_v<bool, const D&> && !std::is_class_v<D>) {
      if (!f) return;
    } else if constexpr (requires(const D& d) { d == nullptr; }) {
      if (f == nullptr) return;
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      *reinterpret_cast<D**>(buffer_) = new D(std::forward<F>(f));
      ops_ = &kHeapOps<D>;
    }
  }
  Task(Task&& other) noexcept { TakeFrom(other); }
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      TakeFrom(other);
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  /// Calls it; an empty task does nothing.
  void operator()() {
    if (ops_) ops_->call(buffer_);
  }
  void Reset() {
    if (!ops_) return;
    ops_->destroy(buffer_);
    ops_ = nullptr;
  }

 private:
  // Room for a handle (16 bytes), a std::function (32) and an ad's paid value (48).
  static constexpr size_t kInline = 96;
  struct Ops {
    void (*call)(void* self);
    void (*move)(void* from, void* to);  // leaves `from` destroyed
    void (*destroy)(void* self);
  };
  template <class D>
  static constexpr bool kFitsInline =
      sizeof(D) <= kInline &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;
  template <class D>
  static constexpr Ops kInlineOps{[](void* self) { (*static_cast<D*>(self))(); },
                                  [](void* from, void* to) {
                                    D* source = static_cast<D*>(from);
                                    ::new (to) D(std::move(*source));
                                    source->~D();
                                  },
                                  [](void* self) { static_cast<D*>(self)->~D(); }};
  template <class D>
  static constexpr Ops kHeapOps{
      [](void* self) { (**static_cast<D**>(self))(); },
      [](void* from, void* to) { *static_cast<D**>(to) = *static_cast<D**>(from); },
      [](void* self) { delete *static_cast<D**>(self); }};

  void TakeFrom(Task& other) {
    if (!other.ops_) return;
    other.ops_->move(other.buffer_, buffer_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[kInline];
  const Ops* ops_ = nullptr;
};

}  // namespace engine::ads
