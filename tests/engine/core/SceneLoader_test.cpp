// Scene and template files turned into objects: fields, template placement with overrides,
// clones, and the one-line refusal of a broken file that leaves the shown scene alone.
#include "engine/core/SceneLoader.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/WorldTest.h"

using engine::Color;
using engine::Handle;
using engine::Log;
using engine::LogLevel;
using engine::Object;
using engine::ObjectPath;
using engine::Vec2;
using engine::Vec3;
using kstest::HookRecorder;

namespace {

// The tests turn scene and template files into objects and compare the result by names, object
// paths and field values. SceneLoader points the world at this folder, registers the component
// types the files name and reads the build list. After that LoadNow loads a scene within the call,
// LoadScene is followed by a frame, and Instantiate copies a template. BrokenSceneFile puts a
// temporary folder in front of this one, writes bad files into it and checks the logged error and
// what is left in the world.
const std::filesystem::path kCore = std::filesystem::path(KS_FIXTURES_DIR) / "core";

// Covers the kinds of field a file can set: numbers, vectors, a colour, a reference and a list of
// references. The defaults matter, because a field the file leaves out keeps them.
class Mover : public engine::Component {
 public:
  float speed = 1;
  Vec2 direction;
  Vec3 offset;
  Color tint;
  int laps = 0;
  Handle<Object> target;
  std::vector<Handle<Object>> waypoints;

  // These strings are the keys used in the files. A member without an entry here cannot be set
  // from a file: its key would be refused as an unknown field.
  static void Reflect(engine::TypeBuilder<Mover>& t) {
    t.Field("speed", &Mover::speed).Field("direction", &Mover::direction);
    t.Field("offset", &Mover::offset).Field("tint", &Mover::tint).Field("laps", &Mover::laps);
    t.Field("target", &Mover::target).Field("waypoints", &Mover::waypoints);
  }
};

class Goal : public engine::Component {
 public:
  int score = 0;
  static void Reflect(engine::TypeBuilder<Goal>& t) { t.Field("score", &Goal::score); }
};

// The strings are what a component's "type" key holds in a file. SetUp calls this for every test,
// which is why it goes through RegisterOnce.
void RegisterLoaderTypes() {
  kstest::RegisterOnce([](engine::TypeRegistry& types) {
    types.Register<Mover>("Mover");
    types.Register<Goal>("Goal");
  });
}

// An empty handle becomes "(none)", so an unset reference can be compared as text like any other.
std::string PathOf(const Handle<Object>& h) { return h ? ObjectPath(*h) : "(none)"; }

std::vector<std::string> PathsOf(const std::vector<Handle<Object>>& list) {
  std::vector<std::string> out;
  for (const auto& h : list) out.push_back(PathOf(h));
  return out;
}

std::vector<std::string> RootNames(const engine::World& world) {
  std::vector<std::string> names;
  for (const Object* o : world.RootObjects()) names.push_back(o->name);
  return names;
}

class SceneLoader : public kstest::WorldTest {
 protected:
  // The base SetUp comes first because the lines after it use world(). Types and build list are
  // both ready before a test loads its first scene.
  void SetUp() override {
    WorldTest::SetUp();
    RegisterLoaderTypes();
    ASSERT_TRUE(world().scenes().LoadBuildList());
  }
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = kCore;
    return config;
  }
  // Splits at the first slash only: for "Rig1/BallPoint" the world looks up "Rig1", and FindChild
  // gets all the rest. It throws when nothing is found, so callers can use the reference without a
  // check.
  Object& Named(std::string_view path) {
    const size_t slash = path.find('/');
    Object* root = world().Find(path.substr(0, slash));
    // A path without a slash means the root itself. The test for npos is needed because npos + 1
    // wraps around to 0, and FindChild would then look for the root's own name among its children.
    Object* o =
        root && slash != std::string_view::npos ? root->FindChild(path.substr(slash + 1)) : root;
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return *o;
  }
};

