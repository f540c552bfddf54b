#pragma once
// An object of a scene: name, tag, layer, active flag, transform, and the components that give it
// behaviour. The world owns every object; code keeps Handle<Object>, never raw pointers, across
// frames.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentCast.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace engine {

class World;
class Component;

class Object : public Trackable {
 public:
  Object(World& world, std::string name);
  ~Object() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  /// Activation runs the enabled hooks (and created, the first time) of the subtree's components;
  /// deactivation runs their disabled hooks and drops the timed sequences they host.
  void SetActive(bool active);

  /// True once Destroy was asked for it (it goes at the end of the frame).
  bool destroyed() const { return destroyed_; }
  /// Kept when another scene loads.
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

  /// Adds a component of type T (created hook runs at once when the object is active).
  template <class T> T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    if constexpr (!Component::HasOwnUpdate<T>()) c->updateIsEmpty_ = true;
    AttachComponent(std::move(c));
    return raw;
  }
  /// Adds an already-made component (used by the scene loader and the type registry).
  Component* AttachComponent(std::unique_ptr<Component> component);

  /// First component of type T (or derived), enabled or not; nullptr when none.
  template <class T> T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentCast::As<T>(c.get())) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentCast::As<T>(c.get())) out.push_back(t);
    return out;
  }
  /// First T on this object or a descendant, depth first; inactive ones only when asked.
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  /// First component whose registered type name is `typeName`.
  Component* GetComponentByTypeName(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Direct child with that name; a path "A/B" walks down. nullptr when none.
  Object* FindChild(std::string_view nameOrPath) const;

  /// Calls the named operation (no argument) on every component of this object that has it.
  /// Returns the number of components that took it.
  int SendMessage(std::string_view operation);

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  World& world_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool survivesSceneLoad_ = false;
  // Built by the scene loader but not yet part of the world: invisible to look-ups and the frame
  // until World::Awaken, so a refused scene can be thrown away without running any hook.
  bool staged_ = false;
  bool awakened_ = false;
  // Creation order, which is also the order of the world's object list and of Update calls.
  uint64_t serial_ = 0;
  // On the world's list of objects whose components may have an Update of their own.
  bool listedForUpdate_ = false;
};

template <class T> T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (Object* child : transform_.children())
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
