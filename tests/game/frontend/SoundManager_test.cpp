#include "game/frontend/SoundManager.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/common/Keys.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class SoundManagerTest : public kstest::ServicesFixture {
 protected:
  void Store(const std::optional<std::string>& value) {
    if (value) prefs_.SetString(game::keys::kIsSound, *value);
  }
  game::SoundManager& MakeSwitch() {
    return *world().CreateObject("SoundManager").AddComponent<game::SoundManager>();
  }
  std::string Stored() const { return prefs_.GetString(game::keys::kIsSound, "<absent>"); }
};

struct ApplyCase {
  std::optional<std::string> stored;
  float volume;
};

class SoundManagerApply : public SoundManagerTest,
                          public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(SoundManagerApply, CreatingTheSwitchAppliesTheSavedSetting) {
  const ApplyCase& c = GetParam();
  // The world-flow switch may have left the volume anywhere: creation must override it.
  engine::AudioListener::SetVolume(c.volume == 1 ? 0.0f : 1.0f);
  Store(c.stored);
  MakeSwitch();
  EXPECT_EQ(engine::AudioListener::volume(), c.volume);
  EXPECT_EQ(Stored(), c.stored.value_or("<absent>")) << "applying never writes";
}

// Only exactly "ON" sounds; an absent key is a fresh install and sounds too.
INSTANTIATE_TEST_SUITE_P(StoredValues, SoundManagerApply,
                         ::testing::Values(ApplyCase{std::nullopt, 1}, ApplyCase{"ON", 1},
                                           ApplyCase{"OFF", 0}, ApplyCase{"on", 0},
                                           ApplyCase{"", 0}, ApplyCase{"yes", 0}));

struct SwitchCase {
  std::optional<std::string> stored;
  // The stored value and the volume after each press.
  std::vector<std::pair<std::string, float>> presses;
};

class SoundManagerSwitch : public SoundManagerTest,
                           public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SoundManagerSwitch, SwitchingAlternatesFromWhateverIsStored) {
  const SwitchCase& c = GetParam();
  Store(c.stored);
  game::SoundManager& sound = MakeSwitch();
  const engine::OperationInfo* op = sound.type()->FindOperation("SwitchSound");
  ASSERT_NE(op, nullptr);
  for (const auto& [value, volume] : c.presses) {
    op->call(sound, 0);  // as the scene's sound button calls it
    EXPECT_EQ(Stored(), value);
    EXPECT_EQ(engine::AudioListener::volume(), volume);
  }
}

INSTANTIATE_TEST_SUITE_P(StoredValues, SoundManagerSwitch,
                         ::testing::Values(
                             // A fresh install: the first press writes "ON" and keeps the sound.
                             SwitchCase{std::nullopt, {{"ON", 1}, {"OFF", 0}, {"ON", 1}}},
                             SwitchCase{"ON", {{"OFF", 0}, {"ON", 1}}},
                             SwitchCase{"OFF", {{"ON", 1}, {"OFF", 0}}},
                             SwitchCase{"on", {{"ON", 1}, {"OFF", 0}}}));

TEST_F(SoundManagerTest, SettingSurvivesTheNextSceneAndIsReappliedByTheNextSwitch) {
  Store("ON");
  MakeSwitch().SwitchSound();
  ASSERT_EQ(engine::AudioListener::volume(), 0);
  ASSERT_TRUE(world().scenes().LoadNow("MenuScene"));
  EXPECT_EQ(engine::AudioListener::volume(), 0) << "the volume belongs to the process";
  // Something that writes no key turns sound on behind the switch's back; the next switch
  // silences again.
  engine::AudioListener::SetVolume(1);
  MakeSwitch();
  EXPECT_EQ(engine::AudioListener::volume(), 0);
}

using KeyValue = std::optional<std::variant<int, std::string>>;

std::string Describe(const KeyValue& value) {
  if (!value) return "<absent>";
  if (const int* number = std::get_if<int>(&*value)) return std::to_string(*number);
  return "\"" + std::get<std::string>(*value) + "\"";
}

struct BothCase {
  KeyValue isSound, sound;  // before
  float volume;
  KeyValue isSoundAfter, soundAfter;
};

