// The three world level pages: locks drawn from the stored counts, refused and accepted levels,
// paging between the two slides and the back buttons.
#include "game/frontend/WorldLevelPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "game/frontend/DesertLevelSelection.h"
#include "game/frontend/ParkLevelSelection.h"
#include "game/frontend/SnowLevelSelection.h"
#include "tests/game/frontend/PagesScene.h"

namespace {

using engine::Object;

// MakePage fills the raw pointers below for the page it builds. After Fresh they are stale until
// MakePage runs again.
class WorldLevelPageTest : public kstest::PagesScene {
 protected:
  // A world page with its two slides 2000 apart, arrows, dots and twenty locks, started.
  template <class Page>
  Page& MakePage(int lockCount = 20) {
    worlds_ = &Make("ModeSelPage", false);
    panel_ = &Make("LevelsPage");
    set1_ = &Make("Set1", true, panel_);
    set2_ = &Make("Set2", true, panel_);
    set1_->transform().localPosition = {0, 50, 1};
    set2_->transform().localPosition = {2000, 50, 1};
    // Arrows and dots start as \"0101\", the reverse of what the first slide needs, so a page that
    // fails to set them at its start is caught.
    next_ = &Make("NextBtn", false);
    prev_ = &Make("PrevBtn", true);
    dot1_ = &Make("Dot1", false);
    dot2_ = &Make("Dot2", true);
    locks_ = MakeLocks(lockCount);
    auto* page = panel_->AddComponent<Page>();
    page->Set1 = set1_;
    page->Set2 = set2_;
    page->NextBtn = next_;
    page->PrevBtn = prev_;
    page->Dot1 = dot1_;
    page->Dot2 = dot2_;
    page->locks = locks_;
    // A wrong value on purpose: the page has to reset it to 0 when it starts.
    page->Count = 5;
    // For Park this branch is discarded at compile time, so that page type need not have the two
    // members.
    if constexpr (!std::is_same_v<Page, game::ParkLevelSelection>) {
      page->lsPage = panel_;
      page->ModeSelPage = worlds_;
    }
    // The page starts in this frame, so its fields, and the stored count a test wants drawn, must
    // be set before it.
    Frames(1);
    return *page;
  }

  // Any number other than 2 or 3 gives the Park page. The base reference lets one test body drive
  // all three worlds.
  game::WorldLevelPage& MakeWorldPage(int world) {
    if (world == 2) return MakePage<game::SnowLevelSelection>();
    if (world == 3) return MakePage<game::DesertLevelSelection>();
    return MakePage<game::ParkLevelSelection>();
  }

  // Slide 0 or 1, as the arrows and dots show it.
  std::string Controls() const {
    // The order is next, previous, first dot, second dot: \"1010\" is the first slide and \"0101\"
    // the second.
    std::string out;
    for (const Object* o : {next_, prev_, dot1_, dot2_}) out += o->activeSelf() ? '1' : '0';
    return out;
  }

