/*
 * Generates an intro clip and a scene that plays it, then checks when the controller gives way to
 * MenuScene. WriteIntro puts the frame image, the clip and the scene on disk, so it has to run
 * before LoadNow asks for the scene by name. The tests then step time and read the active scene
 * and the player.
 */
#include "game/frontend/VideoController.h"

#include <SDL.h>
#include <SDL_image.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/video/VideoTypes.h"
#include "tests/game/frontend/ServicesFixture.h"
#include "tests/support/WorldTest.h"

namespace {

// The intro scene as the game's is built: a full-screen player that waits for its controller.
class VideoControllerTest : public kstest::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    // The scene JSON names VideoPlayer as a string, so its type has to be registered before the
    // scene is loaded.
    kstest::RegisterOnce([](engine::TypeRegistry& types) { engine::RegisterVideoTypes(types); });
  }

  // Writes a clip of `seconds` at 10 frames a second and an intro scene that plays it.
  void WriteIntro(double seconds) {
    namespace fs = std::filesystem;
    fs::create_directories(content_ / "sprites");
    fs::create_directories(content_ / "video");
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(IMG_SavePNG(frame, (content_ / "sprites/introframe.png").c_str()), 0);
    SDL_FreeSurface(frame);
    nlohmann::json clip = {{"fps", 10}, {"frames", nlohmann::json::array()}};
    // Repeats one image, since only the number of frames matters: 6 seconds gives 60 entries, with
    // indexes 0 to 59.
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) clip["frames"].push_back("introframe");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // the scene is loaded.
    std::ofstream(content_ / "video/intro.json") << clip.dump();
    std::ofstream(content_ / "scenes/IntroVideo.json") << R"({"objects": [
      {"name": "VideoScreen", "components": [
        {"type": "VideoPlayer", "clip": "intro", "playOnAwake": false}]},
      {"name": "Intro", "components": [{"type": "VideoController", "videoplayer": "VideoScreen"}]}
    ]})";
  }

  // Looks the screen up on each call instead of keeping a pointer, because the object goes away
  // with its scene; null then tells a test that the intro is gone.
  engine::VideoPlayer* Player() {
    engine::Object* screen = world().Find("VideoScreen");
    return screen ? screen->GetComponent<engine::VideoPlayer>() : nullptr;
  }
};

TEST_F(VideoControllerTest, ALongClipIsCutAfterFourSecondsForTheMenu) {
  WriteIntro(6);
  ASSERT_TRUE(world().scenes().LoadNow("IntroVideo"));
  Seconds(3.9);
  ASSERT_NE(Player(), nullptr);
  EXPECT_TRUE(Player()->isPlaying());
  EXPECT_EQ(world().scenes().activeScene(), "IntroVideo");
  EXPECT_LT(Player()->frame(), 59) << "the clip is far from its end";
  Seconds(0.15);  // the wait counts from the intro's first frame
  EXPECT_EQ(world().scenes().activeScene(), "MenuScene");
  EXPECT_EQ(Player(), nullptr);
}

TEST_F(VideoControllerTest, AShortClipHoldsItsLastFrameUntilTheFourSecondsAreUp) {
  WriteIntro(1);
  ASSERT_TRUE(world().scenes().LoadNow("IntroVideo"));
  Seconds(2);
  ASSERT_NE(Player(), nullptr);
  // One second at 10 frames a second is 10 frames, so index 9 is the last one.
  EXPECT_EQ(Player()->frame(), 9);
  EXPECT_EQ(world().scenes().activeScene(), "IntroVideo");
  Seconds(2.1);
  EXPECT_EQ(world().scenes().activeScene(), "MenuScene");
}

TEST_F(VideoControllerTest, APausedGameHoldsTheIntro) {
  WriteIntro(6);
  ASSERT_TRUE(world().scenes().LoadNow("IntroVideo"));
  world().time().SetTimeScale(0);
  // Longer than the whole wait, so a countdown that ignored the time scale would have reached the
  // menu here.
  Seconds(5);
  EXPECT_EQ(world().scenes().activeScene(), "IntroVideo");
  world().time().SetTimeScale(1);
  Seconds(4);
  EXPECT_EQ(world().scenes().activeScene(), "MenuScene");
}

}  // namespace
