#pragma once
// Screen fitting for a scene camera other than the game camera: on a relatively narrower screen
// than 1280 x 800 it widens its own camera so the scene's width still fits.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

class CamAdjuster : public engine::Component {
 public:
  /// The camera fitted; set at start to the camera on this object.
  engine::Handle<engine::Camera> attachCam;
  float BASE_WIDTH = 1280;
  float BASE_HEIGHT = 800;
  float baseRatio = 0;
  float percentScale = 0;

  static void Reflect(engine::TypeBuilder<CamAdjuster>& t);

  void Start() override;

  /// Fits the attached camera to the screen once.
  void CheckResolution();
  /// True for the screens that need no fitting.
  bool IsDefault() const;
  /// True for a 2048 x 1536 screen, which gets a fixed widening.
  bool isMi() const;
};

}  // namespace game
