// The assists as a player meets them, played by the real binary, headless: the settings page
// opened from both menus and from the pause page, what its switches and chooser leave in the
// store, and each assist where it shows: the corner buttons of a level, the preview dots, the
// pop-ups and the opening camera move.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::Has;
using apptest::Picture;
using apptest::ReadText;
using apptest::Rgb;
using apptest::ScratchDir;

using Seeds = std::vector<std::pair<std::string, std::string>>;

// One headless run with a store of its own, seeded before it starts. `script` is the input
// script; a "DIR" in it stands for the run's own folder, where its dumps and screenshots go.
class Visit {
 public:
  Visit(const std::vector<std::string>& options, const Seeds& seeds, std::string script,
        const std::string& seconds = "4") {
    for (const auto& [key, value] : seeds) EXPECT_TRUE(store_.Set(key, value)) << key;
    for (size_t at; (at = script.find("DIR")) != std::string::npos;)
      script.replace(at, 3, dir_.path().string());
    dir_.Write("in.txt", script);
    std::vector<std::string> args = {"--headless",
                                     "--content",
                                     KS_CONTENT_DIR,
                                     "--prefs",
                                     store_.path().string(),
                                     "--input",
                                     (dir_ / "in.txt").string(),
                                     "--log",
                                     (dir_ / "run.log").string(),
                                     "--seconds",
                                     seconds};
    args.insert(args.end(), options.begin(), options.end());
    run_ = apptest::RunKickshot(args, dir_.path());
  }

  int exitCode() const { return run_.exitCode; }
  std::string log() const { return ReadText(dir_ / "run.log"); }
  std::string Stored(const std::string& key) const { return store_.Stored(key); }
  nlohmann::json Dump(const std::string& name) const {
    const std::filesystem::path file = dir_ / name;
    return std::filesystem::exists(file) ? nlohmann::json::parse(ReadText(file)) : nlohmann::json();
  }
  Picture Shot(const std::string& name) const { return Picture(dir_ / name); }

 private:
  ScratchDir dir_;
  apptest::PrefsDb store_{dir_ / "progress.db", dir_.path()};
  apptest::BinaryResult run_;
};

const std::vector<std::string> kAssistKeys = {"AssistExactPreview", "AssistAimSensitivity",
                                              "AssistLeftHanded", "AssistReducedMotion"};

// The page's own objects in a dump of the world flow's menu.
const std::string kMenuPage = "Canvas/AssistsPage";

// --- the page -----------------------------------------------------------------------------

struct PageCase {
  const char* name;
  Seeds seeds;
  std::vector<std::string> taps;      // after the page has opened
  std::vector<std::string> stored;    // the four keys afterwards, in kAssistKeys order
  std::string aimShown;               // the chooser's label
  std::vector<std::string> switches;  // ON / OFF of exact preview, left-handed, reduced motion
};

