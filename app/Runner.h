#pragma once
// One run of the game: the world, its content, log and saved progress set up from the command
// line, the first scene loaded, then the frame loop, headless (fixed frame time, no wall clock:
// the same seed and script give the same run) or in a window (real frame times).
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/RunHooks.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Content.h"

namespace engine {
class InputSystem;
class World;
}  // namespace engine

namespace app {

/// Folder of the running executable: /proc/self/exe, else `argv0`.
std::filesystem::path ExecutableDir(const char* argv0);
/// --content, else ./content when it exists, else the repository's content folder.
std::filesystem::path ContentDir(const CommandLine& options);

/// The folders a run of the command line's flow searches: the flow's overlay (none for the world
/// flow), the content folder, the generated assets in `<executableDir>/assets`. Nothing when the
/// flow's folder is missing.
std::optional<engine::ContentRoots> FlowRoots(const CommandLine& options,
                                              const std::filesystem::path& executableDir);
/// What a run, a check or a sheet tells the person who named a flow with no folder.
std::string MissingFlowText(const CommandLine& options);

class Runner {
 public:
  /// Generated assets are looked for in `<executableDir>/assets`.
  Runner(CommandLine options, RunHooks hooks, std::filesystem::path executableDir);

  /// Called once the first scene is loaded, before the first frame.
  void OnStarted(std::function<void(engine::World&)> started) { started_ = std::move(started); }
  /// Asked after every frame: true ends the run there.
  void FinishWhen(std::function<bool(engine::World&)> done) { done_ = std::move(done); }

  /// Runs the game as the options say; returns the process exit code: 0 after a normal end,
  /// 128 + the signal when SIGINT or SIGTERM stopped it (at the end of a frame).
  int Run();

 private:
  int RunWorld();
  bool StartScene(engine::World& world);
  void HeadlessLoop(engine::World& world, engine::InputSystem& input);
  void WindowLoop(engine::World& world, engine::InputSystem& input);
  bool LoadScript();
  bool OpenLog();

  CommandLine options_;
  RunHooks hooks_;
  std::filesystem::path executableDir_;
  ScriptPlayer player_;
  std::function<void(engine::World&)> started_;
  std::function<bool(engine::World&)> done_;
};

}  // namespace app
