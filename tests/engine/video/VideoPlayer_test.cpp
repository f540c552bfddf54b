/*
 * Plays short films made of solid-colour frames and checks which frame shows, where it is drawn
 * and which clip descriptions are refused. The fixture writes pictures and a clip file into a
 * fresh scene, and most tests then load a scene holding one player and step the world by fixed
 * amounts of time. Frames are told apart by index, by screen pixels or by the sprite put on a
 * renderer. Clip files must be written before the scene that names them is loaded.
 */
#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoTypes.h"
#include "tests/engine/render/RenderScene.h"

namespace engine {
namespace {

using namespace test;

// Four frames at 12 a second: a third of a second of film.
const Rgba kFrames[] = {kRed, kGreen, kBlue, kWhite};

class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(64, 40); }

  // Replaces the whole scene, so pointers to objects of the earlier one are dead afterwards. SetUp
  // opens a small screen, and a test that needs another shape calls this again, which also writes
  // the pictures and the clip anew.
  void Open(int width, int height) {
    // The old scene is destroyed before the new one is built; assigning straight away would have
    // both alive at once.
    scene_.reset();
    scene_ = std::make_unique<RenderScene>(width, height);
    Log::SetConsole(false);
    RegisterVideoTypes(TypeRegistry::Global());
    for (int i = 0; i < 4; ++i)
      scene_->SolidPicture("intro_" + std::to_string(i), 8, 6, kFrames[i]);
    Write("video/intro.json",
          {{"fps", 12}, {"frames", {"intro_0", "intro_1", "intro_2", "intro_3"}}});
  }

  World& world() { return scene_->world; }
  void Write(const std::string& file, const nlohmann::json& j) {
    scene_->WriteFile(file, j.dump());
  }
  /// Loads a scene with one object "Intro" carrying a video player with these fields.
  VideoPlayer* LoadIntro(const nlohmann::json& fields, bool withRenderer = false) {
    nlohmann::json player = fields;
    // The type is added to a copy of the caller's fields. The player is the first component, so
    // load errors about it carry the path /objects/0/components/0.
    player["type"] = "VideoPlayer";
    nlohmann::json components = {player};
    // The renderer starts with intro_3, a sprite that the sheet clip does not use, so a test can
    // tell whether it was put back.
    if (withRenderer) components.push_back({{"type", "SpriteRenderer"}, {"sprite", "intro_3"}});
    Write("scenes/Test.json", {{"objects", {{{"name", "Intro"}, {"components", components}}}}});
    // A refused scene gives null, which is the expected result for a bad clip and has to be
    // asserted against elsewhere before the player is used.
    if (!world().scenes().LoadNow("Test")) return nullptr;
    return world().Find("Intro")->GetComponent<VideoPlayer>();
  }
  // Five of these steps make one film frame at 12 a second: 5/60 s = 1/12 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world().Frame(1.0 / 60);
  }

  // Owns the world and so the players that LoadIntro returns.
  std::unique_ptr<RenderScene> scene_;
};

TEST_F(VideoPlayerTest, FrameIndexFollowsTheElapsedGameTime) {
  struct Case {
    bool loop;
    double timeScale;
    int frames;  // of 1/60 s
    int shown;
    bool playing;
  };
  // The frame is the elapsed game time times 12, rounded down. 4 steps give 0.8, still frame 0,
  // and 5 steps give frame 1. 20 steps give 4, one past the end: without loop the film stops on
  // frame 3, with loop it wraps to 0. 30 looped steps give 6, which wraps to 2, and 30 steps at
  // half speed last 0.25 s and give 3.
  const std::vector<Case> cases = {
      {false, 1, 0, 0, true},    {false, 1, 4, 0, true},   {false, 1, 5, 1, true},
      {false, 1, 15, 3, true},   {false, 1, 20, 3, false},  // ends on its last frame
      {true, 1, 20, 0, true},    {true, 1, 30, 2, true},   {true, 1, 300, 0, true},
      {false, 0, 30, 0, true},  // frozen game time holds the film
      {false, 0.5, 30, 3, true},
  };
  for (const Case& c : cases) {
    VideoPlayer* player = LoadIntro({{"clip", "intro"}, {"loop", c.loop}});
    ASSERT_NE(player, nullptr);
    // The cases share one world, so the scale is set for the normal-speed cases too; otherwise one
    // could inherit the scale of the case before it.
    world().time().SetTimeScale(c.timeScale);
    Frames(c.frames);
    const std::string label = std::to_string(c.frames) + " frames, loop " + std::to_string(c.loop) +
                              ", time scale " + std::to_string(c.timeScale);
    EXPECT_EQ(player->frame(), c.shown) << label;
    EXPECT_EQ(player->isPlaying(), c.playing) << label;
  }
}

TEST_F(VideoPlayerTest, PauseHoldsStopHidesAndPlayStartsOver) {
  VideoPlayer* player = LoadIntro({{"clip", "intro"}, {"playOnAwake", false}});
  ASSERT_NE(player, nullptr);
  Frames(10);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), -1) << "nothing shown before Play";

  player->Play();
  // 6 steps are 0.1 s, or 1.2 film frames, which keeps clear of the boundary at exactly 5.
  Frames(6);
  EXPECT_EQ(player->frame(), 1);
  player->Pause();
  Frames(12);
  EXPECT_EQ(player->frame(), 1);
  player->Play();
  Frames(6);
  // 12 played steps give 2.4, so frame 2. Had the 12 paused steps counted as well, the film would
  // have run past its end and stood on frame 3.
  EXPECT_EQ(player->frame(), 2) << "carries on after a pause";

  world().Find("Intro")->SendMessage("Stop");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), -1);
  player->Play();
  // No world frame runs between Play and this check, so Play itself has to show the first frame.
  EXPECT_EQ(player->frame(), 0) << "starts over after a stop";
}

