/*
 * Drives game::Progress through page starts, choices, completions and next presses on a seeded
 * Prefs store, then checks its answers and what the store holds. Start fills the store and Stored
 * reads it back whole, so a stray write fails such a comparison just as a missing one does. The
 * world flow works on "SelectMode", the worlds' select keys and their unlock counts; the
 * picked-object flow works on "ModeNo", "Level" and lock keys holding "false". Both add "Score" to
 * "TotalScore". Creating the world selection or starting a page repairs its count.
 */
#include "game/common/Progress.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <variant>

#include "engine/core/Log.h"
#include "game/common/Levels.h"
#include "tests/support/TempFolder.h"

namespace {

using Value = std::variant<int, std::string>;
// The whole saved progress, as a player's file would hold it.
using Store = std::map<std::string, Value>;

// Takes the base by value, so a start shared by several cases stays as it was. A change replaces
// or adds a key; it cannot remove one.
Store With(Store base, const Store& changes) {
  for (const auto& [key, value] : changes) base[key] = value;
  return base;
}

// The members depend on each other in declaration order: prefs_ opens a file under folder_ and
// progress_ works on prefs_. Reordering them would use a member before it is constructed;
// destruction runs the other way round.
class ProgressTest : public testing::Test {
 protected:
  void SetUp() override {
    // The log is shared by the whole process, so it is reset on both sides of a test; the warning
    // checks would otherwise depend on what ran before.
    engine::Log::Reset();
    engine::Log::SetConsole(false);
  }
  void TearDown() override { engine::Log::Reset(); }

  // Starts from exactly these keys, as an earlier run would have left them.
  void Start(const Store& keys) {
    // Table tests call Start once per case on the same store; without this, keys of the previous
    // case would leak into the next.
    prefs_.Clear();
    for (const auto& [key, value] : keys) {
      // Keeps the type as given: the number 5 and the text "5" are different starting states for
      // the count tests.
      if (const int* number = std::get_if<int>(&value)) {
        prefs_.SetInt(key, *number);
      } else {
        prefs_.SetString(key, std::get<std::string>(value));
      }
    }
  }
  // Reads the store back with types intact. Variants compare their alternative first, so a count
  // left as the text "5" does not equal the number 5.
  Store Stored() const {
    Store store;
    for (const engine::Prefs::Entry& entry : prefs_.List()) {
      store[entry.key] = entry.isString ? Value(entry.stringValue) : Value(entry.intValue);
    }
    return store;
  }

