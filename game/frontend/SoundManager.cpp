#include "game/frontend/SoundManager.h"

#include <optional>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Keys.h"
#include "game/frontend/MenuHandler.h"
#include "game/frontend/PageControls.h"

namespace game {
namespace {

constexpr std::string_view kOn = "ON";
constexpr std::string_view kOff = "OFF";
// The world-flow menu's values of "Sound".
constexpr int kMenuOn = 0;
constexpr int kMenuMuted = 1;

// "Sound" when it holds one of the menu's two values; empty when absent or anything else (the
// menu's button leaves other values alone, and so does this switch).
std::optional<int> MenuSwitch(const engine::Prefs& prefs) {
  const std::optional<engine::Prefs::Entry> entry = prefs.Lookup(keys::kSound);
  if (!entry || entry->isString) return std::nullopt;
  if (entry->intValue != kMenuOn && entry->intValue != kMenuMuted) return std::nullopt;
  return entry->intValue;
}

}  // namespace

void SoundManager::Reflect(engine::TypeBuilder<SoundManager>& t) {
  t.Field("soundOn", &SoundManager::soundOn);
  t.Field("soundOff", &SoundManager::soundOff);
  t.Operation("CheckSound", &SoundManager::CheckSound);
  t.Operation("SwitchSound", &SoundManager::SwitchSound);
  t.Operation("ButtonClick", &SoundManager::ButtonClick);
}

void SoundManager::Awake() { CheckSound(); }

void SoundManager::Start() {
  // The menu's button comes up with the faces its scene gives it; once the setting is applied
  // it must show what the player hears, or the next press does the opposite of what it shows.
  MenuHandler* menu = world().FindObjectOfType<MenuHandler>();
  if (!menu) return;
  const bool on = engine::AudioListener::volume() > 0;
  pages::SetShown(menu->SoundOnBtn, on);
  pages::SetShown(menu->SoundOffBtn, !on);
}

void SoundManager::CheckSound() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  // A fresh install has no setting yet and must start with sound.
  const std::string value = prefs ? prefs->GetString(keys::kIsSound, kOn) : std::string(kOn);
  bool on = value == kOn;
  if (prefs) {
    // The world-flow menu's button writes "Sound" only. When it disagrees with "IsSound", the
    // button was pressed since this switch last wrote (this switch writes both), so the player's
    // last press wins and "IsSound" follows it; the press then holds in every scene and after a
    // restart.
    const std::optional<int> menu = MenuSwitch(*prefs);
    if (menu == kMenuMuted && on) {
      on = false;
      prefs->SetString(keys::kIsSound, kOff);
    } else if (menu == kMenuOn && !on) {
      on = true;
      prefs->SetString(keys::kIsSound, kOn);
    } else if (!prefs->HasKey(keys::kSound) && !on) {
      // Muted by this switch alone: the menu's button must read muted too, or its first press
      // would mute again instead of bringing the sound back.
      prefs->SetInt(keys::kSound, kMenuMuted);
    }
  }
  engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
  engine::Log::Debug(std::string("SoundManager: volume ") + (on ? "1" : "0"));
}

void SoundManager::SwitchSound() {
  engine::Prefs* prefs = engine::Prefs::Instance();
  // Read without a default: an absent setting is not "ON", so the first press writes "ON" and
  // keeps the sound, as the game always has.
  const std::string value = prefs ? prefs->GetString(keys::kIsSound) : std::string();
  const bool turnOff = value == kOn;
  if (prefs) {
    prefs->SetString(keys::kIsSound, turnOff ? kOff : kOn);
    // The menu's switch is told too, so that the two never disagree about this press.
    prefs->SetInt(keys::kSound, turnOff ? kMenuMuted : kMenuOn);
  }
  engine::AudioListener::SetVolume(turnOff ? 0.0f : 1.0f);
}

}  // namespace game
