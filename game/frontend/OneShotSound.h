#pragma once
// Short effects ("button", "ballClip", "fail") played once where the main camera is, so they are
// heard at full clip volume through the one master volume like everything else.
#include <string_view>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class OneShotSound {
 public:
  /// Plays the named clip once at the object tagged "MainCamera" (the origin without one).
  /// Returns the temporary player, or nullptr when the clip is missing.
  static engine::Object* Play(engine::World& world, std::string_view clipName);
};

}  // namespace game
