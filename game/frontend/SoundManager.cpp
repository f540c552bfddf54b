#include "game/frontend/SoundManager.h"

#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"

namespace game {
namespace {

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";

}  // namespace

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  t.Field("soundOn", &SoundManager::soundOn);
  t.Field("soundOff", &SoundManager::soundOff);
  t.Operation("CheckSound", &SoundManager::CheckSound);
  t.Operation("SwitchSound", &SoundManager::SwitchSound);
  t.Operation("ButtonClick", &SoundManager::ButtonClick);
}

void SoundManager::Awake() { CheckSound(); }

void SoundManager::CheckSound() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  // A fresh install has no setting yet and must start with sound.
  const std::string value = prefs ? prefs->GetString(keys::kIsSound, kOn) : std::string(kOn);
  engine::AudioListener::SetVolume(value == kOn ? 1.0f : 0.0f);
}

void SoundManager::SwitchSound() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  // Read without a default: an absent setting is not "ON", so the first press writes "ON" and
  // keeps the sound, as the game always has.
  const std::string value = prefs ? prefs->GetString(keys::kIsSound) : std::string();
  const bool turnOff = value == kOn;
  if (prefs) prefs->SetString(keys::kIsSound, turnOff ? kOff : kOn);
  engine::AudioListener::SetVolume(turnOff ? 0.0f : 1.0f);
}

}  // namespace game
