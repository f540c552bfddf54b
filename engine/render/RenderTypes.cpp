#include "engine/render/RenderTypes.h"

#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<SpriteRenderer>("SpriteRenderer");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<TextMesh>("TextMesh");

  // Shared materials are changed at run time (scrolled offsets); a fresh start must reload them.
  static bool resetAdded = false;
  if (!resetAdded) {
    resetAdded = true;
    StaticState::OnReset([] {
      Material::ClearCache();
      Sprite::ClearCache();
      Image::ClearCache();
    });
  }
}

}  // namespace engine