  kstest::TempFolder folder_;
  engine::Prefs prefs_{folder_ / "progress.db"};
  game::Progress progress_{prefs_};
};

// --- world flow ---------------------------------------------------------------------------------

TEST_F(ProgressTest, FreshInstallOpensOnlyParkAndItsFirstLevel) {
  Start({});
  progress_.CreateWorldSelection();
  EXPECT_FALSE(progress_.ChooseWorld(game::kSnowWorld));
  // The refused choice left no "SelectMode"; the one key comes from creating the selection.
  EXPECT_EQ(Stored(), (Store{{"UnlockModes", 1}}));

  EXPECT_TRUE(progress_.ChooseWorld(game::kParkWorld));
  EXPECT_TRUE(progress_.IsWorldPageShown(game::kParkWorld));
  progress_.StartWorldPage(game::kParkWorld);
  EXPECT_FALSE(progress_.ChooseWorldLevel(game::kParkWorld, 2));
  EXPECT_TRUE(progress_.ChooseWorldLevel(game::kParkWorld, 1));
  // Level 2 was refused and level 1 accepted after it, so the select key holds 1, and the page
  // start added Park's count.
  EXPECT_EQ(Stored(), (Store{{"SelectMode", 1},
                             {"SelectParkLevel", 1},
                             {"UnlockModes", 1},
                             {"Unlock_ParkLevels", 1}}));
}

TEST_F(ProgressTest, LevelPagesRefuseLevelsPastTheirWorldsCount) {
  struct Case {
    const char* name;
    Store start;
    int world;
    int level;
    bool accepted;
  };
  // A level is open up to the world's offset plus its count: Snow with 4 open ends at 20 + 4 = 24,
  // so 25 is refused. A first visit counts as 1, which gives Desert 40 + 1 = 41.
  const std::vector<Case> cases = {
      {"Park, first visit: level 1", {}, 1, 1, true},
      {"Park, first visit: level 2", {}, 1, 2, false},
      {"Snow with 4 open: level 24", {{"Unlock_SnowLevels", 4}}, 2, 24, true},
      {"Snow with 4 open: level 25", {{"Unlock_SnowLevels", 4}}, 2, 25, false},
      {"Desert, first visit: level 41", {}, 3, 41, true},
      {"Desert, first visit: level 42", {}, 3, 42, false},
      {"Park count carried past 20", {{"Unlock_ParkLevels", 21}}, 1, 20, true},
      {"no such world", {{"Unlock_ParkLevels", 20}}, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    progress_.StartWorldPage(c.world);
    // Taken after the page start, so the count it may write is not mistaken for something the
    // choice wrote.
    const Store opened = Stored();
    EXPECT_EQ(progress_.ChooseWorldLevel(c.world, c.level), c.accepted);
    const game::WorldInfo* world = game::FindWorld(c.world);
    // The world pointer is null for world 0. That case is a refused one, and the conditional
    // evaluates the dereference only for accepted cases.
    EXPECT_EQ(Stored(),
              c.accepted ? With(opened, {{std::string(world->selectKey), c.level}}) : opened);
    // The page's first start writes 1, and never lowers a count that is there.
    if (world != nullptr) {
      const auto stored = c.start.find(std::string(world->countKey));
      EXPECT_EQ(opened.at(std::string(world->countKey)),
                stored != c.start.end() ? stored->second : Value(1));
    }
  }
}

TEST_F(ProgressTest, SingleListPageOpensOnlyItsFirstLevelForGood) {
  // Park's count of 20 is there to show that the single list does not look at it: level 2 is
  // refused all the same.
  Start({{"Unlock_ParkLevels", 20}});
  progress_.StartSingleListPage();
  EXPECT_FALSE(progress_.ChooseSingleListLevel(2));
  EXPECT_TRUE(progress_.ChooseSingleListLevel(1));
  progress_.CompleteWorldLevel();
  EXPECT_EQ(prefs_.GetInt("Unlock_Levels"), 1) << "nothing raises the single list's count";
  EXPECT_EQ(prefs_.GetInt("SelectLevel"), 1);
}

// The player's road through Park: choose level 1, then complete and press next each time.
TEST_F(ProgressTest, PlayingParkInOrderOpensSnowBeforeLevelTwentyIsPlayed) {
  Start({});
  progress_.CreateWorldSelection();
  ASSERT_TRUE(progress_.ChooseWorld(game::kParkWorld));
  progress_.StartWorldPage(game::kParkWorld);
  ASSERT_TRUE(progress_.ChooseWorldLevel(game::kParkWorld, 1));
  int total = 0;
  // An ASSERT inside this lambda leaves only the lambda, not the test, so the loop below goes on
  // after a fatal failure.
  auto completeAndNext = [&](int level) {
    ASSERT_EQ(progress_.PlayedLevel(), level);
    progress_.ResetScore();
    progress_.AddScore(100);
    // The second AddScore returns the run's score so far, not just the points added: for level 3
    // that is 100 + 3 = 103.
    total += progress_.AddScore(level);
    EXPECT_EQ(progress_.CompleteWorldLevel(), total);
    ASSERT_EQ(progress_.AdvanceToNextLevel(), level + 1);
  };
  // The page start set the count to 1 and 19 completions raise it to 20. Snow opens on that count,
  // so level 20 need not be completed.
  for (int level = 1; level <= 19; ++level) completeAndNext(level);
  EXPECT_EQ(prefs_.GetInt("Unlock_ParkLevels"), 20);
  EXPECT_EQ(progress_.OpenWorldCount(), 2);
  EXPECT_TRUE(progress_.IsWorldPageShown(game::kSnowWorld));

  completeAndNext(20);
  EXPECT_EQ(prefs_.GetInt("Unlock_ParkLevels"), 21);
  // No bound at 20: the next button leads into Snow's first scene while Park stays the world.
  EXPECT_EQ(game::LevelSceneName(*progress_.PlayedLevel()), "Level21");
  EXPECT_EQ(progress_.PlayedWorld()->name, "Park");
  // The level played is now 21 and Park's count is 21 as well, so the unlock rule fires once more
  // for Park and gives 22.
  completeAndNext(21);
  EXPECT_EQ(prefs_.GetInt("Unlock_ParkLevels"), 22);
  EXPECT_EQ(prefs_.GetInt("TotalScore"), total);

  EXPECT_FALSE(progress_.ChooseWorld(game::kDesertWorld));
  EXPECT_TRUE(progress_.ChooseWorld(game::kSnowWorld));
  progress_.StartWorldPage(game::kSnowWorld);
  // Snow has a count of its own, which the page start sets to 1. Having played scene Level21 under
  // Park therefore opens 20 + 1 = 21 here and nothing beyond.
  EXPECT_TRUE(progress_.ChooseWorldLevel(game::kSnowWorld, 21));
  EXPECT_FALSE(progress_.ChooseWorldLevel(game::kSnowWorld, 22));
}

// A completion raises a world's count when its select key equals offset plus count. Snow 23 with 3
// open matches, 20 + 3 = 23, and gives 4; Snow 21 with 5 open does not, as 20 + 5 = 25.
TEST_F(ProgressTest, CompletionOpensTheNextLevelOnlyFromTheHighestOpenOne) {
  struct Case {
    const char* name;
    Store start;
    Store changes;  // every key the completion writes with a new value
  };
  // With these scores a completion ends at 1000 + 300 = 1300, the total the cases below expect.
  const Store park = {{"SelectMode", 1}, {"UnlockModes", 1}, {"Score", 300}, {"TotalScore", 1000}};
  // Park's select key sits one below its count, 19 against 20, so Park's own check stays quiet in
  // the Snow cases. A case that wants it to fire overrides the key with 20.
  const Store snow = {{"SelectMode", 2},    {"UnlockModes", 2},      {"Score", 300},
                      {"TotalScore", 1000}, {"SelectParkLevel", 19}, {"Unlock_ParkLevels", 20}};
  // With nothing but a score stored, Park's select key and count both read 0, and 0 = 0 + 0
  // matches, so its count becomes 1. Snow stays out, because 0 is not 20 + 0. At the largest int
  // the count and total stay put, yet the world rule still sees at least 20 and sets "UnlockModes"
  // to 2.
  const std::vector<Case> cases = {
      {"Park 5 with 5 open",
       With(park, {{"SelectParkLevel", 5}, {"Unlock_ParkLevels", 5}}),
       {{"Unlock_ParkLevels", 6}, {"TotalScore", 1300}}},
      {"replaying Park 3 with 5 open",
       With(park, {{"SelectParkLevel", 3}, {"Unlock_ParkLevels", 5}}),
       {{"TotalScore", 1300}}},
      {"Snow 23 with 3 open",
       With(snow, {{"SelectSnowLevel", 23}, {"Unlock_SnowLevels", 3}}),
       {{"Unlock_SnowLevels", 4}, {"TotalScore", 1300}}},
      {"replaying Snow 21 with 5 open",
       With(snow, {{"SelectSnowLevel", 21}, {"Unlock_SnowLevels", 5}}),
       {{"TotalScore", 1300}}},
      {"Snow 25 with 5 open",
       With(snow, {{"SelectSnowLevel", 25}, {"Unlock_SnowLevels", 5}}),
       {{"Unlock_SnowLevels", 6}, {"TotalScore", 1300}}},
      {"Park 19 opens level 20 and with it Snow",
       With(park, {{"SelectParkLevel", 19}, {"Unlock_ParkLevels", 19}}),
       {{"Unlock_ParkLevels", 20}, {"UnlockModes", 2}, {"TotalScore", 1300}}},
      {"Snow 39 opens level 40 and with it Desert",
       With(snow, {{"SelectSnowLevel", 39}, {"Unlock_SnowLevels", 19}}),
       {{"Unlock_SnowLevels", 20}, {"UnlockModes", 3}, {"TotalScore", 1300}}},
      // Every world is checked, not only the one played: a Park level started but never
      // completed opens its successor when a Snow level is completed.
      {"Snow 22 while Park's select key sits on its count",
       With(snow, {{"SelectParkLevel", 20}, {"SelectSnowLevel", 22}, {"Unlock_SnowLevels", 5}}),
       {{"Unlock_ParkLevels", 21}, {"TotalScore", 1300}}},
      {"nothing stored but a score: Park's absent keys compare equal",
       {{"Score", 50}},
       {{"Unlock_ParkLevels", 1}, {"TotalScore", 50}}},
      // A hand-edited store at the top of the int range stays there rather than wrapping.
      {"counts and total already at the largest int",
       With(park, {{"SelectParkLevel", 2147483647},
                   {"Unlock_ParkLevels", 2147483647},
                   {"TotalScore", 2147483647}}),
       {{"UnlockModes", 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    progress_.CompleteWorldLevel();
    // Compares the whole store, so a case also proves that the keys it does not list, "Score"
    // among them, keep their values.
    EXPECT_EQ(Stored(), With(c.start, c.changes));
  }
}

TEST_F(ProgressTest, NextAndRetryFollowTheWorldInSelectMode) {
  struct Case {
    Store start;
    std::optional<int> retry;  // PlayedLevel: what retry and the level label use
    std::optional<int> next;   // what the next button stores and loads
  };
  // No case stores an unlock count, so the next button is seen to step on without asking whether
  // the level is open. An absent "SelectMode" or a world number outside the table gives no level
  // at all, even with a select key present.
  const std::vector<Case> cases = {
      {{{"SelectMode", 1}, {"SelectParkLevel", 7}}, 7, 8},
      {{{"SelectMode", 1}, {"SelectParkLevel", 20}}, 20, 21},
      {{{"SelectMode", 2}, {"SelectSnowLevel", 30}, {"SelectParkLevel", 4}}, 30, 31},
      {{{"SelectMode", 3}, {"SelectDesertLevel", 45}}, 45, 46},
      {{{"SelectParkLevel", 7}}, std::nullopt, std::nullopt},
      {{{"SelectMode", 4}, {"SelectParkLevel", 7}}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.start));
    Start(c.start);
    EXPECT_EQ(progress_.PlayedLevel(), c.retry);
    // Asking for the played level must not write; retry and the label can do so freely.
    EXPECT_EQ(Stored(), c.start);
    EXPECT_EQ(progress_.AdvanceToNextLevel(), c.next);
    // Null in the cases without a world, so it is dereferenced below only when a next level is
    // expected. Asking after the advance is fine, because that leaves "SelectMode" alone.
    const game::WorldInfo* world = progress_.PlayedWorld();
    EXPECT_EQ(Stored(),
              c.next ? With(c.start, {{std::string(world->selectKey), *c.next}}) : c.start);
  }
}

TEST_F(ProgressTest, WorldSelectionAppliesTheWorldRuleAndRefusesClosedWorlds) {
  struct Case {
    const char* name;
    Store start;
    int openWorlds;  // "UnlockModes" once the selection is created
    int world;
    bool accepted;
    bool pageShown;
  };
  // Creating the selection raises "UnlockModes" from the level counts: Park at 20 gives 2, and
  // Snow at 20 as well gives 3. ChooseWorld goes by that number, while a page also needs 20 open
  // in the world before it, which is how the last case is accepted without its page.
  const std::vector<Case> cases = {
      {"fresh install, Snow", {}, 1, 2, false, false},
      {"Park 20 open", {{"Unlock_ParkLevels", 20}}, 2, 2, true, true},
      {"Park 20 open, Desert", {{"Unlock_ParkLevels", 20}}, 2, 3, false, false},
      {"Park and Snow 20 open",
       {{"Unlock_ParkLevels", 20}, {"Unlock_SnowLevels", 20}},
       3,
       3,
       true,
       true},
      // The rule only ever raises; a stored 3 stays whatever the counts say, and the world is
      // accepted although its page stays closed.
      {"UnlockModes 3 with Park short of 20",
       {{"UnlockModes", 3}, {"Unlock_ParkLevels", 5}},
       3,
       2,
       true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    progress_.CreateWorldSelection();
    EXPECT_EQ(progress_.OpenWorldCount(), c.openWorlds);
    EXPECT_EQ(progress_.ChooseWorld(c.world), c.accepted);
    // A refusal leaves the key absent, which GetInt reads as 0.
    EXPECT_EQ(prefs_.GetInt("SelectMode"), c.accepted ? c.world : 0);
    // The page is asked for only after an accepted choice; for refused worlds the expected value
    // is simply false.
    EXPECT_EQ(c.accepted && progress_.IsWorldPageShown(c.world), c.pageShown);
  }
}

// A count the store holds in a form no page writes: as text, below 1, or text that is no number.
struct CountCase {
  const char* name;
  std::optional<Value> stored;  // empty: never written
  int before;                   // the count readers see before the page starts
  int after;                    // the number stored once the page has started
  bool warned;                  // a warning naming the key
};

// Text counts only if the whole of it is a number that fits an int, so " 5" and "5 levels" read as
// 0. Whatever reads below 1 is stored as 1. A warning is due whenever something stored had to be
// replaced, even "1" by 1, but not when the key was absent.
const std::vector<CountCase> kCountCases = {
    {"never written", std::nullopt, 0, 1, false},
    {"a number", 5, 5, 5, false},
    {"a number as text", std::string("5"), 5, 5, true},
    {"one as text", std::string("1"), 1, 1, true},
    {"zero", 0, 0, 1, true},
    {"negative", -3, 0, 1, true},
    {"negative as text", std::string("-3"), 0, 1, true},
    {"text that is no number", std::string("five"), 0, 1, true},
    {"a number with a space", std::string(" 5"), 0, 1, true},
    {"a number and more", std::string("5 levels"), 0, 1, true},
    {"empty text", std::string(""), 0, 1, true},
    {"beyond int", std::string("99999999999"), 0, 1, true},
};

// Without a value the store stays empty, so the key is absent rather than present and blank.
Store Holding(std::string_view key, const std::optional<Value>& value) {
  Store store;
  if (value) store[std::string(key)] = *value;
  return store;
}

TEST_F(ProgressTest, LevelPagesRepairCountsSoTheFirstLevelAlwaysPlays) {
  for (const game::WorldInfo& world : game::Worlds()) {
    for (const CountCase& c : kCountCases) {
      SCOPED_TRACE(std::string(world.name) + ": " + c.name);
      // Captured warnings pile up over the loop; one left by an earlier case with the same key
      // would satisfy the check for this one.
      engine::Log::ClearCapture();
      Start(Holding(world.countKey, c.stored));
      // Before the page starts, a count held as text already reads as its number.
      EXPECT_EQ(progress_.LevelCount(world.number), c.before);
      // Holds even where the count reads 0, so the world's first level does not depend on the page
      // having repaired the count.
      EXPECT_TRUE(progress_.IsWorldLevelOpen(world.number, world.offset + 1));

      progress_.StartWorldPage(world.number);
      // One key and a number: the repair replaces text under the same key and touches no other.
      EXPECT_EQ(Stored(), (Store{{std::string(world.countKey), c.after}}));
      // The key is searched for with its quotes, as the message prints it, so a longer key that
      // merely contains this one would not match.
      EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning,
                                      "\"" + std::string(world.countKey) + "\""),
                c.warned);
      EXPECT_EQ(progress_.LevelCount(world.number), c.after);
      // The repaired count is the exact limit: for Snow with 5, level 25 is accepted and 26
      // refused.
      EXPECT_TRUE(progress_.ChooseWorldLevel(world.number, world.offset + c.after));
      EXPECT_FALSE(progress_.ChooseWorldLevel(world.number, world.offset + c.after + 1));
    }
  }
}

TEST_F(ProgressTest, WorldSelectionRepairsItsCountAndParkAlwaysOpens) {
  for (const CountCase& c : kCountCases) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCapture();
    Start(Holding("UnlockModes", c.stored));
    // Park is accepted even before the selection has looked at the count.
    EXPECT_TRUE(progress_.ChooseWorld(game::kParkWorld));
    progress_.CreateWorldSelection();
    // No level counts are stored here, so the world rule raises nothing and the value seen is
    // purely the repair's.
    EXPECT_EQ(Stored(), (Store{{"UnlockModes", c.after}, {"SelectMode", 1}}));
    EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Warning, "\"UnlockModes\""), c.warned);
    // Only the cases that end at 5 let Snow in. Nothing caps the number at the three worlds, and
    // ChooseWorld does not ask for Park's count.
    EXPECT_EQ(progress_.ChooseWorld(game::kSnowWorld), c.after >= 2);
  }
}

