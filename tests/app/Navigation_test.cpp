// Getting round the menu pages with the real binary, headless: the back key from every page, no
// control that leads nowhere (levels and worlds that are open but not built yet, a next button
// past the last level built), what a locked world or level tells the player, and which world a
// given store lets in. The scripts are in tests/fixtures/navigation, for the design screen; they
// dump the scene at the moments the checks look at.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::ReadText;
using apptest::ScratchDir;
using nlohmann::json;

// Plays tables of scripted runs and compares what each leaves behind with what the table says. A
// test hands Check a list of trips; Check starts one Take per trip on its own thread. Take builds
// a scratch directory with trimmed content and a seeded store, runs the binary once, and returns
// the exit code, log, dump readings and stored values as an Outcome. Check then matches Outcome to
// Trip by position, so the looks and stored lists must be walked in the same order on both sides.
const std::filesystem::path kScripts = std::filesystem::path(KS_FIXTURES_DIR) / "navigation";

using KeyValues = std::vector<std::pair<std::string, std::string>>;

// One thing a dump shows (see apptest::Seen) and what it should be.
struct Look {
  // File name inside the trip's scratch directory; several looks may name the same dump, and each
  // one reads it again.
  std::string dump;
  // Slash-separated object path from the scene root; empty when the question is about the scene
  // itself, as with "scene".
  std::string path;
  std::string what;
  // Compared as text. "absent" and "false" are different answers: an object that is not in the
  // dump against one that is there but switched off.
  std::string expected;
  std::string why;
};

// The tables fill this by position, so a new or moved field shifts the meaning of each brace list
// below.
struct Trip {
  std::string name;
  std::string scene;
  std::string script;
  KeyValues seeded;                  // `kickshot prefs set` before the run
  std::vector<std::string> inOrder;  // fragments the log must hold, in this order
  std::vector<std::string> never;    // fragments it must not hold
  std::vector<Look> looks;
  KeyValues stored;  // `kickshot prefs get` after the run; "" for a key never written
};

// Holds copies only, because the scratch directory and the store are local to Take. seen[i]
// answers looks[i] and stored[k] answers the trip's stored[k].
struct Outcome {
  apptest::BinaryResult result;
  std::string log;
  std::vector<std::string> seen;
  KeyValues stored;
};

// The shipped content as it stood with three Park levels built: the pages' answers to a level that is
// open but not built must not depend on how far the real build list has got.
std::filesystem::path ThreeLevelContent(const std::filesystem::path& dir) {
  const std::filesystem::path content = dir / "content";
  // Needs a directory without a "content" entry: recursive copying alone does not overwrite, so
  // existing files would make it throw. The copy also lets each trip rewrite build.json without
  // touching the shipped one.
  std::filesystem::copy(KS_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  json build = json::parse(ReadText(content / "build.json"));
  json kept = json::array();
  for (const json& scene : build["scenes"]) {
    const std::string name = scene.get<std::string>();
    // A digit must follow "Level", so "LevelSelection" is not taken for a level and stays in the
    // list. The size test keeps name[5] within the name, and the cast is needed because isdigit is
    // undefined for negative char values.
    const bool level = name.rfind("Level", 0) == 0 && name.size() > 5 &&
                       std::isdigit(static_cast<unsigned char>(name[5]));
    // stoi runs only for names that passed the digit test, so it has a number to read. "Level3"
    // gives 3 and is kept, "Level21" gives 21 and is dropped; the other scenes keep their order.
    if (!level || std::stoi(name.substr(5)) <= 3) kept.push_back(name);
  }
  build["scenes"] = kept;
  // The temporary stream closes at the end of this statement, so the whole list is on disk before
  // the binary starts.
  std::ofstream(content / "build.json") << build.dump(2);
  return content;
}

Outcome Take(const Trip& trip) {
  ScratchDir dir;
  // Must come before the run, which gets this copy as its --content instead of KS_CONTENT_DIR.
  const std::filesystem::path content = ThreeLevelContent(dir.path());
  apptest::PrefsDb store(dir / "progress.db", dir.path());
  for (const auto& [key, value] : trip.seeded) store.Set(key, value);
  Outcome out;
  const std::string log = (dir / "run.log").string();
  out.result =
      apptest::RunKickshot({"--headless", "--content", content.string(), "--scene", trip.scene,
                            "--input", (kScripts / trip.script).string(), "--log", log, "--prefs",
                            store.path().string(), "--seconds", "15"},
                           dir.path());
  out.log = ReadText(log);
  // Dumps and store are read here, after the run has ended and while the scratch directory is
  // still in scope.
  for (const Look& look : trip.looks) {
    const std::filesystem::path file = dir / look.dump;
    // A dump the script never reached becomes a null json and still goes through Seen, so seen
    // keeps one entry per look and the indexes in Check stay aligned.
    const json dump = std::filesystem::exists(file) ? json::parse(ReadText(file)) : json();
    out.seen.push_back(apptest::Seen(dump, look.path, look.what));
  }
  // Asks just for the keys the trip lists; the expected values are left for Check to compare.
  for (const auto& [key, value] : trip.stored) out.stored.emplace_back(key, store.Stored(key));
  return out;
}

// Other text may stand between the fragments. An empty list passes, which suits a trip that only
// forbids things.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& fragments) {
  size_t from = 0;
  for (const std::string& f : fragments) {
    const size_t at = log.find(f, from);
    if (at == std::string::npos) {
      ADD_FAILURE() << "'" << f << "' missing, or out of order, in\n" << log;
      // Stops at the first gap, since later fragments have no sensible starting point once one is
      // missing.
      return;
    }
    // Searching resumes behind the match, so a fragment listed twice must occur twice in the log.
    from = at + f.size();
  }
}

