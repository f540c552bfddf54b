/*
 * Checks the audio system against the mixer itself: temporary objects that play a clip at a point,
 * the master volume, the volume of a single source, and the choice between streaming a long clip
 * and decoding it. Volumes are 0 to 1 in the engine and 0 to 128 in the mixer, and the tests
 * compare the two sides. Those that ask the device are skipped when none is open, while the
 * one-shot tests run regardless. The master volume is static state, so it is reset around each
 * test.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioFiles.h"

namespace engine {
namespace {

using Clips = std::vector<std::string>;
constexpr const char* kNoDevice = "no sound device (is SDL_AUDIODRIVER=dummy set?)";

class AudioSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StaticState::ResetAll();
    audiotest::WriteWav(dir.Audio("button.wav"), 0.25);
    world = std::make_unique<World>(WorldConfig{dir.root()});
    audio = &world->AddSystem(std::make_unique<AudioSystem>());
  }
  void TearDown() override {
    world.reset();
    // The master volume outlives the world, so without this reset a test's setting would still be
    // in force after it.
    StaticState::ResetAll();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(0.1);
  }
  audiotest::TempContent dir;
  std::unique_ptr<World> world;
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSystemTest, OneShotAtAPointPlaysFromATemporaryObjectThatGoesWhenItEnds) {
  Object* player = AudioSystem::PlayClipAtPoint(*world, "button", {3, -2, -10});
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->name, "One shot audio");
  EXPECT_EQ(player->transform().position(), (Vec3{3, -2, -10}));
  // The object removes itself when the clip ends, after which the raw pointer may only be
  // compared. The handle turns false instead of dangling.
  Handle<Object> handle = player;
  Frames(2);  // 0.2 of the clip's 0.25 s
  EXPECT_TRUE(handle);
  EXPECT_EQ(world->Find("One shot audio"), player);
  EXPECT_EQ(audio->PlayingClips(), Clips{"button"});
  Frames(1);
  EXPECT_FALSE(handle);
  EXPECT_EQ(world->Find("One shot audio"), nullptr);
  EXPECT_EQ(audio->PlayingClips(), Clips{});
  EXPECT_EQ(audio->playedClips(), Clips{"button"});
}

TEST_F(AudioSystemTest, OneShotOfAMissingClipLogsAndMakesNothing) {
  EXPECT_EQ(AudioSystem::PlayClipAtPoint(*world, "fanfare", {0, 0, 0}), nullptr);
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "no audio clip named 'fanfare'"));
  EXPECT_EQ(world->Find("One shot audio"), nullptr);
}

TEST_F(AudioSystemTest, OneShotsWorkInAWorldWithoutAnAudioSystem) {
  // No audio system is added here, so the clip's end and the object's removal after 0.3 s must
  // come from the world's frames alone.
  World bare(WorldConfig{dir.root()});
  Handle<Object> player = AudioSystem::PlayClipAtPoint(bare, "button", {0, 0, 0});
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->GetComponent<AudioSource>()->isPlaying());
  for (int i = 0; i < 3; ++i) bare.Frame(0.1);
  EXPECT_FALSE(player);
}

TEST_F(AudioSystemTest, MasterVolumeGovernsTheDeviceAndMusic) {
  if (!audio->deviceOpen()) GTEST_SKIP() << kNoDevice;
  struct Case {
    float set;
    float read;
    int device;
  };
  // Settings are clamped to 0..1 before scaling: 3 reads back as 1 and gives 128, -1 reads back as
  // 0, and 0.5 gives 64.
  const std::vector<Case> cases = {
      {0, 0, 0}, {1, 1, 128}, {0.5f, 0.5f, 64}, {3, 1, 128}, {-1, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    AudioListener::SetVolume(c.set);
    EXPECT_EQ(AudioListener::volume(), c.read);
    EXPECT_EQ(audio->DeviceMasterVolume(), c.device);
    // Passing -1 asks the mixer for its music volume without changing it.
    EXPECT_EQ(Mix_VolumeMusic(-1), c.device);
  }
}

TEST_F(AudioSystemTest, MasterVolumeOutlivesTheWorldAndReachesTheNextDevice) {
  if (!audio->deviceOpen()) GTEST_SKIP() << kNoDevice;
  AudioListener::SetVolume(0);
  // This also destroys the fixture's audio system, so its pointer must not be used from here on.
  world.reset();
  World next(WorldConfig{dir.root()});
  auto& nextAudio = next.AddSystem(std::make_unique<AudioSystem>());
  EXPECT_EQ(AudioListener::volume(), 0);
  EXPECT_EQ(nextAudio.DeviceMasterVolume(), 0);
  // The reset must reach a device that is already open, not just the stored value: 0 becomes 128
  // with no frame in between.
  StaticState::ResetAll();
  EXPECT_EQ(AudioListener::volume(), 1);
  EXPECT_EQ(nextAudio.DeviceMasterVolume(), 128);
}

TEST_F(AudioSystemTest, SourceVolumeFollowsTheFieldOnItsChannel) {
  if (!audio->deviceOpen()) GTEST_SKIP() << kNoDevice;
  auto* source = world->CreateObject("Speaker").AddComponent<AudioSource>();
  source->clip = *audio->Clip(world->content(), "button");
  source->volume = 0.5f;
  source->Play();
  EXPECT_EQ(audio->DeviceVolume(*source), 64);
  // A changed field reaches the channel with the next frame, whereas Play applies the volume at
  // once.
  source->volume = 1;
  Frames(1);
  EXPECT_EQ(audio->DeviceVolume(*source), 128);
  Frames(2);
  EXPECT_EQ(audio->DeviceVolume(*source), -1);  // ended: its channel is free again
}

// Music is long: it is streamed by the mixer instead of decoded whole, which must change nothing a
// player or the game can tell: what plays, for how long, and how loud under the master volume.
TEST_F(AudioSystemTest, LongClipsStreamOneAtATimeAndAnswerAsDecodedOnesDo) {
  if (!audio->deviceOpen()) GTEST_SKIP() << kNoDevice;
  // Both clips are longer than kStreamSeconds, so length alone would let either stream; only the
  // order of the Play calls decides.
  audiotest::WriteWav(dir.Audio("menu_music.wav"), AudioSystem::kStreamSeconds + 1);
  audiotest::WriteWav(dir.Audio("ingame_music.wav"), AudioSystem::kStreamSeconds + 0.5);
  auto speaker = [&](const char* name, const char* clip, bool loop) {
    auto* source = world->CreateObject(name).AddComponent<AudioSource>();
    source->clip = *audio->Clip(world->content(), clip);
    source->loop = loop;
    source->volume = 0.5f;
    source->Play();
    return source;
  };
  AudioListener::SetVolume(0.5f);
  AudioSource* music = speaker("Music", "menu_music", true);
  EXPECT_TRUE(audio->Streams(*music));
  EXPECT_TRUE(Mix_PlayingMusic());
  // DeviceVolume gives the source's own share, 0.5 * 128 = 64, without the master. The music
  // volume below carries both factors: 128 * 0.5 * 0.5 = 32.
  EXPECT_EQ(audio->DeviceVolume(*music), 64);
  EXPECT_EQ(Mix_VolumeMusic(-1), 32);  // the source's half under the master's half

  // The stream is taken: the second long clip is decoded and plays on a channel.
  AudioSource* other = speaker("Other", "ingame_music", false);
  EXPECT_FALSE(audio->Streams(*other));
  EXPECT_EQ(audio->DeviceVolume(*other), 64);
  // A one-shot of a long clip is not the source's own clip: a channel, as one-shots always are.
  music->PlayOneShot(*audio->Clip(world->content(), "ingame_music"));
  EXPECT_EQ(audio->PlayingClips(), (Clips{"menu_music", "ingame_music", "ingame_music"}));

  music->volume = 1;
  AudioListener::SetVolume(1);
  Frames(1);
  EXPECT_EQ(audio->DeviceVolume(*music), 128);
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);

  // At 0.1 s a frame this adds kStreamSeconds + 1 s to the frame already run, enough to end the
  // second source and the one-shot, which are half a second shorter.
  Frames(int(AudioSystem::kStreamSeconds * 10) + 10);  // past both lengths
  EXPECT_TRUE(music->isPlaying());                     // looping
  EXPECT_FALSE(other->isPlaying());
  EXPECT_EQ(audio->PlayingClips(), Clips{"menu_music"});
  EXPECT_TRUE(Mix_PlayingMusic());

  music->Stop();
  EXPECT_FALSE(Mix_PlayingMusic());
  EXPECT_EQ(audio->DeviceVolume(*music), -1);
  // With no stream running the music volume is the master's alone, 1 * 128.
  EXPECT_EQ(Mix_VolumeMusic(-1), 128);
  // Free again: the next long clip of a source's own streams.
  other->Play();
  // The same source and clip were decoded before: the choice is made anew at Play, by whether the
  // stream is free.
  EXPECT_TRUE(audio->Streams(*other));
  other->Stop();
}

}  // namespace
}  // namespace engine
