#include "engine/ui/ScreenLocator.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// The middle of what the sprite covers: its pivot is not always its centre, and a flip mirrors
// the picture about the pivot.
Vec3 SpriteCentre(const SpriteRenderer& r) {
  Vec2 size = r.WorldSize();
  Vec2 offset{(0.5f - r.sprite->pivot.x) * size.x, (0.5f - r.sprite->pivot.y) * size.y};
  Vec3 scale = r.transform().lossyScale();
  if (r.flipX != (scale.x < 0)) offset.x = -offset.x;
  if (r.flipY != (scale.y < 0)) offset.y = -offset.y;
  Vec3 at = r.transform().position();
  return at + Vec3(Rotate(offset, r.transform().rotation()));
}

Vec3 WorldCentre(const Object& object) {
  if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->sprite)
    return SpriteCentre(*sprite);
  if (auto* box = object.GetComponent<BoxCollider>())
    return object.transform().TransformPoint(box->center);
  return object.transform().position();
}

}  // namespace

std::optional<Vec2> LocateInEnginePixels(World& world, std::string_view name) {
  if (auto ui = RectTransform::ScreenCentreOf(world, name)) return ui;
  Object* object = world.Find(name);
  if (!object) return std::nullopt;
  // The camera that shows it: of the enabled cameras whose culling mask takes the object's
  // layer, the one drawn last (the highest depth), as a page over the level has its own camera.
  // Without one, the main camera, as before any camera had a mask.
  Camera* eye = nullptr;
  for (Camera* c : world.FindObjectsOfType<Camera>()) {
    if (!(c->cullingMask & (1 << (object->layer & 31)))) continue;
    if (!eye || c->depth > eye->depth) eye = c;
  }
  if (!eye) eye = Camera::Main(world);
  if (!eye) return std::nullopt;
  return eye->WorldToScreenPoint(WorldCentre(*object)).xy();
}

std::optional<Vec2> LocateOnScreen(World& world, std::string_view name) {
  auto at = LocateInEnginePixels(world, name);
  if (!at) return std::nullopt;
  return Vec2{at->x, float(RenderSystem::ScreenSizeOf(world).height) - at->y};
}

}  // namespace engine
