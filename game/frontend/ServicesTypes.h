#pragma once
// Registers the front-end services: sound switch and menu music, help pages, store link, share
// holder, intro video and scrolling backgrounds.
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds SoundManager, MenuBgSound, HelpTweens, HelpPage, RateManager, ShareManager,
/// VideoController, BackGroundManager and ButtonBase, and resets their single instances with
/// engine::StaticState::ResetAll.
void RegisterServicesTypes(engine::TypeRegistry& registry);

}  // namespace game
