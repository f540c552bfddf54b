#include "app/Runner.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/Registration.h"
#include "app/SolverLevel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clipboard.h"
#include "engine/prefs/Prefs.h"
#include "game/common/Flow.h"

namespace app {
namespace {

constexpr double kDefaultHeadlessSeconds = 10;
// A window frame never covers more than this: after a stall (a debugger, a dragged window) the
// game goes on slowly instead of leaping ahead.
// A window advances the world in whole frames of the headless frame time. A frame counts as due
// this much before its time is fully up, so the jitter of a display's refresh never skips one.
constexpr double kFrameDueEarly = 0.002;
// After a stall the world catches up by at most this many frames, then drops the rest of the
// debt: a long stall slows the game down for a moment instead of jumping it forward.
constexpr int kMaxCatchUpFrames = 3;

// Tells the person running the program, and the log file, why the run cannot go on.
void ReportFatal(const std::string& text) {
  std::cerr << "kickshot: " << text << "\n";
  engine::Log::SetConsole(false);
  engine::Log::Error(text);
  engine::Log::SetConsole(true);
}

// The signal that asked the run to stop (SIGINT, SIGTERM), 0 while none has. The handler only
// notes it: the loops finish the frame they are in and stop between frames, where the store is
// as complete as after any frame and every destructor still runs on the way out.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void NoteStopSignal(int signal) { stopSignal = signal; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "a signal";
  }
}

// Catches Ctrl-C and SIGTERM for the length of a run. The first one stops the run at the end of
// its frame; the handler is then back to the default, so a second one ends a run that does not
// stop at once (one stuck in a frame).
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = NoteStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &action, &previous_[i]);
  }
  ~StopSignals() {
    for (size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &previous_[i], nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
  std::array<struct sigaction, 2> previous_{};
};

// Logs why a run loop ended: a signal, or its natural end.
void LogRunEnd(const char* kind, uint64_t frames) {
  const std::string after = " after " + std::to_string(frames) + " frames";
  if (stopSignal != 0)
    engine::Log::Warning(std::string(kind) + " run stopped by " + SignalName(stopSignal) + after);
  else
    engine::Log::Debug(std::string(kind) + " run ended" + after);
}

void SetSdlHints(bool headless) {
  // SDL would turn SIGINT and SIGTERM into a quit event, which only a window run polls (and
  // which looks like the window being closed); the run catches them itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Without a driver named SDL tries Wayland first and prints an error on machines with no screen.
  if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
  // The input counts a held mouse as a finger itself: neither device may fake the other.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

int64_t FramesFor(double seconds, double dt) {
  return static_cast<int64_t>(std::ceil(seconds / dt - 1e-9));
}

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

std::filesystem::path ExecutableDir(const char* argv0) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) self = std::filesystem::absolute(argv0 ? argv0 : "", ec);
  return self.parent_path();
}

std::filesystem::path ContentDir(const CommandLine& options) {
  if (options.contentDir) return *options.contentDir;
  std::error_code ec;
  if (std::filesystem::is_directory("content", ec)) return std::filesystem::absolute("content");
  return std::filesystem::path(KS_SOURCE_DIR) / "content";
}

Runner::Runner(CommandLine options, RunHooks hooks, std::filesystem::path executableDir)
    : options_(std::move(options)),
      hooks_(std::move(hooks)),
      executableDir_(std::move(executableDir)) {
  // A script's "wait ready" asks the level's launcher, which only the game knows.
  if (!hooks_.launcherReady) hooks_.launcherReady = LauncherAcceptsInput;
}

int Runner::Run() {
  StopSignals signals;
  SetSdlHints(options_.headless);
  if (!LoadScript()) return 2;
  std::error_code ec;
  if (!std::filesystem::is_directory(ContentDir(options_), ec)) {
    ReportFatal("no content folder at " + ContentDir(options_).string());
    return 1;
  }
  if (!FlowRoots(options_, executableDir_)) {
    ReportFatal(MissingFlowText(options_));
    return 1;
  }
  engine::Log::SetMinLevel(options_.logLevel);
  if (!OpenLog()) return 1;
  engine::Prefs prefs(options_.prefsPath.value_or(engine::Prefs::DefaultPath()));
  engine::Prefs::SetInstance(&prefs);
  RegisterAllTypes();
  int code = RunWorld();
  engine::Prefs::SetInstance(nullptr);
  engine::Log::SetFile("");
  SDL_Quit();
  // A run told to stop did not end as planned: the shell's convention, 128 + the signal.
  if (stopSignal != 0 && code == 0) code = 128 + stopSignal;
  return code;
}

