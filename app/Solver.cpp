#include "app/Solver.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "app/InputScript.h"
#include "app/PipeIo.h"
#include "app/Registration.h"
#include "app/ScriptPlayer.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/level/GameManager.h"

namespace app {
namespace {

constexpr double kDt = 1.0 / 60.0;
// The gesture of a throw, in seconds from the launcher taking input: the press, the 6 pixels
// that start the aim, then the pull; the finger lets go at the move's release time.
constexpr double kAimStartsAt = 0.05, kPullAt = 0.20, kEarliestRelease = 0.35;
constexpr float kAimNudge = 6;
// A shot behind the figure shown: a pull well past the figure swaps it round; the aim is then
// measured again from there once the launcher re-bases it (0.3 s), and the real pull follows.
constexpr double kTurnAt = 0.10, kTurnedPullAt = 0.55, kEarliestTurnedRelease = 0.70;
constexpr float kTurnPull = 40;
// The next throw's wait starts a little after the release, once the kick has begun.
constexpr double kNextWaitAfterRelease = 0.05;
// The complete page opens 3 s after the goal; the script ends a little after that.
constexpr double kQuitAfterGoal = 3.5;
// A ball slower than this for this many frames has stopped: it will only be cleaned up.
constexpr float kRestSpeed = 0.08f;
constexpr int kRestFrames = 30;
// No throw is followed longer than its 6 s clean-up and the re-arm, with a margin.
constexpr double kThrowLimit = 7.5, kReadyLimit = 20;
// A timed level's release times: the earliest and then every 0.2 s for two seconds.
constexpr int kReleaseSlots = 10;
constexpr double kReleaseSpacing = 0.2;
// The extra stretch the motion check watches the level for.
constexpr int kMotionFrames = 120;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// --- the gesture as script lines --------------------------------------------------------------

double EarliestRelease(bool turn) { return turn ? kEarliestTurnedRelease : kEarliestRelease; }

// The lines of one throw, its times counted from the launcher taking input (the leading wait).
// The search plays exactly these lines, parsed, so a written solution replays what was found.
std::string ThrowLines(const SolverMove& m, double waitAt) {
  const auto at = [](double t, const std::string& what) { return Number(t) + " " + what + "\n"; };
  const auto point = [](engine::Vec2 p) { return Number(p.x) + " " + Number(p.y); };
  // The nudge goes the pull's way along x, so the finger never turns back on itself.
  const float nudge = m.drag.x > 0 ? kAimNudge : -kAimNudge;
  engine::Vec2 aim = m.press + engine::Vec2{m.turn ? -nudge : nudge, 0};
  std::string text = at(waitAt, "wait ready");
  text += at(0, "down " + point(m.press));
  text += at(kAimStartsAt, "move " + point(aim));
  double pullAt = kPullAt;
  if (m.turn) {
    aim = aim + engine::Vec2{m.drag.x > 0 ? kTurnPull : -kTurnPull, 0};
    text += at(kTurnAt, "move " + point(aim));
    pullAt = kTurnedPullAt;
  }
  text += at(pullAt, "move " + point(aim + m.drag));
  text += at(m.release, "up");
  return text;
}

std::vector<ScriptEvent> Parsed(const std::string& text) {
  InputScript script = ParseInputScript(text, "solver");
  return script.ok() ? script.events : std::vector<ScriptEvent>{};
}

// --- lean copies ------------------------------------------------------------------------------
//
// Every candidate is played in a fork of the process that holds the level, and the kernel pays
// for each of that process's mappings twice per candidate: copying it at the fork and tearing it
// down at the exit. Most of them belong to libraries a headless candidate never enters (the
// window system, the sound servers, the sound and picture codecs other than the built-in ones),
// about 300 of some 470. Those are left out of a candidate's copy. Should a copy reach into one
// after all, it dies of the fault before it has answered, and the candidate is played again in
// a copy with everything (RunInCopy), so a lean copy can cost time but never change an answer.
class LeanCopies {
 public:
  // Marks the mappings of the libraries below as not to be copied; from then on this process
  // and its copies make lean copies.
  static void Start() {
    static const char* const kLeftOut[] = {
        // the window system and the sound servers
        "libX", "libxcb", "libxkbcommon", "libwayland", "libdecor", "libdrm", "libgbm",
        "libasound", "libpulse", "libjack", "libsamplerate", "libasyncns", "libdbus",
        // sound and picture codecs, and what they stand on (pictures are decoded when drawn)
        "libmodplug", "libfluidsynth", "libinstpatch", "libvorbis", "libogg", "libopus",
        "libFLAC", "libmpg123", "libmp3lame", "libsndfile", "libjpeg", "libtiff", "libwebp",
        "libLerc", "libjbig", "libdeflate", "libpng", "libz.", "libgobject",
        "libgmodule", "libffi", "libgomp", "libexpat", "libreadline", "libtinfo", "libdb-",
        "libgcrypt", "libgpg-error", "libzstd", "liblzma", "liblz4", "libcap", "libpcre2",
        "libgraphite2", "libbrotli"};
    Ranges().clear();
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
      const size_t path = line.find('/');
      if (path == std::string::npos) continue;
      const size_t name = line.rfind('/') + 1;
      bool leftOut = false;
      for (const char* prefix : kLeftOut)
        leftOut = leftOut || line.compare(name, std::strlen(prefix), prefix) == 0;
      uintptr_t from = 0, to = 0;
      if (!leftOut || std::sscanf(line.c_str(), "%lx-%lx", &from, &to) != 2) continue;
      Ranges().push_back({from, to});
    }
    Mark(MADV_DONTFORK);
  }
  static bool On() { return !Ranges().empty(); }
  // While a whole copy is made.
  static void Suspend() { Mark(MADV_DOFORK); }
  static void Resume() { Mark(MADV_DONTFORK); }

 private:
  static std::vector<std::pair<uintptr_t, uintptr_t>>& Ranges() {
    static std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
    return ranges;
  }
  static void Mark(int advice) {
    for (const auto& [from, to] : Ranges())
      madvise(reinterpret_cast<void*>(from), to - from, advice);
  }
};

// Forks a copy to carry out one order: returns 0 in the copy; in this process, once the copy has
// ended, its pid, or -1 when no copy could be made. A copy made lean (`lean`, and this process
// makes lean copies) that died of a signal has answered nothing, and the order is carried out
// again in a whole copy.
pid_t RunInCopy(bool lean) {
  lean = lean && LeanCopies::On();
  for (;;) {
    if (!lean && LeanCopies::On()) LeanCopies::Suspend();
    const pid_t copy = fork();
    if (!lean && LeanCopies::On()) LeanCopies::Resume();
    // A lean copy that faults is expected now and then: no core dump for it.
    if (copy == 0 && lean) prctl(PR_SET_DUMPABLE, 0);
    if (copy <= 0) return copy;
    int status = 0;
    waitpid(copy, &status, 0);
    if (!lean || !WIFSIGNALED(status)) return copy;
    lean = false;
  }
}

// --- one level, played headless ---------------------------------------------------------------

// The level loaded in this process and played frame by frame, drawing nothing.
class LevelSim {
 public:
  bool Open(const std::string& level, const SolverOptions& options, std::string& error) {
    engine::StaticState::ResetAll();
    game::SetPlayingFlow(options.flow);
    engine::Log::SetConsole(false);
    // A store that cannot be opened is kept in memory: copies of this process never share a
    // database file, and nothing of the solver's play reaches a player's progress.
    store_ = std::make_unique<engine::Prefs>("/dev/null/kickshot-solver/progress.db");
    engine::Prefs::SetInstance(store_.get());
    engine::WorldConfig config;
    config.contentRoot = options.contentDir;
    config.extraContentRoots = options.extraContentRoots;
    config.seed = options.seed;
    world_ = std::make_unique<engine::World>(config);
    // The systems of a run but the renderer, in the run's order; the sound system stays silent.
    input_ = &world_->AddSystem(
        std::make_unique<engine::InputSystem>(kSolverScreenWidth, kSolverScreenHeight));
    world_->AddSystem(std::make_unique<engine::UiSystem>());
    world_->AddSystem(std::make_unique<engine::PhysicsSystem>());
    world_->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
    world_->AddSystem(std::make_unique<engine::TweenSystem>());
    engine::Screen::SetSize(kSolverScreenWidth, kSolverScreenHeight);
    world_->scenes().LoadBuildList();
    if (!world_->scenes().LoadNow(level)) {
      error = "level '" + level + "' could not be loaded";
      return false;
    }
    hooks_.launcherReady = LauncherAcceptsInput;
    WarmTemplates(options);
    LeanCopies::Start();
    return true;
  }

