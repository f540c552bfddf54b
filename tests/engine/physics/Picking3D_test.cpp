// Picking with 3D rays: what a press on the menus and level pages lands on.
#include "engine/physics/Picking3D.h"

#include <string>

#include "engine/physics/BoxCollider.h"
#include "tests/support/WorldTest.h"

using engine::BoxCollider;
using engine::Object;
using engine::Ray;
using engine::Vec3;

namespace {

class Picking3D : public kstest::WorldTest {
 protected:
  // Boxes seen from a camera at z = -10 looking along +z:
  //   "Near" (0, 0, -1) and "Far" (0, 0, 2) one behind the other, Near on layer 3
  //   "Skipped" (5, 0, 0) on the layer rays skip by default
  //   "Bar" (10, 0, 0): size (1, 0.2, 1) stretched 4x along its x, turned 90 degrees: tall, thin
  //   "Off" (15, 0, 0) inactive and "Disabled" (20, 0, 0) with its collider switched off
  //   "Shifted" at (25, 0, 0) with its box centred 2 units up
  void SetUp() override {
    WorldTest::SetUp();
    Box("Near", {0, 0, -1}, 3);
    Box("Far", {0, 0, 2}, 0);
    Box("Skipped", {5, 0, 0}, engine::kIgnoreRaycastLayer);
    Object& bar = Box("Bar", {10, 0, 0}, 0);
    bar.GetComponent<BoxCollider>()->size = {1, 0.2f, 1};
    bar.transform().localScale = {4, 1, 1};
    bar.transform().localRotation = 90;
    Box("Off", {15, 0, 0}, 0).SetActive(false);
    Box("Disabled", {20, 0, 0}, 0).GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Shifted", {25, 0, 0}, 0).GetComponent<BoxCollider>()->center = {0, 2, 0};
  }
  Object& Box(const char* name, Vec3 at, int layer) {
    Object& o = world().CreateObject(name);
    o.transform().localPosition = at;
    o.layer = layer;
    o.AddComponent<BoxCollider>();
    return o;
  }
};

TEST_F(Picking3D, TheNearestBoxOnTheMaskIsHit) {
  struct Case {
    std::string name;
    Vec3 origin, direction;
    float maxDistance;
    int mask;
    std::string expected;  // "none" for no hit
    float distance;
    Vec3 normal;
  };
  const Vec3 ahead{0, 0, 1};
  const Case cases[] = {
      {"front box first", {0, 0, -10}, ahead, 100, engine::kAllLayers, "Near", 8.5f, {0, 0, -1}},
      {"masked front box", {0, 0, -10}, ahead, 100, ~(1 << 3), "Far", 11.5f, {0, 0, -1}},
      {"out of reach", {0, 0, -10}, ahead, 8, engine::kAllLayers, "none"},
      {"default mask skips", {5, 0, -10}, ahead, 100, engine::kDefaultRaycastLayers, "none"},
      {"asked for on purpose", {5, 0, -10}, ahead, 100, 1 << 2, "Skipped", 9.5f, {0, 0, -1}},
      {"turned bar, along it",
       {10, 1.9f, -10},
       ahead,
       100,
       engine::kAllLayers,
       "Bar",
       9.5f,
       {0, 0, -1}},
      {"turned bar, across it", {11.5f, 0, -10}, ahead, 100, engine::kAllLayers, "none"},
      {"from the side", {0, 0.3f, 2}, {-1, 0, 0}, 100, engine::kAllLayers, "none"},
      {"side into far",
       {-10, 0.3f, 2},
       {1, 0, 0},
       100,
       engine::kAllLayers,
       "Far",
       9.5f,
       {-1, 0, 0}},
      {"inactive", {15, 0, -10}, ahead, 100, engine::kAllLayers, "none"},
      {"disabled", {20, 0, -10}, ahead, 100, engine::kAllLayers, "none"},
      {"centre moved away", {25, 0, -10}, ahead, 100, engine::kAllLayers, "none"},
      {"centre moved here",
       {25, 2, -10},
       ahead,
       100,
       engine::kAllLayers,
       "Shifted",
       9.5f,
       {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = engine::Raycast(world(), Ray{c.origin, c.direction}, c.maxDistance, c.mask);
    ASSERT_EQ(hit ? hit->object->name : "none", c.expected);
    if (!hit) continue;
    EXPECT_EQ(hit->collider, hit->object->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit->distance, c.distance, 1e-4);
    Vec3 expectedPoint = c.origin + c.direction * c.distance;
    EXPECT_NEAR(Distance(hit->point, expectedPoint), 0, 1e-4);
    EXPECT_NEAR(Distance(hit->normal, c.normal), 0, 1e-4);
  }
}

}  // namespace
