/*
 * Draws quads offscreen and compares single pixels of the screenshot with colours worked out by
 * hand. Small striped or banded pictures are stretched over a quad of known size, so a pixel's
 * colour tells which part of the texture landed there. One test sets up its quads directly in the
 * world, while the others load JSON scenes and awaken the built roots before drawing a frame. The
 * scene-built tests also cover two renderers naming the same material, and materials with a colour
 * but no texture.
 */
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Material.h"

namespace engine {
namespace {

using namespace test;

// A quad of scale (4, 2) at the origin covers pixels 480..800 x 320..480 (80 pixels a unit).
constexpr int kQuadLeft = 480, kQuadWidth = 320;

// Four upright stripes, red green blue white from the left.
Rgba Stripes(int x, int) {
  // Stripes are 10 pixels wide, so x / 10 stays within the four entries just for pictures up to 40
  // pixels wide, the width both callers paint.
  static const Rgba order[] = {kRed, kGreen, kBlue, kWhite};
  return order[x / 10];
}
// Upper half red, lower half blue, as painted in the file.
Rgba Bands(int, int y) { return y < 5 ? kRed : kBlue; }

// Probes across the quad's middle row at fractions of its width.
std::vector<Probe> Across(std::vector<std::pair<float, Rgba>> at) {
  // A fraction of 0.125 gives 480 + 40 = 520. Row 400 is the quad's vertical middle, and sideways
  // offsets do not depend on the row.
  std::vector<Probe> probes;
  for (auto [f, c] : at) probes.push_back({kQuadLeft + int(f * kQuadWidth), 400, c});
  return probes;
}

TEST(MeshRenderer, TextureOffsetAndScaleWrapTheTextureAround) {
  struct Case {
    std::string name;
    Rgba (*paint)(int, int);
    Vec2 offset, scale;
    std::vector<Probe> probes;
  };
  // Centres rather than edges, so that rounding or blending where two stripes meet cannot change a
  // probe's colour.
  const float q[] = {0.125f, 0.375f, 0.625f, 0.875f};  // quarter centres
  auto quarters = [&](Rgba a, Rgba b, Rgba c, Rgba d) {
    return Across({{q[0], a}, {q[1], b}, {q[2], c}, {q[3], d}});
  };
  const std::vector<Case> cases = {
      {"no offset", Stripes, {0, 0}, {1, 1}, quarters(kRed, kGreen, kBlue, kWhite)},
      {"a quarter", Stripes, {0.25f, 0}, {1, 1}, quarters(kGreen, kBlue, kWhite, kRed)},
      {"a half", Stripes, {0.5f, 0}, {1, 1}, quarters(kBlue, kWhite, kRed, kGreen)},
      {"past a whole turn", Stripes, {1.25f, 0}, {1, 1}, quarters(kGreen, kBlue, kWhite, kRed)},
      {"negative", Stripes, {-0.25f, 0}, {1, 1}, quarters(kWhite, kRed, kGreen, kBlue)},
      {"far along a long scroll",
       Stripes,
       {1000.5f, 0},
       {1, 1},
       quarters(kBlue, kWhite, kRed, kGreen)},
      {"repeated twice",
       Stripes,
       {0, 0},
       {2, 1},
       Across({{0.0625f, kRed},
               {0.1875f, kGreen},
               {0.3125f, kBlue},
               {0.4375f, kWhite},
               {0.5625f, kRed},
               {0.9375f, kWhite}})},
      {"upward offset, texture bottom at the quad's bottom",
       Bands,
       {0, 0},
       {1, 1},
       {{640, 330, kRed}, {640, 470, kBlue}}},
      {"upward offset of a half", Bands, {0, 0.5f}, {1, 1}, {{640, 330, kBlue}, {640, 470, kRed}}},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    // The picture goes under textures, not the default sprites folder. No material file is written
    // for it, so the load below has to make a material from the texture's name alone.
    scene.Picture("strip", 40, 10, c.paint, nullptr, "textures");
    Object& quad = scene.world.CreateObject("Background");
    quad.transform().localScale = {4, 2, 1};
    auto* mesh = quad.AddComponent<MeshRenderer>();
    std::string problem;
    mesh->material = Material::Load(scene.world.content(), "strip", &problem);
    ASSERT_NE(mesh->material, nullptr) << problem;
    mesh->material->SetTextureOffset("_MainTex", c.offset);
    mesh->material->mainTextureScale = c.scale;
    scene.Frame();
    scene.ExpectPixels(c.probes, c.name);
    // Just outside the left edge (480) and the top edge (320) the background must remain: wrapping
    // repeats the texture inside the quad, not beyond it.
    scene.ExpectPixels({{kQuadLeft - 3, 400, kBackground}, {640, 316, kBackground}}, c.name);
  }
}

// The offset is set through one renderer's material and checked on both quads. That works only if
// both components hold the same material object after loading, not equal copies.
TEST(MeshRenderer, RenderersNamingOneMaterialShareItsOffset) {
  RenderScene scene;
  scene.Picture("strip", 40, 10, Stripes, nullptr, "textures");
  scene.WriteFile("materials/park_bg.json", R"({"texture": "strip"})");
  auto scene_json = nlohmann::json::parse(R"({"objects": [
    {"name": "Far", "position": [0, 2.5], "scale": [4, 2],
     "components": [{"type": "MeshRenderer", "material": "park_bg"}]},
    {"name": "Near", "position": [0, -2.5], "scale": [4, 2],
     "components": [{"type": "MeshRenderer", "material": "park_bg"}]}]})");
  BuildResult built = SceneLoader(scene.world).BuildScene(scene_json, "shared.json");
  ASSERT_TRUE(built.ok()) << built.error;
  // Reached only when the build succeeded, because the ASSERT above leaves the test on an error.
  for (Object* root : built.roots) scene.world.Awaken(*root);

