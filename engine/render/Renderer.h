#pragma once
// The base of everything a camera draws in the world: sprites, meshes, 3D text. A renderer is drawn
// while it is enabled and its object is active; the render system orders renderers by
// sortingOrder, then by distance (farther first), then by creation.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace engine {

class DrawContext;

class Renderer : public Component {
 public:
  /// Higher orders are drawn later, over lower ones.
  int sortingOrder = 0;
  /// The surface look; shared with every renderer that names the same material.
  MaterialPtr material;

  /// Draws this renderer for the camera of `context`.
  virtual void Draw(DrawContext& context) = 0;

 protected:
  /// Declares the fields every renderer has; each renderer type calls it from its Reflect.
  template <class T>
  static void ReflectRenderer(TypeBuilder<T>& t) {
    t.Field("sortingOrder", &Renderer::sortingOrder);
    t.Field("material", &Renderer::material);
  }
};

}  // namespace engine
