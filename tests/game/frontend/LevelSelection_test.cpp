// The single-list level page: its own count, the entrance, four slides and the way back.
#include "game/frontend/LevelSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/Keys.h"
#include "tests/game/frontend/PagesScene.h"

namespace {

using engine::Object;

class LevelSelectionTest : public kstest::PagesScene {
 protected:
  // The page starts within this call, on the frame at its end, so a test that needs a certain
  // level count must store it beforehand.
  game::LevelSelection& MakePage() {
    auto* page = Make("LevelSelection").AddComponent<game::LevelSelection>();
    page->title = &Make("title");
    page->BackBtn = &Make("BackBtn");
    engine::Handle<Object>* sets[] = {&page->Set1, &page->Set2, &page->Set3, &page->Set4};
    for (int k = 0; k < 4; ++k) {
      sets_[k] = &Make("Set" + std::to_string(k + 1));
      // The slides stand 2000 apart, at 0, 2000, 4000 and 6000. The height of 10 shows whether a
      // slide movement disturbs y.
      sets_[k]->transform().localPosition = {2000.0f * k, 10, 0};
      *sets[k] = sets_[k];
    }
    // The arrows and dots begin in the opposite state to the one the first slide needs, so
    // "101000" can only come from the page setting all six.
    page->NextBtn = next_ = &Make("NextBtn", false);
    page->PrevBtn = prev_ = &Make("PrevBtn");
    page->Dot1 = dots_[0] = &Make("Dot1", false);
    page->Dot2 = dots_[1] = &Make("Dot2");
    page->Dot3 = dots_[2] = &Make("Dot3");
    page->Dot4 = dots_[3] = &Make("Dot4");
    locks_ = MakeLocks(8);
    page->locks = locks_;
    Frames(1);
    return *page;
  }

  // Next, prev and the four dots, as shown.
  std::string Controls() const {
    std::string out;
    for (const Object* o : {next_, prev_, dots_[0], dots_[1], dots_[2], dots_[3]})
      out += o->activeSelf() ? '1' : '0';
    return out;
  }

  Object* sets_[4] = {};
  Object* dots_[4] = {};
  Object *next_ = nullptr, *prev_ = nullptr;
  std::vector<engine::Handle<engine::UiImage>> locks_;
};

TEST_F(LevelSelectionTest, StartsWithItsOwnCountAndGrowsItsControlsIn) {
  game::LevelSelection& page = MakePage();
  EXPECT_EQ(prefs_.GetInt(game::keys::kUnlockLevels), 1);
  // With a count of 1 only the first lock is hidden.
  EXPECT_EQ(Shown(locks_), "01111111");
  EXPECT_EQ(Controls(), "101000");
  EXPECT_EQ(page.title->transform().localScale.x, 0);
  Seconds(0.75);
  EXPECT_EQ(page.title->transform().localScale.x, 1);
  EXPECT_EQ(sets_[3]->transform().localScale.x, 0) << "the last slide waits until 1 s";
  Seconds(1.0);
  for (Object* o : {page.Set1.Get(), page.Set4.Get(), page.BackBtn.Get()})
    EXPECT_EQ(o->transform().localScale.y, 1) << o->name;
}

TEST_F(LevelSelectionTest, ChoicesFollowTheCount) {
  prefs_.SetInt(game::keys::kUnlockLevels, 500);
  game::LevelSelection& page = MakePage();
  // The count of 500 goes far beyond the eight lock images, so the loop over them must end with
  // the list and not with the count.
  EXPECT_EQ(Shown(locks_), "00000000") << "stops at the last image";
  // 501 is one above the count: it is refused and no choice is stored. 60 lies within the count,
  // so it is stored and its scene is loaded.
  page.SelectLevel(501);
  EXPECT_TRUE(engine::Log::Contains("level is locked"));
  EXPECT_FALSE(prefs_.HasKey(game::keys::kSelectLevel));
  page.SelectLevel(60);
  EXPECT_EQ(prefs_.GetInt(game::keys::kSelectLevel), 60);
  EXPECT_EQ(SceneAfterFrame(), "Level60");
}

TEST_F(LevelSelectionTest, ArrowsWalkTheFourSlides) {
  game::LevelSelection& page = MakePage();
  struct Press {
    bool next;
    int count;
    std::string controls;
    float set1;  // where the first slide ends up
  };
  // The count is not clamped at the last slide. The fourth press makes it 4 while the slides stay
  // at -6000, so the first press back only returns it to 3 and the second one moves them to -4000.
  const std::vector<Press> presses = {
      {true, 1, "110100", -2000},  {true, 2, "110010", -4000},  {true, 3, "010001", -6000},
      {true, 4, "010001", -6000},  // past the end: only the count moves
      {false, 3, "010001", -6000}, {false, 2, "110010", -4000}, {false, 1, "110100", -2000},
      {false, 0, "101000", 0},
  };
  for (const Press& p : presses) {
    SCOPED_TRACE("to count " + std::to_string(p.count));
    if (p.next) {
      page.NextClick();
    } else {
      page.PrevClick();
    }
    EXPECT_EQ(engine::Log::Captured().back().text, "COUNT===== " + std::to_string(p.count));
    EXPECT_EQ(Controls(), p.controls);
    Seconds(0.7);
    // All slides shift together and keep their spacing: at count 2 the last one stands at -4000 +
    // 6000 = 2000.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(X(*sets_[k]), p.set1 + 2000.0f * k) << "slide " << k;
    EXPECT_EQ(sets_[2]->transform().localPosition.y, 10);
  }
}

TEST_F(LevelSelectionTest, BackGoesToTheMenu) {
  game::LevelSelection& page = MakePage();
  page.LsBack();
  EXPECT_EQ(SceneAfterFrame(), "MenuScene");
}

}  // namespace
