#pragma once
// A level's shots as the input gave them: for each throw, the pointer's press, moves and release,
// timed in frames from the moment the launcher took input for that throw (as the solver's scripts
// time theirs), in top-left screen pixels of the screen it was played on. Played back from the
// level's start with the same assists, it plays the same game: frames are all the same length,
// in a window as headless.
#include <cstdint>
#include <string>
#include <vector>

#include "game/common/Assists.h"

namespace game {

struct ShotEvent {
  enum class Kind : uint8_t { Down, Move, Up };
  Kind kind = Kind::Down;
  int frame = 0;     // frames after the launcher took input for this throw
  float x = 0, y = 0;  // top-left screen pixels (Up: where the pointer was let go)
};

struct ShotThrow {
  std::vector<ShotEvent> events;
};

struct ShotRecord {
  int level = 0;              // global level number, 1..60
  uint32_t seed = 0;          // the level's random numbers started from this seed
  std::string contentHash;    // what the level was made of when it was played (hex)
  int screenWidth = 1280, screenHeight = 800;
  Assists assists;
  std::vector<ShotThrow> throws;
  /// The points the run had scored when it won (the stored "Score" at the goal); a replay that
  /// wins with other points did not play the same game.
  int score = 0;
};

}  // namespace game
