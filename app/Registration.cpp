#include "app/Registration.h"

#include <SDL.h>

#include <memory>

#include "engine/adsdk/AdsSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformTypes.h"
#include "engine/platform/Screen.h"
#include "engine/render/AnimationTypes.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/rope/RopeTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/TweenTypes.h"
#include "engine/ui/ScreenLocator.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/video/VideoTypes.h"
#include "game/ads/AdsTypes.h"
#include "game/frontend/PagesTypes.h"
#include "game/frontend/PickedTypes.h"
#include "game/frontend/ResultsTypes.h"
#include "game/frontend/ServicesTypes.h"
#include "game/gadgets/GadgetTypes.h"
#include "game/gadgets/MoverTypes.h"
#include "game/level/AssistTypes.h"
#include "game/level/BookkeepingTypes.h"
#include "game/level/CameraTypes.h"
#include "game/level/HintTypes.h"
#include "game/level/LauncherTypes.h"

namespace app {

// Every module's component types, so scene files can name every type the build has. Engine
// modules first: game types may take over their fields.
void RegisterAllTypes() {
  engine::TypeRegistry& types = engine::TypeRegistry::Global();
  engine::RegisterPhysicsTypes(types);
  engine::RegisterRenderTypes(types);
  engine::RegisterAnimationTypes(types);
  engine::RegisterVideoTypes(types);
  engine::RegisterAudioTypes(types);
  engine::RegisterTweenTypes(types);
  engine::RegisterPlatformTypes(types);
  engine::RegisterRopeTypes(types);
  engine::RegisterUiTypes(types);
  game::RegisterAdsTypes(types);
  game::RegisterBookkeepingTypes(types);
  game::RegisterCameraTypes(types);
  game::RegisterAssistTypes(types);
  game::RegisterLauncherTypes(types);
  game::RegisterHintTypes(types);
  game::RegisterGadgetTypes(types);
  game::RegisterMoverTypes(types);
  game::RegisterServicesTypes(types);
  game::RegisterPagesTypes(types);
  game::RegisterResultsTypes(types);
  game::RegisterPickedTypes(types);
}

namespace {

// The systems after input, in the order their phases must run: the UI sees each press right after
// input and before any game code; physics steps in FixedUpdate; tweens advance in LateUpdate;
// drawing comes last.
bool AttachEngine(engine::World& world, const DisplaySettings& display, std::string& error) {
  world.AddSystem(std::make_unique<engine::UiSystem>());
  // Ads come after the UI so that their test ads sit over the game's pages and take presses
  // first while shown.
  world.AddSystem(std::make_unique<engine::ads::AdsSystem>(engine::ads::ChooseAdsSetup(
      display.adsFile, display.headless, display.contentRoot, display.frameSeconds)));
  world.AddSystem(std::make_unique<engine::PhysicsSystem>());
  world.AddSystem(std::make_unique<engine::AudioSystem>());
  world.AddSystem(std::make_unique<engine::TweenSystem>());

  engine::RenderConfig config;
  config.offscreen = display.headless;
  config.width = display.width;
  config.height = display.height;
  auto render = engine::RenderSystem::Create(config, &error);
  if (!render) return false;
  engine::ScreenSize size = render->size();
  engine::Screen::SetSize(size.width, size.height);
  world.AddSystem(std::move(render));
  // A headless run must never start a browser; a window run opens addresses for real.
  engine::Application::SetLaunchUrls(!display.headless);
  return true;
}

void OnWindowEvent(engine::World& world, const SDL_Event& event) {
  auto* render = world.GetSystem<engine::RenderSystem>();
  if (!render) return;
  render->HandleEvent(event);
  engine::ScreenSize size = render->size();
  engine::Screen::SetSize(size.width, size.height);
}

void Screenshot(engine::World& world, const std::filesystem::path& file) {
  if (auto* render = world.GetSystem<engine::RenderSystem>()) render->Screenshot(file);
}

}  // namespace

RunHooks DefaultRunHooks() {
  RunHooks hooks;
  hooks.attachDisplay = AttachEngine;
  hooks.windowEvent = OnWindowEvent;
  hooks.locate = engine::LocateInEnginePixels;
  hooks.screenshot = Screenshot;
  return hooks;
}

}  // namespace app
