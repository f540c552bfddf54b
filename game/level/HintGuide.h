#pragma once
// The hints of a level, shown in the level itself. Steps are taken one at a time from the pause
// page (HintOffer offers them, PausePage::HintClick takes them) and kept in the store, so a step
// once taken shows from the level's start on every later play:
//   1. a pulsing ring over the target: the goal's mouth, or the object the level marks with a
//      HintTarget (the gadget the solution's first throw must use);
//   2. the start of the solution's first throw as a faint ghost path from the launcher, aimed as
//      the launcher aims that pull on this screen; sparser, paler and smaller than the live
//      preview's dots so it never reads as the aim in hand;
//   3. the whole solution played as a demonstration through the replay session.
// The solution is read while the level loads (only for a level whose hints are offered), so
// neither a play frame nor the press on the pause page reads a file.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/level/Hints.h"

namespace game {

class HintGuide : public engine::Component {
 public:
  /// The ring of step 1 (put away until shown).
  engine::Handle<engine::Object> ring;
  /// The parent of the ghost path's dots of step 2, one child a dot.
  engine::Handle<engine::Object> ghost;
  /// The launcher the first throw leaves from (the rig's kicker).
  engine::Handle<engine::Object> launcher;
  /// What the ring marks in a level that marks nothing itself.
  engine::Handle<engine::Object> goal;
  /// Seconds of flight between two ghost dots (the live preview's are 0.075 s apart); ten of
  /// them show the throw's first second.
  float ghostSpacing = 0.1f;
  /// Pulses of the ring per second, in real time (it pulses on the open pause page too).
  float pulseRate = 1.2f;

  static void Reflect(engine::TypeBuilder<HintGuide>& t);

  void OnSceneLoaded() override;
  void Start() override;
  void Update() override;

  /// Takes the level's next step (or the demonstration again once all three were taken), keeps
  /// it in the store and shows it.
  void TakeNextStep();

  /// The steps shown in the level now (0 to 2; the demonstration is not shown here).
  int shownSteps() const { return shown_; }
  /// Where the ring marks, in world coordinates.
  engine::Vec3 TargetPosition() const;

 private:
  void Show(int steps);
  void PlaceGhost();

  std::optional<int> level_;
  std::optional<hints::Solution> solution_;
  int shown_ = 0;
};

}  // namespace game
