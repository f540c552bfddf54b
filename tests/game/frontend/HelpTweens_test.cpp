/*
 * Drives a help panel through opening, paging and reopening, and checks which pages and dots are
 * shown and how its parts grow in. MakePanel builds the panel hidden, so activating it is what
 * starts each test's opening. Paging is then read back from the objects' active flags and from the
 * counts written to the log, and the growth from sampled scales.
 */
#include "game/frontend/HelpTweens.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/game/frontend/ServicesFixture.h"

namespace {

class HelpTweensTest : public kstest::ServicesFixture {
 protected:
  // A panel that starts hidden, as a menu's help panel does, with `pages` pages and `dots` dots.
  game::HelpTweens& MakePanel(int pages = 5, int dots = 5) {
    panel_ = &world().CreateObject("HelpPanel");
    // Hidden before the component is added, so its lists and references are filled before it is
    // first activated.
    panel_->SetActive(false);
    auto child = [this](std::string name) {
      return &world().CreateObject(std::move(name), panel_);
    };
    title_ = child("Title");
    frame_ = child("Frame");
    back_ = child("Back");
    // A scale other than 1 shows that the frame grows to its scene scale and not to a fixed 1.
    frame_->transform().localScale = {2, 2, 1};
    auto* help = panel_->AddComponent<game::HelpTweens>();
    help->Title = title_;
    help->Frame = frame_;
    help->backBtn = back_;
    for (int i = 0; i < pages; ++i) help->AllHelps.emplace_back(child("Help" + std::to_string(i)));
    for (int i = 0; i < dots; ++i) help->Dots.emplace_back(child("Dot" + std::to_string(i)));
    return *help;
  }
  // Indices of the shown entries of a list.
  static std::vector<int> Shown(const std::vector<engine::Handle<engine::Object>>& list) {
    std::vector<int> out;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
    return out;
  }
  // Collects the counts in the order they were logged, skipping unrelated entries; stoi also reads
  // the -1 logged before a backward wrap.
  static std::vector<int> LoggedCounts() {
    std::vector<int> out;
    const std::string prefix = "Count======";
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.text.rfind(prefix, 0) == 0) out.push_back(std::stoi(e.text.substr(prefix.size())));
    return out;
  }

  engine::Object* panel_ = nullptr;
  engine::Object* title_ = nullptr;
  engine::Object* frame_ = nullptr;
  engine::Object* back_ = nullptr;
};

// The logged and shownAfter lists hold one entry for each letter in presses.
struct PagingCase {
  const char* name;
  std::string presses;  // 'N' next, 'P' previous
  std::vector<int> logged;
  std::vector<int> shownAfter;  // the page shown after each press
};

class HelpTweensPaging : public HelpTweensTest, public ::testing::WithParamInterface<PagingCase> {};

TEST_P(HelpTweensPaging, PagesWrapAtTheFifthPage) {
  const PagingCase& c = GetParam();
  game::HelpTweens& help = MakePanel();
  panel_->SetActive(true);
  ASSERT_EQ(Shown(help.AllHelps), std::vector<int>{0});
  for (size_t i = 0; i < c.presses.size(); ++i) {
    if (c.presses[i] == 'N')
      help.NextClick();
    else
      help.PrevClick();
    // Comparing the whole list also proves that the previous page and dot were hidden.
    const std::vector<int> expected{c.shownAfter[i]};
    EXPECT_EQ(Shown(help.AllHelps), expected) << "press " << i;
    EXPECT_EQ(Shown(help.Dots), expected) << "press " << i;
  }
  EXPECT_EQ(LoggedCounts(), c.logged) << "the value before the wrap is logged";
}

// In PNNP the count goes from 0 to -1, which is logged and wraps to 4; then to 5, logged and
// wrapped to 0; then to 1 and back to 0.
INSTANTIATE_TEST_SUITE_P(
    Presses, HelpTweensPaging,
    ::testing::Values(PagingCase{"FiveNextsComeBack", "NNNNN", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 0}},
                      PagingCase{"PrevFromFirstShowsFifth", "P", {-1}, {4}},
                      PagingCase{"BackAndForthOverTheWrap", "PNNP", {-1, 5, 1, 0}, {4, 0, 1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HelpTweensTest, ReopeningStartsAtTheFirstPageAndGrowsInAgain) {
  game::HelpTweens& help = MakePanel();
  panel_->SetActive(true);
  help.NextClick();
  help.NextClick();
  panel_->SetActive(false);
  Seconds(1);
  panel_->SetActive(true);
  EXPECT_EQ(Shown(help.AllHelps), std::vector<int>{0});
  EXPECT_EQ(help.count(), 0);

  // From-requests show their start at once: everything is flat until its delay has run.
  for (engine::Object* o : {title_, frame_, back_}) {
    EXPECT_EQ(o->transform().localScale.x, 0) << o->name;
    EXPECT_EQ(o->transform().localScale.y, 0) << o->name;
    EXPECT_EQ(o->transform().localScale.z, 1) << o->name << ": depth is left alone";
  }
  struct Sample {
    double at;                 // seconds after opening
    float title, frame, back;  // x scale as a share of the scene scale
  };
  // The shares fit steady half-second growths starting 0.2, 0.4 and 0.6 seconds after opening. At
  // 0.45 the title is at (0.45 - 0.2) / 0.5 = 0.5 and the frame at 0.1. The last row checks that
  // the sizes hold afterwards.
  const std::vector<Sample> samples = {
      {0.45, 0.5f, 0.1f, 0}, {0.7, 1, 0.6f, 0.2f}, {1.1, 1, 1, 1}, {1.5, 1, 1, 1}};
  double elapsed = 0;
  for (const Sample& s : samples) {
    // Seconds takes a duration, so the time already run is subtracted from the sample's moment.
    Seconds(s.at - elapsed);
    elapsed = s.at;
    EXPECT_NEAR(title_->transform().localScale.x, s.title, 0.02) << s.at;
    EXPECT_NEAR(frame_->transform().localScale.x, 2 * s.frame, 0.04) << s.at;
    EXPECT_NEAR(back_->transform().localScale.x, s.back, 0.02) << s.at;
  }
}

TEST_F(HelpTweensTest, AShortPanelShowsNothingWhereItLacksPages) {
  game::HelpTweens& help = MakePanel(3, 2);  // fewer dots than pages must not break it either
  panel_->SetActive(true);
  // The count still wraps at five with three pages, so it passes 3 and 4, where no page is shown,
  // before returning to 0.
  const std::vector<std::vector<int>> shownAfter = {{1}, {2}, {}, {}, {0}};
  for (const std::vector<int>& expected : shownAfter) {
    help.NextClick();
    EXPECT_EQ(Shown(help.AllHelps), expected);
  }
  EXPECT_EQ(Shown(help.Dots), std::vector<int>{0});
}

}  // namespace