TEST_F(SceneLoader, SceneFileGivesObjectsTheirPlaceComponentsAndFields) {
  ASSERT_TRUE(world().scenes().LoadNow("Level1"));
  EXPECT_EQ(RootNames(world()), (std::vector<std::string>{"Ground", "Rig1", "Rig2"}));

  Object& ground = Named("Ground");
  EXPECT_EQ(ground.tag, "Floor");
  EXPECT_EQ(ground.layer, 3);
  EXPECT_EQ(ground.transform().localPosition, Vec3(0, -4, 0));
  EXPECT_FLOAT_EQ(ground.transform().localRotation, 90);
  EXPECT_EQ(ground.transform().localScale, Vec3(20, 1, 1)) << "a 2D scale keeps z at 1";
  auto* mover = ground.GetComponent<Mover>();
  // ASSERT and not EXPECT, because the lines below dereference the pointer and must not run when
  // it is null.
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->direction, Vec2(1, 0));
  EXPECT_EQ(mover->tint, (Color{1, 128 / 255.0f, 0, 1}));
  EXPECT_EQ(PathOf(mover->target), "Rig1/BallPoint") << "a reference to a later object";
  EXPECT_EQ(mover->laps, 0) << "unset fields keep their defaults";

  Object& edge = Named("Ground/Edge");
  EXPECT_FALSE(edge.activeSelf());
  EXPECT_EQ(edge.transform().localPosition, Vec3(10, 0, 2));
  auto* edgeMover = edge.GetComponent<Mover>();
  ASSERT_NE(edgeMover, nullptr);
  EXPECT_FALSE(edgeMover->enabled());
  EXPECT_EQ(edgeMover->laps, 3);
  EXPECT_EQ(edgeMover->offset, Vec3(1, 2, 3));
}

// The same rig placed twice: each copy keeps its own overrides, and the references written
// inside the template land in that copy.
TEST_F(SceneLoader, OneTemplatePlacedTwiceWithDifferentOverrides) {
  ASSERT_TRUE(world().scenes().LoadNow("Level1"));
  struct Case {
    std::string rig;
    float ballPointSpeed;
    std::string ballPointTarget;
    std::vector<int> netScores;
    std::string netTag;
    bool netHasFlag;
    bool netHasMover;
  };
  // The net scores differ only in the second Goal, {1, 2} against {1, 20}: a change to one
  // component must reach neither the other Goal on the same net nor the other rig.
  const std::vector<Case> cases = {
      {"Rig1", 7, "Rig1", {1, 2}, "Untagged", false, false},
      {"Rig2", 9, "Ground/Edge", {1, 20}, "Goal", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rig);
    Object& rig = Named(c.rig);
    Object& ballPoint = Named(c.rig + "/BallPoint");
    Object& net = Named(c.rig + "/Net");
    auto* rigMover = rig.GetComponent<Mover>();
    ASSERT_NE(rigMover, nullptr);
    // The same reference in the template has to read Rig1/BallPoint in one copy and Rig2/BallPoint
    // in the other, so it is resolved within each copy and not once for the template.
    EXPECT_EQ(PathOf(rigMover->target), c.rig + "/BallPoint");
    EXPECT_EQ(PathsOf(rigMover->waypoints),
              (std::vector<std::string>{c.rig + "/BallPoint", c.rig + "/Net", c.rig}));
    EXPECT_FLOAT_EQ(ballPoint.GetComponent<Mover>()->speed, c.ballPointSpeed);
    // In Rig2 this reference leads out of the rig to Ground/Edge, so a placed copy may point at
    // objects of the scene around it.
    EXPECT_EQ(PathOf(ballPoint.GetComponent<Mover>()->target), c.ballPointTarget);
    EXPECT_FLOAT_EQ(ballPoint.transform().position().y, 1) << "the template's own layout";

    std::vector<int> scores;
    for (Goal* g : net.GetComponents<Goal>()) scores.push_back(g->score);
    EXPECT_EQ(scores, c.netScores);
    EXPECT_EQ(net.tag, c.netTag);
    EXPECT_EQ(net.FindChild("Flag") != nullptr, c.netHasFlag);
    auto* netMover = net.GetComponent<Mover>();
    EXPECT_EQ(netMover != nullptr, c.netHasMover);
    // Only Rig2 has a Mover on its net; for Rig1 the pointer is null.
    if (netMover) {
      EXPECT_FLOAT_EQ(netMover->speed, 4);
    }
  }
  EXPECT_FLOAT_EQ(Named("Rig1").transform().position().x, -5);
  EXPECT_FLOAT_EQ(Named("Rig2").transform().position().x, 5);
}

