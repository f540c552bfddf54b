#include "tools/assetgen/PlayerArt.h"

#include <string>

#include "tools/assetgen/Glyphs.h"
#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

// What the weather asks the figures to wear over the same body and poses.
enum class Dress { Park, Snow, Desert };

struct Kit {
  Color shirt, trim, shorts, socks, boots, skin, hair;
  std::string number;
  Dress dress = Dress::Park;
  // The woolly hat or the sun cap, and its band, pompom or peak.
  Color hat{}, hatTrim{};
  // The snow's scarf and its stripes, mittens and the tights under the shorts.
  Color scarf{}, scarfStripe{}, gloves{}, tights{};
  // A straw hat with a brim all round instead of the peaked cap.
  bool wideBrim = false;
};

// Joint angles in degrees. Legs and arms measure from straight down, positive swinging forward
// (towards +x, the way the figure faces); the bend is the lower segment relative to the upper.
struct Pose {
  float lean = 0;
  float frontThigh = 0, frontKnee = 0;
  float backThigh = 0, backKnee = 0;
  float frontArm = 0, frontElbow = 0;
  float backArm = 0, backElbow = 0;
};

constexpr int kWidth = 144;
constexpr int kHeight = 174;
const Vec2 kHip{72, 110};
const Color kInk = Hex(0x262233);

float Rad(float degrees) { return degrees * kPi / 180; }
Vec2 Down(float degrees) { return {std::sin(Rad(degrees)), std::cos(Rad(degrees))}; }

struct Limb {
  Vec2 root, joint, end;
  float angle;  // of the lower segment
};

Limb Bend(Vec2 root, float upper, float bend, float l1, float l2) {
  Vec2 joint = root + Down(upper) * l1;
  return {root, joint, joint + Down(upper + bend) * l2, upper + bend};
}

// Everything above the line from a to b (y down), within `box`: a hat's brim line cuts its crown.
Shape Above(Vec2 a, Vec2 b, Bounds box) {
  Vec2 d = Normalised(b - a);
  Vec2 down{-d.y, d.x};
  if (down.y < 0) down = -down;
  return Shape([a, down](Vec2 p) { return Dot(p - a, down); }, box);
}

class Figure {
 public:
  Figure(Canvas& canvas, const Kit& kit, const Pose& pose) : c_(canvas), kit_(kit), pose_(pose) {}

  void Draw() {
    // The standing foot stays planted under the hip whatever the kick does.
    Limb back = Bend(kHip + Vec2{-4, 0}, pose_.backThigh, pose_.backKnee, 27, 27);
    Limb front = Bend(kHip + Vec2{4, 0}, pose_.frontThigh, pose_.frontKnee, 27, 27);
    DrawArm(Arm(pose_.backArm, pose_.backElbow, -5), true);
    DrawLeg(back, true);
    DrawLeg(front, false);
    DrawTorso(back, front);
    if (kit_.dress == Dress::Snow) DrawScarfTail();
    DrawHead();
    if (kit_.dress == Dress::Snow) DrawScarfBand();
    DrawArm(Arm(pose_.frontArm, pose_.frontElbow, 5), false);
  }

 private:
  Vec2 Lean(Vec2 p) const { return kHip + Rotated(p - kHip, Rad(pose_.lean)); }
  Shape Leaned(const Shape& s) const { return s.Rotate(kHip, Rad(pose_.lean)); }

  Limb Arm(float shoulder, float elbow, float side) const {
    Vec2 root = Lean({71 + side, 74});
    return Bend(root, shoulder - pose_.lean, elbow, 19, 17);
  }

