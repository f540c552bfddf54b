#include "app/Solver.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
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
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"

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

// --- one level, played headless ---------------------------------------------------------------

// The level loaded in this process and played frame by frame, drawing nothing.
class LevelSim {
 public:
  bool Open(const std::string& level, const SolverOptions& options, std::string& error) {
    engine::StaticState::ResetAll();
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
    return true;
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
      if (LevelWon(*world_)) {
        out.result = ThrowResult::Won;
        out.wonAt = static_cast<double>(frame_ - start) * kDt;
        return true;
      }
      if (std::optional<int> left = ThrowsLeft(*world_); left && *left <= 0) {
        out.result = ThrowResult::Failed;
        return true;
      }
      const engine::Object* ball = BallInPlay(*world_);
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
  std::unique_ptr<engine::Prefs> store_;
  std::unique_ptr<engine::World> world_;
  engine::InputSystem* input_ = nullptr;
  RunHooks hooks_;
  int64_t frame_ = 0;
};

// --- worker processes -------------------------------------------------------------------------

enum class Order : int { Try, Advance, Back, Motion };

struct Command {
  Order order = Order::Try;
  SolverMove move;
};

struct Reply {
  bool ok = true;
  ThrowOutcome outcome;
  bool moves = false;  // Motion
};

static_assert(std::is_trivially_copyable_v<Command> && std::is_trivially_copyable_v<Reply>);

// A worker's life: load the level, play it to the first throw, then answer orders. Trying a
// move is done in a copy of the process, so the state to try from stays as it is. Advancing
// plays a move in a copy that then takes over the orders; going back ends that copy, and its
// parent, still at the state before the move, answers again.
[[noreturn]] void WorkerMain(int orders, int replies, const std::string& level,
                             const SolverOptions& options) {
  LevelSim sim;
  std::string error;
  Reply ready;
  ready.ok = sim.Open(level, options, error) && sim.RunUntilReady();
  ready.outcome.throwsLeft = ready.ok ? ThrowsLeft(sim.world()).value_or(0) : 0;
  ready.outcome.facesRight = ready.ok && LauncherFacesRight(sim.world());
  ready.outcome.frames = sim.frames();
  WriteAll(replies, &ready, sizeof ready);
  for (Command c; ReadAll(orders, &c, sizeof c);) {
    if (c.order == Order::Back) _exit(0);
    const pid_t copy = fork();
    if (copy < 0) _exit(1);
    if (copy > 0) {
      waitpid(copy, nullptr, 0);
      continue;
    }
    Reply r;
    if (c.order == Order::Motion) {
      r.moves = sim.SomethingMoves();
      WriteAll(replies, &r, sizeof r);
      _exit(0);
    }
    r.outcome = sim.Throw(c.move, c.order == Order::Advance);
    WriteAll(replies, &r, sizeof r);
    if (c.order == Order::Try) _exit(0);
    // This copy now holds the state after the move and answers the orders.
  }
  _exit(0);
}

class WorkerPool {
 public:
  WorkerPool(const std::string& level, const SolverOptions& options, int count) {
    for (int i = 0; i < count; ++i) {
      int down[2], up[2];
      if (pipe(down) != 0 || pipe(up) != 0) break;
      const pid_t pid = fork();
      if (pid == 0) {
        close(down[1]);
        close(up[0]);
        for (const Worker& w : workers_) {
          close(w.orders);
          close(w.replies);
        }
        WorkerMain(down[0], up[1], level, options);
      }
      close(down[0]);
      close(up[1]);
      if (pid < 0) {
        close(down[1]);
        close(up[0]);
        break;
      }
      workers_.push_back({pid, down[1], up[0]});
    }
    for (Worker& w : workers_) {
      Reply r;
      ok_ = ReadAll(w.replies, &r, sizeof r) && r.ok && ok_;
      first_ = r.outcome;
      frames_ += r.outcome.frames;
    }
    ok_ = ok_ && !workers_.empty();
  }

