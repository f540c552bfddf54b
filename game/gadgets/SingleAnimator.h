#pragma once
// Flip-book animation of a renderer: steps its material through a list of frames, one frame per
// 0.01 s (in practice one per drawn frame), and leaves the last frame showing. The player figures
// use it for their kick; their list ends on the standing picture so they stand again afterwards.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class SingleAnimator : public engine::Component {
 public:
  /// The frames; entry 0 is the resting look the renderer already shows, so it is never set.
  std::vector<engine::MaterialPtr> theMat;
  engine::Handle<engine::Renderer> thisRenderer;
  /// False: also plays once by itself when the object starts.
  bool shouldCallByOther = false;

  static void Reflect(engine::TypeBuilder<SingleAnimator>& t);
  void Start() override;

  /// Plays the frames once, if this object is shown; a hidden figure stays still.
  void StartAnimation();

 private:
  engine::Task StartAnimationByTime();
};

}  // namespace game
