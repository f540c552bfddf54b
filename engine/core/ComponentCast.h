#pragma once
// "Is this component a T?" for the look-ups that game code runs every frame (GetComponent,
// FindObjectOfType and their kin). dynamic_cast walks the class tree each time and, with g++,
// compares class names as strings; yet the answer depends only on the component's class and on
// T. So it is worked out with dynamic_cast once per (class, T) pair and kept in a small table
// shared by every component of that class; each later look-up is one indexed read.
//
// Main thread only, like every component.
#include <cstddef>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {

class ComponentCast {
 public:
  /// The component as a T (or a class derived from T); nullptr when it is not one.
  template <class T> static T* As(Component* c) {
    if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
      return c;
    } else if constexpr (std::is_base_of_v<Component, T> && !std::is_const_v<T>) {
      if (!c) return nullptr;
      const bool isT = Is(*c, Slot<T>(),
                          [](const Component& x) { return dynamic_cast<const T*>(&x) != nullptr; });
      return isT ? static_cast<T*>(c) : nullptr;
    } else {
      return dynamic_cast<T*>(c);  // an interface beside Component: rare, left to the runtime
    }
  }

 private:
  // One small integer per T asked about, so a class's table is a plain array.
  template <class T> static size_t Slot() {
    static const size_t slot = NextSlot();
    return slot;
  }
  static size_t NextSlot();
  static bool Is(const Component& c, size_t slot, bool (*test)(const Component&));
};

}  // namespace engine
