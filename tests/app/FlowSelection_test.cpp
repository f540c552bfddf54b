// The front end is a choice of the run: `--flow picked` plays the picked-object flow's build list
// and pages over the shared levels, the default plays the world flow. The real binary, headless,
// as a player (or a tool) starts it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/SceneDump.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;
using nlohmann::json;

const std::string kQuietAds =
    (std::filesystem::path(KS_CONTENT_DIR) / "ads" / "test.json").string();

json DumpIn(const ScratchDir& dir, const std::string& name) {
  const std::filesystem::path file = dir / name;
  return std::filesystem::exists(file) ? json::parse(ReadText(file)) : json();
}

int Count(const std::string& text, const std::string& fragment) {
  int n = 0;
  for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
    ++n;
  return n;
}

// The world flow's pages leave their selection in the store; the picked-object flow keeps its
// own keys and never touches these. A level of the picked flow must not be misled by them.
TEST(FlowSelection, TheLevelLabelAndRetryFollowTheLevelBeingPlayed) {
  const std::string kLabel = "LevelRig/Canvas/LevelText";
  const std::string kPausePage = "LevelRig/Canvas/PausePage";
  struct Case {
    std::string flow;
    std::vector<std::pair<std::string, std::string>> store;
    std::string label;  // what the label says, at start and after the retry
  };
  const std::vector<Case> cases = {
      {"picked", {{"SelectMode", "1"}, {"SelectParkLevel", "2"}}, "Level :5"},
      {"picked", {{"SelectMode", "3"}, {"SelectDesertLevel", "45"}}, "Level :5"},
      {"picked", {{"SelectMode", "0"}}, "Level :5"},
      {"picked", {{"Level", "7"}, {"ModeNo", "1"}}, "Level :5"},
      // The world flow reads its selection, as its pages keep it in step with the level opened.
      {"world", {{"SelectMode", "1"}, {"SelectParkLevel", "2"}}, "Level :2"},
  };
  for (const Case& c : cases) {
    std::string what = c.flow + " flow, store";
    for (const auto& [key, value] : c.store) what += " " + key + "=" + value;
    SCOPED_TRACE(what);
    ScratchDir dir;
    apptest::PrefsDb store(dir / "prefs.db", dir.path());
    for (const auto& [key, value] : c.store) ASSERT_TRUE(store.Set(key, value));
    dir.Write("in.txt",
              "0.5 dump start.json\n1.0 tap PauseButton\n1.2 dump paused.json\n"
              "1.5 tap RetryButton\n2.0 dump retried.json\n2.1 quit\n");
    const apptest::BinaryResult run = RunKickshot(
        {"--headless", "--flow", c.flow, "--scene", "Level5", "--input", (dir / "in.txt").string(),
         "--log", (dir / "run.log").string(), "--prefs", store.path().string(), "--seconds", "3"},
        dir.path());
    const std::string log = ReadText(dir / "run.log");
    ASSERT_EQ(run.exitCode, 0) << run.err << log;

    EXPECT_EQ(apptest::Seen(DumpIn(dir, "start.json"), kLabel, "Text.text"), c.label);
    EXPECT_EQ(apptest::Seen(DumpIn(dir, "paused.json"), kPausePage, "active"), "true");
    const json retried = DumpIn(dir, "retried.json");
    EXPECT_EQ(apptest::Seen(retried, "", "scene"), "Level5") << "retry plays the level shown";
    EXPECT_EQ(apptest::Seen(retried, kPausePage, "active"), "false");
    EXPECT_EQ(apptest::Seen(retried, kLabel, "Text.text"), c.label);
    EXPECT_EQ(Count(log, "Loaded scene "), 2) << log;
    EXPECT_EQ(Count(log, "Loaded scene Level5"), 2) << log;
    // Playing a level writes none of the selection keys of either flow.
    for (const auto& [key, value] : c.store) EXPECT_EQ(store.Stored(key), value) << key;
  }
}

