#pragma once
// Draws its material on a unit quad centred on the object and scaled by the object's scale: one
// world unit square at scale 1. A material with a texture lays it according to the texture's
// offset and scale, wrapping around (scrolling backgrounds); one without fills the quad with its
// colour (quick level blocks). Nothing is drawn without a material.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  static void Reflect(TypeBuilder<MeshRenderer>& t);
  void Draw(DrawContext& context) override;
};

}  // namespace engine
