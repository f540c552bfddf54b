#pragma once
// An in-scene restart: clicking its object, or three fingers on the screen, reloads the level.
#include "engine/core/Component.h"

namespace game {

class Restart : public engine::Component {
 public:
  void OnMouseDown() override;
  void Update() override;
};

}  // namespace game
