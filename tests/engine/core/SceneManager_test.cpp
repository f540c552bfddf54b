// The build list and scene load requests: what a load by name, by number or a reload does to the
// objects and their hooks, and what survives it.
#include "engine/core/SceneManager.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Handle;
using engine::Log;
using engine::LogLevel;
using engine::Object;
using kstest::HookRecorder;
using Journal = std::vector<std::string>;

namespace {

// The folder must hold a build.json and the scene files; the tests below depend on its list having
// exactly the three names Menu, Level1 and Level2 and on the objects in those scenes.
const std::filesystem::path kCore = std::filesystem::path(KS_FIXTURES_DIR) / "core";

// Each test gets a world rooted at the core fixtures with its build list read but no scene loaded,
// so a test that needs a scene must load one itself. The journal is static in HookRecorder, shared
// by every recorder; tests clear it when they want only the entries of the next step.
class SceneManager : public kstest::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an unread
    // list.
    ASSERT_TRUE(scenes().LoadBuildList());
  }
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = kCore;
    return config;
  }
  engine::SceneManager& scenes() { return world().scenes(); }
  static Journal& journal() { return HookRecorder::Journal(); }
};

TEST_F(SceneManager, BuildListKeepsTheFileOrder) {
  // Positions count from zero in file order, which is why "Level2", third in the list, has index
  // 2.
  EXPECT_EQ(scenes().buildList(), (std::vector<std::string>{"Menu", "Level1", "Level2"}));
  EXPECT_EQ(scenes().IndexOf("Level2"), 2);
  EXPECT_EQ(scenes().IndexOf("Level61"), std::nullopt);
  // Reading the list loads nothing: until the first load the active name is empty and the index is
  // -1, which is no valid position.
  EXPECT_EQ(scenes().activeScene(), "");
  EXPECT_EQ(scenes().activeSceneIndex(), -1);
}

// Each request is made while "Menu" is shown and the frame then ends.
TEST_F(SceneManager, RequestsByNameNumberAndReloadTakeEffectAtTheEndOfTheFrame) {
  // The request is a function so that the overloads by name and by number, and the reload, fit one
  // table. An empty error marks a request that should succeed; a refused one keeps "Menu" in
  // shownAfter.
  struct Case {
    const char* what;
    std::function<bool(engine::SceneManager&)> request;
    bool accepted;
    std::string shownAfter;
    std::string error;
  };
  // The list holds three scenes, so 0 to 2 are valid numbers; 3 and -1 are the nearest values
  // outside that range.
  const std::vector<Case> cases = {
      {"by name", [](engine::SceneManager& s) { return s.LoadScene("Level2"); }, true, "Level2",
       ""},
      {"by number", [](engine::SceneManager& s) { return s.LoadScene(2); }, true, "Level2", ""},
      {"reload", [](engine::SceneManager& s) { return s.ReloadScene(); }, true, "Menu", ""},
      {"unknown name", [](engine::SceneManager& s) { return s.LoadScene("Level61"); }, false,
       "Menu", "LoadScene: scene 'Level61' is not in the build list"},
      {"number past the end", [](engine::SceneManager& s) { return s.LoadScene(3); }, false, "Menu",
       "LoadScene: scene number 3 is not in the build list (it holds 3 scenes)"},
      {"negative number", [](engine::SceneManager& s) { return s.LoadScene(-1); }, false, "Menu",
       "LoadScene: scene number -1 is not in the build list (it holds 3 scenes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left "Level2" shown. LoadNow switches at once, without a frame, so
    // every case starts from a fresh "Menu".
    ASSERT_TRUE(scenes().LoadNow("Menu"));
    // The handle turns false once its object is destroyed, where a raw pointer would dangle after
    // the load.
    Handle<Object> title = world().Find("Title");
    // Clearing comes after LoadNow, so a line logged by that load cannot satisfy the check for
    // "Loaded scene Menu" in the reload case.
    Log::ClearCapture();

    EXPECT_EQ(c.request(scenes()), c.accepted);
    EXPECT_EQ(scenes().HasPendingLoad(), c.accepted);
    EXPECT_EQ(scenes().activeScene(), "Menu") << "nothing changes before the frame ends";
    Frames(1);
    EXPECT_EQ(scenes().activeScene(), c.shownAfter);
    // The dereference relies on shownAfter being a listed name in every case; an unlisted one
    // would give an empty optional.
    EXPECT_EQ(scenes().activeSceneIndex(), *scenes().IndexOf(c.shownAfter));
    EXPECT_FALSE(scenes().HasPendingLoad());
    // In the reload case the scene name stays "Menu", so only the lost title shows that the
    // objects were replaced. After a refusal the title must still be there.
    EXPECT_EQ(static_cast<bool>(title), !c.accepted) << "a load replaces even the same scene";
    if (c.error.empty()) {
      EXPECT_TRUE(Log::Contains(LogLevel::Info, "Loaded scene " + c.shownAfter));
    } else {
      EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error));
    }
  }
}

