// Replay codes are what players pass to each other: a code must read back as exactly the run it
// was made from, and a mistyped or cut one must be refused as damaged, never played as something
// else.
#include "game/common/ReplayCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

ShotEvent Down(int frame, float x, float y) { return {ShotEvent::Kind::Down, frame, x, y}; }
ShotEvent Move(int frame, float x, float y) { return {ShotEvent::Kind::Move, frame, x, y}; }
ShotEvent Up(int frame, float x, float y) { return {ShotEvent::Kind::Up, frame, x, y}; }

// Screen size and assists stay at the record's defaults, so a round trip has to bring those back
// too. The hash has twelve digits, as many as a code keeps, so it compares equal after decoding.
ShotRecord OneThrow() {
  ShotRecord r;
  r.level = 1;
  r.seed = 1;
  r.contentHash = "0123456789ab";
  r.score = 550;
  r.throws = {{{Down(0, 500, 400), Move(3, 494, 400), Move(6, 534, 400), Move(33, 564, 406),
                Up(42, 564, 406)}}};
  return r;
}

// Frames count within a throw: the second starts again at 0 after the first ended at 12, and it
// holds a jump of 899 frames. The coordinates are multiples of an eighth, which a float holds
// exactly, so ExpectSameRun can compare without a tolerance.
ShotRecord SeveralThrowsWithAssists() {
  ShotRecord r;
  r.level = 60;
  r.seed = 0x7FFFFFFF;
  r.contentHash = "fedcba987654";
  r.screenWidth = 2400;
  r.screenHeight = 1080;
  r.assists = {true, 150, true, true};
  r.score = 0;
  r.throws = {{{Down(12, 0, 0), Up(12, 0, 0)}},  // a tap
              {{Down(0, 1279.875f, 0.125f), Move(1, 10.5f, 799.5f), Up(900, 10.5f, 799.5f)}},
              {{Down(4000, 640, 400), Up(4001, 641, 401)}}};
  return r;
}

// The size checks are ASSERTs because the loops index both runs by the size of a. A failed one
// leaves only this helper, and the calling test carries on.
void ExpectSameRun(const ShotRecord& a, const ShotRecord& b) {
  EXPECT_EQ(a.level, b.level);
  EXPECT_EQ(a.seed, b.seed);
  EXPECT_EQ(a.contentHash, b.contentHash);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.screenHeight, b.screenHeight);
  EXPECT_EQ(a.assists, b.assists);
  EXPECT_EQ(a.score, b.score);
  ASSERT_EQ(a.throws.size(), b.throws.size());
  for (size_t t = 0; t < a.throws.size(); ++t) {
    ASSERT_EQ(a.throws[t].events.size(), b.throws[t].events.size()) << "throw " << t;
    for (size_t e = 0; e < a.throws[t].events.size(); ++e) {
      const ShotEvent& x = a.throws[t].events[e];
      const ShotEvent& y = b.throws[t].events[e];
      EXPECT_EQ(x.kind, y.kind) << "throw " << t << " event " << e;
      EXPECT_EQ(x.frame, y.frame) << "throw " << t << " event " << e;
      EXPECT_EQ(x.x, y.x) << "throw " << t << " event " << e;
      EXPECT_EQ(x.y, y.y) << "throw " << t << " event " << e;
    }
  }
}

TEST(ReplayCode, ReadsBackAsTheRunItWasMadeFrom) {
  for (const ShotRecord& run : {OneThrow(), SeveralThrowsWithAssists()}) {
    SCOPED_TRACE("level " + std::to_string(run.level));
    const std::string code = EncodeReplayCode(run);
    EXPECT_EQ(code.rfind("KS1-", 0), 0u) << code;
    // Skips the four-character prefix. As codes never contain I, L or O, a typed one can be read
    // as a digit without ambiguity.
    for (char c : code.substr(4)) EXPECT_EQ(std::string("ILOU").find(c), std::string::npos) << code;
    const DecodedReplayCode back = DecodeReplayCode(code);
    ASSERT_TRUE(back.record) << back.refusal;
    ExpectSameRun(run, *back.record);
  }
}

TEST(ReplayCode, IsShortEnoughToPassOn) {
  // One throw with its handful of pointer positions: a code a person can paste into a chat.
  EXPECT_LT(EncodeReplayCode(OneThrow()).size(), 80u);
}

