#pragma once
// The moving-dot belt: spawns a drifting dot ("dot" template) every 0.25 s at its position. Each
// dot can catch the ball and carry it until the dot goes.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class DotSlider : public engine::Component {
 public:
  // Some belt dot holds a ball. Process-wide: it outlives the level it was set in.
  static bool alreadyTouch;

  /// Seconds between two spawned dots.
  static constexpr double kSpawnInterval = 0.25;

  static void Reflect(engine::TypeBuilder<DotSlider>& t);

  void Start() override;

  /// One spawn, then a fresh loop 0.25 s later, for as long as the slider is active.
  engine::Task LoadDotSlider();
};

}  // namespace game
