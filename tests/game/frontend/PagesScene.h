#pragma once
// The world-flow pages' test bed: a content folder whose build list holds the scenes the pages
// may ask for, a fresh saved-progress store, tweens running, and helpers to build the objects a
// page points at.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "game/frontend/PagesTypes.h"
#include "tests/support/ContentWorldTest.h"

namespace kstest {

class PagesScene : public ContentWorldTest {
 protected:
  PagesScene() {
    const std::vector<std::string> scenes = {"MenuScene", "LevelSelection", "Level1", "Level3",
                                             "Level24",   "Level41",        "Level60"};
    content_.BuildList(scenes);
    for (const std::string& s : scenes) content_.Scene(s);
  }

  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) { game::RegisterPagesTypes(types); });
    AddTweens();
    ASSERT_TRUE(world().scenes().LoadBuildList());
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

  static float X(const engine::Object& o) { return o.transform().localPosition.x; }
};

}  // namespace kstest