  // Reads every template, and the pictures they show, here in the process the candidates are
  // copied from. A throw spawns score pop-ups, stars and dots again and again, and each copy
  // would otherwise read their files afresh, which costs more than its frames. Nothing is drawn
  // while solving, so no picture is ever decoded: a picture costs its name and size only.
  void WarmTemplates(const SolverOptions& options) {
    std::vector<std::filesystem::path> roots = {options.contentDir};
    roots.insert(roots.end(), options.extraContentRoots.begin(), options.extraContentRoots.end());
    std::set<std::string> sprites;
    std::error_code ec;
    for (const std::filesystem::path& root : roots)
      for (const auto& entry : std::filesystem::directory_iterator(root / "templates", ec)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        if (const nlohmann::json* t = world_->templates().Get(entry.path().stem().string(), error))
          SpritesIn(*t, sprites);
      }
    for (const std::string& name : sprites)
      engine::Sprite::Load(world_->content(), name);
  }

  static void SpritesIn(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
      for (const auto& [key, value] : j.items()) {
        if (key == "sprite" && value.is_string())
          out.insert(value.get<std::string>());
        else
          SpritesIn(value, out);
      }
    } else if (j.is_array()) {
      for (const auto& value : j) SpritesIn(value, out);
    }
  }

  engine::World& world() { return *world_; }
  int64_t frames() const { return frame_; }

  // Plays the script lines until `stop` answers true before a frame or `limit` frames pass;
  // false when the limit was reached.
  template <class Stop>
  bool Play(const std::vector<ScriptEvent>& events, int64_t limit, Stop stop) {
    ScriptPlayer player(events, hooks_);
    for (int64_t n = 0;; ++n) {
      if (!player.ApplyDue(static_cast<double>(frame_) * kDt, *world_, *input_)) return true;
      if (stop(player)) return true;
      if (n >= limit) return false;
      world_->Frame(kDt);
      ++frame_;
    }
  }

  // Plays a whole script from the level's first frame, as `kickshot --input` plays it; whether
  // the level was won on the way.
  bool PlaysToAWin(const std::string& level, const SolverOptions& options,
                   const std::string& script) {
    InputScript parsed = ParseInputScript(script, level);
    std::string error;
    if (!parsed.ok() || !Open(level, options, error)) return false;
    bool won = false;
    Play(parsed.events, static_cast<int64_t>(600 / kDt), [&](const ScriptPlayer&) {
      won = LevelWon(*world_);
      return won;
    });
    return won;
  }

  bool RunUntilReady() {
    return Play(Parsed("0 wait ready\n"), static_cast<int64_t>(kReadyLimit / kDt),
                [](const ScriptPlayer& p) { return p.finished(); });
  }

  // One throw from the state now (the launcher taking input). `toNextThrow`: carry on after it
  // until the launcher takes input again, so that the next throw can start from here.
  ThrowOutcome Throw(const SolverMove& m, bool toNextThrow) {
    ThrowOutcome out;
    const int64_t start = frame_;
    const engine::Object* launcher = ActiveLauncher(*world_);
    const std::optional<engine::Vec2> goal = GoalPosition(*world_);
    const std::vector<float> poseBefore = Pose();
    std::string text = ThrowLines(m, 0);
    if (toNextThrow) text += Number(m.release + kNextWaitAfterRelease) + " wait ready\n";
    bool launched = false, resting = false;
    int slow = 0;
    const int64_t limit =
        static_cast<int64_t>((m.release + (toNextThrow ? kReadyLimit : kThrowLimit)) / kDt);
    const bool ended = Play(Parsed(text), limit, [&](const ScriptPlayer& p) {
      const Watched& now = Watch();
      if (now.won) {
        out.result = ThrowResult::Won;
        out.wonAt = static_cast<double>(frame_ - start) * kDt;
        return true;
      }
      if (now.level && now.level->noOfBallToThrough <= 0) {
        out.result = ThrowResult::Failed;
        return true;
      }
      const engine::Object* ball = now.ball;
      if (ball) {
        launched = true;
        if (goal)
          out.closest =
              std::min(out.closest, engine::Distance(ball->transform().position().xy(), *goal));
        const auto* body = ball->GetComponent<engine::Rigidbody2D>();
        // A ball a belt dot has caught is held still while the dot carries it: it is travelling,
        // not at rest.
        const bool carried = ball->transform().parent() != nullptr;
        slow = body && !carried && body->velocity().Length() < kRestSpeed ? slow + 1 : 0;
        if (slow >= kRestFrames) resting = true;
      } else if (launched) {
        out.result =
            ActiveLauncher(*world_) != launcher ? ThrowResult::Passed : ThrowResult::Missed;
      }
      if (toNextThrow) return p.finished();
      return (launched && !ball) || resting;
    });
    if (!ended) out.result = toNextThrow ? ThrowResult::Stuck : ThrowResult::Missed;
    if (resting && out.result == ThrowResult::Stuck) out.result = ThrowResult::Missed;
    if (!launched && out.result == ThrowResult::Stuck) out.result = ThrowResult::Missed;
    if (out.result == ThrowResult::Passed) out.closest = 0;
    out.score = LevelScore();
    out.throwsLeft = ThrowsLeft(*world_).value_or(0);
    out.facesRight = LauncherFacesRight(*world_);
    out.changed = Pose() != poseBefore;
    out.frames = frame_ - start;
    return out;
  }

  // Whether anything solid in the level moves or comes and goes by itself while nobody plays.
  bool SomethingMoves() {
    const std::vector<float> before = Pose();
    for (int i = 0; i < kMotionFrames; ++i) {
      world_->Frame(kDt);
      ++frame_;
      if (Pose() != before) return true;
    }
    return false;
  }

  // Where the level's solid things are and whether they are there at all; the ball and the
  // player rigs left out.
  std::vector<float> Pose() const {
    std::vector<float> values;
    for (const auto& o : world_->objects()) {
      const auto* collider = o->GetComponent<engine::Collider2D>();
      if (!collider || collider->isTrigger || o->destroyed() || PartOfAThrower(*o)) continue;
      const engine::Vec3 p = o->transform().position();
      values.insert(values.end(),
                    {p.x, p.y, o->transform().rotation(), o->activeInHierarchy() ? 1.0f : 0.0f});
    }
    return values;
  }

  static bool PartOfAThrower(const engine::Object& o) {
    for (const engine::Object* a = &o; a; a = a->transform().parent())
      if (a->tag == "SoccerBall" || a->tag == "BallPoint") return true;
    return false;
  }

 private:
  // What a throw watches every frame, looked up again only when the level's objects changed:
  // each lookup walks every object, and a candidate asks a few hundred frames running.
  struct Watched {
    uint64_t revision = ~uint64_t{0};
    bool won = false;
    const engine::Object* ball = nullptr;
    const game::GameManager* level = nullptr;
  };
  const Watched& Watch() {
    if (watched_.revision != world_->revision()) {
      watched_.won = LevelWon(*world_);
      watched_.ball = BallInPlay(*world_);
      watched_.level = world_->FindObjectOfType<game::GameManager>();
      watched_.revision = world_->revision();
    }
    return watched_;
  }

  Watched watched_;
  std::unique_ptr<engine::Prefs> store_;
  std::unique_ptr<engine::World> world_;
  engine::InputSystem* input_ = nullptr;
  RunHooks hooks_;
  int64_t frame_ = 0;
};

// --- worker processes -------------------------------------------------------------------------
//
// The pool lives for the whole run, whatever the number of levels. Each worker is a stack of
// processes: at its bottom a process with no level loaded; above it, one that loaded a level and
// played it to its first throw; above that, one per throw played on from there. Only the top one
// takes orders. Opening a level or playing a throw on is done in a copy that then takes over the
// orders; going back ends the top one, and the one under it, still where it was, answers again.
// Trying a move, looking for motion or playing a script to the end is done in a copy that ends
// once it has answered, so the state to try from stays as it is.

