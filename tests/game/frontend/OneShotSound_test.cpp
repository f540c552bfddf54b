#include "game/frontend/OneShotSound.h"

#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class OneShotSoundTest : public kstest::ServicesFixture {
 protected:
  void SetUp() override {
    ServicesFixture::SetUp();
    std::filesystem::create_directories(content_ / "audio");
    WriteSilence(content_ / "audio/button.wav");
    audio_ =
        &world().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
  }

  // A tenth of a second of 8 kHz 8-bit mono silence.
  static void WriteSilence(const std::filesystem::path& file) {
    const uint32_t rate = 8000, samples = 800;
    std::ofstream out(file, std::ios::binary);
    auto put = [&out](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xff));
    };
    out << "RIFF";
    put(36 + samples, 4);
    out << "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate, 4);  // bytes a second
    put(1, 2);     // block size
    put(8, 2);     // bits a sample
    out << "data";
    put(samples, 4);
    for (uint32_t i = 0; i < samples; ++i) out.put(static_cast<char>(0x80));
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
  const engine::Handle<engine::Object> temporary = player;
  Seconds(0.5);
  EXPECT_FALSE(temporary) << "the temporary player goes when the clip ends";
}

TEST_F(OneShotSoundTest, AMissingClipPlaysNothing) {
  EXPECT_EQ(game::OneShotSound::Play(world(), "nosuchclip"), nullptr);
  EXPECT_TRUE(audio_->playedClips().empty());
}

}  // namespace
