/*
 * Works out on each enabling whether a hint can be taken now, then applies that one answer to the
 * button, its label and its neighbour's place.
 */
#include "game/level/HintOffer.h"

#include <optional>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Stars.h"
#include "game/level/HintGuide.h"
#include "game/level/HintKeys.h"
#include "game/level/Hints.h"
#include "game/level/ReplaySession.h"

namespace game {

void HintOffer::Reflect(engine::TypeBuilder<HintOffer>& t) {
  t.Field("button", &HintOffer::button);
  t.Field("label", &HintOffer::label);
  t.Field("beside", &HintOffer::beside);
}

void HintOffer::OnEnable() {
  if (!button) return;
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const std::optional<int> level = LevelInPlay(world());
  // A replay plays someone's throws, not the player's: no hint is taken over it.
  const bool offered = prefs && level && hints::HintsOffered(*prefs, *level) &&
                       !ReplaySession::Active() && world().FindObjectOfType<HintGuide>();
  button->SetActive(offered);
  if (offered && label) label->text = hints::ButtonLabel(hints::HintsTaken(*prefs, *level));
  engine::RectTransform* rect = beside ? beside->GetComponent<engine::RectTransform>() : nullptr;
  if (rect) {
    // Kept once, before the first move: a later opening would otherwise read back the 0 written
    // below. From x = 120, the neighbour goes to 0 without an offer and back to 120 with one.
    if (!besideAt_) besideAt_ = rect->anchoredPosition;
    rect->anchoredPosition = {offered ? besideAt_->x : 0, besideAt_->y};
  }
}

}  // namespace game
