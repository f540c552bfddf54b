#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::string Describe(const Component& c, const TypeInfo* type) {
  std::string text = type ? type->name : std::string("an unregistered component");
  text += " on \"" + c.object().name + "\"";
  return text;
}

}  // namespace

Transform& Component::transform() const { return object_->transform(); }

World& Component::world() const { return object_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before Awake (a staged tree, an inactive object) the flag alone is enough: activation reads
  // it and runs the right hooks then.
  if (!object_ || object_->staged_ || !awoken_) return;
  if (enabled) {
    if (destroyed_ || enabledHookRan_ || !object_->activeInHierarchy()) return;
    enabledHookRan_ = true;
    world().RunHook(*this, &Component::OnEnable);
  } else if (enabledHookRan_) {
    enabledHookRan_ = false;
    world().RunHook(*this, &Component::OnDisable);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && !object_->staged_ && object_->activeInHierarchy();
}

SequenceId Component::StartSequence(Task task) {
  // A sequence on an inactive object would never be dropped by deactivation, so it is refused.
  if (!object_ || object_->staged_ || !object_->activeInHierarchy()) {
    Log::Warning("StartSequence: " +
                 (object_ ? Describe(*this, type_) : std::string("a detached component")) +
                 " is not active; the sequence does not run");
    return 0;
  }
  return world().scheduler().Start(*this, std::move(task));
}

void Component::StopAllSequences() {
  if (object_) world().scheduler().StopHostedBy(*this);
}

void Component::Invoke(std::string_view operation, double delaySeconds) {
  if (!object_) return;
  const OperationInfo* op = type_ ? type_->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Warning("Invoke: " + Describe(*this, type_) + " has no operation \"" +
                 std::string(operation) + "\"");
    return;
  }
  // A copy of the call: registering the type again later must not leave it dangling.
  auto call = op->call;
  Handle<Component> self(this);
  world().scheduler().Invoke(*this, std::string(operation), delaySeconds, [self, call] {
    if (Component* c = self.Get()) call(*c, 0);
  });
}

bool Component::IsInvoking(std::string_view operation) const {
  return object_ && world().scheduler().IsInvoking(*this, operation);
}

void Component::CancelInvoke() {
  if (object_) world().scheduler().CancelInvoke(*this);
}

}  // namespace engine
