/*
 * Connects the ads SDK's shared core to the engine's frame. EarlyUpdate gives the core the frame's
 * number and screen size, then lets the ad screen take presses and count down; LateUpdate runs the
 * SDK's queued work and redraws. Configuration is read and checked before it replaces the core's,
 * and the report functions return copies made under the core's mutex.
 */
#include "engine/adsdk/AdsSystem.h"

#include <cmath>
#include <fstream>

#include "engine/adsdk/AdScreen.h"
#include "engine/adsdk/SdkCore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

namespace engine::ads {

using detail::Core;

AdsSetup ChooseAdsSetup(const std::optional<std::filesystem::path>& adsOption, bool headless,
                        const std::filesystem::path& contentRoot, double frameSeconds) {
  AdsSetup setup;
  // An explicit option wins in both modes; `headless` still decides the delivery.
  setup.configFile =
      adsOption ? *adsOption : contentRoot / "ads" / (headless ? "test.json" : "default.json");
  setup.delivery = headless ? Delivery::Frames : Delivery::Worker;
  setup.frameSeconds = frameSeconds;
  return setup;
}

struct AdsSystem::Impl {
  detail::AdScreen screen;
};

// No world is known yet, so the core is attached with null and gets its world from BeginFrame in
// EarlyUpdate.
AdsSystem::AdsSystem(AdsSetup setup) : impl_(std::make_unique<Impl>()) {
  // Copied first, because `setup` is moved from on the next line.
  const std::filesystem::path file = setup.configFile;
  Core::Get().Attach(nullptr, std::move(setup));
  if (!file.empty()) ConfigureFromFile(file);
}

AdsSystem::~AdsSystem() {
  Core& core = Core::Get();
  World* world = nullptr;
  {
    std::lock_guard lock(core.mutex);
    world = core.world;
  }
  core.Detach(world);
}

bool AdsSystem::Configure(const nlohmann::json& config) {
  std::string problem;
  std::optional<NetworkConfig> read = NetworkConfig::Read(config, &problem);
  if (!read) {
    Log::Error("ads: the network configuration is wrong at " + problem);
    return false;
  }
  Core::Get().SetConfig(std::move(*read));
  return true;
}

bool AdsSystem::ConfigureFromFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("ads: cannot read the network configuration " + file.string());
    return false;
  }
  // The flags turn exceptions off and allow comments in the file; bad JSON comes back as a
  // discarded value.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false, true);
  if (j.is_discarded()) {
    Log::Error("ads: " + file.string() + " is not JSON");
    return false;
  }
  // Repeats Configure's steps so that the log line can name the file.
  std::string problem;
  std::optional<NetworkConfig> read = NetworkConfig::Read(j, &problem);
  if (!read) {
    Log::Error("ads: " + file.string() + ": " + problem);
    return false;
  }
  Core::Get().SetConfig(std::move(*read));
  return true;
}

bool AdsSystem::FullScreenShowing() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  return !core.modals.empty();
}

// Counts what the last Sync drew, so a banner shown since then is not included until LateUpdate.
int AdsSystem::BannersShowing() const { return impl_->screen.BannersDrawn(); }

std::vector<AdsSystem::LoadRecord> AdsSystem::Loads() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  return core.loads;
}

std::vector<AdsSystem::BannerReport> AdsSystem::Banners() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  std::vector<BannerReport> out;
  for (const auto& [id, b] : core.banners)
    out.push_back({b.adUnitId, b.size, b.position, b.loaded, b.visible, b.lastRequest});
  return out;
}

std::vector<ConsentRequestParameters> AdsSystem::ConsentRequests() const {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  return core.consentRequests;
}

void AdsSystem::EarlyUpdate(World& world) {
  Core& core = Core::Get();
  const ScreenSize size = RenderSystem::ScreenSizeOf(world);
  core.BeginFrame(&world, world.time().frameCount(), size.width, size.height);
  // The world's own look-up, kept inline: this runs every frame of every run.
  const InputSystem* input = world.GetSystem<InputSystem>();
  // Presses are matched against last frame's picture, the one the player saw, so this comes before
  // anything redraws it.
  impl_->screen.TakePointer(world, input ? *input : InputSystem::Of(world));
  // Unscaled time, since the game's time scale is 0 while an ad covers it and a scaled countdown
  // would never end.
  impl_->screen.CountDown(world.time().unscaledDeltaTime());
}

void AdsSystem::LateUpdate(World& world) {
  // Runs before Sync so that ads opened or closed by this frame's callbacks are drawn, and the
  // game's time held or released, in the same frame.
  Core::Get().RunFramePoint();
  impl_->screen.Sync(world);
}

// --- the main-thread check --------------------------------------------------------------------

bool OnMainThread() {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  return std::this_thread::get_id() == core.mainThread;
}

// Each lock is released before the next step: OnMainThread takes the mutex itself, and the
// reaction is called on a copy, so it may call back into functions that lock, such as
// SetOffMainThreadReaction.
bool RequireMainThread(std::string_view what) {
  if (OnMainThread()) return true;
  Log::Error("ads: " + std::string(what) + " called off the main thread");
  OffMainThreadReaction reaction;
  {
    Core& core = Core::Get();
    std::lock_guard lock(core.mutex);
    reaction = core.offMainReaction;
  }
  if (reaction) reaction(what);
  return false;
}

OffMainThreadReaction SetOffMainThreadReaction(OffMainThreadReaction reaction) {
  Core& core = Core::Get();
  std::lock_guard lock(core.mutex);
  // After the swap the parameter holds the old reaction, which a test can pass back later to
  // restore it.
  std::swap(core.offMainReaction, reaction);
  return reaction;
}

}  // namespace engine::ads
