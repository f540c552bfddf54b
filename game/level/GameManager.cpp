#include "game/level/GameManager.h"

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"
#include "game/common/Flow.h"
#include "game/common/Keys.h"
#include "game/common/Progress.h"
#include "game/common/ReplayCode.h"
#include "game/level/ReplaySession.h"
#include "game/level/ShotRecorder.h"

namespace game {

bool GameManager::globalStop = false;
engine::Handle<GameManager> GameManager::Instance;

namespace {

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] {
    GameManager::globalStop = false;
    GameManager::Instance.Reset();
  });
  return true;
}();

void SetText(const engine::Handle<engine::Text>& label, const std::string& text) {
  if (label) label->text = text;
}

void SetActive(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->SetActive(active);
}

void Hide(const engine::Handle<engine::Text>& label) {
  if (label) label->object().SetActive(false);
}

// The level number in a level scene's own name: 5 for "Level5"; nothing for any other name (a
// test scene, "Level", "Level05", "Level5b").
std::optional<int> LevelOfSceneName(std::string_view scene) {
  constexpr std::string_view kPrefix = "Level";
  if (scene.size() <= kPrefix.size() || scene.substr(0, kPrefix.size()) != kPrefix)
    return std::nullopt;
  const std::string_view digits = scene.substr(kPrefix.size());
  if (digits.size() > 4 || digits.front() == '0') return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The number the level label shows. The world flow's pages store the level they open under the
// world's select key, and the label reads it back. The picked-object flow keeps its progress
// under keys of its own and leaves the world keys as the world flow last wrote them, so there
// the label trusts the one thing that always names the level being played: the scene.
std::optional<int> LabelledLevel(engine::World& world, engine::Prefs* prefs) {
  if (PlayingFlow() == Flow::Picked) return LevelOfSceneName(world.scenes().activeScene());
  if (!prefs) return std::nullopt;
  return Progress(*prefs).PlayedLevel();
}

// The throws a level gets by its global number; nothing for numbers past the last level.
std::optional<int> ThrowsForLevel(int level) {
  if (level <= 9) return 14;
  if (level == 10) return 6;
  if (level <= 19) return 10;
  if (level <= 60) return 6;
  return std::nullopt;
}

// What a numbered level's random numbers start from: the seed of a run that starts in it.
constexpr uint32_t kLevelSeed = 1;

// The key of a level's best run: its code text.
std::string BestRunKey(int level) { return "BestRun_L" + std::to_string(level); }

// Keeps the run just won as the level's best when it is: fewer throws, then more points.
void KeepBestRun(engine::Prefs& prefs, const ShotRecord& run) {
  const std::string key = BestRunKey(run.level);
  const std::string code = EncodeReplayCode(run);
  if (prefs.HasKey(key)) {
    const std::string keptCode = prefs.GetString(key);
    const DecodedReplayCode kept = DecodeReplayCode(keptCode);
    // A kept run of another version of the level no longer replays: any new win replaces it.
    const bool sameLevel = kept.record && run.contentHash.starts_with(kept.record->contentHash);
    if (sameLevel && !IsBetterRun(code, keptCode)) return;
  }
  prefs.SetString(key, code);
}

}  // namespace

std::string GameManager::BestRunCode(int level) {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  return prefs ? prefs->GetString(BestRunKey(level)) : std::string();
}

std::optional<int> GameManager::SceneLevel(engine::World& world) {
  return LevelOfSceneName(world.scenes().activeScene());
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.Field("pauseBtn", &GameManager::pauseBtn);
  t.Field("ballCountText", &GameManager::ballCountText);
  t.Field("scoreCount", &GameManager::scoreCount);
  t.Field("levelCount", &GameManager::levelCount);
  t.Field("LevelCompletePage", &GameManager::LevelCompletePage);
  t.Field("LevelFailPage", &GameManager::LevelFailPage);
  t.Field("PausePage", &GameManager::PausePage);
  t.Field("ratePage", &GameManager::ratePage);
  t.Field("noOfBallToThrough", &GameManager::noOfBallToThrough);
  t.Field("TimerImage", &GameManager::TimerImage);
  t.Operation("ShowBanner", &GameManager::ShowBanner);
  t.Operation("SetNoOfBalls", &GameManager::SetNoOfBalls);
  t.Operation("CheckScore", &GameManager::CheckScore);
  t.Operation("SetScore", &GameManager::SetScore);
  t.Operation("DeductBall", &GameManager::DeductBall);
  t.Operation("ShowPausePage", &GameManager::ShowPausePage);
  t.Operation("HideGUIStuff", &GameManager::HideGUIStuff);
  t.Operation("HidePausePage", &GameManager::HidePausePage);
  t.Operation("ButtonClick", &GameManager::ButtonClick);
  t.Operation("CheckModes", &GameManager::CheckModes);
}

