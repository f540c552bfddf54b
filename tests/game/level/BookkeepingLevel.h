#pragma once
// A tiny level for the bookkeeping tests: three scenes to go to, the "Goal" celebration and
// short silent clips for the level's sounds, a silent sound system that remembers what played,
// scripted input, and the level rig's counters and pages.
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsTypes.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/GameManager.h"
#include "tests/support/ContentWorldTest.h"
#include "tests/support/LoggingAdManager.h"

namespace kstest {

class BookkeepingLevel : public ContentWorldTest {
 protected:
  BookkeepingLevel() {
    content_.BuildList({"MenuScene", "Level7", "Level45"});
    for (const char* scene : {"MenuScene", "Level7", "Level45"})
      content_.Scene(scene, R"({"name": "Marker"})");
    content_.Template("Goal", R"({"name": "Goal"})");
    for (const char* clip : {"fail", "bggoal", "levelcompleteBg"}) content_.SilentClip(clip);
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) {
      game::RegisterAdsTypes(types);
      game::RegisterBookkeepingTypes(types);
    });
    audio_ = &AddSilentAudio();
    input_ = &AddInput();
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }

  /// The level rig's bookkeeping part, with the scene's values; the level starts next frame.
  game::GameManager& MakeLevel(int throws) {
    world().CreateObject("Main Camera").tag = "MainCamera";
    pauseBtn_ = &world().CreateObject("PauseButton");
    auto label = [this](const char* name, const char* text) {
      auto* t = world().CreateObject(name).AddComponent<engine::Text>();
      t->text = text;
      return t;
    };
    ballCount_ = label("BallCount", "");
    score_ = label("ScoreText", "");
    levelLabel_ = label("LevelText", "Level :?");
    auto page = [this](const char* name, bool active) {
      engine::Object& o = world().CreateObject(name);
      o.SetActive(active);
      return &o;
    };
    // The scene leaves the complete page on: the level hides it as it starts.
    completePage_ = page("LevelCompletePage", true);
    failPage_ = page("LevelFailPage", false);
    pausePage_ = page("PausePage", false);
    auto* level = world().CreateObject("GameManager").AddComponent<game::GameManager>();
    level->pauseBtn = pauseBtn_;
    level->ballCountText = ballCount_;
    level->scoreCount = score_;
    level->levelCount = levelLabel_;
    level->LevelCompletePage = completePage_;
    level->LevelFailPage = failPage_;
    level->PausePage = pausePage_;
    level->noOfBallToThrough = throws;
    return *level;
  }

  /// A facade and a manager that logs what reaches it, as the first scene sets them up.
  void MakeAds() { AddLoggingAds(world()); }

  /// Every counter and the pause button, as the player sees them.
  bool GuiShown() const {
    return pauseBtn_->activeSelf() || ballCount_->object().activeSelf() ||
           score_->object().activeSelf() || levelLabel_->object().activeSelf();
  }

  const std::vector<std::string>& played() const { return audio_->playedClips(); }

  engine::AudioSystem* audio_ = nullptr;
  engine::InputSystem* input_ = nullptr;
  engine::Object* pauseBtn_ = nullptr;
  engine::Text* ballCount_ = nullptr;
  engine::Text* score_ = nullptr;
  engine::Text* levelLabel_ = nullptr;
  engine::Object* completePage_ = nullptr;
  engine::Object* failPage_ = nullptr;
  engine::Object* pausePage_ = nullptr;
};

}  // namespace kstest