  ~WorkerPool() {
    for (Worker& w : workers_) {
      close(w.orders);
      close(w.replies);
    }
    // With its orders closed, each worker and the copies under it leave on their own.
    for (Worker& w : workers_) waitpid(w.pid, nullptr, 0);
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool ok() const { return ok_; }
  const ThrowOutcome& start() const { return first_; }
  int64_t frames() const { return frames_; }
  int64_t tried() const { return tried_; }

  // Tries every move from the state the workers hold, spread over them.
  std::vector<ThrowOutcome> TryAll(const std::vector<SolverMove>& moves) {
    std::vector<ThrowOutcome> out(moves.size());
    std::vector<int> busy(workers_.size(), -1);
    size_t next = 0, done = 0;
    const auto give = [&](size_t w) {
      if (next >= moves.size()) return;
      Command c{Order::Try, moves[next]};
      if (WriteAll(workers_[w].orders, &c, sizeof c)) busy[w] = static_cast<int>(next);
      ++next;
    };
    for (size_t w = 0; w < workers_.size(); ++w) give(w);
    while (done < moves.size()) {
      std::vector<pollfd> fds;
      std::vector<size_t> who;
      for (size_t w = 0; w < workers_.size(); ++w)
        if (busy[w] >= 0) {
          fds.push_back({workers_[w].replies, POLLIN, 0});
          who.push_back(w);
        }
      if (fds.empty()) break;
      if (poll(fds.data(), fds.size(), -1) < 0) {
        if (errno == EINTR) continue;
        break;
      }
      for (size_t i = 0; i < fds.size(); ++i) {
        if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
        const size_t w = who[i];
        Reply r;
        if (!ReadAll(workers_[w].replies, &r, sizeof r)) r.outcome.result = ThrowResult::Stuck;
        out[static_cast<size_t>(busy[w])] = r.outcome;
        frames_ += r.outcome.frames;
        busy[w] = -1;
        ++done;
        ++tried_;
        give(w);
      }
    }
    return out;
  }

  // Every worker plays the move and holds the state after it; the outcome of the move.
  ThrowOutcome AdvanceAll(const SolverMove& move) {
    ThrowOutcome outcome;
    for (Worker& w : workers_) {
      Command c{Order::Advance, move};
      WriteAll(w.orders, &c, sizeof c);
    }
    for (Worker& w : workers_) {
      Reply r;
      if (ReadAll(w.replies, &r, sizeof r)) outcome = r.outcome;
      frames_ += r.outcome.frames;
    }
    return outcome;
  }

  void BackAll() {
    for (Worker& w : workers_) {
      Command c{Order::Back, {}};
      WriteAll(w.orders, &c, sizeof c);
    }
  }

  bool SomethingMoves() {
    if (workers_.empty()) return false;
    Command c{Order::Motion, {}};
    Reply r;
    if (!WriteAll(workers_[0].orders, &c, sizeof c) || !ReadAll(workers_[0].replies, &r, sizeof r))
      return false;
    frames_ += kMotionFrames;
    return r.moves;
  }

 private:
  struct Worker {
    pid_t pid;
    int orders, replies;
  };
  std::vector<Worker> workers_;
  bool ok_ = true;
  ThrowOutcome first_;
  int64_t frames_ = 0, tried_ = 0;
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
  Search(WorkerPool& pool, const SolverOptions& options, LevelSolution& solution)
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
    const std::vector<ThrowOutcome> out = TryGrid(grid);
    grid.won = std::any_of(out.begin(), out.end(),
                           [](const ThrowOutcome& o) { return o.result == ThrowResult::Won; });
    if (std::optional<Pick> win = MostForgiving(grid, out, ThrowResult::Won)) {
      SolvedThrow t{grid.moves[win->index], out[win->index],
                    static_cast<float>(win->window) * step};
      for (const ThrowOutcome& o : out)
        if (o.result == ThrowResult::Won) s_.bestScore = std::max(s_.bestScore, o.score);
      Refine(t.move, step, facesRight);
      if (Offer(t)) return true;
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
    // Nothing won on the grid: a win closer around the nearest misses is a narrow one.
    if (!grid.won)
      if (std::optional<SolvedThrow> close = NearMisses(grid, out, order, step, facesRight))
        if (Offer(*close)) return true;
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

  /// A sequence's window: its narrowest throw's, leaving out throws that only set a later one up.
  static float SequenceWindow(const std::vector<SolvedThrow>& sequence) {
    float window = 1e9f;
    for (const SolvedThrow& t : sequence)
      if (t.window > 0) window = std::min(window, t.window);
    return window >= 1e9f ? 0 : window;
  }

 private:
  // Keeps the throws so far ending in this win when it is the most forgiving yet (the earlier,
  // shorter one on a tie); true when it is wide enough to commit without looking further.
  bool Offer(const SolvedThrow& win) {
    std::vector<SolvedThrow> sequence = s_.sequence;
    sequence.push_back(win);
    const float window = SequenceWindow(sequence);
    if (best_.empty() || window > SequenceWindow(best_)) best_ = std::move(sequence);
    return window >= o_.minWindow;
  }

  static int CellWindowAt(const Grid& g, const std::vector<ThrowOutcome>& out, size_t i,
                          ThrowResult kind) {
    const size_t perSlot = static_cast<size_t>(g.rows) * static_cast<size_t>(g.columns);
    const int slot = static_cast<int>(i / perSlot);
    const int row = static_cast<int>((i % perSlot) / static_cast<size_t>(g.columns));
    const int col = static_cast<int>(i % static_cast<size_t>(g.columns));
    return CellWindow(g, out, slot, row, col, kind);
  }

  // The grid's outcomes, found by trying every other cell each way first (a quarter of them)
  // and then only the untried cells next to a win or a pass, until none is left: the regions
  // that matter (their extent gives the window) come out cell for cell as the whole grid would
  // show them, while the wide stretches of plain misses are left at a quarter. Untried cells
  // read as stuck throws that never came near.
  std::vector<ThrowOutcome> TryGrid(const Grid& g) {
    std::vector<ThrowOutcome> out(g.moves.size());
    std::vector<char> tried(g.moves.size(), 0);
    std::vector<size_t> batch;
    for (int sl = 0; sl < g.slots; ++sl)
      for (int r = 0; r < g.rows; r += 2)
        for (int c = 0; c < g.columns; c += 2) batch.push_back(g.Index(sl, r, c));
    const auto counts = [](const ThrowOutcome& o) {
      return o.result == ThrowResult::Won || o.result == ThrowResult::Passed;
    };
    while (!batch.empty()) {
      std::vector<SolverMove> moves;
      for (size_t i : batch) moves.push_back(g.moves[i]);
      const std::vector<ThrowOutcome> got = pool_.TryAll(moves);
      for (size_t k = 0; k < batch.size(); ++k) {
        out[batch[k]] = got[k];
        tried[batch[k]] = 1;
      }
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
    return out;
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
  std::optional<SolvedThrow> NearMisses(const Grid& grid, const std::vector<ThrowOutcome>& out,
                                        const std::vector<size_t>& order, float step,
                                        bool facesRight) {
    int looked = 0;
    for (size_t i : order) {
      if (looked >= 2) break;
      if (out[i].result != ThrowResult::Missed) continue;
      ++looked;
      Grid fine = MakeGrid(o_, step / 4, grid.moves[i].drag, step, step, 1, facesRight);
      for (SolverMove& m : fine.moves)
        m.release = std::max(grid.moves[i].release, EarliestRelease(m.turn));
      const std::vector<ThrowOutcome> fineOut = pool_.TryAll(fine.moves);
      if (std::optional<Pick> win = MostForgiving(fine, fineOut, ThrowResult::Won)) {
        for (const ThrowOutcome& o : fineOut)
          if (o.result == ThrowResult::Won) s_.bestScore = std::max(s_.bestScore, o.score);
        // Narrower than a coarse cell: the window is what the fine grid shows.
        return SolvedThrow{fine.moves[win->index], fineOut[win->index],
                           static_cast<float>(win->window) * step / 4};
      }
    }
    return std::nullopt;
  }

  WorkerPool& pool_;
  const SolverOptions& o_;
  LevelSolution& s_;
  int maxThrows_ = 1;
  std::vector<SolvedThrow> best_;
};

int WorkerCount(const SolverOptions& o) {
  if (o.workers > 0) return o.workers;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, cores - 1);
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

LevelSolution SolveLevel(const std::string& level, const SolverOptions& options) {
  const auto began = std::chrono::steady_clock::now();
  RegisterOnce();
  LevelSolution s;
  s.level = level;
  {
    WorkerPool pool(level, options, WorkerCount(options));
    if (!pool.ok()) {
      s.error = "level '" + level + "' could not be played up to its first throw";
    } else {
      s.throws = pool.start().throwsLeft;
      s.timed = pool.SomethingMoves();
      Search search(pool, options, s);
      search.SetMaxThrows(std::max(1, s.throws) + options.extraThrows);
      search.From(0, pool.start().facesRight);
      s.sequence = search.best();
      s.won = !s.sequence.empty();
    }
    s.frames = pool.frames();
    s.candidates = pool.tried();
  }
  if (s.won) {
    s.window = Search::SequenceWindow(s.sequence);
    s.bestScore = std::max(s.bestScore, s.sequence.back().outcome.score);
    s.verified = ScriptWins(level, SolutionScript(s), options);
  }
  s.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  return s;
}

bool ScriptWins(const std::string& level, const std::string& script, const SolverOptions& options) {
  RegisterOnce();
  InputScript parsed = ParseInputScript(script, level);
  if (!parsed.ok()) return false;
  int fds[2];
  if (pipe(fds) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    LevelSim sim;
    std::string error;
    bool won = false;
    if (sim.Open(level, options, error)) {
      // Played as `kickshot --input` plays it: from the level's first frame to the script's end.
      sim.Play(parsed.events, static_cast<int64_t>(600 / kDt), [&](const ScriptPlayer&) {
        won = LevelWon(sim.world());
        return won;
      });
    }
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
  char line[256];
  std::snprintf(line, sizeof line, "%-10s %-5s %6s %6s %10s %6s %10s %8s  %s\n", "level", "won",
                "throws", "window", "best score", "used", "frames", "seconds", "sequence");
  out << line;
  for (const LevelSolution& s : solutions) {
    std::string sequence;
    for (const SolvedThrow& t : s.sequence)
      sequence += (sequence.empty() ? "" : ", ") + std::string("(") + Number(t.move.drag.x) + " " +
                  Number(t.move.drag.y) + (t.move.turn ? " turned" : "") + " @" +
                  Number(t.move.release) + " " + ResultName(t.outcome.result) + ")";
    if (!s.error.empty()) sequence = s.error;
    std::snprintf(line, sizeof line, "%-10s %-5s %6d %6s %10d %6zu %10lld %8.1f  %s\n",
                  s.level.c_str(), s.won ? (s.verified ? "yes" : "yes?") : "no", s.throws,
                  s.won ? Number(s.window).c_str() : "-", s.bestScore, s.sequence.size(),
                  static_cast<long long>(s.frames), s.seconds, sequence.c_str());
    out << line;
  }
  return out.str();
}

}  // namespace app