// Runs the trips side by side (each starts the binary on a store of its own) and checks each.
void Check(const std::vector<Trip>& trips) {
  std::vector<std::future<Outcome>> started;
  // std::launch::async forces a thread per trip; the default policy could put the work off until
  // get() and run the trips one by one. Capturing t by reference holds because futures from
  // std::async wait in their destructors, even when Check returns early, so no Take outlives
  // trips.
  for (const Trip& t : trips)
    started.push_back(std::async(std::launch::async, [&t] { return Take(t); }));
  for (size_t i = 0; i < trips.size(); ++i) {
    const Trip& trip = trips[i];
    // Waits for this trip and rethrows anything Take threw, such as a json parse error. The checks
    // stay on the test's own thread, where SCOPED_TRACE takes effect.
    const Outcome out = started[i].get();
    SCOPED_TRACE(trip.name + " (" + trip.script + ")");
    // Leaves Check altogether, so trips after a failed run are not examined; the expectations
    // below let the loop go on.
    ASSERT_EQ(out.result.exitCode, 0) << out.result.err;
    ExpectInOrder(out.log, trip.inOrder);
    // Forbidden fragments are sought in this filtered copy, so the lines it leaves out cannot trip
    // " error ". Required fragments are sought in the full log, which is also what a failure
    // prints.
    const std::string gameLog = apptest::WithoutAdNotReadyLines(out.log);
    for (const std::string& f : trip.never)
      EXPECT_EQ(gameLog.find(f), std::string::npos) << "'" << f << "' in\n" << out.log;
    for (size_t l = 0; l < trip.looks.size(); ++l) {
      const Look& look = trip.looks[l];
      EXPECT_EQ(out.seen[l], look.expected)
          << look.why << ": " << look.path << " " << look.what << " in " << look.dump;
    }
    for (size_t k = 0; k < trip.stored.size(); ++k)
      EXPECT_EQ(out.stored[k].second, trip.stored[k].second) << trip.stored[k].first;
  }
}

const std::string kWorlds = "Canvas/ModeSelectionPage";
// Built from kWorlds, which must be defined above it: strings at namespace scope are initialised
// in order within a file. This one and kParkSet1 end in a slash, so a child's name is appended
// directly; the others need one added.
const std::string kCards = kWorlds + "/WorldsFrame/";
const std::string kPark = "Canvas/ParkLevelsPage";
const std::string kParkSet1 = kPark + "/ParkSlides/ParkSet1/";
const std::string kSnow = "Canvas/SnowLevelsPage";
const std::string kNotice = "Canvas/Notice/NoticeBox";
const std::string kNoticeText = kNotice + "/NoticeText";
const std::string kMenu = "Canvas/characterMenu";

class Navigation : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so missing art gives one clear message
  // instead of a failed run per trip.
  void SetUp() override {
    ASSERT_TRUE(apptest::ArtBuilt("icon_clock.png"))
        << "no generated art next to " << KS_BINARY << ": build the 'assets' target";
  }
};

