// Local and world poses through a parent chain, and reparenting.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using engine::Vec3;

namespace {

// Rotated poses go through float sine and cosine, so results such as a 0 or a 1 come out slightly
// off and are compared within this margin.
constexpr float kTolerance = 1e-4f;

void ExpectNear(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, kTolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, kTolerance) << what;
}

// The local half of a transform. Rotation is in degrees, counter-clockwise: under a parent turned
// 90, a child at (1, 0, 0) ends up at (0, 1, 0).
struct Pose {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

void Apply(Object& o, const Pose& p) {
  o.transform().localPosition = p.position;
  o.transform().localRotation = p.rotation;
  o.transform().localScale = p.scale;
}

// A parent and child given by local poses, with the world values the child must then report. The
// point is scaled first, then rotated, then moved: with a parent at (10, 0, 0), turned 90 and
// scaled 2, the child's (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0). Rotations
// add up, 90 - 45 = 45, and scales multiply.
struct ChainCase {
  const char* name;
  Pose parent;
  Pose child;
  Vec3 childWorld;
  float childRotation;
  Vec3 childScale;
  // gtest names the failing case by it instead of dumping bytes.
  friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class TransformChain : public kstest::WorldTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(TransformChain, WorldPoseComposesTheParentAndMapsBack) {
  const ChainCase& c = GetParam();
  Object& parent = world().CreateObject("Parent");
  Object& child = world().CreateObject("Child", &parent);
  Apply(parent, c.parent);
  Apply(child, c.child);
  const auto& t = child.transform();
  ExpectNear(t.position(), c.childWorld, "world position");
  EXPECT_NEAR(t.rotation(), c.childRotation, kTolerance);
  ExpectNear(t.lossyScale(), c.childScale, "world scale");
  ExpectNear(parent.transform().InverseTransformPoint(t.position()), c.child.position,
             "mapped back into the parent");

  // Setting the world values back must land on the same local ones.
  const Pose local{t.localPosition, t.localRotation, t.localScale};
  // The reference t sees the transform change under these setters, so the expected local values
  // were copied into a Pose beforehand. Comparing with t itself would prove nothing.
  child.transform().SetPosition(c.childWorld);
  child.transform().SetRotation(c.childRotation);
  ExpectNear(child.transform().localPosition, local.position, "local position after SetPosition");
  EXPECT_NEAR(child.transform().localRotation, local.rotation, kTolerance);
}

const ChainCase kChains[] = {
    {"Translated", {{1, 2, 0}, 0, {1, 1, 1}}, {{3, 4, 1}, 0, {1, 1, 1}}, {4, 6, 1}, 0, {1, 1, 1}},
    {"Rotated", {{0, 0, 0}, 90, {1, 1, 1}}, {{1, 0, 0}, 10, {1, 1, 1}}, {0, 1, 0}, 100, {1, 1, 1}},
    {"Scaled", {{0, 0, 0}, 0, {2, 3, 1}}, {{1, 1, 2}, 0, {2, 1, 1}}, {2, 3, 2}, 0, {4, 3, 1}},
    {"ScaleThenRotateThenTranslate",
     {{10, 0, 0}, 90, {2, 2, 1}},
     {{1, 0, 0}, -45, {1, 1, 1}},
     {10, 2, 0},
     45,
     {2, 2, 1}},
    {"Mirrored", {{5, 0, 0}, 0, {-1, 1, 1}}, {{2, 1, 0}, 0, {1, 1, 1}}, {3, 1, 0}, 0, {-1, 1, 1}},
};

// The name becomes the suffix of the test's name, so gtest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Transform, TransformChain, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

class Transform : public kstest::WorldTest {};

TEST_F(Transform, SetParentKeepsTheWorldPoseOrTheLocalOneAsAsked) {
  Object& from = world().CreateObject("From");
  Apply(from, {{1, 1, 0}, 30, {1, 1, 1}});
  Object& to = world().CreateObject("To");
  Apply(to, {{-4, 2, 0}, -90, {2, 0.5f, 1}});

  for (bool stays : {true, false}) {
    // Each pass needs its own object, since the previous one already hangs under "To".
    Object& moved = world().CreateObject("Moved", &from);
    Apply(moved, {{2, 0, 0}, 15, {1, 1, 1}});
    const Vec3 worldBefore = moved.transform().position();
    const float rotationBefore = moved.transform().rotation();
    moved.transform().SetParent(&to, stays);
    if (stays) {
      ExpectNear(moved.transform().position(), worldBefore, "world position kept");
      EXPECT_NEAR(moved.transform().rotation(), rotationBefore, kTolerance);
      // The new parent is scaled 2 by 0.5 while the old one was not scaled, so a world scale of 1
      // can only survive if the local scale is worked out afresh.
      ExpectNear(moved.transform().lossyScale(), {1, 1, 1}, "world scale kept");
    } else {
      ExpectNear(moved.transform().localPosition, {2, 0, 0}, "local position kept");
      EXPECT_NEAR(moved.transform().localRotation, 15, kTolerance);
    }
  }
}

TEST_F(Transform, ReparentingKeepsRootsAndChildListsInStep) {
  Object& a = world().CreateObject("A");
  Object& b = world().CreateObject("B");
  Object& c = world().CreateObject("C", &a);
  auto names = [](const std::vector<Object*>& objects) {
    std::vector<std::string> out;
    for (Object* o : objects) out.push_back(o->name);
    return out;
  };
  EXPECT_EQ(names(world().RootObjects()), (std::vector<std::string>{"A", "B"}));

  b.transform().SetParent(&c);
  EXPECT_EQ(names(world().RootObjects()), (std::vector<std::string>{"A"}));
  EXPECT_EQ(a.FindChild("C/B"), &b);

  // A null parent turns the object into a root. It joins at the end of the roots and takes its own
  // children along, so B stays under C.
  c.transform().SetParent(nullptr);
  EXPECT_EQ(names(world().RootObjects()), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(a.transform().children().empty());
  EXPECT_EQ(c.transform().children(), (std::vector<Object*>{&b}));

  // A loop would make an object its own ancestor: refused, nothing moves.
  c.transform().SetParent(&b);
  // The refusal leaves C a root, as it was before the call, and reports itself only through the
  // log.
  EXPECT_EQ(c.transform().parent(), nullptr);
  EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "SetParent"));
}

TEST_F(Transform, ZeroScaleMapsBackToZeroInsteadOfInfinity) {
  Object& flat = world().CreateObject("Flat");
  // Mapping back divides by the scale, and x has none to divide by. The result there must be 0,
  // while y, with scale 1, still comes back as 4.
  flat.transform().localScale = {0, 1, 1};
  Vec3 local = flat.transform().InverseTransformPoint({3, 4, 0});
  EXPECT_EQ(local.x, 0);
  EXPECT_EQ(local.y, 4);
}

}  // namespace
