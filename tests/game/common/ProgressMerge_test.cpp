// What an imported progress file does to the store, key by key: the further progress of the two
// stays, choices and switches follow the file, keys this build does not know are added but never
// overwritten, and nothing the file lacks is touched.
#include "game/common/ProgressMerge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/common/Assists.h"
#include "game/common/Keys.h"
#include "game/common/Stars.h"

namespace {

using engine::Prefs;
using game::MergeRule;
using Value = std::variant<int, std::string>;

Prefs::Entry Entry(const std::string& key, const Value& value) {
  if (const int* number = std::get_if<int>(&value)) return {key, false, *number, ""};
  return {key, true, 0, std::get<std::string>(value)};
}

std::string Shown(const Prefs::Entry& e) {
  return e.isString ? Prefs::Quoted(e.stringValue) : std::to_string(e.intValue);
}

TEST(ProgressMerge, EachKeyKeepsTheFurtherProgressOrTakesTheFilesChoice) {
  struct Case {
    std::string key;
    std::optional<Value> stored;  // nothing: the store never held the key
    Value imported;
    Value kept;
  };
  const std::vector<Case> cases = {
      // Counts and totals: the larger number, whichever side holds it.
      {"Unlock_ParkLevels", 12, 4, 12},
      {"Unlock_ParkLevels", 4, 12, 12},
      {"Unlock_ParkLevels", std::nullopt, 4, 4},
      {"Unlock_SnowLevels", 21, 21, 21},
      {"Unlock_DesertLevels", 0, 1, 1},
      {"UnlockModes", 3, 2, 3},
      {"Unlock_Levels", 1, 2, 2},
      {"TotalScore", 905, 300, 905},
      {"TotalScore", -5, 0, 0},
      // A count an older build left as text counts as its number, as the pages read it.
      {"Unlock_ParkLevels", std::string("9"), 5, std::string("9")},
      {"Unlock_ParkLevels", std::string("3"), 5, 5},
      {"UnlockModes", 2, std::string("3"), std::string("3")},
      // One that is no number loses to one that is; of two that are none, the file's.
      {"Unlock_SnowLevels", std::string("lots"), 2, 2},
      {"Unlock_SnowLevels", 2, std::string("lots"), 2},
      {"Unlock_SnowLevels", std::string("lots"), std::string("many"), std::string("many")},
      // Locks: open on either side stays open.
      {"isMode2Lock", std::string("false"), std::string("true"), std::string("false")},
      {"isMode2Lock", std::string("true"), std::string("false"), std::string("false")},
      {"isMode3Lock", std::nullopt, std::string("false"), std::string("false")},
      {"isMode3Lock", std::string("false"), 0, std::string("false")},
      {"IsLevelLockM2L22", std::string("false"), std::string("true"), std::string("false")},
      {"IsLevelLockM1L5", std::string("true"), std::string("false"), std::string("false")},
      // The key a completion writes while "ModeNo" is absent is a lock like the others.
      {"IsLevelLockM0L2", std::string("false"), std::string("FALSE"), std::string("false")},
      {"IsLevelLockM1L5", std::string("locked"), std::string("true"), std::string("true")},
      // Choices, switches and the level in play: the file's, up or down.
      {"SelectMode", 3, 1, 1},
      {"SelectParkLevel", 12, 2, 2},
      {"SelectSnowLevel", 25, 30, 30},
      {"SelectDesertLevel", 0, 41, 41},
      {"SelectLevel", 7, 1, 1},
      {"Sound", 1, 0, 0},
      {"IsSound", std::string("OFF"), std::string("ON"), std::string("ON")},
      {"Score", 40, 0, 0},
      {"Level", 45, 3, 3},
      {"ModeNo", 3, 1, 1},
      // A level's best stars: the better of the two copies' results.
      {"Stars_L7", 1, 3, 3},
      {"Stars_L7", 3, 2, 3},
      {"Stars_L60", std::nullopt, 2, 2},
      {"Stars_L22", std::string("2"), 1, std::string("2")},
      // Hints taken and failed pages seen only grow.
      {"Hints_L5", 1, 3, 3},
      {"FailPages_L5", 4, 2, 4},
      // A best run kept here stays; the file's fills a level that has none.
      {"BestRun_L9", std::string("KS1-MINE"), std::string("KS1-THEIRS"), std::string("KS1-MINE")},
      {"BestRun_L9", std::nullopt, std::string("KS1-THEIRS"), std::string("KS1-THEIRS")},
      // Assists are settings: the file's.
      {"AssistAimSensitivity", 100, 150, 150},
      {"AssistLeftHanded", 1, 0, 0},
      // Keys this build does not know: added, never overwritten.
      {"BestStars_Level3", std::nullopt, 2, 2},
      {"BestStars_Level3", 3, 1, 3},
      {"BestStars_Level3", 1, 3, 1},
      {"unlock_parklevels", 1, 9, 1},
  };
  for (const Case& c : cases) {
    const std::optional<Prefs::Entry> stored =
        c.stored ? std::optional<Prefs::Entry>(Entry(c.key, *c.stored)) : std::nullopt;
    const Prefs::Entry merged = game::MergedValue(stored, Entry(c.key, c.imported));
    EXPECT_EQ(merged.key, c.key);
    EXPECT_EQ(Shown(merged), Shown(Entry(c.key, c.kept)))
        << c.key << ": stored " << (stored ? Shown(*stored) : "nothing") << ", imported "
        << Shown(Entry(c.key, c.imported));
  }
}

TEST(ProgressMerge, EveryKeyTheGameWritesHasARuleOfItsOwn) {
  namespace k = game::keys;
  const std::vector<std::string> known = {
      std::string(k::kSelectMode),
      std::string(k::kSelectParkLevel),
      std::string(k::kSelectSnowLevel),
      std::string(k::kSelectDesertLevel),
      std::string(k::kUnlockParkLevels),
      std::string(k::kUnlockSnowLevels),
      std::string(k::kUnlockDesertLevels),
      std::string(k::kUnlockModes),
      std::string(k::kUnlockLevels),
      std::string(k::kSelectLevel),
      std::string(k::kSound),
      std::string(k::kScore),
      std::string(k::kTotalScore),
      std::string(k::kIsSound),
      std::string(k::kLevel),
      std::string(k::kModeNo),
      std::string(k::kIsMode2Lock),
      std::string(k::kIsMode3Lock),
      k::IsLevelLockKey(1, 2),
      k::IsLevelLockKey(3, 60),
      k::IsLevelLockKey(0, 61),
      k::IsLevelLockKey(2, -1),
      game::StarsKey(1),
      game::StarsKey(60),
      "FailPages_L1",
      "Hints_L60",
      "BestRun_L12",
      std::string(game::kAssistExactPreview),
      std::string(game::kAssistAimSensitivity),
      std::string(game::kAssistLeftHanded),
      std::string(game::kAssistReducedMotion),
  };
  for (const std::string& key : known) {
    EXPECT_NE(game::MergeRuleFor(key), MergeRule::Kept) << key << " has no rule";
  }
}

TEST(ProgressMerge, KeyPatternsMatchWholeNumbersOnly) {
  struct Case {
    std::string key;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"IsLevelLockM2L22", true},   {"IsLevelLockM0L0", true},    {"IsLevelLockM2L-1", true},
      {"IsLevelLockM10L600", true}, {"IsLevelLockM2L", false},    {"IsLevelLockML22", false},
      {"IsLevelLockM2L22x", false}, {"IsLevelLockM2L2 2", false}, {"isLevelLockM2L22", false},
      {"IsLevelLockM-L2", false},   {"IsLevelLockM2X22", false},  {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::MatchesKeyPattern("IsLevelLockM#L#", c.key), c.matches) << c.key;
  }
  EXPECT_TRUE(game::MatchesKeyPattern("TotalScore", "TotalScore"));
  EXPECT_FALSE(game::MatchesKeyPattern("TotalScore", "TotalScore2"));
}