TEST(AssistsPage, EachSwitchAndChooserStepIsKeptAndShown) {
  const std::vector<PageCase> cases = {
      {"exact preview on",
       {},
       {"ExactPreviewSwitch"},
       {"1", "100", "0", "0"},
       "100%",
       {"ON", "OFF", "OFF"}},
      {"left-handed and reduced motion on",
       {},
       {"LeftHandedSwitch", "ReducedMotionSwitch"},
       {"0", "100", "1", "1"},
       "100%",
       {"OFF", "ON", "ON"}},
      {"a switch tapped twice is as it was",
       {{"AssistExactPreview", "1"}},
       {"ExactPreviewSwitch", "ExactPreviewSwitch"},
       {"1", "100", "0", "0"},
       "100%",
       {"ON", "OFF", "OFF"}},
      {"less drag, step by step, stops at the lowest step",
       {},
       {"AimDownBtn", "AimDownBtn", "AimDownBtn"},
       {"0", "50", "0", "0"},
       "50%",
       {"OFF", "OFF", "OFF"}},
      {"more drag stops at the highest step",
       {},
       {"AimUpBtn", "AimUpBtn"},
       {"0", "150", "0", "0"},
       "150%",
       {"OFF", "OFF", "OFF"}},
      {"a kept value between steps goes to the next step down",
       {{"AssistAimSensitivity", "120"}},
       {"AimDownBtn"},
       {"0", "100", "0", "0"},
       "100%",
       {"OFF", "OFF", "OFF"}},
      {"and to the next step up",
       {{"AssistAimSensitivity", "120"}},
       {"AimUpBtn"},
       {"0", "150", "0", "0"},
       "150%",
       {"OFF", "OFF", "OFF"}},
  };
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = "0.4 tap SettingsBtn\n";
    double at = 0.7;
    for (const std::string& tap : c.taps) {
      script += std::to_string(at) + " tap " + tap + "\n";
      at += 0.2;
    }
    script += std::to_string(at) + " dump DIR/page.json\n" + std::to_string(at + 0.05) + " quit\n";
    Visit visit({"--scene", "MenuScene"}, c.seeds, script);
    ASSERT_EQ(visit.exitCode(), 0);
    EXPECT_FALSE(Has(visit.log(), " error ")) << visit.log();
    for (size_t k = 0; k < kAssistKeys.size(); ++k)
      EXPECT_EQ(visit.Stored(kAssistKeys[k]), c.stored[k]) << kAssistKeys[k];
    const nlohmann::json page = visit.Dump("page.json");
    EXPECT_EQ(apptest::Seen(page, kMenuPage, "active"), "true");
    EXPECT_EQ(
        apptest::Seen(page, kMenuPage + "/Frame/AimSensitivity/AimChooser/AimValue", "Text.text"),
        c.aimShown);
    const std::vector<std::string> rows = {"ExactPreview", "LeftHanded", "ReducedMotion"};
    for (size_t k = 0; k < rows.size(); ++k)
      EXPECT_EQ(
          apptest::Seen(page, kMenuPage + "/Frame/" + rows[k] + "/" + rows[k] + "Switch/State",
                        "Text.text"),
          c.switches[k])
          << rows[k];
  }
}

struct BackCase {
  const char* name;
  std::vector<std::string> options;
  std::string script;
  std::vector<std::pair<std::string, std::string>> seen;  // path, "active" after the key
  std::vector<std::string> notLogged;
};

TEST(AssistsPage, TheBackKeyClosesThePageAndNothingBehindIt) {
  const std::vector<BackCase> cases = {
      {"world menu: one press closes the page, the next asks to leave",
       {"--scene", "MenuScene"},
       "0.4 tap SettingsBtn\n0.8 key back\n0.9 dump DIR/after.json\n1.1 key back\n"
       "1.2 dump DIR/again.json\n1.3 quit\n",
       {{kMenuPage, "false"}, {"Canvas/ExitPanel", "false"}},
       {}},
      {"picked menu: the page closes and the exit scene is not loaded",
       {"--flow", "picked", "--scene", "MenuScene"},
       "0.4 tap SettingsBtn\n0.8 key back\n0.9 dump DIR/after.json\n1.0 quit\n",
       {{kMenuPage, "false"}},
       {"Loaded scene ExitPage"}},
  };
  for (const BackCase& c : cases) {
    SCOPED_TRACE(c.name);
    Visit visit(c.options, {}, c.script);
    ASSERT_EQ(visit.exitCode(), 0);
    const std::string log = visit.log();
    EXPECT_TRUE(Has(log, "Assists page opened")) << log;
    EXPECT_TRUE(Has(log, "Assists page closed")) << log;
    for (const std::string& line : c.notLogged) EXPECT_FALSE(Has(log, line)) << log;
    const nlohmann::json after = visit.Dump("after.json");
    for (const auto& [path, active] : c.seen)
      EXPECT_EQ(apptest::Seen(after, path, "active"), active) << path;
    // The menu's own back key still works once the page is closed.
    const nlohmann::json again = visit.Dump("again.json");
    if (!again.is_null()) {
      EXPECT_EQ(apptest::Seen(again, "Canvas/ExitPanel", "active"), "true");
    }
  }
}