// Twelve digits survive the trip, so a decoded hash can't be compared for equality with a longer
// one.
TEST(ReplayCode, KeepsTheFirstDigitsOfTheContentHash) {
  ShotRecord run = OneThrow();
  run.contentHash = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f9";
  const DecodedReplayCode back = DecodeReplayCode(EncodeReplayCode(run));
  ASSERT_TRUE(back.record);
  EXPECT_EQ(back.record->contentHash, "a1b2c3d4e5f6");
}

TEST(ReplayCode, ReadsACodeTypedByHand) {
  const std::string code = EncodeReplayCode(OneThrow());
  std::string lower = code;
  // The prefix is lowered as well, so ks1- has to be accepted. The cast is needed because tolower
  // is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string confusable = code;  // O for zero, I and L for one, as people type them
  for (size_t i = 4; i < confusable.size(); ++i) {
    if (confusable[i] == '0') confusable[i] = 'O';
    if (confusable[i] == '1') confusable[i] = (i % 2) ? 'I' : 'l';
  }
  std::string grouped = code.substr(0, 4);
  for (size_t i = 4; i < code.size(); ++i) {
    grouped += code[i];
    // Adds a separator after each fifth digit: i = 8 is the fifth and gets a space and a line
    // break, i = 13 is the tenth and gets a dash, and so on in turn.
    if ((i - 3) % 5 == 0) grouped += (i % 2) ? "-" : " \n";
  }
  for (const std::string& typed : {lower, confusable, grouped, "  " + code + "\n"}) {
    const DecodedReplayCode back = DecodeReplayCode(typed);
    ASSERT_TRUE(back.record) << typed << ": " << back.refusal;
    ExpectSameRun(OneThrow(), *back.record);
  }
}

TEST(ReplayCode, RefusesATamperedOrForeignCodeNamingWhy) {
  const std::string code = EncodeReplayCode(OneThrow());
  std::string changed = code;
  // The replacement must differ from the digit already there, or the code would still be valid.
  changed[20] = changed[20] == 'A' ? 'B' : 'A';
  std::string swapped = code;
  std::swap(swapped[10], swapped[11]);
  // Swapping equal neighbours changes nothing, so in that case the digit two places on is used.
  if (swapped == code) std::swap(swapped[10], swapped[12]);
  struct Case {
    std::string name, text, refusal;
  };
  // The refusal wording is compared exactly. The prefix decides first: KS1- with nothing behind it
  // is damaged, while KS2- in front of good digits is another version's.
  const std::vector<Case> cases = {
      {"one digit changed", changed, "damaged code"},
      {"two digits swapped", swapped, "damaged code"},
      {"cut short", code.substr(0, code.size() - 3), "damaged code"},
      {"a digit too many", code + "7", "damaged code"},
      {"a letter no code has", code.substr(0, 10) + "U" + code.substr(11), "damaged code"},
      {"nothing after the prefix", "KS1-", "damaged code"},
      {"another version's code", "KS2-" + code.substr(4), "made by another version of the game"},
      {"not a code at all", "hello", "not a replay code (it starts with KS1-)"},
      {"empty", "", "not a replay code (it starts with KS1-)"},
  };
  for (const Case& c : cases) {
    const DecodedReplayCode back = DecodeReplayCode(c.text);
    EXPECT_FALSE(back.record) << c.name;
    EXPECT_EQ(back.refusal, c.refusal) << c.name;
  }
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(ReplayCode, ABetterRunTakesFewerThrowsThenScoresMore) {
  // Repeats the same throw, so codes differ only in throw count and score.
  const auto code = [](size_t throws, int score) {
    ShotRecord r = OneThrow();
    r.throws.assign(throws, OneThrow().throws[0]);
    r.score = score;
    return EncodeReplayCode(r);
  };
  struct Case {
    std::string name, candidate, kept;
    bool better;
  };
  // Throw count outranks score, and an equal run is not better, so a kept run is replaced only by
  // a real improvement. A readable run beats a damaged kept code even with four throws and 0
  // points.
  const std::vector<Case> cases = {
      {"fewer throws, fewer points", code(1, 100), code(2, 900), true},
      {"more throws, more points", code(3, 900), code(2, 100), false},
      {"same throws, more points", code(2, 600), code(2, 550), true},
      {"the same run", code(2, 550), code(2, 550), false},
      {"against a damaged kept code", code(4, 0), "KS1-0000", true},
      {"a damaged candidate", "KS1-0000", code(4, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBetterRun(c.candidate, c.kept), c.better) << c.name;
}

}  // namespace
}  // namespace game
