#include "game/level/ReplaySession.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/common/Assists.h"
#include "game/common/Levels.h"
#include "game/level/BallSoccer.h"
#include "game/level/GameManager.h"
#include "game/level/LauncherReady.h"

namespace game::ReplaySession {
namespace {

enum class Phase { Off, Loading, Playing, Result };

struct Session {
  Phase phase = Phase::Off;
  ReplayKind kind = ReplayKind::BestRun;
  ShotRecord record;
  std::string cameFrom;  // the scene a Code session goes back to
  // The playback's clock: frames in which the game's time ran, since the level loaded.
  int frames = 0;
  int throwIndex = 0;
  bool armed = false;    // the launcher has taken input for the current throw
  int readyAt = 0;       // `frames` when it did
  size_t nextEvent = 0;  // in the current throw
};

Session session;
ReplayEnd lastEnd = ReplayEnd::None;

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] {
    session = {};
    lastEnd = ReplayEnd::None;
  });
  return true;
}();

void EndPlayback(engine::World& world) {
  if (auto* input = world.GetSystem<engine::InputSystem>()) input->SetPlayback({});
  SetAssistsOverride(std::nullopt);
}

void Clear(engine::World& world) {
  EndPlayback(world);
  session = {};
}

void ShowCompletePage() {
  if (!GameManager::Instance) return;
  if (engine::Object* page = GameManager::Instance->LevelCompletePage.Get()) page->SetActive(true);
  GameManager::Instance->HideGUIStuff();
}

// Where the player goes when a session ends without its win: back to what they came from.
void GoBack(engine::World& world, ReplayEnd end) {
  lastEnd = end;
  // A throw the session was aiming is dropped, not thrown: letting go of the played-back pointer
  // must not kick the ball under the page.
  for (BallSoccer* launcher : world.FindObjectsOfType<BallSoccer>()) launcher->isPressed = false;
  const ReplayKind kind = session.kind;
  const std::string cameFrom = session.cameFrom;
  if (kind == ReplayKind::BestRun) {
    // The page stays up over the replayed level until the player leaves it.
    EndPlayback(world);
    session.phase = Phase::Result;
    ShowCompletePage();
    return;
  }
  Clear(world);
  if (kind == ReplayKind::Code && !cameFrom.empty() && world.scenes().IndexOf(cameFrom))
    world.scenes().LoadScene(cameFrom);
  else
    world.scenes().ReloadScene();
}

// Once a frame, before the frame's input is sampled, with the world as the last frame left it:
// the moment a script's "wait ready" asks the launcher, so a throw is timed as the recorder
// timed it.
void Feed(engine::World& world, engine::InputSystem& input) {
  if (session.phase != Phase::Playing) return;
  if (input.heldBackPress()) {
    GoBack(world, ReplayEnd::Tapped);
    return;
  }
  if (world.time().deltaTime() <= 0) return;  // paused: the recorder did not count it either
  ++session.frames;
  const std::vector<ShotThrow>& throws = session.record.throws;
  if (session.throwIndex >= static_cast<int>(throws.size())) {
    // Everything is thrown: a launcher ready again with no goal scored means the run missed.
    if (LauncherReady(world) && !world.Find("Goal(Clone)")) GoBack(world, ReplayEnd::NotWon);
    return;
  }
  if (!session.armed) {
    if (!LauncherReady(world)) return;
    session.armed = true;
    session.readyAt = session.frames;
    session.nextEvent = 0;
  }
  const std::vector<ShotEvent>& events = throws[static_cast<size_t>(session.throwIndex)].events;
  const int at = session.frames - session.readyAt;
  while (session.nextEvent < events.size() && events[session.nextEvent].frame <= at) {
    const ShotEvent& e = events[session.nextEvent++];
    switch (e.kind) {
      case ShotEvent::Kind::Down:
        input.PlaybackDown(e.x, e.y);
        break;
      case ShotEvent::Kind::Move:
        input.PlaybackMove(e.x, e.y);
        break;
      case ShotEvent::Kind::Up:
        input.PlaybackUp(e.x, e.y);
        break;
    }
  }
  if (session.nextEvent >= events.size()) {
    ++session.throwIndex;
    session.armed = false;
  }
}

}  // namespace

