/*
 * Formats log entries and sends them to stderr, an optional file and an in-memory list that can be
 * searched afterwards. One shared state holds the sinks, the minimum level and the clock, and its
 * mutex guards writes and setting changes. An entry below the minimum level reaches none of the
 * sinks.
 */
#include "engine/core/Log.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine {
namespace {

// The ads SDK may write from its worker thread, so every sink change and write is serialised.
struct LogState {
  std::mutex mutex;
  LogLevel minLevel = LogLevel::Info;
  bool console = true;
  std::ofstream file;
  std::function<double()> clock;
  std::vector<LogEntry> captured;
};

LogState& State() {
  // Built on first use, so logging also works from static initialisers in other files.
  static LogState state;
  return state;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

// Accepts a full level name in any case, so "WARNING" matches but "warn" does not; `out` is
// untouched on failure.
bool ParseLogLevel(std::string_view text, LogLevel& out) {
  for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (EqualsIgnoringCase(text, LogLevelName(level))) {
      out = level;
      return true;
    }
  }
  return false;
}

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level < s.minLevel) return;
  // The clock runs while the mutex is held, so it must not log or call other locking functions
  // here: the mutex is not recursive. Without a clock the time is 0.
  LogEntry entry{s.clock ? s.clock() : 0.0, level, std::string(text)};
  if (s.console || s.file.is_open()) {
    std::string line = FormatLine(entry);
    if (s.console) std::fprintf(stderr, "%s\n", line.c_str());
    // Flushed per line: a crashed headless run still leaves everything it logged.
    if (s.file.is_open()) s.file << line << '\n' << std::flush;
  }
  // Captured even with console and file both off. The move comes last because formatting still
  // reads the entry, and the list grows until ClearCapture or Reset.
  s.captured.push_back(std::move(entry));
}

void Log::SetMinLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minLevel = level;
}

LogLevel Log::MinLevel() {
  std::lock_guard lock(State().mutex);
  return State().minLevel;
}

void Log::SetConsole(bool on) {
  std::lock_guard lock(State().mutex);
  State().console = on;
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // The old file is closed before the new one is tried, so a failed open leaves no log file at
  // all. An empty path just switches file output off and counts as success.
  if (s.file.is_open()) s.file.close();
  s.file.clear();
  if (path.empty()) return true;
  // Append mode keeps what earlier runs wrote to the same path.
  s.file.open(path, std::ios::out | std::ios::app);
  return s.file.is_open();
}

void Log::SetClock(std::function<double()> clock) {
  std::lock_guard lock(State().mutex);
  State().clock = std::move(clock);
}

const std::vector<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCapture() {
  std::lock_guard lock(State().mutex);
  State().captured.clear();
}

// Searches captured entries only, case-sensitively; an empty fragment matches as soon as one entry
// exists.
bool Log::Contains(std::string_view fragment) {
  std::lock_guard lock(State().mutex);
  for (const LogEntry& e : State().captured)
    if (e.text.find(fragment) != std::string::npos) return true;
  return false;
}

bool Log::Contains(LogLevel level, std::string_view fragment) {
  std::lock_guard lock(State().mutex);
  for (const LogEntry& e : State().captured)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

std::string Log::FormatLine(const LogEntry& entry) {
  char stamp[32];
  // Three decimals: time 1.5, a warning and the text "low fuel" give "1.500 warning low fuel".
  std::snprintf(stamp, sizeof stamp, "%.3f", entry.time);
  std::string line = stamp;
  line += ' ';
  line += LogLevelName(entry.level);
  line += ' ';
  line += entry.text;
  return line;
}

// Restores the defaults under a single lock, setting fields directly because the setters would
// lock the same mutex again.
void Log::Reset() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.minLevel = LogLevel::Info;
  s.console = true;
  if (s.file.is_open()) s.file.close();
  s.file.clear();
  s.clock = nullptr;
  s.captured.clear();
}

}  // namespace engine
