#include "game/frontend/LevelCompleteScript.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/platform/Clipboard.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiImage.h"
#include "game/common/Keys.h"
#include "game/common/Levels.h"
#include "game/common/Progress.h"
#include "game/common/ReplayCode.h"
#include "game/common/Stars.h"
#include "game/frontend/Navigation.h"
#include "game/frontend/RateScript.h"
#include "game/level/GameManager.h"
#include "game/level/ReplaySession.h"

namespace game {

bool LevelCompleteScript::rateShown = false;

namespace {

// The prompt is once per run of the game: a test case starts a fresh run.
const bool kRateShownReset = [] {
  engine::StaticState::OnReset([] { LevelCompleteScript::rateShown = false; });
  return true;
}();

// The rating is asked for after the second Park level, whichever world is being played: only the
// Park key is read, so a Snow level finished while it still holds 2 asks as well.
constexpr int kRatingLevel = 2;

}  // namespace

void ShowStarRow(engine::World& world, engine::Object* row, int stars) {
  if (!row) return;
  const engine::SpritePtr lit = engine::Sprite::Load(world.content(), "star_full");
  const engine::SpritePtr dim = engine::Sprite::Load(world.content(), "star_empty");
  for (int i = 1; i <= kMaxStars; ++i) {
    engine::Object* star = row->FindChild("Star" + std::to_string(i));
    if (!star) continue;
    const engine::SpritePtr& look = i <= stars ? lit : dim;
    if (!look) continue;
    if (auto* image = star->GetComponent<engine::UiImage>()) image->sprite = look;
    if (auto* sprite = star->GetComponent<engine::SpriteRenderer>()) sprite->sprite = look;
  }
}

std::optional<int> EarnStarsOfThisWin(engine::World& world) {
  const GameManager* level = world.FindObjectOfType<GameManager>();
  if (!level) return std::nullopt;
  const std::optional<WonStars> won =
      StarsOfThisWin(world, level->noOfBallToThrough, level->throwsAtStart);
  if (!won) return std::nullopt;
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (ReplaySession::Active()) {
    // A replay cut short shows the page of the win it recorded.
    if (ReplaySession::LastEnd() != ReplayEnd::Won)
      return StarsForThrows(static_cast<int>(ReplaySession::Record().throws.size()),
                            level->throwsAtStart);
    engine::Log::Info("stars " + std::to_string(won->stars) + " for level " +
                      std::to_string(won->level) + " won on throw " +
                      std::to_string(won->throwsUsed) + " in a replay");
    return won->stars;
  }
  const bool best = prefs && KeepBestStars(*prefs, won->level, won->stars);
  engine::Log::Info("stars " + std::to_string(won->stars) + " for level " +
                    std::to_string(won->level) + " won on throw " +
                    std::to_string(won->throwsUsed) + (best ? ", a new best" : ""));
  return won->stars;
}

bool HasBestRun(engine::World& world) {
  const std::optional<int> level = GameManager::SceneLevel(world);
  return level && !GameManager::BestRunCode(*level).empty();
}

void ReplayBestRun(engine::World& world) {
  const std::optional<int> level = GameManager::SceneLevel(world);
  const std::string code = level ? GameManager::BestRunCode(*level) : std::string();
  const DecodedReplayCode decoded = DecodeReplayCode(code);
  if (!decoded.record) {
    engine::Log::Warning("no best run to replay here");
    return;
  }
  world.time().SetTimeScale(1);
  ReplaySession::Start(world, *decoded.record, ReplayKind::BestRun);
}

void CopyBestRunCode(engine::World& world) {
  const std::optional<int> level = GameManager::SceneLevel(world);
  const std::string code = level ? GameManager::BestRunCode(*level) : std::string();
  if (code.empty()) {
    engine::Log::Warning("no best run to copy here");
    return;
  }
  engine::Clipboard::SetText(code);
}

void LevelCompleteScript::Reflect(engine::TypeBuilder<LevelCompleteScript>& t) {
  t.Field("resultText", &LevelCompleteScript::resultText);
  t.Field("LevelScore", &LevelCompleteScript::LevelScore);
  t.Field("Title", &LevelCompleteScript::Title);
  t.Field("frame", &LevelCompleteScript::frame);
  t.Field("Home", &LevelCompleteScript::Home);
  t.Field("Ls", &LevelCompleteScript::Ls);
  t.Field("Next", &LevelCompleteScript::Next);
  t.Field("Stars", &LevelCompleteScript::Stars);
  t.Field("Replay", &LevelCompleteScript::Replay);
  t.Field("CopyCode", &LevelCompleteScript::CopyCode);
  t.Operation("NextBtn", &LevelCompleteScript::NextBtn);
  t.Operation("HomeBtn", &LevelCompleteScript::HomeBtn);
  t.Operation("MGBtn", &LevelCompleteScript::MGBtn);
  t.Operation("ShowAd", &LevelCompleteScript::ShowAd);
  t.Operation("ReplayBtn", &LevelCompleteScript::ReplayBtn);
  t.Operation("CopyCodeBtn", &LevelCompleteScript::CopyCodeBtn);
}

void LevelCompleteScript::OnEnable() {
  HideTopBanner();
  const bool replayable = HasBestRun(world());
  if (Replay) Replay->SetActive(replayable);
  if (CopyCode) CopyCode->SetActive(replayable);
  ScaleInResultParts(Title, frame, Home, Ls, Next);
  const engine::Prefs* prefs = engine::Prefs::Instance();
  const int parkLevel = prefs ? prefs->GetInt(keys::kSelectParkLevel) : 0;
  engine::Log::Info("level " + std::to_string(parkLevel));
  if (parkLevel == kRatingLevel) {
    // The prompt takes the place of the ads, and a completion after it in the same run shows
    // neither.
    if (!rateShown) {
      rateShown = true;
      AskForRating();
    }
    return;
  }
  Invoke("ShowAd", kResultAdDelay);
}

void LevelCompleteScript::Start() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  if (!prefs) return;
  Progress progress(*prefs);
  const int score = prefs->GetInt(keys::kScore);
  if (ReplaySession::Active()) {
    if (LevelScore)
      LevelScore->text = "LevelScore :" + std::to_string(ReplaySession::ShownScore(score));
    // A replayed win shows what it scored and opens nothing: the total stays as it was.
    if (const std::optional<int> stars = EarnStarsOfThisWin(world()))
      ShowStarRow(world(), Stars.Get(), *stars);
    if (resultText)
      resultText->text = "Total Score : " + std::to_string(prefs->GetInt(keys::kTotalScore));
    return;
  }
  if (LevelScore) LevelScore->text = "LevelScore :" + std::to_string(score);
  const int total = progress.CompleteWorldLevel();
  // A scene that is no numbered level (a test's) earns nothing and keeps the row as drawn.
  if (const std::optional<int> stars = EarnStarsOfThisWin(world()))
    ShowStarRow(world(), Stars.Get(), *stars);
  if (resultText) resultText->text = "Total Score : " + std::to_string(total);
  // What this page shows (the total, the levels and world it opened) must be on the disk before
  // the player can see it: the one moment of a level worth a synchronous commit. The commit goes
  // to the store's thread now and this frame does not wait for it: the page's parts open at
  // nothing and grow in, so this frame draws none of the counts. Update waits, if it must, before
  // the next frame is drawn; a frame later, in play, the commit is long done.
  pendingSave_ = prefs->StartSave();
  savingTo_ = prefs;
  savedFrom_ = world().time().frameCount();
  // A page shown at its full size at once (no growing in) shows the counts in this very frame.
  if (CountsVisible()) FinishSave();
  // After the last level of the game there is no next level to promise: the page says the game
  // is won. Its next button still leads, as past any last level, to the world's page.
  const std::optional<int> level = progress.PlayedLevel();
  if (level && *level == kLevelCount) {
    engine::Log::Info("game complete");
    if (engine::Text* title = Title ? Title->GetComponent<engine::Text>() : nullptr)
      title->text = "Game Complete!";
  }
}