TEST_F(ProgressTest, TheWarningNamesTheKeyAndWhatItHeld) {
  // One value of each kind: text that is a number keeps its value, text that is not becomes 1. The
  // line break in the second shows that the warning prints the text escaped, as a backslash and an
  // n, and so stays on one line.
  Start({{"Unlock_SnowLevels", std::string("4")}, {"Unlock_Levels", std::string("a\nb")}});
  progress_.StartWorldPage(game::kSnowWorld);
  progress_.StartSingleListPage();
  EXPECT_TRUE(engine::Log::Contains(
      engine::LogLevel::Warning,
      "Progress: \"Unlock_SnowLevels\" held \"4\" as text; it now holds the number 4"));
  EXPECT_TRUE(engine::Log::Contains(
      engine::LogLevel::Warning,
      "Progress: \"Unlock_Levels\" held \"a\\nb\", which is no count; it now holds the number 1"));
  EXPECT_EQ(Stored(), (Store{{"Unlock_SnowLevels", 4}, {"Unlock_Levels", 1}}));
}

// "SelectMode" and the select key are text here too, so PlayedLevel has to read them in the same
// way as the counts.
TEST_F(ProgressTest, CountsHeldAsTextTakePartInTheRules) {
  // An older build's text counts: the world rule and the unlock rule read them as numbers.
  Start({{"Unlock_ParkLevels", std::string("20")},
         {"SelectMode", std::string("1")},
         {"SelectParkLevel", std::string("20")}});
  progress_.CreateWorldSelection();
  EXPECT_EQ(progress_.OpenWorldCount(), 2);
  EXPECT_TRUE(progress_.IsWorldOpen(game::kSnowWorld));
  EXPECT_EQ(progress_.PlayedLevel(), 20);
  // Text on both sides still compares as 20 = 0 + 20, so the count goes up to 21.
  progress_.CompleteWorldLevel();
  EXPECT_EQ(prefs_.GetInt("Unlock_ParkLevels"), 21);
}