  void DrawLeg(const Limb& leg, bool far) {
    // Tights keep the legs warm in the snow; elsewhere the legs are bare.
    Color bare = kit_.dress == Dress::Snow ? kit_.tights : kit_.skin;
    Color skin = far ? Darker(bare, 0.12f) : bare;
    Color socks = far ? Darker(kit_.socks, 0.12f) : kit_.socks;
    Shape thigh = Shape::Tapered(leg.root, leg.joint, 8.5f, 7);
    Shape shin = Shape::Tapered(leg.joint, leg.end, 7, 5.8f);
    DrawBody(c_, thigh.Union(shin), LookOf(skin, 2.2f, 0.2f));
    // Socks pulled up to just under the knee, with a band of trim round the top; in the heat
    // they are rolled down to the ankle.
    Vec2 sockTop = Lerp(leg.joint, leg.end, kit_.dress == Dress::Desert ? 0.62f : 0.25f);
    Vec2 d = Normalised(leg.end - leg.joint), across{-d.y, d.x};
    Shape sock = Shape::Tapered(sockTop, leg.end, 7.2f, 6.2f).Intersect(shin.Grow(0.4f));
    DrawFill(c_, sock, LookOf(socks, 0, 0.3f));
    Vec2 band = sockTop + d * 4;
    c_.Fill(Shape::Capsule(band - across * 9, band + across * 9, 1.5f).Intersect(sock), kit_.trim);
    DrawBoot(leg, far);
  }

  void DrawBoot(const Limb& leg, bool far) {
    Vec2 d = Down(leg.angle), toe{d.y, -d.x};
    Vec2 ankle = leg.end + d * 2.5f;
    Shape boot = Shape::Capsule(ankle - toe * 3, ankle + toe * 11, 6)
                     .Union(Shape::Circle(ankle - toe * 1, 7));
    Color body = far ? Darker(kit_.boots, 0.15f) : kit_.boots;
    DrawBody(c_, boot, LookOf(body, 2, 0.4f));
    c_.Fill(Shape::Capsule(ankle - toe * 4 + d * 5.5f, ankle + toe * 12 + d * 5.5f, 1.6f)
                .Intersect(boot),
            Hex(0x16161e));
    c_.Fill(Shape::Capsule(ankle + toe * 1 - d * 1.5f, ankle + toe * 6 - d * 3.5f, 1.3f),
            WithAlpha(kWhite, 0.85f));
  }

  void DrawTorso(const Limb& back, const Limb& front) {
    Shape shirt = Leaned(Shape::RoundRect({72, 86}, {17.5f, 21}, 10));
    Shape hips = Leaned(Shape::RoundRect({72, 106}, {19, 9}, 6));
    // Each leg of the shorts follows its thigh, so a kick does not pull the leg out of them.
    Shape legs = ShortsLeg(back).Union(ShortsLeg(front));
    Shape shorts = hips.Union(legs);
    DrawBody(c_, shorts, LookOf(kit_.shorts, 2.2f, 0.3f));
    c_.Fill(ShortsLeg(front).Subtract(hips).Outline(0.8f).Intersect(shorts),
            WithAlpha(Darker(kit_.shorts, 0.5f), 0.8f));
    DrawBody(c_, shirt, LookOf(kit_.shirt, 2.2f, 0.4f));
    // The light desert shirt is open at the neck.
    if (kit_.dress == Dress::Desert)
      c_.Fill(Leaned(Shape::Polygon({{63, 64}, {81, 64}, {72, 76}})).Intersect(shirt),
              Darker(kit_.skin, 0.05f));
    // Collar and a side stripe in the trim colour, the number on the back.
    c_.Fill(
        Leaned(Shape::Stroke({{64, 65.5f}, {72, 72}, {80, 65.5f}}, 2.2f)).Intersect(shirt.Grow(1)),
        kit_.trim);
    c_.Fill(Leaned(Shape::Capsule({86, 70}, {86, 102}, 2)).Intersect(shirt),
            WithAlpha(kit_.trim, 0.9f));
    TextStyle digits{17, 2.1f, 0.1f, 1.1f};
    float width = TextWidth(kit_.number, digits);
    c_.Fill(Leaned(TextShape(kit_.number, {66 - width / 2, 77}, digits)),
            WithAlpha(kit_.trim, 0.95f));
    c_.Fill(Leaned(Shape::Capsule({55, 104}, {89, 104}, 1.2f)).Intersect(shirt),
            WithAlpha(Darker(kit_.shirt, 0.4f), 0.5f));
  }

