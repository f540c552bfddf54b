/*
 * Drives the page shown after a lost level. Opening it counts the showing, grows the parts in and
 * schedules the ads; after that the buttons do the work. Retry finds its level through the stored
 * progress, while the other two need no stored state. Each button also hides the medium banner.
 */
#include "game/frontend/LevelFailScript.h"

#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/frontend/Navigation.h"
#include "game/level/Hints.h"

namespace game {

void LevelFailScript::Reflect(engine::TypeBuilder<LevelFailScript>& t) {
  t.Field("Title", &LevelFailScript::Title);
  t.Field("frame", &LevelFailScript::frame);
  t.Field("Home", &LevelFailScript::Home);
  t.Field("Ls", &LevelFailScript::Ls);
  t.Field("Next", &LevelFailScript::Next);
  t.Operation("RetryBtn", &LevelFailScript::RetryBtn);
  t.Operation("HomeBtn", &LevelFailScript::HomeBtn);
  t.Operation("MgBtn", &LevelFailScript::MgBtn);
  t.Operation("ShowAd", &LevelFailScript::ShowAd);
}

void LevelFailScript::OnEnable() {
  hints::CountFailPage(world());
  HideTopBanner();
  ScaleInResultParts(Title, frame, Home, Ls, Next);
  // The call is made by name, so this string must match the operation registered in Reflect.
  Invoke("ShowAd", kResultAdDelay);
}

void LevelFailScript::RetryBtn() {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) {
    const Progress progress(*prefs);
    // No level means nothing loads. A level found here implies a played world, which the
    // PlayedWorld() call below relies on.
    if (std::optional<int> level = progress.PlayedLevel()) {
      if (navigation::LevelExists(world(), *level))
        world().scenes().LoadScene(LevelSceneName(*level));
      else
        navigation::ReturnToWorldPage(world(), *level, progress.PlayedWorld()->number);
    }
  }
  // Outside the checks, so the banner goes even when there is no store or no level to load.
  HideMediumBanner();
}

void LevelFailScript::HomeBtn() {
  world().scenes().LoadScene(scenes::kMenuScene);
  HideMediumBanner();
}

void LevelFailScript::MgBtn() {
  navigation::OpenMakerStore(world());
  HideMediumBanner();
}

void LevelFailScript::ShowAd() { ShowResultAds(); }

void LevelFailScript::OnSceneLoaded() { navigation::MakerStoreUrl(world()); }

}  // namespace game