// The placement's own keys change the copy's root first, then "overrides" do: the last value of
// a field is the one kept, references included.
TEST_F(SceneLoader, LaterValueOfTheSameFieldWins) {
  // The placement gives the root's Mover speed 2, the target Rig/Net and one waypoint. The key "."
  // in the overrides means that same root, and there the target becomes null and the list gets
  // four entries. Speed is not repeated, so 2 stays.
  const nlohmann::json scene = nlohmann::json::parse(R"({"objects": [{
      "template": "LevelRig", "name": "Rig",
      "components": [{"type": "Mover", "speed": 2, "target": "Rig/Net", "waypoints": ["Rig/Net"]}],
      "overrides": {".": {"components": [
        {"type": "Mover", "target": null, "waypoints": ["Rig/BallPoint", "Rig", "Rig/Net", "Rig"]}
      ]}}
    }]})");
  // The scene is passed in already parsed, so no file called Placed.json has to exist; the
  // LevelRig template still comes from the content folder.
  engine::BuildResult built = engine::SceneLoader(world()).BuildScene(scene, "Placed.json");
  ASSERT_TRUE(built.ok()) << built.error;
  auto* mover = built.roots.at(0)->GetComponent<Mover>();
  EXPECT_FLOAT_EQ(mover->speed, 2);
  EXPECT_EQ(PathOf(mover->target), "(none)") << "the earlier reference does not land later";
  // The later list replaces the earlier one as a whole: four entries and not five, with Rig
  // allowed to appear twice.
  EXPECT_EQ(PathsOf(mover->waypoints),
            (std::vector<std::string>{"Rig/BallPoint", "Rig", "Rig/Net", "Rig"}));
  EXPECT_EQ(built.roots.at(0)->GetComponents<Mover>().size(), 1u) << "changed, not added";
}

TEST_F(SceneLoader, InstantiatedCopiesAreNamedAfterTheTemplateAndWake) {
  Object* first = world().Instantiate("Ball");
  Object& parent = world().CreateObject("Spawner");
  Object* second = world().Instantiate("Ball", Vec3(3, 4, 0), &parent);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  for (Object* copy : {first, second}) {
    EXPECT_EQ(copy->name, "Ball(Clone)");
    EXPECT_EQ(copy->tag, "SoccerBall");
    EXPECT_NE(copy->FindChild("Shadow"), nullptr);
  }
  EXPECT_EQ(second->transform().parent(), &parent);
  EXPECT_EQ(second->transform().position(), Vec3(3, 4, 0));
  // No frame has run, so the copies woke inside Instantiate, each one as a whole tree with the
  // parent first, before the next copy was made.
  EXPECT_EQ(HookRecorder::EntriesOf("Awake"),
            (std::vector<std::string>{"Ball.Awake", "Shadow.Awake", "Ball.Awake", "Shadow.Awake"}));
}

