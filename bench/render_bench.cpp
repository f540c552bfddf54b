// One offscreen frame of a level-like scene at 1280 x 800: a scrolling background, a tiled ground,
// thirty sprites (some turned, some flipped) and a score text, drawn by the software renderer.
//
// Then the game's own frames, each set against raw SDL in the same run: Level1 at rest, Level1
// while the player aims, and the menu. Every SDL drawing call the engine makes in a frame is
// recorded (this program stands in front of SDL's drawing functions) and played straight back
// into the same offscreen renderer: the same textures at the same rects, with the texture state
// set only where it changes, as a hand-written SDL program would draw that picture. The two are
// timed frame for frame, interleaved, and the counter "engine/raw" is their ratio: what the
// engine costs over the blits themselves. The game's scenes need the whole game linked in; a
// build that links this program to the game's library defines KS_RENDER_BENCH_GAME_SCENES.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

#ifdef KS_RENDER_BENCH_GAME_SCENES
#include "app/Registration.h"
#include "app/SolverLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiSystem.h"
#endif

// --- the recording of SDL's drawing calls --------------------------------------------------------

namespace rec {

// One drawing call as the engine made it, with the texture or draw state it was made in.
struct Call {
  enum Kind { Copy, CopyEx, Fill, Clear, Geometry } kind = Copy;
  SDL_Texture* texture = nullptr;
  bool hasSrc = false;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0;
  bool hasCenter = false;
  SDL_FPoint center{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

bool recording = false;
std::vector<Call> calls;

// The SDL function of that name behind this program's stand-in.
template <class F>
F Real(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  F f;
  std::memcpy(&f, &symbol, sizeof f);
  return f;
}

void TextureState(Call& c) {
  SDL_GetTextureColorMod(c.texture, &c.r, &c.g, &c.b);
  SDL_GetTextureAlphaMod(c.texture, &c.a);
  SDL_GetTextureBlendMode(c.texture, &c.blend);
}

void DrawState(SDL_Renderer* renderer, Call& c) {
  SDL_GetRenderDrawColor(renderer, &c.r, &c.g, &c.b, &c.a);
  SDL_GetRenderDrawBlendMode(renderer, &c.blend);
}

void RecordCopy(SDL_Renderer*, SDL_Texture* texture, const SDL_Rect* src, const SDL_FRect* dst,
                double angle, const SDL_FPoint* center, SDL_RendererFlip flip, bool ex) {
  if (!recording) return;
  Call c;
  c.kind = ex ? Call::CopyEx : Call::Copy;
  c.texture = texture;
  c.hasSrc = src != nullptr;
  if (src) c.src = *src;
  if (dst) c.dst = *dst;  // a copy over the whole target is not made by the engine's drawing
  c.angle = angle;
  c.hasCenter = center != nullptr;
  if (center) c.center = *center;
  c.flip = flip;
  TextureState(c);
  calls.push_back(std::move(c));
}

}  // namespace rec

extern "C" {

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                   const SDL_Rect* dst) {
  static auto real =
      rec::Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
          "SDL_RenderCopy");
  if (dst) {
    SDL_FRect f{float(dst->x), float(dst->y), float(dst->w), float(dst->h)};
    rec::RecordCopy(renderer, texture, src, &f, 0, nullptr, SDL_FLIP_NONE, false);
  }
  return real(renderer, texture, src, dst);
}

int SDL_RenderCopyF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                    const SDL_FRect* dst) {
  static auto real =
      rec::Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*)>(
          "SDL_RenderCopyF");
  rec::RecordCopy(renderer, texture, src, dst, 0, nullptr, SDL_FLIP_NONE, false);
  return real(renderer, texture, src, dst);
}

int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* src,
                      const SDL_FRect* dst, const double angle, const SDL_FPoint* center,
                      const SDL_RendererFlip flip) {
  static auto real =
      rec::Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_FRect*, double,
                        const SDL_FPoint*, SDL_RendererFlip)>("SDL_RenderCopyExF");
  rec::RecordCopy(renderer, texture, src, dst, angle, center, flip, true);
  return real(renderer, texture, src, dst, angle, center, flip);
}

int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
  static auto real = rec::Real<int (*)(SDL_Renderer*, const SDL_FRect*)>("SDL_RenderFillRectF");
  if (rec::recording && rect) {
    rec::Call c;
    c.kind = rec::Call::Fill;
    c.dst = *rect;
    rec::DrawState(renderer, c);
    rec::calls.push_back(std::move(c));
  }
  return real(renderer, rect);
}