// A content folder of a few empty scenes: the world flow starts at its intro, the picked flow's
// folder replaces the menu and lists a scene that exists nowhere.
class FlowSelectionFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    Write("build.json", R"({"scenes": ["Intro", "MenuScene"]})");
    Write("scenes/Intro.json", R"({"objects": [{"name": "IntroCard"}]})");
    Write("scenes/MenuScene.json", R"({"objects": [{"name": "WorldMenu"}]})");
    Write("flows/picked/build.json", R"({"scenes": ["MenuScene", "Intro", "Missing"]})");
    Write("flows/picked/scenes/MenuScene.json", R"({"objects": [{"name": "PickedMenu"}]})");
  }
  void Write(const std::string& file, const std::string& text) {
    std::filesystem::create_directories((content_ / file).parent_path());
    std::ofstream(content_ / file) << text;
  }
  apptest::BinaryResult Kickshot(std::vector<std::string> args) {
    args.insert(args.end(), {"--content", content_.string()});
    return RunKickshot(args, dir_.path());
  }

  ScratchDir dir_;
  std::filesystem::path content_ = dir_ / "content";
};

TEST_F(FlowSelectionFolders, ARunStartsAtTheFirstSceneOfItsFlowsListAndReadsTheFlowsFilesFirst) {
  struct Case {
    std::vector<std::string> flowArgs;
    std::string scene;   // the scene the run starts in
    std::string object;  // the one object it holds
  };
  const std::vector<Case> cases = {
      {{}, "Intro", "IntroCard"},
      {{"--flow", "world"}, "Intro", "IntroCard"},
      {{"--flow", "picked"}, "MenuScene", "PickedMenu"},
      {{"--flow", "picked", "--scene", "Intro"}, "Intro", "IntroCard"},
      {{"--flow", "world", "--scene", "MenuScene"}, "MenuScene", "WorldMenu"},
  };
  dir_.Write("in.txt", "0.1 dump scene.json\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene + " " + c.object);
    std::vector<std::string> args = {"--headless",
                                     "--input",
                                     (dir_ / "in.txt").string(),
                                     "--ads",
                                     kQuietAds,
                                     "--log",
                                     (dir_ / "run.log").string(),
                                     "--prefs",
                                     (dir_ / "prefs.db").string(),
                                     "--seconds",
                                     "0.5"};
    args.insert(args.end(), c.flowArgs.begin(), c.flowArgs.end());
    const apptest::BinaryResult run = Kickshot(args);
    ASSERT_EQ(run.exitCode, 0) << run.err << ReadText(dir_ / "run.log");
    const json dump = DumpIn(dir_, "scene.json");
    EXPECT_EQ(apptest::Seen(dump, "", "scene"), c.scene);
    EXPECT_EQ(apptest::Seen(dump, c.object, "active"), "true");
  }
}

TEST_F(FlowSelectionFolders, CheckBuildsTheNamedFlowsList) {
  const apptest::BinaryResult world = Kickshot({"check"});
  EXPECT_EQ(world.exitCode, 0) << world.out;
  EXPECT_EQ(world.out,
            "kickshot check: 2 scenes and 0 templates of " + content_.string() + ": no problems\n");
  const apptest::BinaryResult picked = Kickshot({"check", "--flow", "picked"});
  EXPECT_EQ(picked.exitCode, 1) << picked.out;
  EXPECT_EQ(picked.out,
            "LoadScene: scene 'Missing' has no file scenes/Missing.json\n"
            "kickshot check: 2 scenes and 0 templates of " +
                content_.string() + " (flow picked): 1 problem\n");
}

// Without its folder a flow would quietly play the world flow's list: every tool refuses it.
TEST_F(FlowSelectionFolders, AFlowWithoutItsFolderIsRefusedByEveryTool) {
  std::filesystem::remove_all(content_ / "flows");
  const std::string refusal =
      "no flow 'picked': its folder " + (content_ / "flows" / "picked").string() + " is missing";
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {{"--headless", "--seconds", "0.2", "--prefs", (dir_ / "prefs.db").string()}, 1},
      {{"check"}, 1},
      {{"sheet", "--out", (dir_ / "sheet.png").string()}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--flow", "picked"});
    const apptest::BinaryResult run = Kickshot(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_TRUE(Has(run.out + run.err, refusal)) << run.out << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "sheet.png"));
  }
}

}  // namespace
