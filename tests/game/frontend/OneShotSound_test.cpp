/*
 * Checks a sound that is played once with no lasting object of its own: a temporary player appears
 * where the object tagged as main camera stands, plays the named clip and is gone half a second
 * later, while an unknown clip gives a null player and no sound.
 */
#include "game/frontend/OneShotSound.h"

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class OneShotSoundTest : public kstest::ServicesFixture {
 protected:
  void SetUp() override {
    content_.SilentClip("button");
    ServicesFixture::SetUp();
    audio_ = &AddSilentAudio();
  }

  engine::AudioSystem* audio_ = nullptr;
};

TEST_F(OneShotSoundTest, PlaysOnceAtTheMainCameraAndCleansUp) {
  engine::Object& camera = world().CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform().SetPosition({4, -1, -10});
  engine::Object* player = game::OneShotSound::Play(world(), "button");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->transform().position(), (engine::Vec3{4, -1, -10}));
  EXPECT_EQ(audio_->playedClips(), std::vector<std::string>{"button"});
  // A handle, unlike the raw pointer, can still be asked about the object after it is gone.
  const engine::Handle<engine::Object> temporary = player;
  Seconds(0.5);
  EXPECT_FALSE(temporary) << "the temporary player goes when the clip ends";
}

TEST_F(OneShotSoundTest, AMissingClipPlaysNothing) {
  EXPECT_EQ(game::OneShotSound::Play(world(), "nosuchclip"), nullptr);
  EXPECT_TRUE(audio_->playedClips().empty());
}

}  // namespace