TEST_F(VideoPlayerTest, DrawsFullScreenWithTheFrameAspectKept) {
  // The 8 x 6 frames are 4:3: on a wide screen bars stand beside them, on a tall one above.
  struct Case {
    int width, height;
    std::vector<Probe> probes;
  };
  // On 160 x 60 the picture is scaled to 80 x 60 and covers columns 40 to 119, so 42 and 117 are
  // film while 38 and 122 are bars. On 60 x 160 it is 60 x 45 and lies between about 57.5 and
  // 102.5 down, so 59 and 100 are film while 55 and 105 are bars.
  const std::vector<Case> cases = {
      {160,
       60,
       {{80, 30, kRed}, {42, 2, kRed}, {117, 57, kRed}, {38, 30, kBlack}, {122, 30, kBlack}}},
      {60,
       160,
       {{30, 80, kRed}, {2, 59, kRed}, {57, 100, kRed}, {30, 55, kBlack}, {30, 105, kBlack}}},
  };
  for (const Case& c : cases) {
    Open(c.width, c.height);
    Object& intro = scene_->world.CreateObject("Intro");
    // The object stays inactive while the player is added, so the clip is in place by the time it
    // turns active and the film starts by itself.
    intro.SetActive(false);
    auto* player = intro.AddComponent<VideoPlayer>();
    player->clip = VideoClip::Load(world().content(), "intro");
    intro.SetActive(true);
    scene_->Frame();
    scene_->ExpectPixels(c.probes, std::to_string(c.width) + " x " + std::to_string(c.height));
    player->Stop();
    scene_->Frame();
    EXPECT_EQ(scene_->Pixel(c.width / 2, c.height / 2), kBackground) << "gone after Stop";
  }
}

TEST_F(VideoPlayerTest, SheetFramesPlayOnTheObjectsSpriteRenderer) {
  // A 2 x 2 sheet of 8 x 6 frames: red green / blue white.
  scene_->Picture("intro_sheet", 16, 12, [](int x, int y) { return kFrames[(y / 6) * 2 + x / 8]; });
  Write(
      "video/sheet.json",
      {{"fps", 12}, {"sheet", "intro_sheet"}, {"frameWidth", 8}, {"frameHeight", 6}, {"count", 3}});
  VideoPlayer* player = LoadIntro({{"clip", "sheet"}, {"target", "renderer"}}, true);
  ASSERT_NE(player, nullptr);
  auto* renderer = world().Find("Intro")->GetComponent<SpriteRenderer>();
  // Reads the first pixel of the sprite's own image. On the uncut sheet that would be red for each
  // frame, so the colours match only if a frame has an image of its own.
  auto colourOf = [](const Sprite& s) {
    Uint8 r, g, b, a;
    SDL_GetRGBA(static_cast<const Uint32*>(s.image->surface()->pixels)[0],
                s.image->surface()->format, &r, &g, &b, &a);
    return Rgba{r, g, b, a};
  };
  // The check comes before the step, so frame 0 is seen straight after loading. The third pass
  // ends at 15 steps, when the film is over.
  for (int frame = 0; frame < 3; ++frame) {
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sprite->pixelSize(), Vec2(8, 6));
    EXPECT_EQ(colourOf(*renderer->sprite), kFrames[frame]) << "frame " << frame;
    Frames(5);
  }
  EXPECT_FALSE(player->isPlaying()) << "three frames at 12 a second last 0.25 s";
  player->Stop();
  EXPECT_EQ(renderer->sprite->name, "intro_3") << "the renderer gets its own sprite back";
}

TEST_F(VideoPlayerTest, MissingOrBrokenClipsAreRefused) {
  EXPECT_EQ(LoadIntro({{"clip", "ghost"}}), nullptr);
  EXPECT_TRUE(
      Log::Contains(LogLevel::Error, "/objects/0/components/0/clip: no video clip named 'ghost'"));

  // 16 x 6 holds two frames of 8 x 6, so a count of 3 is one too many.
  scene_->SolidPicture("small_sheet", 16, 6, kRed);
  struct Case {
    nlohmann::json clip;
    std::string problem;
  };
  const std::vector<Case> cases = {
      {{{"fps", 12}}, "expected either \"frames\" or \"sheet\""},
      {{{"frames", {"intro_0"}}, {"sheet", "small_sheet"}}, "expected either"},
      {{{"fps", 0}, {"frames", {"intro_0"}}}, "fps: expected a number above 0"},
      {{{"frames", {"intro_0", "intro_9"}}}, "frames/1: no sprite named 'intro_9'"},
      {{{"frames", nlohmann::json::array()}}, "frames: expected a list of sprite names"},
      {{{"sheet", "small_sheet"}, {"frameWidth", 8}, {"frameHeight", 6}, {"count", 3}},
       "small_sheet holds 2 frames of 8 x 6, not 3"},
      {{{"sheet", "small_sheet"}, {"frameWidth", 8}, {"count", 2}}, "frameWidth and frameHeight"},
      {{{"sheet", "no_sheet"}, {"frameWidth", 8}, {"frameHeight", 6}, {"count", 1}},
       "sheet: no sprite named 'no_sheet'"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(VideoClip::FromJson("bad", c.clip, world().content(), &problem), nullptr)
        << c.clip.dump();
    // The message is matched in part, so its wording may grow around these words. Returning null
    // without a reason would fail here.
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem << "\nwanted: " << c.problem;
  }
}

}  // namespace
}  // namespace engine
