/*
 * Draws images with fills, sprites, mirroring and materials, and checks the result by reading
 * chosen pixels. The usual path is to write pictures or material files into the scene, load them
 * by name, set the image's fields, call Frame and then probe. Files have to be written before they
 * are loaded, and fields set before the frame that is to show them. Probe points are picked so
 * that a wrong crop, flip or wrap lands on a different colour. Quadrants serves both the fill and
 * the mirroring tests as a compact picture of what each quarter shows.
 */
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

#include "UiScene.h"

namespace engine {
namespace {

using namespace uitest;

// Every image here is 200 x 200 in the middle of the design screen: pixels 540..739 across and
// 300..499 down, its centre at (640, 400).
constexpr int kArea = 200 * 200;

// One expected colour per quarter as seen on the screen, whichever part of the source picture ends
// up there.
struct Quadrants {
  Rgba topLeft, topRight, bottomLeft, bottomRight;
};

// The probes lie 60 pixels from the centre both ways, well inside a 200 x 200 image, so soft or
// rounded edges don't reach them.
void ExpectQuadrants(const UiScene& scene, const Quadrants& q, const std::string& label) {
  EXPECT_EQ(scene.Pixel(580, 340), q.topLeft) << label << " top left";
  EXPECT_EQ(scene.Pixel(700, 340), q.topRight) << label << " top right";
  EXPECT_EQ(scene.Pixel(580, 460), q.bottomLeft) << label << " bottom left";
  EXPECT_EQ(scene.Pixel(700, 460), q.bottomRight) << label << " bottom right";
}

TEST(UiImage, FillShowsTheRightPartOfTheImage) {
  struct Case {
    std::string name;
    FillMethod method;
    // The meaning depends on the method: for a horizontal fill 0 is the left and 1 the right; for
    // a radial one 0 is the top and 1 the right.
    int origin;
    bool clockwise;
    float amount;
    // Kept apart from the amount because with FillMethod::None the amount is ignored: 0.3 still
    // covers the whole rect.
    float covered;  // fraction of the rect
    Quadrants look;
  };
  const Rgba R = kRed, o = kBackground;
  // clang-format off
  const std::vector<Case> cases = {
      {"no fill",                    FillMethod::None,       0, true,  0.3f,  1,     {R, R, R, R}},
      {"horizontal half from left",  FillMethod::Horizontal, 0, true,  0.5f,  0.5f,  {R, o, R, o}},
      {"horizontal half from right", FillMethod::Horizontal, 1, true,  0.5f,  0.5f,  {o, R, o, R}},
      {"horizontal nothing",         FillMethod::Horizontal, 0, true,  0,     0,     {o, o, o, o}},
      {"radial quarter from the top", FillMethod::Radial360, 0, true,  0.25f, 0.25f, {o, R, o, o}},
      {"radial half",                FillMethod::Radial360,  0, true,  0.5f,  0.5f,  {o, R, o, R}},
      {"radial three quarters",      FillMethod::Radial360,  0, true,  0.75f, 0.75f, {o, R, R, R}},
      {"radial quarter anticlockwise", FillMethod::Radial360, 0, false, 0.25f, 0.25f, {R, o, o, o}},
      {"radial quarter from the right", FillMethod::Radial360, 1, true, 0.25f, 0.25f, {o, o, o, R}},
      {"radial eighth ends in the corner", FillMethod::Radial360, 0, true, 0.125f, 0.125f,
       {o, o, o, o}},
      {"radial full",                FillMethod::Radial360,  0, true,  1,     1,     {R, R, R, R}},
  };
  // clang-format on
  for (const Case& c : cases) {
    UiScene scene;
    Canvas& canvas = scene.AddCanvas();
    UiImage& image = scene.AddImage(scene.AddElement("Bar", canvas, {.size = {200, 200}}), kRed);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    scene.Frame();
    UiScene::Coverage red = scene.Where(kRed);
    // The slack is 1% of the area, 400 pixels, or two full columns of the image. It allows for how
    // the slanted edges of a pie fall on pixels.
    EXPECT_NEAR(red.count, c.covered * kArea, 0.01 * kArea) << c.name;
    // In the radial eighth the top-right probe is a close call: the middle of pixel (700, 340) is
    // 60.5 right of the centre and 59.5 above it, just past 45 degrees, so background is expected
    // there.
    ExpectQuadrants(scene, c.look, c.name);
    // With nothing drawn there are no bounds to check.
    if (red.count > 0) {
      EXPECT_GE(red.minX, 540) << c.name;
      EXPECT_LE(red.maxX, 739) << c.name;
    }
  }
}

// An eighth of a turn ends on the diagonal, leaving the triangle (640, 400), (640, 300), (740,
// 300). Its area is 100 * 100 / 2 = 5000 pixels, an eighth of the rect.
TEST(UiImage, RadialEighthFromTheTopCoversTheTriangleUpToTheCorner) {
  UiScene scene;
  Canvas& canvas = scene.AddCanvas();
  UiImage& image = scene.AddImage(scene.AddElement("Ring", canvas, {.size = {200, 200}}), kRed);
  // Origin and direction are left alone, so the test also depends on the defaults being the top
  // and clockwise.
  image.fillMethod = FillMethod::Radial360;
  image.fillAmount = 0.125f;
  scene.Frame();
  // This is 80 right and 90 up from the centre, about 42 degrees from the top and so inside. The
  // next probe, 90 right and 70 up, is at about 52 degrees and outside.
  EXPECT_EQ(scene.Pixel(720, 310), kRed) << "near the top-right corner, above the diagonal";
  EXPECT_EQ(scene.Pixel(730, 330), kBackground) << "below the diagonal";
  EXPECT_EQ(scene.Pixel(630, 310), kBackground) << "left of the start line";
}

TEST(UiImage, SpritesStretchKeepTheirAspectOrSliceAsAsked) {
  // A 30 x 30 picture: blue 10-pixel corners, red everywhere else; its border is 10 all round.
  auto corners = [](int x, int y) {
    // Both coordinates must be outside the middle band; an edge strip with just one of them
    // outside is red. That lets a probe tell a corner from a border.
    return (x < 10 || x >= 20) && (y < 10 || y >= 20) ? kBlue : kRed;
  };
  struct Case {
    std::string name;
    ImageType type;
    bool preserveAspect;
    Vec2 size;
    // Points in top-left pixels with the colour due there. Simple stretching makes a corner 200 /
    // 3 = 66.7 wide and 33.3 high, so (595, 380) is blue; slicing leaves it 10 x 10, so (560, 355)
    // is already red. Keeping the aspect gives a 100 x 100 square from x = 590, with background at
    // 545.
    std::vector<std::pair<Vec2, Rgba>> probes;
  };
  // A 200 x 100 rect covers 540..739 x 350..449.
  const std::vector<Case> cases = {
      {"simple stretches the corners with the rest",
       ImageType::Simple,
       false,
       {200, 100},
       {{{545, 355}, kBlue}, {{595, 380}, kBlue}, {{640, 400}, kRed}}},
      {"sliced keeps the corners at ten pixels",
       ImageType::Sliced,
       false,
       {200, 100},
       {{{545, 355}, kBlue}, {{734, 444}, kBlue}, {{560, 355}, kRed}, {{545, 370}, kRed}}},
      {"preserve aspect fits a square into the middle",
       ImageType::Simple,
       true,
       {200, 100},
       {{{545, 400}, kBackground}, {{595, 355}, kBlue}, {{640, 400}, kRed}}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    scene.Picture("panel", 30, 30, corners, R"({"border": [10, 10, 10, 10]})");
    Canvas& canvas = scene.AddCanvas();
    // White as the image's colour leaves the sprite's own colours unchanged, so the probes can
    // compare them exactly.
    UiImage& image = scene.AddImage(scene.AddElement("Panel", canvas, {.size = c.size}), kWhite);
    image.sprite = Sprite::Load(scene.world.content(), "panel");
    // Stops here if the picture did not load, instead of reporting a series of misleading probe
    // failures.
    ASSERT_NE(image.sprite, nullptr);
    image.imageType = c.type;
    image.preserveAspect = c.preserveAspect;
    scene.Frame();
    for (const auto& [at, want] : c.probes)
      EXPECT_EQ(scene.Pixel(int(at.x), int(at.y)), want) << c.name << " at " << at.x << "," << at.y;
  }
}

TEST(UiImage, ColourTintsTheSpriteAndItsAlphaBlendsOverTheGame) {
  UiScene scene;
  scene.Picture("white", 8, 8, [](int, int) { return kWhite; });
  Canvas& canvas = scene.AddCanvas();
  // The image's colour multiplies the sprite's: white times green is green.
  UiImage& tinted = scene.AddImage(scene.AddElement("Tinted", canvas, {.position = {-100, 0}}),
                                   Rgba{0, 255, 0, 255});
  tinted.sprite = Sprite::Load(scene.world.content(), "white");
  scene.AddImage(scene.AddElement("Glass", canvas, {.position = {100, 0}}), Rgba{255, 0, 0, 128});
  scene.Frame();
  EXPECT_EQ(scene.Pixel(540, 400), kGreen);
  Rgba glass = scene.Pixel(740, 400);
  // Alpha 128 of 255 is about one half, so red is midway between the glass's 255 and the
  // background's 51, that is 153; green is half of 51 as the glass has none. The tolerance of 2
  // covers rounding.
  EXPECT_NEAR(glass.r, (255 + 51) / 2, 2);
  EXPECT_NEAR(glass.g, 51 / 2, 2);
}

// A 20 x 20 picture with a colour per quarter: red, green over blue, white (as the file reads).
void PaintQuarters(UiScene& scene) {
  // Four different colours make every flip distinguishable; with y counted from the top, rows
  // below 10 form the upper half.
  scene.Picture("quarters", 20, 20, [](int x, int y) {
    if (y < 10) return x < 10 ? kRed : kGreen;
    return x < 10 ? kBlue : kWhite;
  });
}

// Mirroring applies to the finished look, fill included. A quarter pie from the top covers the
// picture's top right, green; flipped left to right, that green quarter appears at the top left.
TEST(UiImage, ANegativeScaleMirrorsThePictureAndItsFill) {
  const Rgba R = kRed, G = kGreen, B = kBlue, W = kWhite, o = kBackground;
  struct Case {
    std::string name;
    Vec2 scale;
    // The signs of both scales multiply along the hierarchy, so -1 under -1 is upright again.
    Vec2 parentScale;
    FillMethod method;
    float amount;
    Quadrants look;
  };
  // clang-format off
  const std::vector<Case> cases = {
      {"upright",                       {1, 1},   {1, 1},  FillMethod::None,       1,     {R, G, B, W}},
      {"mirrored left to right",        {-1, 1},  {1, 1},  FillMethod::None,       1,     {G, R, W, B}},
      {"mirrored top to bottom",        {1, -1},  {1, 1},  FillMethod::None,       1,     {B, W, R, G}},
      {"turned over both ways",         {-1, -1}, {1, 1},  FillMethod::None,       1,     {W, B, G, R}},
      {"mirrored by its parent",        {1, 1},   {-1, 1}, FillMethod::None,       1,     {G, R, W, B}},
      {"twice mirrored is upright",     {-1, 1},  {-1, 1}, FillMethod::None,       1,     {R, G, B, W}},
      {"a fill from the left turns to the right", {-1, 1}, {1, 1}, FillMethod::Horizontal, 0.5f,
       {o, R, o, B}},
      {"a pie from the top turns anticlockwise",  {-1, 1}, {1, 1}, FillMethod::Radial360, 0.25f,
       {G, o, o, o}},
  };
  // clang-format on
  for (const Case& c : cases) {
    UiScene scene;
    PaintQuarters(scene);
    Canvas& canvas = scene.AddCanvas();
    RectTransform& holder = scene.AddElement("Holder", canvas, {.size = {200, 200}});
    holder.transform().localScale = {c.parentScale.x, c.parentScale.y, 1};
    // Same size and centre as the holder, so a flip of either one turns the image about its own
    // middle and leaves its rect in place.
    RectTransform& rect = scene.AddElement("Kicker", holder.object(), {.size = {200, 200}});
    rect.transform().localScale = {c.scale.x, c.scale.y, 1};
    UiImage& image = scene.AddImage(rect, kWhite);
    image.sprite = Sprite::Load(scene.world.content(), "quarters");
    image.fillMethod = c.method;
    image.fillAmount = c.amount;
    scene.Frame();
    ExpectQuadrants(scene, c.look, c.name);
    // Looks for whatever is not background, since the colours drawn differ by case. A flip about
    // an edge instead of the middle would put pixels outside 540..739.
    UiScene::Coverage drawn = scene.NotBackground();
    EXPECT_GE(drawn.minX, 540) << c.name << ": stays in its rect";
    EXPECT_LE(drawn.maxX, 739) << c.name;
  }
}

// The flip must move the border to the other side without changing its width: it belongs at
// 730..739.
TEST(UiImage, AMirroredSlicedImageKeepsItsBorder) {
  UiScene scene;
  // Blue left border column, red elsewhere; the border is 10 texels on the left only.
  scene.Picture(
      "tab", 30, 30, [](int x, int) { return x < 10 ? kBlue : kRed; },
      R"({"border": [10, 0, 0, 0]})");
  Canvas& canvas = scene.AddCanvas();
  RectTransform& rect = scene.AddElement("Tab", canvas, {.size = {200, 100}});
  rect.transform().localScale = {-1, 1, 1};
  UiImage& image = scene.AddImage(rect, kWhite);
  image.sprite = Sprite::Load(scene.world.content(), "tab");
  image.imageType = ImageType::Sliced;
  scene.Frame();
  EXPECT_EQ(scene.Pixel(734, 400), kBlue) << "the border is now on the right, ten pixels wide";
  // Just inside the ten-pixel border. Plain stretching would make the blue column 66.7 pixels wide
  // and turn this point blue.
  EXPECT_EQ(scene.Pixel(725, 400), kRed);
  EXPECT_EQ(scene.Pixel(545, 400), kRed);
}

TEST(UiImage, AMaterialLaysItsTextureByItsOffsetAndScale) {
  // Red left half, blue right half; the image's four quarters across are probed.
  struct Case {
    std::string name;
    Vec2 offset, scale;
    // Expected colours from left to right. Probes sit at 1/8, 3/8, 5/8 and 7/8 of the width; each
    // is multiplied by the scale, shifted by the offset and wrapped into 0..1. With offset 0.25
    // they become 0.375, 0.625, 0.875 and 1.125, the last wrapping to 0.125: red, blue, blue, red.
    std::vector<Rgba> quarters;
  };
  const Rgba R = kRed, B = kBlue;
  const std::vector<Case> cases = {
      {"as it is", {0, 0}, {1, 1}, {R, R, B, B}},
      {"moved on half a width", {0.5f, 0}, {1, 1}, {B, B, R, R}},
      {"a quarter on wraps round", {0.25f, 0}, {1, 1}, {R, B, B, R}},
      {"a negative offset wraps the other way", {-0.25f, 0}, {1, 1}, {B, R, R, B}},
      {"repeated twice", {0, 0}, {2, 1}, {R, B, R, B}},
      {"many whole widths on is as it is", {37, 5}, {1, 1}, {R, R, B, B}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    scene.Picture("halves", 20, 4, [](int x, int) { return x < 10 ? kRed : kBlue; });
    // A plain green sprite acts as a decoy: the material's texture has to replace it, and green at
    // a probe would mean the sprite was drawn.
    scene.Picture("quarters", 20, 20, [](int, int) { return kGreen; });
    // The material refers to its texture by name, and Material::Load below finds the material by
    // the file's name without folder or extension.
    scene.WriteFile("materials/halves.json", R"({"texture": "halves"})");
    Canvas& canvas = scene.AddCanvas();
    UiImage& image = scene.AddImage(scene.AddElement("Sky", canvas, {.size = {200, 200}}), kWhite);
    image.sprite = Sprite::Load(scene.world.content(), "quarters");
    image.material = Material::Load(scene.world.content(), "halves");
    ASSERT_NE(image.material, nullptr);
    // The offset goes in through the texture's property name and the scale through a field; the
    // two have to act on the same texture.
    image.material->SetTextureOffset("_MainTex", c.offset);
    image.material->mainTextureScale = c.scale;
    scene.Frame();
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(scene.Pixel(565 + 50 * q, 400), c.quarters[q]) << c.name << ", quarter " << q;
  }
}

TEST(UiImage, AMaterialsColourTintsWhateverTheImageShows) {
  UiScene scene;
  scene.Picture("white", 8, 8, [](int, int) { return kWhite; });
  scene.WriteFile("materials/glow.json", R"({"texture": "white", "color": [0, 1, 0, 1]})");
  // Has no texture, so the image keeps showing its own sprite and the material adds just its
  // colour.
  scene.WriteFile("materials/plain.json", R"({"color": [0, 0, 1, 1]})");
  Canvas& canvas = scene.AddCanvas();
  // Has no sprite of its own; the white texture comes from the material, whose green then decides
  // the result.
  UiImage& textured =
      scene.AddImage(scene.AddElement("Textured", canvas, {.position = {-150, 0}}), kWhite);
  textured.material = Material::Load(scene.world.content(), "glow");
  // Three factors multiply per channel: white sprite, magenta image colour and blue material. Red
  // is 1 * 1 * 0 = 0, green 0 and blue 1, which gives pure blue.
  UiImage& sprite = scene.AddImage(scene.AddElement("Sprite", canvas, {.position = {150, 0}}),
                                   Rgba{255, 0, 255, 255});
  sprite.sprite = Sprite::Load(scene.world.content(), "white");
  sprite.material = Material::Load(scene.world.content(), "plain");
  scene.Frame();
  EXPECT_EQ(scene.Pixel(490, 400), kGreen) << "the material's texture, tinted by its colour";
  EXPECT_EQ(scene.Pixel(790, 400), kBlue) << "a bare material tints the sprite: magenta times blue";
}

}  // namespace
}  // namespace engine