// Where a point of the 1280 x 800 design layout, given from the screen's centre (y up), lands
// on a screen of width x height: the canvas scales by one factor, the geometric mean of the two
// ratios.
std::pair<int, int> OnScreen(int width, int height, float x, float y) {
  const float f = std::sqrt((width / 1280.0f) * (height / 800.0f));
  return {static_cast<int>(width / 2.0f + x * f), static_cast<int>(height / 2.0f - y * f)};
}

std::string Shown(Rgb c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

bool Greenish(Rgb c) { return c.g > c.r + 40 && c.g > c.b + 40; }
bool Greyish(Rgb c) { return std::abs(c.r - c.g) < 30 && std::abs(c.g - c.b) < 30; }

TEST(AssistsPage, LooksFinishedOnTheDesignScreenAndAWidePhone) {
  ASSERT_TRUE(apptest::ArtBuilt("button_wide_soon.png")) << "build the 'assets' target";
  struct Screen {
    const char* size;
    int width, height;
  };
  for (const Screen s : {Screen{"1280x800", 1280, 800}, Screen{"2400x1080", 2400, 1080}}) {
    SCOPED_TRACE(s.size);
    Visit visit({"--scene", "MenuScene", "--screen", s.size}, {},
                "0.3 screenshot DIR/menu.png\n0.4 tap SettingsBtn\n0.7 tap ExactPreviewSwitch\n"
                "1.0 screenshot DIR/page.png\n1.1 quit\n");
    ASSERT_EQ(visit.exitCode(), 0);
    const Picture menu = visit.Shot("menu.png"), page = visit.Shot("page.png");
    ASSERT_TRUE(menu.ok() && page.ok());
    ASSERT_EQ(page.width(), s.width);
    // The menu behind is dimmed, out at the screen's edge as well.
    const int edge = s.width / 40;
    EXPECT_LT(page.MeanBrightness(0, s.height / 3, edge, s.height / 2),
              0.75 * menu.MeanBrightness(0, s.height / 3, edge, s.height / 2));
    // The frame's cream in the middle of the page, between the rows' labels and controls.
    const auto [cx, cy] = OnScreen(s.width, s.height, 60, -20);
    EXPECT_GT(page.At(cx, cy).Brightness(), 200);
    // The exact preview switch, just turned on, shows the green track; the others the grey one.
    // Sampled on the track's middle line, clear of its rounded ends, the label and the knob.
    const auto [onX, onY] = OnScreen(s.width, s.height, 250 - 60, 130);
    EXPECT_TRUE(Greenish(page.At(onX, onY))) << Shown(page.At(onX, onY));
    const auto [offX, offY] = OnScreen(s.width, s.height, 250 + 60, -70);
    EXPECT_TRUE(Greyish(page.At(offX, offY))) << Shown(page.At(offX, offY));
  }
}

// --- the assists at work ------------------------------------------------------------------

// A corner button's colour: the round orange of the pause button.
bool Orange(Rgb c) { return c.r > 200 && c.g > 110 && c.g < 210 && c.b < 110; }

TEST(Assists, LeftHandedPutsTheLevelsCornerButtonsOnTheOtherSideAtOnce) {
  ASSERT_TRUE(apptest::ArtBuilt("button_round.png")) << "build the 'assets' target";
  // Left-handed from the start; turned off from the pause page, the level then carries on with
  // the buttons back on the right, without being loaded again.
  Visit visit({"--scene", "Level1"}, {{"AssistLeftHanded", "1"}},
              "1.0 screenshot DIR/left.png\n1.0 dump DIR/left.json\n1.2 tap PauseButton\n"
              "1.5 tap PauseSettingsButton\n1.8 tap LeftHandedSwitch\n2.0 tap CloseBtn\n"
              "2.2 tap ResumeButton\n2.5 screenshot DIR/right.png\n2.5 dump DIR/right.json\n"
              "2.6 quit\n");
  ASSERT_EQ(visit.exitCode(), 0);
  EXPECT_EQ(visit.Stored("AssistLeftHanded"), "0");
  EXPECT_EQ(Has(visit.log(), "Loaded scene Level1"), true);
  const Picture left = visit.Shot("left.png"), right = visit.Shot("right.png");
  ASSERT_TRUE(left.ok() && right.ok());
  // The pause button's face, 50 px in from the top corner, beside its icon.
  struct Look {
    const Picture& shot;
    int x;
    bool orange;
  };
  for (const Look& l : {Look{left, 50, true}, Look{left, 1280 - 50, false},
                        Look{right, 1280 - 50, true}, Look{right, 50, false}})
    EXPECT_EQ(Orange(l.shot.At(l.x, 64)), l.orange)
        << "x " << l.x << ": " << Shown(l.shot.At(l.x, 64));
  // The counters trade places with it: the score goes left, the throws left go right.
  const std::vector<std::pair<std::string, std::string>> mirrored = {
      {"LevelRig/Canvas/PauseButton", "[0.0,1.0]"},
      {"LevelRig/Canvas/ScoreText", "[0.0,1.0]"},
      {"LevelRig/Canvas/BallsLeft", "[1.0,1.0]"}};
  const nlohmann::json before = visit.Dump("left.json"), after = visit.Dump("right.json");
  for (const auto& [path, anchor] : mirrored) {
    EXPECT_EQ(apptest::Seen(before, path, "RectTransform.anchorMin"), anchor) << path;
    EXPECT_NE(apptest::Seen(after, path, "RectTransform.anchorMin"), anchor) << path;
  }
  EXPECT_EQ(Has(visit.log(), "Loaded scene Level1"), true);
}

struct Dot {
  double x = 0, y = 0;
};

struct Aim {
  std::vector<Dot> dots;  // nearest first
  Picture shot;           // the screen at the same moment
  double cameraX = 0, cameraY = 0;
};

// The preview while Level1's winning pull (its committed solution) is held.
Aim AimHeld(const Seeds& seeds) {
  Visit visit({"--scene", "Level1"}, seeds,
              "0 wait ready\n0 down 500 400\n0.05 move 494 400\n0.1 move 534 400\n"
              "0.55 move 564 406\n0.6 dump DIR/aim.json\n0.6 screenshot DIR/aim.png\n"
              "0.65 quit\n",
              "6");
  Aim aim{{}, visit.Shot("aim.png")};
  const nlohmann::json dump = visit.Dump("aim.json");
  if (!dump.is_object()) return aim;
  if (const nlohmann::json* camera = apptest::FindObject(dump, "LevelRig/Main Camera")) {
    aim.cameraX = (*camera)["position"][0].get<double>();
    aim.cameraY = (*camera)["position"][1].get<double>();
  }
  for (const nlohmann::json& o : dump["objects"])
    // The farthest dot is named apart: the figures' swap reads where it lies.
    if ((o["name"] == "TrajectoryPoint(Clone)" || o["name"] == "LastPoint") &&
        o["active"].get<bool>())
      aim.dots.push_back({o["position"][0].get<double>(), o["position"][1].get<double>()});
  return aim;
}

std::vector<Dot> DotsWhileAiming(const Seeds& seeds) { return AimHeld(seeds).dots; }

// Where a world point shows on the 1280 x 800 screen: the level camera sees 14 units up.
std::pair<int, int> PixelOf(const Aim& aim, const Dot& d) {
  constexpr double kPixelsPerUnit = 800.0 / 14;
  return {static_cast<int>(std::lround(640 + (d.x - aim.cameraX) * kPixelsPerUnit)),
          static_cast<int>(std::lround(400 - (d.y - aim.cameraY) * kPixelsPerUnit))};
}

bool White(Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; }

// Dot k sits (k + 1) x 0.075 s along the path: the step in x is the preview velocity's x times
// that, and the second difference in y is the fall's gravity times its square.
constexpr double kDotSeconds = 0.075;
double VelocityX(const std::vector<Dot>& d) { return (d[11].x - d[10].x) / kDotSeconds; }
double Gravity(const std::vector<Dot>& d) {
  return -(d[12].y - 2 * d[11].y + d[10].y) / (kDotSeconds * kDotSeconds);
}

TEST(Assists, ExactPreviewDotsFallAsTheBallDoesAtItsOwnGravity) {
  const Aim usualAim = AimHeld({});
  const Aim exactAim = AimHeld({{"AssistExactPreview", "1"}});
  const std::vector<Dot>& usual = usualAim.dots;
  const std::vector<Dot>& exact = exactAim.dots;
  ASSERT_EQ(usual.size(), 60u);
  ASSERT_EQ(exact.size(), 60u);
  // The game's own preview falls with the world's gravity; the exact one with the ball's half.
  EXPECT_NEAR(Gravity(usual), 9.81, 0.05);
  EXPECT_NEAR(Gravity(exact), 9.81 / 2, 0.05);
  // Same pull, same start, same speed along: only the drop differs, so the far end sits higher.
  EXPECT_NEAR(VelocityX(exact), VelocityX(usual), 1e-3);
  EXPECT_NEAR(exact[0].x, usual[0].x, 1e-4);
  EXPECT_GT(exact.back().y, usual.back().y + 1);
  // On the screen: the eleventh dot of the exact path still floats over the grass, where the
  // usual path has long gone under the turf and shows no dot.
  ASSERT_TRUE(usualAim.shot.ok() && exactAim.shot.ok());
  const auto [x, y] = PixelOf(exactAim, exact[10]);
  EXPECT_TRUE(White(exactAim.shot.At(x, y))) << Shown(exactAim.shot.At(x, y));
  EXPECT_FALSE(White(usualAim.shot.At(x, y))) << Shown(usualAim.shot.At(x, y));
  EXPECT_GT(PixelOf(usualAim, usual[10]).second, 730);  // below the top of the turf
}

TEST(Assists, AimSensitivityScalesThePullTheDotsShow) {
  const std::vector<Dot> usual = DotsWhileAiming({});
  ASSERT_EQ(usual.size(), 60u);
  struct Step {
    const char* percent;
    double factor;  // of the usual shot, for the same pull
  };
  for (const Step s :
       {Step{"100", 1.0}, Step{"50", 2.0}, Step{"75", 4.0 / 3}, Step{"150", 2.0 / 3}}) {
    SCOPED_TRACE(std::string("aim drag ") + s.percent + "%");
    const std::vector<Dot> dots = DotsWhileAiming({{"AssistAimSensitivity", s.percent}});
    ASSERT_EQ(dots.size(), 60u);
    EXPECT_NEAR(VelocityX(dots), s.factor * VelocityX(usual), 1e-3 * std::abs(VelocityX(usual)));
  }
}

TEST(Assists, TheCommittedLevel1WinStillWinsAtTheUsualSensitivity) {
  const std::string solution =
      ReadText(std::filesystem::path(KS_CONTENT_DIR) / "solutions" / "Level1.txt");
  ASSERT_FALSE(solution.empty());
  struct Case {
    const char* name;
    Seeds seeds;
    bool wins;
  };
  // Chosen on the page and put back, the usual sensitivity is stored as 100: the same game as a
  // store that never had the key.
  for (const Case& c : {Case{"never chosen", {}, true},
                        Case{"stored at the usual 100", {{"AssistAimSensitivity", "100"}}, true}}) {
    SCOPED_TRACE(c.name);
    Visit visit({"--scene", "Level1"}, c.seeds, solution, "12");
    ASSERT_EQ(visit.exitCode(), 0);
    EXPECT_EQ(Has(visit.log(), "Level Compelted"), c.wins) << visit.log();
  }
}

// Where Level1's opening pan is heading: the launch point's x plus the figure's offset.
double PanGoal(const nlohmann::json& dump) {
  const nlohmann::json* point = apptest::FindObject(dump, "LevelRig/PlayerRig/BallPoint");
  return point ? (*point)["position"][0].get<double>() + 5 : 1e9;
}

double CameraX(const nlohmann::json& dump) {
  const nlohmann::json* camera = apptest::FindObject(dump, "LevelRig/Main Camera");
  return camera ? (*camera)["position"][0].get<double>() : 1e9;
}

TEST(Assists, ReducedMotionShortensTheOpeningPanButKeepsItsInputGate) {
  struct Case {
    const char* name;
    Seeds seeds;
    bool panDone;  // at 0.6 s
  };
  for (const Case& c : {Case{"usual motion", {}, false},
                        Case{"reduced motion", {{"AssistReducedMotion", "1"}}, true}}) {
    SCOPED_TRACE(c.name);
    // A pull at 1.5 s, long before the first level opens its input at 3 s.
    Visit visit({"--scene", "Level1"}, c.seeds,
                "0.6 dump DIR/pan.json\n1.5 down 500 400\n1.6 move 540 400\n1.8 move 560 406\n"
                "2.0 dump DIR/early.json\n2.1 up\n2.2 quit\n");
    ASSERT_EQ(visit.exitCode(), 0);
    const nlohmann::json pan = visit.Dump("pan.json");
    const double left = std::abs(CameraX(pan) - PanGoal(pan));
    if (c.panDone)
      EXPECT_LT(left, 0.05);
    else
      EXPECT_GT(left, 1.0);
    const nlohmann::json early = visit.Dump("early.json");
    EXPECT_EQ(apptest::Seen(early, "LevelRig/PlayerRig/BallPoint", "BallSoccer.isPressed"),
              "false");
  }
}

double ScaleX(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = apptest::FindObject(dump, path);
  return o ? (*o)["scale"][0].get<double>() : -1;
}

TEST(Assists, ReducedMotionPopUpsLandAtTheirSizeWithNoGrowingOrBounce) {
  // The menu's play button grows in 0.8 s after the menu opens; the goal's cheer pops in with a
  // bounce the moment Level1's winning lob scores (4.57 s after input opens) and the complete
  // page grows in 3 s after that.
  const std::string win =
      ReadText(std::filesystem::path(KS_CONTENT_DIR) / "solutions" / "Level1.txt");
  ASSERT_FALSE(win.empty());
  const std::string level =
      "4.7 dump DIR/goal.json\n7.95 dump DIR/complete.json\n7.95 screenshot DIR/complete.png\n";
  // The dumps go before the solution's closing quit.
  std::string script = win.substr(0, win.rfind("8.05 quit")) + level + "8.05 quit\n";
  struct Case {
    const char* name;
    Seeds seeds;
    bool reduced;
  };
  for (const Case& c : {Case{"usual motion", {}, false},
                        Case{"reduced motion", {{"AssistReducedMotion", "1"}}, true}}) {
    SCOPED_TRACE(c.name);
    Visit menu({"--scene", "MenuScene"}, c.seeds,
               "0.5 dump DIR/waiting.json\n0.85 dump DIR/growing.json\n0.9 quit\n");
    ASSERT_EQ(menu.exitCode(), 0);
    // Before its delay the button is not there yet either way: what comes in order still does.
    EXPECT_EQ(ScaleX(menu.Dump("waiting.json"), "Canvas/characterMenu/PlayBtn"), 0);
    const double play = ScaleX(menu.Dump("growing.json"), "Canvas/characterMenu/PlayBtn");
    Visit won({"--scene", "Level1"}, c.seeds, script, "12");
    ASSERT_EQ(won.exitCode(), 0);
    ASSERT_TRUE(Has(won.log(), "Level Compelted")) << won.log();
    const double cheer = ScaleX(won.Dump("goal.json"), "Goal(Clone)/GoalText");
    const double frame =
        ScaleX(won.Dump("complete.json"), "LevelRig/Canvas/LevelCompletePage/Frame");
    // On the screen, well out in the complete page's frame: its cream already, or still the
    // dimmed park while the frame is a third of its size.
    const Picture complete = won.Shot("complete.png");
    ASSERT_TRUE(complete.ok());
    const auto [fx, fy] = OnScreen(1280, 800, 280, -14);
    EXPECT_EQ(complete.At(fx, fy).Brightness() > 200, c.reduced) << Shown(complete.At(fx, fy));
    if (c.reduced) {
      EXPECT_DOUBLE_EQ(play, 1);
      EXPECT_DOUBLE_EQ(cheer, 1);
      EXPECT_DOUBLE_EQ(frame, 1);
    } else {
      EXPECT_GT(play, 0);
      EXPECT_LT(play, 1);
      EXPECT_NE(cheer, 1);
      EXPECT_LT(frame, 1);
    }
  }
}

}  // namespace