int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  static auto real = rec::Real<int (*)(SDL_Renderer*, const SDL_Rect*)>("SDL_RenderFillRect");
  if (rec::recording && rect) {
    rec::Call c;
    c.kind = rec::Call::Fill;
    c.dst = {float(rect->x), float(rect->y), float(rect->w), float(rect->h)};
    rec::DrawState(renderer, c);
    rec::calls.push_back(std::move(c));
  }
  return real(renderer, rect);
}

int SDL_RenderClear(SDL_Renderer* renderer) {
  static auto real = rec::Real<int (*)(SDL_Renderer*)>("SDL_RenderClear");
  if (rec::recording) {
    rec::Call c;
    c.kind = rec::Call::Clear;
    rec::DrawState(renderer, c);
    rec::calls.push_back(std::move(c));
  }
  return real(renderer);
}

int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int numVertices, const int* indices, int numIndices) {
  static auto real =
      rec::Real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Vertex*, int, const int*, int)>(
          "SDL_RenderGeometry");
  if (rec::recording) {
    rec::Call c;
    c.kind = rec::Call::Geometry;
    c.texture = texture;
    if (texture) rec::TextureState(c);
    c.vertices.assign(vertices, vertices + numVertices);
    if (indices) c.indices.assign(indices, indices + numIndices);
    rec::calls.push_back(std::move(c));
  }
  return real(renderer, texture, vertices, numVertices, indices, numIndices);
}

}  // extern "C"

namespace {

using namespace engine;

void SavePicture(const std::filesystem::path& file, int w, int h, bool round) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      bool inside = !round || dx * dx + dy * dy < 0.25f;
      auto* row = static_cast<Uint32*>(s->pixels) + y * (s->pitch / 4);
      row[x] =
          SDL_MapRGBA(s->format, Uint8(x * 255 / w), Uint8(y * 255 / h), 160, inside ? 255 : 0);
    }
  std::filesystem::create_directories(file.parent_path());
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

struct LevelScene {
  std::filesystem::path content =
      std::filesystem::temp_directory_path() / ("ks-render-bench-" + std::to_string(getpid()));
  std::unique_ptr<World> world;
  TextMesh* score = nullptr;
  MaterialPtr background;

  LevelScene() {
    SavePicture(content / "textures" / "sky.png", 512, 256, false);
    SavePicture(content / "sprites" / "ground.png", 64, 64, false);
    SavePicture(content / "sprites" / "ball.png", 64, 64, true);
    StaticState::ResetAll();
    RegisterRenderTypes(TypeRegistry::Global());
    world = std::make_unique<World>(WorldConfig{content});
    RenderConfig config;
    config.offscreen = true;
    world->AddSystem(RenderSystem::Create(config));

    Object& eye = world->CreateObject("Main Camera");
    eye.tag = "MainCamera";
    eye.transform().localPosition = {0, 0, -10};
    eye.AddComponent<Camera>();

    Object& sky = world->CreateObject("Background");
    sky.transform().localScale = {17, 10, 1};
    auto* mesh = sky.AddComponent<MeshRenderer>();
    mesh->sortingOrder = -10;
    background = mesh->material = Material::Load(world->content(), "sky");

    Object& ground = world->CreateObject("Ground");
    ground.transform().localPosition = {0, -4.5f, 0};
    auto* tiles = ground.AddComponent<SpriteRenderer>();
    tiles->sprite = Sprite::Load(world->content(), "ground");
    tiles->drawMode = SpriteDrawMode::Tiled;
    tiles->size = {17, 1};
    tiles->tileSize = {1, 1};

    SpritePtr ball = Sprite::Load(world->content(), "ball");
    for (int i = 0; i < 30; ++i) {
      Object& o = world->CreateObject("Ball");
      o.transform().localPosition = {-7.5f + (i % 10) * 1.6f, -2.5f + (i / 10) * 2.2f, 0};
      o.transform().localRotation = (i % 3) * 30.0f;
      auto* r = o.AddComponent<SpriteRenderer>();
      r->sprite = ball;
      r->flipX = i % 4 == 0;
      r->sortingOrder = i % 5;
    }

    Object& label = world->CreateObject("Score");
    label.transform().localPosition = {-7.5f, 4.5f, 0};
    score = label.AddComponent<TextMesh>();
    score->text = "Score :0";
    score->fontSize = 6;
  }
  ~LevelScene() {
    world.reset();
    std::error_code ignored;
    std::filesystem::remove_all(content, ignored);
  }
};