// Nothing is loaded first, so there is no current scene to repeat; the refusal must also leave no
// request pending.
TEST_F(SceneManager, ReloadBeforeAnySceneIsRefused) {
  EXPECT_FALSE(scenes().ReloadScene());
  EXPECT_FALSE(scenes().HasPendingLoad());
  EXPECT_TRUE(Log::Contains(LogLevel::Error, "ReloadScene: no scene has been loaded yet"));
}

TEST_F(SceneManager, NewObjectsWakeThenHearOfTheLoadThenStartNextFrame) {
  ASSERT_TRUE(scenes().LoadNow("Menu"));
  // The frame lets the menu's own hooks run before the journal is cleared, so the next entries
  // come from the switch alone.
  Frames(1);
  journal().clear();

  ASSERT_TRUE(scenes().LoadNow("Level2"));
  // The old scene goes first, each of its three recorders disabled and destroyed.
  ASSERT_GE(journal().size(), 6u);
  // Three recorders with two hooks each make six entries; the size check above keeps begin() + 6
  // inside the journal. Only the owner of each entry is checked, not the order within the six.
  const Journal old(journal().begin(), journal().begin() + 6);
  for (const std::string& entry : old)
    EXPECT_TRUE(entry.rfind("Music.", 0) == 0 || entry.rfind("Title.", 0) == 0 ||
                entry.rfind("Logo.", 0) == 0)
        << entry;
  // An inactive object hears nothing; a disabled component is created, nothing more.
  EXPECT_EQ(Journal(journal().begin() + 6, journal().end()),
            (Journal{"Board.Awake", "Board.OnEnable", "Pin.Awake", "Pin.OnEnable", "Player.Awake",
                     "Board.OnSceneLoaded", "Pin.OnSceneLoaded"}));
  // Start is missing from the list above because LoadNow runs no frame. After clearing, the next
  // frame must add just the two Starts, and none for the disabled Player.
  journal().clear();
  Frames(1);
  EXPECT_EQ(journal(), (Journal{"Board.Start", "Pin.Start"}));
}

TEST_F(SceneManager, SurvivorsStayAcrossLoadsAndHearOfEachOne) {
  ASSERT_TRUE(scenes().LoadNow("Menu"));
  Object* music = world().Find("Music");
  ASSERT_NE(music, nullptr);
  world().DontDestroyOnLoad(*music);
  // Loading "Menu" again creates another recorder for "Music". The new label keeps the survivor's
  // entries apart from those of its double.
  music->GetComponent<HookRecorder>()->label = "Kept";
  Handle<Object> survivor = music;
  // The survivor gets its Start here, before the first clearing, so a "Kept.Start" found later
  // would be a second one.
  Frames(1);

  for (const char* next : {"Level2", "Menu"}) {
    SCOPED_TRACE(next);
    journal().clear();
    ASSERT_TRUE(scenes().LoadScene(next));
    Frames(1);
    ASSERT_TRUE(survivor);
    // The survivor stands ahead of the objects of the newly loaded scene, and likewise hears of
    // the load first.
    EXPECT_EQ(survivor.Get(), world().RootObjects().front()) << "the same object, kept";
    EXPECT_EQ(HookRecorder::EntriesOf("OnSceneLoaded").front(), "Kept.OnSceneLoaded");
    // These hooks would show that the survivor was torn down or set up again. The new scene's
    // objects may have such entries, so only those beginning with "Kept." are ruled out.
    for (const char* hook : {"Awake", "OnDisable", "OnDestroy", "Start"})
      for (const std::string& entry : HookRecorder::EntriesOf(hook))
        EXPECT_NE(entry.rfind("Kept.", 0), 0u) << entry;
  }
  // The menu loaded again makes a second "Music", beside the survivor.
  EXPECT_EQ(world().FindAllWithTag("Untagged").size(), 4u);
}