enum class Order : int { Open, Advance, Back, Try, Motion, Verify };

struct Command {
  Order order = Order::Try;
  int level = 0;  // Open, Verify: the level's place in the pool's list
  SolverMove move;
  uint32_t scriptSize = 0;  // Verify: the script's bytes follow the command
};

enum class Said : int { Result, Cost, Popped };

struct Message {
  Said said = Said::Result;
  bool ok = true;
  ThrowOutcome outcome;
  bool flag = false;  // Motion: something moves; Verify: the script won
  double cpu = 0;     // Cost: processor seconds since the process last told
};

static_assert(std::is_trivially_copyable_v<Command> && std::is_trivially_copyable_v<Message>);

// Processor seconds of this process and of the copies it has waited for.
struct Usage {
  double self = 0, children = 0;
  static Usage Now() {
    const auto seconds = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    rusage me{}, them{};
    getrusage(RUSAGE_SELF, &me);
    getrusage(RUSAGE_CHILDREN, &them);
    return {seconds(me.ru_utime) + seconds(me.ru_stime),
            seconds(them.ru_utime) + seconds(them.ru_stime)};
  }
};

void Tell(int fd, const Message& m) { WriteAll(fd, &m, sizeof m); }

// One process of a worker's stack: answers orders until told to go back (or the orders end).
// Every copy it waits for tells its processor time, so each level's share can be added up; a
// process that took over the orders tells its own when it goes.
[[noreturn]] void Serve(int orders, int replies, const std::vector<std::string>& levels,
                        const SolverOptions& options, std::unique_ptr<LevelSim> sim) {
  Usage told{};  // what this process has told of so far
  for (Command c; ReadAll(orders, &c, sizeof c);) {
    std::string script(c.scriptSize, '\0');
    if (c.scriptSize > 0 && !ReadAll(orders, script.data(), script.size())) break;
    if (c.order == Order::Back) {
      if (!sim) continue;  // the bottom of the stack has nowhere to go back to
      const Usage now = Usage::Now();
      Message m{Said::Cost};
      m.cpu = now.self + now.children - told.self - told.children;
      Tell(replies, m);
      _exit(0);
    }
    const bool takesOver = c.order == Order::Open || c.order == Order::Advance;
    const Usage before = Usage::Now();
    // Only a candidate's copy is lean: one that takes over the orders makes copies of its own.
    const pid_t copy = RunInCopy(c.order == Order::Try || c.order == Order::Motion);
    if (copy < 0) _exit(1);
    if (copy > 0) {
      const Usage after = Usage::Now();
      if (takesOver) {
        // The copy told of its own time before it went; leave its share out of ours.
        told.children += after.children - before.children;
        Tell(replies, Message{Said::Popped});
      } else {
        Message m{Said::Cost};
        m.cpu = after.self + after.children - told.self - told.children;
        told = after;
        Tell(replies, m);
      }
      continue;
    }
    Message r;
    const std::string& level =
        c.level >= 0 && c.level < static_cast<int>(levels.size()) ? levels[c.level] : levels[0];
    switch (c.order) {
      case Order::Open: {
        auto opened = std::make_unique<LevelSim>();
        std::string error;
        r.ok = opened->Open(level, options, error) && opened->RunUntilReady();
        r.outcome.throwsLeft = r.ok ? ThrowsLeft(opened->world()).value_or(0) : 0;
        r.outcome.facesRight = r.ok && LauncherFacesRight(opened->world());
        r.outcome.frames = opened->frames();
        Tell(replies, r);
        if (!r.ok) _exit(0);
        Serve(orders, replies, levels, options, std::move(opened));
      }
      case Order::Advance:
        if (!sim) _exit(1);
        r.outcome = sim->Throw(c.move, true);
        Tell(replies, r);
        Serve(orders, replies, levels, options, std::move(sim));
      case Order::Try:
        if (!sim) _exit(1);
        r.outcome = sim->Throw(c.move, false);
        break;
      case Order::Motion:
        if (!sim) _exit(1);
        r.flag = sim->SomethingMoves();
        r.outcome.frames = kMotionFrames;
        break;
      case Order::Verify: {
        LevelSim fresh;
        r.flag = fresh.PlaysToAWin(level, options, script);
        break;
      }
      case Order::Back:
        break;
    }
    Tell(replies, r);
    _exit(0);
  }
  _exit(0);
}

// Where a worker stands, or where a job needs one: a level played through some throws, or no
// level at all (level -1).
struct Path {
  int level = -1;
  std::vector<SolverMove> moves;
  bool operator==(const Path& o) const {
    if (level != o.level || moves.size() != o.moves.size()) return false;
    for (size_t i = 0; i < moves.size(); ++i)
      if (!Same(moves[i], o.moves[i])) return false;
    return true;
  }
  static bool Same(const SolverMove& a, const SolverMove& b) {
    return a.press.x == b.press.x && a.press.y == b.press.y && a.drag.x == b.drag.x &&
           a.drag.y == b.drag.y && a.release == b.release && a.turn == b.turn;
  }
  // This path leads on to `to`: the same level, and `to` plays these throws first.
  bool LeadsTo(const Path& to) const {
    if (level != to.level || moves.size() > to.moves.size()) return false;
    for (size_t i = 0; i < moves.size(); ++i)
      if (!Same(moves[i], to.moves[i])) return false;
    return true;
  }
};

enum class JobKind { Start, Try, Probe, Motion, Verify };

struct Batch;

struct Job {
  JobKind kind = JobKind::Try;
  Path path;  // where it runs (no level for Verify)
  int level = 0;
  SolverMove move;
  std::string script;
  Batch* batch = nullptr;
  size_t index = 0;
  uint64_t order = 0;  // first come, first served among equals
};

struct Batch {
  std::vector<Message> out;
  size_t remaining = 0;
};

// What the pool has spent on one level.
struct LevelCost {
  int64_t frames = 0, candidates = 0;
  double cpu = 0;
  bool opened = false, failed = false;
  bool closed = false;  // its search has ended
  Message ready;        // what its first open found
};

