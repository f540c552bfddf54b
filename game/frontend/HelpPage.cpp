/*
 * Passes its world to the menu music as it awakes; the rest is registration of the references the
 * scene fills in.
 */
#include "game/frontend/HelpPage.h"

#include "engine/core/World.h"
#include "game/frontend/MenuMusic.h"

namespace game {

void HelpPage::Reflect(engine::TypeBuilder<HelpPage>& t) {
  t.Field("bg", &HelpPage::bg);
  t.Field("nxtbtn", &HelpPage::nxtbtn);
  t.Field("backBtn", &HelpPage::backBtn);
  t.Field("backtomenu", &HelpPage::backtomenu);
  t.Field("helpScreen", &HelpPage::helpScreen);
  t.Field("pages", &HelpPage::pages);
  t.Field("normalNext", &HelpPage::normalNext);
  t.Field("glowNext", &HelpPage::glowNext);
  t.Field("normalBack", &HelpPage::normalBack);
  t.Field("glowBack", &HelpPage::glowBack);
  t.Field("backFGlow", &HelpPage::backFGlow);
  t.Field("backFNormal", &HelpPage::backFNormal);
  // Awake calls this directly, and registering it lets it be invoked by name as well. It keeps no
  // state of its own here.
  t.Operation("RePositionIT", &HelpPage::RePositionIT);
}

void HelpPage::Awake() { RePositionIT(); }

void HelpPage::RePositionIT() { MenuMusic::RePositionIT(world()); }

}  // namespace game
