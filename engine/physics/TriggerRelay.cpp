#include "engine/physics/TriggerRelay.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"

namespace engine {

void TriggerRelay::Reflect(TypeBuilder<TriggerRelay>& t) {
  t.Field("tag", &TriggerRelay::tag);
  t.Field("message", &TriggerRelay::message);
  t.Field("targets", &TriggerRelay::targets);
  t.Field("targetPaths", &TriggerRelay::targetPaths);
  t.Field("onEnter", &TriggerRelay::onEnter);
  t.Field("once", &TriggerRelay::once);
  t.Operation("Fire", &TriggerRelay::Fire);
}

bool TriggerRelay::CanFire() const {
  // Physics tells every component of the object, switched on or not: a relay switched off in
  // data must stay quiet.
  return enabled() && !(once && timesFired_ > 0);
}

void TriggerRelay::OnTriggerEnter2D(const Trigger2D& trigger) {
  Object* other = trigger.other.Get();
  const Collider2D* otherCollider = dynamic_cast<const Collider2D*>(trigger.otherCollider.Get());
  // An entry into the other object's own area (or two areas overlapping) is not ours to relay.
  if (!other || (otherCollider && otherCollider->isTrigger)) return;
  if (!tag.empty() && other->tag != tag) return;
  if (!CanFire()) return;
  Log::Info("Trigger " + object().name + " entered by " + other->name);
  Relay();
}

void TriggerRelay::Fire() {
  if (!CanFire()) return;
  Log::Info("Trigger " + object().name + " fired");
  Relay();
}

void TriggerRelay::Relay() {
  ++timesFired_;
  // Copies: an operation called from here may re-wire this very relay.
  std::vector<Handle<Object>> receivers = targets;
  for (const std::string& path : targetPaths) {
    if (Object* found = FindByPath(path))
      receivers.emplace_back(found);
    else
      Log::Warning("Trigger " + object().name + ": no object at '" + path + "' to tell");
  }
  if (!message.empty())
    for (const Handle<Object>& h : receivers)
      if (Object* target = h.Get()) SendTo(*target);
  const std::vector<Binding> calls = onEnter;
  for (const Binding& b : calls) b.Invoke();
}

void TriggerRelay::SendTo(Object& target) {
  if (target.SendMessage(message) == 0)
    Log::Warning("Trigger " + object().name + ": nothing on '" + target.name + "' takes '" +
                 message + "'");
}

Object* TriggerRelay::FindByPath(const std::string& path) const {
  const size_t slash = path.find('/');
  const std::string rootName = path.substr(0, slash);
  for (Object* root : world().RootObjects()) {
    if (root->name != rootName || root->destroyed() || !root->activeInHierarchy()) continue;
    if (slash == std::string::npos) return root;
    Object* found = root->FindChild(std::string_view(path).substr(slash + 1));
    if (found && !found->destroyed()) return found;
  }
  return nullptr;
}

}  // namespace engine
