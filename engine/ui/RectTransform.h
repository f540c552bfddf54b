#pragma once
// Anchor-based layout of a UI element inside its parent's rect. The anchors are fractions 0..1 of
// the parent rect; with equal anchors the element has the size sizeDelta and its pivot sits at the
// anchor point plus anchoredPosition. With anchors apart the element stretches with the parent:
// its size is the anchors' span plus sizeDelta (a negative sizeDelta insets it). The pivot is the
// fraction of the element's own rect, from its bottom left, that anchoredPosition places; scaling
// happens about it. All values are in canvas units.
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class World;

class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  static void Reflect(TypeBuilder<RectTransform>& t);

  /// The element's rect inside a parent rect, before the object's own position and scale.
  UiRect LayoutIn(const UiRect& parent) const;
  /// The point of the element's rect that the pivot names, inside a parent rect.
  Vec2 PivotIn(const UiRect& parent) const;

  /// The rect in canvas units (bottom-left origin, y up); nothing when no canvas is above it.
  std::optional<UiRect> CanvasRect() const;
  /// The rect in engine screen pixels (bottom-left origin) on the world's screen.
  std::optional<UiRect> ScreenRect() const;

  /// The screen centre, in engine pixels, of the first active UI element named `name`; nothing
  /// when no active object of that name is under a canvas.
  static std::optional<Vec2> ScreenCentreOf(const World& world, std::string_view name);
};

}  // namespace engine
