/*
 * Gives each case its own world over reset static state and steps it by a fixed time. SetUp resets
 * and registers types before it builds the world; TearDown destroys the world before it prints the
 * log, so lines written during destruction are included.
 */
#include "tests/support/WorldTest.h"

#include <algorithm>
#include <iostream>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HookRecorder.h"

namespace kstest {

void RegisterTestTypes() {
  // Once per process: registering again would replace type entries that live components of a
  // test in progress still point at.
  static const bool registered = [] {
    engine::TypeRegistry::Global().Register<HookRecorder>("HookRecorder");
    return true;
  }();
  (void)registered;
}

void WorldTest::SetUp() {
  engine::StaticState::ResetAll();
  engine::Log::SetConsole(false);
  RegisterTestTypes();
  // Config is virtual and is called here rather than in a constructor, so a derived fixture's
  // override takes effect.
  world_ = std::make_unique<engine::World>(Config());
}

void WorldTest::TearDown() {
  world_.reset();
  if (!HasFailure()) return;
  std::cerr << "--- log of the failed case ---\n";
  for (const engine::LogEntry& e : engine::Log::Captured())
    std::cerr << engine::Log::FormatLine(e) << '\n';
}

engine::WorldConfig WorldTest::Config() const {
  engine::WorldConfig config;
  config.contentRoot = KS_FIXTURES_DIR;
  return config;
}

void WorldTest::Frames(int count, double dt) {
  for (int i = 0; i < count; ++i) world_->Frame(dt);
}

int WorldTest::LogCount(std::string_view text) {
  const auto& all = engine::Log::Captured();
  // Compares whole lines: a line that merely contains `text` is not counted.
  return static_cast<int>(std::count_if(all.begin(), all.end(),
                                        [&](const engine::LogEntry& e) { return e.text == text; }));
}

}  // namespace kstest