void LevelCompleteScript::Update() {
  if (!savingTo_) return;
  if (savingTo_ != engine::Prefs::Instance()) {
    savingTo_ = nullptr;  // the store went: it committed what it held as it closed
    return;
  }
  if (savingTo_->SaveDone(pendingSave_) || world().time().frameCount() > savedFrom_) FinishSave();
}

void LevelCompleteScript::FinishSave() {
  if (savingTo_) savingTo_->FinishSave(pendingSave_);
  savingTo_ = nullptr;
}

bool LevelCompleteScript::CountsVisible() const {
  for (const engine::Text* count : {resultText.Get(), LevelScore.Get()}) {
    if (!count || !count->object().activeInHierarchy()) continue;
    const engine::Vec3 scale = count->object().transform().lossyScale();
    if (scale.x != 0 && scale.y != 0) return true;
  }
  return false;
}

void LevelCompleteScript::NextBtn() {
  ReplaySession::Stop(world());
  if (engine::Prefs* prefs = engine::Prefs::Instance()) {
    Progress progress(*prefs);
    const WorldInfo* played = progress.PlayedWorld();
    const std::optional<int> level = progress.PlayedLevel();
    // The key moves only when the level it moves to can be played; past the last level built
    // the player is taken to the world's page instead, however often they press.
    if (played && level && *level < std::numeric_limits<int>::max()) {
      if (navigation::LevelExists(world(), *level + 1)) {
        if (std::optional<int> next = progress.AdvanceToNextLevel())
          world().scenes().LoadScene(LevelSceneName(*next));
      } else {
        navigation::ReturnToWorldPage(world(), *level + 1, played->number);
      }
    }
  }
  HideMediumBanner();
}

void LevelCompleteScript::HomeBtn() {
  ReplaySession::Stop(world());
  world().scenes().LoadScene(scenes::kMenuScene);
  HideMediumBanner();
}

void LevelCompleteScript::MGBtn() {
  navigation::OpenMakerStore(world());
  HideMediumBanner();
}

void LevelCompleteScript::ReplayBtn() {
  HideMediumBanner();
  ReplayBestRun(world());
}

void LevelCompleteScript::CopyCodeBtn() { CopyBestRunCode(world()); }

void LevelCompleteScript::ShowAd() { ShowResultAds(); }

void LevelCompleteScript::AskForRating() {
  GameManager* level = GameManager::Instance.Get();
  engine::Object* page = level ? level->ratePage.Get() : nullptr;
  RateScript* prompt = page ? page->GetComponent<RateScript>() : nullptr;
  if (!prompt) {
    engine::Log::Warning("no rating prompt on the level's rate page");
    return;
  }
  prompt->ShowRate();
}

void LevelCompleteScript::OnSceneLoaded() { navigation::MakerStoreUrl(world()); }

}  // namespace game
