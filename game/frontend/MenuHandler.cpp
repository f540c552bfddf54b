#include "game/frontend/MenuHandler.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/frontend/MenuMusic.h"
#include "game/frontend/ModeSelection.h"
#include "game/frontend/Navigation.h"
#include "game/frontend/PageControls.h"
#include "game/frontend/PageNotice.h"
#include "game/level/AssistsPage.h"

namespace game {

namespace {
constexpr int kSoundOnValue = 0;
constexpr int kMutedValue = 1;

// One of the menu's side panels over the main content: while it is open the content is hidden.
void SwapPanel(const engine::Handle<engine::Object>& panel,
               const engine::Handle<engine::Object>& content, bool open) {
  pages::SetShown(panel, open);
  pages::SetShown(content, !open);
}
}  // namespace

void MenuHandler::Reflect(engine::TypeBuilder<MenuHandler>& t) {
  t.Field("Title", &MenuHandler::Title);
  t.Field("HelpBtn", &MenuHandler::HelpBtn);
  t.Field("InfoBtn", &MenuHandler::InfoBtn);
  t.Field("ExitBtn", &MenuHandler::ExitBtn);
  t.Field("MoreGamesBtn", &MenuHandler::MoreGamesBtn);
  t.Field("PLayBtn", &MenuHandler::PLayBtn);
  t.Field("characterMenu", &MenuHandler::characterMenu);
  t.Field("HelpPage", &MenuHandler::HelpPage);
  t.Field("InfoPage", &MenuHandler::InfoPage);
  t.Field("ExitPage", &MenuHandler::ExitPage);
  t.Field("ModeSelectionPage", &MenuHandler::ModeSelectionPage);
  t.Field("menuPage", &MenuHandler::menuPage);
  t.Field("SoundOnBtn", &MenuHandler::SoundOnBtn);
  t.Field("SoundOffBtn", &MenuHandler::SoundOffBtn);
  t.Operation("PlayBtnClick", &MenuHandler::PlayBtnClick);
  t.Operation("MoreGamesClick", &MenuHandler::MoreGamesClick);
  t.Operation("OpenModesPage", &MenuHandler::OpenModesPage);
  t.Operation("CloseModePage", &MenuHandler::CloseModePage);
  t.Operation("OpenHelpPage", &MenuHandler::OpenHelpPage);
  t.Operation("CloseHelpPage", &MenuHandler::CloseHelpPage);
  t.Operation("OPenInfoPAge", &MenuHandler::OPenInfoPAge);
  t.Operation("CloseInfoPage", &MenuHandler::CloseInfoPage);
  t.Operation("OpenExitPage", &MenuHandler::OpenExitPage);
  t.Operation("CloseExitPage", &MenuHandler::CloseExitPage);
  t.Operation("ExitGame", &MenuHandler::ExitGame);
  t.Operation("SoundOn", &MenuHandler::SoundOn);
  t.Operation("Back", &MenuHandler::Back);
  t.Operation("RePositionIT", &MenuHandler::RePositionIT);
}

void MenuHandler::Awake() {
  RePositionIT();
  navigation::MakerStoreUrl(world());  // read now, not at the press
}

void MenuHandler::RePositionIT() { MenuMusic::RePositionIT(world()); }

void MenuHandler::Start() {
  pages::GrowIn(Title, 0.2);
  pages::GrowIn(HelpBtn, 0.2);
  pages::GrowIn(InfoBtn, 0.25);
  pages::GrowIn(ExitBtn, 0.3);
  pages::GrowIn(MoreGamesBtn, 0.4);
  pages::GrowIn(PLayBtn, 0.8);
  pages::SetShown(ModeSelectionPage, false);
  // Back from a level that is not built yet: the world selection opens at once, and it opens the
  // world's level page over itself as it starts.
  if (navigation::PendingWorldPageVisit()) OpenModesPage();
  // "Sound" is not applied here on purpose: the sound manager has already set the volume from
  // its own switch, and the button faces stay as the scene draws them.
}

void MenuHandler::PlayBtnClick() { world().scenes().LoadScene(scenes::kLevelSelection); }

void MenuHandler::MoreGamesClick() { navigation::OpenMakerStore(world()); }

void MenuHandler::Update() {
  // The settings page over the menu takes the key for itself: it closes, and only it.
  if (engine::InputSystem::Of(world()).backPressed() && !AssistsPage::HasBackKey(world())) Back();
}

void MenuHandler::Back() {
  // The page in front goes first: a world's level page lies over the world selection, which
  // lies over the menu; the side panels replace the menu's content while they are open.
  auto shown = [](const engine::Handle<engine::Object>& o) { return o && o->activeInHierarchy(); };
  // A line about the page being left would only confuse on the one that comes back.
  if (auto* notice = world().FindObjectOfType<PageNotice>()) notice->Hide();
  if (shown(ModeSelectionPage)) {
    auto* worlds = ModeSelectionPage->GetComponent<ModeSelection>();
    if (!worlds || !worlds->CloseShownWorldPage()) CloseModePage();
  } else if (shown(HelpPage)) {
    CloseHelpPage();
  } else if (shown(InfoPage)) {
    CloseInfoPage();
  } else if (shown(ExitPage)) {
    CloseExitPage();
  } else {
    OpenExitPage();
  }
}

void MenuHandler::OpenModesPage() { pages::SetShown(ModeSelectionPage, true); }

void MenuHandler::CloseModePage() {
  pages::SetShown(ModeSelectionPage, false);
  pages::SetShown(menuPage, true);
}

void MenuHandler::OpenHelpPage() { SwapPanel(HelpPage, characterMenu, true); }
void MenuHandler::CloseHelpPage() { SwapPanel(HelpPage, characterMenu, false); }
void MenuHandler::OPenInfoPAge() { SwapPanel(InfoPage, characterMenu, true); }
void MenuHandler::CloseInfoPage() { SwapPanel(InfoPage, characterMenu, false); }
void MenuHandler::OpenExitPage() { SwapPanel(ExitPage, characterMenu, true); }
void MenuHandler::CloseExitPage() { SwapPanel(ExitPage, characterMenu, false); }

void MenuHandler::ExitGame() { engine::Application::Quit(); }

void MenuHandler::SoundOn() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs) return;
  // A value other than on or muted is left alone: the button then does nothing rather than
  // guess which way the player meant.
  switch (prefs->GetInt(keys::kSound)) {
    case kSoundOnValue:
      prefs->SetInt(keys::kSound, kMutedValue);
      engine::AudioListener::SetVolume(0);
      pages::SetShown(SoundOnBtn, false);
      pages::SetShown(SoundOffBtn, true);
      break;
    case kMutedValue:
      prefs->SetInt(keys::kSound, kSoundOnValue);
      engine::AudioListener::SetVolume(1);
      pages::SetShown(SoundOnBtn, true);
      pages::SetShown(SoundOffBtn, false);
      break;
    default:
      break;
  }
}

}  // namespace game