  Object* worlds_ = nullptr;
  Object* panel_ = nullptr;
  Object *set1_ = nullptr, *set2_ = nullptr;
  Object *next_ = nullptr, *prev_ = nullptr, *dot1_ = nullptr, *dot2_ = nullptr;
  std::vector<engine::Handle<engine::UiImage>> locks_;
};

// One character per lock image, '0' for a hidden one: Opened(4) is four zeros and sixteen ones.
// The count must stay within 0 to 20, because a negative length would turn into a huge size and
// throw.
std::string Opened(int count) { return std::string(count, '0') + std::string(20 - count, '1'); }

// Each world's start with its stored count, then one open and one refused level.
struct StartCase {
  int world;
  std::optional<int> stored;  // empty: never written
  int countAfter;
  std::string hiddenLocks;
  // Level numbers run on across the worlds, while the stored count is per world. World 2 begins at
  // 21, so a count of 4 opens levels up to 24 and leaves 25 locked.
  int open, locked;
  std::string scene;  // the open level's scene
};

TEST_F(WorldLevelPageTest, StartDrawsLocksAndChoicesFollowTheCount) {
  const std::vector<StartCase> cases = {
      {1, std::nullopt, 1, Opened(1), 1, 2, "Level1"},  // fresh install
      {2, 4, 4, Opened(4), 24, 25, "Level24"},
      {3, std::nullopt, 1, Opened(1), 41, 42, "Level41"},
      {1, 21, 21, Opened(20), 3, 22, "Level3"},  // a count past the last image
      {1, -3, 1, Opened(1), 1, 2, "Level1"},  // a broken count is repaired: level 1 plays
  };
  // Both key lists are indexed by world number minus one, so their order has to stay Park, Snow,
  // Desert.
  const std::vector<std::string_view> countKeys = {game::keys::kUnlockParkLevels,
                                                   game::keys::kUnlockSnowLevels,
                                                   game::keys::kUnlockDesertLevels};
  const std::vector<std::string_view> selectKeys = {
      game::keys::kSelectParkLevel, game::keys::kSelectSnowLevel, game::keys::kSelectDesertLevel};
  for (const StartCase& c : cases) {
    SCOPED_TRACE("world " + std::to_string(c.world) + " count " + std::to_string(c.countAfter));
    // Worlds come up more than once in the table, so without a new start a selection key or log
    // line from an earlier case would break the checks below.
    Fresh();
    const std::string_view countKey = countKeys[c.world - 1];
    const std::string_view selectKey = selectKeys[c.world - 1];
    // Stored before the page is built, since the count is read as the page starts.
    if (c.stored) prefs_.SetInt(countKey, *c.stored);
    game::WorldLevelPage* page = &MakeWorldPage(c.world);
    // A missing count and -3 are both written back as 1, while 21 is kept although there are only
    // 20 images.
    EXPECT_EQ(prefs_.GetInt(countKey), c.countAfter);
    EXPECT_EQ(Shown(locks_), c.hiddenLocks);
    EXPECT_EQ(page->Count, 0);
    EXPECT_EQ(Controls(), "1010");
    EXPECT_EQ(X(*set2_), 2000) << "the slides stay where the scene put them";

    page->SelectLevel(c.locked);
    // A refused level leaves one log line and nothing else: no stored selection and no scene load.
    EXPECT_EQ(LogCount("level is locked"), 1);
    EXPECT_FALSE(prefs_.HasKey(selectKey));
    EXPECT_FALSE(world().scenes().HasPendingLoad());

    page->SelectLevel(c.open);
    if (c.scene.empty()) {
      EXPECT_EQ(LogCount("level is locked"), 2);
      continue;
    }
    // Still the one line from the refused level, so the accepted one logged no refusal.
    EXPECT_EQ(LogCount("level is locked"), 1);
    EXPECT_EQ(prefs_.GetInt(selectKey), c.open);
    EXPECT_EQ(SceneAfterFrame(), c.scene);
  }
}

TEST_F(WorldLevelPageTest, SnowAndDesertLogTheirCountWhenDrawingLocks) {
  // The count first, then the number of images, at each drawing: at start and on the call.
  auto drawingLines = [] {
    std::vector<std::string> lines;
    // rfind with position 0 matches only at the start of the text, so lines that merely contain
    // these words are left out.
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text.rfind("unlock", 0) == 0 || e.text.rfind("lock length", 0) == 0) {
        EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;
        lines.push_back(e.text);
      }
    return lines;
  };
  // Two drawings of two lines each: the first comes from the start inside MakePage, the second
  // from the explicit CheckSnowLevels call.
  const std::vector<std::string> twice = {"unlock7", "lock length 12", "unlock7", "lock length 12"};
  {
    SCOPED_TRACE("Desert");
    prefs_.SetInt(game::keys::kUnlockDesertLevels, 7);
    MakePage<game::DesertLevelSelection>(12).CheckSnowLevels();
    EXPECT_EQ(drawingLines(), twice);
    // Twelve images with a count of 7: seven hidden, five shown.
    EXPECT_EQ(Shown(locks_), "000000011111");
  }
  // Drops the four Desert lines, which would otherwise be collected again ahead of the Snow ones.
  engine::Log::ClearCapture();
  {
    SCOPED_TRACE("Snow");
    prefs_.SetInt(game::keys::kUnlockSnowLevels, 7);
    MakePage<game::SnowLevelSelection>(12).CheckSnowLevels();
    EXPECT_EQ(drawingLines(), twice);
    EXPECT_EQ(Shown(locks_), "000000011111");
  }
}

