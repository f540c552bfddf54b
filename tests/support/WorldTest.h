#pragma once
// The common fixture of engine tests: process-wide state reset, a fresh world per case, the log
// captured quietly (and printed when a case fails), frames run with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"

namespace kstest {

/// Registers the component types the shared fixtures use (HookRecorder...). Safe to call often.
void RegisterTestTypes();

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

  std::unique_ptr<engine::World> world_;
};

}  // namespace kstest
