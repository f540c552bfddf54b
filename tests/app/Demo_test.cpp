// The demo playground run by the real binary, headless, as a visitor would play it: the balls
// and bricks settle, the Drop! button cuts the hammock, the gold ball falls through the goal
// trigger into the net and the balloon it lets go floats off. Checked through the log, two scene
// dumps (before and after the tap) and a screenshot read back from its PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::FindObject;
using apptest::Picture;
using apptest::ReadText;
using apptest::Rgb;
using apptest::ScratchDir;

// A ball is black, white and grey; the park behind it is all colour.
bool Greyish(Rgb c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 40; }

// One log line without its leading time, which no check here uses.
struct LogLine {
  std::string level, text;
};

std::vector<LogLine> ReadLog(const std::filesystem::path& file) {
  std::vector<LogLine> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string time, level, text;
    // The first two words are the time and the level. A blank line leaves both empty and is still
    // stored, with an empty level.
    words >> time >> level;
    // Skips the blanks after the level, then takes the rest of the line, so spaces within the
    // message survive.
    std::getline(words >> std::ws, text);
    lines.push_back({level, text});
  }
  return lines;
}

// Index of the first log line containing the fragment; -1 when none does.
int FirstLine(const std::vector<LogLine>& lines, const std::string& fragment) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
  return -1;
}

struct Point {
  float x = 0, y = 0;
};