void BM_OffscreenLevelFrame(benchmark::State& state) {
  LevelScene scene;
  double t = 0;
  for (auto _ : state) {
    t += 1.0 / 60;
    scene.background->SetTextureOffset("_MainTex", {float(t * 0.5), 0});
    scene.world->Frame(1.0 / 60);
  }
  const auto& stats = scene.world->GetSystem<RenderSystem>()->lastFrame();
  state.counters["renderers"] = stats.renderers;
  state.counters["pieces"] = stats.pieces;
}
BENCHMARK(BM_OffscreenLevelFrame)->Unit(benchmark::kMillisecond);

// The same frame with a score that changes every frame: a new text texture each time.
void BM_OffscreenLevelFrameWithChangingScore(benchmark::State& state) {
  LevelScene scene;
  int points = 0;
  for (auto _ : state) {
    points += 100;
    scene.score->text = "Score :" + std::to_string(points);
    scene.world->Frame(1.0 / 60);
  }
}
BENCHMARK(BM_OffscreenLevelFrameWithChangingScore)->Unit(benchmark::kMillisecond);

// --- raw SDL against the engine -----------------------------------------------------------------

// Plays a recorded frame back with raw SDL calls, setting a texture's tint and blend, or the draw
// colour, only when they change.
[[gnu::noinline]] void MeasuredRaw(SDL_Renderer* renderer, const std::vector<rec::Call>& calls) {
  std::map<SDL_Texture*, std::tuple<Uint8, Uint8, Uint8, Uint8, SDL_BlendMode>> state;
  std::tuple<Uint8, Uint8, Uint8, Uint8, SDL_BlendMode> draw{0, 0, 0, 0, SDL_BLENDMODE_INVALID};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  for (const rec::Call& c : calls) {
    const auto want = std::make_tuple(c.r, c.g, c.b, c.a, c.blend);
    if (c.texture) {
      auto it = state.find(c.texture);
      if (it == state.end() || it->second != want) {
        SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(c.texture, c.a);
        SDL_SetTextureBlendMode(c.texture, c.blend);
        state[c.texture] = want;
      }
    } else if (c.kind == rec::Call::Fill || c.kind == rec::Call::Clear) {
      if (draw != want) {
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        draw = want;
      }
    }
    const SDL_Rect* src = c.hasSrc ? &c.src : nullptr;
    switch (c.kind) {
      case rec::Call::Copy:
        SDL_RenderCopyF(renderer, c.texture, src, &c.dst);
        break;
      case rec::Call::CopyEx:
        SDL_RenderCopyExF(renderer, c.texture, src, &c.dst, c.angle,
                          c.hasCenter ? &c.center : nullptr, c.flip);
        break;
      case rec::Call::Fill:
        SDL_RenderFillRectF(renderer, &c.dst);
        break;
      case rec::Call::Clear:
        SDL_RenderClear(renderer);
        break;
      case rec::Call::Geometry:
        SDL_RenderGeometry(renderer, c.texture, c.vertices.data(), int(c.vertices.size()),
                           c.indices.empty() ? nullptr : c.indices.data(), int(c.indices.size()));
        break;
    }
  }
  SDL_RenderFlush(renderer);
}

[[gnu::noinline]] void MeasuredDraw(RenderSystem& render, World& world) { render.Draw(world); }

double Micros(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::micro>(d).count();
}

