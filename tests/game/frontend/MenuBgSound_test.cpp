/*
 * Checks that menu pages share one background-music object, which survives scene loads, moves to
 * the camera and is gone once a level scene has loaded. Some tests switch whole scenes through
 * GoTo, others stage a menu and a level list by hand; both then count the music objects by name.
 * Handles kept across a load tell a surviving object from a new one, because they turn false when
 * their object is destroyed.
 */
#include "game/frontend/MenuBgSound.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/frontend/LevelSelection.h"
#include "game/frontend/MenuHandler.h"
#include "game/frontend/MenuMusic.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class MenuBgSoundTest : public kstest::ServicesFixture {
 protected:
  // Find would return one object and hide a duplicate, so this walks the whole list and skips
  // objects that are destroyed but still listed.
  int MusicObjects() {
    int n = 0;
    for (const auto& o : world().objects())
      if (!o->destroyed() && o->name == game::MenuMusic::kCopyName) ++n;
    return n;
  }
  // Loads the scene the way a page button does: requested, carried out at the end of the frame.
  void GoTo(const char* scene) {
    // A failed ASSERT leaves only this helper, and the calling test carries on. The second frame
    // gives the objects of the new scene time to run.
    ASSERT_TRUE(world().scenes().LoadScene(scene));
    Frames(2);
    ASSERT_EQ(world().scenes().activeScene(), scene);
  }
  engine::Object* Music() { return world().Find(game::MenuMusic::kCopyName); }
};

TEST_F(MenuBgSoundTest, TwoPagesOfOneSceneShareOneMusicObjectAtTheCamera) {
  GoTo("MenuScene");
  EXPECT_EQ(MusicObjects(), 1);
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->transform().position(), (engine::Vec3{3, 2, -10}));
  EXPECT_TRUE(Music()->survivesSceneLoad());
}

TEST_F(MenuBgSoundTest, MenusKeepTheSameMusicAndLevelsRemoveIt) {
  GoTo("MenuScene");
  const engine::Handle<engine::Object> first = Music();
  GoTo("HelpPage");
  ASSERT_TRUE(first) << "the music plays on between menus";
  EXPECT_EQ(MusicObjects(), 1);
  EXPECT_EQ(first->transform().position(), (engine::Vec3{-5, 1, -10})) << "moved to the camera";

  // The level scene holds no sound switch and no page: its "GameManager" object alone does it.
  GoTo("Level1");
  EXPECT_FALSE(first);
  EXPECT_EQ(MusicObjects(), 0);

  GoTo("MenuScene");
  EXPECT_EQ(MusicObjects(), 1);
  EXPECT_NE(Music(), first.Get()) << "a fresh copy after a level";
}

TEST_F(MenuBgSoundTest, TheWorldFlowsMenuAndLevelListAskForTheSameTune) {
  engine::Object& camera = world().CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().localPosition = {7, -1, -10};
  engine::Object& menu = world().CreateStagedObject("Canvas");
  menu.AddComponent<game::MenuHandler>();
  // The camera has to exist by now, since the music is created and placed while the menu wakes.
  world().Awaken(menu);
  ASSERT_EQ(MusicObjects(), 1) << "the menu makes the music as it is created";
  EXPECT_EQ(Music()->transform().position(), (engine::Vec3{7, -1, -10}));

  const engine::Handle<engine::Object> tune = Music();
  engine::Object& levels = world().CreateStagedObject("LevelPage");
  levels.AddComponent<game::LevelSelection>();
  world().Awaken(levels);
  Frames(1);
  EXPECT_EQ(MusicObjects(), 1);
  EXPECT_EQ(Music(), tune.Get()) << "the level list finds the menu's copy";
}

TEST_F(MenuBgSoundTest, AMenuSceneWithoutAGameManagerKeepsTheMusic) {
  GoTo("MenuScene");
  const engine::Handle<engine::Object> music = Music();
  GoTo("Intro");  // no page there, so nobody asks for music, but nobody removes it either
  EXPECT_TRUE(music);
}

TEST_F(MenuBgSoundTest, AMissingTemplateLeavesThePageWithoutMusic) {
  // Without its template no object is made: the call returns null and logs an error.
  std::filesystem::remove(content_ / "templates/MenuBgSound.json");
  world().CreateObject("Main Camera").tag = "MainCamera";
  EXPECT_EQ(game::MenuMusic::RePositionIT(world()), nullptr);
  EXPECT_EQ(MusicObjects(), 0);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "MenuBgSound"));
}

}  // namespace
