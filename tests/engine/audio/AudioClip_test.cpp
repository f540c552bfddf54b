/*
 * Loads sound clips by name from a throw-away content folder and checks the length and name they
 * report, or the exact reason a load is refused. The sound files are written before the load,
 * since their bytes are what the length is measured from. The last two tests go through the scene
 * loader instead, where a component's clip field is plain text that has to become a loaded clip or
 * fail the whole build.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioFiles.h"

namespace engine {
namespace {

using audiotest::TempContent;
using audiotest::WavFormat;

TEST(AudioClip, LengthComesFromTheFileHeader) {
  struct Case {
    const char* label;
    double seconds;
    WavFormat format;
  };
  const std::vector<Case> cases = {
      {"mono 16 bit", 0.25, {22050, 1, 16, false}},
      {"stereo 16 bit", 0.5, {44100, 2, 16, false}},
      {"mono 8 bit", 1.0, {8000, 1, 8, false}},
      {"chunk before the samples", 0.75, {11025, 1, 16, true}},
  };
  TempContent dir;
  Content content(dir.root());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    audiotest::WriteWav(dir.Audio("tone.wav"), c.seconds, c.format);
    std::string error;
    auto clip = AudioClip::Load(content, "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "tone");
    // WriteWav rounds to whole sample frames: 0.25 s at 22050 Hz is 5512.5, written as 5513, so
    // the length is about 0.25002 s. The tolerance leaves room for that.
    EXPECT_NEAR(clip->length(), c.seconds, 1e-4);
  }
}

TEST(AudioClip, OggVorbisLengthComesFromItsLastPage) {
  TempContent dir;
  // 66150 samples at 44100 Hz are exactly 1.5 s, so no tolerance is needed.
  audiotest::WriteOggSkeleton(dir.Audio("music.ogg"), 44100, 44100 * 3 / 2);
  std::string error;
  auto clip = AudioClip::Load(Content(dir.root()), "music", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_DOUBLE_EQ(clip->length(), 1.5);
}

TEST(AudioClip, MissingOrBrokenClipsAreRefusedWithTheReason) {
  TempContent dir;
  std::ofstream(dir.Audio("notes.wav")) << "these are not samples";
  // The explicit 12 keeps the zero bytes, which would otherwise end the string early. The RIFF
  // size of 4 covers just "WAVE", so the header is recognised but no chunk follows.
  std::ofstream(dir.Audio("cut.wav"), std::ios::binary) << std::string("RIFF\x04\0\0\0WAVE", 12);
  struct Case {
    const char* name;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"kick", "no audio clip named 'kick'"},
      {"../kick", "no audio clip named '../kick'"},
      {"notes", "audio clip 'notes' cannot be read: neither a WAV nor an Ogg Vorbis file"},
      {"cut", "audio clip 'cut' cannot be read: it has no format chunk"},
  };
  Content content(dir.root());
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClip::Load(content, c.name, error));
    EXPECT_EQ(error, c.problem);
  }
}

class AudioClipField : public ::testing::Test {
 protected:
  void SetUp() override { RegisterAudioTypes(TypeRegistry::Global()); }
  BuildResult Build(const nlohmann::json& source) {
    nlohmann::json scene = {{"objects", {{{"name", "Speaker"}, {"components", {source}}}}}};
    return SceneLoader(world).BuildScene(scene, "Level.json");
  }
  // Declared before the world, which takes its path from it and is destroyed first, while the
  // folder still exists.
  TempContent dir;
  World world{WorldConfig{dir.root()}};
};

TEST_F(AudioClipField, SceneDataNamesTheClip) {
  audiotest::WriteWav(dir.Audio("bounce.wav"), 0.3);
  auto result = Build({{"type", "AudioSource"}, {"clip", "bounce"}, {"loop", true}});
  ASSERT_TRUE(result.ok()) << result.error;
  auto* source = result.roots.at(0)->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip.name(), "bounce");
  EXPECT_NEAR(source->clip.length(), 0.3, 1e-4);
  EXPECT_TRUE(source->loop);
  world.DiscardStaged(*result.roots.at(0));
}

TEST_F(AudioClipField, SceneNamingAMissingClipIsRefused) {
  auto result = Build({{"type", "AudioSource"}, {"clip", "bounce"}});
  EXPECT_FALSE(result.ok());
  EXPECT_NE(result.error.find("Level.json"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("no audio clip named 'bounce'"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace engine
