/*
 * Shows the stored assists on three switches and an aim label, and writes each change straight
 * back to the store. The toggles and aim steps each pass a small edit to Keep, which loads the
 * assists, applies the edit, saves, logs and hands the result to Show. The page holds no copy of
 * the settings between calls. A close by the back key also leaves a world and frame stamp in
 * file-level state, which HasBackKey reads so that one press closes one page.
 */
#include "game/level/AssistsPage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace game {
namespace {

// How far the knob sits from the middle of its track, in canvas units.
constexpr float kKnobTravel = 40;
// The ON / OFF label sits in the half of the track the knob leaves free.
constexpr float kStateOffset = 24;

// The page that gave up the back key last, and the frame it did.
const engine::World* backClosedWorld = nullptr;
uint64_t backClosedFrame = 0;

// Runs during static initialisation, for its side effect alone. The reset drops the stamp because
// a later world could reuse the old address and reach the same frame number, which would pass for
// a key press just used.
const bool kResetRegistered = [] {
  engine::StaticState::OnReset([] {
    backClosedWorld = nullptr;
    backClosedFrame = 0;
  });
  return true;
}();

const char* OnOff(bool on) { return on ? "on" : "off"; }

}  // namespace

void AssistsPage::Reflect(engine::TypeBuilder<AssistsPage>& t) {
  t.Field("exactPreviewSwitch", &AssistsPage::exactPreviewSwitch);
  t.Field("leftHandedSwitch", &AssistsPage::leftHandedSwitch);
  t.Field("reducedMotionSwitch", &AssistsPage::reducedMotionSwitch);
  t.Field("aimValue", &AssistsPage::aimValue);
  t.Field("onTrack", &AssistsPage::onTrack);
  t.Field("offTrack", &AssistsPage::offTrack);
  t.Operation("Open", &AssistsPage::Open);
  t.Operation("Close", &AssistsPage::Close);
  t.Operation("ToggleExactPreview", &AssistsPage::ToggleExactPreview);
  t.Operation("ToggleLeftHanded", &AssistsPage::ToggleLeftHanded);
  t.Operation("ToggleReducedMotion", &AssistsPage::ToggleReducedMotion);
  t.Operation("AimDown", &AssistsPage::AimDown);
  t.Operation("AimUp", &AssistsPage::AimUp);
}

void AssistsPage::Awake() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  Show(prefs ? LoadAssists(*prefs) : Assists{});
}

void AssistsPage::Update() {
  const engine::World& w = world();
  // The key that opened nothing else: a press in the frame the page opened is the page's too.
  if (!engine::InputSystem::Of(w).backPressed()) return;
  // The stamp is needed because an update that runs after this one in the same frame would
  // otherwise find the page closed and act on the same press.
  backClosedWorld = &w;
  backClosedFrame = w.time().frameCount();
  Close();
}

void AssistsPage::Open() {
  object().SetActive(true);
  // The store may have changed since the page was last shown (an import, the other page).
  const engine::Prefs* prefs = engine::Prefs::Instance();
  Show(prefs ? LoadAssists(*prefs) : Assists{});
  engine::Log::Info("Assists page opened");
}

// Leaves the stamp alone, since a close by the button uses up no key press.
void AssistsPage::Close() {
  object().SetActive(false);
  engine::Log::Info("Assists page closed");
}

// If the key closes the page in frame 900, this stays true for the rest of 900 and the stamp no
// longer matches in 901. Comparing the world as well keeps one world's stamp from counting in
// another.
bool AssistsPage::HasBackKey(const engine::World& world) {
  if (backClosedWorld == &world && backClosedFrame == world.time().frameCount()) return true;
  return world.FindObjectOfType<AssistsPage>() != nullptr;
}

template <class Change>
void AssistsPage::Keep(Change change) {
  // Without a store nothing changes, and the controls keep what they last showed.
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs) {
    engine::Log::Warning("Assists: no store to keep them in");
    return;
  }
  // The edit starts from the stored values, not the shown ones, so a change made elsewhere since
  // the page opened is not overwritten.
  Assists assists = LoadAssists(*prefs);
  change(assists);
  if (!SaveAssists(*prefs, assists))
    engine::Log::Warning("Assists: kept for this run only, the store cannot be written");
  engine::Log::Info(std::string("Assists: exact preview ") + OnOff(assists.exactPreview) +
                    ", aim " + std::to_string(assists.aimSensitivity) + "%, left-handed " +
                    OnOff(assists.leftHanded) + ", reduced motion " + OnOff(assists.reducedMotion));
  // Shows the edited copy, so the controls follow the tap even when the save failed.
  Show(assists);
}

void AssistsPage::ToggleExactPreview() {
  Keep([](Assists& a) { a.exactPreview = !a.exactPreview; });
}

void AssistsPage::ToggleLeftHanded() {
  Keep([](Assists& a) { a.leftHanded = !a.leftHanded; });
}

void AssistsPage::ToggleReducedMotion() {
  Keep([](Assists& a) { a.reducedMotion = !a.reducedMotion; });
}

// The steps ascend, so walking them from the back meets the nearest smaller one first: 100 gives
// 75, and 120 gives 100.
void AssistsPage::AimDown() {
  Keep([](Assists& a) {
    // The nearest step below; at the first step, or below it, the value stays.
    for (auto step = kAimSteps.rbegin(); step != kAimSteps.rend(); ++step)
      if (*step < a.aimSensitivity) {
        a.aimSensitivity = *step;
        // Leaves only the edit; Keep still saves, logs and shows, also when no step matched.
        return;
      }
  });
}

void AssistsPage::AimUp() {
  Keep([](Assists& a) {
    for (int step : kAimSteps)
      if (step > a.aimSensitivity) {
        a.aimSensitivity = step;
        return;
      }
  });
}

void AssistsPage::Show(const Assists& assists) {
  ShowSwitch(exactPreviewSwitch, assists.exactPreview);
  ShowSwitch(leftHandedSwitch, assists.leftHanded);
  ShowSwitch(reducedMotionSwitch, assists.reducedMotion);
  if (engine::Text* value = aimValue.Get())
    value->text = std::to_string(assists.aimSensitivity) + "%";
}

// Each part is looked up on its own, so a switch lacking a knob or label still updates the rest.
void AssistsPage::ShowSwitch(const engine::Handle<engine::Object>& control, bool on) {
  engine::Object* track = control.Get();
  if (!track) return;
  if (auto* image = track->GetComponent<engine::UiImage>()) image->sprite = on ? onTrack : offTrack;
  if (engine::Object* knob = track->FindChild("Knob"))
    if (auto* rect = knob->GetComponent<engine::RectTransform>())
      rect->anchoredPosition.x = on ? kKnobTravel : -kKnobTravel;
  // The label takes the opposite sign to the knob: on puts the knob at 40 and the label at -24,
  // off puts them at -40 and 24.
  if (engine::Object* state = track->FindChild("State")) {
    if (auto* label = state->GetComponent<engine::Text>()) label->text = on ? "ON" : "OFF";
    if (auto* rect = state->GetComponent<engine::RectTransform>())
      rect->anchoredPosition.x = on ? -kStateOffset : kStateOffset;
  }
}

}  // namespace game
