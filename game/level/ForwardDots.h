#pragma once
// One dot of the moving-dot belt: drifts along its local +x, catches the ball when no other dot
// holds one, and lets it go when the dot's time is up.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Rigidbody2D;
}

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

 private:
  // Lets the carried ball go: back to the scene root, falling as before.
  void LetGo(engine::Object& ball);

  // The ball this dot carries, and the gravity it flew with before the dot caught it. A parent
  // alone does not hold a body up: carried, it neither falls nor keeps any speed of its own.
  engine::Handle<engine::Rigidbody2D> carried_;
  float carriedGravity_ = 1;
};

}  // namespace game
