/*
 * Switches the sprite on the object's own renderer between a normal and a lit picture; both
 * operations go through Show.
 */
#include "game/gadgets/SpriteGlowHandler.h"

#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

void SpriteGlowHandler::Reflect(engine::TypeBuilder<SpriteGlowHandler>& t) {
  t.Field("normalSprite", &SpriteGlowHandler::normalSprite);
  t.Field("glowSprite", &SpriteGlowHandler::glowSprite);
  t.Operation("SetGlowSprite", &SpriteGlowHandler::SetGlowSprite);
  t.Operation("SetNormalSprite", &SpriteGlowHandler::SetNormalSprite);
}

void SpriteGlowHandler::SetGlowSprite() { Show(glowSprite); }

void SpriteGlowHandler::SetNormalSprite() { Show(normalSprite); }

void SpriteGlowHandler::Show(const engine::SpritePtr& sprite) {
  // The renderer is looked up at each call, not stored, and an object without one is left as it
  // is.
  if (auto* renderer = object().GetComponent<engine::SpriteRenderer>()) renderer->sprite = sprite;
}

}  // namespace game