TEST_F(SceneLoader, InstantiatingAMissingLoopingOrBrokenTemplateLeavesNothing) {
  struct Case {
    const char* name;
    std::string error;
  };
  // A problem with the name itself is reported under "Instantiate:", while a problem inside a
  // template starts with the path of the file that holds it. For LoopA that is LoopB.json, since
  // its child is the one that leads back to LoopA.
  const std::vector<Case> cases = {
      {"Ghost", "Instantiate: no template named 'Ghost'"},
      {"../Ball", "Instantiate: bad template name '../Ball'"},
      {"Loop", (kCore / "templates/Loop.json").string() +
                   ": /children/0/template: template 'Loop' places itself"},
      {"LoopA", (kCore / "templates/LoopB.json").string() +
                    ": /children/0/template: template 'LoopB' closes a loop of templates: LoopA > "
                    "LoopB > LoopA"},
      {"Overflow", (kCore / "templates/Overflow.json").string() +
                       ": /components/0/score: the number 1e400 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    EXPECT_EQ(world().Instantiate(c.name), nullptr);
    // One failure gives exactly one line, and the ASSERT also protects the index below.
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].text, c.error);
    EXPECT_TRUE(world().objects().empty());
  }
}

// --- broken files ------------------------------------------------------------------------------

// A content folder of its own for the broken scene, in front of the shared fixtures.
class BrokenSceneFile : public SceneLoader {
 protected:
  // The folders and build.json must exist before the base SetUp runs, because that one reads the
  // build list.
  void SetUp() override {
    // The process id and the test's name keep the folders of tests that run side by side apart.
    root_ = std::filesystem::temp_directory_path() /
            ("ks-scenes-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "templates");
    Write("build.json", R"({"scenes": ["Menu", "Broken"]})");
    SceneLoader::SetUp();
  }
  void TearDown() override {
    // The base goes first, so the folder is removed only after the fixture's own teardown has run.
    SceneLoader::TearDown();
    std::filesystem::remove_all(root_);
  }
  // Only build.json and the broken files are written to root_. The Menu scene and the shared
  // templates are found in kCore, the extra root.
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = root_;
    config.extraContentRoots = {kCore};
    return config;
  }
  // The stream is a temporary that closes at the end of the statement, so the text is written out
  // before the next call. An existing file is replaced.
  void Write(const std::string& file, const std::string& text) {
    std::ofstream(root_ / file) << text;
  }
  std::filesystem::path root_;
};

