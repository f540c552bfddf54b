// `kickshot check`: the shipped content passes it (as CI runs it), and each kind of mistake the
// game would meet only mid-play is printed as the loader's own line, with a failing exit status.
// A broken template the game copies at run time also fails cleanly in a real run. Then the loader
// under fire: the smallest inputs that once ended the game, and a fixed-seed run of mutated
// shipped scenes and templates, each loaded (and, when it loads, played a few frames) in a world
// set up as a run sets it up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CheckCommand.h"
#include "app/Registration.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "tests/app/BinaryRun.h"
#include "tests/support/TempFolder.h"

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

// --- the loader under fire ---------------------------------------------------------------------

// A world as a headless run has it (input, UI, physics, sound, tweens, offscreen drawing, a store
// of its own), reading a scratch content folder in front of the shipped one, so that one file
// written there replaces its shipped namesake.
class PlayWorld {
 public:
  PlayWorld() {
    app::RegisterAllTypes();
    engine::Log::SetConsole(false);  // the cases read the capture; thousands of lines say nothing
    engine::Prefs::SetInstance(&prefs_);
    engine::WorldConfig config;
    config.contentRoot = front_.path();
    config.extraContentRoots = {kContent, kAssets};
    world_ = std::make_unique<engine::World>(config);
    world_->AddSystem(std::make_unique<engine::InputSystem>(320, 200));
    std::string error;
    app::DisplaySettings display;
    display.headless = true;
    display.width = 320;
    display.height = 200;
    display.contentRoot = kContent;  // the quiet ad network of headless runs
    ok_ = app::DefaultRunHooks().attachDisplay(*world_, display, error) &&
          world_->scenes().LoadBuildList();
    if (!ok_) ADD_FAILURE() << "no world to play in: " << error;
  }
  ~PlayWorld() {
    world_.reset();
    engine::Prefs::SetInstance(nullptr);
    engine::Log::SetConsole(true);
  }
  bool ok() const { return ok_; }
  engine::World& world() { return *world_; }
  const std::filesystem::path& front() const { return front_.path(); }

  /// Writes `text` as the front folder's `relative` file (the only one there) and forgets every
  /// template read so far.
  std::filesystem::path Replace(const std::string& relative, const std::string& text) {
    std::error_code ec;
    for (const char* folder : {"scenes", "templates"})
      std::filesystem::remove_all(front_.path() / folder, ec);
    const std::filesystem::path file = front_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    world_->templates().Clear();
    return file;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Frame(1.0 / 60);
  }

 private:
  kstest::TempFolder front_{"front"};
  kstest::TempFolder store_{"store"};
  engine::Prefs prefs_{store_.path() / "progress.db"};
  std::unique_ptr<engine::World> world_;
  bool ok_ = false;
};

std::vector<std::string> ErrorsSince(size_t from) {
  std::vector<std::string> out;
  const auto& captured = engine::Log::Captured();
  for (size_t i = from; i < captured.size(); ++i)
    if (captured[i].level == engine::LogLevel::Error) out.push_back(captured[i].text);
  return out;
}

