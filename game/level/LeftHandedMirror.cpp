#include "game/level/LeftHandedMirror.h"

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Assists.h"

namespace game {
namespace {

engine::TextAnchor Mirrored(engine::TextAnchor a) {
  using engine::TextAnchor;
  switch (a) {
    case TextAnchor::UpperLeft:
      return TextAnchor::UpperRight;
    case TextAnchor::UpperRight:
      return TextAnchor::UpperLeft;
    case TextAnchor::MiddleLeft:
      return TextAnchor::MiddleRight;
    case TextAnchor::MiddleRight:
      return TextAnchor::MiddleLeft;
    case TextAnchor::LowerLeft:
      return TextAnchor::LowerRight;
    case TextAnchor::LowerRight:
      return TextAnchor::LowerLeft;
    default:
      return a;
  }
}

}  // namespace

void LeftHandedMirror::Reflect(engine::TypeBuilder<LeftHandedMirror>&) {}

// Already on the first frame drawn: a level opened left-handed never shows its buttons on the
// right for a moment.
void LeftHandedMirror::Awake() { Follow(); }

// A button hidden for a while (the pause button under a result page) hears no frames; it catches
// up the moment it shows again.
void LeftHandedMirror::OnEnable() { Follow(); }

void LeftHandedMirror::Update() { Follow(); }

void LeftHandedMirror::Follow() {
  if (CurrentAssists().leftHanded != mirrored_) Flip();
}

void LeftHandedMirror::Flip() {
  // Mirroring twice gives back the element as it was, so whatever else has moved it up or down
  // in the meantime is kept either way.
  if (auto* rect = object().GetComponent<engine::RectTransform>()) {
    const float minX = rect->anchorMin.x;
    rect->anchorMin.x = 1 - rect->anchorMax.x;
    rect->anchorMax.x = 1 - minX;
    rect->pivot.x = 1 - rect->pivot.x;
    rect->anchoredPosition.x = -rect->anchoredPosition.x;
  }
  if (auto* text = object().GetComponent<engine::Text>())
    text->alignment = Mirrored(text->alignment);
  mirrored_ = !mirrored_;
}

}  // namespace game
