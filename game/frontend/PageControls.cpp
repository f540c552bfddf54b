#include "game/frontend/PageControls.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game::pages {

namespace {
constexpr double kTweenSeconds = 0.5;
constexpr double kSlideDelay = 0.1;
constexpr float kSlideSpacing = 2000;
}  // namespace

void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void GrowIn(const engine::Handle<engine::Object>& object, double delay) {
  if (!object) return;
  const engine::Vec3 scale = object->transform().localScale;
  engine::Tween::ScaleFrom(*object, engine::Vec3{0, 0, scale.z}, kTweenSeconds, delay);
}

void SlideTo(const engine::Handle<engine::Object>& object, float x) {
  if (!object) return;
  engine::Vec3 to = object->transform().localPosition;
  to.x = x;
  engine::Tween::MoveTo(*object, to, kTweenSeconds, kSlideDelay, engine::EaseType::Linear, true);
}

float SlideX(int slide, int shown) { return kSlideSpacing * static_cast<float>(slide - shown); }

}  // namespace game::pages
