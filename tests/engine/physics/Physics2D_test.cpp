// Point and ray queries as game code asks them: what lies under the finger, on which layers.
#include "engine/physics/Physics2D.h"

#include <limits>
#include <optional>
#include <string>

#include "engine/physics/PolygonCollider2D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using engine::Physics2D;
using engine::Vec2;

namespace {

class Physics2DTest : public kstest::PhysicsTest {
 protected:
  // A layout of static pieces, made fresh for each case:
  //   "Crate" box 2x2 at (0, 0), layer 0
  //   "Coin" circle r 0.5 at (4, 0), layer 5, a trigger
  //   "Low" box 2x2 at (8, 0), layer 0, and "High" box 2x2 at (8, 0), layer 9, made after it
  //   "Hidden" box at (12, 0), inactive
  //   "Ell" L-shaped outline around (16, 0): the notch at its top right is empty
  void SetUp() override {
    PhysicsTest::SetUp();
    Piece("Crate", {0, 0}, 0).AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    auto* coin = Piece("Coin", {4, 0}, 5).AddComponent<engine::CircleCollider2D>();
    coin->isTrigger = true;
    Piece("Low", {8, 0}, 0).AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    Piece("High", {8, 0}, 9).AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    Object& hidden = Piece("Hidden", {12, 0}, 0);
    hidden.AddComponent<engine::BoxCollider2D>();
    hidden.SetActive(false);
    Piece("Ell", {16, 0}, 0).AddComponent<engine::PolygonCollider2D>()->points = {
        {-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}};
  }
  Object& Piece(const char* name, Vec2 at, int layer) {
    Object& o = world().CreateObject(name);
    o.transform().localPosition = engine::Vec3(at);
    o.layer = layer;
    return o;
  }
  static std::string NameOf(const engine::Collider2D* c) { return c ? c->object().name : "none"; }
};

TEST_F(Physics2DTest, OverlapPointFindsTheColliderThereOnTheMasksLayers) {
  struct Case {
    Vec2 point;
    int mask;
    std::string expected;
  };
  const Case cases[] = {
      {{0.9f, 0.9f}, engine::kAllLayers, "Crate"},
      {{1.1f, 0}, engine::kAllLayers, "none"},
      {{4, 0.4f}, engine::kAllLayers, "Coin"},  // triggers count
      {{4, 0.4f}, ~(1 << 5), "none"},
      {{4, 0.4f}, 1 << 5, "Coin"},
      {{0, 0}, 1 << 5, "none"},
      {{8, 0}, engine::kAllLayers, "Low"},  // the one made first
      {{8, 0}, 1 << 9, "High"},
      {{12, 0}, engine::kAllLayers, "none"},  // inactive
      {{15.5f, 0.5f}, engine::kAllLayers, "Ell"},
      {{16.5f, -0.5f}, engine::kAllLayers, "Ell"},
      {{16.5f, 0.5f}, engine::kAllLayers, "none"},  // in the notch
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameOf(Physics2D::OverlapPoint(world(), c.point, c.mask)), c.expected)
        << "at (" << c.point.x << ", " << c.point.y << ") mask " << c.mask;
  EXPECT_EQ(Physics2D::OverlapPointAll(world(), {8, 0}).size(), 2u);
}

TEST_F(Physics2DTest, ObjectsMadeThisFrameAndMovedByCodeAreFoundAtOnce) {
  Object& fresh = Piece("Fresh", {30, 0}, 0);
  fresh.AddComponent<engine::BoxCollider2D>();
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(world(), {30, 0})), "Fresh");
  fresh.transform().SetPosition({40, 0, 0});
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(world(), {30, 0})), "none");
  EXPECT_EQ(NameOf(Physics2D::OverlapPoint(world(), {40, 0})), "Fresh");
}

TEST_F(Physics2DTest, RaycastFindsTheNearestHitOnTheMasksLayers) {
  struct Case {
    std::string name;
    Vec2 origin, direction;
    float distance;
    int mask;
    std::string expected;
    float expectedDistance;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"nearest of a row", {-5, 0}, {1, 0}, inf, engine::kAllLayers, "Crate", 4},
      {"past a masked crate", {-5, 0}, {1, 0}, inf, 1 << 5, "Coin", 8.5f},
      {"too short", {-5, 0}, {1, 0}, 3.5f, engine::kAllLayers, "none", 0},
      {"unnormalised direction", {0, 5}, {0, -10}, 10, engine::kAllLayers, "Crate", 4},
      {"zero direction at a point", {8, 0.5f}, {0, 0}, inf, 1 << 9, "High", 0},
      {"zero direction in empty space", {2, 5}, {0, 0}, inf, engine::kAllLayers, "none", 0},
      {"starting inside", {0, 0}, {1, 0}, 1, engine::kAllLayers, "Crate", 0},
      {"missing everything", {-5, 5}, {1, 0}, inf, engine::kAllLayers, "none", 0},
  };
  for (const Case& c : cases) {
    auto hit = Physics2D::Raycast(world(), c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit ? hit->collider : nullptr), c.expected) << c.name;
    if (hit) {
      EXPECT_NEAR(hit->distance, c.expectedDistance, 1e-3) << c.name;
    }
  }
}

}  // namespace
