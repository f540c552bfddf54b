/*
 * Puts a temporary content folder under the base fixture's world and makes its own store the
 * process-wide Prefs instance between SetUp and TearDown.
 */
#include "tests/support/ContentWorldTest.h"

#include <memory>

#include "engine/core/SceneManager.h"

namespace kstest {

engine::WorldConfig ContentWorldTest::Config() const {
  engine::WorldConfig config;
  config.contentRoot = content_.path();
  return config;
}

void ContentWorldTest::SetUp() {
  WorldTest::SetUp();
  engine::Prefs::SetInstance(&prefs_);
}

void ContentWorldTest::TearDown() {
  // The world goes first: parts that save as they are destroyed still find the store.
  WorldTest::TearDown();
  // The store is a member of this fixture, so the global pointer must not outlive the case.
  engine::Prefs::SetInstance(nullptr);
}

void ContentWorldTest::Fresh() {
  TearDown();
  // Cleared only after the old world is gone, so whatever its parts saved while being destroyed
  // goes too.
  prefs_.Clear();
  SetUp();
}

engine::TweenSystem& ContentWorldTest::AddTweens() {
  return world().AddSystem(std::make_unique<engine::TweenSystem>());
}

engine::InputSystem& ContentWorldTest::AddInput() {
  return world().AddSystem(std::make_unique<engine::InputSystem>());
}

engine::AudioSystem& ContentWorldTest::AddSilentAudio() {
  return world().AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystemConfig{false}));
}

std::string ContentWorldTest::SceneAfterFrame() {
  Frames(1);
  return world().scenes().activeScene();
}

}  // namespace kstest
