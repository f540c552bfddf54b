#pragma once
// Base of every behaviour. The world calls the hooks in a fixed order (see docs/architecture.md):
// Awake when created (or first activated), OnEnable/OnDisable as the component or its object is
// switched, Start once before its first Update, then Update once per frame.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Events.h"
#include "engine/core/Handle.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Object;
class Transform;
class World;
struct TypeInfo;

class Component : public Trackable {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  /// Switches the component alone; runs OnEnable/OnDisable when its object is active.
  void SetEnabled(bool enabled);
  /// Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Whether T (or a base of it below Component) overrides Update, known when compiling.
  template <class T> static constexpr bool HasOwnUpdate() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
  }

  /// The registered type of this component (nullptr for a type never registered).
  const TypeInfo* type() const { return type_; }

  /// Starts a timed sequence hosted by this component: it runs at once up to its first wait,
  /// then from the scheduler. Dropped when this component's object is deactivated or destroyed.
  SequenceId StartSequence(Task task);
  /// Drops every sequence this component hosts.
  void StopAllSequences();
  /// Calls the named operation of this component once, after `delaySeconds` of scaled time.
  void Invoke(std::string_view operation, double delaySeconds);
  /// True while a delayed call of that operation is pending.
  bool IsInvoking(std::string_view operation) const;
  void CancelInvoke();

  // Hooks, all optional.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  /// Once per frame. An override must not call this base version: the frame stops calling a
  /// component whose Update turned out to be this empty one.
  virtual void Update() { updateIsEmpty_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(const Trigger2D&) {}
  /// After a scene load, once every object of the new scene exists.
  virtual void OnSceneLoaded() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// The primary pointer went down over this object's 3D collider.
  virtual void OnMouseDown() {}

 private:
  friend class Object;
  friend class World;
  friend class TypeRegistry;
  friend class Scheduler;
  friend class ComponentCast;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledHookRan_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyed_ = false;
  // Set when the base Update ran: the class has no Update of its own, so the frame skips it.
  bool updateIsEmpty_ = false;
  // The table of "is a T" answers for this component's class (see ComponentCast).
  mutable std::vector<signed char>* castAnswers_ = nullptr;
};

}  // namespace engine