// The workers, and the jobs of every level being searched. Searches run on their own threads and
// hand in batches of jobs; the thread that made the pool hands the jobs out and reads the
// answers (Run). A worker takes the job it can reach for least, so it stays on one level while
// that level has work and moves on to another when it has none: no worker waits at the end of a
// level's grid while another level has candidates to try.
class Pool {
 public:
  Pool(const std::vector<std::string>& levels, const SolverOptions& options, int count)
      : costs_(levels.size()) {
    if (pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
    for (int i = 0; i < count; ++i) {
      int down[2], up[2];
      if (pipe(down) != 0) break;
      if (pipe(up) != 0) {
        close(down[0]);
        close(down[1]);
        break;
      }
      const pid_t pid = fork();
      if (pid == 0) {
        close(down[1]);
        close(up[0]);
        for (const Worker& w : workers_) {
          close(w.orders);
          close(w.replies);
        }
        if (wake_[0] >= 0) {
          close(wake_[0]);
          close(wake_[1]);
        }
        Serve(down[0], up[1], levels, options, nullptr);
      }
      close(down[0]);
      close(up[1]);
      if (pid < 0) {
        close(down[1]);
        close(up[0]);
        break;
      }
      Worker w;
      w.pid = pid;
      w.orders = down[1];
      w.replies = up[0];
      workers_.push_back(std::move(w));
    }
  }

  ~Pool() {
    for (Worker& w : workers_) {
      close(w.orders);
      close(w.replies);
    }
    // With its orders closed, each process of a stack leaves, the top first.
    for (Worker& w : workers_) waitpid(w.pid, nullptr, 0);
    if (wake_[0] >= 0) {
      close(wake_[0]);
      close(wake_[1]);
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  size_t size() const { return workers_.size(); }

  /// Runs the jobs (from a search's thread) and waits for all of their answers.
  std::vector<Message> Submit(std::vector<Job> jobs) {
    Batch batch;
    batch.out.resize(jobs.size());
    batch.remaining = jobs.size();
    if (jobs.empty()) return {};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].batch = &batch;
        jobs[i].index = i;
        jobs[i].order = nextOrder_++;
        pending_.push_back(std::move(jobs[i]));
      }
    }
    Wake();
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [&] { return batch.remaining == 0; });
    return std::move(batch.out);
  }

  /// What the level has cost so far; with `close`, its search has ended and its workers are
  /// free for other levels.
  LevelCost Cost(int level, bool close = false) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (close) costs_[static_cast<size_t>(level)].closed = true;
    return costs_[static_cast<size_t>(level)];
  }

  /// Hands out jobs and reads answers until `finished` says so. `more` is asked, with the lock
  /// held, whenever some worker has nothing to do: it may start another level's search.
  void Run(const std::function<bool()>& finished, const std::function<void()>& more) {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        HandOut();
        if (IdleWorkers() > 0) {
          more();
          HandOut();
        }
        done_.notify_all();  // a job may have been answered without a worker (a level's start)
        if (finished()) return;
      }
      int timeout = -1;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        timeout = PollTimeout(Now());
      }
      std::vector<pollfd> fds;
      if (wake_[0] >= 0) fds.push_back({wake_[0], POLLIN, 0});
      std::vector<size_t> who;
      for (size_t w = 0; w < workers_.size(); ++w)
        if (workers_[w].doing != Doing::Idle) {
          fds.push_back({workers_[w].replies, POLLIN, 0});
          who.push_back(w);
        }
      if (poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) return;
      std::lock_guard<std::mutex> lock(mutex_);
      size_t first = 0;
      if (wake_[0] >= 0) {
        first = 1;
        if (fds[0].revents & POLLIN) {
          char bytes[64];
          [[maybe_unused]] ssize_t n = read(wake_[0], bytes, sizeof bytes);
        }
      }
      for (size_t i = first; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Read(who[i - first]);
      done_.notify_all();
    }
  }

  /// Wakes Run up: new jobs, or a search that ended.
  void Wake() {
    const char byte = 1;
    if (wake_[1] >= 0) [[maybe_unused]]
      ssize_t n = write(wake_[1], &byte, 1);
  }

  std::mutex& mutex() { return mutex_; }

 private:
  enum class Doing { Idle, Opening, Advancing, Backing, Running };

  struct Worker {
    pid_t pid = -1;
    int orders = -1, replies = -1;
    Path at;  // where the top of its stack stands
    Doing doing = Doing::Idle;
    std::optional<Job> job;  // the job it is heading for or running
    Message result;
    bool answered = false;
    bool dead = false;
    double idleSince = -1;  // when it last ran out of work
  };

  // What reaching `to` from `from` costs, in rough units of one played throw.
  static double Reach(const Path& from, const Path& to) {
    constexpr double kOpen = 4, kThrow = 1, kBack = 0.25;
    if (from.LeadsTo(to)) return kThrow * static_cast<double>(to.moves.size() - from.moves.size());
    if (from.level >= 0 && from.level == to.level) {
      size_t common = 0;
      while (common < from.moves.size() && common < to.moves.size() &&
             Path::Same(from.moves[common], to.moves[common]))
        ++common;
      return kBack * static_cast<double>(from.moves.size() - common) +
             kThrow * static_cast<double>(to.moves.size() - common);
    }
    const double back = from.level < 0 ? 0 : kBack * static_cast<double>(from.moves.size() + 1);
    if (to.level < 0) return back;
    return back + kOpen + kThrow * static_cast<double>(to.moves.size());
  }

  int IdleWorkers() const {
    int n = 0;
    for (const Worker& w : workers_) n += (w.doing == Doing::Idle && !w.dead) ? 1 : 0;
    return n;
  }

  void HandOut() {
    if (std::all_of(workers_.begin(), workers_.end(), [](const Worker& w) { return w.dead; })) {
      // Nobody left to play them: every job gets a stuck throw rather than waiting for ever.
      for (Job& job : pending_) {
        Message failed;
        failed.ok = false;
        failed.outcome.result = ThrowResult::Stuck;
        job.batch->out[job.index] = failed;
        --job.batch->remaining;
      }
      pending_.clear();
      return;
    }
    if (pending_.empty()) return;
    // Jobs waiting and workers at or bound for each level.
    std::vector<int> waiting(costs_.size(), 0), staff(costs_.size(), 0);
    for (const Job& job : pending_) ++waiting[static_cast<size_t>(job.level)];
    for (const Worker& w : workers_) {
      const int level = w.job ? w.job->level : w.at.level;
      if (!w.dead && level >= 0) ++staff[static_cast<size_t>(level)];
    }
    const double now = Now();
    for (Worker& worker : workers_) {
      if (worker.dead || worker.doing != Doing::Idle) continue;
      if (!worker.job) {
        if (pending_.empty()) return;
        if (worker.idleSince < 0) worker.idleSince = now;
        const std::optional<size_t> pick = Pick(worker, waiting, staff, now);
        if (!pick) continue;
        worker.idleSince = -1;
        worker.job = std::move(pending_[*pick]);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(*pick));
        --waiting[static_cast<size_t>(worker.job->level)];
        if (worker.at.level != worker.job->level) {
          if (worker.at.level >= 0) --staff[static_cast<size_t>(worker.at.level)];
          ++staff[static_cast<size_t>(worker.job->level)];
        }
      }
      Step(worker);
    }
  }

  // The job an idle worker takes, if any. Opening a level costs a worker about as much as a
  // hundred candidates, so a worker stays with its level: the nearest job of it, the earliest
  // handed in among equals. A level with nothing waiting is mostly only between two batches (its
  // search hands in the next in a moment), so its workers wait for it a while (kPatience) before
  // they help another; a worker whose level is done, or that has none, goes at once. Either goes
  // where the most jobs wait for each worker.
  static constexpr double kPatience = 0.1;
  std::optional<size_t> Pick(const Worker& worker, const std::vector<int>& waiting,
                             const std::vector<int>& staff, double now) const {
    const int home = worker.at.level;
    if (home >= 0 && waiting[static_cast<size_t>(home)] > 0) return Nearest(worker, home);
    const bool homeGoesOn = home >= 0 && !costs_[static_cast<size_t>(home)].closed;
    if (homeGoesOn && now - worker.idleSince < kPatience) return std::nullopt;
    int best = -1;
    double bestShare = 0;
    for (size_t level = 0; level < costs_.size(); ++level) {
      if (waiting[level] == 0 || static_cast<int>(level) == home) continue;
      const double share = static_cast<double>(waiting[level]) / (1.0 + staff[level]);
      if (best < 0 || share > bestShare) {
        best = static_cast<int>(level);
        bestShare = share;
      }
    }
    if (best < 0) return std::nullopt;
    return Nearest(worker, best);
  }

  // How long Run may wait for an answer before a patient worker's wait is up; -1: for ever.
  int PollTimeout(double now) const {
    if (pending_.empty()) return -1;
    double soonest = -1;
    for (const Worker& w : workers_) {
      if (w.dead || w.doing != Doing::Idle || w.job) continue;
      const double left = std::max(0.0, w.idleSince + kPatience - now);
      if (soonest < 0 || left < soonest) soonest = left;
    }
    return soonest < 0 ? -1 : static_cast<int>(std::ceil(soonest * 1000)) + 1;
  }

  static double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // The job of the level nearest the worker's place, the earliest handed in among equals.
  std::optional<size_t> Nearest(const Worker& worker, int level) const {
    std::optional<size_t> best;
    double bestCost = 0;
    for (size_t j = 0; j < pending_.size(); ++j) {
      if (pending_[j].level != level) continue;
      const double cost = Reach(worker.at, pending_[j].path);
      if (!best || cost < bestCost) {
        best = j;
        bestCost = cost;
        if (cost == 0) break;  // jobs are in the order handed in
      }
    }
    return best;
  }

  void Send(Worker& w, const Command& c, const std::string& script = {}) {
    w.answered = false;
    w.result = Message{};
    if (!WriteAll(w.orders, &c, sizeof c) ||
        (!script.empty() && !WriteAll(w.orders, script.data(), script.size()))) {
      w.dead = true;
      Fail(w);
    }
  }

  // One move toward the worker's job, or the job itself once it stands where the job runs.
  void Step(Worker& w) {
    Job& job = *w.job;
    const Path& to = job.path;
    if (w.at == to) {
      Command c;
      c.level = job.level;
      c.move = job.move;
      switch (job.kind) {
        case JobKind::Start:
          Finish(w, costs_[static_cast<size_t>(job.level)].ready);
          return;
        case JobKind::Try:
          c.order = Order::Try;
          break;
        case JobKind::Probe:
          c.order = Order::Advance;
          break;
        case JobKind::Motion:
          c.order = Order::Motion;
          break;
        case JobKind::Verify:
          c.order = Order::Verify;
          c.scriptSize = static_cast<uint32_t>(job.script.size());
          break;
      }
      w.doing = job.kind == JobKind::Probe ? Doing::Advancing : Doing::Running;
      Send(w, c, job.kind == JobKind::Verify ? job.script : std::string());
      return;
    }
    if (to.level >= 0 && costs_[static_cast<size_t>(to.level)].failed) {
      Message failed;
      failed.ok = false;
      failed.outcome.result = ThrowResult::Stuck;
      Finish(w, failed);
      return;
    }
    Command c;
    if (w.at.LeadsTo(to)) {
      c.order = Order::Advance;
      c.move = to.moves[w.at.moves.size()];
      w.doing = Doing::Advancing;
    } else if (w.at.level >= 0) {
      c.order = Order::Back;
      w.doing = Doing::Backing;
    } else {
      c.order = Order::Open;
      c.level = to.level;
      w.doing = Doing::Opening;
    }
    Send(w, c);
  }

  void Finish(Worker& w, const Message& m) {
    Job job = std::move(*w.job);
    w.job.reset();
    w.doing = Doing::Idle;
    job.batch->out[job.index] = m;
    --job.batch->remaining;
  }

  // A worker whose stack broke: its job gets a stuck throw, and it takes no more.
  void Fail(Worker& w) {
    w.doing = Doing::Idle;
    if (!w.job) return;
    Message failed;
    failed.ok = false;
    failed.outcome.result = ThrowResult::Stuck;
    Finish(w, failed);
  }

  LevelCost* CostOf(int level) {
    return level >= 0 && level < static_cast<int>(costs_.size())
               ? &costs_[static_cast<size_t>(level)]
               : nullptr;
  }

  void Read(size_t index) {
    Worker& w = workers_[index];
    Message m;
    if (!ReadAll(w.replies, &m, sizeof m)) {
      w.dead = true;
      Fail(w);
      return;
    }
    // Time and frames go to the level the worker is busy with.
    const int level =
        w.job ? (w.job->kind == JobKind::Verify ? w.job->level : w.job->path.level) : w.at.level;
    LevelCost* cost = CostOf(w.doing == Doing::Backing ? w.at.level : level);
    if (m.said == Said::Cost) {
      if (cost) cost->cpu += m.cpu;
      if (w.doing == Doing::Running) {
        if (!w.answered) {
          w.result = Message{};
          w.result.ok = false;
          w.result.outcome.result = ThrowResult::Stuck;
        }
        Finish(w, w.result);
      }
      return;
    }
    if (m.said == Said::Popped) {
      // The top of the stack went: gone back as asked, or an open or a throw that never
      // answered.
      if (w.doing == Doing::Backing) {
        if (w.at.moves.empty())
          w.at = Path{};
        else
          w.at.moves.pop_back();
        w.doing = Doing::Idle;
        Step(w);
      } else if (w.doing == Doing::Opening) {
        if (LevelCost* c = CostOf(w.job->path.level); c && !c->opened) {
          c->failed = true;
          c->ready = w.answered ? w.result : Message{};
          c->ready.ok = false;
        }
        w.doing = Doing::Idle;
        Step(w);
      } else if (w.doing == Doing::Advancing) {
        Fail(w);  // the throw's copy never answered; the worker still stands where it was
      } else {
        w.dead = true;  // its stack no longer is what it was told
        Fail(w);
      }
      return;
    }
    // A result.
    if (cost) cost->frames += m.outcome.frames;
    if (w.doing == Doing::Running) {
      w.result = m;
      w.answered = true;
      if (w.job && w.job->kind == JobKind::Try && cost) ++cost->candidates;
      return;
    }
    if (w.doing == Doing::Opening) {
      w.answered = true;
      w.result = m;
      if (!m.ok) return;  // its copy leaves; the popped word follows
      w.at = Path{w.job->path.level, {}};
      if (LevelCost* c = CostOf(w.at.level); c && !c->opened) {
        c->opened = true;
        c->ready = m;
      }
      w.doing = Doing::Idle;
      Step(w);
      return;
    }
    if (w.doing == Doing::Advancing) {
      const bool probe = w.job->kind == JobKind::Probe && w.at == w.job->path;
      w.at.moves.push_back(probe ? w.job->move : w.job->path.moves[w.at.moves.size()]);
      w.doing = Doing::Idle;
      if (probe)
        Finish(w, m);
      else
        Step(w);
    }
  }

  std::vector<Worker> workers_;
  std::deque<Job> pending_;
  std::vector<LevelCost> costs_;
  uint64_t nextOrder_ = 0;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable done_;
};

