#pragma once
// Runs the real kickshot binary as a player or a tool would, in a scratch folder of its own, and
// hands back its exit code and what it printed.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace apptest {

/// A fresh folder under the system temp folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("kickshot-app-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  /// Writes a text file in the folder and returns its path.
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct BinaryResult {
  int exitCode = -1;
  std::string out, err;
};

inline std::string ShellQuoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

/// Runs KS_BINARY with the arguments, working in `workDir`.
inline BinaryResult RunKickshot(const std::vector<std::string>& args,
                                const std::filesystem::path& workDir) {
  std::string command = "cd " + ShellQuoted(workDir.string()) + " && " + ShellQuoted(KS_BINARY);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  std::filesystem::path out = workDir / "stdout.txt", err = workDir / "stderr.txt";
  command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string()) + " </dev/null";
  int status = std::system(command.c_str());
  BinaryResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(out);
  r.err = ReadText(err);
  return r;
}

/// Runs KS_BINARY with the arguments in a real window on a virtual X screen of `screen` pixels
/// ("1280x800"), working in `workDir`; `out` holds what it printed on both streams. Servers are
/// numbered from `firstServer` (0: xvfb-run's own default) so window tests can run side by side.
inline BinaryResult RunKickshotInWindow(const std::vector<std::string>& args,
                                        const std::filesystem::path& workDir,
                                        const std::string& screen, int firstServer,
                                        int timeoutSeconds) {
  // No offscreen driver is inherited from the test environment; silent audio and the software
  // renderer keep the pixels those of a headless run, and `timeout` keeps a window that never
  // quits from holding the test run.
  std::string command = "cd " + ShellQuoted(workDir.string()) +
                        " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy"
                        " SDL_RENDER_DRIVER=software timeout " +
                        std::to_string(timeoutSeconds) + " xvfb-run -a";
  if (firstServer > 0) command += " -n " + std::to_string(firstServer);
  command += " -s " + ShellQuoted("-screen 0 " + screen + "x24") + " " + ShellQuoted(KS_BINARY);
  for (const std::string& a : args) command += " " + ShellQuoted(a);
  const std::filesystem::path out = workDir / "window-out.txt";
  command += " >" + ShellQuoted(out.string()) + " 2>&1 </dev/null";
  int status = std::system(command.c_str());
  BinaryResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(out);
  return r;
}

inline bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Whether the generated art the scenes draw lies next to the binary (the `assets` target).
inline bool ArtBuilt(const std::string& sprite) {
  return std::filesystem::exists(std::filesystem::path(KS_BINARY).parent_path() / "assets" /
                                 "sprites" / sprite);
}

inline bool Has(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

/// A prefs database driven as a shell user drives it: `kickshot prefs ... --prefs <db>`.
class PrefsDb {
 public:
  PrefsDb(std::filesystem::path db, std::filesystem::path workDir)
      : db_(std::move(db)), workDir_(std::move(workDir)) {}

  const std::filesystem::path& path() const { return db_; }

  /// `kickshot prefs <args>` on this database.
  BinaryResult Prefs(std::vector<std::string> args) const {
    args.insert(args.begin(), "prefs");
    args.insert(args.end(), {"--prefs", db_.string()});
    return RunKickshot(args, workDir_);
  }

  /// Stores a value as `prefs set` parses it (a whole number unless told `--string`); false when
  /// the binary refused it.
  bool Set(const std::string& key, const std::string& value) const {
    return Prefs({"set", key, value}).exitCode == 0;
  }

  /// The stored value as `prefs get` prints it, without the line end; nothing when absent.
  std::optional<std::string> Get(const std::string& key) const {
    BinaryResult r = Prefs({"get", key});
    if (r.exitCode != 0) return std::nullopt;
    std::string value = r.out;
    while (!value.empty() && (value.back() == '\n' || value.back() == ' ')) value.pop_back();
    return value;
  }

  /// Get, with "" for an absent key.
  std::string Stored(const std::string& key) const { return Get(key).value_or(""); }

 private:
  std::filesystem::path db_, workDir_;
};

}  // namespace apptest
