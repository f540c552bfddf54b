#pragma once
// Game time of one world. Scaled time drives physics, waits, delayed calls and motion; unscaled
// time keeps counting while the game is frozen with a time scale of 0.
#include <cstdint>

namespace engine {

class Time {
 public:
  /// Seconds of scaled time the current frame covers (unscaled delta times the time scale).
  double deltaTime() const { return deltaTime_; }
  /// Real seconds the current frame covers.
  double unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Scaled seconds since the world started.
  double time() const { return time_; }
  /// Real seconds since the world started.
  double unscaledTime() const { return unscaledTime_; }
  double timeScale() const { return timeScale_; }
  /// 0 freezes scaled time; negative values are treated as 0.
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  /// Frames started since the world started (the first frame is 1).
  uint64_t frameCount() const { return frameCount_; }

  /// Starts a new frame that lasts `unscaledDt` real seconds. Called by the world's frame loop.
  void BeginFrame(double unscaledDt) {
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
    ++frameCount_;
  }
  void Reset() { *this = Time{}; }

 private:
  double deltaTime_ = 0, unscaledDeltaTime_ = 0, time_ = 0, unscaledTime_ = 0, timeScale_ = 1;
  uint64_t frameCount_ = 0;
};

}  // namespace engine
