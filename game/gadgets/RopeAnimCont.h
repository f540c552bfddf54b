#pragma once
// The picture of a rope that plays its frames when the doll ("snowdoll") reaches it: by touching
// it, or by coming closer than one unit. It logs the doll's distance every frame and the name of
// everything that touches it, which is how levels with ropes are tuned.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class RopeAnimCont : public engine::Component {
 public:
  /// The frames; entry 0 is the resting picture, never set by the animation.
  std::vector<engine::SpritePtr> theSprite;
  engine::Handle<engine::SpriteRenderer> thisRenderer;
  /// Level data carries it; nothing reads it.
  bool shouldCallByOther = false;
  engine::Handle<engine::Object> dollObj;

  /// Seconds each frame shows (in practice one drawn frame).
  static constexpr double kFrameTime = 0.01;
  /// Closer than this (units, strictly) the doll starts the animation.
  static constexpr float kReach = 1;

  static void Reflect(engine::TypeBuilder<RopeAnimCont>& t);

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// Plays frames 1 to the last once; each call starts its own run beside any running one.
  void StartAnimation();

 private:
  engine::Task PlayFrames();
};

}  // namespace game
