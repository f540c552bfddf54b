/*
 * Enters the audio component in the type registry under its serialized name.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