  Shape ShortsLeg(const Limb& leg) const {
    return Shape::Tapered(leg.root, Lerp(leg.root, leg.joint, 0.45f), 10, 9.5f);
  }

  void DrawArm(const Limb& arm, bool far) {
    Color skin = far ? Darker(kit_.skin, 0.12f) : kit_.skin;
    Color shirt = far ? Darker(kit_.shirt, 0.12f) : kit_.shirt;
    Shape upper = Shape::Tapered(arm.root, arm.joint, 5.6f, 5);
    Shape lower = Shape::Tapered(arm.joint, arm.end, 5, 4.4f);
    if (kit_.dress == Dress::Snow) {
      // Long sleeves down to a cuff, and mittens with the thumb up.
      DrawBody(c_, upper.Union(lower).Union(Shape::Tapered(arm.root, arm.joint, 7.5f, 6)),
               LookOf(shirt, 2, 0.3f));
      Vec2 d = Down(arm.angle), across{-d.y, d.x};
      Vec2 cuff = arm.end - d * 2.5f;
      c_.Fill(Shape::Capsule(cuff - across * 5, cuff + across * 5, 2.2f), kit_.trim);
      Color glove = far ? Darker(kit_.gloves, 0.12f) : kit_.gloves;
      Vec2 hand = arm.end + d * 2.5f;
      Shape mitten = Shape::Ellipse(hand, 6.6f, 7.4f, Rad(-arm.angle))
                         .Union(Shape::Circle(hand - d * 2 + across * 5.5f, 3));
      DrawBody(c_, mitten, LookOf(glove, 2, 0.35f));
      return;
    }
    DrawBody(c_, upper.Union(lower), LookOf(skin, 2, 0.2f));
    DrawBody(c_, Shape::Tapered(arm.root, Lerp(arm.root, arm.joint, 0.55f), 7.5f, 6.5f),
             LookOf(shirt, 2, 0.35f));
    DrawBody(c_, Shape::Circle(arm.end + Down(arm.angle) * 2, 5.6f), LookOf(skin, 2, 0.3f));
  }

  void DrawHead() {
    Vec2 h = Lean({76, 41});
    float r = 23;
    Shape head = Shape::Circle(h, r);
    DrawBody(c_, head.Union(Shape::Circle(h + Vec2{r - 1, 6}, 4.5f)),
             LookOf(kit_.skin, 2.4f, 0.3f));
    Shape ear = Shape::Ellipse(h + Vec2{-6, 4}, 5, 6.5f);
    DrawBody(c_, ear, LookOf(kit_.skin, 1.6f, 0.2f));
    c_.Fill(Shape::Ellipse(h + Vec2{-5.5f, 4.5f}, 2, 3.2f),
            WithAlpha(Darker(kit_.skin, 0.35f), 0.6f));
    DrawHair(h, r);
    DrawFace(h);
    if (kit_.dress == Dress::Snow) DrawBeanie(h, r);
    if (kit_.dress == Dress::Desert) DrawSunHat(h, r);
  }

