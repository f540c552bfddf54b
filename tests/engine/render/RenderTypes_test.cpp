/*
 * Loads render components from JSON scenes and checks both sides of that: good data ends up in the
 * right fields, and bad data stops the build with an error that says what is wrong. The good scene
 * is built, awakened, read back field by field and then dumped to JSON again. The bad ones are
 * one-object scenes that differ only in their component, each matched against a fragment of the
 * build error.
 */
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include "RenderScene.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

namespace engine {
namespace {

using namespace test;

// The single object and single component sit in arrays, which is why the expected errors below
// point to /objects/0/components/0.
nlohmann::json OneObject(nlohmann::json component) {
  return {{"objects", {{{"name", "Thing"}, {"components", {component}}}}}};
}

TEST(RenderTypes, ScenesSetRenderFieldsByName) {
  RenderScene scene;
  scene.SolidPicture("ground", 64, 32, kGreen, {{"pixelsPerUnit", 32}, {"pivot", {0.5, 0}}});
  // The scene refers to this file by its name without the folder or extension. Its values are
  // checked on the loaded material below.
  scene.WriteFile("materials/sky.json", R"({"color": [0, 0, 1], "offset": [0.25, 0]})");
  auto data = nlohmann::json::parse(R"({"objects": [
    {"name": "Ground", "components": [{"type": "SpriteRenderer", "sprite": "ground",
      "drawMode": "Tiled", "size": [10, 1], "sortingOrder": -2, "flipX": true}]},
    {"name": "Sky", "components": [{"type": "MeshRenderer", "material": "sky"}]},
    {"name": "Score", "components": [{"type": "TextMesh", "text": "Score :0",
      "anchor": "MiddleCenter", "fontStyle": "Bold", "color": "#ffcc00"}]},
    {"name": "Eye", "components": [{"type": "Camera",
      "orthographicSize": 6.5, "backgroundColor": [0, 0, 0], "depth": -1}]}]})");
  BuildResult built = SceneLoader(scene.world).BuildScene(data, "level.json");
  ASSERT_TRUE(built.ok()) << built.error;
  for (Object* root : built.roots) scene.world.Awaken(*root);

  auto* ground = scene.world.Find("Ground")->GetComponent<SpriteRenderer>();
  ASSERT_NE(ground->sprite, nullptr);
  EXPECT_EQ(ground->sprite->name, "ground");
  // 64 by 32 pixels at 32 pixels per unit is 2 by 1. The renderer's own size of 10 by 1 in the
  // scene does not alter the sprite.
  EXPECT_EQ(ground->sprite->worldSize(), (Vec2{2, 1}));
  EXPECT_EQ(ground->sprite->pivot, (Vec2{0.5f, 0}));
  EXPECT_EQ(ground->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(ground->sortingOrder, -2);
  auto* sky = scene.world.Find("Sky")->GetComponent<MeshRenderer>();
  ASSERT_NE(sky->material, nullptr);
  // The file gives three numbers, and the missing alpha is filled in as 1.
  EXPECT_EQ(sky->material->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(sky->material->GetTextureOffset("_MainTex"), (Vec2{0.25f, 0}));
  auto* score = scene.world.Find("Score")->GetComponent<TextMesh>();
  EXPECT_EQ(score->anchor, TextAnchor::MiddleCenter);
  EXPECT_EQ(score->fontStyle, FontStyle::Bold);
  auto* eye = scene.world.Find("Eye")->GetComponent<Camera>();
  EXPECT_EQ(eye->orthographicSize, 6.5f);
  EXPECT_EQ(eye->depth, -1);

  // The scene dump writes resources back by name.
  std::string dump = scene.world.Dump().dump();
  // dump() without an indent writes no spaces, so the fragments must have none after the colon.
  // Finding the bare name also shows that the sprite is not written out in full.
  EXPECT_NE(dump.find(R"("sprite":"ground")"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("material":"sky")"), std::string::npos) << dump;
  EXPECT_NE(dump.find(R"("anchor":"MiddleCenter")"), std::string::npos) << dump;
}

// Covers failures at different depths: the component's own field, a metadata file beside a
// picture, and a texture named inside a material file, where the error gives that file and the
// path within it.
TEST(RenderTypes, BadRenderDataIsALoadErrorAtItsPath) {
  struct Case {
    std::string name;
    // In these brace lists a list of pairs that each start with a string becomes a JSON object,
    // hence the doubled braces around a single pair such as the inline material's colour.
    nlohmann::json component;
    std::string expected;  // a fragment of the error
  };
  const std::vector<Case> cases = {
      {"missing sprite",
       {{"type", "SpriteRenderer"}, {"sprite", "nope"}},
       "/objects/0/components/0/sprite: no sprite named 'nope'"},
      {"sprite name reaching outside",
       {{"type", "SpriteRenderer"}, {"sprite", "../ball"}},
       "no sprite named '../ball'"},
      {"sprite with broken metadata",
       {{"type", "SpriteRenderer"}, {"sprite", "badmeta"}},
       "pixelsPerUnit must be a number above 0"},
      {"missing material",
       {{"type", "MeshRenderer"}, {"material", "nope"}},
       "/objects/0/components/0/material: no material named 'nope'"},
      {"material file naming a missing texture",
       {{"type", "MeshRenderer"}, {"material", "lost"}},
       "lost.json: /texture: no texture named 'gone'"},
      {"inline material with a bad colour",
       {{"type", "MeshRenderer"}, {"material", {{"color", "blue"}}}},
       "/material/color"},
      {"unknown draw mode",
       {{"type", "SpriteRenderer"}, {"drawMode", "Wavy"}},
       "expected one of Simple|Sliced|Tiled"},
      {"unknown anchor",
       {{"type", "TextMesh"}, {"anchor", "Middle"}},
       "expected one of UpperLeft|UpperCenter"},
  };
  for (const Case& c : cases) {
    RenderScene scene;
    // This broken metadata and the material file below are written for every case, but they matter
    // only to the case that names them. The names nope and gone are never written, so looking them
    // up must fail.
    scene.SolidPicture("badmeta", 8, 8, kRed, {{"pixelsPerUnit", 0}});
    scene.WriteFile("materials/lost.json", R"({"texture": "gone"})");
    BuildResult built = SceneLoader(scene.world).BuildScene(OneObject(c.component), "bad.json");
    EXPECT_FALSE(built.ok()) << c.name;
    EXPECT_NE(built.error.find(c.expected), std::string::npos) << c.name << ": " << built.error;
    // A failed build must leave nothing behind in the world, not even the object whose component
    // was bad.
    EXPECT_EQ(scene.world.Find("Thing"), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace engine
