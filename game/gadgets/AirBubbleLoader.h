#pragma once
// The mouth of an air stream: a bubble every 0.25 s at its own position, each living 7 s, so a
// stream keeps about 28 bubbles in the air. The bubbles move and push by themselves.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class AirBubbleLoader : public engine::Component {
 public:
  static constexpr double kWait = 0.25;
  static constexpr double kLifetime = 7;

  std::string myPrefab;  // template of one bubble

  static void Reflect(engine::TypeBuilder<AirBubbleLoader>& t);
  void Start() override;

 private:
  engine::Task LoadPref();
};

}  // namespace game
