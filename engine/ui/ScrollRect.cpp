/*
 * Drags a list's content. BeginDrag records where the content stands and DragBy places it relative
 * to that record, so DragBy does nothing until a drag has begun.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
  t.Field("content", &ScrollRect::content);
  t.Field("viewport", &ScrollRect::viewport);
  t.Field("horizontal", &ScrollRect::horizontal);
  t.Field("vertical", &ScrollRect::vertical);
}

void ScrollRect::BeginDrag() {
  RectTransform* moved = content.Get();
  if (!moved) return;
  dragging_ = true;
  contentStart_ = moved->anchoredPosition;
}

void ScrollRect::DragBy(Vec2 delta) {
  RectTransform* moved = content.Get();
  if (!dragging_ || !moved) return;
  // Set from the start, not added to the current position: from 50, deltas of 10 and then 25 give
  // 60 and then 75.
  if (horizontal) moved->anchoredPosition.x = contentStart_.x + delta.x;
  if (vertical) moved->anchoredPosition.y = contentStart_.y + delta.y;
}

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* own = viewport.Get()) return own;
  return object().GetComponent<RectTransform>();
}

}  // namespace engine
