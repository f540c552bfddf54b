// A tiled or sliced sprite that stands still is drawn from one picture of its pieces after its
// first frame; one that moves or changes draws its pieces. Either way the player sees the same
// pixels, wherever the sprite is and however it is tinted, flipped or cut by the screen's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RenderScene.h"

namespace engine {
namespace {

using namespace test;

// The test camera: 80 pixels a world unit, the world origin at pixel (640, 400) from the top left.
constexpr int kW = 1280, kH = 800;

std::vector<Rgba> Screen(const RenderScene& scene) {
  std::vector<Rgba> pixels;
  pixels.reserve(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) pixels.push_back(scene.Pixel(x, y));
  return pixels;
}

// Pixels that differ by more than `tolerance` in any channel.
int Differing(const std::vector<Rgba>& a, const std::vector<Rgba>& b, int tolerance = 0) {
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d =
        std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
    n += d > tolerance;
  }
  return n;
}

// A picture with a different colour in every texel column and row band, so that any piece drawn
// from the wrong texels, or a texel off, shows; its lower right quarter is see-through.
Rgba Patchwork(int x, int y) {
  const bool clear = x >= 24 && y >= 24;
  return Rgba{Uint8(40 + x * 6), Uint8(220 - y * 5), Uint8((x * 37 + y * 11) % 256),
              Uint8(clear ? 90 : 255)};
}

TEST(TiledPicture, AStillSpriteLooksTheSameFromItsPictureAsFromItsPieces) {
  struct Case {
    const char* what;
    SpriteDrawMode mode;
    Vec3 position;
    Vec2 size, tileSize;
    bool flipX, flipY;
    Color tint;
  };
  const std::vector<Case> cases = {
      {"a ground of tiles",
       SpriteDrawMode::Tiled,
       {0, -4, 0},
       {16, 1},
       {1, 1},
       false,
       false,
       {1, 1, 1, 1}},
      {"tiles scaled to odd pixel sizes",
       SpriteDrawMode::Tiled,
       {0.37f, 0.21f, 0},
       {5.3f, 3.1f},
       {0.61f, 0.47f},
       false,
       false,
       {1, 1, 1, 1}},
      {"a wall running off the top of the screen",
       SpriteDrawMode::Tiled,
       {-3, 4, 0},
       {1.28f, 19},
       {1.28f, 1.28f},
       false,
       false,
       {1, 1, 1, 1}},
      {"flipped both ways, tinted and translucent",
       SpriteDrawMode::Tiled,
       {1, 0, 0},
       {4.5f, 2.5f},
       {0.8f, 0.7f},
       true,
       true,
       {0.9f, 0.6f, 0.3f, 0.55f}},
      {"a sliced panel",
       SpriteDrawMode::Sliced,
       {-1, 1, 0},
       {6, 3},
       {0, 0},
       false,
       true,
       {1, 1, 1, 0.8f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderScene scene(kW, kH);
    scene.Picture("patch", 32, 32, Patchwork, {{"border", {6, 6, 6, 6}}});
    // A backdrop under the sprite, so that its see-through texels are blended over something.
    scene.SolidPicture("backdrop", 100, 100, kGreen);
    SpriteRenderer& back = scene.AddSprite("backdrop");
    back.transform().localScale = {20, 12, 1};
    back.sortingOrder = -1;
    SpriteRenderer& r = scene.AddSprite("patch", c.position);
    r.drawMode = c.mode;
    r.size = c.size;
    r.tileSize = c.tileSize;
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    r.color = c.tint;

    scene.Frame();  // its first frame: piece by piece
    const int piecesFirst = scene.render->lastFrame().pieces;
    const std::vector<Rgba> pieces = Screen(scene);
    scene.Frame();  // the same pieces again: from its picture
    const int piecesThen = scene.render->lastFrame().pieces;
    const std::vector<Rgba> picture = Screen(scene);

    EXPECT_GT(piecesFirst, 3) << "backdrop and several pieces";
    EXPECT_EQ(piecesThen, 2) << "backdrop and one picture";
    // See-through texels are blended by a path of the renderer's that rounds a little otherwise
    // when a piece is scaled as it is blended: never by more than 2/255.
    EXPECT_EQ(Differing(pieces, picture, 2), 0);
  }
}

TEST(TiledPicture, ASpriteThatMovesOrChangesShowsWhereAndWhatItIsNow) {
  RenderScene scene(kW, kH);
  scene.SolidPicture("red", 20, 20, kRed);
  scene.SolidPicture("blue", 20, 20, kBlue);
  SpriteRenderer& r = scene.AddSprite("red");
  r.drawMode = SpriteDrawMode::Tiled;
  r.size = {2, 1};
  r.tileSize = {0.5f, 0.5f};
  scene.Frame();
  scene.Frame();  // drawn from its picture now
  // The sprite covers pixels 560..720 x 360..440.
  scene.ExpectPixels({{565, 365, kRed}, {715, 435, kRed}, {730, 400, kBackground}}, "still");

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Probe> probes;
  };
  const std::vector<Step> steps = {
      {"moved a unit right",
       [&] {
         r.transform().localPosition = {1, 0, 0};
       },
       {{645, 365, kRed}, {795, 435, kRed}, {600, 400, kBackground}}},
      {"given another picture",
       [&] { r.sprite = Sprite::Load(scene.world.content(), "blue"); },
       {{645, 365, kBlue}, {795, 435, kBlue}}},
      {"made longer",
       [&] {
         r.size = {3, 1};
       },
       {{605, 365, kBlue}, {835, 435, kBlue}, {845, 400, kBackground}}},
  };
  for (const Step& s : steps) {
    s.change();
    // The frame of the change and the still frames after it.
    for (int frame = 0; frame < 3; ++frame) {
      scene.Frame();
      scene.ExpectPixels(s.probes, std::string(s.what) + ", frame " + std::to_string(frame));
    }
  }
}

TEST(TiledPicture, PicturesStayWithinTheirBudgetAndTheRestDrawTheirPieces) {
  RenderScene scene(kW, kH);
  scene.Picture("patch", 32, 32, Patchwork);
  // Four screen-filling tiled layers, each see-through in places: more than the pictures may
  // hold, so some of them keep drawing their pieces.
  for (int i = 0; i < 4; ++i) {
    SpriteRenderer& r = scene.AddSprite("patch", {0.1f * float(i), 0, 0});
    r.drawMode = SpriteDrawMode::Tiled;
    r.size = {17, 11};
    r.tileSize = {0.9f + 0.1f * float(i), 0.8f};
    r.sortingOrder = i;
  }
  scene.Frame();
  const std::vector<Rgba> pieces = Screen(scene);
  scene.Frame();
  const std::vector<Rgba> then = Screen(scene);
  const PiecePictures& pictures = scene.render->piecePictures();
  EXPECT_LE(pictures.pixels(), int64_t(PiecePictures::kBudgetScreens) * kW * kH);
  EXPECT_EQ(pictures.size(), size_t(PiecePictures::kBudgetScreens));
  EXPECT_EQ(Differing(pieces, then, 2), 0);
}

}  // namespace
}  // namespace engine
