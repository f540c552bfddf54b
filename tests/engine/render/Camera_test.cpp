/*
 * Checks how the orthographic camera maps between world units and screen pixels, and which camera
 * counts as the main one. Two tests run over the same table of views, giving each its own scene
 * and screen size, and compare computed points, round trips in both directions and rays. Another
 * leaves out the render scene to show the screen size assumed without it, and the last builds bare
 * worlds with differently tagged and switched cameras.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include "RenderScene.h"

namespace engine {
namespace {

using test::RenderScene;

struct ViewCase {
  int width, height;
  float orthographicSize;
  Vec3 cameraPosition;
};

// The level cameras: the design screen and a 4:3 one, plain and fitted (a larger size, raised).
const std::vector<ViewCase> kViews = {
    {1280, 800, 5, {0, 0, -10}},     {1280, 800, 5.8333f, {12.5f, 0.8333f, -10}},
    {1024, 768, 5, {0, 0, -10}},     {1024, 768, 5.8333f, {-3, 0.8333f, -10}},
    {1024, 768, 2, {100, -50, -20}},
};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(Camera, ProjectionRoundTripsAtTheRealScreenSize) {
  for (const ViewCase& v : kViews) {
    RenderScene scene(v.width, v.height);
    Camera& cam = *scene.camera;
    cam.orthographicSize = v.orthographicSize;
    cam.transform().localPosition = v.cameraPosition;
    std::string label = std::to_string(v.width) + "x" + std::to_string(v.height) + " size " +
                        std::to_string(v.orthographicSize);
    // Screen z is the distance in front of the camera, not world z: points at eye.z + 10 must come
    // back with 10.
    Vec3 eye = v.cameraPosition;
    // The float comes first, so the division is not an integer one. At size 5 on 1280x800 this
    // gives 5 * 1280 / 800 = 8 units, on 1024x768 about 6.67.
    float halfWidth = v.orthographicSize * v.width / v.height;

    // The view spans orthographicSize up and down and follows the screen's aspect sideways.
    ExpectNear(cam.WorldToScreenPoint(eye + Vec3{0, 0, 10}), {v.width / 2.0f, v.height / 2.0f, 10},
               1e-3f, label + " centre");
    ExpectNear(cam.WorldToScreenPoint(eye + Vec3{-halfWidth, -v.orthographicSize, 10}), {0, 0, 10},
               1e-2f, label + " bottom left");
    ExpectNear(cam.WorldToScreenPoint(eye + Vec3{halfWidth, v.orthographicSize, 10}),
               {float(v.width), float(v.height), 10}, 1e-2f, label + " top right");

    for (Vec3 p : {Vec3{1.5f, -2.25f, 0}, Vec3{-7, 3, 4}, eye + Vec3{0.3f, 0.1f, 1}}) {
      ExpectNear(cam.ScreenToWorldPoint(cam.WorldToScreenPoint(p)), p, 1e-3f, label + " world");
    }
    // The error is now measured in pixels, hence the looser 1e-2: in these views one world unit
    // spans about 66 to 192 of them.
    for (Vec3 s : {Vec3{0, 0, 10}, Vec3{float(v.width), float(v.height), 0.5f}, Vec3{17, 611, 3}}) {
      ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(s)), s, 1e-2f, label + " screen");
    }
  }
}

TEST(Camera, WithoutARenderSystemTheDesignScreenIsAssumed) {
  World world;
  Camera* cam = world.CreateObject("Eye").AddComponent<Camera>();
  EXPECT_EQ(cam->pixelWidth(), 1280);
  EXPECT_EQ(cam->pixelHeight(), 800);
  // 800 pixels over a height of 2 * 5 units make 80 pixels per unit, so x = 5 lies 400 to the
  // right of the centre at 640. This rests on the camera's defaults, size 5 and a place at the
  // origin.
  ExpectNear(cam->WorldToScreenPoint({5, 0, 0}), {640 + 5 * 80, 400, 0}, 1e-3f, "right edge");
}

TEST(Camera, ScreenPointToRayStartsOnTheNearPlaneAndLooksAlongZ) {
  for (const ViewCase& v : kViews) {
    RenderScene scene(v.width, v.height);
    Camera& cam = *scene.camera;
    cam.orthographicSize = v.orthographicSize;
    cam.transform().localPosition = v.cameraPosition;
    // A ray through the pixel where a world point is drawn passes over that point.
    for (Vec3 target : {Vec3{2, 1, 0}, Vec3{-4.5f, -3, 2}}) {
      Vec3 screen = cam.WorldToScreenPoint(target);
      // Only x and y go in, so the target's depth is lost and the ray has to start on the near
      // plane instead.
      Ray ray = cam.ScreenPointToRay(screen.xy());
      EXPECT_EQ(ray.direction, (Vec3{0, 0, 1}));
      ExpectNear(ray.origin, {target.x, target.y, v.cameraPosition.z + cam.nearClipPlane}, 1e-3f,
                 "ray origin");
      // The direction has length 1 along z, so the difference in z is the distance to travel along
      // the ray.
      ExpectNear(ray.GetPoint(target.z - ray.origin.z), target, 1e-3f, "ray reaches the point");
    }
  }
}

TEST(Camera, MainIsTheEnabledCameraOnAnActiveObjectTaggedMainCamera) {
  struct Eye {
    bool tagged, active, enabled;
  };
  struct Case {
    std::string name;
    std::vector<Eye> eyes;
    int expected;  // index into eyes, -1 for none
  };
  const std::vector<Case> cases = {
      {"the tagged one, not the first", {{false, true, true}, {true, true, true}}, 1},
      {"first of two tagged", {{true, true, true}, {true, true, true}}, 0},
      {"inactive object skipped", {{true, false, true}, {true, true, true}}, 1},
      {"disabled camera skipped", {{true, true, false}, {true, true, true}}, 1},
      {"none tagged", {{false, true, true}}, -1},
  };
  for (const Case& c : cases) {
    // A new world per case keeps the cameras of earlier cases out of the search.
    World world;
    std::vector<Camera*> cams;
    for (const Eye& e : c.eyes) {
      Object& o = world.CreateObject("Eye");
      if (e.tagged) o.tag = "MainCamera";
      // The pointers are kept in the order of eyes, so expected can index them directly.
      cams.push_back(o.AddComponent<Camera>());
      cams.back()->SetEnabled(e.enabled);
      o.SetActive(e.active);
    }
    EXPECT_EQ(Camera::Main(world), c.expected < 0 ? nullptr : cams[c.expected]) << c.name;
  }
}

}  // namespace
}  // namespace engine