// Two copies each further in a different part of the game: the merge keeps both, writes only
// what changes, leaves the store's other keys alone, and a second import of the file changes
// nothing.
TEST(ProgressMerge, APlanWritesOnlyWhatChangesAndASecondImportNothing) {
  const std::vector<Prefs::Entry> stored = {
      Entry("IsLevelLockM1L5", "false"), Entry("Level", 5),
      Entry("TotalScore", 300),          Entry("Unlock_ParkLevels", 4),
      Entry("isMode2Lock", "false"),     Entry("Sound", 0),
  };
  const std::vector<Prefs::Entry> imported = {
      Entry("IsSound", "OFF"),      Entry("Level", 5),
      Entry("TotalScore", 900),     Entry("Unlock_ParkLevels", 12),
      Entry("isMode2Lock", "true"), Entry("BestStars_Level3", 2),
  };
  const game::MergePlan plan = game::PlanMerge(stored, imported);
  std::string writes;
  for (const Prefs::Entry& e : plan.writes) writes += e.key + "=" + Shown(e) + " ";
  EXPECT_EQ(writes, "IsSound=\"OFF\" TotalScore=900 Unlock_ParkLevels=12 BestStars_Level3=2 ");
  EXPECT_EQ(plan.same, 1u);  // "Level"
  EXPECT_EQ(plan.keptStored, std::vector<std::string>{"isMode2Lock"});
  EXPECT_EQ(plan.unknown, std::vector<std::string>{"BestStars_Level3"});

  std::vector<Prefs::Entry> after = stored;
  for (const Prefs::Entry& e : plan.writes) {
    bool replaced = false;
    for (Prefs::Entry& s : after) {
      if (s.key == e.key) s = e, replaced = true;
    }
    if (!replaced) after.push_back(e);
  }
  const game::MergePlan again = game::PlanMerge(after, imported);
  EXPECT_TRUE(again.writes.empty());
  EXPECT_EQ(again.same + again.keptStored.size(), imported.size());
}

}  // namespace
