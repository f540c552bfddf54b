#pragma once
// A small menu world for the front-end service tests: a content folder of its own (an intro,
// two menu scenes, a level scene and the "MenuBgSound" template), a saved-progress store, a
// tween system, and the service types registered.
#include <fstream>

#include "engine/core/SceneManager.h"
#include "game/frontend/ServicesTypes.h"
#include "tests/support/ContentWorldTest.h"

namespace kstest {

class ServicesFixture : public ContentWorldTest {
 protected:
  ServicesFixture() {
    content_.BuildList({"Intro", "MenuScene", "HelpPage", "Level1", "IntroVideo"});
    // Two pages in the menu, as a menu scene with a help panel has: one music object must result.
    content_.Scene("MenuScene",
                   R"({"name": "Main Camera", "tag": "MainCamera", "position": [3, 2, -10]},
      {"name": "Menu", "components": [{"type": "HelpPage"}]},
      {"name": "Help", "components": [{"type": "HelpPage"}]})");
    content_.Scene("HelpPage",
                   R"({"name": "Main Camera", "tag": "MainCamera", "position": [-5, 1, -10]},
      {"name": "HelpPage", "components": [{"type": "HelpPage"}]})");
    content_.Scene("Level1",
                   R"({"name": "Main Camera", "tag": "MainCamera"}, {"name": "GameManager"})");
    content_.Scene("Intro", R"({"name": "Marker"})");
    content_.Template("MenuBgSound",
                      R"({"name": "MenuBgSound", "components": [{"type": "MenuBgSound"}]})");
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) { game::RegisterServicesTypes(types); });
    AddTweens();
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }
};

}  // namespace kstest
