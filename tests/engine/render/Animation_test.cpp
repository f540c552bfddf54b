/*
 * Checks animation clips at three levels: sampled directly at chosen times, refused when their
 * JSON is broken, and played by an Animation component in a running world. The fixture builds a
 * fresh scene for each test and provides the component types and sprites, which must exist before
 * a clip names them. Playback tests write clip files, load a scene that refers to them, then step
 * frames of 1/60 s and look at the object. Badge and Bell are the receiving ends, one for written
 * fields and one for events.
 */
#include "engine/render/Animation.h"

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/render/AnimationClip.h"
#include "engine/render/AnimationTypes.h"
#include "tests/support/WorldTest.h"

namespace engine {
namespace {

using namespace test;

// A stand-in for a UI image: a sprite and a tint without a sprite renderer, plus a whole-number
// and a fractional field for field tracks.
class Badge : public Component {
 public:
  SpritePtr sprite;
  Color color;
  int level = 0;
  float fill = 0;
  // Tracks reach these members by the registered strings: "sprite" and "color" tracks find them
  // when there is no SpriteRenderer, and "level" and "fill" are named in a track's "field".
  static void Reflect(TypeBuilder<Badge>& t) {
    t.Field("sprite", &Badge::sprite);
    t.Field("color", &Badge::color);
    t.Field("level", &Badge::level);
    t.Field("fill", &Badge::fill);
  }
};

// Counts the clip events it receives.
class Bell : public Component {
 public:
  int pings = 0, pongs = 0;
  void Ping() { ++pings; }
  void Pong() { ++pongs; }
  static void Reflect(TypeBuilder<Bell>& t) {
    t.Operation("Ping", &Bell::Ping);
    t.Operation("Pong", &Bell::Pong);
  }
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_ = std::make_unique<RenderScene>(64, 40);
    Log::SetConsole(false);
    RegisterAnimationTypes(TypeRegistry::Global());
    // The registry is global and outlives the test, while SetUp runs before each one, hence the
    // one-time registration.
    kstest::RegisterOnce([](engine::TypeRegistry& types) {
      types.Register<Badge>("Badge");
      types.Register<Bell>("Bell");
    });
    for (const char* name : {"frame_a", "frame_b", "frame_c"})
      scene_->SolidPicture(name, 4, 4, kRed);
  }

  World& world() { return scene_->world; }
  void Write(const std::string& file, const nlohmann::json& j) {
    scene_->WriteFile(file, j.dump());
  }
  // Parses with the world's content so that sprite names in the keys can be looked up. A refused
  // clip fails the test with its reason printed.
  AnimationClipPtr Clip(const nlohmann::json& j) {
    std::string problem;
    auto clip = AnimationClip::FromJson("test", j, world().content(), &problem);
    EXPECT_NE(clip, nullptr) << problem;
    return clip;
  }
  /// Loads a scene of these objects; false when it is refused.
  bool LoadScene(const nlohmann::json& objects) {
    Write("scenes/Test.json", {{"objects", objects}});
    return world().scenes().LoadNow("Test");
  }
  void Seconds(double seconds) {
    // Rounds because a fraction times 60 may land just under a whole number, and truncating would
    // then lose a frame.
    for (int i = 0; i < int(std::lround(seconds * 60)); ++i) world().Frame(1.0 / 60);
  }

