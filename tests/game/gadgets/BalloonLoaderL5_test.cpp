#include "game/gadgets/BalloonLoaderL5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "tests/game/gadgets/MoverRig.h"

namespace {

using engine::Object;
using engine::Vec3;

class BalloonLoaderL5Test : public kstest::MoverRig {};

// The line may be drawn either way round; the balloons spread over it all the same, at point1's
// height and depth, never beyond either end, from all four balloon templates.
TEST_F(BalloonLoaderL5Test, PlacesBalloonsAlongTheLineWhicheverEndIsRight) {
  for (bool point1OnTheRight : {false, true}) {
    SCOPED_TRACE(point1OnTheRight ? "point1 on the right" : "point1 on the left");
    Fresh();
    auto& spawner = Gadget<game::BalloonLoaderL5>("Balloons");
    Object& a = world().CreateObject("A");
    Object& b = world().CreateObject("B");
    a.transform().localPosition = point1OnTheRight ? Vec3{6, 1, 2} : Vec3{-4, 1, 2};
    b.transform().localPosition = point1OnTheRight ? Vec3{-4, 7, 9} : Vec3{6, 7, 9};
    spawner.point1 = &a;
    spawner.point2 = &b;
    Frames(1);  // it starts
    Seconds(80);
    auto balloons = Copies("BalloonS*");
    ASSERT_EQ(balloons.size(), 80u);
    float low = 100, high = -100;
    std::set<std::string> kinds;
    for (Object* balloon : balloons) {
      const Vec3 p = balloon->transform().position();
      EXPECT_FLOAT_EQ(p.y, 1);
      EXPECT_FLOAT_EQ(p.z, 2);
      low = std::min(low, p.x);
      high = std::max(high, p.x);
      kinds.insert(balloon->name);
    }
    EXPECT_GE(low, -4);
    EXPECT_LE(high, 6);
    EXPECT_LT(low, -3) << "spread over the whole line";
    EXPECT_GT(high, 5);
    EXPECT_EQ(kinds, (std::set<std::string>{"BalloonS1(Clone)", "BalloonS2(Clone)",
                                            "BalloonS3(Clone)", "BalloonS4(Clone)"}));
  }
}

}  // namespace
