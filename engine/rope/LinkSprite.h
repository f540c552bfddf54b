#pragma once
// The picture of a rope link. The rope module does not link the renderer: it asks the type
// registry for a "SpriteRenderer" by name, so links are drawn wherever the render types are
// registered and simply left undrawn (for the scene to dress) where they are not.
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Object;

enum class LinkSpriteResult { Added, NoRenderer, Refused };

/// Puts a SpriteRenderer on `link` showing `sprite` stretched over `size` (metres, the link's
/// length and thickness). Refused, with `problem` set, when the sprite cannot be loaded.
LinkSpriteResult AddLinkSprite(Object& link, const std::string& sprite, Vec2 size,
                               std::string* problem);

}  // namespace engine
