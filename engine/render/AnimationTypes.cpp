#include "engine/render/AnimationTypes.h"

#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Animation.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/Animator.h"

namespace engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
  registry.Register<Animation>("Animation");
  registry.Register<Animator>("Animator");

  // Clips hold the sprites they name; a fresh start must read them from their files again.
  static bool resetAdded = false;
  if (!resetAdded) {
    resetAdded = true;
    StaticState::OnReset([] {
      AnimationClip::ClearCache();
      AnimatorController::ClearCache();
    });
  }
}

}  // namespace engine
