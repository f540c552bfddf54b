/*
 * Opens an SDL renderer on a window or on a surface in memory, and draws a world through its
 * cameras. Create opens one of the two and then builds the texture, text and piece caches on that
 * renderer. Draw sorts cameras and renderers, lets each camera draw what it sees, runs the
 * overlays on top and ends the caches' frame. Render adds the present that a window needs, while
 * ReadPixels and Screenshot copy the frame back.
 */
#include "engine/render/RenderSystem.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Rounds to the nearest step: 0.5 gives 127.5, which becomes 128. Without the clamp, a channel
// above 1 would not fit the byte.
Uint8 ToByte(float channel) { return Uint8(std::lround(Clamp01(channel) * 255)); }

// Renderers in draw order: sortingOrder, then farther first (the cameras look along +z, so a
// larger z is farther for every camera), then creation order, which the stable sort keeps.
std::vector<Renderer*> InDrawOrder(std::vector<Renderer*> renderers) {
  // The keys are read once for each renderer, so the sort compares plain numbers instead of asking
  // transforms for positions at every comparison.
  struct Keyed {
    Renderer* renderer;
    int order;
    float z;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(renderers.size());
  for (Renderer* r : renderers) keyed.push_back({r, r->sortingOrder, r->transform().position().z});
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    // With order 0 at z 10, order 0 at z 2 and order 1 at z 50, they draw in just that sequence: z
    // only decides between equal orders.
    return a.order != b.order ? a.order < b.order : a.z > b.z;
  });
  for (size_t i = 0; i < keyed.size(); ++i) renderers[i] = keyed[i].renderer;
  return renderers;
}

}  // namespace

// On failure the half-opened system is destroyed on return, which works because the destructor
// checks each handle before releasing it.
std::unique_ptr<RenderSystem> RenderSystem::Create(const RenderConfig& config, std::string* error) {
  std::unique_ptr<RenderSystem> system(new RenderSystem());
  std::string problem;
  bool ok = config.offscreen ? system->OpenOffscreen(config, problem)
                             : system->OpenWindow(config, problem);
  if (!ok) {
    Log::Error("cannot start drawing: " + problem);
    if (error) *error = problem;
    return nullptr;
  }
  system->FinishOpening();
  return system;
}

bool RenderSystem::OpenOffscreen(const RenderConfig& config, std::string& error) {
  offscreen_ = true;
  // The software renderer draws straight into this surface, so the surface must outlive it. If it
  // cannot be made, the renderer stays null and SDL's error for the surface is the one reported.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(config.width, 1),
                                            std::max(config.height, 1), 32, SDL_PIXELFORMAT_RGBA32);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) error = SDL_GetError();
  return renderer_ != nullptr;
}

bool RenderSystem::OpenWindow(const RenderConfig& config, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // Set only once the subsystem has started, so the destructor balances it even when the window or
  // renderer then fails.
  videoStarted_ = true;
  // No SDL_WINDOW_ALLOW_HIGHDPI: window and drawing sizes stay the same pixels.
  Uint32 flags = SDL_WINDOW_RESIZABLE | (config.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(config.width, 1), std::max(config.height, 1), flags);
  if (!window_) {
    error = SDL_GetError();
    return false;
  }
  // SDL_RENDER_DRIVER, when set, picks the driver; otherwise the first that works, GPU first.
  renderer_ = SDL_CreateRenderer(window_, -1, config.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) error = SDL_GetError();
  return renderer_ != nullptr;
}

void RenderSystem::FinishOpening() {
  textures_ = std::make_unique<TextureCache>(renderer_);
  texts_ = std::make_unique<TextCache>(renderer_);
  pieces_ = std::make_unique<PiecePictures>(renderer_);
}

