#pragma once
// A small menu world for the front-end service tests: a content folder of its own (an intro,
// two menu scenes, a level scene and the "MenuBgSound" template), a saved-progress store, a
// tween system, and the service types registered.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "game/frontend/ServicesTypes.h"
#include "tests/engine/prefs/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace kstest {

class ServicesFixture : public WorldTest {
 protected:
  ServicesFixture() { WriteContent(); }

  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = content_.path();
    return config;
  }

  void SetUp() override {
    WorldTest::SetUp();
    static const bool registered = [] {
      game::RegisterServicesTypes(engine::TypeRegistry::Global());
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

  /// Runs frames for `seconds` of game time at the fixed frame time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }

  TempFolder content_;
  TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
  engine::TweenSystem* tweens_ = nullptr;

 private:
  void WriteContent() const {
    namespace fs = std::filesystem;
    const fs::path root = content_.path();
    fs::create_directories(root / "templates");
    fs::create_directories(root / "scenes");
    std::ofstream(root / "build.json")
        << R"({"scenes": ["Intro", "MenuScene", "HelpPage", "Level1", "IntroVideo"]})";
    // Two pages in the menu, as a menu scene with a help panel has: one music object must result.
    Scene("MenuScene", R"({"name": "Main Camera", "tag": "MainCamera", "position": [3, 2, -10]},
      {"name": "Menu", "components": [{"type": "HelpPage"}]},
      {"name": "Help", "components": [{"type": "HelpPage"}]})");
    Scene("HelpPage", R"({"name": "Main Camera", "tag": "MainCamera", "position": [-5, 1, -10]},
      {"name": "HelpPage", "components": [{"type": "HelpPage"}]})");
    Scene("Level1", R"({"name": "Main Camera", "tag": "MainCamera"}, {"name": "GameManager"})");
    Scene("Intro", R"({"name": "Marker"})");
    std::ofstream(root / "templates" / "MenuBgSound.json")
        << R"({"name": "MenuBgSound", "components": [{"type": "MenuBgSound"}]})";
  }

  void Scene(const std::string& name, const std::string& objects) const {
    std::ofstream(content_.path() / "scenes" / (name + ".json"))
        << R"({"objects": [)" << objects << "]}";
  }
};

}  // namespace kstest
