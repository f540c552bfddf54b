#include "game/level/ResolutionManager.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

namespace game {

float ResolutionManager::arrowYpos = 0;

namespace {

const bool kResetRegistered = [] {
  engine::StaticState::OnReset([] { ResolutionManager::arrowYpos = 0; });
  return true;
}();

struct Size {
  int width, height;
};

// Screens the levels were checked on that show them well without fitting, besides the design
// size and the design width at 16:9.
constexpr std::array<Size, 5> kKnownGoodScreens{
    {{1024, 600}, {1920, 1200}, {480, 320}, {800, 480}, {854, 480}}};

// The shortest text that reads back as the same number: 0.8333333 for a 4:3 screen.
std::string FloatText(float v) {
  std::array<char, 32> buffer{};
  auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  return std::string(buffer.data(), result.ptr);
}

}  // namespace

void ResolutionManager::Reflect(engine::TypeBuilder<ResolutionManager>& t) {
  t.Field("BASE_WIDTH", &ResolutionManager::BASE_WIDTH);
  t.Field("BASE_HEIGHT", &ResolutionManager::BASE_HEIGHT);
  t.Field("baseRatio", &ResolutionManager::baseRatio);
  t.Field("percentScale", &ResolutionManager::percentScale);
  t.Operation("CheckResolution", &ResolutionManager::CheckResolution);
}

bool ResolutionManager::IsDefaultSize(int width, int height, float baseWidth, float baseHeight) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  if (w == baseWidth && (h == baseHeight || height == 720)) return true;
  for (const Size& s : kKnownGoodScreens)
    if (s.width == width && s.height == height) return true;
  return false;
}

void ResolutionManager::Start() { CheckResolution(); }

bool ResolutionManager::IsDefault() const {
  return IsDefaultSize(engine::Screen::width(), engine::Screen::height(), BASE_WIDTH, BASE_HEIGHT);
}

void ResolutionManager::CheckResolution() {
  const int width = engine::Screen::width(), height = engine::Screen::height();
  baseRatio = BASE_WIDTH / BASE_HEIGHT * static_cast<float>(height);
  percentScale = static_cast<float>(width) / baseRatio;
  if (IsDefault() || percentScale >= 1) return;

  engine::Camera* camera = engine::Camera::Main(world());
  if (!camera) camera = object().GetComponent<engine::Camera>();
  // Raising the camera (from y = 0) by as much as its view grows keeps the bottom of the view,
  // where the ground is, in place.
  if (camera && percentScale >= kRaiseLimit) {
    const engine::Vec3 own = transform().position();
    camera->transform().SetPosition({own.x, percentScale, own.z});
  }
  arrowYpos = percentScale;
  object().SendMessage("AdjustArrowPos");
  if (camera) camera->orthographicSize += percentScale;
  engine::Log::Info(FloatText(percentScale));
}

}  // namespace game
