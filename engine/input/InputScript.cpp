/*
 * Parses a text script of timed input events into a list of ScriptEvent, or into one error message
 * with file and line. The kForms table drives it: ParseInputScript splits each line into words,
 * ReadLine checks the time, MatchForm picks the form whose fixed words fit, and ReadEvent reads
 * values where the usage has upper-case words. The event names in error messages and the help text
 * come from the same table.
 */
#include "engine/input/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// One event form per line of the format. In a usage, lower-case words are written as they stand
// and upper-case words are values: X Y numbers, N a touch count, NAME and PATH one word each.
struct EventForm {
  ScriptAction action;
  std::string_view usage;
  std::string_view help;
};

// Forms that share a first word must stay next to each other, as button1 and app do, because
// EventNames drops a repeated name when it directly follows its twin.
constexpr EventForm kForms[] = {
    {ScriptAction::Down, "down X Y", "primary pointer down at pixel (X, Y), origin top left"},
    {ScriptAction::Move, "move X Y", "primary pointer (or hovering mouse) moves there"},
    {ScriptAction::Up, "up", "primary pointer released"},
    {ScriptAction::Tap, "tap NAME", "press, and release a frame later, on a UI element or object"},
    {ScriptAction::Touches, "touches N", "N touches on the screen in all (0 to 10)"},
    {ScriptAction::SecondaryDown, "button1 down X Y", "secondary mouse button down at (X, Y)"},
    {ScriptAction::SecondaryUp, "button1 up", "secondary mouse button released"},
    {ScriptAction::Back, "key back", "the back key (Escape)"},
    {ScriptAction::Pause, "app pause", "the application goes to the background"},
    {ScriptAction::Resume, "app resume", "the application comes back"},
    {ScriptAction::Dump, "dump PATH", "write the live scene tree as JSON"},
    {ScriptAction::Screenshot, "screenshot PATH", "save the screen as PNG"},
    {ScriptAction::Quit, "quit", "end the run"},
    {ScriptAction::WaitReady, "wait ready",
     "hold the lines after this one until the launcher accepts input; their times then count "
     "from that frame"},
};

constexpr int kMaxTouches = 10;

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) {
    // A '#' starts a comment just at the beginning of a word, so a path such as shot#1.png stays
    // whole.
    if (w[0] == '#') break;
    words.push_back(w);
  }
  return words;
}

bool IsValueWord(std::string_view word) {
  // The cast is needed because isupper is undefined for a negative char, which a non-ASCII byte
  // can be.
  return !word.empty() && std::isupper(static_cast<unsigned char>(word[0]));
}

bool ParseNumber(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // from_chars stops at the first character that does not fit, so comparing ptr with end rejects
  // 12px; isfinite rejects inf and nan, which from_chars accepts.
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads one value word into the event; returns a problem, empty when it fits.
std::string ReadValue(std::string_view name, const std::string& word, int& axis, ScriptEvent& e) {
  // Coordinates are assigned by order of appearance: axis is 0 for the first value, which goes to
  // x, and 1 for the second, which goes to y.
  if (name == "X" || name == "Y") {
    double v = 0;
    if (!ParseNumber(word, v)) return std::string(name) + " " + Quoted(word) + " is not a number";
    (axis++ == 0 ? e.point.x : e.point.y) = static_cast<float>(v);
    return {};
  }
  if (name == "N") {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, e.count);
    if (ec != std::errc() || ptr != end || e.count < 0 || e.count > kMaxTouches)
      return "N " + Quoted(word) + " is not a whole number from 0 to " +
             std::to_string(kMaxTouches);
    return {};
  }
  e.text = word;  // NAME, PATH
  return {};
}

// The first words of every form, as a reader would list them.
std::string EventNames() {
  std::string names;
  std::string_view last;
  for (const EventForm& f : kForms) {
    std::string_view first = f.usage.substr(0, f.usage.find(' '));
    if (first == last) continue;
    names += (names.empty() ? "" : ", ") + std::string(first);
    last = first;
  }
  return names;
}