TEST_F(SceneManager, UnknownOrMissingSceneChangesNothing) {
  ASSERT_TRUE(scenes().LoadNow("Menu"));
  // The count is taken before the failing loads, so a scene torn down too early or partly built
  // would show as a difference.
  const size_t count = world().objects().size();
  struct Case {
    const char* name;
    std::string error;
  };
  // LoadNow reports a missing file for "Level9", not a missing list entry as LoadScene does for an
  // unlisted name. Names with a path in them are refused as names, even "scenes/Menu".
  const std::vector<Case> cases = {
      {"Level9", "LoadScene: scene 'Level9' has no file scenes/Level9.json"},
      {"../Menu", "LoadScene: bad scene name '../Menu'"},
      {"scenes/Menu", "LoadScene: bad scene name 'scenes/Menu'"},
  };
  for (const Case& c : cases) {
    Log::ClearCapture();
    EXPECT_FALSE(scenes().LoadNow(c.name));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, c.error)) << c.name;
    EXPECT_EQ(scenes().activeScene(), "Menu");
    EXPECT_EQ(world().objects().size(), count);
  }
}

// --- the build list file --------------------------------------------------------------------

class BuildListFile : public kstest::WorldTest {
 protected:
  // root_ must be set before Config() reads it, so the base SetUp comes last. The process id and
  // test name keep tests that run side by side out of each other's folder.
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("ks-build-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_);
    WorldTest::SetUp();
  }
  // The reverse of SetUp: the base class finishes with the world before its content folder is
  // deleted.
  void TearDown() override {
    WorldTest::TearDown();
    std::filesystem::remove_all(root_);
  }
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = root_;
    return config;
  }
  std::filesystem::path root_;
};

TEST_F(BuildListFile, ProblemsAreNamedAndLeaveTheListEmpty) {
  struct Case {
    const char* text;  // nullptr: no build.json at all
    std::string problem;
  };
  const std::string file = (root_ / "build.json").string();
  // The number in "/scenes/1" counts from zero, so it means the second entry. In the last case the
  // text is 18 characters long, and column 19 is the place just past its end, where the list
  // should have gone on or closed.
  const std::vector<Case> cases = {
      {nullptr, "build.json: not found in " + root_.string()},
      {R"(["Menu"])", file + ": expected {\"scenes\": [...]}"},
      {R"({"scenes": "Menu"})", file + ": /scenes: expected a list of scene names"},
      {R"({"scenes": ["Menu", 7]})", file + ": /scenes/1: expected a scene name"},
      {R"({"scenes": ["Menu", "../Menu"]})", file + ": /scenes/1: expected a scene name"},
      {R"({"scenes": ["Menu", "Menu"]})", file + ": /scenes/1: scene 'Menu' is listed twice"},
      {"{\"scenes\": [\"Menu\"", file + ": line 1, column 19: syntax error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::filesystem::remove(root_ / "build.json");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadBuildList opens it.
    if (c.text) std::ofstream(root_ / "build.json") << c.text;
    Log::ClearCapture();
    EXPECT_FALSE(world().scenes().LoadBuildList());
    // Holds even where the first entry is a good name: a list with one bad entry is dropped whole,
    // not cut short.
    EXPECT_TRUE(world().scenes().buildList().empty());
    ASSERT_EQ(Log::Captured().size(), 1u);
    // Only the beginning is compared, so the message may go on with further detail after the
    // expected text.
    EXPECT_EQ(Log::Captured()[0].text.rfind(c.problem, 0), 0u) << Log::Captured()[0].text;
  }
}

}  // namespace
