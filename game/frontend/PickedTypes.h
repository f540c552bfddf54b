#pragma once
// The picked-object flow: its pages are scene objects hit by a ray from the page's camera, not
// on-screen buttons. Registration of its page components, and the few steps they all share.
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Camera;
class Object;
class World;
}  // namespace engine

namespace game {

/// Registers MenuPage, ModeCamSelector, LevelSelection1, LevelUp, LevelFailed, ExitPage and
/// AboutPage under their own names.
void RegisterPickedTypes(engine::TypeRegistry& registry);

namespace picked {

/// How far the menu's and the result pages' rays reach, and the mode and level pages', whose
/// lists may stand deeper in their scene.
inline constexpr float kShortRay = 1000;
inline constexpr float kLongRay = 10000;
/// The complete page's ray leaves out the level's own layers 0 to 2, the failed page's layer 3
/// alone; their scenes put each page's controls on a layer of its own above those (8 and 9), so
/// nothing of the level under a page can take its press.
inline constexpr int kCompletePageMask = ~7;
inline constexpr int kFailedPageMask = ~8;

/// The object whose 3D box the pointer went down on this frame, by a ray from `camera` at most
/// `maxDistance` long on the mask's layers; nullptr without a press, a camera or a hit.
engine::Object* PressedObject(engine::World& world, const engine::Camera* camera, float maxDistance,
                              int layerMask);

/// The "button" click, heard where the main camera is.
void PlayButtonSound(engine::World& world);

/// Lights a pressed object with its sprite or material glow handler, whichever it has, and puts
/// it back to its normal look.
void Glow(engine::Object* object);
void Unglow(engine::Object* object);

/// Asks for a scene `delaySeconds` of scaled time from now, as a timed sequence of `host`.
void LoadSceneAfter(engine::Component& host, std::string_view scene, double delaySeconds);

}  // namespace picked
}  // namespace game