// One level's search as the pool sees it: the path its workers play to, and jobs at its end.
class LevelView {
 public:
  LevelView(Pool& pool, int level) : pool_(pool), path_{level, {}} {}

  bool Start() {
    Job j;
    j.kind = JobKind::Start;
    j.path = path_;
    j.level = path_.level;
    const std::vector<Message> out = pool_.Submit({j});
    start_ = out[0].outcome;
    return out[0].ok;
  }
  const ThrowOutcome& start() const { return start_; }

  // Tries every move from where the path ends, spread over the workers.
  std::vector<ThrowOutcome> TryAll(const std::vector<SolverMove>& moves) {
    std::vector<Job> jobs(moves.size());
    for (size_t i = 0; i < moves.size(); ++i) {
      jobs[i].kind = JobKind::Try;
      jobs[i].path = path_;
      jobs[i].level = path_.level;
      jobs[i].move = moves[i];
    }
    std::vector<ThrowOutcome> out;
    for (const Message& m : pool_.Submit(std::move(jobs))) out.push_back(m.outcome);
    return out;
  }

  // Plays the move on: the path goes one throw further; the outcome of the move.
  ThrowOutcome AdvanceAll(const SolverMove& move) {
    Job j;
    j.kind = JobKind::Probe;
    j.path = path_;
    j.level = path_.level;
    j.move = move;
    const std::vector<Message> out = pool_.Submit({j});
    path_.moves.push_back(move);
    return out[0].outcome;
  }

  void BackAll() {
    if (!path_.moves.empty()) path_.moves.pop_back();
  }

  void SetPath(const std::vector<SolverMove>& moves) { path_.moves = moves; }

  bool SomethingMoves() {
    Job j;
    j.kind = JobKind::Motion;
    j.path = path_;
    j.level = path_.level;
    return pool_.Submit({j})[0].flag;
  }

  bool Verify(const std::string& script) {
    Job j;
    j.kind = JobKind::Verify;
    j.level = path_.level;
    j.script = script;
    return pool_.Submit({j})[0].flag;
  }

 private:
  Pool& pool_;
  Path path_;
  ThrowOutcome start_;
};

// --- the search -------------------------------------------------------------------------------

// A grid of moves: pulls over the options' rectangle, and for a timed level release times too.
struct Grid {
  int columns = 0, rows = 0, slots = 1;
  bool won = false;               // some move of it won
  std::vector<SolverMove> moves;  // slot-major, then row, then column
  size_t Index(int slot, int row, int col) const {
    return (static_cast<size_t>(slot) * static_cast<size_t>(rows) + static_cast<size_t>(row)) *
               static_cast<size_t>(columns) +
           static_cast<size_t>(col);
  }
};

bool TurnFor(engine::Vec2 drag, bool facesRight) {
  // Pulling toward +x on the screen shoots toward -x.
  return facesRight ? drag.x > 0 : drag.x < 0;
}