  // A woolly hat pulled down over the ears at the back, a turned-up band and a pompom.
  void DrawBeanie(Vec2 h, float r) {
    float tilt = Rad(pose_.lean);
    auto at = [&](Vec2 offset) { return h + Rotated(offset, tilt); };
    Bounds box{h.x - r - 12, h.y - r - 20, h.x + r + 12, h.y + r};
    Vec2 back = at({-r - 4, 1}), front = at({r + 4, -11});
    Shape crown = Shape::Circle(at({-1, -2}), r + 2.5f).Intersect(Above(back, front, box));
    DrawBody(c_, crown, LookOf(kit_.hat, 2.4f, 0.3f));
    for (float x : {-14.0f, -7.0f, 0.0f, 7.0f})
      c_.Fill(Shape::Capsule(at({x, -2 - x * 0.25f - 3}), at({x + 1, -r + 2}), 0.9f)
                  .Intersect(crown.Grow(-2)),
              WithAlpha(Darker(kit_.hat, 0.3f), 0.5f));
    Shape band = Shape::Capsule(Lerp(back, front, 0.06f) + Rotated({0, -3}, tilt),
                                Lerp(back, front, 0.94f) + Rotated({0, -3}, tilt), 4.2f)
                     .Intersect(Shape::Circle(at({-1, -2}), r + 4.5f));
    DrawBody(c_, band, LookOf(kit_.hatTrim, 2, 0.3f));
    Vec2 pom = at({-5, -r - 6});
    DrawBody(c_, Shape::Circle(pom, 7), LookOf(kit_.hatTrim, 2.2f, 0.4f));
    for (int i = 0; i < 6; ++i)
      c_.Fill(Shape::Circle(pom + FromAngle(i * kPi / 3 + 0.4f) * 4, 1.2f),
              WithAlpha(Darker(kit_.hatTrim, 0.25f), 0.6f));
  }

  // Against the sun: a peaked cap, or a round straw hat with a wide brim all round; either way
  // the brim's shade lies on the brow.
  void DrawSunHat(Vec2 h, float r) {
    float tilt = Rad(pose_.lean);
    auto at = [&](Vec2 offset) { return h + Rotated(offset, tilt); };
    Bounds box{h.x - r - 12, h.y - r - 12, h.x + r + 12, h.y + r + 16};
    c_.Fill(Shape::Ellipse(at({15, -6}), 13, 4.5f, tilt).Intersect(Shape::Circle(h, r)),
            WithAlpha(Darker(kit_.skin, 0.5f), 0.3f), 3);
    if (kit_.wideBrim) {
      Shape crown = Shape::Ellipse(at({0, -12}), r - 2, r - 6, tilt)
                        .Intersect(Above(at({-r, -10}), at({r, -12}), box));
      Shape brim = Shape::Capsule(at({-r - 10, -10}), at({r + 14, -12}), 4);
      DrawBody(c_, brim, LookOf(Darker(kit_.hat, 0.05f), 2.2f, 0.3f));
      DrawBody(c_, crown, LookOf(kit_.hat, 2.4f, 0.35f));
      c_.Fill(Shape::Capsule(at({-r + 3, -15}), at({r - 3, -17}), 2.6f).Intersect(crown),
              kit_.hatTrim);
      // Woven straw: a few faint rings round the crown and the brim.
      for (float y : {-22.0f, -28.0f})
        c_.Fill(Shape::Capsule(at({-r + 6, y}), at({r - 6, y - 2}), 0.7f).Intersect(crown),
                WithAlpha(Darker(kit_.hat, 0.3f), 0.5f));
      return;
    }
    Vec2 back = at({-r - 4, -4}), front = at({r + 4, -10});
    Shape crown = Shape::Circle(at({-1, -1}), r + 2).Intersect(Above(back, front, box));
    DrawBody(c_, crown, LookOf(kit_.hat, 2.4f, 0.35f));
    for (float x : {-8.0f, 6.0f})
      c_.Fill(Shape::Capsule(at({x, -9}), at({x * 0.4f, -r}), 0.8f).Intersect(crown.Grow(-1.5f)),
              WithAlpha(Darker(kit_.hat, 0.35f), 0.55f));
    Shape peak = Shape::Ellipse(at({27, -11}), 16, 4.2f, tilt + Rad(8))
                     .Subtract(Shape::Circle(at({-1, -1}), r - 3));
    DrawBody(c_, peak, LookOf(kit_.hatTrim, 2.2f, 0.3f));
    DrawBody(c_, Shape::Circle(at({-2, -r - 1}), 3), LookOf(kit_.hatTrim, 1.5f, 0.3f));
  }