  std::unique_ptr<RenderScene> scene_;
};

TEST_F(AnimationTest, ClipSampledAtChosenTimesPosesTheObjectAndItsChildren) {
  // Each key is [time, value]. A track without a "path" drives the sampled object itself;
  // "Arm/Glow" walks down through the children by name. The rotation track ends at 0.5 s, half way
  // through the clip, so later samples must hold its 90 degrees.
  auto clip = Clip(
      {{"length", 1},
       {"tracks",
        {{{"property", "position"}, {"keys", {{0, {0, 0}}, {1, {2, 4}}}}},
         {{"path", "Arm"}, {"property", "rotation"}, {"keys", {{0, 0}, {0.5, 90}}}},
         {{"path", "Arm"}, {"property", "scale"}, {"keys", {{0, 1}, {1, {3, 2}}}}},
         {{"path", "Arm/Glow"}, {"property", "active"}, {"keys", {{0, false}, {0.5, true}}}},
         {{"property", "sprite"}, {"keys", {{0, "frame_a"}, {0.25, "frame_b"}, {0.75, "frame_c"}}}},
         {{"property", "color"}, {"keys", {{0, {1, 1, 1}}, {1, {0, 0, 1, 0}}}}}}}});
  Object& hero = world().CreateObject("Hero");
  Object& arm = world().CreateObject("Arm", &hero);
  Object& glow = world().CreateObject("Glow", &arm);
  auto* sprite = hero.AddComponent<SpriteRenderer>();
  hero.transform().localPosition = {0, 0, 5};

  struct Case {
    bool loop;
    double elapsed;
    Vec2 position;
    float armRotation, armScaleX;
    bool glowActive;
    std::string sprite;
    float alpha;
  };
  // At 0.25 s the position is a quarter of the way from (0,0) to (2,4), so (0.5,1); the rotation
  // is half way to its key at 0.5 s, so 45; the scale is 1 + 0.25 * 2 = 1.5. Sprite and active do
  // not blend but change exactly at their key's time. Past the end a single run holds the last
  // pose, while looping wraps, so 1.25 s equals 0.25 s.
  const std::vector<Case> cases = {
      {false, 0, {0, 0}, 0, 1, false, "frame_a", 1},
      {false, 0.25, {0.5, 1}, 45, 1.5, false, "frame_b", 0.75},
      {false, 0.5, {1, 2}, 90, 2, true, "frame_b", 0.5},
      {false, 0.8, {1.6f, 3.2f}, 90, 2.6f, true, "frame_c", 0.2f},
      {false, 3, {2, 4}, 90, 3, true, "frame_c", 0},
      {true, 1.25, {0.5, 1}, 45, 1.5, false, "frame_b", 0.75},
      {true, 2.5, {1, 2}, 90, 2, true, "frame_b", 0.5},
  };
  // The cases pose the same objects, and the time jumps back from 3 s to a looped 0.25 s on the
  // way. The glow must turn inactive again, so a sample has to depend on its time alone, and it
  // must reach inactive children too.
  for (const Case& c : cases) {
    clip->Sample(hero, c.elapsed, c.loop);
    const std::string at = (c.loop ? "looping, " : "once, ") + std::to_string(c.elapsed) + " s";
    EXPECT_NEAR(hero.transform().localPosition.x, c.position.x, 1e-4) << at;
    EXPECT_NEAR(hero.transform().localPosition.y, c.position.y, 1e-4) << at;
    EXPECT_EQ(hero.transform().localPosition.z, 5) << at << ": z is not keyed";
    EXPECT_NEAR(arm.transform().localRotation, c.armRotation, 1e-3) << at;
    EXPECT_NEAR(arm.transform().localScale.x, c.armScaleX, 1e-4) << at;
    EXPECT_EQ(arm.transform().localScale.z, 1) << at;
    EXPECT_EQ(glow.activeSelf(), c.glowActive) << at;
    ASSERT_NE(sprite->sprite, nullptr) << at;
    EXPECT_EQ(sprite->sprite->name, c.sprite) << at;
    EXPECT_NEAR(sprite->color.a, c.alpha, 1e-4) << at;
  }
}

TEST_F(AnimationTest, ClipWritesReflectedFieldsWhereThereIsNoSpriteRenderer) {
  auto clip = Clip({{"length", 1},
                    {"tracks",
                     {{{"property", "sprite"}, {"keys", {{0, "frame_a"}, {0.5, "frame_b"}}}},
                      {{"property", "color"}, {"keys", {{0, {1, 0, 0}}, {1, {0, 0, 1}}}}},
                      {{"property", "field"},
                       {"component", "Badge"},
                       {"field", "level"},
                       {"keys", {{0, 1}, {1, 3}}}},
                      {{"property", "field"},
                       {"component", "Badge"},
                       {"field", "fill"},
                       {"keys", {{0, 0}, {1, 1}}}}}}});
  Object& ui = world().CreateObject("Badge");
  auto* badge = ui.AddComponent<Badge>();
  struct Case {
    double elapsed;
    std::string sprite;
    float red, blue, fill;
    int level;  // whole numbers step to the next key instead of blending
  };
  // Red runs from 1 to 0 and blue from 0 to 1, so a quarter of the way gives 0.75 and 0.25.
  // Blending would put level at 2.5 at 0.75 s, but it stays 1 until the key at 1 s makes it 3.
  for (const Case& c : std::vector<Case>{{0.25, "frame_a", 0.75, 0.25, 0.25, 1},
                                         {0.75, "frame_b", 0.25, 0.75, 0.75, 1},
                                         {1, "frame_b", 0, 1, 1, 3}}) {
    clip->Sample(ui, c.elapsed, false);
    ASSERT_NE(badge->sprite, nullptr);
    EXPECT_EQ(badge->sprite->name, c.sprite) << c.elapsed;
    EXPECT_NEAR(badge->color.r, c.red, 1e-4) << c.elapsed;
    EXPECT_NEAR(badge->color.b, c.blue, 1e-4) << c.elapsed;
    EXPECT_NEAR(badge->fill, c.fill, 1e-4) << c.elapsed;
    EXPECT_EQ(badge->level, c.level) << c.elapsed;
  }
}

TEST_F(AnimationTest, BrokenClipsAreRefusedWithWhereAndWhat) {
  // Wraps one track in an otherwise empty clip, so the expected messages start at tracks/0.
  // nlohmann makes an object of a list of pairs when their first items are strings; these keys
  // begin with a number and stay lists.
  auto track = [](nlohmann::json property, nlohmann::json keys) {
    return nlohmann::json{{"tracks", {{{"property", property}, {"keys", keys}}}}};
  };
  auto field = [](const char* component, const char* name, nlohmann::json keys) {
    return nlohmann::json{
        {"tracks",
         {{{"property", "field"}, {"component", component}, {"field", name}, {"keys", keys}}}}};
  };
  struct Case {
    nlohmann::json clip;
    std::string problem;
  };
  // Paths in the messages count from 0: keys/1/0 is the time of the second key, keys/0/1 the value
  // of the first. The rotation case needs array() because {} would become null instead of an empty
  // list.
  const std::vector<Case> cases = {
      {{1, 2}, "expected a JSON object"},
      {track("wobble", {{0, 1}}), "tracks/0/property: expected one of position"},
      {track("position", {{0, {1, 2}}, {-1, {0, 0}}}), "tracks/0/keys/1/0: expected a time"},
      {track("position", {{0.5, {1, 2}}, {0.2, {0, 0}}}),
       "tracks/0/keys/1/0: keys must be in time order"},
      {track("position", {{0, "left"}}), "tracks/0/keys/0/1: expected [x, y] or [x, y, z]"},
      {track("active", {{0, 1}}), "tracks/0/keys/0/1: expected true or false"},
      {track("sprite", {{0, "ghost"}}), "tracks/0/keys/0/1: no sprite named 'ghost'"},
      {track("rotation", nlohmann::json::array()), "tracks/0/keys: expected a list"},
      {field("Nope", "fill", {{0, 1}}), "tracks/0/component: no component type Nope"},
      {field("Badge", "size", {{0, 1}}), "tracks/0/field: Badge has no field size"},
      {field("Badge", "level", {{0, "high"}}), "tracks/0/keys/0/1: expected a whole number"},
      {{{"length", 1}, {"events", {{{"time", 2}, {"operation", "Ping"}}}}},
       "events: an event lies after the clip's end"},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_EQ(AnimationClip::FromJson("bad", c.clip, world().content(), &problem), nullptr)
        << c.clip.dump();
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem << "\nwanted: " << c.problem;
  }
}

TEST_F(AnimationTest, SceneNamingAMissingClipIsRefused) {
  // The whole load fails, not just the component, and the log gives the place by object and
  // component position.
  EXPECT_FALSE(LoadScene(
      {{{"name", "Title"}, {"components", {{{"type", "Animation"}, {"clip", "ghost"}}}}}}));
  EXPECT_TRUE(Log::Contains(LogLevel::Error,
                            "/objects/0/components/0/clip: no animation clip named 'ghost'"));
}

TEST_F(AnimationTest, EventsReachTheTargetEachTimePlayingPassesThem) {
  // The third event has no "path", so it goes to Clock itself, where nothing offers an operation
  // called Nobody. That costs a warning and must not stop the Pong due at the same time.
  Write("animations/chime.json", {{"length", 1},
                                  {"loop", true},
                                  {"events",
                                   {{{"time", 0}, {"operation", "Ping"}, {"path", "Bell"}},
                                    {{"time", 0.5}, {"operation", "Pong"}, {"path", "Bell"}},
                                    {{"time", 0.5}, {"operation", "Nobody"}}}}});
  ASSERT_TRUE(
      LoadScene({{{"name", "Clock"},
                  {"components", {{{"type", "Animation"}, {"clip", "chime"}}}},
                  {"children", {{{"name", "Bell"}, {"components", {{{"type", "Bell"}}}}}}}}}));
  // These 135 frames end well between the events at 2 s and 2.5 s, so small rounding in the added
  // frame times cannot change the counts.
  Seconds(2.25);
  const Bell* bell = world().Find("Clock")->FindChild("Bell")->GetComponent<Bell>();
  EXPECT_EQ(bell->pings, 3) << "at 0, 1 and 2 s";
  EXPECT_EQ(bell->pongs, 2) << "at 0.5 and 1.5 s";
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "no component takes the event 'Nobody'"));
}

