#pragma once
// Where UI elements are. Every element is laid out in the rect of its parent (the canvas for the
// top level) by its RectTransform; the object's Transform then adds to that: its local position
// moves the element (in the parent's units) and its local scale grows or shrinks the element and
// everything under it about the element's pivot, which is how pages pop in with a scale tween.
// Rotation is not applied to UI.
//
// Canvas units have the origin at the canvas's bottom left, y up; screen rects are engine pixels
// (bottom-left origin), the canvas units times the canvas's scale factor.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderSystem.h"

namespace engine {

class Canvas;
class Object;
class RectTransform;
class World;

/// An axis-aligned rectangle, x0 <= x1 and y0 <= y1, y up.
struct UiRect {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  float width() const { return x1 - x0; }
  float height() const { return y1 - y0; }
  Vec2 size() const { return {width(), height()}; }
  Vec2 center() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
  /// Inside, the left and bottom edges included and the right and top ones not.
  bool Contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  /// The rect spanned by two corners in any order.
  static UiRect Spanning(Vec2 a, Vec2 b);
  bool operator==(const UiRect&) const = default;
};

/// An element's own layout space and how it maps to the canvas: canvas = offset + scale * local.
struct UiFrame {
  UiRect local;
  Vec2 offset{0, 0};
  Vec2 scale{1, 1};
  /// Screen pixels per canvas unit (the canvas's scale factor).
  float screenScale = 1;

  Vec2 ToCanvas(Vec2 local) const;
  UiRect CanvasRect() const;
  /// Engine screen pixels.
  UiRect ScreenRect() const;
  /// Screen pixels per unit of this element's own layout space, per axis.
  Vec2 PixelsPerUnit() const;
};

/// One UI element on screen, as drawing and pointer routing see it.
struct UiElement {
  Object* object = nullptr;
  RectTransform* rect = nullptr;
  Canvas* canvas = nullptr;
  UiFrame frame;
  UiRect screen;  // engine pixels
};

class UiLayout {
 public:
  /// The frame of a root canvas on a screen of that size.
  static UiFrame CanvasFrame(const Canvas& canvas, ScreenSize screen);
  /// The frame of an element laid out by `rect` inside its parent's frame.
  static UiFrame ChildFrame(const UiFrame& parent, const RectTransform& rect);
  /// The frame of an object under a root canvas (the canvas object itself included); nothing
  /// when no canvas is above it. Objects without a RectTransform take their parent's frame.
  static std::optional<UiFrame> FrameOf(const Object& object, ScreenSize screen);
  /// The canvas an object is drawn on: the outermost Canvas on it or above it.
  static Canvas* RootCanvasOf(const Object& object);

  /// Every active element of every enabled root canvas, in draw order: canvases by
  /// sortingOrder (then creation), each canvas's tree parents before children.
  static std::vector<UiElement> Collect(const World& world, ScreenSize screen);
  /// The topmost element under the screen point whose object has an enabled Graphic with
  /// raycastTarget set; nullptr when there is none.
  static const UiElement* Raycast(const std::vector<UiElement>& elements, Vec2 screenPoint);
};

}  // namespace engine
