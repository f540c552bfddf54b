// The gadget templates a designer places, loaded from the game's own content and generated art.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/Buzzer.h"
#include "game/gadgets/RopeAnimCont.h"
#include "game/gadgets/VelocityMulti.h"
#include "game/level/LauncherTypes.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;

// Registers the launcher types ahead of the base set-up, which adds the physics, render and gadget
// types before it hands on to WorldTest.
class GadgetTemplatesTest : public gadgettest::GadgetWorldTest {
 protected:
  void SetUp() override {
    kstest::RegisterOnce([](engine::TypeRegistry& types) { game::RegisterLauncherTypes(types); });
    gadgettest::GadgetWorldTest::SetUp();
  }
  // Tests also call this themselves to replace the world half way through, so each call has to
  // return a complete configuration.
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = KS_CONTENT_DIR;
    // The generated pictures live under the build folder, apart from the templates' own content
    // root, so both roots are needed for a template to find its sprite.
    config.extraContentRoots = {std::filesystem::path(KS_BUILD_DIR) / "assets"};
    return config;
  }
};

struct TemplateCase {
  const char* name;
  const char* holder;  // the object with the gadget, "" for the root
  // Looked up by its registered type name, so a row can name a component whose header is not
  // included here.
  const char* component;
  const char* tag;
  bool trigger;
};

class Templates : public GadgetTemplatesTest, public ::testing::WithParamInterface<TemplateCase> {};

TEST_P(Templates, EachHoldsItsPictureColliderBodyAndGadget) {
  // One generated picture stands for them all: without it the test stops here with a hint, not
  // later at an unset sprite.
  ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(KS_BUILD_DIR) /
                                      "assets/sprites/air_bubble.png"))
      << "build the 'assets' target";
  const TemplateCase c = GetParam();
  Object* copy = world().Instantiate(c.name);
  ASSERT_NE(copy, nullptr) << c.name;
  // Tests the first character: "" gives the terminating zero and picks the root, while "Block"
  // gives 'B' and looks for that child.
  Object* holder = *c.holder ? copy->FindChild(c.holder) : copy;
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->GetComponentByTypeName(c.component), nullptr) << c.component;
  // Asks for the base class, so the collider's shape does not matter.
  auto* collider = holder->GetComponent<engine::Collider2D>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->isTrigger, c.trigger);
  EXPECT_NE(holder->GetComponent<engine::Rigidbody2D>(), nullptr);
  EXPECT_EQ(holder->tag, c.tag);
  // The picture may sit on a child of the holder, so the search goes down the tree.
  auto* picture = holder->GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(picture, nullptr);
  EXPECT_TRUE(picture->sprite);
}

// The last argument turns each template name into a test name, so names must be unique and hold
// only letters, digits and underscores. The Spikes row has no gadget script: it looks for the
// collider itself and relies on the tag.
INSTANTIATE_TEST_SUITE_P(
    Gadgets, Templates,
    ::testing::Values(
        TemplateCase{"AirBubble", "", "AirEffect", "Untagged", true},
        TemplateCase{"Bumper", "", "VelocityMulti", "Untagged", false},
        TemplateCase{"SlowPad", "", "VelocityMulti", "Untagged", false},
        TemplateCase{"VanishingBlock", "Block", "AnimateAndDestroy", "Untagged", false},
        TemplateCase{"BlockingArea", "", "AreaBlocker", "Untagged", true},
        TemplateCase{"Spikes", "", "BoxCollider2D", "swords", false},
        TemplateCase{"SwitchBlock", "", "OnCollisionObjDAct", "Untagged", false},
        TemplateCase{"BuzzerStart", "", "BazzarHandler", "Untagged", false},
        TemplateCase{"BuzzerStop", "", "BazzarHandlertoStopAnimatioon", "Untagged", false},
        TemplateCase{"Rope", "", "RopeAnimCont", "Untagged", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(GadgetTemplatesTest, TheBumperSpeedsTheBallUpAndTheSlowPadSlowsIt) {
  for (const auto& [pad, faster] : {std::pair{"Bumper", true}, std::pair{"SlowPad", false}}) {
    // A new world for each pad, since both are placed without a position and would otherwise share
    // the spot.
    world_ = std::make_unique<engine::World>(Config());
    world().Instantiate(pad);
    Object& ball = gadgettest::Faller(world(), "SoccerBall", {0, 3});
    auto* body = ball.GetComponent<engine::Rigidbody2D>();
    // The ball starts at rest, and a vertical speed of 0 would already satisfy the condition
    // below; two frames let gravity pull it downwards first.
    Frames(2);
    float hitSpeed = 0;
    ASSERT_TRUE(FramesUntil([&] {
      // Overwritten in each falling frame, so it ends up holding the speed of the last frame
      // before the bounce.
      if (body->velocity().y < 0) hitSpeed = body->velocity().Length();
      return body->velocity().y >= 0;
    }));
    // Compares two truth values: the bumper must leave the ball faster than it hit, and the slow
    // pad must not.
    EXPECT_EQ(body->velocity().Length() > hitSpeed, faster) << pad;
  }
}

TEST_F(GadgetTemplatesTest, TheBuzzersLookAndTheRopesDollAreWiredInside) {
  for (const char* name : {"BuzzerStart", "BuzzerStop"}) {
    Object* copy = world().Instantiate(name);
    ASSERT_NE(copy, nullptr);
    auto* buzzer = copy->GetComponent<game::Buzzer>();
    // The handles must point into this very copy, so the objects' identities are compared and not
    // their names.
    EXPECT_EQ(buzzer->greenBtn.Get(), copy->FindChild("Green")) << name;
    EXPECT_EQ(buzzer->orangeBtn.Get(), copy->FindChild("Orange")) << name;
    EXPECT_EQ(buzzer->indicator.Get(), copy->FindChild("Indicator")) << name;
    EXPECT_FALSE(copy->FindChild("Green")->activeSelf());
  }
  world_ = std::make_unique<engine::World>(Config());  // the buzzers stood where the doll falls
  Object* rope = world().Instantiate("Rope");
  ASSERT_NE(rope, nullptr);
  auto* anim = rope->GetComponent<game::RopeAnimCont>();
  EXPECT_EQ(anim->dollObj->name, "snowdoll");
  EXPECT_EQ(anim->theSprite.size(), 4u);
  EXPECT_EQ(anim->thisRenderer.Get(), rope->GetComponent<engine::SpriteRenderer>());
  // The doll drops past the rope's knot, within a unit of it, and snaps it.
  Seconds(2);
  // Read through the handle that was just checked to be the rope's own renderer.
  EXPECT_EQ(anim->thisRenderer->sprite->name, "rope_3");
}

}  // namespace
