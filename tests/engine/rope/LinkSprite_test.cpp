// The links' picture: put on every link wherever a "SpriteRenderer" type is registered, stretched
// over the link, and a missing picture reported once per rope. A stand-in renderer takes the
// real one's place, since the rope module does not link the renderer.
#include "engine/rope/LinkSprite.h"

#include <algorithm>
#include <string>

#include "tests/engine/rope/RopeFixture.h"
#include "tests/support/WorldTest.h"

using engine::Object;
using engine::Rope;
using engine::Vec2;
using kstest::Hold;

namespace {

struct StandInSprite {
  std::string name;
};

}  // namespace

namespace engine {
// Like the real sprite field: a name with no picture is refused.
template <>
struct FieldTraits<StandInSprite> {
  static const char* TypeName() { return "sprite"; }
  static bool Read(const nlohmann::json& j, StandInSprite& out, FieldReader& r) {
    if (!j.is_string()) return r.Fail("expected a sprite name");
    out.name = j.get<std::string>();
    return out.name == "missing" ? r.Fail("no picture sprites/missing.png") : true;
  }
  static nlohmann::json Write(const StandInSprite& s) { return s.name; }
};
}  // namespace engine

namespace {

class StandInRenderer : public engine::Component {
 public:
  StandInSprite sprite;
  std::string drawMode = "Simple";
  Vec2 size;
  static void Reflect(engine::TypeBuilder<StandInRenderer>& t) {
    t.Field("sprite", &StandInRenderer::sprite);
    t.Field("drawMode", &StandInRenderer::drawMode);
    t.Field("size", &StandInRenderer::size);
  }
};

struct SpriteCase {
  std::string name;
  std::string sprite;
  bool drawn;
  int warnings;
};

class LinkSpriteCases : public kstest::RopeFixture,
                        public ::testing::WithParamInterface<SpriteCase> {
 protected:
  void SetUp() override {
    RopeFixture::SetUp();
    kstest::RegisterOnce(
        [](engine::TypeRegistry& types) { types.Register<StandInRenderer>("SpriteRenderer"); });
  }
};

TEST_P(LinkSpriteCases, StretchedOverEveryLink) {
  const SpriteCase& c = GetParam();
  Rope& rope = MakeRope(Anchor("Left", {-2, 5}, Hold::WorldPoint),
                        Anchor("Right", {2, 5}, Hold::WorldPoint), 5, 0);
  rope.sprite = c.sprite;
  rope.linkWidth = 0.12f;
  Frames(1);
  ASSERT_EQ(rope.links().size(), 5u);
  for (const auto& link : rope.links()) {
    auto* drawn = static_cast<StandInRenderer*>(link->GetComponentByTypeName("SpriteRenderer"));
    ASSERT_EQ(drawn != nullptr, c.drawn) << link->name;
    if (!drawn) continue;
    EXPECT_EQ(drawn->sprite.name, c.sprite);
    EXPECT_EQ(drawn->drawMode, "Sliced");
    EXPECT_EQ(drawn->size, Vec2(0.8f, 0.12f));
  }
  const auto& log = engine::Log::Captured();
  int warnings = std::count_if(log.begin(), log.end(), [](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Warning &&
           e.text == "Rope 'Rope': links drawn without a picture: no picture sprites/missing.png";
  });
  EXPECT_EQ(warnings, c.warnings);
}

const SpriteCase kSpriteCases[] = {
    {"TheDefaultPicture", "rope_link", true, 0},
    {"NoPictureWanted", "", false, 0},
    {"AMissingPicture", "missing", false, 1},
};

INSTANTIATE_TEST_SUITE_P(LinkSprite, LinkSpriteCases, ::testing::ValuesIn(kSpriteCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
