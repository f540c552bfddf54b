#pragma once
// The world-flow pages' test bed: a content folder whose build list holds the scenes the pages
// may ask for, a fresh saved-progress store, tweens running, and helpers to build the objects a
// page points at.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/PagesTypes.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace kstest {

class PagesScene : public WorldTest {
 protected:
  PagesScene() { WriteContent(); }

  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = content_.path();
    return config;
  }

  void SetUp() override {
    WorldTest::SetUp();
    static const bool registered = [] {
      game::RegisterPagesTypes(engine::TypeRegistry::Global());
      return true;
    }();
    (void)registered;
    engine::Prefs::SetInstance(&prefs_);
    tweens_ = &world().AddSystem(std::make_unique<engine::TweenSystem>());
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }

  void TearDown() override {
    WorldTest::TearDown();
    engine::Prefs::SetInstance(nullptr);
  }

  /// A new world and an empty store, for the next case of a table.
  void Fresh() {
    TearDown();
    prefs_.Clear();
    SetUp();
  }

  engine::Object& Make(std::string name, bool active = true, engine::Object* parent = nullptr) {
    engine::Object& o = world().CreateObject(std::move(name), parent);
    o.SetActive(active);
    return o;
  }

  /// `count` lock images, all shown, as the scene draws them.
  std::vector<engine::Handle<engine::UiImage>> MakeLocks(int count) {
    std::vector<engine::Handle<engine::UiImage>> locks;
    for (int i = 0; i < count; ++i)
      locks.emplace_back(Make("Lock" + std::to_string(i)).AddComponent<engine::UiImage>());
    return locks;
  }

  /// Which locks are still shown, in order ("1" shown, "0" hidden).
  static std::string Shown(const std::vector<engine::Handle<engine::UiImage>>& locks) {
    std::string out;
    for (const auto& l : locks) out += l->object().activeSelf() ? '1' : '0';
    return out;
  }

  /// How many captured log lines read exactly `text`.
  static int LogCount(std::string_view text) {
    const auto& all = engine::Log::Captured();
    return static_cast<int>(std::count_if(
        all.begin(), all.end(), [&](const engine::LogEntry& e) { return e.text == text; }));
  }

  /// The scene shown after the frame's pending load, "" while none was ever loaded.
  std::string SceneAfterFrame() {
    Frames(1);
    return world().scenes().activeScene();
  }

  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  static float X(const engine::Object& o) { return o.transform().localPosition.x; }

  TempFolder content_;
  TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
  engine::TweenSystem* tweens_ = nullptr;

 private:
  void WriteContent() const {
    namespace fs = std::filesystem;
    const fs::path root = content_.path();
    fs::create_directories(root / "scenes");
    const std::vector<std::string> scenes = {"MenuScene", "LevelSelection", "Level1", "Level3",
                                             "Level24",   "Level41",        "Level60"};
    std::string list;
    for (const std::string& s : scenes) {
      list += (list.empty() ? "\"" : ", \"") + s + "\"";
      std::ofstream(root / "scenes" / (s + ".json")) << R"({"objects": []})";
    }
    std::ofstream(root / "build.json") << R"({"scenes": [)" << list << "]}";
  }
};

}  // namespace kstest