TEST_F(BrokenSceneFile, IsRefusedWithFilePathAndProblemAndTheSceneStays) {
  // The number cases go past three limits: 1e400 and -1e999 fit no double, 1e39 and 3.5e38 fit a
  // double but no float, and 2147483648 is one more than the largest 32-bit int.
  struct Case {
    const char* what;
    std::string text;
    std::string where;      // "<JSON path>: <problem>", after the scene file's name
    std::string file = "";  // a template file the problem is in, when not the scene
  };
  // Put in front of a faulty object, this good one would leave hook entries in the journal if the
  // loader woke objects before it had read the whole file.
  const std::string hook = R"({"name": "Early", "components": [{"type": "HookRecorder"}]}, )";
  const std::vector<Case> cases = {
      {"syntax", "{\"objects\": [\n  {\"name\": \"A\",}\n]}",
       "line 2, column 16: syntax error while parsing object key - unexpected '}'; expected "
       "string literal"},
      {"unknown type", R"({"objects": [)" + hook + R"({"components": [{"type": "Teleporter"}]}]})",
       "/objects/1/components/0/type: unknown component type 'Teleporter'"},
      {"unknown field", R"({"objects": [{"components": [{"type": "Mover", "sped": 2}]}]})",
       "/objects/0/components/0/sped: Mover has no field 'sped'"},
      {"wrong type",
       R"({"objects": [)" + hook + R"({"components": [{"type": "Mover", "speed": "fast"}]}]})",
       "/objects/1/components/0/speed: expected a number"},
      {"wrong vector", R"({"objects": [{"components": [{"type": "Mover", "direction": [1]}]}]})",
       "/objects/0/components/0/direction: expected [x, y]"},
      {"list item",
       R"({"objects": [{"name": "A", "components": [{"type": "Mover", "waypoints": ["A", 3]}]}]})",
       "/objects/0/components/0/waypoints/1: expected an object path or null"},
      {"reference to nothing",
       R"({"objects": [)" + hook +
           R"({"name": "A", "children": [{"components": [{"type": "Mover", "target": "A/Nowhere"}]}]}]})",
       "/objects/1/children/0/components/0/target: no object at 'A/Nowhere'"},
      {"missing template", R"({"objects": [{"template": "Ghost"}]})",
       "/objects/0/template: no template named 'Ghost'"},
      {"template outside", R"({"objects": [{"template": "../x"}]})",
       "/objects/0/template: bad template name '../x'"},
      {"template path", R"({"objects": [{"template": "a/b"}]})",
       "/objects/0/template: bad template name 'a/b'"},
      {"missing override target",
       R"({"objects": [{"template": "LevelRig", "overrides": {"Nets/Left": {}}}]})",
       "/objects/0/overrides/Nets~1Left: the template has no object 'Nets/Left'"},
      {"override index",
       R"({"objects": [{"template": "LevelRig", "overrides": {"Net": {"components": [{"type": "Goal", "index": 2}]}}}]})",
       "/objects/0/overrides/Net/components/0/index: 'LevelRig/Net' has 2 Goal component(s)"},
      {"unknown object key", R"({"objects": [{"name": "A", "colour": [1, 0, 0]}]})",
       "/objects/0/colour: unknown key 'colour'"},
      {"self-placing template", R"({"objects": [)" + hook + R"({"template": "Loop"}]})",
       "/children/0/template: template 'Loop' places itself", "Loop"},
      {"loop of two templates", R"({"objects": [{"template": "LoopA"}]})",
       "/children/0/template: template 'LoopB' closes a loop of templates: LoopA > LoopB > LoopA",
       "LoopB"},
      {"number beyond double range",
       R"({"objects": [)" + hook + R"({"components": [{"type": "Goal", "score": 1e400}]}]})",
       "/objects/1/components/0/score: the number 1e400 is out of range"},
      {"negative number beyond double range", R"({"objects": [{"position": [0, -1e999]}]})",
       "/objects/0/position/1: the number -1e999 is out of range"},
      {"position beyond float range", R"({"objects": [{"position": [1e39, 0]}]})",
       "/objects/0/position/0: the number 1e+39 is out of range (numbers go up to 3.4e38 either "
       "way)"},
      {"rotation beyond float range", R"({"objects": [{"rotation": -1e39}]})",
       "/objects/0/rotation: the number -1e+39 is out of range (numbers go up to 3.4e38 either "
       "way)"},
      {"field beyond float range",
       R"({"objects": [{"components": [{"type": "Mover", "speed": 3.5e38}]}]})",
       "/objects/0/components/0/speed: the number 3.5e+38 is out of range (numbers go up to "
       "3.4e38 either way)"},
      {"whole number above int range", R"({"objects": [{"layer": 2147483648}]})",
       "/objects/0/layer: the number 2147483648 is out of range (whole numbers go from "
       "-2147483648 to 2147483647)"},
      {"whole number below int range",
       R"({"objects": [{"components": [{"type": "Goal", "score": -2147483649}]}]})",
       "/objects/0/components/0/score: the number -2147483649 is out of range (whole numbers go "
       "from -2147483648 to 2147483647)"},
      {"key written twice", R"({"objects": [{"name": "A", "tag": "x", "name": "B"}]})",
       "/objects/0/name: the key 'name' is written twice"},
      {"key written twice in a component",
       R"({"objects": [{"components": [{"type": "Goal", "score": 1, "score": 2}]}]})",
       "/objects/0/components/0/score: the key 'score' is written twice"},
  };
  ASSERT_TRUE(world().scenes().LoadNow("Menu"));
  Frames(1);  // the menu's Start hooks
  // Taken once, after the menu has settled, and compared after each case, so anything a broken
  // file left behind would also show in the cases after it.
  const std::vector<std::string> menu = RootNames(world());
  const size_t objectCount = world().objects().size();
  const std::vector<std::string> journal = HookRecorder::Journal();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case overwrites the same file, because Broken is the name that build.json lists.
    Write("scenes/Broken.json", c.text);
    Log::ClearCapture();
    // LoadScene returns true although the file is broken, so its result says nothing about the
    // content. The outcome is read from the log after the frame.
    ASSERT_TRUE(world().scenes().LoadScene("Broken"));
    Frames(1);
    // The expected path is that of the file with the fault: the scene, or for the loop cases a
    // template that the scene places.
    const std::string file = c.file.empty() ? (root_ / "scenes/Broken.json").string()
                                            : (kCore / "templates" / (c.file + ".json")).string();
    // Only errors are gathered, so entries of other levels do not matter, but the comparison
    // allows exactly one error.
    std::vector<std::string> errors;
    for (const auto& e : Log::Captured())
      if (e.level == LogLevel::Error) errors.push_back(e.text);
    EXPECT_EQ(errors, std::vector<std::string>{file + ": " + c.where});
    EXPECT_EQ(world().scenes().activeScene(), "Menu");
    EXPECT_EQ(RootNames(world()), menu);
    EXPECT_EQ(world().objects().size(), objectCount) << "nothing of the broken file is left";
    EXPECT_EQ(HookRecorder::Journal(), journal) << "no hook ran for the broken file";
  }
}

