#pragma once
// Drops an ice brick, the template "iceBrick", at its own position one frame after the level
// starts and every 2.5 s after that; each brick lasts 15 s, so at most 6 are about at once.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class IceBrickLoader : public engine::Component {
 public:
  static constexpr const char* kTemplate = "iceBrick";
  static constexpr double kLifetime = 15;
  static constexpr double kWaitAfter = 2.5;

  static void Reflect(engine::TypeBuilder<IceBrickLoader>& t);
  void Start() override;

 private:
  engine::Task LoadAndDestroy();
};

}  // namespace game