bool Runner::LoadScript() {
  std::vector<ScriptEvent> events;
  if (options_.inputScript) {
    InputScript script = LoadInputScript(*options_.inputScript);
    if (!script.ok()) {
      std::cerr << "kickshot: " << script.error << "\n";
      return false;
    }
    events = std::move(script.events);
  }
  player_ = ScriptPlayer(std::move(events), hooks_);
  for (const TimedScreenshot& shot : options_.screenshots) {
    ScriptEvent e;
    e.time = shot.seconds;
    e.action = ScriptAction::Screenshot;
    e.text = shot.path.string();
    player_.Add(std::move(e));
  }
  return true;
}

bool Runner::OpenLog() {
  if (!options_.logFile) return true;
  // One run, one log: a file left from an earlier run starts over.
  std::ofstream(*options_.logFile, std::ios::trunc);
  if (engine::Log::SetFile(options_.logFile->string())) return true;
  ReportFatal("cannot write the log file " + options_.logFile->string());
  return false;
}

std::optional<engine::ContentRoots> FlowRoots(const CommandLine& options,
                                              const std::filesystem::path& executableDir) {
  return engine::Content::ForFlow(ContentDir(options), options.flow, {executableDir / "assets"});
}

std::string MissingFlowText(const CommandLine& options) {
  const auto folder = engine::Content::FlowFolder(ContentDir(options), options.flow);
  return "no flow '" + options.flow + "': its folder " +
         (folder ? folder->string() : options.flow) + " is missing";
}

int Runner::RunWorld() {
  const engine::ContentRoots roots = *FlowRoots(options_, executableDir_);
  // The whole run plays one flow; a caller that runs the game in its own process gets its own
  // flow back afterwards.
  struct FlowScope {
    game::Flow before = game::PlayingFlow();
    ~FlowScope() { game::SetPlayingFlow(before); }
  } flowScope;
  game::SetPlayingFlow(game::FlowNamed(options_.flow).value_or(game::Flow::World));
  engine::WorldConfig config;
  config.contentRoot = roots.root;
  config.extraContentRoots = roots.extraRoots;
  config.seed = options_.seed;
  engine::World world(config);
  engine::Log::SetClock([&world] { return world.time().unscaledTime(); });
  struct ClockReset {
    ~ClockReset() {
      engine::Log::SetClock([] { return 0.0; });
    }
  } clockReset;

  // Added first, so that every other system and every component sees this frame's input.
  auto& input = world.AddSystem(
      std::make_unique<engine::InputSystem>(options_.screenWidth, options_.screenHeight));
  if (!options_.headless && !hooks_.attachDisplay) {
    ReportFatal(
        "window mode needs the renderer, which this build does not have yet; "
        "run with --headless");
    return 1;
  }
  if (!options_.headless && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    ReportFatal(std::string("cannot start SDL video: ") + SDL_GetError());
    return 1;
  }
  std::string error;
  DisplaySettings display{options_.headless, options_.screenWidth, options_.screenHeight,
                          options_.adsFile,  ContentDir(options_), options_.fixedDt};
  if (hooks_.attachDisplay && !hooks_.attachDisplay(world, display, error)) {
    ReportFatal("cannot open the display: " + error);
    return 1;
  }
  if (!StartScene(world)) return 1;
  engine::Clipboard::UseSystem(!options_.headless);
  if (options_.clipboard) engine::Clipboard::SetText(*options_.clipboard);
  if (started_) started_(world);
  if (options_.headless)
    HeadlessLoop(world, input);
  else
    WindowLoop(world, input);
  return 0;
}