Grid MakeGrid(const SolverOptions& o, float step, engine::Vec2 centre, float halfX, float halfY,
              int slots, bool facesRight) {
  Grid g;
  const float x0 = std::max(o.minDx, centre.x - halfX), x1 = std::min(o.maxDx, centre.x + halfX);
  const float y0 = std::max(o.minDy, centre.y - halfY), y1 = std::min(o.maxDy, centre.y + halfY);
  g.columns = static_cast<int>(std::floor((x1 - x0) / step + 1e-4f)) + 1;
  g.rows = static_cast<int>(std::floor((y1 - y0) / step + 1e-4f)) + 1;
  g.slots = slots;
  for (int s = 0; s < slots; ++s)
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.columns; ++c) {
        SolverMove m;
        m.drag = {x0 + static_cast<float>(c) * step, y0 + static_cast<float>(r) * step};
        m.turn = TurnFor(m.drag, facesRight);
        m.release = EarliestRelease(m.turn) + kReleaseSpacing * s;
        g.moves.push_back(m);
      }
  return g;
}

// The window of a winning cell: the run of winning cells through it along its row and along its
// column, the narrower of the two, in cells.
int CellWindow(const Grid& g, const std::vector<ThrowOutcome>& out, int slot, int row, int col,
               ThrowResult kind) {
  const auto wins = [&](int r, int c) {
    return r >= 0 && r < g.rows && c >= 0 && c < g.columns &&
           out[g.Index(slot, r, c)].result == kind;
  };
  if (!wins(row, col)) return 0;
  int across = 1, down = 1;
  for (int c = col - 1; wins(row, c); --c) ++across;
  for (int c = col + 1; wins(row, c); ++c) ++across;
  for (int r = row - 1; wins(r, col); --r) ++down;
  for (int r = row + 1; wins(r, col); ++r) ++down;
  return std::min(across, down);
}

struct Pick {
  size_t index = 0;
  int window = 0;  // cells
};

// The cell of that result most cells away from losing ones (a finger's best chance), the better
// score on a tie.
std::optional<Pick> MostForgiving(const Grid& g, const std::vector<ThrowOutcome>& out,
                                  ThrowResult kind) {
  std::optional<Pick> best;
  for (int s = 0; s < g.slots; ++s)
    for (int r = 0; r < g.rows; ++r)
      for (int c = 0; c < g.columns; ++c) {
        const size_t i = g.Index(s, r, c);
        if (out[i].result != kind) continue;
        const int w = CellWindow(g, out, s, r, c, kind);
        if (!best || w > best->window ||
            (w == best->window && out[i].score > out[best->index].score))
          best = Pick{i, w};
      }
  return best;
}

const char* ResultName(ThrowResult r);

class Search {
 public:
  Search(LevelView& pool, const SolverOptions& options, LevelSolution& solution)
      : pool_(pool), o_(options), s_(solution) {}

  // Looks for winning sequences from the state the workers hold, `depth` throws behind it, and
  // keeps the most forgiving; true once one is forgiving enough to stop looking. A win in fewer
  // throws is tried first, but one narrower than a finger's aim is not the end of it: a longer
  // route (break or switch something, then score) may be the way a player wins it.
  bool From(int depth, bool facesRight) {
    const int slots = s_.timed ? kReleaseSlots : 1;
    const float step = s_.timed ? o_.step * 2 : o_.step;
    const engine::Vec2 middle{(o_.minDx + o_.maxDx) / 2, (o_.minDy + o_.maxDy) / 2};
    Grid grid = MakeGrid(o_, step, middle, (o_.maxDx - o_.minDx) / 2, (o_.maxDy - o_.minDy) / 2,
                         slots, facesRight);
    // A win this many cells wide ends the search when the throws before it leave room for it.
    int endsAt = 0;
    if (PrefixWindow() >= o_.minWindow)
      endsAt = std::max(1, static_cast<int>(std::ceil(o_.minWindow / step - 1e-4f)));
    const std::vector<ThrowOutcome> out = TryGrid(grid, endsAt);
    grid.won = std::any_of(out.begin(), out.end(),
                           [](const ThrowOutcome& o) { return o.result == ThrowResult::Won; });
    if (std::optional<Pick> win = MostForgiving(grid, out, ThrowResult::Won)) {
      SolvedThrow t{grid.moves[win->index], out[win->index],
                    static_cast<float>(win->window) * step};
      for (const ThrowOutcome& o : out)
        if (o.result == ThrowResult::Won) s_.bestScore = std::max(s_.bestScore, o.score);
      Refine(t.move, step, facesRight);
      if (Offer(t, tickets_++)) return true;
    }
    std::vector<size_t> order(out.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto rank = [&](size_t i) {
      // A pass is progress, the most forgiving one first; then the closer the better.
      if (out[i].result == ThrowResult::Passed)
        return std::make_pair(0,
                              -static_cast<float>(CellWindowAt(grid, out, i, ThrowResult::Passed)));
      return std::make_pair(1, out[i].closest);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return rank(a) < rank(b); });
    // Nothing won on the grid: a win closer around the nearest misses is a narrow one. When it
    // is bound to be too narrow to end the search, it is only looked for if nothing forgiving
    // turns up later (RunDeferred), and counts as found here.
    if (!grid.won) {
      std::vector<Grid> fine = NearMissGrids(grid, out, order, step, facesRight);
      if (!fine.empty()) {
        const uint64_t ticket = tickets_++;
        float widest = 0;
        for (const Grid& g : fine)
          widest = std::max(widest, static_cast<float>(std::min(g.columns, g.rows)) * step / 4);
        if (std::min(PrefixWindow(), widest) >= o_.minWindow) {
          if (std::optional<SolvedThrow> close = FirstNearWin(fine, step))
            if (Offer(*close, ticket)) return true;
        } else {
          deferred_.push_back({s_.sequence, std::move(fine), step, ticket});
        }
      }
    }
    if (depth + 1 >= maxThrows_) return false;
    // Carry on from the best throws that leave the level playable, one of each kind of result
    // so that a pass region is not tried three times over.
    int carried = 0;
    std::set<std::pair<int, int>> seen;
    // The best few first throws are each followed up; later throws only by the best one.
    const int carry = depth == 0 ? o_.carried : 1;
    for (size_t i : order) {
      if (carried >= carry) break;
      const ThrowOutcome& o = out[i];
      if (o.result != ThrowResult::Passed && o.result != ThrowResult::Missed) continue;
      // A miss is worth a next throw only when it changed the level (broke, moved or switched
      // something) and leaves a throw to use.
      if (o.result == ThrowResult::Missed && (o.throwsLeft <= 1 || !o.changed)) continue;
      const std::pair<int, int> key{static_cast<int>(o.result),
                                    static_cast<int>(std::lround(o.closest * 2))};
      if (!seen.insert(key).second) continue;
      ++carried;
      SolvedThrow t{grid.moves[i], pool_.AdvanceAll(grid.moves[i]), 0};
      if (o.result == ThrowResult::Passed)
        t.window = static_cast<float>(CellWindowAt(grid, out, i, ThrowResult::Passed)) * step;
      const bool playable =
          t.outcome.result == ThrowResult::Passed || t.outcome.result == ThrowResult::Missed;
      s_.sequence.push_back(t);
      if (playable && From(depth + 1, t.outcome.facesRight)) {
        pool_.BackAll();
        return true;
      }
      s_.sequence.pop_back();
      pool_.BackAll();
    }
    return false;
  }

  void SetMaxThrows(int n) { maxThrows_ = n; }
  /// The most forgiving winning sequence found; empty when nothing won.
  const std::vector<SolvedThrow>& best() const { return best_; }

  // The narrowest window of the throws so far that have one; unbounded when none has.
  float PrefixWindow() const {
    float window = 1e9f;
    for (const SolvedThrow& t : s_.sequence)
      if (t.window > 0) window = std::min(window, t.window);
    return window;
  }

  /// A sequence's window: its narrowest throw's, leaving out throws that only set a later one up.
  static float SequenceWindow(const std::vector<SolvedThrow>& sequence) {
    float window = 1e9f;
    for (const SolvedThrow& t : sequence)
      if (t.window > 0) window = std::min(window, t.window);
    return window >= 1e9f ? 0 : window;
  }