// Times the engine's drawing of the world's frame and the raw playback of the same calls, one
// after the other in every iteration; `step` runs the frame's logic first (untimed).
void EngineAgainstRaw(benchmark::State& state, World& world, const std::function<void()>& step) {
  RenderSystem& render = *world.GetSystem<RenderSystem>();
  double engine = 0, raw = 0;
  size_t copies = 0;
  for (auto _ : state) {
    if (step) step();
    rec::calls.clear();
    rec::recording = true;
    const auto t0 = std::chrono::steady_clock::now();
    MeasuredDraw(render, world);
    const auto t1 = std::chrono::steady_clock::now();
    rec::recording = false;
    MeasuredRaw(render.renderer(), rec::calls);
    const auto t2 = std::chrono::steady_clock::now();
    engine += Micros(t1 - t0);
    raw += Micros(t2 - t1);
    copies = rec::calls.size();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = double(std::max<int64_t>(state.iterations(), 1));
  state.counters["engine_us"] = engine / n;
  state.counters["raw_us"] = raw / n;
  state.counters["engine/raw"] = raw > 0 ? engine / raw : 0;
  state.counters["sdl_calls"] = double(copies);
  state.counters["pieces"] = render.lastFrame().pieces;
}

void BM_SyntheticLevelAgainstRaw(benchmark::State& state) {
  LevelScene scene;
  for (int i = 0; i < 3; ++i) scene.world->Frame(1.0 / 60);
  EngineAgainstRaw(state, *scene.world, nullptr);
}
BENCHMARK(BM_SyntheticLevelAgainstRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

#ifdef KS_RENDER_BENCH_GAME_SCENES

constexpr double kDt = 1.0 / 60;

// A scene of the game with every system a headless run has, drawing offscreen at 1280 x 800.
struct GameScene {
  std::unique_ptr<Prefs> prefs;
  std::unique_ptr<World> world;
  InputSystem* input = nullptr;

  explicit GameScene(const std::string& name) {
    static bool registered = false;
    if (!registered) {
      app::RegisterAllTypes();
      registered = true;
    }
    StaticState::ResetAll();
    Log::SetConsole(false);
    auto store = std::filesystem::temp_directory_path() /
                 ("kickshot_render_bench_" + std::to_string(getpid()) + ".db");
    std::filesystem::remove(store);
    prefs = std::make_unique<Prefs>(store);
    Prefs::SetInstance(prefs.get());
    WorldConfig config;
    config.contentRoot = KS_CONTENT_DIR;
    config.extraContentRoots = {KS_ASSETS_DIR};
    world = std::make_unique<World>(config);
    input = &world->AddSystem(std::make_unique<InputSystem>());
    world->AddSystem(std::make_unique<UiSystem>());
    world->AddSystem(std::make_unique<PhysicsSystem>());
    world->AddSystem(std::make_unique<AudioSystem>(AudioSystemConfig{false}));
    world->AddSystem(std::make_unique<TweenSystem>());
    RenderConfig render;
    render.offscreen = true;
    world->AddSystem(RenderSystem::Create(render));
    Screen::SetSize(1280, 800);
    if (!world->scenes().LoadBuildList() || !world->scenes().LoadNow(name)) world.reset();
  }
  bool ok() const { return world != nullptr; }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) world->Frame(kDt);
  }
};

void BM_Level1AtRestAgainstRaw(benchmark::State& state) {
  GameScene scene("Level1");
  if (!scene.ok()) return state.SkipWithError("Level1 did not load");
  scene.Run(240);  // past the opening pan
  EngineAgainstRaw(state, *scene.world, nullptr);
}
BENCHMARK(BM_Level1AtRestAgainstRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_Level1AimingAgainstRaw(benchmark::State& state) {
  GameScene scene("Level1");
  if (!scene.ok()) return state.SkipWithError("Level1 did not load");
  for (int i = 0; i < 600 && !app::LauncherAcceptsInput(*scene.world); ++i) scene.Run(1);
  // The pull of the level's winning throw, held: the arrow and the preview dots on screen.
  scene.input->PointerDown(500, 400);
  scene.Run(3);
  scene.input->PointerMove(534, 400);
  scene.Run(3);
  scene.input->PointerMove(564, 406);
  scene.Run(10);
  EngineAgainstRaw(state, *scene.world, [&] { scene.Run(1); });
}
BENCHMARK(BM_Level1AimingAgainstRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_MenuAgainstRaw(benchmark::State& state) {
  GameScene scene("MenuScene");
  if (!scene.ok()) return state.SkipWithError("MenuScene did not load");
  scene.Run(240);  // past its opening tweens
  EngineAgainstRaw(state, *scene.world, nullptr);
}
BENCHMARK(BM_MenuAgainstRaw)->UseManualTime()->Unit(benchmark::kMicrosecond);

#endif  // KS_RENDER_BENCH_GAME_SCENES

}  // namespace

BENCHMARK_MAIN();
