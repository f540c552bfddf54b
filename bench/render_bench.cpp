// One offscreen frame of a level-like scene at 1280 x 800: a scrolling background, a tiled ground,
// thirty sprites (some turned, some flipped) and a score text, drawn by the software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