// Before any Start of the scene runs, so every other component can already reach the level.
void GameManager::Awake() {
  Instance = this;
  ReplaySession::LevelLoaded(world());
  // A numbered level's random numbers start from the same seed every time it loads, kept with
  // its throws: the level is the same puzzle on every attempt, and a replay meets the same
  // balloons, bubbles and pipes the run did, whatever was played before it. The seed is the one
  // a run started straight into the level has, so such a run plays as it always did.
  const std::string scene = world().scenes().activeScene();
  if (!LevelOfSceneName(scene)) return;
  levelSeed = ReplaySession::Playing() ? ReplaySession::Seed() : kLevelSeed;
  world().random().Seed(levelSeed);
  // What the level is made of, worked out while it loads: the hash reads the scene's file, and
  // no frame of play may touch the disk.
  contentHash_ = LevelContentHash(world(), scene);
}

void GameManager::Start() {
  throwsAtStart = noOfBallToThrough;
  Invoke("ShowBanner", 0.5);
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (prefs) Progress(*prefs).ResetScore();
  SetText(scoreCount, "Score :0");
  SetText(ballCountText, std::to_string(noOfBallToThrough));
  // A "SelectMode" that names no world (or, in the picked-object flow, a scene that is no
  // numbered level) leaves the label the scene drew.
  if (std::optional<int> level = LabelledLevel(world(), prefs))
    SetText(levelCount, "Level :" + std::to_string(*level));
  SetActive(LevelCompletePage, false);
  ShowReplayBanner(ReplaySession::Playing());
  // Only a numbered level's throws are kept for replays: a test scene has no level to replay.
  const std::string scene = world().scenes().activeScene();
  if (std::optional<int> number = LevelOfSceneName(scene))
    ShotRecorder::Begin(world(), *number, levelSeed, contentHash_);
}

void GameManager::ShowBanner() {
  if (AdController* ads = AdController::Present()) ads->ShowBannerAd();
}

void GameManager::SetNoOfBalls() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int level = prefs ? prefs->GetInt(keys::kLevel) : 0;
  if (std::optional<int> throws = ThrowsForLevel(level))
    noOfBallToThrough = throwsAtStart = *throws;
}

void GameManager::CheckScore() {
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int score = prefs ? prefs->GetInt(keys::kScore) : 0;
  SetText(scoreCount, "Score" + std::to_string(score));
}

void GameManager::SetScore(int val) {
  if (engine::Prefs* prefs = engine::Prefs::Instance()) Progress(*prefs).AddScore(val);
  CheckScore();
}

void GameManager::DeductBall() {
  --noOfBallToThrough;
  SetText(ballCountText, std::to_string(noOfBallToThrough));
  // Exactly zero: a level that starts with no throws runs negative and never fails.
  if (noOfBallToThrough == 0) LevelFailed(0.25f);
}

void GameManager::LevelFailed(float val) { StartSequence(FailSequence(val)); }

engine::Task GameManager::LevelCompelete(float /*val*/) {
  // A second goal while the first celebration is still up neither cheers nor celebrates again.
  if (!world().Find("Goal(Clone)")) {
    PlaySound("bggoal");
    world().Instantiate("Goal");
    KeepRunOfThisWin();
  }
  co_await engine::Wait(3.0);
  if (ReplaySession::LevelEnded(world(), true)) co_return;
  PlaySound("levelcompleteBg");
  SetActive(LevelCompletePage, true);
  HideGUIStuff();
}

engine::Task GameManager::FailSequence(float delay) {
  co_await engine::Wait(delay);
  if (ReplaySession::LevelEnded(world(), false)) co_return;
  PlaySound("fail");
  SetActive(LevelFailPage, true);
  HideGUIStuff();
}

void GameManager::KeepRunOfThisWin() {
  // A replayed or shown run is not the player's: it keeps nothing.
  if (ReplaySession::Active()) return;
  std::optional<ShotRecord> run = ShotRecorder::Current(world());
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!run || !prefs || run->throws.empty()) return;
  run->score = prefs->GetInt(keys::kScore);
  KeepBestRun(*prefs, *run);
}

void GameManager::ShowPausePage() {
  if (AdController* ads = AdController::Present()) ads->ShowInterstitialAd();
  SetActive(PausePage, true);
  world().time().SetTimeScale(0);
}

void GameManager::HideGUIStuff() {
  SetActive(pauseBtn, false);
  ShowReplayBanner(false);
  Hide(ballCountText);
  Hide(scoreCount);
  Hide(levelCount);
}

void GameManager::ShowReplayBanner(bool shown) {
  engine::Object* rig = object().transform().parent();
  engine::Object* banner = rig ? rig->FindChild("Canvas/ReplayBanner") : nullptr;
  if (!banner) return;
  banner->SetActive(shown);
  if (!shown) return;
  if (auto* text = banner->GetComponent<engine::Text>())
    text->text = ReplaySession::Kind() == ReplayKind::Demo ? "Solution - tap to stop"
                                                           : "Replay - tap to stop";
}

// Sounds of the level are heard where the listener is: at the main camera.
void GameManager::PlaySound(const std::string& clipName) {
  const engine::Object* camera = world().FindWithTag("MainCamera");
  const engine::Vec3 at = camera ? camera->transform().position() : engine::Vec3{};
  engine::AudioSystem::PlayClipAtPoint(world(), clipName, at);
}

}  // namespace game
