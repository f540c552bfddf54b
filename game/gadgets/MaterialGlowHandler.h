#pragma once
// The lit and unlit look of a picked scene object drawn with a material (a mesh button): the
// pages light it while it is pressed.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class MaterialGlowHandler : public engine::Component {
 public:
  engine::MaterialPtr normalMat;
  engine::MaterialPtr glowMat;
  engine::Handle<engine::Renderer> thisRender;

  static void Reflect(engine::TypeBuilder<MaterialGlowHandler>& t);

  /// Gives thisRender glowMat / normalMat.
  void SetGlowMat();
  void SetNormalMat();
};

}  // namespace game
