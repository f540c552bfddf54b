#pragma once
// Runs the real kickshot binary as a player or a tool would, in a scratch folder of its own, and
// hands back its exit code and what it printed. A run can also go on in the background while the
// test acts on it (signals, a virtual X screen's mouse).
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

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

// The log without the ad layer's "... ad is not ready yet." lines. Headless runs play against a
// quiet ad network where no ad ever loads, so a result page asking for its interstitial logs
// that error line by design; a check for the game's own errors reads past it.
inline std::string WithoutAdNotReadyLines(const std::string& log) {
  std::istringstream in(log);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find(" ad is not ready yet.") == std::string::npos) kept += line + "\n";
  return kept;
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

/// Where a run's default store would go: inside its own folder. Every run names its store with
/// --prefs; should one forget, it still never reaches the player's own store or another run's.
inline std::string DataHomeFor(const std::filesystem::path& workDir) {
  return "XDG_DATA_HOME=" + (workDir / "data-home").string();
}

/// Runs KS_BINARY with the arguments, working in `workDir`.
inline BinaryResult RunKickshot(const std::vector<std::string>& args,
                                const std::filesystem::path& workDir) {
  std::string command = "cd " + ShellQuoted(workDir.string()) + " && env " +
                        ShellQuoted(DataHomeFor(workDir)) + " " + ShellQuoted(KS_BINARY);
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
// A window run plays against the shipped ad network (ads fill, consent asked) unless told
// otherwise; black-box runs of the game's own flow take the quiet one that headless runs use.
inline std::vector<std::string> WithQuietAds(std::vector<std::string> args) {
  if (std::find(args.begin(), args.end(), "--ads") == args.end()) {
    args.push_back("--ads");
    args.push_back((std::filesystem::path(KS_CONTENT_DIR) / "ads" / "test.json").string());
  }
  return args;
}

inline BinaryResult RunKickshotInWindow(const std::vector<std::string>& args,
                                        const std::filesystem::path& workDir,
                                        const std::string& screen, int firstServer,
                                        int timeoutSeconds) {
  // No offscreen driver is inherited from the test environment; silent audio and the software
  // renderer keep the pixels those of a headless run, and `timeout` keeps a window that never
  // quits from holding the test run.
  std::string command = "cd " + ShellQuoted(workDir.string()) +
                        " && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy"
                        " SDL_RENDER_DRIVER=software " +
                        ShellQuoted(DataHomeFor(workDir)) + " timeout " +
                        std::to_string(timeoutSeconds) + " xvfb-run -a";
  if (firstServer > 0) command += " -n " + std::to_string(firstServer);
  command += " -s " + ShellQuoted("-screen 0 " + screen + "x24") + " " + ShellQuoted(KS_BINARY);
  for (const std::string& a : WithQuietAds(args)) command += " " + ShellQuoted(a);
  const std::filesystem::path out = workDir / "window-out.txt";
  command += " >" + ShellQuoted(out.string()) + " 2>&1 </dev/null";
  int status = std::system(command.c_str());
  BinaryResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadText(out);
  return r;
}

/// Waits until `done` answers true, asking every 50 ms; false when `limitSeconds` pass first.
/// The limit only keeps a broken run from holding the tests: nothing is measured by it.
template <typename Done>
bool WaitUntil(Done done, double limitSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

/// Waits until the text file holds the fragment (a log line a run is to write).
inline bool WaitForText(const std::filesystem::path& file, const std::string& fragment,
                        double limitSeconds) {
  return WaitUntil([&] { return ReadText(file).find(fragment) != std::string::npos; },
                   limitSeconds);
}

/// A program started in the background, working in a folder of its own, with stdout and stderr
/// in files there. Whatever still runs when the object goes is killed.
class BackgroundProcess {
 public:
  /// `env` changes the inherited environment: "NAME=value" sets, a bare "NAME" removes.
  BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                    const std::filesystem::path& workDir, const std::vector<std::string>& env = {},
                    const std::string& outputName = "background") {
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('='));
      bool changed = false;
      for (const std::string& change : env)
        changed = changed || change.substr(0, change.find('=')) == name;
      if (!changed) envText.push_back(entry);
    }
    for (const std::string& change : env)
      if (change.find('=') != std::string::npos) envText.push_back(change);
    std::vector<std::string> argText = {program};
    argText.insert(argText.end(), args.begin(), args.end());
    // Everything the child needs is built before the fork: after it only system calls run.
    std::vector<char*> argv, envp;
    for (std::string& a : argText) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string dir = workDir.string();
    const std::string out = (workDir / (outputName + "-out.txt")).string();
    const std::string err = (workDir / (outputName + "-err.txt")).string();
    outFile_ = out;
    errFile_ = err;
    pid_ = fork();
    if (pid_ != 0) return;
    // The child: default signal handling (a test runner may have blocked or ignored some).
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    const int in = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (chdir(dir.c_str()) != 0 || in < 0 || o < 0 || e < 0) _exit(127);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  ~BackgroundProcess() {
    if (!running()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !status_; }
  bool Signal(int signal) const { return running() && kill(pid_, signal) == 0; }

  /// The exit code once the program has ended within `limitSeconds`; -1 when a signal ended it;
  /// nothing when it still runs.
  std::optional<int> WaitForExit(double limitSeconds) {
    WaitUntil(
        [this] {
          int status = 0;
          if (running() && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
          return !running();
        },
        limitSeconds);
    if (!status_) return std::nullopt;
    return WIFEXITED(*status_) ? WEXITSTATUS(*status_) : -1;
  }
  /// What the program printed so far.
  std::string out() const { return ReadText(outFile_); }
  std::string err() const { return ReadText(errFile_); }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::filesystem::path outFile_, errFile_;
};

/// KS_BINARY started in the background with the arguments, working in `workDir`.
inline std::unique_ptr<BackgroundProcess> StartKickshot(const std::vector<std::string>& args,
                                                        const std::filesystem::path& workDir,
                                                        std::vector<std::string> env = {}) {
  env.push_back(DataHomeFor(workDir));
  return std::make_unique<BackgroundProcess>(KS_BINARY, WithQuietAds(args), workDir, env,
                                             "kickshot");
}

/// A virtual X screen of its own for the length of a test: Xvfb picks a free display number
/// itself (-displayfd), so tests never collide over one. Local clients need no authority file.
class VirtualScreen {
 public:
  /// `size` as "1280x800".
  VirtualScreen(const std::string& size, const std::filesystem::path& workDir) {
    int fds[2];
    if (pipe(fds) != 0) return;
    // The write end keeps its number in the child: Xvfb is told which it is.
    server_ = std::make_unique<BackgroundProcess>(
        "/usr/bin/Xvfb",
        std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0", size + "x24",
                                 "-nolisten", "tcp"},
        workDir, std::vector<std::string>{}, "xvfb");
    close(fds[1]);
    std::string number;
    pollfd wait{fds[0], POLLIN, 0};
    // Xvfb writes the number and a line end once it accepts clients.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 20000) > 0) {
      char chunk[16];
      ssize_t n = read(fds[0], chunk, sizeof chunk);
      if (n <= 0) break;
      number.append(chunk, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') != std::string::npos)
      display_ = ":" + number.substr(0, number.find('\n'));
  }

  ~VirtualScreen() {
    // Asked first, so that the server removes its lock file and socket on the way out.
    if (server_ && server_->Signal(SIGTERM)) server_->WaitForExit(10);
  }
  VirtualScreen(const VirtualScreen&) = delete;
  VirtualScreen& operator=(const VirtualScreen&) = delete;

  bool ok() const { return !display_.empty(); }
  /// ":N", for DISPLAY.
  const std::string& display() const { return display_; }
  /// The environment a game window on this screen runs with: no offscreen driver inherited
  /// from the test environment, silent audio and the software renderer (the pixels of a
  /// headless run).
  std::vector<std::string> WindowEnv() const {
    return {"DISPLAY=" + display_, "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
            "SDL_RENDER_DRIVER=software"};
  }
  /// Runs an X client command line (xdotool ...) against this screen; its exit code.
  int Run(const std::string& commandLine) const {
    const std::string command = "DISPLAY=" + display_ + " " + commandLine + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  /// Runs an X client command line against this screen; what it printed on stdout.
  std::string Output(const std::string& commandLine) const {
    const std::string command = "DISPLAY=" + display_ + " " + commandLine + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char chunk[256];
      for (size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) out.append(chunk, n);
      pclose(pipe);
    }
    return out;
  }

 private:
  std::unique_ptr<BackgroundProcess> server_;
  std::string display_;
};

inline bool HaveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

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