RenderSystem::~RenderSystem() {
  // Textures belong to the renderer: they go first.
  texts_.reset();
  pieces_.reset();
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  // The software renderer does not own its surface, so it is freed here, after the renderer that
  // draws into it.
  if (surface_) SDL_FreeSurface(surface_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window is asked every time, so a resize takes effect on the next Draw. The result is at least
// 1 x 1 in both modes.
ScreenSize RenderSystem::size() const {
  if (offscreen_) return {surface_->w, surface_->h};
  ScreenSize s;
  SDL_GetRendererOutputSize(renderer_, &s.width, &s.height);
  return {std::max(s.width, 1), std::max(s.height, 1)};
}

ScreenSize RenderSystem::ScreenSizeOf(const World& world) {
  const RenderSystem* system = world.GetSystem<RenderSystem>();
  return system ? system->size() : ScreenSize{};
}

bool RenderSystem::fullscreen() const {
  // The desktop flag has more than one bit and shares one with SDL_WINDOW_FULLSCREEN, so the
  // masked value is compared with the whole flag, not with zero.
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                        SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void RenderSystem::SetFullscreen(bool on) {
  if (!window_ || on == fullscreen()) return;
  // Must be read before the switch, while the window still has the size to come back to.
  if (on) SDL_GetWindowSize(window_, &windowedSize_.width, &windowedSize_.height);
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Without a window manager (a bare X server) SDL leaves the window at the desktop's size.
  if (!on) SDL_SetWindowSize(window_, windowedSize_.width, windowedSize_.height);
}

// Key repeats are ignored, or holding F11 would flip the mode back and forth. Without a window the
// key is left unhandled.
bool RenderSystem::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat &&
      window_) {
    SetFullscreen(!fullscreen());
    return true;
  }
  return false;
}

void RenderSystem::ResetRenderState() {
  // Overlays may letterbox the UI with a logical size or clip; cameras always see the real screen.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
}

void RenderSystem::Draw(World& world) {
  stats_ = {};
  // ReadPixels draws this world again for a window, so it must still be alive at that call.
  lastDrawn_ = &world;
  ScreenSize s = size();
  ResetRenderState();
  std::vector<Camera*> cameras = world.FindObjectsOfType<Camera>();
  // The lowest depth draws first and later cameras draw over it; equal depths keep the order they
  // were found in.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // The first camera to draw clears the whole screen itself when it clears; clearing it to black
  // first as well was a tenth of a level frame spent on pixels nobody sees.
  if (cameras.empty() || !cameras.front()->clearColor) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  std::vector<Renderer*> renderers = InDrawOrder(world.FindObjectsOfType<Renderer>());
  for (Camera* camera : cameras) DrawCamera(*camera, renderers, s);

  auto overlays = overlays_;  // an overlay may add or remove overlays while drawing
  for (const OverlayEntry& overlay : overlays) {
    ResetRenderState();
    overlay.draw(renderer_, s.width, s.height);
  }
  ResetRenderState();
  texts_->EndFrame();
  // The piece cache counts its age in these calls, so this comes once per Draw, after the last
  // camera.
  pieces_->EndFrame();
  // SDL queues its draw commands; flushing makes sure an offscreen surface holds the finished
  // frame even though nothing is presented.
  SDL_RenderFlush(renderer_);
}

void RenderSystem::DrawCamera(Camera& camera, const std::vector<Renderer*>& renderers,
                              ScreenSize s) {
  ++stats_.cameras;
  if (camera.clearColor) {
    Color c = camera.backgroundColor;
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(renderer_);
  }
  DrawContext context(renderer_, *textures_, *texts_, camera, s.width, s.height, pieces_.get());
  for (Renderer* r : renderers) {
    // The list is sorted once and shared by the cameras, each skipping what it does not see. The
    // count below is per camera: a renderer seen by two cameras counts twice.
    if (!camera.Sees(r->object())) continue;
    ++stats_.renderers;
    r->Draw(context);
  }
  stats_.pieces += context.piecesDrawn();
}

void RenderSystem::Render(World& world) {
  Draw(world);
  if (offscreen_) return;
  SDL_RenderPresent(renderer_);
}

// The caller owns the surface returned, or gets nullptr when it cannot be made or read. After a
// present the back buffer's contents are undefined, so a window's frame is drawn again first; an
// offscreen surface still holds its own.
SDL_Surface* RenderSystem::ReadPixels() {
  if (!offscreen_ && lastDrawn_) Draw(*lastDrawn_);
  ScreenSize s = size();
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (out && SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels,
                                  out->pitch) != 0) {
    SDL_FreeSurface(out);
    out = nullptr;
  }
  return out;
}

bool RenderSystem::Screenshot(const std::filesystem::path& file) {
  SDL_Surface* pixels = ReadPixels();
  if (!pixels) {
    Log::Error("cannot read the frame back for " + file.string() + ": " + SDL_GetError());
    return false;
  }
  // A folder that cannot be made is not reported here, because saving into it then fails and logs
  // the error.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  bool ok = IMG_SavePNG(pixels, file.string().c_str()) == 0;
  SDL_FreeSurface(pixels);
  if (!ok) Log::Error("cannot write screenshot " + file.string() + ": " + IMG_GetError());
  return ok;
}

int RenderSystem::AddOverlay(Overlay overlay, int order) {
  int id = nextOverlayId_++;
  // Keeps the list sorted, with a newcomer after its equals: into orders 0, 10, 10, another 10
  // goes last and a 5 goes right after the 0.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const OverlayEntry& e) { return o < e.order; });
  overlays_.insert(at, OverlayEntry{id, order, std::move(overlay)});
  return id;
}

void RenderSystem::RemoveOverlay(int id) {
  // Ids come from a rising counter, so an id already removed matches nothing and the call does
  // nothing.
  std::erase_if(overlays_, [id](const OverlayEntry& e) { return e.id == id; });
}

}  // namespace engine