// The form whose written words match the line, or a problem.
const EventForm* MatchForm(const std::vector<std::string>& words, std::string& problem) {
  std::string followers;
  // words[0] is the time, so the event name is words[1] and must exist. A form with one word, or
  // with a value in second place, matches on the name alone; ReadEvent then reports missing
  // values. Otherwise the next word must match too: 'button1 left' collects both followers and
  // yields "must be followed by down or up".
  for (const EventForm& f : kForms) {
    std::vector<std::string> usage = Words(f.usage);
    if (usage[0] != words[1]) continue;
    if (usage.size() < 2 || IsValueWord(usage[1])) return &f;
    if (words.size() > 2 && words[2] == usage[1]) return &f;
    followers += (followers.empty() ? "" : " or ") + usage[1];
  }
  if (followers.empty())
    problem = "unknown event " + Quoted(words[1]) + " (events: " + EventNames() + ")";
  else
    problem = Quoted(words[1]) + " must be followed by " + followers;
  return nullptr;
}

// Fills the event from the words after the time; returns a problem, empty when it fits.
std::string ReadEvent(const std::vector<std::string>& words, ScriptEvent& e) {
  std::string problem;
  const EventForm* form = MatchForm(words, problem);
  if (!form) return problem;
  e.action = form->action;
  std::vector<std::string> usage = Words(form->usage);
  std::string usageText = " (usage: " + std::string(form->usage) + ")";
  int axis = 0;
  // Usage word i stands at words[i + 1], after the time. In '0.5 down 640 400', X at index 1 reads
  // words[2] and Y at index 2 reads words[3].
  for (size_t i = 0; i < usage.size(); ++i) {
    if (!IsValueWord(usage[i])) continue;
    if (i + 1 >= words.size()) return "missing " + usage[i] + usageText;
    if (problem = ReadValue(usage[i], words[i + 1], axis, e); !problem.empty())
      return problem + usageText;
  }
  // A full line is the time plus the usage words, so for 'down X Y' a fifth word is reported.
  if (words.size() > usage.size() + 1)
    return "unexpected " + Quoted(words[usage.size() + 1]) + usageText;
  return {};
}

// Reads the time and the event of one line; returns a problem, empty when it fits.
std::string ReadLine(const std::vector<std::string>& words, double previousTime, ScriptEvent& e) {
  if (!ParseNumber(words[0], e.time))
    return "the time " + Quoted(words[0]) + " is not a number of seconds";
  if (e.time < 0) return "the time " + words[0] + " is negative";
  // Equal times pass, so several events can share one moment.
  if (e.time < previousTime)
    return "the time " + words[0] + " is earlier than the line before; times must not decrease";
  if (words.size() < 2) return "missing the event after the time";
  return ReadEvent(words, e);
}

}  // namespace

InputScript ParseInputScript(std::string_view text, const std::string& fileLabel) {
  InputScript script;
  std::istringstream in{std::string(text)};
  double previousTime = 0;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    // Blank and comment lines count too, so that the number in a message agrees with a text
    // editor.
    ++lineNumber;
    std::vector<std::string> words = Words(line);
    if (words.empty()) continue;
    ScriptEvent e;
    e.line = lineNumber;
    if (std::string problem = ReadLine(words, previousTime, e); !problem.empty()) {
      // One bad line empties the list, so a failed parse hands back no half-read script.
      script.events.clear();
      script.error = fileLabel + ":" + std::to_string(lineNumber) + ": " + problem;
      return script;
    }
    // The times after a wait count from the moment it ends, so they start again from zero.
    previousTime = e.action == ScriptAction::WaitReady ? 0 : e.time;
    script.events.push_back(std::move(e));
  }
  return script;
}

InputScript LoadInputScript(const std::filesystem::path& file) {
  // Binary mode leaves CRLF line ends as they are; Words drops the carriage return, since stream
  // extraction treats it as white space.
  std::ifstream in(file, std::ios::binary);
  if (!in) return {{}, file.string() + ": cannot read the input script"};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseInputScript(text.str(), file.string());
}

std::string InputScriptFormatText() {
  std::string out =
      "input script (--input FILE): one event a line, \"<seconds> <event>\"; '#' starts a "
      "comment.\n"
      "An event applies at the start of the first frame that starts at or after its time;\n"
      "times must not decrease (after a 'wait ready' they count again from 0). Pixels count\n"
      "from the top left, as on a screenshot.\n";
  for (const EventForm& f : kForms) {
    std::string usage(f.usage);
    // Pads the usage to 20 characters so that the help texts line up: 'up' gets 18 spaces. A usage
    // of 20 or more gets one space, which keeps the unsigned subtraction from wrapping.
    out += "  " + usage + std::string(usage.size() < 20 ? 20 - usage.size() : 1, ' ') +
           std::string(f.help) + "\n";
  }
  return out;
}

}  // namespace engine