TEST_F(BrokenSceneFile, TemplatesAreReadOnce) {
  Write("templates/Crate.json", R"({"components": [{"type": "Goal", "score": 5}]})");
  ASSERT_NE(world().Instantiate("Crate"), nullptr);
  // The new text is not valid JSON, so a second reading would fail and could not pass for the
  // first.
  Write("templates/Crate.json", "{ not json");
  Object* again = world().Instantiate("Crate");
  ASSERT_NE(again, nullptr) << "the second copy comes from the first reading";
  EXPECT_EQ(again->GetComponent<Goal>()->score, 5);
}

TEST_F(BrokenSceneFile, BrokenTemplateNamesItsOwnFileLineAndColumn) {
  Write("templates/Crate.json", "{\"name\": \"Crate\"\n \"tag\": 1}");
  Write("scenes/Broken.json", R"({"objects": [{"template": "Crate"}]})");
  // Unlike LoadScene, LoadNow tells the failure in its result, so no frame is needed here.
  EXPECT_FALSE(world().scenes().LoadNow("Broken"));
  EXPECT_TRUE(Log::Contains(LogLevel::Error, (root_ / "templates/Crate.json").string() +
                                                 ": line 2, column 6: syntax error"));
}

// A file nested far deeper than any scene is refused where it gets too deep, before anything
// walks it.
TEST_F(BrokenSceneFile, NestingFarDeeperThanAnySceneIsRefused) {
  // Deep enough that code calling itself once per level could run out of stack.
  const int depth = 100000;
  // The brackets are balanced, so the text is valid JSON and its depth is the only thing left to
  // refuse.
  Write("scenes/Broken.json", R"({"objects": [{"components": [{"type": "Mover", "waypoints": )" +
                                  std::string(depth, '[') + std::string(depth, ']') + "}]}]}");
  Log::ClearCapture();
  EXPECT_FALSE(world().scenes().LoadNow("Broken"));
  ASSERT_EQ(Log::Captured().size(), 1u);
  const std::string& error = Log::Captured()[0].text;
  // Only the start and the end of the message are compared. Between them lies one /0 for each
  // further level, and the test leaves open at which depth the loader gives up.
  const std::string start =
      (root_ / "scenes/Broken.json").string() + ": /objects/0/components/0/waypoints/0/0/0";
  const std::string end = "/0: the file nests too deeply";
  EXPECT_EQ(error.substr(0, start.size()), start);
  // With a shorter message the subtraction below would wrap around to a huge position, and substr
  // would throw.
  ASSERT_GE(error.size(), end.size());
  EXPECT_EQ(error.substr(error.size() - end.size()), end);
}

}  // namespace