// The smallest inputs that once ended the game, each with the line that now refuses it; the scene
// loads mid-play, from the menu.
TEST(LoaderFuzz, InputsThatOnceEndedTheGameAreRefusedWithTheirLine) {
  PlayWorld play;
  ASSERT_TRUE(play.ok());
  const std::filesystem::path fixtures = std::filesystem::path(KS_FIXTURES_DIR) / "fuzz";
  struct Case {
    std::string fixture;  // a folder of tests/fixtures/fuzz holding scenes/<scene>.json
    std::string scene;
    std::string refusal;  // after the file's path
  };
  const std::string beyondFloat = " is out of range (numbers go up to 3.4e38 either way)";
  const std::vector<Case> cases = {
      {"double-overflow", "Level1",
       ": /objects/0/overrides/GameManager/components/0/noOfBallToThrough: the number 1e400 is "
       "out of range"},
      {"negative-double-overflow", "Level2",
       ": /objects/0/overrides/GameManager/components/0/noOfBallToThrough: the number -1e999 is "
       "out of range"},
      {"wall-beyond-float", "Level1", ": /objects/0/position/0: the number 1e+39" + beyondFloat},
      {"rig-beyond-float", "Level2",
       ": /objects/0/overrides/PlayerRig/position/1: the number -1e+39" + beyondFloat},
      {"goal-rotation-beyond-float", "Level3",
       ": /objects/0/overrides/GoalNet/rotation: the number 1e+39" + beyondFloat},
      {"int-overflow", "Level1",
       ": /objects/0/overrides/GameManager/components/0/noOfBallToThrough: the number 2147483648 "
       "is out of range (whole numbers go from -2147483648 to 2147483647)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    ASSERT_TRUE(play.world().scenes().LoadNow("MenuScene"));
    play.Frames(2);
    const std::string relative = "scenes/" + c.scene + ".json";
    const std::filesystem::path file =
        play.Replace(relative, ReadText(fixtures / c.fixture / relative));
    const size_t before = engine::Log::Captured().size();
    ASSERT_TRUE(play.world().scenes().LoadScene(c.scene));
    play.Frames(2);
    EXPECT_EQ(ErrorsSince(before), std::vector<std::string>{file.string() + c.refusal});
    EXPECT_EQ(play.world().scenes().activeScene(), "MenuScene");
  }
}

// --- mutations --------------------------------------------------------------------------------

// The fuzz's own small generator: the same cases on every machine, whatever the library's
// distributions do.
class Dice {
 public:
  explicit Dice(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t Below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(Next() % n); }
  template <class T>
  const T& Pick(const std::vector<T>& v) {
    return v[Below(v.size())];
  }

 private:
  uint64_t state_;
};

// One mutated file: the text to load and what was done to it, for the failure message.
struct Mutant {
  std::string text;
  std::string what;
};

// Every value of the tree, parents before children.
std::vector<nlohmann::json*> Nodes(nlohmann::json& root) {
  std::vector<nlohmann::json*> out{&root};
  for (size_t i = 0; i < out.size(); ++i)
    if (out[i]->is_structured())
      for (auto& child : *out[i]) out.push_back(&child);
  return out;
}

std::vector<nlohmann::json*> NodesWhere(nlohmann::json& root,
                                        const std::function<bool(const nlohmann::json&)>& keep) {
  std::vector<nlohmann::json*> out;
  for (nlohmann::json* n : Nodes(root))
    if (keep(*n)) out.push_back(n);
  return out;
}

// The numbers that place things (positions, rotations, scales, sizes), where Box2D is strictest.
std::vector<nlohmann::json*> PlacingNumbers(nlohmann::json& root) {
  static const std::vector<std::string> kKeys = {"position", "rotation", "scale",
                                                 "size",     "radius",   "offset"};
  std::vector<nlohmann::json*> out;
  for (nlohmann::json* n : Nodes(root)) {
    if (!n->is_object()) continue;
    for (const std::string& key : kKeys) {
      auto it = n->find(key);
      if (it == n->end()) continue;
      if (it->is_number()) out.push_back(&*it);
      if (it->is_array())
        for (auto& v : *it)
          if (v.is_number()) out.push_back(&v);
    }
  }
  return out;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
}

// Numbers at and past every edge the engine has: double, float and int range, tiny and signed
// zeros. Written as text, since the tree cannot hold the ones beyond double range.
const std::vector<std::string> kExtremes = {
    "1e400",  "-1e999",     "1e39",        "-1e39",      "3.4e38", "-3.4e38",
    "3.5e38", "2147483648", "-2147483649", "4294967296", "1e308",  "-1e-400",
    "1e-45",  "-0",         "0",           "-1",         "1e20",   "18446744073709551616",
};

Mutant Mutate(const std::string& original, Dice& dice) {
  nlohmann::json tree = nlohmann::json::parse(original);
  Mutant m;
  std::vector<std::pair<std::string, std::string>> markers;  // placeholder -> text
  const int steps = 1 + static_cast<int>(dice.Below(3));
  for (int step = 0; step < steps; ++step) {
    const std::string marker = "@@mark" + std::to_string(step) + "@@";
    switch (dice.Below(10)) {
      case 0:
      case 1: {  // a number to an extreme, half the time one that places something
        auto numbers = PlacingNumbers(tree);
        if (numbers.empty() || dice.Below(2) == 0)
          numbers = NodesWhere(tree, [](const nlohmann::json& n) { return n.is_number(); });
        if (numbers.empty()) break;
        const std::string& extreme = dice.Pick(kExtremes);
        *dice.Pick(numbers) = marker;
        markers.emplace_back("\"" + marker + "\"", extreme);
        m.what += "number " + extreme + "; ";
        break;
      }
      case 2: {  // a value of another type
        static const std::vector<nlohmann::json> kOthers = {"x",
                                                            "",
                                                            true,
                                                            nullptr,
                                                            7,
                                                            -2.5,
                                                            nlohmann::json::array(),
                                                            nlohmann::json::object(),
                                                            nlohmann::json::array({1, 2}),
                                                            "Level1",
                                                            "../up",
                                                            "a/b",
                                                            std::string(2000, 'w')};
        auto nodes = Nodes(tree);
        nodes.erase(nodes.begin());  // the root's own type is a case of its own below
        if (nodes.empty()) break;
        const nlohmann::json& other = dice.Pick(kOthers);
        *dice.Pick(nodes) = other;
        m.what += "type swapped to " + other.dump().substr(0, 20) + "; ";
        break;
      }
      case 3: {  // a key dropped
        auto objects =
            NodesWhere(tree, [](const nlohmann::json& n) { return n.is_object() && !n.empty(); });
        if (objects.empty()) break;
        nlohmann::json& o = *dice.Pick(objects);
        auto it = o.begin();
        std::advance(it, static_cast<long>(dice.Below(o.size())));
        m.what += "key '" + it.key() + "' dropped; ";
        o.erase(it);
        break;
      }
      case 4: {  // a key written twice
        auto objects =
            NodesWhere(tree, [](const nlohmann::json& n) { return n.is_object() && !n.empty(); });
        if (objects.empty()) break;
        nlohmann::json& o = *dice.Pick(objects);
        auto it = o.begin();
        std::advance(it, static_cast<long>(dice.Below(o.size())));
        const std::string key = it.key();
        o[marker] = it.value();
        markers.emplace_back("\"" + marker + "\"", nlohmann::json(key).dump());
        m.what += "key '" + key + "' twice; ";
        break;
      }
      case 5: {  // a list item copied (two components of a type, two objects of a name)
        auto lists =
            NodesWhere(tree, [](const nlohmann::json& n) { return n.is_array() && !n.empty(); });
        if (lists.empty()) break;
        nlohmann::json& list = *dice.Pick(lists);
        const nlohmann::json copy = list[dice.Below(list.size())];
        list.insert(list.begin() + static_cast<long>(dice.Below(list.size() + 1)), copy);
        m.what += "list item copied; ";
        break;
      }
      case 6: {  // deep nesting: objects inside objects, or lists inside lists
        auto nodes = Nodes(tree);
        nlohmann::json* at = nodes.size() > 1 ? nodes[1 + dice.Below(nodes.size() - 1)] : nullptr;
        if (!at) break;
        const size_t depth = 150 + dice.Below(200);
        std::string deep;
        if (dice.Below(2) == 0) {
          for (size_t i = 0; i < depth; ++i) deep += "{\"name\": \"n\", \"children\": [";
          deep += "{}";
          for (size_t i = 0; i < depth; ++i) deep += "]}";
        } else {
          deep = std::string(depth * 20, '[') + std::string(depth * 20, ']');
        }
        *at = marker;
        markers.emplace_back("\"" + marker + "\"", deep);
        m.what += "nested " + std::to_string(depth) + " deep; ";
        break;
      }
      case 7: {  // a key renamed
        auto objects =
            NodesWhere(tree, [](const nlohmann::json& n) { return n.is_object() && !n.empty(); });
        if (objects.empty()) break;
        nlohmann::json& o = *dice.Pick(objects);
        auto it = o.begin();
        std::advance(it, static_cast<long>(dice.Below(o.size())));
        const std::string key = it.key();
        nlohmann::json value = it.value();
        o.erase(key);
        o[key + "x"] = std::move(value);
        m.what += "key '" + key + "' renamed; ";
        break;
      }
      case 8: {  // the root of another shape
        static const std::vector<nlohmann::json> kRoots = {nlohmann::json::array(),
                                                           nlohmann::json::object(),
                                                           3,
                                                           "scene",
                                                           nullptr,
                                                           nlohmann::json{{"objects", 1}},
                                                           nlohmann::json{{"objects", {1, "a"}}}};
        if (dice.Below(4) != 0) break;  // rarely: it hides every other mutation
        tree = dice.Pick(kRoots);
        m.what += "root replaced; ";
        break;
      }
      default: {  // a list or object emptied
        auto containers = NodesWhere(
            tree, [](const nlohmann::json& n) { return n.is_structured() && !n.empty(); });
        if (containers.empty()) break;
        nlohmann::json& c = *dice.Pick(containers);
        c = c.is_array() ? nlohmann::json::array() : nlohmann::json::object();
        m.what += "emptied; ";
        break;
      }
    }
  }
  m.text = tree.dump(1);
  for (const auto& [marker, text] : markers) ReplaceAll(m.text, marker, text);
  switch (dice.Below(8)) {  // damage to the text itself
    case 0:
      m.text.resize(dice.Below(m.text.size()));
      m.what += "cut at " + std::to_string(m.text.size()) + "; ";
      break;
    case 1: {
      const size_t at = dice.Below(m.text.size());
      m.text[at] = static_cast<char>(dice.Below(256));
      m.what += "byte " + std::to_string(at) + " changed; ";
      break;
    }
    default:
      break;
  }
  if (m.what.empty()) m.what = "unchanged";
  return m;
}

// A refusal names the file, then where in it: a JSON path, or a line and column for text that
// is not JSON; only a file whose root is of the wrong shape is refused as a whole.
bool NamesFileAndPlace(const std::string& error, const std::string& file) {
  if (error.rfind(file + ": ", 0) != 0) return false;
  const std::string rest = error.substr(file.size() + 2);
  if (rest.rfind("line ", 0) == 0) return rest.find(", column ") != std::string::npos;
  if (rest.rfind("/", 0) == 0) {
    const size_t colon = rest.find(": ");
    return colon != std::string::npos && colon + 2 < rest.size();
  }
  return rest == "expected {\"objects\": [...]}" || rest == "a scene needs \"objects\"" ||
         rest == "a template is one object";
}

// The case being run, for the last words of a case that aborts the program.
char gCurrentCase[512] = {};

extern "C" void SayWhichCaseAborted(int signal) {
  const char head[] = "LoaderFuzz: the program aborted in case '";
  [[maybe_unused]] ssize_t n = write(2, head, sizeof(head) - 1);
  n = write(2, gCurrentCase, strnlen(gCurrentCase, sizeof(gCurrentCase)));
  n = write(2, "'\n", 2);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Ends the whole test program when one case runs too long: a hang must fail, not stall the suite.
// An abort (a failed assertion in a library) names the case before the program goes.
class HangGuard {
 public:
  explicit HangGuard(double seconds) : limit_(seconds) {
    previousAbort_ = std::signal(SIGABRT, SayWhichCaseAborted);
    thread_ = std::thread([this] {
      while (!done_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const auto started = started_.load();
        if (started != 0 && Now() - started > static_cast<int64_t>(limit_ * 1000)) {
          std::fprintf(stderr, "LoaderFuzz: case '%s' ran past %.0f s: a hang\n", label_, limit_);
          std::fflush(stderr);
          std::_Exit(3);
        }
      }
    });
  }
  ~HangGuard() {
    done_ = true;
    thread_.join();
    std::signal(SIGABRT, previousAbort_);
  }
  void Start(const std::string& label) {
    std::snprintf(label_, sizeof(label_), "%s", label.c_str());
    std::snprintf(gCurrentCase, sizeof(gCurrentCase), "%s", label.c_str());
    started_ = Now();
  }
  void Stop() { started_ = 0; }

 private:
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  double limit_;
  char label_[512] = {};
  std::atomic<int64_t> started_{0};
  std::atomic<bool> done_{false};
  std::thread thread_;
  void (*previousAbort_)(int) = SIG_DFL;
};

std::vector<std::filesystem::path> JsonFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".json") out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

// Mutations of every shipped scene and template, loaded as the game loads them: a scene by a
// load request mid-play, a template placed by the level that holds it and copied on its own as
// the game copies run-time templates. No crash, no hang, and every refusal one line that names
// the file and the place in it. Mutants that fail are kept in the build folder to be looked at.
// The files are dealt round a few shards that run side by side; each file's mutants come from
// dice of its own, so a file meets the same mutants whichever shard plays it.
class LoaderFuzzShard : public testing::TestWithParam<int> {};
constexpr int kFuzzShards = 4;

TEST_P(LoaderFuzzShard, MutatedShippedFilesLoadOrAreRefusedClearly) {
  constexpr int kCasesPerFile = 12;
  const int shard = GetParam();
  PlayWorld play;
  ASSERT_TRUE(play.ok());
  const std::filesystem::path kept = std::filesystem::path(KS_BUILD_DIR) / "fuzz-failures" /
                                     ("shard-" + std::to_string(shard));
  std::filesystem::remove_all(kept);
  HangGuard guard(30);
  int loaded = 0, refused = 0;
  std::vector<std::pair<std::string, std::filesystem::path>> seeds;  // folder, file
  for (const char* folder : {"scenes", "templates"})
    for (const auto& file : JsonFiles(kContent / folder)) seeds.emplace_back(folder, file);
  for (size_t index = 0; index < seeds.size(); ++index) {
    if (static_cast<int>(index % kFuzzShards) != shard) continue;
    const auto& [folder, seed] = seeds[index];
    Dice dice(20240611 + index);
    const std::string original = ReadText(seed);
    const std::string name = seed.stem().string();
    const bool isScene = std::string(folder) == "scenes";
    for (int k = 0; k < kCasesPerFile; ++k) {
      const Mutant m = Mutate(original, dice);
      const std::string label = std::string(folder) + "/" + name + " #" + std::to_string(k);
      SCOPED_TRACE(label + ": " + m.what);
      guard.Start(label + ": " + m.what);
      const std::filesystem::path file =
          play.Replace(std::string(folder) + "/" + name + ".json", m.text);
      size_t before = engine::Log::Captured().size();
      // A scene is asked for from the menu, as a level button asks; a template rides in the
      // level that places it, then is copied on its own.
      play.world().scenes().LoadNow("MenuScene");
      before = engine::Log::Captured().size();
      const bool sceneLoaded = play.world().scenes().LoadNow(isScene ? name : "Level1");
      std::vector<std::string> errors = ErrorsSince(before);
      bool clear =
          sceneLoaded || (errors.size() == 1 && NamesFileAndPlace(errors[0], file.string()));
      if (sceneLoaded && !isScene) {
        before = engine::Log::Captured().size();
        const bool copied = play.world().Instantiate(name) != nullptr;
        errors = ErrorsSince(before);
        clear = copied || (errors.size() == 1 && NamesFileAndPlace(errors[0], file.string()));
      }
      EXPECT_TRUE(clear) << (errors.empty() ? std::string("(no error logged)") : errors[0]);
      if (sceneLoaded) {
        play.Frames(6);
        ++loaded;
      } else {
        ++refused;
      }
      guard.Stop();
      if (!clear) {
        std::filesystem::create_directories(kept);
        std::ofstream(kept / (std::string(folder) + "-" + name + "-" + std::to_string(k) + ".json"))
            << m.text;
      }
    }
  }
  std::printf("LoaderFuzz shard %d: %d cases loaded and played, %d refused\n", shard, loaded,
              refused);
}

INSTANTIATE_TEST_SUITE_P(LoaderFuzz, LoaderFuzzShard, testing::Range(0, kFuzzShards));

}  // namespace