 private:
  // Keeps the throws so far ending in this win when it is the most forgiving yet (the one found
  // first in the search's order on a tie: `ticket`); true when it is wide enough to commit
  // without looking further.
  bool Offer(const SolvedThrow& win, uint64_t ticket) {
    std::vector<SolvedThrow> sequence = s_.sequence;
    sequence.push_back(win);
    const float window = SequenceWindow(sequence);
    const float bestWindow = best_.empty() ? 0 : SequenceWindow(best_);
    if (best_.empty() || window > bestWindow || (window == bestWindow && ticket < bestTicket_)) {
      best_ = std::move(sequence);
      bestTicket_ = ticket;
    }
    return window >= o_.minWindow;
  }

  struct Deferred {
    std::vector<SolvedThrow> before;  // the throws the near misses follow
    std::vector<Grid> fine;
    float step = 0;
    uint64_t ticket = 0;
  };

  static int CellWindowAt(const Grid& g, const std::vector<ThrowOutcome>& out, size_t i,
                          ThrowResult kind) {
    const size_t perSlot = static_cast<size_t>(g.rows) * static_cast<size_t>(g.columns);
    const int slot = static_cast<int>(i / perSlot);
    const int row = static_cast<int>((i % perSlot) / static_cast<size_t>(g.columns));
    const int col = static_cast<int>(i % static_cast<size_t>(g.columns));
    return CellWindow(g, out, slot, row, col, kind);
  }

  // The grid's outcomes, found by trying every other cell each way (a quarter of them) and the
  // untried cells next to a win or a pass, until none is left: the regions that matter (their
  // extent gives the window) come out cell for cell as the whole grid would show them, while the
  // wide stretches of plain misses are left at a quarter. Untried cells read as stuck throws
  // that never came near.
  //
  // The quarter is tried in three rounds, each filling in between the last: a sixteenth of the
  // grid spread evenly, then an eighth, then the rest. A win of `endsAt` cells or more ends the
  // search (the caller commits it), and only a wider one could be committed instead; once no run
  // of untried cells along an even row or column (those the quarter samples) is as long as the
  // widest win found, no region still unseen can hold a wider one (a region is a patch of
  // pulls, not a thin cross between the sampled lines), and the rest of the quarter would change
  // nothing that is committed. `endsAt` 0: every round is tried.
  std::vector<ThrowOutcome> TryGrid(const Grid& g, int endsAt) {
    std::vector<ThrowOutcome> out(g.moves.size());
    std::vector<char> tried(g.moves.size(), 0);
    const auto counts = [](const ThrowOutcome& o) {
      return o.result == ThrowResult::Won || o.result == ThrowResult::Passed;
    };
    for (int round = 0; round < 3; ++round) {
      std::vector<size_t> batch;
      for (int sl = 0; sl < g.slots; ++sl)
        for (int r = 0; r < g.rows; r += 2)
          for (int c = 0; c < g.columns; c += 2) {
            const int k = (r / 2 + c / 2) % 4;
            const bool inRound = round == 0 ? k == 0 : round == 1 ? k == 2 : k % 2 == 1;
            const size_t i = g.Index(sl, r, c);
            if (!inRound || tried[i]) continue;
            tried[i] = 1;
            batch.push_back(i);
          }
      while (!batch.empty()) {
        std::vector<SolverMove> moves;
        for (size_t i : batch) moves.push_back(g.moves[i]);
        const std::vector<ThrowOutcome> got = pool_.TryAll(moves);
        for (size_t k = 0; k < batch.size(); ++k) out[batch[k]] = got[k];
        std::vector<size_t> next;
        for (size_t i : batch) {
          if (!counts(out[i])) continue;
          const size_t perSlot = static_cast<size_t>(g.rows) * static_cast<size_t>(g.columns);
          const int sl = static_cast<int>(i / perSlot);
          const int r = static_cast<int>((i % perSlot) / static_cast<size_t>(g.columns));
          const int c = static_cast<int>(i % static_cast<size_t>(g.columns));
          const int around[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
          for (const auto& d : around) {
            const int rr = r + d[0], cc = c + d[1];
            if (rr < 0 || rr >= g.rows || cc < 0 || cc >= g.columns) continue;
            const size_t j = g.Index(sl, rr, cc);
            if (tried[j]) continue;
            tried[j] = 1;
            next.push_back(j);
          }
        }
        batch = std::move(next);
      }
      if (endsAt <= 0 || round == 2) continue;
      const std::optional<Pick> widest = MostForgiving(g, out, ThrowResult::Won);
      if (widest && widest->window >= endsAt && LongestUntriedRun(g, tried) < widest->window) break;
    }
    return out;
  }

  // The longest run of untried cells along an even row or an even column of any slot.
  static int LongestUntriedRun(const Grid& g, const std::vector<char>& tried) {
    int longest = 0;
    for (int sl = 0; sl < g.slots; ++sl) {
      for (int r = 0; r < g.rows; r += 2)
        for (int c = 0, run = 0; c < g.columns; ++c) {
          run = tried[g.Index(sl, r, c)] ? 0 : run + 1;
          longest = std::max(longest, run);
        }
      for (int c = 0; c < g.columns; c += 2)
        for (int r = 0, run = 0; r < g.rows; ++r) {
          run = tried[g.Index(sl, r, c)] ? 0 : run + 1;
          longest = std::max(longest, run);
        }
    }
    return longest;
  }

  // A finer grid around the committed move, for the best score; the committed move stays the
  // forgiving one found on the coarse grid.
  void Refine(const SolverMove& centre, float step, bool facesRight) {
    Grid fine = MakeGrid(o_, step / 4, centre.drag, step, step, 1, facesRight);
    for (SolverMove& m : fine.moves) m.release = std::max(centre.release, EarliestRelease(m.turn));
    for (const ThrowOutcome& o : pool_.TryAll(fine.moves))
      if (o.result == ThrowResult::Won) s_.bestScore = std::max(s_.bestScore, o.score);
  }

  // Finer grids around the two closest misses; a win there is a narrow one.
  std::vector<Grid> NearMissGrids(const Grid& grid, const std::vector<ThrowOutcome>& out,
                                  const std::vector<size_t>& order, float step, bool facesRight) {
    std::vector<Grid> fine;
    for (size_t i : order) {
      if (fine.size() >= 2) break;
      if (out[i].result != ThrowResult::Missed) continue;
      Grid g = MakeGrid(o_, step / 4, grid.moves[i].drag, step, step, 1, facesRight);
      for (SolverMove& m : g.moves)
        m.release = std::max(grid.moves[i].release, EarliestRelease(m.turn));
      fine.push_back(std::move(g));
    }
    return fine;
  }

  // The most forgiving win of the first fine grid that has one.
  std::optional<SolvedThrow> FirstNearWin(const std::vector<Grid>& fine, float step) {
    for (const Grid& g : fine) {
      const std::vector<ThrowOutcome> fineOut = pool_.TryAll(g.moves);
      if (std::optional<Pick> win = MostForgiving(g, fineOut, ThrowResult::Won)) {
        for (const ThrowOutcome& o : fineOut)
          if (o.result == ThrowResult::Won) s_.bestScore = std::max(s_.bestScore, o.score);
        // Narrower than a coarse cell: the window is what the fine grid shows.
        return SolvedThrow{g.moves[win->index], fineOut[win->index],
                           static_cast<float>(win->window) * step / 4};
      }
    }
    return std::nullopt;
  }

 public:
  /// The near misses put off while a forgiving sequence could still turn up: looked at now,
  /// after the search found none, each from the throws it followed.
  void RunDeferred() {
    std::vector<Deferred> deferred = std::move(deferred_);
    deferred_.clear();
    const std::vector<SolvedThrow> kept = s_.sequence;
    for (const Deferred& d : deferred) {
      std::vector<SolverMove> moves;
      for (const SolvedThrow& t : d.before) moves.push_back(t.move);
      pool_.SetPath(moves);
      s_.sequence = d.before;
      if (std::optional<SolvedThrow> close = FirstNearWin(d.fine, d.step)) Offer(*close, d.ticket);
    }
    s_.sequence = kept;
    pool_.SetPath({});
  }

 private:
  LevelView& pool_;
  const SolverOptions& o_;
  LevelSolution& s_;
  int maxThrows_ = 1;
  std::vector<SolvedThrow> best_;
  uint64_t bestTicket_ = 0, tickets_ = 0;
  std::vector<Deferred> deferred_;
};

int WorkerCount(const SolverOptions& o) {
  if (o.workers > 0) return o.workers;
  // One per core: the process that hands out the work mostly waits for answers, and a worker
  // spends much of its time in the kernel making and ending copies, so a core is never idle.
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, cores);
}

