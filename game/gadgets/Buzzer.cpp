/*
 * Turns the first pressing contact into a timed chain. OnCollisionEnter2D asks the subclass
 * through PressedBy and starts StartAnimation, which waits, calls the subclass's SwitchMachinery,
 * changes the button's look and schedules SwitchCharacter.
 */
#include "game/gadgets/Buzzer.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/level/BallSoccer.h"

namespace game {

namespace {

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Buzzer::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (!other || !PressedBy(*other)) return;
  // Logged on every press, the repeated ones too: a designer tuning a level sees each contact.
  engine::Log::Info("Its Executed");
  if (hitCount) return;
  // Set before the wait begins, so a ball that bounces back within the 0.25 s cannot start a
  // second run.
  hitCount = true;
  StartSequence(StartAnimation());
}

engine::Task Buzzer::StartAnimation() {
  co_await engine::Wait(kPressDelay);
  SwitchMachinery();
  SetActive(greenBtn, true);
  SetActive(orangeBtn, false);
  SetActive(indicator, false);
  // Called by name, the one each subclass registers in its Reflect. The swap comes 0.25 + 0.35 =
  // 0.6 s after the press.
  Invoke("SwitchCharacter", kSwitchDelay);
}

void Buzzer::SwitchCharacter() {
  if (!playerToSwitch) return;
  if (auto* launcher = playerToSwitch->GetComponent<BallSoccer>()) launcher->SwitchByBuzzer();
}

void Buzzer::FlattenCollider() {
  if (auto* box = object().GetComponent<engine::BoxCollider2D>()) box->SetSize(kPressedSize);
}

void Buzzer::SwitchPendulums(bool enabled) {
  for (size_t i = 0; i < pendul.size(); ++i)
    if (PendulumHalf* arm = pendul[i].Get()) arm->SetEnabled(enabled);
}

void Buzzer::ShowRevealedObjects() {
  for (size_t i = 0; i < otherObjToActivate.size(); ++i) SetActive(otherObjToActivate[i], true);
}

}  // namespace game
