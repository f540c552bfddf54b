/*
 * Turns anchors, pivot and size into rects. LayoutIn works inside a parent rect it is given and
 * takes its placing point from PivotIn. CanvasRect, ScreenRect and ScreenCentreOf instead ask
 * UiLayout for the object's frame on the world's screen, and give nothing when there is no frame.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Vec2 AnchorPoint(const UiRect& parent, Vec2 fraction) {
  return {parent.x0 + fraction.x * parent.width(), parent.y0 + fraction.y * parent.height()};
}

}  // namespace

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
  t.Field("pivot", &RectTransform::pivot);
}

Vec2 RectTransform::PivotIn(const UiRect& parent) const {
  Vec2 low = AnchorPoint(parent, anchorMin), high = AnchorPoint(parent, anchorMax);
  // The reference point between the anchors follows the pivot, so that a stretched element's
  // anchoredPosition of zero leaves it exactly between its anchors.
  return Vec2{Lerp(low.x, high.x, pivot.x), Lerp(low.y, high.y, pivot.y)} + anchoredPosition;
}

// Across a parent from 0 to 200, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give a size of 180
// with the pivot at 100, so the rect runs from 10 to 190.
UiRect RectTransform::LayoutIn(const UiRect& parent) const {
  Vec2 low = AnchorPoint(parent, anchorMin), high = AnchorPoint(parent, anchorMax);
  Vec2 size = high - low + sizeDelta;
  Vec2 at = PivotIn(parent);
  Vec2 corner{at.x - pivot.x * size.x, at.y - pivot.y * size.y};
  return UiRect::Spanning(corner, corner + size);
}

std::optional<UiRect> RectTransform::CanvasRect() const {
  auto frame = UiLayout::FrameOf(object(), RenderSystem::ScreenSizeOf(world()));
  if (!frame) return std::nullopt;
  return frame->CanvasRect();
}

std::optional<UiRect> RectTransform::ScreenRect() const {
  auto frame = UiLayout::FrameOf(object(), RenderSystem::ScreenSizeOf(world()));
  if (!frame) return std::nullopt;
  return frame->ScreenRect();
}

std::optional<Vec2> RectTransform::ScreenCentreOf(const World& world, std::string_view name) {
  ScreenSize screen = RenderSystem::ScreenSizeOf(world);
  for (const auto& o : world.objects()) {
    if (o->name != name || o->destroyed() || !o->activeInHierarchy()) continue;
    if (!o->GetComponent<RectTransform>()) continue;
    // A match without a frame does not end the search: a later object of the same name may have
    // one. Among several that do, the first in the world's order wins.
    if (auto frame = UiLayout::FrameOf(*o, screen)) return frame->ScreenRect().center();
  }
  return std::nullopt;
}

}  // namespace engine
