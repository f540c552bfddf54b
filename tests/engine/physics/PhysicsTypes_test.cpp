// The physics components as level data writes them: every field by its name, references to
// other bodies, and mistakes reported where they are.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/SceneLoader.h"
#include "engine/physics/SpringJoint2D.h"
#include "tests/engine/physics/PhysicsTest.h"

using engine::Object;
using nlohmann::json;

namespace {

// Feeds JSON scenes through the scene loader into the test world and checks what comes out the
// other end. A scene that loads is woken root by root and stepped, then read back from three
// sides: component fields, the live Box2D bodies and the dumped JSON. A scene with a mistake must
// be refused whole, with the JSON path of the bad value in the error text.
class PhysicsTypes : public kstest::PhysicsTest {
 protected:
  // The result is handed back with its error untouched, so a test decides for itself whether a
  // failed build is what it wanted.
  engine::BuildResult Build(const json& scene) {
    engine::BuildResult r = engine::SceneLoader(world()).BuildScene(scene, "test.json");
    for (Object* root : r.roots) world().Awaken(*root);
    return r;
  }
};

TEST_F(PhysicsTypes, ASceneFromDataSimulatesAsWritten) {
  json scene = json::parse(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5],
     "components": [{"type": "BoxCollider2D", "size": [40, 1], "friction": 0.9}]},
    {"name": "Net", "layer": 4, "position": [6, 1],
     "components": [{"type": "BoxCollider2D", "isTrigger": true, "offset": [0, 0.5]}]},
    {"name": "Ball", "position": [0, 4],
     "components": [
       {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0.5, "linearDrag": 0.1,
        "angularDrag": 0.2, "bullet": true, "fixedRotation": true},
       {"type": "CircleCollider2D", "radius": 0.3, "bounciness": 0.2, "density": 4}]},
    {"name": "Lift", "position": [3, 0],
     "components": [{"type": "Rigidbody2D", "bodyType": "kinematic"},
                    {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]]}]},
    {"name": "Hook", "position": [0, 8],
     "components": [{"type": "SpringJoint2D", "connectedBody": "Ball", "distance": 3,
                     "autoConfigureDistance": false, "frequency": 4, "dampingRatio": 0.5}]},
    {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[-1, 9], [1, 9]]}]},
    {"name": "Button", "components": [{"type": "BoxCollider", "center": [0, 0, 1],
                                       "size": [2, 1, 0.5]}]},
    {"name": "Careless", "position": [-8, 2],
     "components": [{"type": "Rigidbody2D", "linearDrag": -1, "angularDrag": -2},
                    {"type": "BoxCollider2D", "friction": -1, "density": -3}]}
  ]})");
  engine::BuildResult built = Build(scene);
  ASSERT_TRUE(built.ok()) << built.error;
  Frames(1);

  auto& ball = Body(*world().Find("Ball"));
  // A circle of radius 0.3 at density 4 would weigh about 1.13, so reading 2 proves that the mass
  // field overrides the collider's density.
  EXPECT_FLOAT_EQ(ball.simulatedMass(), 2);
  EXPECT_FLOAT_EQ(ball.gravityScale, 0.5f);
  EXPECT_TRUE(ball.body()->IsBullet());
  EXPECT_TRUE(ball.body()->IsFixedRotation());
  EXPECT_FLOAT_EQ(ball.body()->GetLinearDamping(), 0.1f);
  EXPECT_EQ(Body(*world().Find("Lift")).bodyType, engine::BodyType::Kinematic);
  // The data sets only bodyType; isKinematic has to follow it.
  EXPECT_TRUE(Body(*world().Find("Lift")).isKinematic);
  auto* spring = world().Find("Hook")->GetComponent<engine::SpringJoint2D>();
  EXPECT_EQ(spring->connectedBody.Get(), &ball);
  EXPECT_TRUE(spring->isConnected());
  // The net stands at y = 1 with its box raised by 0.5, so it covers 1 to 2 and the point at 1.9
  // is inside. Without the offset the box would end at 1.5 and miss it. The mask 1 << 4 picks
  // layer 4.
  EXPECT_EQ(engine::PhysicsSystem::Of(world()).OverlapPoint({6, 1.9f}, 1 << 4),
            world().Find("Net")->GetComponent<engine::Collider2D>());

  Frames(60);  // values Box2D would abort on are tamed, not passed on
  // Careless starts at y = 2, so being lower means it still falls. A NaN position fails here too,
  // because no comparison with NaN is true.
  EXPECT_LT(Pos(*world().Find("Careless")).y, 2);

  json dumped = world().Dump();
  std::string text = dumped.dump();
  // The fragments have no spaces because dump() without an indent writes compact JSON. A reference
  // is written back as the name of its object.
  for (const char* fragment : {"\"bodyType\":\"kinematic\"", "\"connectedBody\":\"Ball\"",
                               "\"isTrigger\":true", "\"radius\":0.3"})
    EXPECT_NE(text.find(fragment), std::string::npos) << fragment;
}

TEST_F(PhysicsTypes, MistakesNameTheFieldAndWhatIsWrong) {
  struct Case {
    json component;
    std::string expectedPath, expectedProblem;
  };
  // Indices in the paths count from zero: the second polygon point has one coordinate, so the
  // error belongs to points/1.
  const Case cases[] = {
      {{{"type", "Rigidbody2D"}, {"bodyType", "floating"}},
       "/objects/0/components/0/bodyType",
       "expected \"dynamic\", \"kinematic\" or \"static\""},
      {{{"type", "CircleCollider2D"}, {"radius", "big"}},
       "/objects/0/components/0/radius",
       "expected a number"},
      {{{"type", "PolygonCollider2D"}, {"points", {{0, 0}, {1}}}},
       "/objects/0/components/0/points/1",
       ""},
      {{{"type", "SpringJoint2D"}, {"connectedBody", "Nobody"}},
       "/objects/0/components/0/connectedBody",
       ""},
  };
  for (const Case& c : cases) {
    json scene = {{"objects", {{{"name", "Thing"}, {"components", {c.component}}}}}};
    engine::BuildResult built = Build(scene);
    EXPECT_FALSE(built.ok());
    EXPECT_NE(built.error.find(c.expectedPath), std::string::npos) << built.error;
    EXPECT_NE(built.error.find(c.expectedProblem), std::string::npos) << built.error;
    // The cases share one world, so an object left by one case would still be found in the next.
    EXPECT_EQ(world().Find("Thing"), nullptr) << "a refused scene leaves nothing behind";
  }
}

}  // namespace
