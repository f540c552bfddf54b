#pragma once
// The engine log: one process-wide sink set (console, file, in-memory capture) that every module
// writes to. Tests read the capture; a headless run writes the file.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
  double time = 0;  // unscaled seconds since start
  LogLevel level = LogLevel::Info;
  std::string text;
};

/// "debug", "info", "warning", "error".
std::string_view LogLevelName(LogLevel level);
/// Parses a level name; false when the text names no level.
bool ParseLogLevel(std::string_view text, LogLevel& out);

class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Entries below this level are dropped everywhere (default Info).
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  /// Console output on stderr (default on).
  static void SetConsole(bool on);
  /// Appends lines "<seconds, 3 decimals> <level> <text>" to the file; empty path closes it.
  /// Returns false when the file cannot be opened.
  static bool SetFile(const std::string& path);
  /// Source of the time stamp, unscaled seconds since start (default: 0).
  static void SetClock(std::function<double()> clock);

  /// Every entry since the last ClearCapture, whatever the console and file settings.
  static const std::vector<LogEntry>& Captured();
  static void ClearCapture();
  /// True when a captured entry's text contains the fragment (at the level, if given).
  static bool Contains(std::string_view fragment);
  static bool Contains(LogLevel level, std::string_view fragment);
  /// Formats one entry as a log file line (without the newline).
  static std::string FormatLine(const LogEntry& entry);

  /// Back to the defaults: level Info, console on, no file, empty capture, zero clock.
  static void Reset();
};

}  // namespace engine
