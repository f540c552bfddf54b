#pragma once
// Weak handles: the one way to keep a reference to an object or a component across frames. A
// handle reads as empty once its target has been destroyed, so "if it still exists" is a test of
// the handle, never of a raw pointer.
//
// Every trackable owns a small token cell that points back at it; handles share the cell and the
// trackable's destructor clears it. Reading a handle is one load through the cell, with no
// reference counting: components read handles many times a frame, and a weak pointer's lock
// would pay two atomic operations each time.
#include <memory>

namespace engine {

class Trackable {
 public:
  Trackable() : token_(std::make_shared<Trackable*>(this)) {}
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;
  virtual ~Trackable() { *token_ = nullptr; }

 protected:
  template <class T> friend class Handle;
  std::shared_ptr<Trackable*> token_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT(google-explicit-constructor): a pointer reads naturally as a handle
    if (target) token_ = static_cast<const Trackable*>(target)->token_;
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Handle(const Handle<U>& other) : Handle(other.Get()) {}  // NOLINT

  /// The target, or nullptr once it is destroyed (or when the handle was never set).
  T* Get() const { return token_ && *token_ ? static_cast<T*>(*token_) : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  void Reset() { token_.reset(); }

 private:
  // Shared with the target and every other handle to it; null inside once the target is gone.
  std::shared_ptr<Trackable* const> token_;
};

}  // namespace engine
