/*
 * Widens an orthographic camera by comparing the screen's shape with a base size. Start finds the
 * camera first, because CheckResolution changes nothing without one, then picks between no change,
 * a fixed step and a step equal to percentScale.
 */
#include "game/level/CamAdjuster.h"

#include "engine/core/Object.h"
#include "engine/platform/Screen.h"
#include "game/level/ResolutionManager.h"

namespace game {

void CamAdjuster::Reflect(engine::TypeBuilder<CamAdjuster>& t) {
  t.Field("attachCam", &CamAdjuster::attachCam);
  t.Field("BASE_WIDTH", &CamAdjuster::BASE_WIDTH);
  t.Field("BASE_HEIGHT", &CamAdjuster::BASE_HEIGHT);
  t.Field("baseRatio", &CamAdjuster::baseRatio);
  t.Field("percentScale", &CamAdjuster::percentScale);
  t.Operation("CheckResolution", &CamAdjuster::CheckResolution);
}

void CamAdjuster::Start() {
  attachCam = object().GetComponent<engine::Camera>();
  CheckResolution();
}

bool CamAdjuster::IsDefault() const {
  return ResolutionManager::IsDefaultSize(engine::Screen::width(), engine::Screen::height(),
                                          BASE_WIDTH, BASE_HEIGHT);
}

bool CamAdjuster::isMi() const {
  return engine::Screen::width() == 2048 && engine::Screen::height() == 1536;
}

void CamAdjuster::CheckResolution() {
  // Despite its name this is a width: what the base shape would span at the screen's height. At
  // 1024 x 768 it is 1228.8, so percentScale is about 0.83.
  baseRatio = BASE_WIDTH / BASE_HEIGHT * static_cast<float>(engine::Screen::height());
  percentScale = static_cast<float>(engine::Screen::width()) / baseRatio;
  if (IsDefault()) return;
  engine::Camera* camera = attachCam.Get();
  if (!camera) return;
  // The 4:3 tablet screen of that size was tuned by eye to a fixed widening.
  if (isMi()) {
    camera->orthographicSize += 1;
    return;
  }
  // Adds to the current size, so a second call widens again.
  if (percentScale < 1) camera->orthographicSize += percentScale;
}

}  // namespace game