// The first two trips forbid "Loaded scene Level", which matches a level as well as
// LevelSelection. The third starts in LevelSelection and expects that very line, so it cannot
// forbid it. Snow has nothing built because ThreeLevelContent keeps no level above 3.
TEST_F(Navigation, TheBackKeyClosesThePageInFrontAndOnTheMenuAsksToLeave) {
  Check({
      {"from the Park page back to the menu, the exit question and out of it; help and about",
       "MenuScene",
       "back_walk.txt",
       {},
       {"Loaded scene MenuScene",
        "Opening https://play.google.com/store/apps/developer?id=Kickshot+Games"},
       {" error ", "Loaded scene Level"},
       {{"park.json", kPark, "active", "true", "the Park page is open"},
        {"worlds.json", kPark, "active", "false", "back: the Park page goes"},
        {"worlds.json", kWorlds, "active", "true", "and the world selection shows"},
        {"menu.json", kWorlds, "active", "false", "back again: the world selection goes"},
        {"menu.json", kMenu, "active", "true", "and the menu shows"},
        {"menu.json", "Canvas/ExitPanel", "active", "false", "not yet the exit question"},
        {"exit.json", "Canvas/ExitPanel", "active", "true", "back on the menu: leave the game?"},
        {"exit.json", kMenu, "active", "false", "over the menu's content"},
        {"menu_again.json", "Canvas/ExitPanel", "active", "false", "back on it: stay"},
        {"menu_again.json", kMenu, "active", "true", "the menu again"},
        {"help_closed.json", "Canvas/HelpPanel", "active", "false", "back closes help"},
        {"help_closed.json", kMenu, "active", "true", "onto the menu"},
        {"info_closed.json", "Canvas/InfoPanel", "active", "false", "back closes about"},
        {"info_closed.json", kMenu, "active", "true", "onto the menu"}},
       {}},
      {"an open Snow world with no level built: coming soon, and back to the world selection",
       "MenuScene",
       "back_snow.txt",
       {{"Unlock_ParkLevels", "20"}},
       {"Loaded scene MenuScene"},
       {" error ", "Mode  is locked", "Loaded scene Level"},
       {{"worlds.json", kCards + "SnowBtn/SnowWorldLock", "active", "false", "Snow is open"},
        {"worlds.json", kCards + "SnowBtn/ComingSoon", "active", "true", "and says it is to come"},
        {"worlds.json", kCards + "ParkBtn/ComingSoon", "active", "absent", "Park has levels"},
        {"snow.json", kSnow, "active", "true", "its page opens"},
        {"snow.json", kSnow + "/SnowSlides/SnowSet1/SnowLevel1/ComingSoon", "active", "true",
         "its open first level is marked coming soon"},
        {"snow.json", kNoticeText, "Text.text", "Snow levels are coming soon", "and says so"},
        {"back.json", kSnow, "active", "false", "back: the Snow page goes"},
        {"back.json", kWorlds, "active", "true", "onto the world selection"}},
       {{"SelectMode", "2"}}},
      {"the single-list page goes back to the menu",
       "LevelSelection",
       "back_single_list.txt",
       {},
       {"Loaded scene LevelSelection", "Loaded scene MenuScene"},
       {" error "},
       {},
       {}},
  });
}