  // Scrolling the material of one renderer scrolls the other.
  scene.world.Find("Far")->GetComponent<MeshRenderer>()->material->SetTextureOffset("_MainTex",
                                                                                    {0.5f, 0});
  scene.Frame();
  // The quads span x from -2 to 2, so -1.5 is an eighth of the way across: red without the offset,
  // blue (0.125 + 0.5 = 0.625) with it. The second quad turns blue only through sharing.
  EXPECT_EQ(scene.PixelAtWorld({-1.5f, 2.5f}), kBlue);
  EXPECT_EQ(scene.PixelAtWorld({-1.5f, -2.5f}), kBlue);
}

TEST(MeshRenderer, AnUntexturedMaterialFillsTheQuadWithItsColour) {
  RenderScene scene;
  auto scene_json = nlohmann::json::parse(R"({"objects": [
    {"name": "Block", "position": [1, 1], "rotation": 45, "scale": [2, 2],
     "components": [{"type": "MeshRenderer", "material": {"color": "#00ff00"}}]},
    {"name": "Hidden", "position": [-3, -3],
     "components": [{"type": "MeshRenderer", "enabled": false, "material": {"color": "#ff0000"}}]}
  ]})");
  BuildResult built = SceneLoader(scene.world).BuildScene(scene_json, "blocks.json");
  ASSERT_TRUE(built.ok()) << built.error;
  for (Object* root : built.roots) scene.world.Awaken(*root);
  scene.Frame();
  // Turned 45 degrees, the square's corners point up and sideways: its middle and a point just
  // inside its top corner are filled, the unturned square's corner is not.
  EXPECT_EQ(scene.PixelAtWorld({1, 1}), kGreen);
  // Half the diagonal of a 2 by 2 square is about 1.41, so the top corner reaches y = 2.41 and 2.3
  // lies just inside it.
  EXPECT_EQ(scene.PixelAtWorld({1, 2.3f}), kGreen);
  // This point is 0.9 right of and 0.9 above the centre. The turned square covers points whose two
  // distances add up to at most 1.41, and these add up to 1.8.
  EXPECT_EQ(scene.PixelAtWorld({1.9f, 1.9f}), kBackground);
  EXPECT_EQ(scene.PixelAtWorld({-3, -3}), kBackground);
}

}  // namespace
}  // namespace engine
