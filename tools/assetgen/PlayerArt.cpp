#include "tools/assetgen/PlayerArt.h"

#include <string>

#include "tools/assetgen/Glyphs.h"
#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

struct Kit {
  Color shirt, trim, shorts, socks, boots, skin, hair;
  std::string number;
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
    DrawHead();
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
    Color skin = far ? Darker(kit_.skin, 0.12f) : kit_.skin;
    Color socks = far ? Darker(kit_.socks, 0.12f) : kit_.socks;
    Shape thigh = Shape::Tapered(leg.root, leg.joint, 8.5f, 7);
    Shape shin = Shape::Tapered(leg.joint, leg.end, 7, 5.8f);
    DrawBody(c_, thigh.Union(shin), LookOf(skin, 2.2f, 0.2f));
    // Socks pulled up to just under the knee, with a band of trim round the top.
    Vec2 sockTop = Lerp(leg.joint, leg.end, 0.25f);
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

}  // namespace

void PaintPlayerSprites(AssetWriter& out) {
  const Kit reds{Hex(0xe9412e), Hex(0xffffff), Hex(0xf3f5fa), Hex(0xe9412e),
                 Hex(0x2c3040), Hex(0xf4c7a1), Hex(0x7a4420), "1"};
  const Kit blues{Hex(0x2f86e8), Hex(0xffd23c), Hex(0x24345e), Hex(0x2f86e8),
                  Hex(0xf2f2f2), Hex(0xc58a5f), Hex(0x2b2426), "2"};
  for (auto [prefix, kit] : {std::pair{"player1", reds}, std::pair{"player2", blues}}) {
    WriteFigure(out, std::string(prefix) + "_idle", kit, kIdle);
    for (int i = 0; i < 4; ++i)
      WriteFigure(out, std::string(prefix) + "_kick_" + std::to_string(i), kit, kKicks[i]);
  }
}

}  // namespace assetgen
