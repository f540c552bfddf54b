#pragma once
// Registration of the result pages and the rating prompt, and the few steps both result pages
// share: their entrance, and their ads.
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

/// Registers LevelCompleteScript, LevelFailScript and RateScript under their own names.
void RegisterResultsTypes(engine::TypeRegistry& registry);

/// How long after a result page opens its interstitial and medium banner come, in seconds.
inline constexpr double kResultAdDelay = 1.2;

/// The entrance of a result page: the five parts (heading, frame, then the three buttons from
/// left to right) grow from nothing to their scene scale, 0.5 s each, a tenth of a second apart.
/// Parts the scene left empty are skipped.
void ScaleInResultParts(engine::Handle<engine::Object> title, engine::Handle<engine::Object> frame,
                        engine::Handle<engine::Object> home, engine::Handle<engine::Object> ls,
                        engine::Handle<engine::Object> next);
/// Hides the top banner of the level, when there is an ad facade.
void HideTopBanner();
/// The result pages' ads: an interstitial, then the medium banner, when there is an ad facade.
void ShowResultAds();
/// Takes the medium banner down as a result page is left, when there is an ad facade.
void HideMediumBanner();

}  // namespace game
