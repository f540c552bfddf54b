/*
 * Converts between world units and screen pixels for an unrotated view, finds the main camera and
 * tests layers against the mask. Both conversions scale by PixelsPerUnit and read the screen size
 * and position afresh, so a moved camera needs no refresh here. Picking rays build on the
 * screen-to-world conversion.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Camera::Reflect(TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("depth", &Camera::depth);
  t.Field("clearColor", &Camera::clearColor);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
}

Camera* Camera::Main(const World& world) {
  for (Object* o : world.FindAllWithTag("MainCamera")) {
    // The search goes on past a tagged object that is inactive or has no enabled camera.
    if (!o->activeInHierarchy()) continue;
    for (Camera* c : o->GetComponents<Camera>())
      if (c->enabled()) return c;
  }
  return nullptr;
}

int Camera::pixelWidth() const { return RenderSystem::ScreenSizeOf(world()).width; }
int Camera::pixelHeight() const { return RenderSystem::ScreenSizeOf(world()).height; }

float Camera::PixelsPerUnit(int screenHeight) const {
  // A size of zero or less would divide by zero; such a camera sees a speck instead.
  return float(screenHeight) / (2 * std::max(orthographicSize, 1e-4f));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  ScreenSize screen = RenderSystem::ScreenSizeOf(this->world());
  Vec3 eye = transform().position();
  float ppu = PixelsPerUnit(screen.height);
  // At 1280 x 800 and size 5, ppu is 80, so a point 2 units right of the eye lands at x = 800.
  return {(world.x - eye.x) * ppu + screen.width * 0.5f,
          (world.y - eye.y) * ppu + screen.height * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  ScreenSize size = RenderSystem::ScreenSizeOf(world());
  Vec3 eye = transform().position();
  float ppu = PixelsPerUnit(size.height);
  return {eye.x + (screen.x - size.width * 0.5f) / ppu,
          eye.y + (screen.y - size.height * 0.5f) / ppu, eye.z + screen.z};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  return Ray{ScreenToWorldPoint(Vec3(screen, nearClipPlane)), Vec3{0, 0, 1}};
}

bool Camera::Sees(const Object& object) const {
  // The range check must come first: shifting by a negative amount or by 32 is undefined. Such
  // layers stay unseen even with mask -1.
  return object.layer >= 0 && object.layer < 32 &&
         (static_cast<unsigned>(cullingMask) >> object.layer & 1u);
}

}  // namespace engine
