#pragma once
// Records the player's throws in a level as a ShotRecord, the way a replay will feed them back:
// each throw from the frame the launcher takes input (game::LauncherReady), its press, moves and
// release as the frame's sampled input showed them, counted in frames in which the game's time
// runs (a paused frame does not count). Presses a UI control takes are the control's and are not
// recorded. Nothing is recorded while a replay plays.
#include <optional>
#include <string>

#include "engine/core/System.h"
#include "game/common/ShotRecord.h"

namespace engine {
class World;
}

namespace game {

class ShotRecorder : public engine::System {
 public:
  /// Starts a fresh record for the level just loaded, adding the recorder to the world when it
  /// has none. `seed` started the level's random numbers; `contentHash` is what the level is
  /// made of (LevelContentHash).
  static void Begin(engine::World& world, int level, uint32_t seed, std::string contentHash);
  /// The world's record so far; nothing when the world has no recorder or it records nothing.
  static std::optional<ShotRecord> Current(const engine::World& world);

  void EarlyUpdate(engine::World& world) override;

 private:
  bool recording_ = false;
  ShotRecord record_;
  int frames_ = 0;        // frames in which the game's time ran since Begin
  bool armed_ = false;    // the launcher took input for the coming throw
  int readyAt_ = 0;       // frames_ when it did
  bool pressed_ = false;  // a recorded press is down
  float lastX_ = 0, lastY_ = 0;
};

/// A hash (hex SHA-256) of what the level scene is made of: the scene's objects and every template
/// they copy by name, and the templates those copy in turn; the result pages, which each flow has
/// its own of, are left out.
std::string LevelContentHash(engine::World& world, const std::string& scene);

}  // namespace game
