#pragma once
// Screen fitting for the game camera, added by CameraManager at start. The levels are laid out
// for 1280 x 800; on a relatively narrower screen the camera is widened (a larger orthographic
// size) so the level's width still fits, raised so the ground stays put, and the off-screen ball
// indicator is shifted up with it. Wider screens are left as they are.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class ResolutionManager : public engine::Component {
 public:
  /// Design screen in pixels.
  float BASE_WIDTH = 1280;
  float BASE_HEIGHT = 800;
  /// The width the screen would have at the design aspect, in pixels.
  float baseRatio = 0;
  /// Screen width over baseRatio: 1 for the design aspect, below 1 for narrower screens.
  float percentScale = 0;
  /// The vertical shift given to the indicator, read by CameraManager::AdjustArrowPos.
  static float arrowYpos;

  /// Below this relative aspect the camera is widened but not raised.
  static constexpr float kRaiseLimit = 0.55f;

  static void Reflect(engine::TypeBuilder<ResolutionManager>& t);

  void Start() override;

  /// Fits the main camera to the screen once.
  void CheckResolution();
  /// True for the screens that need no fitting.
  bool IsDefault() const;

  /// True when a `width` x `height` pixel screen is one that the scenes fit as they are, for a
  /// design screen of `baseWidth` x `baseHeight` pixels.
  static bool IsDefaultSize(int width, int height, float baseWidth, float baseHeight);
};

}  // namespace game
