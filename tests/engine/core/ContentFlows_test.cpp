// A flow's overlay folder in front of the shared content: which file a run of each flow reads for
// one name, and what a flow may not reach.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Content.h"

using engine::Content;
namespace fs = std::filesystem;

namespace {

class FlowFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of one another's folders.
    base_ = fs::temp_directory_path() / ("ks-flows-" + std::to_string(getpid()));
    // The picked flow replaces the build list, one page template and one picture; everything
    // else it reads is the shared content's or the generated folder's.
    for (const char* file :
         {"content/build.json", "content/scenes/Level5.json", "content/scenes/MenuScene.json",
          "content/templates/LevelCompletePage.json", "content/templates/LevelRig.json",
          "content/sprites/ball.png", "content/flows/picked/build.json",
          "content/flows/picked/scenes/MenuScene.json",
          "content/flows/picked/templates/LevelCompletePage.json",
          "content/flows/picked/sprites/glow.png", "content/flows/picked/sprites/ball.bmp",
          "generated/sprites/ball.png", "generated/sprites/grass.png", "generated/secret.json"}) {
      fs::create_directories((base_ / file).parent_path());
      // The content is the same even for pictures, since only the path that is found matters here.
      std::ofstream(base_ / file) << "{}";
    }
    // A flow with a folder but no files is still a flow, and its reads fall through to the shared
    // content.
    fs::create_directories(base_ / "content/flows/empty");
  }
  void TearDown() override { fs::remove_all(base_); }

  // Builds the content a run of the flow would use, with the generated folder handed in as the
  // last root to search. A refused flow gives a default Content, so tests about refusal call
  // Content::ForFlow directly.
  Content ForFlow(const std::string& flow) const {
    const std::optional<engine::ContentRoots> roots =
        Content::ForFlow(base_ / "content", flow, {base_ / "generated"});
    if (!roots) return Content();
    return Content(roots->root, roots->extraRoots);
  }
  // The file a run of the flow reads, below base_; "" for none.
  std::string Read(const Content& content, const char* folder, const std::string& name,
                   std::vector<std::string> extensions) const {
    auto file = content.Find(folder, name, extensions);
    // The relative path shows which root answered, which the bare file name could not.
    return file ? file->lexically_relative(base_).string() : "";
  }

  fs::path base_;
};

TEST_F(FlowFolders, EachFlowReadsItsOwnFileFirstThenTheSharedOneThenTheGeneratedOne) {
  const Content world = ForFlow("world");
  const Content picked = ForFlow("picked");
  struct Case {
    const char* folder;
    std::string name;
    std::vector<std::string> extensions;
    std::string inWorld, inPicked;
  };
  // An empty extension means the name is already a whole file name. The glow picture exists only
  // in the picked flow, so the world run must not see it. In the last case the pieces join to
  // content/../generated/secret.json, a file that exists, so the empty answer has to come from
  // refusing ".." as a name.
  const std::vector<Case> cases = {
      {"", "build.json", {""}, "content/build.json", "content/flows/picked/build.json"},
      {"scenes",
       "MenuScene",
       {".json"},
       "content/scenes/MenuScene.json",
       "content/flows/picked/scenes/MenuScene.json"},
      {"scenes", "Level5", {".json"}, "content/scenes/Level5.json", "content/scenes/Level5.json"},
      {"templates",
       "LevelCompletePage",
       {".json"},
       "content/templates/LevelCompletePage.json",
       "content/flows/picked/templates/LevelCompletePage.json"},
      {"templates",
       "LevelRig",
       {".json"},
       "content/templates/LevelRig.json",
       "content/templates/LevelRig.json"},
      {"sprites", "glow", {".png"}, "", "content/flows/picked/sprites/glow.png"},
      {"sprites", "grass", {".png"}, "generated/sprites/grass.png", "generated/sprites/grass.png"},
      // A root is asked for every extension before the next root: the flow's .bmp beats the
      // shared .png.
      {"sprites",
       "ball",
       {".png", ".bmp"},
       "content/sprites/ball.png",
       "content/flows/picked/sprites/ball.bmp"},
      {"scenes", "Level6", {".json"}, "", ""},
      {"", "../secret.json", {""}, "", ""},
      {"", "..", {"/generated/secret.json"}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(world, c.folder, c.name, c.extensions), c.inWorld);
    EXPECT_EQ(Read(picked, c.folder, c.name, c.extensions), c.inPicked);
  }
}

TEST_F(FlowFolders, AFlowIsAFolderOfTheContentAndNothingElse) {
  struct Case {
    std::string flow;
    bool plays;
    std::vector<std::string> roots;  // below base_, in search order
  };
  // "world" plays without a folder under flows and gets no overlay root, while "nosuch" has no
  // folder and is refused. The next three would lead to real folders if simply joined to
  // content/flows: "" to flows itself, ".." to content, and "../../generated" to the generated
  // folder. Existing is therefore not enough; the name must be acceptable too.
  const std::vector<Case> cases = {
      {"world", true, {"content", "generated"}},
      {"picked", true, {"content/flows/picked", "content", "generated"}},
      {"empty", true, {"content/flows/empty", "content", "generated"}},
      {"nosuch", false, {}},
      {"", false, {}},
      {"..", false, {}},
      {"../../generated", false, {}},
      {".hidden", false, {}},
  };
  for (const Case& c : cases) {
    // The quotes keep the empty flow name visible in a failure message.
    SCOPED_TRACE("flow '" + c.flow + "'");
    const std::optional<engine::ContentRoots> roots =
        Content::ForFlow(base_ / "content", c.flow, {base_ / "generated"});
    ASSERT_EQ(roots.has_value(), c.plays);
    // A refused flow has no roots to compare, and reading them would dereference an empty
    // optional.
    if (!roots) continue;
    // The main root goes first and the extra roots follow in their own order, so the comparison
    // checks search order as well as membership.
    std::vector<std::string> seen = {roots->root.lexically_relative(base_).string()};
    for (const fs::path& extra : roots->extraRoots)
      seen.push_back(extra.lexically_relative(base_).string());
    EXPECT_EQ(seen, c.roots);
  }
}

}  // namespace
