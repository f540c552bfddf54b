#include "tools/assetgen/UiArt.h"

#include <string>

#include "tools/assetgen/BallArt.h"
#include "tools/assetgen/IconArt.h"
#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

const Color kButton = Hex(0xffb22e);
const Color kTile = Hex(0x45b3f5);
const Color kGlow = Hex(0xfff3a0);
// Slate for controls that lead somewhere not built yet: plainly not a live button, not a lock.
const Color kSoon = Hex(0x8c99ad);

// A chunky pressable face: a darker lip below it, a glossy top, optionally a warm halo for the
// pressed (glow) look.
void DrawButtonFace(Canvas& c, const Shape& face, Color color, float lip, bool glow) {
  if (glow) DrawGlow(c, face.Translate({0, lip / 2}), kGlow, 14);
  DrawShadow(c, face, {0, lip + 2}, 6, 0.3f);
  Shape base = face.Translate({0, lip});
  c.Fill(base.Grow(3), Darker(color, 0.6f));
  c.Fill(face.Grow(3), Darker(color, 0.6f));
  c.Fill(base, Darker(color, 0.28f));
  Color top = glow ? Lighter(color, 0.3f) : color;
  const Bounds& b = face.Box();
  c.Fill(face, Linear({0, b.y0}, {0, b.y1}, Lighter(top, 0.25f), Darker(top, 0.05f)));
  float drop = (b.y1 - b.y0) * 0.45f;
  c.Fill(face.Grow(-5).Subtract(face.Translate({0, drop})),
         Linear({0, b.y0}, {0, b.y0 + drop}, WithAlpha(kWhite, 0.6f), WithAlpha(kWhite, 0.0f)),
         1.5f);
}

void PaintButtons(AssetWriter& out) {
  for (bool glow : {false, true}) {
    std::string suffix = glow ? "_glow" : "";
    Canvas round(168, 168);
    DrawButtonFace(round, Shape::Circle({84, 78}, 66), kButton, 8, glow);
    out.WriteSprite("button_round" + suffix, round);

    Canvas wide(360, 128);
    DrawButtonFace(wide, Shape::RoundRect({180, 58}, {164, 44}, 40), Hex(0x4ccb4a), 8, glow);
    SpriteInfo slices;
    slices.border = std::array<int, 4>{60, 60, 60, 60};
    out.WriteSprite("button_wide" + suffix, wide, slices);

    Canvas tile(156, 156);
    DrawButtonFace(tile, Shape::RoundRect({78, 72}, {62, 60}, 26), kTile, 8, glow);
    out.WriteSprite("level_button" + suffix, tile);
  }
  // Levels and worlds that are open but have no scene yet: the same shapes in slate, never
  // pressed-glowing, so they read as "coming soon" rather than as a live choice.
  Canvas soonTile(156, 156);
  DrawButtonFace(soonTile, Shape::RoundRect({78, 72}, {62, 60}, 26), kSoon, 8, false);
  out.WriteSprite("level_button_soon", soonTile);
  Canvas soonWide(360, 128);
  DrawButtonFace(soonWide, Shape::RoundRect({180, 58}, {164, 44}, 40), kSoon, 8, false);
  SpriteInfo soonSlices;
  soonSlices.border = std::array<int, 4>{60, 60, 60, 60};
  out.WriteSprite("button_wide_soon", soonWide, soonSlices);
}

void PaintPanel(AssetWriter& out) {
  Canvas c(256, 256);
  Shape outer = Shape::RoundRect({128, 126}, {116, 114}, 44);
  DrawShadow(c, outer, {0, 6}, 10, 0.35f);
  c.Fill(outer.Grow(3), Hex(0x6b3a12));
  c.Fill(outer, Linear({0, 12}, {0, 240}, Hex(0xffb347), Hex(0xe0791f)));
  Shape inner = Shape::RoundRect({128, 128}, {100, 98}, 32);
  c.Fill(inner.Grow(2), Hex(0xb8601c));
  c.Fill(inner, Linear({0, 30}, {0, 226}, Hex(0xfffaf0), Hex(0xffeccc)));
  // A soft inner shadow under the rim makes the sheet sit inside the frame.
  c.Fill(inner.Subtract(inner.Translate({0, 7})), WithAlpha(Hex(0xb8601c), 0.2f), 4);
  c.Fill(outer.Grow(-4).Subtract(outer.Translate({0, 10})), WithAlpha(kWhite, 0.4f), 1.5f);
  SpriteInfo slices;
  slices.border = std::array<int, 4>{72, 72, 72, 72};
  out.WriteSprite("panel", c, slices);
}

