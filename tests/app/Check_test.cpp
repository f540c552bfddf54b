// `kickshot check`: the shipped content passes it (as CI runs it), and each kind of mistake the
// game would meet only mid-play is printed as the loader's own line, with a failing exit status.
// A broken template the game copies at run time also fails cleanly in a real run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/CheckCommand.h"
#include "app/Registration.h"
#include "tests/app/BinaryRun.h"

namespace {

using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;

const std::filesystem::path kContent = KS_CONTENT_DIR;
const std::filesystem::path kChecks = std::filesystem::path(KS_FIXTURES_DIR) / "check";
const std::filesystem::path kAssets = std::filesystem::path(KS_BUILD_DIR) / "assets";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

TEST(Check, ShippedContentHasNoProblems) {
  ScratchDir work;
  const apptest::BinaryResult run =
      RunKickshot({"check", "--content", kContent.string()}, work.path());
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1u) << run.out;
  EXPECT_TRUE(lines[0].starts_with("kickshot check: ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(" of " + kContent.string() + ": no problems")) << lines[0];
  EXPECT_EQ(run.err, "");
}

// A content folder of its own: every problem on a line of its own, then the count, exit status 1.
TEST(Check, PrintsEveryProblemAsTheLoaderWouldAndFails) {
  ScratchDir work;
  const std::filesystem::path broken = kChecks / "broken";
  const apptest::BinaryResult run =
      RunKickshot({"check", "--content", broken.string()}, work.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(Lines(run.out),
            (std::vector<std::string>{
                (broken / "scenes/Wall.json").string() +
                    ": /objects/0/position/0: the number 1e+39 is out of range (numbers go up to "
                    "3.4e38 either way)",
                (broken / "templates/dot.json").string() + ": /tag: the key 'tag' is written twice",
                "kickshot check: 2 scenes and 1 templates of " + broken.string() + ": 2 problems",
            }));
}

// Each fixture folder lies in front of the shipped content and breaks one thing that a scene load
// alone would not show (or shows only in part).
TEST(Check, FindsWhatOnlyPlayWouldMeet) {
  app::RegisterAllTypes();
  struct Case {
    const char* fixture;
    std::string problem;  // the one line expected, after the fixture's folder
  };
  const std::vector<Case> cases = {
      {"ball", "templates/BallSoccer.json: /components/0/radius: the number 1e400 is out of range"},
      {"popup", "templates/OneUp.json: /name: the key 'name' is written twice"},
      {"name", "scenes/Throw.json: /objects/0/components/0/BallPrefb: no template named 'Bal'"},
      {"sound",
       "scenes/Menu.json: /objects/0/components/0/clickSound: no audio clip named 'nosuch'"},
      {"loop",
       "templates/LoopB.json: /children/0/template: template 'LoopB' closes a loop of templates: "
       "LoopA > LoopB > LoopA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::filesystem::path folder = kChecks / c.fixture;
    const app::CheckReport report = app::CheckContent(folder, {kContent, kAssets});
    EXPECT_EQ(report.problems, std::vector<std::string>{(folder / c.problem).string()});
  }
  const app::CheckReport missing = app::CheckContent(kChecks / "missing", {kContent, kAssets});
  EXPECT_EQ(missing.problems,
            std::vector<std::string>{"LoadScene: scene 'Nowhere' has no file scenes/Nowhere.json"});
}

// The same broken ball in a real run: the level loads, the throw that needs the ball logs the
// loader's line and the run goes on to its end.
TEST(Check, BrokenRunTimeTemplateFailsCleanlyInPlay) {
  ScratchDir work;
  const std::filesystem::path content = work / "content";
  std::filesystem::copy(kContent, content, std::filesystem::copy_options::recursive);
  std::filesystem::copy_file(kChecks / "ball/templates/BallSoccer.json",
                             content / "templates/BallSoccer.json",
                             std::filesystem::copy_options::overwrite_existing);
  const std::filesystem::path script =
      std::filesystem::path(KS_FIXTURES_DIR) / "levels/Level1_win.txt";
  const apptest::BinaryResult run =
      RunKickshot({"--headless", "--scene", "Level1", "--content", content.string(), "--input",
                   script.string(), "--log", (work / "run.log").string(), "--seconds", "5"},
                  work.path());
  EXPECT_EQ(run.exitCode, 0) << run.err;
  const std::string log = ReadText(work / "run.log");
  EXPECT_TRUE(Has(log, "error " + (content / "templates/BallSoccer.json").string() +
                           ": /components/0/radius: the number 1e400 is out of range"))
      << log;
  EXPECT_TRUE(Has(log, "Loaded scene Level1"));
}

}  // namespace
