#include "engine/core/Object.h"

#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(World& world, std::string name) : name(std::move(name)), world_(world) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->transform_.parent())
    if (!o->activeSelf_) return false;
  return true;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent nothing changes for the components, so no hook runs.
  if (staged_ || wasActive == activeInHierarchy()) return;
  if (active) {
    world_.OnActivated(*this);
  } else {
    world_.OnDeactivated(*this);
  }
}

Component* Object::AttachComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  c->object_ = this;
  // The type registry's Create already set it; a plain AddComponent<T> finds it by class.
  if (!c->type_) c->type_ = TypeRegistry::Global().Find(std::type_index(typeid(*c)));
  // Most components draw or collide and have no Update: the frame need not visit them.
  if (c->type_ && !c->type_->hasUpdate) c->updateIsEmpty_ = true;
  components_.push_back(std::move(component));
  if (!c->updateIsEmpty_) world_.ListForUpdate(*this);
  if (!staged_ && !destroyed_ && activeInHierarchy()) world_.Wake(*c);
  return c;
}

Component* Object::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type() && c->type()->name == typeName) return c.get();
  return nullptr;
}

Object* Object::FindChild(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const Object* at = this;
  while (true) {
    const size_t slash = nameOrPath.find('/');
    const std::string_view step = nameOrPath.substr(0, slash);
    Object* next = nullptr;
    for (Object* child : at->transform_.children()) {
      if (child->name == step) {
        next = child;
        break;
      }
    }
    if (!next || slash == std::string_view::npos) return next;
    at = next;
    nameOrPath.remove_prefix(slash + 1);
  }
}

int Object::SendMessage(std::string_view operation) {
  int taken = 0;
  // By index and up to the count at the start: an operation may add components.
  const size_t count = components_.size();
  for (size_t i = 0; i < count && i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (c.destroyed_ || !c.type_) continue;
    const OperationInfo* op = c.type_->FindOperation(operation);
    if (!op) continue;
    auto call = op->call;
    call(c, 0);
    ++taken;
  }
  return taken;
}

}  // namespace engine
