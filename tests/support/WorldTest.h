#pragma once
// The common fixture of engine tests: process-wide state reset, a fresh world per case, the log
// captured quietly (and printed when a case fails, and counted by LogCount), frames run with a
// fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace kstest {

/// Registers the component types the shared fixtures use (HookRecorder...). Safe to call often.
void RegisterTestTypes();

/// Calls `registerTypes` (a lambda) with the global registry the first time its call site runs
/// in the process: registering again would replace entries that live components still point at.
template <typename Registration>
void RegisterOnce(Registration registerTypes) {
  // One flag per lambda type, so per call site; function pointers would all share one flag.
  static_assert(!std::is_pointer_v<Registration>, "pass a lambda");
  static const bool registered = (registerTypes(engine::TypeRegistry::Global()), true);
  (void)registered;
}

class WorldTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60;

  void SetUp() override;
  void TearDown() override;
  /// The world's settings; the content root is tests/fixtures unless a fixture says otherwise.
  virtual engine::WorldConfig Config() const;

  engine::World& world() { return *world_; }
  /// Runs `count` frames of `dt` real seconds each.
  void Frames(int count, double dt = kFrame);
  /// Runs frames for `seconds` of game time at the fixed frame time.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
  /// How many log lines captured since the case began read exactly `text`.
  static int LogCount(std::string_view text);

  std::unique_ptr<engine::World> world_;
};

}  // namespace kstest
