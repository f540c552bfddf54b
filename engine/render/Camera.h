#pragma once
// An orthographic camera looking along +z (place it at a negative z, in front of the scene). It
// sees orthographicSize world units above and below its position, and as far to each side as the
// real screen's aspect gives: the view is never letterboxed, so a narrower screen shows less of
// the level's width (screen fitting widens the camera to make up for it). Cameras do not turn.
//
// Screen points are pixels with the origin at the bottom left, y up, of the real screen size.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Object;
class World;

class Camera : public Component {
 public:
  /// Half the view's height in world units.
  float orthographicSize = 5;
  /// Draw order between cameras: lower first.
  float depth = 0;
  /// Fill the screen with backgroundColor before drawing; off for a camera drawn over another.
  bool clearColor = true;
  Color backgroundColor{49 / 255.0f, 77 / 255.0f, 121 / 255.0f, 1};
  /// Layers (bit i for layer i) whose renderers this camera draws.
  int cullingMask = -1;
  /// Distance in front of the camera where picking rays start, in world units.
  float nearClipPlane = 0.3f;

  static void Reflect(TypeBuilder<Camera>& t);

  /// The enabled camera on the first active object tagged "MainCamera"; nullptr when none.
  static Camera* Main(const World& world);

  /// Real screen size in pixels (the render system's, or 1280 x 800 without one).
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
  /// Screen pixels per world unit.
  float pixelsPerUnit() const { return PixelsPerUnit(pixelHeight()); }
  /// Pixels per world unit on a screen `screenHeight` pixels high.
  float PixelsPerUnit(int screenHeight) const;

  /// World point to screen pixels; z is the point's distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  /// Screen pixels to a world point; the input z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  /// The ray through a screen point, from the near plane along +z.
  Ray ScreenPointToRay(Vec2 screen) const;

  /// True when the object's layer is in the culling mask.
  bool Sees(const Object& object) const;
};

}  // namespace engine