TEST_F(AnimationTest, DefaultClipPlaysOnceAndOtherClipsByName) {
  // Neither clip gives a "length" or "loop": the checks below expect them to end at their last
  // key, 0.5 s, and to play once.
  Write("animations/slide.json",
        {{"tracks", {{{"property", "position"}, {"keys", {{0, {0, 0}}, {0.5, {1, 0}}}}}}}});
  Write("animations/drop.json",
        {{"tracks", {{{"property", "position"}, {"keys", {{0, {1, 0}}, {0.5, {1, -1}}}}}}}});
  // The object is placed at (3,3), away from the clip's first key, so finding it at (0,0) straight
  // after loading proves that the pose was applied before a frame ran.
  ASSERT_TRUE(LoadScene(
      {{{"name", "Title"},
        {"position", {3, 3}},
        {"components", {{{"type", "Animation"}, {"clip", "slide"}, {"clips", {"drop"}}}}}}}));
  Object& title = *world().Find("Title");
  auto* animation = title.GetComponent<Animation>();
  EXPECT_TRUE(animation->IsPlaying("slide"));
  EXPECT_EQ(title.transform().localPosition, Vec3(0, 0, 0)) << "the first pose shows at once";

  Seconds(0.25);
  EXPECT_NEAR(title.transform().localPosition.x, 0.5, 1e-3);
  // Together with the first 0.25 s this makes 0.6 s, past the clip's 0.5 s. The end pose stays,
  // with no return to (3,3).
  Seconds(0.35);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(title.transform().localPosition, Vec3(1, 0, 0));

  EXPECT_TRUE(animation->Play("drop"));
  Seconds(0.6);
  EXPECT_FALSE(animation->isPlaying());
  EXPECT_EQ(title.transform().localPosition, Vec3(1, -1, 0));

  EXPECT_FALSE(animation->Play("ghost"));
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Animation on 'Title' has no clip named 'ghost'"));
  // The message carries no clip name, and it must start playing again after the last clip has
  // ended.
  title.SendMessage("Play");
  EXPECT_TRUE(animation->IsPlaying("slide")) << "the Play operation plays the default clip";
}

