/*
 * Checks where a sprite's pixels land on the screen for its size, pivot, scale, rotation, flips
 * and draw modes, and that hidden renderers leave the background alone. The tests paint a picture,
 * add a sprite that uses it, change the renderer or its transform, draw a frame and compare probes
 * taken close to the expected edges or inside each coloured part. Probes are worked out from 80
 * pixels a unit, with world y pointing up and pixel y pointing down.
 */
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include "RenderScene.h"

namespace engine {
namespace {

using namespace test;

// The test camera sits at the origin with orthographic size 5 on 1280 x 800: 80 pixels a world
// unit, the world origin at pixel (640, 400) from the top left.

TEST(SpriteRenderer, DrawsTheSpriteAtItsSizePivotScaleAndRotation) {
  // The position (2, 1) is pixel (800, 320), since 640 + 2 * 80 = 800 and 400 - 80 = 320. The
  // plain sprite is 80 pixels square around it: 760 to 840 across, 280 to 360 down. At 50 pixels
  // per unit it doubles to 160, and the bottom-left pivot makes it grow right and up from that
  // point. Probes sit a few pixels either side of the edges, so a small error in size or place
  // shows.
  struct Case {
    std::string name;
    int w, h;
    nlohmann::json meta;
    Vec3 position, scale;
    float rotation;
    std::vector<Probe> probes;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"100 px at 100 per unit is one unit, centred",
       100, 100, nullptr, {2, 1, 0}, {1, 1, 1}, 0,
       {{761, 281, kRed}, {838, 358, kRed}, {758, 320, kBackground}, {842, 320, kBackground},
        {800, 278, kBackground}, {800, 362, kBackground}, {100, 700, kBackground}}},
      {"pixels per unit and a bottom-left pivot from the metadata",
       100, 100, {{"pixelsPerUnit", 50}, {"pivot", {0, 0}}}, {2, 1, 0}, {1, 1, 1}, 0,
       {{802, 318, kRed}, {958, 162, kRed}, {798, 318, kBackground}, {802, 322, kBackground}}},
      {"the object's scale",
       100, 100, nullptr, {2, 1, 0}, {2, 0.5f, 1}, 0,
       {{722, 302, kRed}, {878, 338, kRed}, {718, 320, kBackground}, {800, 296, kBackground}}},
      {"turned a quarter about its pivot",
       200, 100, nullptr, {2, 1, 0}, {1, 1, 1}, 90,
       {{800, 245, kRed}, {800, 395, kRed}, {850, 320, kBackground}, {755, 320, kBackground}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RenderScene scene;
    scene.SolidPicture("block", c.w, c.h, kRed, c.meta);
    SpriteRenderer& r = scene.AddSprite("block", c.position);
    r.transform().localScale = c.scale;
    // In degrees. A quarter turn makes the 160 by 80 pixel sprite 80 wide and 160 tall, covering y
    // from 240 to 400, so the probes at y = 245 and 395 are red only if it turned.
    r.transform().localRotation = c.rotation;
    scene.Frame();
    scene.ExpectPixels(c.probes, c.name);
  }
}

// Flips and negative scale both mirror about the pivot, not about the picture's middle. With the
// pivot on the left edge the sprite normally covers x 640 to 720; flipped, it covers 560 to 640
// with its green right half now outermost, so 580 is green, 620 red and 645 background.
TEST(SpriteRenderer, FlipsMirrorThePictureAboutItsPivot) {
  // Quadrants of the picture as seen in the file: red green / blue white.
  auto quadrants = [](int x, int y) {
    if (y < 50) return x < 50 ? kRed : kGreen;
    return x < 50 ? kBlue : kWhite;
  };
  struct Case {
    std::string name;
    bool flipX, flipY;
    float scaleX;
    nlohmann::json meta;
    std::vector<Probe> probes;
  };
  // Without metadata the sprite covers pixels 600..680 x 360..440.
  auto corners = [](Rgba tl, Rgba tr, Rgba bl, Rgba br) {
    // These are the centres of the four 40-pixel quarters, in reading order, well away from the
    // lines where colours meet.
    return std::vector<Probe>{{620, 380, tl}, {660, 380, tr}, {620, 420, bl}, {660, 420, br}};
  };
  const std::vector<Case> cases = {
      {"as painted", false, false, 1, nullptr, corners(kRed, kGreen, kBlue, kWhite)},
      {"flipX", true, false, 1, nullptr, corners(kGreen, kRed, kWhite, kBlue)},
      {"flipY", false, true, 1, nullptr, corners(kBlue, kWhite, kRed, kGreen)},
      {"both", true, true, 1, nullptr, corners(kWhite, kBlue, kGreen, kRed)},
      {"negative scale", false, false, -1, nullptr, corners(kGreen, kRed, kWhite, kBlue)},
      {"flipX undoes a negative scale", true, false, -1, nullptr,
       corners(kRed, kGreen, kBlue, kWhite)},
      {"a left pivot flips to the left of the object",
       true,
       false,
       1,
       {{"pivot", {0, 0.5}}},
       {{580, 380, kGreen}, {620, 380, kRed}, {645, 380, kBackground}}},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    scene.Picture("quads", 100, 100, quadrants, c.meta);
    SpriteRenderer& r = scene.AddSprite("quads");
    r.flipX = c.flipX;
    r.flipY = c.flipY;
    // Only x carries the sign, so a negative scale acts like flipX, and the two together cancel
    // out.
    r.transform().localScale = {c.scaleX, 1, 1};
    scene.Frame();
    scene.ExpectPixels(c.probes, c.name);
  }
}

// At 100 pixels per unit the 50-pixel picture is a 40-pixel tile on screen, half red and half
// blue. A width of 0.75 units is 60 pixels, from 610 to 670: one whole tile, then the red half of
// a second one, and nothing from 670 on.
TEST(SpriteRenderer, TiledAndSlicedModesCoverTheirSize) {
  auto halves = [](int x, int) { return x < 25 ? kRed : kBlue; };
  // A red frame 10 texels thick around a blue middle, matching the border in the metadata. If the
  // edges were stretched with the rest, the frame would be 80 pixels wide at the sides and x = 530
  // would be red instead of blue.
  auto ring = [](int x, int y) { return x < 10 || y < 10 || x >= 20 || y >= 20 ? kRed : kBlue; };
  struct Case {
    std::string name;
    std::function<Rgba(int, int)> paint;
    int texels;
    nlohmann::json meta;
    SpriteDrawMode mode;
    // Both are in world units. A tileSize of zero makes tiles the sprite's own size, while (1,
    // 0.5) stretches each to 80 by 40 pixels.
    Vec2 size, tileSize;
    std::vector<Probe> probes;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"tiles of the sprite's own size (40 px) over 160 px", halves, 50, nullptr,
       SpriteDrawMode::Tiled, {2, 0.5f}, {0, 0},
       {{570, 400, kRed}, {590, 400, kBlue}, {610, 400, kRed}, {630, 400, kBlue},
        {710, 400, kBlue}, {555, 400, kBackground}, {725, 400, kBackground}}},
      {"tiles of a given size", halves, 50, nullptr, SpriteDrawMode::Tiled, {2, 0.5f}, {1, 0.5f},
       {{580, 400, kRed}, {620, 400, kBlue}, {660, 400, kRed}, {700, 400, kBlue}}},
      {"the last tile cut short", halves, 50, nullptr, SpriteDrawMode::Tiled, {0.75f, 0.5f},
       {0, 0}, {{615, 400, kRed}, {640, 400, kBlue}, {660, 400, kRed}, {672, 400, kBackground}}},
      {"nine-slice keeps 8 px edges over 240 x 80 px", ring, 30,
       {{"border", {10, 10, 10, 10}}}, SpriteDrawMode::Sliced, {3, 1}, {0, 0},
       {{523, 400, kRed}, {757, 400, kRed}, {640, 363, kRed}, {640, 437, kRed},
        {530, 400, kBlue}, {750, 400, kBlue}, {640, 400, kBlue}, {516, 400, kBackground}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    RenderScene scene;
    scene.Picture("art", c.texels, c.texels, c.paint, c.meta);
    SpriteRenderer& r = scene.AddSprite("art");
    r.drawMode = c.mode;
    r.size = c.size;
    r.tileSize = c.tileSize;
    scene.Frame();
    scene.ExpectPixels(c.probes, c.name);
  }
}

// The probe is the middle of the sprite, which would be red if any of these ways of hiding failed.
// The case with the sprite taken away also shows that a renderer with a null sprite can go through
// a frame.
TEST(SpriteRenderer, HiddenRenderersDrawNothing) {
  struct Case {
    std::string name;
    std::function<void(SpriteRenderer&)> hide;
  };
  const std::vector<Case> cases = {
      {"renderer disabled", [](SpriteRenderer& r) { r.SetEnabled(false); }},
      {"object inactive", [](SpriteRenderer& r) { r.object().SetActive(false); }},
      {"sprite taken away", [](SpriteRenderer& r) { r.sprite = nullptr; }},
      {"fully transparent tint", [](SpriteRenderer& r) { r.color.a = 0; }},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    scene.SolidPicture("block", 100, 100, kRed);
    // Hidden before the first frame, so the renderer is never drawn visible.
    c.hide(scene.AddSprite("block"));
    scene.Frame();
    scene.ExpectPixels({{640, 400, kBackground}}, c.name);
  }
}

// A frame is drawn before the swap so that anything kept from the first picture would show up as
// red in the second frame.
TEST(SpriteRenderer, SwappingTheSpriteShowsTheNewPictureNextFrame) {
  RenderScene scene;
  scene.SolidPicture("normal", 100, 100, kRed);
  scene.SolidPicture("glow", 100, 100, kGreen);
  SpriteRenderer& r = scene.AddSprite("normal");
  scene.Frame();
  scene.ExpectPixels({{640, 400, kRed}}, "normal");
  // No problem string is passed here. If the load failed, the sprite would be null and the green
  // probe below would catch it.
  r.sprite = Sprite::Load(scene.world.content(), "glow");
  scene.Frame();
  scene.ExpectPixels({{640, 400, kGreen}}, "glow");
}

}  // namespace
}  // namespace engine
