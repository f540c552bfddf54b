#pragma once
// Registers the level gadgets' component types.
#include "engine/core/TypeRegistry.h"

namespace game {

/// Adds every gadget type (OnMessageDeActivator, OnCollisionObjDAct, ...).
void RegisterGadgetTypes(engine::TypeRegistry& registry);

}  // namespace game
