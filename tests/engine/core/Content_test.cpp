// Resource names and where their files are found: never outside the content folders, the main
// folder before the generated one.
#include "engine/core/Content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using engine::Content;
namespace fs = std::filesystem;

namespace {

TEST(Content, NamesArePlainFileStems) {
  struct Case {
    std::string name;
    bool valid;
  };
  // Dots are allowed inside a name, but not at its start or two in a row. The longest valid name
  // has 128 characters. The last case gives its length explicitly, because the zero byte would
  // otherwise cut it down to a valid "a".
  const std::vector<Case> cases = {
      {"Level1", true},
      {"ball bounce (soft)", true},
      {"a.b", true},
      {std::string(128, 'x'), true},
      {"", false},
      {std::string(129, 'x'), false},
      {"../x", false},
      {"..", false},
      {"a..b", false},
      {"a/b", false},
      {"a\\b", false},
      {".hidden", false},
      {std::string("a\0b", 3), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Content::IsValidName(c.name), c.valid) << c.name;
}

class ContentFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("ks-content-" + std::to_string(getpid()));
    for (const char* file :
         {"main/scenes/Menu.json", "main/sprites/Ball.bmp", "generated/scenes/Menu.json",
          "generated/scenes/Level1.json", "generated/sprites/Ball.png", "generated/build.json",
          "generated/secret.json"}) {
      fs::create_directories((base_ / file).parent_path());
      std::ofstream(base_ / file) << "{}";
    }
    // A folder with a resource's full file name: looking up "Folder" must find nothing, as only
    // files count.
    fs::create_directories(base_ / "main/scenes/Folder.json");
  }
  void TearDown() override { fs::remove_all(base_); }
  fs::path base_;
};

TEST_F(ContentFolders, FindsTheFirstRootThenExtensionThatHoldsTheFile) {
  const Content content(base_ / "main", {base_ / "generated"});
  struct Case {
    const char* folder;
    std::string name;
    std::vector<std::string> extensions;
    std::string found;  // below base_, "" for nothing
  };
  // Ball shows that the root outranks the extension: .png is asked for first, but main holds a
  // .bmp and wins over the generated .png. The last two cases both join to
  // generated/scenes/../secret.json, which exists, so only the check on the name keeps it from
  // being found.
  const std::vector<Case> cases = {
      {"scenes", "Menu", {".json"}, "main/scenes/Menu.json"},
      {"scenes", "Level1", {".json"}, "generated/scenes/Level1.json"},
      {"sprites", "Ball", {".png", ".bmp"}, "main/sprites/Ball.bmp"},
      {"scenes", "Level2", {".json"}, ""},
      {"scenes", "Folder", {".json"}, ""},
      {"scenes", "../secret", {".json"}, ""},
      {"scenes", "..", {"/secret.json"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = content.Find(c.folder, c.name, c.extensions);
    EXPECT_EQ(file ? file->lexically_relative(base_).string() : "", c.found);
  }
  // Only the generated folder holds build.json, so the search has to go on past main.
  ASSERT_TRUE(content.FindFile("build.json"));
  EXPECT_EQ(*content.FindFile("build.json"), base_ / "generated" / "build.json");
  // From either root this path leads to main/scenes, which exists, but as a folder and by way of
  // "..".
  EXPECT_FALSE(content.FindFile("../main/scenes"));
}

}  // namespace
