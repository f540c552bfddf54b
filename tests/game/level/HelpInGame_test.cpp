// The in-level help: one image per page index, and the closing that lets the level begin.
#include "game/level/HelpInGame.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/level/GameManager.h"
#include "game/level/TeamWorkMessage.h"
#include "tests/game/level/BookkeepingLevel.h"

namespace {

class HelpInGameTest : public kstest::BookkeepingLevel {
 protected:
  void SetUp() override {
    BookkeepingLevel::SetUp();
    helpObject_ = &world().CreateObject("HelpInGame");
    help_ = helpObject_->AddComponent<game::HelpInGame>();
    // Pointers to the component's own handles, so the loop below fills help1 to help5 in place:
    // pictures_[0] becomes help1 and pictures_[4] becomes help5.
    std::array<engine::Handle<engine::Object>*, 5> fields = {
        &help_->help1, &help_->help2, &help_->help3, &help_->help4, &help_->help5};
    for (size_t i = 0; i < fields.size(); ++i) {
      pictures_[i] = &world().CreateObject("help" + std::to_string(i + 1), helpObject_);
      // Hidden at first, so a picture found active later was shown by CheckIndex.
      pictures_[i]->SetActive(false);
      *fields[i] = pictures_[i];
    }
    Frames(1);
  }

  // Page numbers count from 1, in ascending order: with only pictures_[2] active the result is
  // {3}.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (size_t i = 0; i < pictures_.size(); ++i)
      if (pictures_[i]->activeSelf()) shown.push_back(static_cast<int>(i + 1));
    return shown;
  }

  engine::Object* helpObject_ = nullptr;
  game::HelpInGame* help_ = nullptr;
  std::array<engine::Object*, 5> pictures_{};
};

TEST_F(HelpInGameTest, CheckIndexShowsThePictureOfThePage) {
  struct Case {
    int index;
    std::vector<int> shown;
  };
  const std::vector<Case> cases = {{1, {1}}, {3, {3}}, {5, {5}}, {0, {}}, {-4, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("indexCount " + std::to_string(c.index));
    // Hides what the case before it showed, so each result comes from a single CheckIndex call.
    for (engine::Object* p : pictures_) p->SetActive(false);
    help_->indexCount = c.index;
    help_->CheckIndex();
    EXPECT_EQ(Shown(), c.shown);
  }
  // A closing takes less than a quarter of a second, so after a full second one started by any of
  // these indices, 0 and -4 included, would have removed the help.
  Seconds(1);
  EXPECT_NE(world().Find("HelpInGame"), nullptr) << "no page closes the help";
}

TEST_F(HelpInGameTest, PastTheLastPageTheHelpClosesAndTheLevelBegins) {
  engine::Object& teamWork = world().CreateObject("TeamWorkMain");
  auto* message = teamWork.AddComponent<game::TeamWorkMessage>();
  // Message and stop flag both start opposite to what the closing leaves behind, so the changes
  // seen below are its doing.
  message->SetEnabled(false);
  game::GameManager::globalStop = true;
  // The handle turns false once the object is destroyed, which the plain helpObject_ pointer could
  // not tell.
  engine::Handle<engine::Object> help = helpObject_;

  help_->indexCount = 6;
  help_->CheckIndex();
  EXPECT_TRUE(Shown().empty());
  // The closing has two steps, sampled at 0.05, 0.15 and 0.25 s: first nothing has changed, then
  // the message is on and the stop lifted while the help still exists, and last the help is
  // destroyed.
  Seconds(0.05);
  EXPECT_FALSE(message->enabled());
  EXPECT_TRUE(game::GameManager::globalStop);

  Seconds(0.1);
  EXPECT_TRUE(message->enabled());
  EXPECT_FALSE(game::GameManager::globalStop);
  EXPECT_TRUE(help);

  Seconds(0.1);
  EXPECT_FALSE(help) << "the help object is gone";
}

TEST_F(HelpInGameTest, ClosingStartedWhilePausedFinishesAfterResuming) {
  engine::Handle<engine::Object> help = helpObject_;
  game::GameManager::globalStop = true;
  world().time().SetTimeScale(0);
  help_->StartTheGame();
  // The closing waits in game time, which stands still at scale 0. Two seconds of frames therefore
  // bring it no further, and it needs its full delay after resuming.
  Seconds(2);
  EXPECT_TRUE(game::GameManager::globalStop);
  EXPECT_TRUE(help);

  world().time().SetTimeScale(1);
  Seconds(0.3);
  EXPECT_FALSE(game::GameManager::globalStop);
  EXPECT_FALSE(help);
}

}  // namespace
