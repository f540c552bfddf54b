// The rating prompt: it slides up into place, lights the stars the player picks, and sends only
// four or five stars to the rating address.
#include "game/frontend/RateScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "tests/game/frontend/ResultsLevel.h"

namespace {

using game::RateScript;

class RateScriptTest : public kstest::ResultsLevel {
 protected:
  void SetUp() override {
    ResultsLevel::SetUp();
    engine::Object& page = world().CreateObject("RatePage");
    // With the page at height 100, the pop-up's local 40 is 140 in the world, so a slide that
    // mixed the two up would miss the checks on localPosition.
    page.transform().localPosition = {0, 100, 0};
    prompt_ = page.AddComponent<RateScript>();
    auto closed = [&](const char* name) {
      engine::Object& o = world().CreateObject(name, &page);
      o.SetActive(false);
      return &o;
    };
    prompt_->rateBg = closed("RateBg");
    prompt_->ratePopUp = closed("RatePopUp");
    prompt_->ratePopUp->transform().localPosition = {30, 40, 2};
    for (const char* star : {"Star1", "Star2", "Star3", "Star4", "Star5"})
      prompt_->stars.push_back(closed(star));
    prompt_->urlToOpen = "https://example.com/rate-kickshot";
    Frames(1);
  }

  // Which stars are lit, as the player sees the row.
  std::string Row() const {
    std::string row;
    for (const auto& star : prompt_->stars) row += star->activeSelf() ? '*' : '.';
    return row;
  }

  // Both halves must be active, so a false result does not prove that both are hidden. The close
  // test therefore checks each one by itself.
  bool Open() const { return prompt_->rateBg->activeSelf() && prompt_->ratePopUp->activeSelf(); }

  // A failed ASSERT returns from this helper only; the calling test carries on.
  void Pick(int stars) { ASSERT_TRUE(Press(prompt_->object(), "RateScript", "RateGame", stars)); }

  RateScript* prompt_ = nullptr;
};

TEST_F(RateScriptTest, ThePopUpSlidesUpIntoPlaceFromFarBelow) {
  EXPECT_EQ(RateScript::instance.Get(), prompt_);
  prompt_->ShowRate();
  EXPECT_TRUE(Open());
  const engine::Transform& popUp = prompt_->ratePopUp->transform();
  EXPECT_EQ(popUp.localPosition.y, -1500);
  EXPECT_EQ(popUp.localPosition.x, 30);

  Seconds(0.1);
  // The slide covers 1540 units, from -1500 to 40, so its halfway height is 40 - 770 = -730. The
  // pop-up must be past that after 0.1 s but not yet at 40.
  EXPECT_GT(popUp.localPosition.y, 40 - 0.5 * 1540) << "an eased landing covers most ground early";
  EXPECT_LT(popUp.localPosition.y, 40);
  Seconds(0.5);
  EXPECT_EQ(popUp.localPosition.x, 30);
  EXPECT_NEAR(popUp.localPosition.y, 40, 1e-3);
  EXPECT_EQ(popUp.localPosition.z, 2);
}

TEST_F(RateScriptTest, APageWaitingInactiveInTheLevelComesUpWithThePrompt) {
  // The children's own flags are not enough here: with the page inactive they would stay hidden,
  // hence the checks on activeInHierarchy.
  prompt_->object().SetActive(false);
  prompt_->ShowRate();
  EXPECT_TRUE(prompt_->rateBg->activeInHierarchy());
  EXPECT_TRUE(prompt_->ratePopUp->activeInHierarchy());
}

TEST_F(RateScriptTest, PickingStarsLightsExactlyThatMany) {
  struct Case {
    int picked;
    const char* row;
  };
  // One prompt takes these picks in order, so going from five to two also proves that lit stars go
  // dark again. The rating keeps the raw number, 9 or -1, even though the row can only show none
  // to five.
  const std::vector<Case> cases = {
      {5, "*****"},  {2, "**..."}, {0, "....."},
      {4, "****."},  {9, "*****"},  // a button numbered past the row lights the whole row
      {-1, "....."},
  };
  prompt_->ShowRate();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picked);
    Pick(c.picked);
    EXPECT_EQ(Row(), c.row);
    EXPECT_EQ(prompt_->rating(), c.picked);
  }
}

TEST_F(RateScriptTest, PickingWritesTheCountThenEachStarLit) {
  engine::Log::ClearCapture();
  Pick(3);
  std::vector<std::string> lines;
  for (const engine::LogEntry& e : engine::Log::Captured()) lines.push_back(e.text);
  // The whole list is compared, so an extra line fails too. Stars are logged by index from zero:
  // three stars give 0, 1 and 2.
  EXPECT_EQ(lines, (std::vector<std::string>{"rateCount3", "0", "1", "2"}));
}

TEST_F(RateScriptTest, OnlyAGoodRatingIsSentToTheRatingAddress) {
  struct Case {
    const char* what;
    std::vector<int> picks;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"no star picked", {}, false},    {"five stars, then two", {5, 2}, false},
      {"three stars", {3}, false},      {"four stars", {4}, true},
      {"two, then five", {2, 5}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Log::ClearCapture();
    // A new prompt for each case starts with no pick of its own; reusing one would carry the
    // previous case's rating into the next. The background, pop-up and stars are shared with the
    // fixture's prompt.
    RateScript& prompt = *world().CreateObject("RatePage").AddComponent<RateScript>();
    prompt.rateBg = prompt_->rateBg;
    prompt.ratePopUp = prompt_->ratePopUp;
    prompt.stars = prompt_->stars;
    prompt.urlToOpen = prompt_->urlToOpen;
    prompt.ShowRate();
    // The last pick decides: five then two ends at two and is not sent, while two then five ends
    // at five and is.
    for (int stars : c.picks) prompt.RateGame(stars);

    ASSERT_TRUE(Press(prompt.object(), "RateScript", "OnSubmitRating"));
    EXPECT_EQ(engine::Log::Contains("Opening " + prompt.urlToOpen), c.sent);
    EXPECT_EQ(Open(), c.sent) << "a good rating leaves the prompt up; others close it";
  }
}

TEST_F(RateScriptTest, CloseHidesTheBackgroundAndThePopUp) {
  prompt_->ShowRate();
  // Four stars would be sent on submit, so this shows that closing by itself opens no address.
  Pick(4);
  ASSERT_TRUE(Press(prompt_->object(), "RateScript", "CloseRate"));
  EXPECT_FALSE(prompt_->rateBg->activeSelf());
  EXPECT_FALSE(prompt_->ratePopUp->activeSelf());
  EXPECT_EQ(engine::Application::lastOpenedUrl(), "");
}

}  // namespace
