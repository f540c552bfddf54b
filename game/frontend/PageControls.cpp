/*
 * Shows, hides and animates page controls through handles that may be unset, and builds the
 * coming-soon marks. ShowLevelComingSoon and ShowWorldComingSoon both get a bare mark from
 * MakeSoonMark, then add its art, and stop when no mark comes back. The mark object itself, found
 * by name under the lock's parent, is the only record that a control is marked.
 */
#include "game/frontend/PageControls.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game::pages {

namespace {
constexpr double kTweenSeconds = 0.5;
constexpr double kSlideDelay = 0.1;
constexpr float kSlideSpacing = 2000;
constexpr const char* kSoonMark = "ComingSoon";

engine::SpritePtr SpriteNamed(const engine::World& world, const std::string& name) {
  std::string problem;
  engine::SpritePtr sprite = engine::Sprite::Load(world.content(), name, &problem);
  if (!sprite) engine::Log::Warning("coming-soon art: " + problem);
  return sprite;
}

// Goes by name among the direct children of the lock's parent, so a mark that is hidden still
// counts.
engine::Object* SoonMark(const engine::Object& lock) {
  engine::Object* control = lock.transform().parent();
  if (!control) return nullptr;
  for (engine::Object* child : control->transform().children())
    if (child->name == kSoonMark) return child;
  return nullptr;
}

// The mark is a child of the control beside its lock, laid over the lock's own rect, so the
// scene's placing of the lock places the mark too. It never catches presses: the control does.
engine::Object* MakeSoonMark(engine::Object& lock, engine::Vec2 size) {
  engine::Object* control = lock.transform().parent();
  // ModeSelection::CheckModes runs at Awake and after every SelectMode, so the same lock can come
  // here many times; finding the earlier mark keeps a second from being stacked on it.
  if (!control || SoonMark(lock)) return nullptr;
  engine::Object& mark = lock.world().CreateObject(kSoonMark, control);
  auto* rect = mark.AddComponent<engine::RectTransform>();
  if (const auto* lockRect = lock.GetComponent<engine::RectTransform>()) {
    rect->anchorMin = lockRect->anchorMin;
    rect->anchorMax = lockRect->anchorMax;
    rect->anchoredPosition = lockRect->anchoredPosition;
  }
  rect->sizeDelta = size;
  return &mark;
}

}  // namespace

void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void GrowIn(const engine::Handle<engine::Object>& object, double delay) {
  if (!object) return;
  // Read only for its z: an object at scale (2, 2, 1) starts growing from (0, 0, 1).
  const engine::Vec3 scale = object->transform().localScale;
  engine::Tween::ScaleFrom(*object, engine::Vec3{0, 0, scale.z}, kTweenSeconds, delay);
}

void SlideTo(const engine::Handle<engine::Object>& object, float x) {
  if (!object) return;
  engine::Vec3 to = object->transform().localPosition;
  to.x = x;
  engine::Tween::MoveTo(*object, to, kTweenSeconds, kSlideDelay, engine::EaseType::Linear, true);
}

void ShowLevelComingSoon(engine::Object& lock) {
  engine::Object* tile = lock.transform().parent();
  const auto* lockRect = lock.GetComponent<engine::RectTransform>();
  // The clock takes the lock's size, or 58 by 72 when the lock has no RectTransform. A mark comes
  // back only if the lock has a parent, which is why tile is not tested below.
  engine::Object* mark = MakeSoonMark(lock, lockRect ? lockRect->sizeDelta : engine::Vec2{58, 72});
  if (!mark) return;
  auto* clock = mark->AddComponent<engine::UiImage>();
  clock->sprite = SpriteNamed(lock.world(), "icon_clock");
  clock->preserveAspect = true;
  clock->raycastTarget = false;
  // The face changes only if the slate art loads; otherwise the tile keeps the sprite it had.
  if (auto* face = tile->GetComponent<engine::UiImage>())
    if (engine::SpritePtr slate = SpriteNamed(lock.world(), "level_button_soon"))
      face->sprite = slate;
}

void ShowWorldComingSoon(engine::Object& lock) {
  engine::Object* ribbon = MakeSoonMark(lock, {260, 84});
  if (!ribbon) return;
  auto* face = ribbon->AddComponent<engine::UiImage>();
  face->sprite = SpriteNamed(lock.world(), "button_wide_soon");
  face->imageType = engine::ImageType::Sliced;
  face->raycastTarget = false;
  engine::Object& words = lock.world().CreateObject("ComingSoonText", ribbon);
  auto* wordsRect = words.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with a zero sizeDelta stretch the words over the whole ribbon,
  // shifted 4 units in y.
  wordsRect->anchorMin = {0, 0};
  wordsRect->anchorMax = {1, 1};
  wordsRect->anchoredPosition = {0, 4};
  wordsRect->sizeDelta = {0, 0};
  auto* text = words.AddComponent<engine::Text>();
  text->text = "Coming soon";
  text->fontSize = 36;
  text->bold = true;
  text->wrap = false;
  text->alignment = engine::TextAnchor::MiddleCenter;
  text->color = {1, 1, 1, 1};
  text->outline = true;
  text->outlineColor = {0.2f, 0.24f, 0.32f, 0.9f};
  text->outlineWidth = 2.5f;
  text->raycastTarget = false;
}

bool ShowsComingSoon(const engine::Object& lock) { return SoonMark(lock) != nullptr; }

// With slide 1 shown, slide 0 sits at -2000, slide 1 at 0 and slide 2 at 2000.
float SlideX(int slide, int shown) { return kSlideSpacing * static_cast<float>(slide - shown); }

}  // namespace game::pages