TEST_F(Navigation, ALevelThatIsNotBuiltLeadsToItsWorldsPageAndStoresNothing) {
  // Shared by both next-button trips, the Desert one included, so it names no world's page; each
  // trip adds its own.
  const std::vector<Look> parkPageSays = {
      {"page.json", "", "scene", "MenuScene", "the next button led to the menu scene"},
      {"page.json", kWorlds, "active", "true", "with the world selection open"},
      {"page.json", kNotice, "active", "true", "and a line on screen"}};
  // Takes the extra looks by value and puts the shared ones in front, so a wrong scene is reported
  // before the details that follow from it.
  auto with = [&parkPageSays](std::vector<Look> more) {
    more.insert(more.begin(), parkPageSays.begin(), parkPageSays.end());
    return more;
  };
  // Both next-button trips win the Level1 scene with one script; the seeded selection decides what
  // comes next. With SelectParkLevel 3 the next is 4, cut from the trimmed list; with
  // SelectDesertLevel 60 nothing follows. An empty SelectParkLevel in the first trip shows that
  // the refused press wrote nothing.
  Check({
      {"a Park level button open by progress but not built",
       "MenuScene",
       "park_not_built.txt",
       {{"Unlock_ParkLevels", "5"}},
       {"level is locked"},
       {" error ", "not in the build list", "Loaded scene Level"},
       {{"soon.json", kPark, "active", "true", "the player stays on the Park page"},
        {"soon.json", kNoticeText, "Text.text", "Level 4 is coming soon", "told why"},
        {"soon.json", kParkSet1 + "ParkLevel4/ComingSoon", "active", "true", "4 is drawn so"},
        {"soon.json", kParkSet1 + "ParkLevel5/ComingSoon", "active", "true", "and 5"},
        {"soon.json", kParkSet1 + "ParkLevel3/ComingSoon", "active", "absent", "3 plays"},
        {"soon.json", kParkSet1 + "ParkLevel3/ParkLevelLock3", "active", "false", "open"},
        {"soon.json", kParkSet1 + "ParkLevel7/ParkLevelLock7", "active", "true", "7 is locked"},
        {"soon.json", kParkSet1 + "ParkLevel7/ComingSoon", "active", "absent", "not to come"},
        {"locked.json", kNoticeText, "Text.text", "Finish level 6 to open level 7",
         "a locked level says what opens it"}},
       {{"SelectParkLevel", ""}, {"SelectMode", "1"}, {"Unlock_ParkLevels", "5"}}},
      {"the complete page's next button after the last Park level built",
       "Level1",
       "next_not_built.txt",
       {{"SelectMode", "1"}, {"SelectParkLevel", "3"}, {"Unlock_ParkLevels", "5"}},
       {"Level Compelted", "Loaded scene MenuScene"},
       {" error ", "not in the build list"},
       with({{"page.json", kPark, "active", "true", "the Park page is open"},
             {"page.json", kNoticeText, "Text.text", "Level 4 is coming soon", "saying why"}}),
       {{"SelectParkLevel", "3"}, {"Unlock_ParkLevels", "5"}}},
      {"the complete page's next button after Level60",
       "Level1",
       "next_not_built.txt",
       {{"SelectMode", "3"},
        {"SelectDesertLevel", "60"},
        {"Unlock_ParkLevels", "20"},
        {"Unlock_SnowLevels", "20"},
        {"Unlock_DesertLevels", "20"},
        {"UnlockModes", "3"}},
       {"Level Compelted", "Loaded scene MenuScene"},
       {" error ", "not in the build list"},
       with({{"page.json", "Canvas/DesertLevelsPage", "active", "true", "the Desert page"},
             {"page.json", kNoticeText, "Text.text", "More levels are coming soon", "why"}}),
       // Completing the twentieth Desert level opens a twenty-first by the unlock rule; the
       // next button itself moves nothing.
       {{"SelectDesertLevel", "60"}, {"SelectMode", "3"}, {"Unlock_DesertLevels", "21"}}},
  });
}

// One script meets three stores, so any difference comes from the seeded progress alone. A refused
// press leaves SelectMode unwritten, while an accepted one stores 2. The middle trip shows that a
// high "UnlockModes" does not open a world by itself.
TEST_F(Navigation, AWorldLooksOpenExactlyWhenAPressOpensIt) {
  const std::string snowLock = kCards + "SnowBtn/SnowWorldLock";
  const std::string desertLock = kCards + "DesertBtn/DesertWorldLock";
  // The 20 here is the same count the last trip seeds in "Unlock_ParkLevels" to get Snow open; the
  // two must change together.
  const std::string why = "Open all 20 Park levels to reach Snow";
  Check({
      {"a fresh install: Snow is shut, and the player is told what opens it",
       "MenuScene",
       "worlds_refused.txt",
       {},
       {"Mode  is locked"},
       {" error "},
       {{"worlds.json", snowLock, "active", "true", "Snow's lock"},
        {"worlds.json", kNoticeText, "Text.text", why, "the rule in the player's words"},
        {"worlds.json", kSnow, "active", "false", "no page"},
        {"worlds.json", kCards + "AllLevelsBtn", "active", "absent",
         "the menu offers no second level list whose locks never open"}},
       {{"SelectMode", ""}}},
      {"\"UnlockModes\" 9 with one Park level hides no lock a press would not open",
       "MenuScene",
       "worlds_refused.txt",
       {{"UnlockModes", "9"}},
       {"Mode  is locked"},
       {" error "},
       {{"worlds.json", snowLock, "active", "true", "Snow still locked"},
        {"worlds.json", desertLock, "active", "true", "Desert too"},
        {"worlds.json", kCards + "ParkBtn/ParkWorldLock", "active", "false", "Park is open"},
        {"worlds.json", kNoticeText, "Text.text", why, "refused with the reason"},
        {"worlds.json", kSnow, "active", "false", "no page"}},
       {{"SelectMode", ""}}},
      {"twenty Park levels open Snow, drawn and pressed alike",
       "MenuScene",
       "worlds_refused.txt",
       {{"Unlock_ParkLevels", "20"}},
       {},
       {" error ", "Mode  is locked"},
       {{"worlds.json", snowLock, "active", "false", "Snow open"},
        {"worlds.json", desertLock, "active", "true", "Desert not"},
        {"worlds.json", kSnow, "active", "true", "and its page opened"}},
       {{"SelectMode", "2"}, {"UnlockModes", "2"}}},
  });
}

}  // namespace
