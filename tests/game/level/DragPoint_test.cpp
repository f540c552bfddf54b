/*
 * Drives the launcher's drag handle with scripted pointer input and checks its place after each
 * frame. The steps form one continuous gesture sequence, so each relies on the pointer state left
 * by the one before and their order matters.
 */
#include "game/level/DragPoint.h"

#include <gtest/gtest.h>

#include "tests/game/level/LauncherRig.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class DragPointTest : public launchertest::LauncherTest {};

TEST_F(DragPointTest, HandleJumpsUnderThePressFollowsWhileHeldAndStaysWhereReleased) {
  enum class Act { Press, Move, Release, Hover };
  struct Step {
    Act act;
    Vec2 pointer;  // world point under the pointer
    Vec3 handle;   // where the handle is after the frame
  };
  const std::vector<Step> steps = {
      {Act::Press, {1, 2}, {1, 2, 0}},        {Act::Move, {2, -1}, {2, -1, 0}},
      {Act::Move, {-4, 3.5f}, {-4, 3.5f, 0}}, {Act::Release, {-4, 3.5f}, {-4, 3.5f, 0}},
      {Act::Hover, {4, 4}, {-4, 3.5f, 0}},    {Act::Press, {-1, 0}, {-1, 0, 0}},
  };
  Frames(2);
  EXPECT_EQ(handle->transform().position(), kLaunchPoint);  // the launcher put it there
  for (const Step& s : steps) {
    const Vec2 p = PixelOf(s.pointer);
    switch (s.act) {
      case Act::Press:
        input_->PointerDown(p.x, p.y);
        break;
      // Move and Hover feed the same input; only the press or release before them decides whether
      // the handle follows. After the release at (-4, 3.5), hovering to (4, 4) leaves it there,
      // until the press at (-1, 0) fetches it.
      case Act::Move:
      case Act::Hover:
        input_->PointerMove(p.x, p.y);
        break;
      case Act::Release:
        input_->PointerUp();
        break;
    }
    Frames(1);
    const Vec3 at = handle->transform().position();
    EXPECT_NEAR(at.x, s.handle.x, 1e-4) << "step to " << s.pointer.x << ", " << s.pointer.y;
    EXPECT_NEAR(at.y, s.handle.y, 1e-4) << "step to " << s.pointer.x << ", " << s.pointer.y;
    EXPECT_NEAR(at.z, s.handle.z, 1e-4);
  }
}

}  // namespace