TEST_F(ProgressTest, AWorldShowsOpenExactlyWhenItOpens) {
  struct Case {
    const char* name;
    Store start;
    std::string open;  // Park, Snow, Desert: '1' open
  };
  // Past Park, a world needs both "UnlockModes" to reach its number and 20 open levels in the
  // world just before it. That second check looks one world back only: with Park at 5 and Snow at
  // 20, Snow is closed and Desert open, hence "101".
  const std::vector<Case> cases = {
      {"fresh install", {}, "100"},
      {"Park 20 open", {{"UnlockModes", 2}, {"Unlock_ParkLevels", 20}}, "110"},
      {"everything",
       {{"UnlockModes", 3}, {"Unlock_ParkLevels", 21}, {"Unlock_SnowLevels", 20}},
       "111"},
      // A count of worlds that nothing played backs opens no page, so it opens no world.
      {"UnlockModes 9, nothing played", {{"UnlockModes", 9}}, "100"},
      {"UnlockModes 3, Park short of 20",
       {{"UnlockModes", 3}, {"Unlock_ParkLevels", 5}, {"Unlock_SnowLevels", 20}},
       "101"},
      {"Park 20 open but UnlockModes 1", {{"UnlockModes", 1}, {"Unlock_ParkLevels", 20}}, "100"},
      {"UnlockModes broken", {{"UnlockModes", -1}}, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    std::string open;
    for (int world : {game::kParkWorld, game::kSnowWorld, game::kDesertWorld}) {
      open += progress_.IsWorldOpen(world) ? '1' : '0';
    }
    EXPECT_EQ(open, c.open);
    // Numbers on either side of the three worlds have to answer closed, whatever "UnlockModes"
    // holds, 9 included.
    EXPECT_FALSE(progress_.IsWorldOpen(0));
    EXPECT_FALSE(progress_.IsWorldOpen(4));
  }
}

TEST_F(ProgressTest, EveryCompletionAddsTheScoreToTheTotalAlsoOnRepeats) {
  const std::vector<std::pair<const char*, std::function<void(game::Progress&)>>> flows = {
      {"world flow", [](game::Progress& p) { p.CompleteWorldLevel(); }},
      {"picked-object flow", [](game::Progress& p) { p.CompleteModeLevel(); }},
  };
  for (const auto& [name, complete] : flows) {
    SCOPED_TRACE(name);
    // Holds the keys of both flows, so the same start serves either. The world flow completes
    // level 3 three times over; the picked-object flow moves "Level" on with each completion.
    Start({{"SelectMode", 1}, {"SelectParkLevel", 3}, {"ModeNo", 1}, {"Level", 3}});
    for (int points : {150, 200, 0}) {
      // A completion leaves "Score" standing. Without the reset the three rounds would add 150,
      // 350 and 350 instead of 150, 200 and 0.
      progress_.ResetScore();
      progress_.AddScore(points);
      complete(progress_);
    }
    EXPECT_EQ(prefs_.GetInt("TotalScore"), 350);
  }
}

// --- picked-object flow -------------------------------------------------------------------------

TEST_F(ProgressTest, ModesOpenOnlyWhenTheirLockReadsFalse) {
  struct Case {
    Store start;
    int mode;
    bool accepted;
  };
  // Mode 1 has no lock. The others open on the exact text "false" under the exact key: "False",
  // the number 0 and a key spelled "IsMode2Lock" all leave them closed, and a mode 4 does not
  // exist.
  const std::vector<Case> cases = {
      {{}, 1, true},
      {{}, 2, false},
      {{}, 3, false},
      {{{"isMode2Lock", "false"}}, 2, true},
      {{{"isMode2Lock", "false"}}, 3, false},
      {{{"isMode2Lock", "false"}, {"isMode3Lock", "false"}}, 3, true},
      {{{"isMode2Lock", "False"}}, 2, false},
      {{{"isMode2Lock", "true"}}, 2, false},
      {{{"isMode2Lock", 0}}, 2, false},
      {{{"IsMode2Lock", "false"}}, 2, false},
      {{{"isMode2Lock", "false"}, {"isMode3Lock", "false"}}, 4, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.start) + " mode " + std::to_string(c.mode));
    // 9 is no mode, so finding it afterwards proves that a refused choice wrote nothing.
    Start(With(c.start, {{"ModeNo", 9}}));
    EXPECT_EQ(progress_.ChooseMode(c.mode), c.accepted);
    EXPECT_EQ(prefs_.GetInt("ModeNo"), c.accepted ? c.mode : 9);
  }
}