bool Runner::StartScene(engine::World& world) {
  // A flow's own list when it has one: the file the scene manager reads.
  std::string listFile =
      world.content().FindFile("build.json").value_or(ContentDir(options_) / "build.json").string();
  if (!world.scenes().LoadBuildList()) {
    ReportFatal("cannot read the scene list " + listFile);
    return false;
  }
  const std::vector<std::string>& list = world.scenes().buildList();
  if (list.empty()) {
    ReportFatal(listFile + " lists no scenes");
    return false;
  }
  std::string name = options_.scene.value_or(list.front());
  if (!world.scenes().IndexOf(name)) {
    ReportFatal("no scene '" + name + "' in " + listFile + " (it lists " + JoinNames(list) + ")");
    return false;
  }
  if (!world.scenes().LoadNow(name)) {
    ReportFatal("scene '" + name + "' could not be loaded (the log says why)");
    return false;
  }
  engine::Log::Debug(
      "kickshot " KS_VERSION ": scene '" + name + "', seed " + std::to_string(options_.seed) +
      ", screen " + std::to_string(options_.screenWidth) + "x" +
      std::to_string(options_.screenHeight) + (options_.headless ? ", headless" : ", window"));
  return true;
}

void Runner::HeadlessLoop(engine::World& world, engine::InputSystem& input) {
  const double dt = options_.fixedDt;
  const int64_t total =
      options_.frames.value_or(FramesFor(options_.seconds.value_or(kDefaultHeadlessSeconds), dt));
  // Frame times are counted, never summed, so frame k starts at exactly k * dt; events due at
  // the very end still apply (a dump at the last moment sees the final state).
  for (int64_t k = 0; stopSignal == 0; ++k) {
    if (!player_.ApplyDue(static_cast<double>(k) * dt, world, input)) break;
    if (k >= total || engine::Application::quitRequested()) break;
    world.Frame(dt);
    if (done_ && done_(world)) break;
  }
  LogRunEnd("headless", world.time().frameCount());
}

namespace {

// In a window the script's pointer joins the platform's event queue, so it reaches the game by
// the same road as the mouse: polled, translated and fed at the start of the next frame.
void PushMouseEvent(ScriptAction action, engine::Vec2 topLeft, engine::Vec2& last) {
  if (action != ScriptAction::Up) last = topLeft;
  SDL_Window* window = SDL_GetMouseFocus();
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  const Uint32 windowId = window != nullptr ? SDL_GetWindowID(window) : 0;
  const Sint32 x = static_cast<Sint32>(std::lround(last.x));
  const Sint32 y = static_cast<Sint32>(std::lround(last.y));
  SDL_Event event{};
  if (action == ScriptAction::Move) {
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
  } else {
    event.type = action == ScriptAction::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = action == ScriptAction::Down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
  }
  event.common.timestamp = SDL_GetTicks();
  if (SDL_PushEvent(&event) < 0)
    engine::Log::Error(std::string("input script: cannot queue a mouse event: ") + SDL_GetError());
}

}  // namespace

void Runner::WindowLoop(engine::World& world, engine::InputSystem& input) {
  engine::Vec2 lastPointer{0, 0};
  player_.RoutePointerThrough([&lastPointer](ScriptAction action, engine::Vec2 topLeft) {
    PushMouseEvent(action, topLeft, lastPointer);
  });
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  const double step = options_.fixedDt;
  double owed = step;  // the first frame is drawn at once
  for (bool running = true; running;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) running = false;
      if (hooks_.windowEvent) hooks_.windowEvent(world, event);
      input.Feed(event);
    }
    if (!running || engine::Application::quitRequested() || stopSignal != 0 ||
        !player_.ApplyDue(world.time().unscaledTime(), world, input))
      break;
    if (options_.frames && static_cast<int64_t>(world.time().frameCount()) >= *options_.frames)
      break;
    if (options_.seconds && world.time().unscaledTime() >= *options_.seconds) break;
    Uint64 now = SDL_GetPerformanceCounter();
    owed += static_cast<double>(now - last) / static_cast<double>(frequency);
    last = now;
    // Every frame is the same length as a headless run's, so the same input on the same frames
    // plays the same game in a window too (a recorded shot replays exactly); real time only
    // decides how many frames are due.
    if (owed < step - kFrameDueEarly) {
      SDL_Delay(1);
      continue;
    }
    for (int n = 0; owed >= step - kFrameDueEarly; ++n) {
      if (n == kMaxCatchUpFrames) {
        owed = 0;
        break;
      }
      world.Frame(step);
      owed -= step;
      if (done_ && done_(world)) {
        running = false;
        break;
      }
      if (options_.frames && static_cast<int64_t>(world.time().frameCount()) >= *options_.frames)
        break;
    }
  }
  LogRunEnd("window", world.time().frameCount());
}

}  // namespace app