TEST_F(WorldLevelPageTest, ParkDrawsLocksWithoutLogging) {
  prefs_.SetInt(game::keys::kUnlockParkLevels, 2);
  game::ParkLevelSelection& page = MakePage<game::ParkLevelSelection>();
  // Raised after the start has already drawn with 2, so five hidden locks can only come from the
  // call below.
  prefs_.SetInt(game::keys::kUnlockParkLevels, 5);
  page.CheckParkLevels();
  EXPECT_EQ(Shown(locks_), Opened(5));
  EXPECT_FALSE(engine::Log::Contains("unlock"));
  EXPECT_FALSE(engine::Log::Contains("lock length"));
}

TEST_F(WorldLevelPageTest, ArrowsSlideBetweenTheTwoSlides) {
  game::SnowLevelSelection& page = MakePage<game::SnowLevelSelection>();
  page.NextClick();
  EXPECT_EQ(LogCount("COUNT===== 1"), 1);
  EXPECT_EQ(Controls(), "0101");
  Seconds(0.05);
  EXPECT_EQ(X(*set2_), 2000) << "the slides wait a tenth of a second";
  // Makes 0.65 s since the press, enough for the short wait and the whole slide movement.
  Seconds(0.6);
  // Both slides move left by 2000: the first from 0 to -2000, the second from 2000 to 0. Height
  // and depth must not change.
  EXPECT_EQ(X(*set1_), -2000);
  EXPECT_EQ(X(*set2_), 0);
  EXPECT_EQ(set1_->transform().localPosition.y, 50);
  EXPECT_EQ(set2_->transform().localPosition.z, 1);

  page.PrevClick();
  EXPECT_EQ(LogCount("COUNT===== 0"), 1);
  EXPECT_EQ(Controls(), "1010");
  Seconds(0.7);
  EXPECT_EQ(X(*set1_), 0);
  EXPECT_EQ(X(*set2_), 2000);
}

TEST_F(WorldLevelPageTest, PressesPastTheLastSlideOnlyCount) {
  game::ParkLevelSelection& page = MakePage<game::ParkLevelSelection>();
  // Moves to the second slide first, so the table below starts from a count of 1 with Set1 at
  // -2000.
  page.NextClick();
  Seconds(0.7);
  struct Press {
    bool next;
    int count;
    float set1;  // where Set1 ends up
  };
  // Only the step from 1 to 0 moves the slides. Going 1 to 2 and back leaves Set1 at -2000, and
  // going 0 to -1 and back leaves it at 0, though the count changes and is logged each time.
  const std::vector<Press> presses = {
      {true, 2, -2000}, {false, 1, -2000}, {false, 0, 0}, {false, -1, 0}, {true, 0, 0}};
  for (const Press& p : presses) {
    SCOPED_TRACE("to count " + std::to_string(p.count));
    if (p.next) {
      page.NextClick();
    } else {
      page.PrevClick();
    }
    Seconds(0.7);
    EXPECT_EQ(page.Count, p.count);
    EXPECT_EQ(X(*set1_), p.set1);
    EXPECT_EQ(engine::Log::Captured().back().text, "COUNT===== " + std::to_string(p.count));
  }
}

TEST_F(WorldLevelPageTest, BackButtonsReturnToTheWorldSelectionExceptOnPark) {
  game::ParkLevelSelection& park = MakePage<game::ParkLevelSelection>();
  // On Park the call changes neither page: the panel stays shown and the world selection stays
  // hidden.
  park.LsBack();
  EXPECT_TRUE(panel_->activeSelf());
  EXPECT_FALSE(worlds_->activeSelf());

  Fresh();
  game::SnowLevelSelection& snow = MakePage<game::SnowLevelSelection>();
  snow.NextClick();
  snow.LsBack();
  EXPECT_FALSE(panel_->activeSelf());
  EXPECT_TRUE(worlds_->activeSelf());
  // Coming back to the same world keeps the slide shown: the start steps do not run again.
  panel_->SetActive(true);
  // Gives the page a frame in which a repeated start would reset the count to 0.
  Frames(1);
  EXPECT_EQ(snow.Count, 1);
  EXPECT_EQ(Controls(), "0101");
}

}  // namespace
