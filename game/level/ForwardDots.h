#pragma once
// One dot of the moving-dot belt: drifts along its local +x, catches the ball when no other dot
// holds one, and lets it go when the dot's time is up.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ForwardDots : public engine::Component {
 public:
  /// Units per second along the dot's local +x.
  static constexpr float kSpeed = 1.2f;
  /// Seconds a dot lives.
  static constexpr double kLifetime = 4.35;

  static void Reflect(engine::TypeBuilder<ForwardDots>& t);

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  /// The dot's life: after 4.35 s it drops any ball it carries and goes. Its host may be another
  /// component (the slider that spawned it).
  engine::Task DestroyMe();
};

}  // namespace game
