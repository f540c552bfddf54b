/*
 * Turns a world's canvases and their object trees into a flat list of placed rectangles, and finds
 * the one under a point. A root canvas gives the first frame, and each RectTransform below derives
 * its own from the frame above, so scale and offset build up on the way down. Collect does this
 * for whole trees; FrameOf climbs from one object to its root canvas and comes back through the
 * same ChildFrame. Raycast reads Collect's list backwards, last drawn first.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

Vec2 Times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

bool IsRootCanvas(const Canvas& canvas) {
  return UiLayout::RootCanvasOf(canvas.object()) == &canvas;
}

bool IsRaycastTarget(const Object& object) {
  for (Graphic* g : object.GetComponents<Graphic>())
    if (g->enabled() && g->raycastTarget) return true;
  return false;
}

// An inactive or destroyed child takes its whole subtree out of the list. An object without a
// RectTransform adds no element but hands its parent's frame on, and elements under a nested
// canvas still carry the root canvas.
void Walk(Object& parent, const UiFrame& frame, Canvas& canvas, std::vector<UiElement>& out) {
  for (Object* child : parent.transform().children()) {
    if (!child->activeSelf() || child->destroyed()) continue;
    auto* rect = child->GetComponent<RectTransform>();
    UiFrame own = rect ? UiLayout::ChildFrame(frame, *rect) : frame;
    if (rect) out.push_back({child, rect, &canvas, own, own.ScreenRect()});
    Walk(*child, own, canvas, out);
  }
}

}  // namespace

UiRect UiRect::Spanning(Vec2 a, Vec2 b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Vec2 UiFrame::ToCanvas(Vec2 p) const { return offset + Times(scale, p); }

UiRect UiFrame::CanvasRect() const {
  // A negative scale swaps the corners; Spanning puts them back in order.
  return UiRect::Spanning(ToCanvas({local.x0, local.y0}), ToCanvas({local.x1, local.y1}));
}

UiRect UiFrame::ScreenRect() const {
  UiRect c = CanvasRect();
  return {c.x0 * screenScale, c.y0 * screenScale, c.x1 * screenScale, c.y1 * screenScale};
}

Vec2 UiFrame::PixelsPerUnit() const { return scale * screenScale; }

UiFrame UiLayout::CanvasFrame(const Canvas& canvas, ScreenSize screen) {
  Vec2 size = canvas.Size(screen);
  UiFrame frame;
  frame.local = {0, 0, size.x, size.y};
  frame.screenScale = canvas.ScaleFactor(screen);
  return frame;
}

UiFrame UiLayout::ChildFrame(const UiFrame& parent, const RectTransform& rect) {
  const Transform& t = rect.transform();
  Vec2 moved = t.localPosition.xy();
  Vec2 pivot = rect.PivotIn(parent.local) + moved;
  Vec2 s = t.localScale.xy();
  if (const auto* button = rect.object().GetComponent<Button>()) s = s * button->LookScale();
  // The element's own space is the parent's, scaled by s about the pivot.
  UiFrame frame;
  UiRect r = rect.LayoutIn(parent.local);
  frame.local = {r.x0 + moved.x, r.y0 + moved.y, r.x1 + moved.x, r.y1 + moved.y};
  frame.scale = Times(parent.scale, s);
  // Keeps the pivot in place: under an unscaled parent at offset 0, pivot 100 and s 0.5 give
  // offset 50, so 100 maps to 50 + 0.5 * 100 = 100, while an edge at 140 moves to 120.
  frame.offset = parent.offset + Times(parent.scale, pivot - Times(s, pivot));
  frame.screenScale = parent.screenScale;
  return frame;
}

Canvas* UiLayout::RootCanvasOf(const Object& object) {
  Canvas* outermost = nullptr;
  for (const Object* o = &object; o; o = o->transform().parent())
    if (auto* c = o->GetComponent<Canvas>()) outermost = c;
  return outermost;
}

std::optional<UiFrame> UiLayout::FrameOf(const Object& object, ScreenSize screen) {
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && IsRootCanvas(*canvas))
    return CanvasFrame(*canvas, screen);
  const Object* parent = object.transform().parent();
  if (!parent) return std::nullopt;
  auto frame = FrameOf(*parent, screen);
  if (!frame) return std::nullopt;
  auto* rect = object.GetComponent<RectTransform>();
  return rect ? ChildFrame(*frame, *rect) : *frame;
}

std::vector<UiElement> UiLayout::Collect(const World& world, ScreenSize screen) {
  std::vector<Canvas*> canvases = world.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](Canvas* c) { return !IsRootCanvas(*c); });
  // Stable, so canvases of equal sortingOrder keep the order they were found in.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases) {
    Object& root = canvas->object();
    UiFrame frame = CanvasFrame(*canvas, screen);
    if (auto* rect = root.GetComponent<RectTransform>())
      out.push_back({&root, rect, canvas, frame, frame.ScreenRect()});
    Walk(root, frame, *canvas, out);
  }
  return out;
}

const UiElement* UiLayout::Raycast(const std::vector<UiElement>& elements, Vec2 screenPoint) {
  // The result points into `elements`, so it lasts only while that vector is left unchanged.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it)
    if (it->screen.Contains(screenPoint) && IsRaycastTarget(*it->object)) return &*it;
  return nullptr;
}

}  // namespace engine
