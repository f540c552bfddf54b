// Dragging level objects with the pointer: tack and candy bodies hang on a spring that pulls them
// toward the pointer, a body-less tack is carried exactly under it, and a tack stays where it is
// let go while a candy falls again.
#include "game/level/Drag.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "tests/game/level/CameraLevel.h"

using engine::Object;
using engine::Vec3;

namespace {

// The camera at the origin sees 5 units above and below: 80 pixels a unit on 1280 x 800, the
// world origin at the screen centre. Fed pointer positions are top-left pixels.
float PixelX(float worldX) { return 640 + 80 * worldX; }
float PixelY(float worldY) { return 400 - 80 * worldY; }

class DragTest : public kstest::CameraLevel {
 protected:
  game::Drag& MakeDrag(bool forTouchScreen) {
    Object& camera = world().CreateObject("Main Camera");
    camera.tag = "MainCamera";
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    drag_ = camera.AddComponent<game::Drag>();
    drag_->forTouchScreen = forTouchScreen;
    Frames(1);
    return *drag_;
  }

  // A 1 x 1 box at (x, y); with a body it hangs still (kinematic) until grabbed.
  Object& Box(const std::string& tag, float x, float y, bool withBody) {
    Object& box = world().CreateObject(tag + "Box");
    box.tag = tag;
    box.transform().SetPosition({x, y, 0});
    if (withBody) box.AddComponent<engine::Rigidbody2D>()->isKinematic = true;
    box.AddComponent<engine::BoxCollider2D>();
    return box;
  }

  void Press(float worldX, float worldY, bool secondary) {
    if (secondary)
      input_->SecondaryDown(PixelX(worldX), PixelY(worldY));
    else
      input_->PointerDown(PixelX(worldX), PixelY(worldY));
  }
  void MoveTo(float worldX, float worldY) { input_->PointerMove(PixelX(worldX), PixelY(worldY)); }
  void Lift(bool secondary) {
    if (secondary)
      input_->SecondaryUp();
    else
      input_->PointerUp();
  }

  game::Drag* drag_ = nullptr;
};

TEST_F(DragTest, APressOnEmptySpaceMovesOnlyTheDragger) {
  MakeDrag(true);
  Object& tack = Box("tack", 3, 0, true);
  Press(-2, 1, false);
  Frames(10);

  ASSERT_TRUE(drag_->dragger);
  EXPECT_EQ(drag_->dragger->name, "dragger");
  EXPECT_EQ(drag_->dragger->transform().position(), Vec3(-2, 1, -1));
  EXPECT_FALSE(drag_->dragging);
  EXPECT_FALSE(drag_->movingTransform);
  EXPECT_EQ(tack.transform().position(), Vec3(3, 0, 0));
}

struct SpringCase {
  const char* name;
  const char* tag;
  bool fallsAfterRelease;
};

class DragSpringTest : public DragTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(DragSpringTest, PullsTheBodyOnTheSpringAndLetsGoByKind) {
  const SpringCase& c = GetParam();
  MakeDrag(true);
  Object& box = Box(c.tag, 0, 0, true);
  auto* body = box.GetComponent<engine::Rigidbody2D>();

  Press(0, 0, false);
  Frames(2);
  ASSERT_TRUE(drag_->dragging);
  EXPECT_FALSE(body->isKinematic);
  for (int i = 1; i <= 30; ++i) {  // half a second to pull it 3 units right
    MoveTo(0.1f * i, 0);
    Frames(1);
  }
  Seconds(1);
  EXPECT_GT(box.transform().position().x, 1.5f);

  Lift(false);
  Frames(1);
  EXPECT_FALSE(drag_->dragging);
  EXPECT_FALSE(drag_->springJoint->isConnected());
  EXPECT_EQ(drag_->connectedRB.Get(), body);  // remembered after the release
  const Vec3 letGo = box.transform().position();
  Seconds(0.5);
  EXPECT_EQ(body->isKinematic, !c.fallsAfterRelease);
  if (c.fallsAfterRelease)
    EXPECT_LT(box.transform().position().y, letGo.y - 0.5f);
  else
    EXPECT_EQ(box.transform().position(), letGo);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DragSpringTest,
                         ::testing::Values(SpringCase{"TackStaysPut", "tack", false},
                                           SpringCase{"CandyFalls", "candy", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DragTest, ABodilessTackIsCarriedExactlyUnderThePointer) {
  MakeDrag(true);
  Object& tack = Box("tack", 1, 1, false);
  Press(1.2f, 0.9f, false);
  Frames(1);
  EXPECT_EQ(tack.transform().position(), Vec3(1.2f, 0.9f, -1));
  EXPECT_TRUE(drag_->movingTransform);

  MoveTo(-4, -3);  // far off in one frame: still the same tack
  Frames(1);
  EXPECT_EQ(tack.transform().position(), Vec3(-4, -3, -1));

  Lift(false);
  Frames(1);
  MoveTo(2, 2);
  Frames(2);
  EXPECT_EQ(tack.transform().position(), Vec3(-4, -3, -1));
  EXPECT_FALSE(drag_->movingTransform);
  EXPECT_FALSE(drag_->hitObject);
}

TEST_F(DragTest, ObjectsOfOtherKindsAreNotGrabbed) {
  MakeDrag(true);
  Object& box = Box("Untagged", 0, 0, true);
  Object& wall = Box("Untagged", 3, 0, false);
  Press(0, 0, false);
  Frames(5);
  MoveTo(3, 0);
  Frames(5);
  EXPECT_FALSE(drag_->dragging);
  EXPECT_EQ(box.transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(wall.transform().position(), Vec3(3, 0, 0));
}

TEST_F(DragTest, APressOnAControlGrabsNothing) {
  // A control right over the tack, as the pause button or a banner sits over the level.
  world().AddSystem(std::make_unique<engine::UiSystem>());
  Object& canvas = world().CreateObject("Canvas");
  canvas.AddComponent<engine::Canvas>();
  Object& button = world().CreateObject("PauseButton", &canvas);
  button.AddComponent<engine::RectTransform>();
  button.AddComponent<engine::UiImage>();
  MakeDrag(true);
  Object& tack = Box("tack", 0, 0, false);
  Press(0, 0, false);
  Frames(1);
  MoveTo(2, 1);
  Frames(1);
  EXPECT_EQ(tack.transform().position(), Vec3(0, 0, 0));
  EXPECT_FALSE(drag_->dragging);
}

struct ButtonCase {
  const char* name;
  bool forTouchScreen;
  bool secondaryButton;  // the press uses the secondary mouse button, else the primary pointer
  bool drags;
};

class DragButtonTest : public DragTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(DragButtonTest, OnlyTheConfiguredPointerDrags) {
  const ButtonCase& c = GetParam();
  MakeDrag(c.forTouchScreen);
  Object& tack = Box("tack", 0, 0, false);
  Press(0, 0, c.secondaryButton);
  Frames(1);
  MoveTo(2, 1);
  Frames(1);
  EXPECT_EQ(tack.transform().position(), c.drags ? Vec3(2, 1, -1) : Vec3(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Pointers, DragButtonTest,
    ::testing::Values(ButtonCase{"TouchByFinger", true, false, true},
                      ButtonCase{"TouchIgnoresSecondaryButton", true, true, false},
                      ButtonCase{"MouseBySecondaryButton", false, true, true},
                      ButtonCase{"MouseIgnoresPrimaryButton", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
