#pragma once
// Stars: one to three for a completed level, by the throws the win took, the best of them kept
// per level. They belong to the level, so both flows earn, keep and show the same ones.
//
// The rule, for a level that gives T throws, won on the throw numbered n:
//   3 stars: the first throw (n = 1);
//   2 stars: the second throw, or any throw within the first half of the level's throws,
//            rounded up (n <= max(2, ceil(T / 2)));
//   1 star:  any later winning throw.
// Every level of the game gives two to four throws, so there it reads: first throw three, second
// two, later one. A level with fourteen throws keeps two stars up to the seventh.
//
// A level whose third hint was taken (the whole solution played to the player) earns at most one
// star for every win after it; stars kept from before stay.
//
// Only throws that cost a throw count: a pass to a teammate in team play is free (the level does
// not take a throw for it), so a pass and then the teammate's goal is a first-throw win.
#include <optional>
#include <string>

#include "engine/prefs/Prefs.h"

namespace engine {
class World;
}

namespace game {

inline constexpr int kMaxStars = 3;
inline constexpr int kMaxStarsAfterSolutionShown = 1;

/// Stars of a win on throw number `throwsUsed` (1 for the first) of a level giving
/// `levelThrows`. A count below 1 is read as the first throw.
int StarsForThrows(int throwsUsed, int levelThrows);

/// The store key of a level's best stars: "Stars_L" + global level number ("Stars_L22").
std::string StarsKey(int globalLevel);

/// The best stars kept for the level, 0 when it was never completed; a value out of 0..3 (a
/// hand at the shell) reads as the nearest of them.
int BestStars(const engine::Prefs& prefs, int globalLevel);

/// Keeps `stars` as the level's best when it beats what is kept; true when it was written.
bool KeepBestStars(engine::Prefs& prefs, int globalLevel, int stars);

/// The sum of the best stars of a world's twenty levels (1 Park, 2 Snow, 3 Desert), out of 60.
int WorldStars(const engine::Prefs& prefs, int world);
inline constexpr int kStarsPerWorld = 60;

/// The global number of the level in play, from its scene's name ("Level7": 7).
std::optional<int> LevelInPlay(engine::World& world);

/// What the win of the level in play earns: the level's number and the stars.
struct WonStars {
  int level = 0;
  int stars = 0;
  int throwsUsed = 0;
};
/// Stars of the win of the level in play, from the throws its bookkeeper has left and the throws
/// it started with (a goal never takes a throw, a miss does, a pass does not), at most one once the
/// level's third hint was taken. Nothing when the scene is no numbered level.
std::optional<WonStars> StarsOfThisWin(engine::World& world, int throwsLeft, int throwsAtStart);

}  // namespace game
