// What the saved-progress store costs the main thread: a bounce's "Score" write, and the writes of
// a level-complete page, on a store on the real disk (the temp folder), as the game makes them.
// "max_us" is the slowest single call of the run: a stall in a frame shows there, not in the mean.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh store of its own for one benchmark, removed afterwards.
class Store {
 public:
  Store() {
    engine::Log::SetConsole(false);
    folder_ = fs::temp_directory_path() / ("kickshot-prefs-bench-" + std::to_string(getpid()));
    fs::remove_all(folder_);
    prefs_ = std::make_unique<engine::Prefs>(folder_ / "progress.db");
  }
  ~Store() {
    prefs_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  engine::Prefs& prefs() { return *prefs_; }
  bool ok() const { return prefs_->durable(); }

 private:
  fs::path folder_;
  std::unique_ptr<engine::Prefs> prefs_;
};

// Times `call` once per iteration and reports the slowest one beside Google Benchmark's mean.
template <typename Call>
void TimeEach(benchmark::State& state, Call call) {
  double slowest = 0;
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    call(i++);
    slowest =
        std::max(slowest, std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
  state.counters["max_us"] = slowest;
}

// A scoring bounce: the one write the game makes in the middle of play.
void BM_SetScore(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) { store.prefs().SetInt("Score", i); });
}
BENCHMARK(BM_SetScore)->Unit(benchmark::kMicrosecond);

// The level-complete page's writes: the total and the unlock counts.
void BM_CompletePageWrites(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) {
    engine::Prefs& prefs = store.prefs();
    prefs.SetInt("TotalScore", prefs.GetInt("TotalScore") + prefs.GetInt("Score"));
    prefs.SetInt("Unlock_ParkLevels", 2 + i % 18);
    prefs.SetInt("UnlockModes", 1);
  });
}
BENCHMARK(BM_CompletePageWrites)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