TEST_F(AnimationTest, PlaysAutomaticallyOnlyWhenAskedAndFreezesWithGameTime) {
  Write("animations/slide.json",
        {{"tracks", {{{"property", "position"}, {"keys", {{0, {0, 0}}, {0.5, {1, 0}}}}}}}});
  // The x tells the cases apart: 0.5 is half of the slide, 3 the scene's own position because
  // nothing played, and 0 the first key, applied although time stands still. A frozen animation
  // still counts as playing.
  struct Case {
    bool playAutomatically;
    double timeScale;
    float x;
    bool playing;
  };
  for (const Case& c :
       std::vector<Case>{{true, 1, 0.5, true}, {false, 1, 3, false}, {true, 0, 0, true}}) {
    ASSERT_TRUE(LoadScene({{{"name", "Title"},
                            {"position", {3, 3}},
                            {"components",
                             {{{"type", "Animation"},
                               {"clip", "slide"},
                               {"playAutomatically", c.playAutomatically}}}}}}));
    // The world is shared by the cases, so each one sets the scale itself.
    world().time().SetTimeScale(c.timeScale);
    Seconds(0.25);
    const Object& title = *world().Find("Title");
    EXPECT_NEAR(title.transform().localPosition.x, c.x, 1e-3) << c.playAutomatically << c.timeScale;
    EXPECT_EQ(title.GetComponent<Animation>()->isPlaying(), c.playing);
  }
}

}  // namespace
}  // namespace engine
