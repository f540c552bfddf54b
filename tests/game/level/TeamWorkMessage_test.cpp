// The team-work message: its pieces fill in one after the other, then the message goes. A message
// the scene left disabled starts when it is enabled (the in-level help does that as it closes).
#include "game/level/TeamWorkMessage.h"

#include <cmath>
#include <vector>

#include "engine/ui/UiImage.h"
#include "tests/game/level/CameraLevel.h"

using engine::Handle;
using engine::Object;

namespace {

// Fill amounts as the player sees them: twenty steps of 0.05 make a full piece.
::testing::AssertionResult Filled(const std::vector<float>& fills, std::vector<float> expected) {
  for (size_t i = 0; i < expected.size(); ++i)
    if (i >= fills.size() || std::abs(fills[i] - expected[i]) > 1e-5f)
      return ::testing::AssertionFailure()
             << "piece " << i << " is filled to " << (i < fills.size() ? fills[i] : -1);
  return ::testing::AssertionSuccess();
}

struct RevealCase {
  const char* name;
  double enabledAfter;  // seconds the message waits disabled; 0: enabled from the start
};

class TeamWorkMessageTest : public kstest::CameraLevel,
                            public ::testing::WithParamInterface<RevealCase> {
 protected:
  // Three empty pieces, 1 s before the first, 0.05 s a fill step, 0.5 s after each piece.
  game::TeamWorkMessage& MakeMessage() {
    message_ = &world().CreateObject("TeamWorkMain");
    auto* message = message_->AddComponent<game::TeamWorkMessage>();
    for (const char* name : {"Team", "Work", "Wins"}) {
      auto* piece = world().CreateObject(name, message_).AddComponent<engine::UiImage>();
      piece->fillAmount = 0;
      pieces_.push_back(piece);
      message->messageImage.push_back(piece);
    }
    message->startinTime = 1;
    message->speedToScroll = 0.05f;
    message->timeBetweenMessage = 0.5f;
    return *message;
  }

  std::vector<float> Fills() const {
    std::vector<float> out;
    for (const Handle<engine::UiImage>& p : pieces_) out.push_back(p ? p->fillAmount : -1);
    return out;
  }

  Object* message_ = nullptr;
  std::vector<Handle<engine::UiImage>> pieces_;
};

TEST_P(TeamWorkMessageTest, RevealsThePiecesInTurnThenGoes) {
  game::TeamWorkMessage& message = MakeMessage();
  const double wait = GetParam().enabledAfter;
  if (wait > 0) {
    message.SetEnabled(false);
    Seconds(wait);
    EXPECT_TRUE(Filled(Fills(), {0, 0, 0}));
    message.SetEnabled(true);
  }
  Handle<Object> shown = message_;

  Seconds(0.9);
  EXPECT_TRUE(Filled(Fills(), {0, 0, 0}));
  Seconds(0.12);  // the first fill step came at 1 s
  EXPECT_NEAR(Fills()[0], 0.05f, 1e-6);
  Seconds(1.18);  // 2.2 s: the first piece is full, the second waits until 2.5 s
  EXPECT_TRUE(Filled(Fills(), {1, 0, 0}));
  Seconds(3.3);  // 5.5 s: the last piece is complete
  EXPECT_TRUE(Filled(Fills(), {1, 1, 1}));

  Seconds(3.0);  // 8.5 s
  EXPECT_TRUE(shown);
  Seconds(0.2);  // destroyed 3.1 s after the last piece was complete
  EXPECT_FALSE(shown);
}

INSTANTIATE_TEST_SUITE_P(Starts, TeamWorkMessageTest,
                         ::testing::Values(RevealCase{"EnabledInTheScene", 0},
                                           RevealCase{"EnabledByTheHelpLater", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