Point PositionOf(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = FindObject(dump, path);
  if (!o) {
    // Marks the test failed but carries on, since a function that returns a value cannot use the
    // fatal ASSERT macros. Callers then get (0, 0).
    ADD_FAILURE() << "no " << path << " in the dump";
    return {};
  }
  return {(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
}

float Distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The longest gap between neighbouring links of a rope: one link length while it holds.
float LongestGap(const nlohmann::json& dump, const std::string& rope) {
  const nlohmann::json* found = FindObject(dump, rope);
  if (!found) {
    // The 0 returned next would satisfy an upper limit by itself, so the missing rope has to be
    // reported here.
    ADD_FAILURE() << "no " << rope << " in the dump";
    return 0;
  }
  const nlohmann::json& links = (*found)["children"];
  float longest = 0;
  // Relies on the dump listing the links in rope order, as each child is compared with the one
  // before it. With fewer than two children the result is 0.
  for (size_t i = 1; i < links.size(); ++i) {
    Point a{links[i - 1]["position"][0], links[i - 1]["position"][1]};
    Point b{links[i]["position"][0], links[i]["position"][1]};
    longest = std::max(longest, Distance(a, b));
  }
  return longest;
}

// All the tests read the files of a single run of the program, made once before the first of them.
// They only read, so they can run in any order.
class DemoRun : public ::testing::Test {
 protected:
  static constexpr float kLinkLength = 0.25f;  // the hammock's, as the scene sets it

  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    assetsMissing_ = !apptest::ArtBuilt("bg_park.png");
    if (assetsMissing_) return;
    const ScratchDir& d = *dir_;
    // The first dump comes 0.1 s before the tap, and the scene then has 3 s to play out. The
    // screenshot and second dump share the time 4.5 because the picture test looks for the balls
    // where the dump puts them. The quit ends the run, as no --seconds or --frames is passed.
    const std::string script = "1.4 dump " + (d / "before.json").string() + "\n" +
                               "1.5 tap DropButton\n" + "4.5 screenshot " +
                               (d / "after.png").string() + "\n" + "4.5 dump " +
                               (d / "after.json").string() + "\n" + "4.6 quit\n";
    d.Write("visit.txt", script);
    run_ = apptest::RunKickshot({"--headless", "--content", KS_CONTENT_DIR, "--scene", "Demo",
                                 "--input", (d / "visit.txt").string(),  //
                                 "--log", (d / "run.log").string(), "--log-level", "debug",
                                 // a store of its own: never the player's, never another run's
                                 "--prefs", (d / "progress.db").string()},
                                d.path());
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  void SetUp() override {
    // Asked first because without the art the program was never started and run_ holds no real
    // result. A fatal failure in SetUp also keeps the test body from running on absent files.
    ASSERT_FALSE(assetsMissing_) << "no generated art next to " << KS_BINARY
                                 << ": build the 'assets' target";
    ASSERT_EQ(run_.exitCode, 0) << run_.err;
  }

  static nlohmann::json Dump(const std::string& name) {
    return nlohmann::json::parse(ReadText(*dir_ / name));
  }

  // Static because gtest builds a new fixture object for each test, while the run has to outlive
  // them all.
  static ScratchDir* dir_;
  static bool assetsMissing_;
  static apptest::BinaryResult run_;
};

ScratchDir* DemoRun::dir_ = nullptr;
bool DemoRun::assetsMissing_ = false;
apptest::BinaryResult DemoRun::run_;

TEST_F(DemoRun, PlaysWithoutAWarning) {
  for (const LogLine& line : ReadLog(*dir_ / "run.log"))
    EXPECT_TRUE(line.level == "debug" || line.level == "info") << line.level << " " << line.text;
}

TEST_F(DemoRun, TheTapSetsOffTheWholeChainInOrder) {
  const std::vector<LogLine> log = ReadLog(*dir_ / "run.log");
  const std::vector<std::string> chain = {
      "button \"DropButton\" clicked",
      "Trigger Cutter fired",
      "Rope 'Hammock': Link7 broke away from Link6",
      "Trigger Goal entered by GoldBall",
      "Rope 'BalloonString': Link0 broke away from anchorA",
  };
  int previous = -1;
  for (const std::string& step : chain) {
    int at = FirstLine(log, step);
    EXPECT_GT(at, previous) << "'" << step << "' missing or out of order";
    // Keeps the furthest line reached, so one bad step does not loosen the check on the next. With
    // steps found at 10, 14 and 13, the third fails and the mark stays at 14.
    previous = std::max(previous, at);
  }
  // "entered by GoldBall" does not contain this fragment, but a line naming Ball1, Ball2 or Ball3
  // would.
  EXPECT_EQ(FirstLine(log, "entered by Ball"), -1)
      << "the playground balls stay out of the net: only the gold ball scores";
}

TEST_F(DemoRun, TheDumpsShowTheHammockCutAndTheBalloonGone) {
  struct Moment {
    std::string dump;
    bool cut;
  };
  for (const Moment& m : {Moment{"before.json", false}, Moment{"after.json", true}}) {
    SCOPED_TRACE(m.dump);
    const nlohmann::json dump = Dump(m.dump);
    const Point gold = PositionOf(dump, "GoldBall");
    const Point net = PositionOf(dump, "Net");
    const Point balloon = PositionOf(dump, "Balloon");
    if (m.cut) {
      // More than 0.75 units apart, against 0.25 for a joined pair. These are the two links the
      // log reports as broken.
      EXPECT_GT(Distance(PositionOf(dump, "Hammock/Link6"), PositionOf(dump, "Hammock/Link7")),
                3 * kLinkLength);
      EXPECT_NEAR(gold.x, net.x, 0.7f) << "in the net";
      EXPECT_LT(gold.y, -2.2f) << "on the ground";
      EXPECT_GT(balloon.y, 4.0f) << "out of the top of the picture";
    } else {
      // Allows 0.3 units, a fifth more than a link, so a little stretch under load passes.
      EXPECT_LT(LongestGap(dump, "Hammock"), kLinkLength * 1.2f) << "every hinge holds";
      EXPECT_GT(gold.y, -1.5f) << "lying in the hammock";
      EXPECT_LT(balloon.y, 1.0f) << "held on its string";
    }
  }
}

TEST_F(DemoRun, TheScreenshotShowsSkyGroundAndTheRestingBalls) {
  Picture shot(*dir_ / "after.png");
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  ASSERT_EQ(shot.width(), 1280);
  ASSERT_EQ(shot.height(), 800);

  Rgb sky = shot.At(100, 10);
  EXPECT_GT(sky.b, 180);
  // The margin over red rules out white or pale grey, which would pass the check on blue alone.
  EXPECT_GT(sky.b, sky.r + 60) << "blue sky at the top left";
  Rgb earth = shot.At(640, 790);
  EXPECT_GT(earth.r, earth.b + 30) << "brown earth along the bottom";
  EXPECT_LT(earth.g, earth.r);

  const nlohmann::json dump = Dump("after.json");
  const nlohmann::json* found = FindObject(dump, "Main Camera");
  ASSERT_TRUE(found) << "no camera in the dump";
  const nlohmann::json& camera = *found;
  // orthographicSize is half the height of the view in world units, so 800 rows cover twice that:
  // a size of 4 would give 100 pixels per unit. The camera must be the object's first component.
  const float pixelsPerUnit =
      800 / (2 * camera["components"][0]["fields"]["orthographicSize"].get<float>());
  const Point eye{camera["position"][0], camera["position"][1]};
  for (const char* name : {"Ball1", "Ball2", "Ball3"}) {
    SCOPED_TRACE(name);
    const Point ball = PositionOf(dump, name);
    ASSERT_LT(ball.y, -2.3f) << "at rest on the ground";
    // The eye maps to the picture's centre, (640, 400). Rows count downwards while world y goes
    // up, hence the minus for cy. At 100 pixels per unit, a ball 1.5 right of and 2.4 below the
    // eye lands at (790, 640).
    const int cx = static_cast<int>(std::lround(640 + (ball.x - eye.x) * pixelsPerUnit));
    const int cy = static_cast<int>(std::lround(400 - (ball.y - eye.y) * pixelsPerUnit));
    int grey = 0, all = 0;
    // Samples a 25 by 25 square around the centre, 625 pixels. The limit is 625 * 9 / 10 = 562 in
    // whole numbers, so at least 563 must be greyish, leaving some room for other colours.
    for (int y = cy - 12; y <= cy + 12; ++y)
      for (int x = cx - 12; x <= cx + 12; ++x, ++all) grey += Greyish(shot.At(x, y));
    EXPECT_GT(grey, all * 9 / 10) << "a black and white ball drawn at (" << cx << ", " << cy << ")";
  }
}

}  // namespace
