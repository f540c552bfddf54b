// The kickshot binary seen from outside: a shell user's prefs commands, headless runs with a
// script, and the way it refuses bad input.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/BinaryRun.h"
#include "tests/app/Screenshot.h"

namespace {

using apptest::BinaryResult;
using apptest::Has;
using apptest::ReadText;
using apptest::RunKickshot;
using apptest::ScratchDir;

const std::string kContent = std::string(KS_FIXTURES_DIR) + "/app/content";

// Splits at newlines and drops them. A final newline adds no empty entry, so "a\nb\n" gives two
// lines, while an empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "<seconds with 3 decimals> <level> <text>". (std::regex trips a false warning of g++ 12 under
// the sanitizers, so the line is taken apart by hand.)
bool IsLogLine(const std::string& line) {
  // In "0.500 error tap" the dot is at 1, so the space must be at 5 and the level starts at 6. The
  // size is tested before line[dot + 4] is read, which keeps that index inside the string.
  size_t dot = line.find('.');
  if (dot == std::string::npos || dot == 0 || line.size() < dot + 5 || line[dot + 4] != ' ')
    return false;
  // Covers the whole seconds and the three decimals, skipping the dot itself. The cast matters
  // because std::isdigit is undefined for a negative char.
  for (size_t i = 0; i < dot + 4; ++i)
    if (i != dot && !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  std::string rest = line.substr(dot + 5);
  // Each level includes its trailing space, so a longer word that merely begins with "info" does
  // not match. The size comparison then demands at least one character of text after it.
  for (const char* level : {"debug ", "info ", "warning ", "error "})
    if (rest.rfind(level, 0) == 0) return rest.size() > std::string(level).size();
  return false;
}

// Every object of a dump, wherever it sits in the tree.
void CollectObjects(const nlohmann::json& j, std::vector<nlohmann::json>& out) {
  // Copies an object before descending into it, so parents come ahead of their children in the
  // result. Requiring both keys keeps out nested JSON objects that lack a name or a tag.
  if (j.is_object() && j.contains("name") && j.contains("tag")) out.push_back(j);
  if (j.is_structured())
    for (const auto& child : j) CollectObjects(child, out);
}

// Returns the first match, or null when there is none. The pointer refers into the vector, so it
// is valid only while that vector lives and is not changed. Each entry needs a "name" key, which
// CollectObjects guarantees.
const nlohmann::json* FindObject(const std::vector<nlohmann::json>& objects,
                                 const std::string& name) {
  for (const auto& o : objects)
    if (o["name"] == name) return &o;
  return nullptr;
}

struct PrefsStep {
  std::vector<std::string> args;
  int exitCode;
  std::string out;          // the whole of stdout
  std::string errFragment;  // in stderr; "" for no check
};

// The steps share one store and depend on their order. The refused "7x" must leave no Level
// behind, which the later get and list confirm. The reset without --yes must leave Score at -5,
// and the confirmed one then counts Digits, Name and Score as its three values.
TEST(KickshotBinary, PrefsCommandsReadAndEditTheStore) {
  ScratchDir dir;
  const std::string db = (dir / "progress.db").string();
  const std::vector<PrefsStep> steps = {
      {{"prefs", "list"}, 0, "", ""},
      {{"prefs", "set", "Score", "120"}, 0, "", ""},
      {{"prefs", "set", "Name", "Ada Lovelace", "--string"}, 0, "", ""},
      {{"prefs", "set", "Digits", "7", "--string"}, 0, "", ""},
      {{"prefs", "set", "Level", "7x"}, 2, "", "'7x' is not a whole number; add --string"},
      {{"prefs", "get", "Score"}, 0, "120\n", ""},
      {{"prefs", "get", "Name"}, 0, "Ada Lovelace\n", ""},
      {{"prefs", "get", "Level"}, 1, "", "no key 'Level'"},
      {{"prefs", "list"}, 0, "Digits = \"7\"\nName = \"Ada Lovelace\"\nScore = 120\n", ""},
      {{"prefs", "set", "Score", "-5"}, 0, "", ""},
      {{"prefs", "get", "Score"}, 0, "-5\n", ""},
      {{"prefs", "reset"}, 1, "", "add --yes"},
      {{"prefs", "get", "Score"}, 0, "-5\n", ""},
      {{"prefs", "reset", "--yes"}, 0, "deleted 3 saved values\n", ""},
      {{"prefs", "list"}, 0, "", ""},
  };
  for (const PrefsStep& step : steps) {
    std::vector<std::string> args = step.args;
    args.insert(args.end(), {"--prefs", db});
    // With --prefs and its path appended, "prefs list" has four arguments and is labelled "list",
    // while "prefs get Score" has five and is labelled "get Score". The test keeps the path out of
    // the label this way.
    SCOPED_TRACE(args[1] + (args.size() > 4 ? " " + args[2] : ""));
    BinaryResult r = RunKickshot(args, dir.path());
    EXPECT_EQ(r.exitCode, step.exitCode) << r.err;
    EXPECT_EQ(r.out, step.out);
    if (!step.errFragment.empty()) {
      EXPECT_TRUE(Has(r.err, step.errFragment)) << r.err;
    }
  }
}

TEST(KickshotBinary, ResetWithoutYesDoesNotEvenCreateTheStore) {
  ScratchDir dir;
  BinaryResult r = RunKickshot({"prefs", "reset", "--prefs", (dir / "p.db").string()}, dir.path());
  EXPECT_EQ(r.exitCode, 1);
  // The refusal has to come before the store is opened, since opening it would leave a file
  // behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "p.db"));
}

// A headless run of the fixture content with a script that presses, drags, dumps and quits.
struct HeadlessRun {
  BinaryResult result;
  std::string log;
  std::string dump;
};

// Plays the script for 60 frames, which is one game second, so the events at 0.5 are well inside
// the run. The script, log and dump have relative names and are found in the scratch folder.
// Options in `extra` follow the fixed ones.
HeadlessRun RunTiny(const ScratchDir& dir, std::vector<std::string> extra = {}) {
  dir.Write("play.txt",
            "# drag back and let go\n"
            "0.1 down 640 400\n"
            "0.2 move 500 450\n"
            "0.3 up\n"
            "0.4 app pause\n"
            "0.4 app resume\n"
            "0.5 tap PlayButton\n"
            "0.5 dump state.json\n");
  std::vector<std::string> args = {"--headless",
                                   "--content",
                                   kContent,
                                   "--frames",
                                   "60",
                                   "--input",
                                   "play.txt",
                                   "--log",
                                   "run.log",
                                   "--prefs",
                                   (dir / "p.db").string(),
                                   "--seed",
                                   "7"};
  args.insert(args.end(), extra.begin(), extra.end());
  HeadlessRun run;
  run.result = RunKickshot(args, dir.path());
  run.log = ReadText(dir / "run.log");
  run.dump = ReadText(dir / "state.json");
  return run;
}

TEST(KickshotBinary, HeadlessRunPlaysTheScriptAndWritesLogAndDump) {
  ScratchDir dir;
  // The start, dump and end lines checked below are written at the debug level, so without this
  // option they would be absent from the log.
  HeadlessRun run = RunTiny(dir, {"--log-level", "debug"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;

  std::vector<std::string> lines = Lines(run.log);
  // Keeps the format loop from passing on an empty log, where it would have nothing to check.
  ASSERT_GE(lines.size(), 3u) << run.log;
  for (const std::string& line : lines) EXPECT_TRUE(IsLogLine(line)) << line;
  EXPECT_TRUE(Has(run.log, "0.000 debug kickshot " KS_VERSION
                           ": scene 'Tiny', seed 7, screen 1280x800, headless\n"))
      << run.log;
  // The fixture scene has no PlayButton, so the tap fails on purpose. The run still exits with 0
  // and carries on to the dump at the same time.
  EXPECT_TRUE(Has(run.log, "0.500 error tap: cannot locate 'PlayButton'")) << run.log;
  EXPECT_TRUE(Has(run.log, "0.500 debug dump: wrote 'state.json'")) << run.log;
  EXPECT_TRUE(Has(run.log, "1.000 debug headless run ended after 60 frames\n")) << run.log;

  std::vector<nlohmann::json> objects;
  CollectObjects(nlohmann::json::parse(run.dump), objects);
  const nlohmann::json* ball = FindObject(objects, "Ball");
  // The lookup may return null, so this must stop the test before the pointer is dereferenced.
  ASSERT_TRUE(ball) << run.dump;
  EXPECT_EQ((*ball)["tag"], "SoccerBall");
  EXPECT_TRUE(FindObject(objects, "BallPoint"));
}

TEST(KickshotBinary, APlayersLogKeepsTheRunsBookkeepingToTheDebugLevel) {
  ScratchDir dir;
  HeadlessRun run = RunTiny(dir);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  // The script's failed tap is a real mistake and stays; start, dump and end are debug lines.
  EXPECT_TRUE(Has(run.log, "0.500 error tap: cannot locate 'PlayButton'")) << run.log;
  // The spaces around " debug " make it match the level column of a log line, which catches debug
  // lines the other fragments do not name.
  for (const char* hidden : {"kickshot " KS_VERSION, "dump: wrote", "run ended", " debug "})
    EXPECT_FALSE(Has(run.log, hidden)) << "'" << hidden << "' in\n" << run.log;
  EXPECT_FALSE(Has(run.result.out + run.result.err, "dump: wrote"));
}

TEST(KickshotBinary, SameSeedAndScriptGiveTheSameRun) {
  // Separate folders give each run its own store, log and dump, so nothing saved by one can
  // influence the other. The logs can be compared byte for byte because their stamps are game
  // seconds, not clock time.
  ScratchDir first, second;
  HeadlessRun a = RunTiny(first), b = RunTiny(second);
  ASSERT_EQ(a.result.exitCode, 0) << a.result.err;
  EXPECT_EQ(a.log, b.log);
  EXPECT_EQ(a.dump, b.dump);
}

TEST(KickshotBinary, SceneOptionPicksTheSceneAndRunLengthFollowsSeconds) {
  ScratchDir dir;
  dir.Write("end.txt", "0.25 dump end.json\n");
  // 0.25 s in steps of 0.05 s makes 5 frames. The dump is due at 0.25, exactly when the run ends,
  // so this also checks that an event at the final moment is still carried out.
  BinaryResult r =
      RunKickshot({"--headless", "--content", kContent, "--scene", "Second", "--seconds", "0.25",
                   "--fixed-dt", "0.05", "--input", "end.txt", "--log", "run.log", "--log-level",
                   "debug", "--prefs", (dir / "p.db").string()},
                  dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<nlohmann::json> objects;
  CollectObjects(nlohmann::json::parse(ReadText(dir / "end.json")), objects);
  // Goal present and Ball absent together show that Second was loaded in place of the default
  // scene, whose dump does contain a Ball.
  EXPECT_TRUE(FindObject(objects, "Goal"));
  EXPECT_FALSE(FindObject(objects, "Ball"));
  EXPECT_TRUE(Has(ReadText(dir / "run.log"), "0.250 debug headless run ended after 5 frames"));
}

TEST(KickshotBinary, ScriptQuitEndsAHeadlessRunEarly) {
  ScratchDir dir;
  dir.Write("quit.txt", "0.5 quit\n");
  // Neither --frames nor --seconds is given, so the script's quit is what ends the run. At the
  // default 60 frames a second, 0.5 s comes to 30 frames.
  BinaryResult r =
      RunKickshot({"--headless", "--content", kContent, "--input", "quit.txt", "--log", "run.log",
                   "--log-level", "debug", "--prefs", (dir / "p.db").string()},
                  dir.path());
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(Has(ReadText(dir / "run.log"), "headless run ended after 30 frames"));
}

struct FailingRun {
  std::string name;
  std::vector<std::string> args;
  int exitCode;
  std::string errFragment;
};

TEST(KickshotBinary, RefusesToStartWithAClearMessage) {
  ScratchDir dir;
  dir.Write("bad.txt", "0 down 1 2\n0.5 jump\n");
  const std::string prefs = (dir / "p.db").string();
  // The exit code separates the causes: 2 for wrong arguments or an unusable script, 1 for content
  // or a scene that cannot be loaded. Messages are matched as fragments, so text around them may
  // change without breaking a row.
  const std::vector<FailingRun> cases = {
      {"UnknownScene",
       {"--headless", "--content", kContent, "--scene", "Nope", "--prefs", prefs},
       1,
       "no scene 'Nope' in " + kContent + "/build.json (it lists Tiny, Second)"},
      {"MalformedScript",
       {"--headless", "--content", kContent, "--input", "bad.txt", "--prefs", prefs, "--log",
        "bad.log"},
       2,
       "bad.txt:2: unknown event 'jump'"},
      {"MissingScript",
       {"--headless", "--content", kContent, "--input", "none.txt", "--prefs", prefs},
       2,
       "none.txt: cannot read the input script"},
      {"MissingContent",
       {"--headless", "--content", (dir / "nothing").string(), "--prefs", prefs},
       1,
       "no content folder at"},
      {"ContentWithoutSceneList",
       {"--headless", "--content", dir.path().string(), "--prefs", prefs},
       1,
       "cannot read the scene list"},
      {"WrongArguments", {"--frames", "many"}, 2, "Run 'kickshot --help'"},
  };
  for (const FailingRun& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryResult r = RunKickshot(c.args, dir.path());
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_TRUE(Has(r.err, c.errFragment)) << r.err;
  }
  // The malformed script stopped the run before it began: no log was even opened.
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.log"));
}

// The text fixture's scene (a sign in the world, a banner on the canvas) with both texts made
// `bytes` long, in a content folder of the run's own.
std::filesystem::path HugeTextContent(const ScratchDir& dir, size_t bytes) {
  // Works on a copy, because the scene file is rewritten below and the shared fixture must stay as
  // it is for other tests.
  const std::filesystem::path fixture = std::filesystem::path(KS_FIXTURES_DIR) / "text/content";
  const std::filesystem::path content = dir / "content";
  std::filesystem::copy(fixture, content, std::filesystem::copy_options::recursive);
  nlohmann::json scene = nlohmann::json::parse(ReadText(content / "scenes/Texts.json"));
  std::string chant;
  while (chant.size() < bytes) chant += "Goal! ";
  // The loop overshoots unless `bytes` is a multiple of 6, the length of "Goal! ". For 8388608 it
  // stops at 8388612, and this cuts the last 4 bytes so that the size in the warning matches
  // exactly.
  chant.resize(bytes);
  // A std::function, since the lambda has to call itself by name to reach children at any depth.
  // It captures `chant` and itself by reference, so it must not outlive this function.
  std::function<void(nlohmann::json&)> fill = [&](nlohmann::json& object) {
    for (nlohmann::json& component : object["components"])
      if (component.contains("text")) component["text"] = chant;
    if (object.contains("children"))
      for (nlohmann::json& child : object["children"]) fill(child);
  };
  for (nlohmann::json& object : scene["objects"]) fill(object);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the caller starts the binary.
  std::ofstream(content / "scenes/Texts.json", std::ios::trunc) << scene.dump();
  return content;
}

TEST(KickshotBinary, TextsOfMegabytesAreDrawnCutWithOneWarningEach) {
  ScratchDir dir;
  // 8u << 20 is 8388608, the byte count that the expected warning spells out.
  const std::filesystem::path content = HugeTextContent(dir, 8u << 20);
  BinaryResult r =
      RunKickshot({"--headless", "--content", content.string(), "--seconds", "1", "--screenshot-at",
                   "0.5", "shot.png", "--log", "run.log", "--prefs", (dir / "p.db").string()},
                  dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string log = ReadText(dir / "run.log");
  for (const char* name : {"Sign", "Banner"}) {
    const std::string line = std::string(name) +
                             ": a text of 8388608 bytes is too long to draw; only its first "
                             "4096 bytes are shown";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searches again from just past the first hit. The run lasts a whole second, so a warning
    // given on every drawn frame would show up here as a repeat.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "warned more than once\n" << log;
  }
  // The banner's first lines still stand on the screen, pale yellow on the dark sky.
  apptest::Picture shot(dir / "shot.png");
  // Loading must have succeeded before any pixel is read, and the SDL_image error tells why it did
  // not.
  ASSERT_TRUE(shot.ok()) << IMG_GetError();
  int yellow = 0;
  for (int y = 20; y < 200; ++y)
    for (int x = 20; x < 1260; ++x) {
      apptest::Rgb c = shot.At(x, y);
      // Adds 1 for a pixel with strong red and green but weak blue, which tells the banner's
      // yellow from white text, where blue is high as well.
      yellow += c.r > 200 && c.g > 200 && c.b < 140;
    }
  // The scanned area is 1240 by 180 pixels, 223200 in all, so the text has to cover a little over
  // 2 percent of it. A loose bound like this does not depend on the exact shape of the letters.
  EXPECT_GT(yellow, 5000);
}

TEST(KickshotBinary, HelpAndVersion) {
  ScratchDir dir;
  BinaryResult help = RunKickshot({"--help"}, dir.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(Has(help.out, "usage: kickshot")) << help.out;
  EXPECT_TRUE(Has(help.out, "input script")) << help.out;
  BinaryResult version = RunKickshot({"--version"}, dir.path());
  EXPECT_EQ(version.exitCode, 0);
  // The version output is compared whole, including its newline, while the help is only searched
  // for fragments so that its wording can grow.
  EXPECT_EQ(version.out, "kickshot " KS_VERSION "\n");
}

}  // namespace