void RegisterOnce() {
  static bool registered = false;
  if (registered) return;
  RegisterAllTypes();
  registered = true;
}

}  // namespace

namespace {
const char* ResultName(ThrowResult r) {
  switch (r) {
    case ThrowResult::Won:
      return "won";
    case ThrowResult::Passed:
      return "passed";
    case ThrowResult::Missed:
      return "missed";
    case ThrowResult::Failed:
      return "failed";
    case ThrowResult::Stuck:
      return "stuck";
  }
  return "?";
}

}  // namespace

namespace {

LevelSolution SolveOn(Pool& pool, int index, const std::string& level,
                      const SolverOptions& options) {
  const auto began = std::chrono::steady_clock::now();
  LevelSolution s;
  s.level = level;
  LevelView view(pool, index);
  if (!view.Start()) {
    s.error = "level '" + level + "' could not be played up to its first throw";
  } else {
    s.throws = view.start().throwsLeft;
    s.timed = view.SomethingMoves();
    Search search(view, options, s);
    search.SetMaxThrows(std::max(1, s.throws) + options.extraThrows);
    if (!search.From(0, view.start().facesRight)) search.RunDeferred();
    s.sequence = search.best();
    s.won = !s.sequence.empty();
  }
  if (s.won) {
    s.window = Search::SequenceWindow(s.sequence);
    s.bestScore = std::max(s.bestScore, s.sequence.back().outcome.score);
    s.verified = view.Verify(SolutionScript(s));
  }
  const LevelCost cost = pool.Cost(index, true);
  s.frames = cost.frames;
  s.candidates = cost.candidates;
  s.cpuSeconds = cost.cpu;
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return s;
}

}  // namespace

std::vector<LevelSolution> SolveLevels(const std::vector<std::string>& levels,
                                       const SolverOptions& options) {
  RegisterOnce();
  std::vector<LevelSolution> solved(levels.size());
  if (levels.empty()) return solved;
  Pool pool(levels, options, WorkerCount(options));
  if (pool.size() == 0) {
    for (size_t i = 0; i < levels.size(); ++i) {
      solved[i].level = levels[i];
      solved[i].error = "no worker process could be started";
    }
    return solved;
  }
  // A few levels searched at once keep every worker busy through the short batches at the end
  // of each grid; more would only make workers switch levels more often.
  const size_t together = std::max<size_t>(2, pool.size() / 3);
  size_t next = 0, searching = 0, finished = 0;
  std::vector<std::thread> searches;
  pool.Run([&] { return finished == levels.size(); },
           [&] {
             if (next >= levels.size() || searching >= together) return;
             const size_t i = next++;
             ++searching;
             searches.emplace_back([&, i] {
               LevelSolution s = SolveOn(pool, static_cast<int>(i), levels[i], options);
               std::lock_guard<std::mutex> lock(pool.mutex());
               solved[i] = std::move(s);
               --searching;
               ++finished;
               pool.Wake();
             });
           });
  for (std::thread& t : searches) t.join();
  return solved;
}

LevelSolution SolveLevel(const std::string& level, const SolverOptions& options) {
  return SolveLevels({level}, options)[0];
}

bool ScriptWins(const std::string& level, const std::string& script, const SolverOptions& options) {
  RegisterOnce();
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    LevelSim sim;
    const bool won = sim.PlaysToAWin(level, options, script);
    WriteAll(fds[1], &won, sizeof won);
    _exit(0);
  }
  close(fds[1]);
  bool won = false;
  if (pid < 0 || !ReadAll(fds[0], &won, sizeof won)) won = false;
  close(fds[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return won;
}

std::vector<std::string> BuildListLevels(const std::filesystem::path& contentDir) {
  std::vector<std::string> levels;
  std::ifstream in(contentDir / "build.json");
  nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
  if (!list.is_object() || !list["scenes"].is_array()) return levels;
  for (const auto& name : list["scenes"]) {
    if (!name.is_string()) continue;
    const std::string n = name.get<std::string>();
    if (n.size() > 5 && n.rfind("Level", 0) == 0 &&
        std::all_of(n.begin() + 5, n.end(), [](char c) { return c >= '0' && c <= '9'; }))
      levels.push_back(n);
  }
  return levels;
}

std::string SolutionScript(const LevelSolution& s) {
  if (!s.won || s.sequence.empty()) return {};
  std::ostringstream out;
  out << "# " << s.level << " won by `kickshot solve` in " << s.sequence.size()
      << (s.sequence.size() == 1 ? " throw" : " throws") << " (window " << Number(s.window)
      << " px at 1280x800, score " << s.sequence.back().outcome.score << ").\n"
      << "# Each throw is timed from the moment the launcher takes input.\n";
  double waitAt = 0;
  for (size_t i = 0; i < s.sequence.size(); ++i) {
    const SolvedThrow& t = s.sequence[i];
    out << "# throw " << i + 1 << ": pull " << Number(t.move.drag.x) << " " << Number(t.move.drag.y)
        << (t.move.turn ? " after turning round" : "") << ", " << ResultName(t.outcome.result)
        << "\n";
    out << ThrowLines(t.move, waitAt);
    waitAt = t.move.release + kNextWaitAfterRelease;
  }
  out << Number(s.sequence.back().outcome.wonAt + kQuitAfterGoal) << " quit\n";
  return out.str();
}

nlohmann::json SolutionJson(const LevelSolution& s) {
  nlohmann::json j;
  j["level"] = s.level;
  j["won"] = s.won;
  if (!s.error.empty()) j["error"] = s.error;
  j["throws"] = s.throws;
  j["timed"] = s.timed;
  j["window"] = s.window;
  j["bestScore"] = s.bestScore;
  j["frames"] = s.frames;
  j["candidates"] = s.candidates;
  j["seconds"] = s.seconds;
  j["cpuSeconds"] = s.cpuSeconds;
  j["verified"] = s.verified;
  j["sequence"] = nlohmann::json::array();
  for (const SolvedThrow& t : s.sequence)
    j["sequence"].push_back({{"press", {t.move.press.x, t.move.press.y}},
                             {"drag", {t.move.drag.x, t.move.drag.y}},
                             {"release", t.move.release},
                             {"turn", t.move.turn},
                             {"result", ResultName(t.outcome.result)},
                             {"score", t.outcome.score},
                             {"window", t.window}});
  if (s.won) j["script"] = SolutionScript(s);
  return j;
}

std::string SolutionTable(const std::vector<LevelSolution>& solutions) {
  std::ostringstream out;
  char line[512];
  std::snprintf(line, sizeof line, "%-10s %-5s %6s %6s %10s %6s %10s %8s %6s  %s\n", "level", "won",
                "throws", "window", "best score", "used", "frames", "seconds", "cpu", "sequence");
  out << line;
  for (const LevelSolution& s : solutions) {
    std::string sequence;
    for (const SolvedThrow& t : s.sequence)
      sequence += (sequence.empty() ? "" : ", ") + std::string("(") + Number(t.move.drag.x) + " " +
                  Number(t.move.drag.y) + (t.move.turn ? " turned" : "") + " @" +
                  Number(t.move.release) + " " + ResultName(t.outcome.result) + ")";
    if (!s.error.empty()) sequence = s.error;
    std::snprintf(line, sizeof line, "%-10s %-5s %6d %6s %10d %6zu %10lld %8.1f %6.1f  %s\n",
                  s.level.c_str(), s.won ? (s.verified ? "yes" : "yes?") : "no", s.throws,
                  s.won ? Number(s.window).c_str() : "-", s.bestScore, s.sequence.size(),
                  static_cast<long long>(s.frames), s.seconds, s.cpuSeconds, sequence.c_str());
    out << line;
  }
  return out.str();
}

}  // namespace app
