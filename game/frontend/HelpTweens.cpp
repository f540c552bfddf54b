/*
 * Runs a paged panel from a single index, Count. Enabling the panel starts the grow-in tweens and
 * resets Count, and each click moves Count by one and wraps it. SelectedHelp then turns the index
 * into what is visible, so it must run after every change to Count.
 */
#include "game/frontend/HelpTweens.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {
namespace {

// The panel is drawn for exactly five pages, whatever the list holds.
constexpr int kFirstPage = 0;
constexpr int kLastPage = 4;
constexpr double kGrowSeconds = 0.5;

// Only x and y start at zero; z keeps its current value. An unset target is skipped.
void GrowFromNothing(const engine::Handle<engine::Object>& target, double delay) {
  engine::Object* o = target.Get();
  if (!o) return;
  const engine::Vec3 scale = o->transform().localScale;
  engine::Tween::ScaleFrom(*o, {0, 0, scale.z}, kGrowSeconds, delay, engine::EaseType::Linear);
}

void Show(const std::vector<engine::Handle<engine::Object>>& list, size_t i, bool shown) {
  if (i >= list.size()) return;
  if (engine::Object* o = list[i].Get()) o->SetActive(shown);
}

}  // namespace

void HelpTweens::Reflect(engine::TypeBuilder<HelpTweens>& t) {
  t.Field("Title", &HelpTweens::Title);
  t.Field("Frame", &HelpTweens::Frame);
  t.Field("backBtn", &HelpTweens::backBtn);
  t.Field("AllHelps", &HelpTweens::AllHelps);
  t.Field("Dots", &HelpTweens::Dots);
  t.Operation("NextClick", &HelpTweens::NextClick);
  t.Operation("PrevClick", &HelpTweens::PrevClick);
}

void HelpTweens::OnEnable() {
  GrowIn();
  // Reopening always starts from the first page.
  Count = kFirstPage;
  SelectedHelp();
}

// The starts are 0.2 apart and each growth lasts 0.5, so they overlap: the title ends at 0.7, the
// frame at 0.9 and the back button at 1.1.
void HelpTweens::GrowIn() {
  GrowFromNothing(Title, 0.2);
  GrowFromNothing(Frame, 0.4);
  GrowFromNothing(backBtn, 0.6);
}

void HelpTweens::SelectedHelp() {
  for (size_t i = 0; i < AllHelps.size(); ++i) {
    const bool shown = static_cast<int>(i) == Count;
    Show(AllHelps, i, shown);
    Show(Dots, i, shown);  // a short dot row just misses its dots, it never reads past them
  }
}

// From page 4, Count becomes 5 and is logged as 5; with five pages the first pass hides them all,
// then the wrap to 0 lets the second pass show the first page.
void HelpTweens::NextClick() {
  ++Count;
  engine::Log::Info("Count======" + std::to_string(Count));
  SelectedHelp();
  if (Count > kLastPage) Count = kFirstPage;
  SelectedHelp();
}

// From page 0, Count becomes -1, which matches no index, so everything is hidden until the wrap to
// 4.
void HelpTweens::PrevClick() {
  --Count;
  engine::Log::Info("Count======" + std::to_string(Count));
  SelectedHelp();
  if (Count < kFirstPage) Count = kLastPage;
  SelectedHelp();
}

}  // namespace game
