#include "app/PrefsCommand.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/prefs/Prefs.h"
#include "engine/prefs/ProgressFile.h"
#include "game/common/ProgressMerge.h"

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

std::string Values(size_t count) {
  return std::to_string(count) + (count == 1 ? " value" : " values");
}

int Export(engine::Prefs& prefs, const std::filesystem::path& file, std::ostream& out,
           std::ostream& err) {
  const std::vector<engine::Prefs::Entry> entries = prefs.List();
  if (prefs.keptAside()) {
    err << "kickshot prefs: the store was damaged and was moved aside to "
        << prefs.keptAside()->string() << "; the export holds none of its values\n";
  }
  std::string problem;
  const std::optional<std::string> text = engine::ProgressFileText(entries, problem);
  if (!text) {
    err << "kickshot prefs: cannot export " << prefs.path().string() << ": " << problem
        << "; nothing was written\n";
    return 1;
  }
  std::string error;
  if (!engine::WriteFileAtomically(file, *text, error)) {
    err << "kickshot prefs: could not write " << file.string() << " (" << error << ")\n";
    return 1;
  }
  out << "exported " << Values(entries.size()) << " from " << prefs.path().string() << " to "
      << file.string() << "\n";
  return 0;
}

// The file is judged before the store is even opened: a refused import leaves no trace, not even
// a fresh empty store.
std::optional<engine::ProgressFileRead> ReadImport(const std::filesystem::path& file,
                                                   const std::filesystem::path& store,
                                                   std::ostream& err) {
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(file, ec);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in && !folder) text << in.rdbuf();
  if (!in || in.bad() || folder) {
    err << "kickshot prefs: cannot read " << file.string() << " ("
        << (folder ? "it is a folder" : std::strerror(errno)) << "); nothing in " << store.string()
        << " was changed\n";
    return std::nullopt;
  }
  engine::ProgressFileRead read = engine::ReadProgressFile(text.str());
  if (read.verdict != engine::ProgressFileRead::Verdict::Ok) {
    err << "kickshot prefs: refused " << file.string() << ": " << read.problem << "; nothing in "
        << store.string() << " was changed\n";
    return std::nullopt;
  }
  return read;
}

int Import(const std::filesystem::path& file, const std::filesystem::path& path, std::ostream& out,
           std::ostream& err) {
  const std::optional<engine::ProgressFileRead> read = ReadImport(file, path, err);
  if (!read) return 1;
  // A write-behind longer than any import: the writer commits nothing before the Save below, so
  // the whole merge goes into the file in that one transaction, or none of it does.
  engine::Prefs prefs(path, std::chrono::hours(24));
  if (!prefs.durable()) {
    err << "kickshot prefs: cannot import into " << path.string()
        << ": the store cannot be written now (see the log); nothing was changed\n";
    return 1;
  }
  const game::MergePlan plan = game::PlanMerge(prefs.List(), read->values);
  bool queued = true;
  for (const engine::Prefs::Entry& e : plan.writes) {
    queued =
        (e.isString ? prefs.SetString(e.key, e.stringValue) : prefs.SetInt(e.key, e.intValue)) &&
        queued;
  }
  if (!queued || !prefs.Save()) {
    err << "kickshot prefs: could not save the values of " << file.string() << " to "
        << path.string() << "\n";
    return 1;
  }
  out << "merged " << file.string() << " into " << path.string() << ": "
      << Values(plan.writes.size()) << " taken from the file, " << plan.keptStored.size()
      << " kept as the store had them, " << plan.same << " already the same\n";
  if (!plan.unknown.empty()) {
    out << Values(plan.unknown.size())
        << " this build does not know, added where absent and otherwise left as they were:";
    for (const std::string& key : plan.unknown) out << " " << ShownKey(key);
    out << "\n";
  }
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
  if (options.prefsAction == PrefsAction::Import) return Import(options.prefsFile, path, out, err);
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
      return Export(prefs, options.prefsFile, out, err);
    case PrefsAction::Import:
      break;  // answered above, before the store was opened
  }
  return 1;
}

}  // namespace app
