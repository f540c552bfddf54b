#pragma once
// What the two buzzers share: a button in the level that the ball (or an object tagged
// "ButtonOpener") presses once. Every pressing contact logs "Its Executed"; the first one, 0.25 s
// later, switches the level's machinery (each buzzer its own way), shows the revealed objects,
// turns the button from orange to green and hides its indicator, and 0.35 s after that hands
// the throw to the launcher's other player figure.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animator.h"
#include "game/gadgets/PendulumHalf.h"

namespace game {

class Buzzer : public engine::Component {
 public:
  /// The object with the launcher (BallSoccer) whose figures swap after a press.
  engine::Handle<engine::Object> playerToSwitch;
  engine::Handle<engine::Object> greenBtn;   // the pressed look, shown
  engine::Handle<engine::Object> orangeBtn;  // the unpressed look, hidden
  engine::Handle<engine::Object> indicator;  // hidden on press
  std::vector<engine::Handle<engine::Object>> otherObjToActivate;
  std::vector<engine::Handle<engine::Animator>> Anim;
  /// The pendulum arms switched on or off.
  std::vector<engine::Handle<PendulumHalf>> pendul;

  /// Seconds from the press to the machinery and the new look.
  static constexpr double kPressDelay = 0.25;
  /// Seconds from the new look to the figure swap.
  static constexpr double kSwitchDelay = 0.35;
  /// The pressed button's collider, flattened so that the ball rolls over it.
  static constexpr engine::Vec2 kPressedSize{0.47f, 0.25f};

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Flips the figures of playerToSwitch's launcher, if it is set.
  void SwitchCharacter();

 protected:
  /// Whether a contact with `other` presses this buzzer.
  virtual bool PressedBy(const engine::Object& other) const = 0;
  /// The buzzer's own switching of animators, arms and revealed objects, with its resize.
  virtual void SwitchMachinery() = 0;

  void FlattenCollider();
  /// Enables or disables the PendulumHalf of every arm that is set.
  void SwitchPendulums(bool enabled);
  void ShowRevealedObjects();

 private:
  engine::Task StartAnimation();

  bool hitCount = false;  // pressed once: never acts again in this scene
};

}  // namespace game
