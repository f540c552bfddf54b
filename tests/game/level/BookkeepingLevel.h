#pragma once
// A tiny level for the bookkeeping tests: a content folder of its own (three scenes, the "Goal"
// template and short silent clips for the level's sounds), a saved-progress store, a silent sound
// system that remembers what played, scripted input, and the level rig's counters and pages.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdController.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/AdsTypes.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/GameManager.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace kstest {

/// An ad manager that writes each request it gets into the log, so the log shows the order of
/// requests among the game's own lines.
class LoggingAdManager : public game::AdmobManager {
 public:
  void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
  void ShowBanner() override { Note("ShowBanner"); }
  void HideBannerAd() override { Note("HideBannerAd"); }

  static std::vector<std::string> Requests() {
    std::vector<std::string> out;
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text.rfind(kPrefix, 0) == 0) out.push_back(e.text.substr(kPrefix.size()));
    return out;
  }

 private:
  static constexpr std::string_view kPrefix = "ad manager: ";
  static void Note(std::string_view request) {
    engine::Log::Info(std::string(kPrefix) + std::string(request));
  }
};

class BookkeepingLevel : public WorldTest {
 protected:
  BookkeepingLevel() { WriteContent(); }

  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = content_.path();
    return config;
  }

  void SetUp() override {
    WorldTest::SetUp();
    static const bool registered = [] {
      game::RegisterAdsTypes(engine::TypeRegistry::Global());
      game::RegisterBookkeepingTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    engine::Prefs::SetInstance(&prefs_);
    audio_ =
        &world().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
    input_ = &world().AddSystem(std::make_unique<engine::InputSystem>());
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }

  void TearDown() override {
    WorldTest::TearDown();
    engine::Prefs::SetInstance(nullptr);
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
  void MakeAds() {
    engine::Object& ads = world().CreateObject("Ads");
    ads.AddComponent<game::AdController>();
    ads.AddComponent<LoggingAdManager>();
    world().RunPendingStarts();
  }

  /// Every counter and the pause button, as the player sees them.
  bool GuiShown() const {
    return pauseBtn_->activeSelf() || ballCount_->object().activeSelf() ||
           score_->object().activeSelf() || levelLabel_->object().activeSelf();
  }

  /// Runs frames for `seconds` of real time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  const std::vector<std::string>& played() const { return audio_->playedClips(); }

  TempFolder content_;
  TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
  engine::AudioSystem* audio_ = nullptr;
  engine::InputSystem* input_ = nullptr;
  engine::Object* pauseBtn_ = nullptr;
  engine::Text* ballCount_ = nullptr;
  engine::Text* score_ = nullptr;
  engine::Text* levelLabel_ = nullptr;
  engine::Object* completePage_ = nullptr;
  engine::Object* failPage_ = nullptr;
  engine::Object* pausePage_ = nullptr;

 private:
  void WriteContent() const {
    namespace fs = std::filesystem;
    const fs::path root = content_.path();
    fs::create_directories(root / "audio");
    fs::create_directories(root / "templates");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json") << R"({"scenes": ["MenuScene", "Level7", "Level45"]})";
    for (const char* scene : {"MenuScene", "Level7", "Level45"})
      std::ofstream(root / "scenes" / (std::string(scene) + ".json"))
          << R"({"objects": [{"name": "Marker"}]})";
    std::ofstream(root / "templates" / "Goal.json") << R"({"name": "Goal"})";
    for (const char* clip : {"fail", "bggoal", "levelcompleteBg"})
      WriteSilence(root / "audio" / (std::string(clip) + ".wav"));
  }

  // A tenth of a second of 8 kHz 8-bit mono silence.
  static void WriteSilence(const std::filesystem::path& file) {
    const uint32_t rate = 8000, samples = 800;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) {
      for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xff));
    };
    auto u16 = [&out](uint16_t v) {
      out.put(static_cast<char>(v & 0xff));
      out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    u32(36 + samples);
    out << "WAVEfmt ";
    u32(16);
    u16(1);     // PCM
    u16(1);     // mono
    u32(rate);  // samples a second
    u32(rate);  // bytes a second
    u16(1);     // block size
    u16(8);     // bits a sample
    out << "data";
    u32(samples);
    for (uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(0x80));
  }
};

}  // namespace kstest