void PaintStarsAndLock(AssetWriter& out) {
  Canvas full(124, 124);
  Shape star = StarShape({62, 64}, 54);
  DrawShadow(full, star, {0, 4}, 6, 0.3f);
  full.Fill(star.Grow(4), Hex(0xb85a00));
  DrawFill(full, star, LookOf(Hex(0xffcc1f), 0, 0.55f));
  out.WriteSprite("star_full", full);

  Canvas empty(124, 124);
  empty.Fill(star.Grow(4), Hex(0x2a3352, 0.75f));
  empty.Fill(star, Linear({0, 10}, {0, 118}, Hex(0x6c7a9c, 0.85f), Hex(0x4a5676, 0.85f)));
  empty.Fill(star.Subtract(star.Translate({0, -5})), WithAlpha(Hex(0x1c2238), 0.35f), 2);
  out.WriteSprite("star_empty", empty);

  // The lock, and the lit lock a pressed locked choice shows on the picked-object pages: the
  // same picture in the same frame, so one can stand in for the other.
  for (bool glow : {false, true}) {
    Canvas lock(84, 104);
    const Shape shackle = Shape::Ring({42, 40}, 21, 6)
                              .Intersect(Shape::RoundRect({42, 30}, {40, 30}, 0))
                              .Union(Shape::Capsule({21, 40}, {21, 56}, 6))
                              .Union(Shape::Capsule({63, 40}, {63, 56}, 6));
    Shape body = Shape::RoundRect({42, 72}, {34, 26}, 9);
    if (glow) DrawGlow(lock, shackle.Union(body), kGlow, 7);
    DrawBody(lock, shackle, LookOf(glow ? Hex(0xe4e9f4) : Hex(0xb9c1d4), 2.5f, 0.5f));
    DrawShadow(lock, body, {0, 3}, 5, 0.3f);
    DrawBody(lock, body, LookOf(glow ? Lighter(Hex(0xffc53a), 0.3f) : Hex(0xffc53a), 2.5f, 0.5f));
    lock.Fill(Shape::Circle({42, 68}, 6).Union(Shape::Tapered({42, 68}, {42, 84}, 3, 4.5f)),
              Hex(0x5a3a10));
    out.WriteSprite(glow ? "lock_glow" : "lock", lock);
  }
}

void PaintHudBits(AssetWriter& out) {
  Canvas on(36, 36);
  DrawBody(on, Shape::Circle({18, 18}, 12), LookOf(Hex(0xffd84a), 2.5f, 0.5f));
  out.WriteSprite("page_dot_on", on);
  Canvas off(36, 36);
  off.Fill(Shape::Circle({18, 18}, 11), Hex(0x2a3352, 0.45f));
  off.Fill(Shape::Ring({18, 18}, 11, 1.5f), Hex(0xffffff, 0.6f));
  out.WriteSprite("page_dot_off", off);

  // White so the game can tint the ring while it drains.
  Canvas ring(164, 164);
  Shape band = Shape::Ring({82, 82}, 66, 11);
  ring.Fill(band.Grow(2.5f), Hex(0x2a3352, 0.6f));
  ring.Fill(band, Linear({0, 10}, {0, 154}, kWhite, Hex(0xe4eaf4)));
  ring.Fill(Shape::Ring({82, 82}, 70, 2), WithAlpha(kWhite, 0.6f));
  out.WriteSprite("timer_ring", ring);
}

void PaintAimPieces(AssetWriter& out) {
  Canvas dot(20, 20);
  dot.Fill(Shape::Circle({10, 10}, 7.5f), Hex(0x1a2036, 0.55f), 2);
  dot.Fill(Shape::Circle({10, 10}, 5.5f), kWhite);
  out.WriteSprite("preview_dot", dot);

  // Pointing right from its tail, which is its pivot, so turning it aims it.
  Canvas arrow(164, 64);
  Shape shape = Shape::Tapered({10, 32}, {112, 32}, 5, 11)
                    .Union(Shape::Polygon({{104, 8}, {156, 32}, {104, 56}}).Grow(2));
  DrawShadow(arrow, shape, {0, 3}, 4, 0.3f);
  arrow.Fill(shape.Grow(3.5f), Hex(0x7a2c00));
  arrow.Fill(shape, Linear({10, 0}, {156, 0}, Hex(0xfff3a0), Hex(0xff7a1f)));
  arrow.Fill(shape.Grow(-2).Subtract(shape.Translate({0, 6})), WithAlpha(kWhite, 0.55f), 1.5f);
  SpriteInfo tail;
  tail.pivotX = 10.0f / 164;
  out.WriteSprite("aim_arrow", arrow, tail);

  Canvas marker(76, 96);
  Shape pin =
      Shape::Circle({38, 60}, 30).Union(Shape::Polygon({{38, 4}, {62, 42}, {14, 42}}).Grow(2));
  DrawShadow(marker, pin, {0, 3}, 5, 0.3f);
  marker.Fill(pin.Grow(3), Hex(0x7a1020));
  DrawFill(marker, pin, LookOf(Hex(0xff4a5a), 0, 0.45f));
  marker.Fill(Shape::Circle({38, 60}, 22), kWhite);
  DrawSoccerBall(marker, {38, 60}, 17);
  out.WriteSprite("offscreen_indicator", marker);
}

}  // namespace

void PaintUiSprites(AssetWriter& out) {
  PaintButtons(out);
  PaintPanel(out);
  PaintStarsAndLock(out);
  PaintHudBits(out);
  PaintAimPieces(out);
}

}  // namespace assetgen
