#pragma once
// A WorldTest for the game's parts that need the game around them: the world reads a throw-away
// content folder the fixture writes, a fresh saved-progress store is the game's store for the
// case, and each system a level or a page runs beside it (tweens, scripted input, a silent sound
// system that remembers what played) is one call away.
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace kstest {

class ContentWorldTest : public WorldTest {
 protected:
  engine::WorldConfig Config() const override;
  void SetUp() override;
  void TearDown() override;

  /// A new world and an empty store, for the next case of a table.
  void Fresh();

  engine::TweenSystem& AddTweens();
  engine::InputSystem& AddInput();
  /// A sound system that opens no device but still plays clips by the clock and lists them.
  engine::AudioSystem& AddSilentAudio();

  /// The scene the world shows after the frame that carries out a pending load; "" while none
  /// was ever loaded.
  std::string SceneAfterFrame();

  ContentFolder content_;
  TempFolder store_;
  engine::Prefs prefs_{store_ / "progress.db"};
};

}  // namespace kstest
