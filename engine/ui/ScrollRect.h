#pragma once
// A list the player drags sideways (pages of level buttons). A press that lands on the scroll
// rect or anything inside it, and then moves past the drag threshold, drags the list: the
// content's anchoredPosition follows the pointer one to one, in canvas units, for as long as the
// pointer is held. A drag cancels the click of any button it started on. The press has to start
// inside the viewport (the scroll rect's own rect when none is set) on a raycast target, which
// is usually the scroll rect's own image. There is no elasticity or inertia: the list stays
// where it was let go.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component {
 public:
  /// The element that moves.
  Handle<RectTransform> content;
  /// The visible area presses must start in; the scroll rect's own rect when empty.
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = false;

  static void Reflect(TypeBuilder<ScrollRect>& t);

  /// True while the player drags the list.
  bool dragging() const { return dragging_; }

  /// Starts a drag with the content where it is now (called by the UI system).
  void BeginDrag();
  /// Moves the content by `delta` canvas units from where the drag began, on the axes allowed.
  void DragBy(Vec2 delta);
  void EndDrag() { dragging_ = false; }
  /// The rect presses must start in.
  RectTransform* Viewport() const;

  void OnDisable() override { dragging_ = false; }

 private:
  bool dragging_ = false;
  Vec2 contentStart_;
};

}  // namespace engine
