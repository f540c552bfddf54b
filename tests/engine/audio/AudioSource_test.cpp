/*
 * Plays short clips through a source and steps the world in frames of 0.1 s, comparing what the
 * source says about itself with what the audio system lists as playing. The clip lengths are
 * picked to end between two frames or to loop, so the expected answers follow from counting
 * frames, not from listening to a device. The fixture writes the clips before it builds the world,
 * and the world owns the system and the sources that the tests hold by pointer or reference.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioFiles.h"

namespace engine {
namespace {

using Clips = std::vector<std::string>;

// Every case runs with a sound device (the dummy driver of headless runs) and with none: the
// answers about what is playing must not depend on it.
class AudioSourceTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    StaticState::ResetAll();
    audiotest::WriteWav(dir.Audio("kick.wav"), 0.25);
    audiotest::WriteWav(dir.Audio("music.wav"), 0.4);
    world = std::make_unique<World>(WorldConfig{dir.root()});
    audio = &world->AddSystem(std::make_unique<AudioSystem>(AudioSystemConfig{GetParam()}));
  }
  void TearDown() override { world.reset(); }

  // Only for clips SetUp has written, as the result is dereferenced without a check.
  AudioClip Clip(const char* name) { return *audio->Clip(world->content(), name); }
  AudioSource& Source(const char* clipName, bool loop = false) {
    auto* source = world->CreateObject("Speaker").AddComponent<AudioSource>();
    source->clip = Clip(clipName);
    source->loop = loop;
    return *source;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(0.1);
  }

  audiotest::TempContent dir;
  std::unique_ptr<World> world;
  AudioSystem* audio = nullptr;
};

TEST_P(AudioSourceTest, PlaysForTheClipLengthInRealTimeEvenWhenTheGameIsFrozen) {
  for (double timeScale : {1.0, 0.0}) {
    SCOPED_TRACE(timeScale);
    // At scale 0 game time stands still, yet the same frame counts must hold: playback advances by
    // the real 0.1 s of a frame.
    world->time().SetTimeScale(timeScale);
    AudioSource& source = Source("kick");  // 0.25 s, frames of 0.1 s
    source.Play();
    Frames(1);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.1, 1e-6);
    Frames(1);
    EXPECT_EQ(audio->PlayingClips(), Clips{"kick"});
    // The third frame reaches 0.3 s, past the 0.25 s clip. An ended source reports time 0, not the
    // clip's length.
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(audio->PlayingClips(), Clips{});
  }
}

TEST_P(AudioSourceTest, PlayRestartsTheClipFromItsStart) {
  AudioSource& source = Source("kick");
  source.Play();
  Frames(2);
  source.Play();
  EXPECT_EQ(source.time(), 0);
  // 0.2 s since the restart but 0.4 s since the first Play, so the source still plays only if the
  // second Play began again from zero.
  Frames(2);
  EXPECT_TRUE(source.isPlaying());
  Frames(1);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio->playedClips(), (Clips{"kick", "kick"}));
}

TEST_P(AudioSourceTest, ALoopingClipPlaysUntilStopped) {
  AudioSource& source = Source("music", true);  // 0.4 s
  source.Play();
  Frames(50);
  EXPECT_TRUE(source.isPlaying());
  // Twelve whole loops take 4.8 s, which leaves 0.2 s.
  EXPECT_NEAR(source.time(), 0.2, 1e-4);  // 5 s into a 0.4 s loop
  EXPECT_EQ(audio->PlayingClips(), Clips{"music"});
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  Frames(1);
  EXPECT_EQ(audio->PlayingClips(), Clips{});
}

TEST_P(AudioSourceTest, OneShotsSoundOnTopOfTheClipAndStopWithIt) {
  AudioSource& source = Source("music", true);
  source.Play();
  source.PlayOneShot(Clip("kick"));
  Frames(1);
  source.PlayOneShot(Clip("kick"), 0.5f);
  EXPECT_EQ(audio->PlayingClips(), (Clips{"music", "kick", "kick"}));
  // The first kick is now 0.3 s old, the second only 0.2 s.
  Frames(2);  // the first kick has run its 0.25 s
  EXPECT_EQ(source.SoundingClips(), (Clips{"music", "kick"}));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(audio->PlayingClips(), Clips{});
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
  for (bool playOnAwake : {true, false}) {
    SCOPED_TRACE(playOnAwake);
    Object& speaker = world->CreateObject("Speaker");
    // Inactive while the fields are filled in, so that activating the object below is what starts
    // the clip, with playOnAwake already set.
    speaker.SetActive(false);
    auto* source = speaker.AddComponent<AudioSource>();
    source->clip = Clip("music");
    source->loop = true;
    source->playOnAwake = playOnAwake;
    speaker.SetActive(true);
    Frames(1);
    EXPECT_EQ(source->isPlaying(), playOnAwake);
    speaker.SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->PlayingClips(), Clips{});
  }
}

TEST_P(AudioSourceTest, ADisabledSourceRefusesToPlay) {
  AudioSource& source = Source("kick");
  source.SetEnabled(false);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "cannot play 'kick'"));
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Device" : "Silent"; });

}  // namespace
}  // namespace engine