  // The snow's scarf: one end blowing out behind the back, and the wrap round the neck.
  void DrawScarfTail() {
    Vec2 a = Lean({62, 66}), b = Lean({44, 78}), c = Lean({36, 92});
    auto path = QuadBezier(a, b, c, 10);
    Shape tail = Shape::Stroke(path, 5.5f);
    DrawBody(c_, tail, LookOf(kit_.scarf, 2, 0.25f));
    for (float t : {0.35f, 0.7f}) {
      Vec2 p = Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
      Vec2 d = Normalised(Lerp(b, c, t) - Lerp(a, b, t)), across{-d.y, d.x};
      c_.Fill(Shape::Capsule(p - across * 7, p + across * 7, 2.2f).Intersect(tail),
              kit_.scarfStripe);
    }
    Vec2 d = Normalised(c - b), across{-d.y, d.x};
    for (float k : {-3.5f, 0.0f, 3.5f})
      c_.Fill(Shape::Capsule(c + across * k + d * 4, c + across * k + d * 9, 1.1f),
              Darker(kit_.scarfStripe, 0.1f));
  }

  void DrawScarfBand() {
    Shape wrap = Leaned(Shape::RoundRect({74, 66}, {18, 6.5f}, 6.5f, -0.06f));
    DrawBody(c_, wrap, LookOf(kit_.scarf, 2.2f, 0.35f));
    for (float x : {64.0f, 76.0f, 88.0f})
      c_.Fill(Leaned(Shape::Capsule({x - 1, 60}, {x + 1, 72}, 2.2f)).Intersect(wrap),
              kit_.scarfStripe);
  }

  void DrawHair(Vec2 h, float r) {
    Shape cap = Shape::Circle(h + Vec2{-3, -5}, r + 2.5f)
                    .Subtract(Shape::Circle(h + Vec2{9, 11}, r - 1))
                    .Subtract(Shape::Circle(h + Vec2{-6, 4}, 7.5f));
    Shape fringe =
        Shape::Polygon({h + Vec2{2, -17}, h + Vec2{22, -12}, h + Vec2{12, -6}, h + Vec2{6, -9}});
    Shape hair = cap.Union(fringe.Grow(1.5f)).Intersect(Shape::Circle(h, r + 4));
    DrawBody(c_, hair, LookOf(kit_.hair, 2.2f, 0.35f));
  }

  void DrawFace(Vec2 h) {
    for (Vec2 eye : {h + Vec2{8, 0}, h + Vec2{18.5f, -0.5f}}) {
      float squash = eye.x > h.x + 12 ? 0.8f : 1.0f;  // the far eye turns away a little
      c_.Fill(Shape::Ellipse(eye, 3.1f * squash, 4.4f), kInk);
      c_.Fill(Shape::Circle(eye + Vec2{0.9f, -1.6f}, 1.2f), kWhite);
      c_.Fill(Shape::Stroke(QuadBezier(eye + Vec2{-3.5f, -7.5f}, eye + Vec2{0, -9.5f},
                                       eye + Vec2{3.5f, -7.5f}, 6),
                            1.1f),
              Darker(kit_.hair, 0.1f));
    }
    c_.Fill(Shape::Ellipse(h + Vec2{5, 9}, 4.5f, 2.6f), WithAlpha(Hex(0xff6f7d), 0.35f), 2);
    Shape smile = Shape::Stroke(
        QuadBezier(h + Vec2{9, 10.5f}, h + Vec2{14.5f, 16}, h + Vec2{20, 10}, 8), 1.4f);
    c_.Fill(smile, Hex(0x8a2b34));
  }

  Canvas& c_;
  Kit kit_;
  Pose pose_;
};

