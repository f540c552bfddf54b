/*
 * Works out anchored adaptive banner sizes from the screen and turns the SDK's positions, errors
 * and responses into text. The size functions copy the screen's pixel size from the shared core
 * under its mutex and calculate on the copy.
 */
#include "engine/adsdk/AdTypes.h"

#include <algorithm>
#include <cmath>

#include "engine/adsdk/SdkCore.h"

namespace engine::ads {

AdSize AdSize::AnchoredAdaptive(Orientation orientation, int width) {
  auto& core = detail::Core::Get();
  int screenW = 1280, screenH = 800;
  {
    std::lock_guard lock(core.mutex);
    screenW = core.screenWidth;
    screenH = core.screenHeight;
  }
  const double dp = detail::Core::DpScale(screenW, screenH);
  // The screen's width in the asked orientation, in dp.
  const int longSide = static_cast<int>(std::lround(std::max(screenW, screenH) / dp));
  // On a 1280 x 800 screen at one pixel per dp, full width is 1280 in landscape and 800 in
  // portrait, whichever way the screen is turned now.
  const int shortSide = static_cast<int>(std::lround(std::min(screenW, screenH) / dp));
  const int fullWidth = orientation == Orientation::Landscape ? longSide : shortSide;
  // Other widths below 1, such as 0, become 1.
  const int w = width == kFullWidth ? fullWidth : std::max(1, width);
  // Our network's rule: a strip a sixteenth of the width high in landscape, 15% in portrait,
  // never thinner than the standard banner nor taller than 90 dp.
  const double share = orientation == Orientation::Landscape ? 1.0 / 16 : 0.15;
  // Landscape 1280 gives 80; portrait 800 gives 120, cut to 90; landscape 320 gives 20, raised to
  // 50.
  const int h = std::clamp(static_cast<int>(std::lround(w * share)), 50, 90);
  return {w, h, true};
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  auto& core = detail::Core::Get();
  bool landscape = true;
  {
    // Released before AnchoredAdaptive, which locks the same mutex.
    std::lock_guard lock(core.mutex);
    landscape = core.screenWidth >= core.screenHeight;
  }
  return AnchoredAdaptive(landscape ? Orientation::Landscape : Orientation::Portrait, width);
}

const char* AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return "Top";
    case AdPosition::Bottom:
      return "Bottom";
    case AdPosition::TopLeft:
      return "TopLeft";
    case AdPosition::TopRight:
      return "TopRight";
    case AdPosition::BottomLeft:
      return "BottomLeft";
    case AdPosition::BottomRight:
      return "BottomRight";
    case AdPosition::Center:
      return "Center";
  }
  // Reached only by a value outside the enumerators.
  return "Top";
}

std::string AdError::ToString() const {
  return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

std::string ResponseInfo::ToString() const {
  return "{ResponseId: " + responseId + ", Adapter: " + adapterClassName + "}";
}

// Hides the base version rather than overriding it: a call through an AdError reference leaves the
// response out.
std::string LoadAdError::ToString() const {
  std::string text = AdError::ToString();
  if (responseInfo) text += ", ResponseInfo: " + responseInfo->ToString();
  return text;
}

}  // namespace engine::ads