class SoundManagerBothSwitches : public SoundManagerTest,
                                 public ::testing::WithParamInterface<BothCase> {
 protected:
  void Put(std::string_view key, const KeyValue& value) {
    if (!value) return;
    if (const int* number = std::get_if<int>(&*value)) {
      prefs_.SetInt(key, *number);
    } else {
      prefs_.SetString(key, std::get<std::string>(*value));
    }
  }
  KeyValue Get(std::string_view key) const {
    const std::optional<engine::Prefs::Entry> entry = prefs_.Lookup(key);
    if (!entry) return std::nullopt;
    if (entry->isString) return entry->stringValue;
    return entry->intValue;
  }
};

// The menu's button writes "Sound" alone; whichever press came last must be what a new switch
// applies, and both keys say the same afterwards.
TEST_P(SoundManagerBothSwitches, CreatingTheSwitchFollowsTheMenusLastPress) {
  const BothCase& c = GetParam();
  Put(game::keys::kIsSound, c.isSound);
  Put(game::keys::kSound, c.sound);
  MakeSwitch();
  EXPECT_EQ(engine::AudioListener::volume(), c.volume);
  EXPECT_EQ(Describe(Get(game::keys::kIsSound)), Describe(c.isSoundAfter));
  EXPECT_EQ(Describe(Get(game::keys::kSound)), Describe(c.soundAfter));
}

const KeyValue kAbsent = std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    StoredValues, SoundManagerBothSwitches,
    ::testing::Values(
        // Neither pressed: a fresh install sounds and nothing is written.
        BothCase{kAbsent, kAbsent, 1, kAbsent, kAbsent},
        // The menu muted, on a fresh install or after this switch turned sound on.
        BothCase{kAbsent, 1, 0, "OFF", 1}, BothCase{"ON", 1, 0, "OFF", 1},
        // The menu brought the sound back after this switch muted.
        BothCase{"OFF", 0, 1, "ON", 0}, BothCase{"on", 0, 1, "ON", 0},
        // Agreeing keys stay as they are.
        BothCase{"ON", 0, 1, "ON", 0}, BothCase{"OFF", 1, 0, "OFF", 1},
        // Muted by this switch alone: the menu learns it, so its next press brings sound back.
        BothCase{"OFF", kAbsent, 0, "OFF", 1},
        // A "Sound" the menu's button leaves alone is left alone here too.
        BothCase{"ON", 7, 1, "ON", 7}, BothCase{"OFF", 7, 0, "OFF", 7},
        BothCase{kAbsent, std::string("1"), 1, kAbsent, std::string("1")}));

TEST_F(SoundManagerTest, SwitchingTellsTheMenusSwitchToo) {
  game::SoundManager& sound = MakeSwitch();
  sound.SwitchSound();  // fresh install: "ON", sound kept
  EXPECT_EQ(prefs_.GetInt(game::keys::kSound, -1), 0);
  sound.SwitchSound();
  EXPECT_EQ(prefs_.GetInt(game::keys::kSound, -1), 1);
  // The next scene's switch sees no disagreement and keeps the game silent.
  MakeSwitch();
  EXPECT_EQ(engine::AudioListener::volume(), 0);
  EXPECT_EQ(Stored(), "OFF");
}

TEST(ServicesTypes, SceneDataReachesEveryServiceByItsName) {
  game::RegisterServicesTypes(engine::TypeRegistry::Global());
  struct Case {
    const char* type;
    std::vector<const char*> operations;
  };
  const std::vector<Case> cases = {
      {"SoundManager", {"CheckSound", "SwitchSound", "ButtonClick"}},
      {"HelpTweens", {"NextClick", "PrevClick"}},
      {"HelpPage", {"RePositionIT"}},
      {"RateManager", {"rateGame"}},
      {"MenuBgSound", {}},
      {"ShareManager", {}},
      {"VideoController", {}},
      {"BackGroundManager", {}},
      {"ButtonBase", {}},
  };
  for (const Case& c : cases) {
    const engine::TypeInfo* info = engine::TypeRegistry::Global().Find(c.type);
    ASSERT_NE(info, nullptr) << c.type;
    for (const char* op : c.operations) EXPECT_NE(info->FindOperation(op), nullptr) << op;
  }
}

}  // namespace