// Wind-up, swing through, strike, follow-through: the kicking leg leads, the arms balance it.
const Pose kIdle{0, 6, 0, -5, 0, 14, -20, -12, -18};
const Pose kKicks[4] = {
    {-4, -38, -75, -4, 0, 40, -30, -35, -25},
    {-2, -5, -60, -3, 0, 25, -40, -20, -20},
    {-8, 55, -14, -4, 0, -30, -30, 35, -30},
    {-12, 82, -2, -5, 0, -45, -20, 50, -40},
};

void WriteFigure(AssetWriter& out, const std::string& name, const Kit& kit, const Pose& pose) {
  Canvas c(kWidth, kHeight);
  Figure(c, kit, pose).Draw();
  // The standing boot's sole touches the bottom edge under the image centre.
  SpriteInfo info;
  info.pivotY = 0;
  out.WriteSprite(name, c, info);
}

void WriteFigures(AssetWriter& out, const std::string& prefix, const Kit& kit) {
  WriteFigure(out, prefix + "_idle", kit, kIdle);
  for (int i = 0; i < 4; ++i)
    WriteFigure(out, prefix + "_kick_" + std::to_string(i), kit, kKicks[i]);
}

}  // namespace

void PaintPlayerSprites(AssetWriter& out) {
  const Kit reds{Hex(0xe9412e), Hex(0xffffff), Hex(0xf3f5fa), Hex(0xe9412e),
                 Hex(0x2c3040), Hex(0xf4c7a1), Hex(0x7a4420), "1"};
  const Kit blues{Hex(0x2f86e8), Hex(0xffd23c), Hex(0x24345e), Hex(0x2f86e8),
                  Hex(0xf2f2f2), Hex(0xc58a5f), Hex(0x2b2426), "2"};
  // In the cold each team keeps its colour on a woolly hat, a striped scarf and long sleeves.
  Kit redsSnow = reds, bluesSnow = blues;
  redsSnow.dress = bluesSnow.dress = Dress::Snow;
  redsSnow.hat = Hex(0xe9412e);
  redsSnow.hatTrim = Hex(0xffffff);
  redsSnow.scarf = Hex(0xffffff);
  redsSnow.scarfStripe = Hex(0xe9412e);
  redsSnow.gloves = Hex(0x2c3040);
  redsSnow.tights = Hex(0x2c3040);
  bluesSnow.hat = Hex(0x2f86e8);
  bluesSnow.hatTrim = Hex(0xffd23c);
  bluesSnow.scarf = Hex(0xffd23c);
  bluesSnow.scarfStripe = Hex(0x2f86e8);
  bluesSnow.gloves = Hex(0xffd23c);
  bluesSnow.tights = Hex(0x1d2742);
  // In the heat: a lighter shirt open at the neck, sand-coloured shorts, socks down and a cap.
  Kit redsDesert = reds, bluesDesert = blues;
  redsDesert.dress = bluesDesert.dress = Dress::Desert;
  redsDesert.shirt = Hex(0xf7634f);
  redsDesert.shorts = Hex(0xe6d3a3);
  redsDesert.socks = Hex(0xffffff);
  redsDesert.hat = Hex(0xfbfbf4);
  redsDesert.hatTrim = Hex(0xe9412e);
  bluesDesert.shirt = Hex(0x5aa6f2);
  bluesDesert.shorts = Hex(0xd9c08a);
  bluesDesert.socks = Hex(0xffffff);
  bluesDesert.hat = Hex(0xf2d58a);
  bluesDesert.wideBrim = true;
  bluesDesert.hatTrim = Hex(0x2f86e8);
  WriteFigures(out, "player1", reds);
  WriteFigures(out, "player2", blues);
  WriteFigures(out, "player1_snow", redsSnow);
  WriteFigures(out, "player2_snow", bluesSnow);
  WriteFigures(out, "player1_desert", redsDesert);
  WriteFigures(out, "player2_desert", bluesDesert);
}

}  // namespace assetgen