TEST_F(ProgressTest, PickingALevelShiftsItByTheChosenMode) {
  struct Case {
    std::optional<int> modeNo;
    int local;
    int level;
  };
  // Modes 2 and 3 shift by 20 and 40, so local 5 in mode 2 is 25 and local 20 in mode 3 is 60. An
  // absent number, and numbers outside the modes such as 0 and 7, shift by nothing.
  const std::vector<Case> cases = {
      {std::nullopt, 5, 5}, {1, 5, 5}, {2, 5, 25}, {3, 20, 60}, {0, 3, 3}, {7, 5, 5},
  };
  for (const Case& c : cases) {
    // The -1 only labels an absent "ModeNo" in the trace.
    SCOPED_TRACE(c.modeNo.value_or(-1));
    Start(c.modeNo ? Store{{"ModeNo", *c.modeNo}} : Store{});
    EXPECT_EQ(progress_.PickLevel(c.local), c.level);
    EXPECT_EQ(prefs_.GetInt("Level"), c.level);
    EXPECT_EQ(game::LevelSceneName(c.level), "Level" + std::to_string(c.level));
  }
}

TEST_F(ProgressTest, CompletingAModeLevelOpensTheNextLevelAndMode) {
  struct Case {
    const char* name;
    Store start;
    Store changes;
  };
  // The lock key written combines "ModeNo" with the new level, so level 20 of mode 1 writes M1L21
  // and not a mode 2 key. Levels 40 and 60 write both mode locks, not just the latest.
  // "TotalScore" is missing from a case's changes where 5 + 0 leaves it at 5.
  const std::vector<Case> cases = {
      {"level 7 of mode 1",
       {{"ModeNo", 1}, {"Level", 7}},
       {{"Level", 8}, {"TotalScore", 0}, {"IsLevelLockM1L8", "false"}}},
      {"level 20 of mode 1 opens mode 2",
       {{"ModeNo", 1}, {"Level", 20}, {"Score", 80}},
       {{"Level", 21},
        {"TotalScore", 80},
        {"IsLevelLockM1L21", "false"},
        {"isMode2Lock", "false"}}},
      {"level 40 of mode 2 opens mode 3",
       {{"ModeNo", 2}, {"Level", 40}, {"TotalScore", 5}},
       {{"Level", 41},
        {"IsLevelLockM2L41", "false"},
        {"isMode2Lock", "false"},
        {"isMode3Lock", "false"}}},
      {"level 60 names a level 61",
       {{"ModeNo", 3}, {"Level", 60}, {"TotalScore", 5}},
       {{"Level", 61},
        {"IsLevelLockM3L61", "false"},
        {"isMode2Lock", "false"},
        {"isMode3Lock", "false"}}},
      {"ModeNo absent writes the key of mode 0",
       {{"Level", 4}, {"TotalScore", 5}},
       {{"Level", 5}, {"IsLevelLockM0L5", "false"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    // The return value is the new "Level". at() throws on a missing key, so every case has to list
    // "Level" among its changes.
    EXPECT_EQ(progress_.CompleteModeLevel(), std::get<int>(c.changes.at("Level")));
    EXPECT_EQ(Stored(), With(c.start, c.changes));
  }
}

TEST_F(ProgressTest, LevelPageDrawsLocksFromTheKeysOfTheChosenMode) {
  struct Case {
    const char* name;
    Store start;
    int local;
    bool locked;
  };
  // The page turns the local number into the global one before it builds the key: local 2 in mode
  // 2 looks up M2L22. Local 1 is drawn open without a key, and an absent "ModeNo" reads the keys
  // of mode 1.
  const std::vector<Case> cases = {
      {"ModeNo absent, first level", {{"IsLevelLockM1L2", "false"}}, 1, false},
      {"ModeNo absent, second level", {{"IsLevelLockM1L2", "false"}}, 2, true},
      {"mode 1, opened level", {{"ModeNo", 1}, {"IsLevelLockM1L8", "false"}}, 8, false},
      {"mode 1, the level after", {{"ModeNo", 1}, {"IsLevelLockM1L8", "false"}}, 9, true},
      {"mode 2, opened level", {{"ModeNo", 2}, {"IsLevelLockM2L22", "false"}}, 2, false},
      {"mode 2, opened under mode 1 only", {{"ModeNo", 2}, {"IsLevelLockM1L22", "false"}}, 2, true},
      {"mode 2, key holds another word", {{"ModeNo", 2}, {"IsLevelLockM2L22", "true"}}, 2, true},
      {"mode 3, first level", {{"ModeNo", 3}}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    EXPECT_EQ(progress_.IsLevelDrawnLocked(c.local), c.locked);
  }
}

// The player's road through mode 1: every completed level shows the next one open on the page.
TEST_F(ProgressTest, PlayingModeOneThroughOpensModeTwo) {
  Start({});
  ASSERT_TRUE(progress_.ChooseMode(1));
  for (int local = 1; local <= game::kLevelsPerWorld; ++local) {
    ASSERT_FALSE(progress_.IsLevelDrawnLocked(local)) << local;
    // The page ends at 20, so for the last level there is no next one to check; the second half of
    // the condition lets it through.
    ASSERT_TRUE(progress_.IsLevelDrawnLocked(local + 1) || local == game::kLevelsPerWorld);
    ASSERT_EQ(progress_.PickLevel(local), local);
    ASSERT_EQ(progress_.CompleteModeLevel(), local + 1);
    // Checked in every round, so mode 2 opening before level 20 is completed fails as surely as
    // its not opening at all.
    ASSERT_EQ(progress_.IsModeOpen(2), local == game::kLevelsPerWorld);
  }
  ASSERT_TRUE(progress_.ChooseMode(2));
  EXPECT_FALSE(progress_.IsLevelDrawnLocked(1));
  // The last completion wrote its key under mode 1, so nothing in mode 2 is open yet except the
  // first level, which needs no key.
  EXPECT_TRUE(progress_.IsLevelDrawnLocked(2));
  EXPECT_EQ(progress_.PickLevel(1), 21);
  EXPECT_FALSE(progress_.IsModeOpen(3));
}

}  // namespace
