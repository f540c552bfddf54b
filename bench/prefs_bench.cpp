// What the saved-progress store costs the main thread: a bounce's "Score" write, and the writes of
// a level-complete page, on a store on the real disk (the temp folder), as the game makes them.
// A stall in a frame shows in the percentiles and the slowest call ("p99_us", "p999_us",
// "max_us"), not in the mean; BM_GetScore gives their floor on the machine as loaded. The
// ...ThenSave runs wait for the commit of every iteration on the main thread, as every set did
// while the store committed each one: the before and after in one run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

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

// Call times in buckets of a tenth of a decade, from 10 ns up: enough to read a percentile to
// within a quarter of its value without keeping millions of samples.
class Spread {
 public:
  void Add(double us) {
    const int bucket = us <= kFloorUs ? 0 : static_cast<int>(std::log10(us / kFloorUs) * 10) + 1;
    ++counts_[std::min(bucket, kBuckets - 1)];
    ++total_;
    slowest_ = std::max(slowest_, us);
  }
  // The upper edge of the bucket that holds the given share of the calls (at most the slowest).
  double Percentile(double share) const {
    std::int64_t seen = 0;
    for (int bucket = 0; bucket < kBuckets; ++bucket) {
      seen += counts_[bucket];
      if (seen >= share * static_cast<double>(total_))
        return std::min(slowest_, kFloorUs * std::pow(10, bucket / 10.0));
    }
    return slowest_;
  }
  double slowest() const { return slowest_; }

 private:
  static constexpr double kFloorUs = 0.01;
  static constexpr int kBuckets = 80;  // up to 100 s
  std::int64_t counts_[kBuckets] = {};
  std::int64_t total_ = 0;
  double slowest_ = 0;
};

// Times `call` once per iteration (the figure Google Benchmark reports is their mean) and adds
// the 99th and 99.9th percentiles and the slowest call. `pause` is left between two calls and
// not counted, as the frames between two bounces are.
template <typename Call>
void TimeEach(benchmark::State& state, Call call,
              std::chrono::microseconds pause = std::chrono::microseconds(0)) {
  Spread spread;
  int i = 0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    call(i++);
    const std::chrono::duration<double> took = Clock::now() - start;
    state.SetIterationTime(took.count());
    spread.Add(took.count() * 1e6);
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  state.counters["p99_us"] = spread.Percentile(0.99);
  state.counters["p999_us"] = spread.Percentile(0.999);
  state.counters["max_us"] = spread.slowest();
}

// What a call to memory costs on this machine as it is loaded now: the floor of the figures
// below (a set cannot be cheaper than a read, nor stall less than the system stalls it).
void BM_GetScore(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  int sum = 0;
  TimeEach(state, [&](int) { sum += store.prefs().GetInt("Score"); });
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GetScore)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A scoring bounce: the one write the game makes in the middle of play, back to back.
void BM_SetScore(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) { store.prefs().SetInt("Score", i); });
}
BENCHMARK(BM_SetScore)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Bounces as play has them, a frame apart, while the writer commits them behind: a set that met
// the writer's work would show in the percentiles.
void BM_SetScoreEveryFrame(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(
      state, [&](int i) { store.prefs().SetInt("Score", i); }, std::chrono::microseconds(16667));
}
BENCHMARK(BM_SetScoreEveryFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// Each set committed before the call returns, as every set was before the writer.
void BM_SetScoreThenSave(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) {
    store.prefs().SetInt("Score", i);
    store.prefs().Save();
  });
}
BENCHMARK(BM_SetScoreThenSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The level-complete page's writes: the total and the unlock counts.
void CompletePage(engine::Prefs& prefs, int i) {
  prefs.SetInt("TotalScore", prefs.GetInt("TotalScore") + prefs.GetInt("Score"));
  prefs.SetInt("Unlock_ParkLevels", 2 + i % 18);
  prefs.SetInt("UnlockModes", 1);
}

void BM_CompletePageWrites(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) { CompletePage(store.prefs(), i); });
}
BENCHMARK(BM_CompletePageWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The page's writes made durable before it is drawn: the one commit a result page waits for.
void BM_CompletePageWritesThenSave(benchmark::State& state) {
  Store store;
  if (!store.ok()) return state.SkipWithError("the store is not on disk");
  TimeEach(state, [&](int i) {
    CompletePage(store.prefs(), i);
    store.prefs().Save();
  });
}
BENCHMARK(BM_CompletePageWritesThenSave)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