std::string Refusal(engine::World& world, const ShotRecord& record) {
  const std::string scene = LevelSceneName(record.level);
  if (!world.scenes().IndexOf(scene))
    return "there is no Level" + std::to_string(record.level) + " in this game";
  const engine::InputSystem& input = engine::InputSystem::Of(world);
  if (input.screenWidth() != record.screenWidth || input.screenHeight() != record.screenHeight)
    return "made on a " + std::to_string(record.screenWidth) + "x" +
           std::to_string(record.screenHeight) + " screen, this one is " +
           std::to_string(input.screenWidth()) + "x" + std::to_string(input.screenHeight());
  return "";
}

void Start(engine::World& world, ShotRecord record, ReplayKind kind) {
  const std::string why = Refusal(world, record);
  if (!why.empty()) {
    engine::Log::Warning("replay of Level" + std::to_string(record.level) + " refused: " + why);
    return;
  }
  auto* input = world.GetSystem<engine::InputSystem>();
  if (!input) {
    engine::Log::Warning("replay refused: this world has no input");
    return;
  }
  EndPlayback(world);
  const std::string cameFrom = world.scenes().activeScene();
  session = {};
  session.phase = Phase::Loading;
  session.kind = kind;
  session.cameFrom = cameFrom;
  session.record = std::move(record);
  lastEnd = ReplayEnd::Playing;
  SetAssistsOverride(session.record.assists);
  input->SetPlayback(Feed);
  engine::Log::Info("replay of Level" + std::to_string(session.record.level) + ": " +
                    std::to_string(session.record.throws.size()) + " throws");
  const std::string scene = LevelSceneName(session.record.level);
  if (world.time().frameCount() == 0 && cameFrom == scene && !world.scenes().HasPendingLoad()) {
    // The level is loaded and no frame has run: it is at its start already.
    session.phase = Phase::Playing;
    world.random().Seed(session.record.seed);
    return;
  }
  world.scenes().LoadScene(scene);
}

bool Active() { return session.phase != Phase::Off; }
bool Playing() { return session.phase == Phase::Loading || session.phase == Phase::Playing; }
ReplayKind Kind() { return session.kind; }

void Stop(engine::World& world) {
  if (session.phase == Phase::Off) return;
  if (lastEnd == ReplayEnd::Playing) lastEnd = ReplayEnd::Tapped;
  Clear(world);
}

ReplayEnd LastEnd() { return lastEnd; }
int ThrowsPlayed() { return session.throwIndex; }
uint32_t Seed() { return session.record.seed; }
const ShotRecord& Record() { return session.record; }
int ShownScore(int scoreInStore) {
  return lastEnd == ReplayEnd::Won ? scoreInStore : session.record.score;
}

void LevelLoaded(engine::World& world) {
  if (session.phase == Phase::Loading &&
      world.scenes().activeScene() == LevelSceneName(session.record.level)) {
    session.phase = Phase::Playing;
    return;
  }
  // The player left the session's level (or its page) for another load.
  if (session.phase != Phase::Off) Clear(world);
}

bool LevelEnded(engine::World& world, bool won) {
  if (session.phase != Phase::Playing) return false;
  if (session.kind == ReplayKind::Demo) {
    lastEnd = won ? ReplayEnd::Won : ReplayEnd::NotWon;
    Clear(world);
    world.scenes().ReloadScene();
    return true;
  }
  if (!won) {
    GoBack(world, ReplayEnd::NotWon);
    return true;
  }
  // The complete page shows as after the player's own win; its scripts see the session active
  // and write nothing.
  lastEnd = ReplayEnd::Won;
  EndPlayback(world);
  session.phase = Phase::Result;
  return false;
}

}  // namespace game::ReplaySession
