/*
 * Swaps the material of one linked renderer between two stored ones. Which look is on is not
 * remembered, so repeating a call assigns the same material again; with thisRender unset or gone,
 * both calls do nothing.
 */
#include "game/gadgets/MaterialGlowHandler.h"

namespace game {

void MaterialGlowHandler::Reflect(engine::TypeBuilder<MaterialGlowHandler>& t) {
  t.Field("normalMat", &MaterialGlowHandler::normalMat);
  t.Field("glowMat", &MaterialGlowHandler::glowMat);
  t.Field("thisRender", &MaterialGlowHandler::thisRender);
  t.Operation("SetGlowMat", &MaterialGlowHandler::SetGlowMat);
  t.Operation("SetNormalMat", &MaterialGlowHandler::SetNormalMat);
}

void MaterialGlowHandler::SetGlowMat() {
  if (thisRender) thisRender->material = glowMat;
}

void MaterialGlowHandler::SetNormalMat() {
  if (thisRender) thisRender->material = normalMat;
}

}  // namespace game
