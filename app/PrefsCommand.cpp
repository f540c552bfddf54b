#include "app/PrefsCommand.h"

#include <ostream>

#include "engine/prefs/Prefs.h"

namespace app {
namespace {

// Text is shown quoted so that "7" stored as text never reads like the number 7.
std::string Shown(const engine::Prefs::Entry& e) {
  return e.isString ? engine::Prefs::Quoted(e.stringValue) : std::to_string(e.intValue);
}

// A key is shown bare while it reads unmistakably as one key; one with a line break, a quote, a
// control byte, " = " or spaces at its ends is quoted and escaped, so that no key can pass for a
// row of its own or for another key.
std::string ShownKey(const std::string& key) {
  bool plain = !key.empty() && key.front() != ' ' && key.back() != ' ' &&
               key.find(" = ") == std::string::npos;
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') plain = false;
  }
  return plain ? key : engine::Prefs::Quoted(key);
}

int List(engine::Prefs& prefs, std::ostream& out, std::ostream& err) {
  std::vector<engine::Prefs::Entry> entries = prefs.List();
  if (entries.empty())
    err << "kickshot prefs: no saved values in " << prefs.path().string() << "\n";
  for (const engine::Prefs::Entry& e : entries) out << ShownKey(e.key) << " = " << Shown(e) << "\n";
  return 0;
}

int Get(engine::Prefs& prefs, const std::string& key, std::ostream& out, std::ostream& err) {
  for (const engine::Prefs::Entry& e : prefs.List()) {
    if (e.key != key) continue;
    out << (e.isString ? e.stringValue : std::to_string(e.intValue)) << "\n";
    return 0;
  }
  err << "kickshot prefs: no key '" << key << "' in " << prefs.path().string() << "\n";
  return 1;
}

// Answers only once the value is on the disk: a script that sets a value and then starts the
// game, or pulls the plug, must find it there.
int Set(engine::Prefs& prefs, const CommandLine& c, std::ostream& err) {
  bool written = c.asString ? prefs.SetString(c.key, c.value) : prefs.SetInt(c.key, c.intValue);
  if (written && prefs.Save()) return 0;
  err << "kickshot prefs: could not save '" << c.key << "' to " << prefs.path().string() << "\n";
  return 1;
}

int Reset(engine::Prefs& prefs, std::ostream& out, std::ostream& err) {
  size_t count = prefs.List().size();
  if (!prefs.Clear() || !prefs.durable()) {
    err << "kickshot prefs: could not clear " << prefs.path().string() << "\n";
    return 1;
  }
  out << "deleted " << count << " saved value" << (count == 1 ? "" : "s") << "\n";
  return 0;
}

}  // namespace

int RunPrefsCommand(const CommandLine& options, std::ostream& out, std::ostream& err) {
  std::filesystem::path path = options.prefsPath.value_or(engine::Prefs::DefaultPath());
  // Refused before the store is even opened, so a mistyped command leaves no trace.
  if (options.prefsAction == PrefsAction::Reset && !options.yes) {
    err << "kickshot prefs: reset deletes every saved value in " << path.string()
        << "; add --yes to do it\n";
    return 1;
  }
  engine::Prefs prefs(path);
  switch (options.prefsAction) {
    case PrefsAction::List:
      return List(prefs, out, err);
    case PrefsAction::Get:
      return Get(prefs, options.key, out, err);
    case PrefsAction::Set:
      return Set(prefs, options, err);
    case PrefsAction::Reset:
      return Reset(prefs, out, err);
    case PrefsAction::Export:
    case PrefsAction::Import:
      err << "kickshot prefs: " << (options.prefsAction == PrefsAction::Export ? "export" : "import")
          << " is not available in this build\n";
      return 1;
  }
  return 1;
}

}  // namespace app
