/*
 * Draws the score pop-ups and the logo as sprites in one shared lettering style. PaintScore sizes
 * a canvas to its label, while PaintLogo fits its word to a fixed banner and places it letter by
 * letter. Both pass their glyph shapes to DrawLettering, which stacks the layers from the outside
 * in.
 */
#include "tools/assetgen/TextArt.h"

#include <string>

#include "tools/assetgen/BallArt.h"
#include "tools/assetgen/Glyphs.h"
#include "tools/assetgen/Ink.h"

namespace assetgen {

namespace {

// The fill blends from `top` to `bottom`; `edge` colours the outline around it.
struct Lettering {
  Color top, bottom, edge;
};

// Bright candy lettering: a shadow, a white rim, a dark edge, a two-tone fill and a shine.
void DrawLettering(Canvas& c, const Shape& text, const Lettering& look, float edge) {
  const Bounds& b = text.Box();
  DrawShadow(c, text.Grow(edge * 2.2f), {0, edge * 0.8f}, edge * 1.2f, 0.35f);
  // Larger shapes go first, so each later fill leaves only a ring of the one before. With an edge
  // of 4.5, white reaches 9.9 out and the dark outline 4.5.
  c.Fill(text.Grow(edge * 2.2f), kWhite);
  c.Fill(text.Grow(edge), look.edge);
  c.Fill(text, LinearStops({0, b.y0}, {0, b.y1},
                           {{0, Lighter(look.top, 0.35f)},
                            {0.45f, look.top},
                            {0.55f, look.bottom},
                            {1, Darker(look.bottom, 0.1f)}}));
  // Cutting away a copy moved downwards leaves a thin strip along the upper edges of the strokes.
  Shape shine = text.Grow(-edge * 0.35f).Subtract(text.Translate({0, edge * 1.4f}));
  c.Fill(shine, WithAlpha(kWhite, 0.6f), 1.5f);
}

void PaintScore(AssetWriter& out, int points, const Lettering& look) {
  TextStyle style{60, 7.5f, 0.08f, 1.3f};
  std::string label = "+" + std::to_string(points);
  // The white rim takes 9.9 of the 17.9 margin, leaving 8 for the shadow's spread.
  float edge = 4.5f, margin = edge * 2.2f + 8;
  int width = int(TextWidth(label, style) + 2 * margin);
  int height = int(style.height + 2 * margin + edge);
  Canvas c(width, height);
  DrawLettering(c, TextShape(label, {margin, margin}, style), look, edge);
  out.WriteSprite("score_" + std::to_string(points), c);
}

void PaintLogo(AssetWriter& out) {
  const std::string word = "KICKSHOT";
  TextStyle style{150, 20, 0.06f, 1.1f};
  // Shrink until the word and its rims fit the banner.
  while (TextWidth(word, style) > 900 - 60) style.height -= 2, style.weight = style.height * 0.135f;
  Canvas c(900, 240);
  // Centring uses the final style, so it has to follow the shrinking loop.
  float x = (900 - TextWidth(word, style)) / 2;
  float y = (240 - style.height) / 2 - 6;
  const Lettering looks[] = {{Hex(0xffe45c), Hex(0xff9a1f), Hex(0x2a1f5c)},
                             {Hex(0xb4f55a), Hex(0x2fb532), Hex(0x2a1f5c)},
                             {Hex(0x6fe0ff), Hex(0x2a7ff0), Hex(0x2a1f5c)},
                             {Hex(0xffa07a), Hex(0xf0412f), Hex(0x2a1f5c)}};
  // The index also counts the O, so the T after it takes the fourth colour set.
  for (size_t i = 0; i < word.size(); ++i) {
    std::string ch(1, word[i]);
    float w = TextWidth(ch, style);
    // Letters hop up and down and lean a little, like a bouncing ball.
    float hop = (i % 2 == 0 ? -1.0f : 1.0f) * 7;
    float tilt = (i % 2 == 0 ? -1.0f : 1.0f) * 0.05f;
    Vec2 origin{x, y + hop};
    Vec2 centre{x + w / 2, y + hop + style.height / 2};
    if (word[i] == 'O') {
      Shape disc = Shape::Circle(centre, style.height * 0.46f);
      DrawShadow(c, disc.Grow(14), {0, 8}, 10, 0.35f);
      c.Fill(disc.Grow(14), kWhite);
      c.Fill(disc.Grow(6), Hex(0x2a1f5c));
      // The ball is drawn last, at the radius of the ungrown disc, so the two wider discs remain
      // as its rims.
      DrawSoccerBall(c, centre, style.height * 0.46f);
    } else {
      Shape letter = TextShape(ch, origin, style).Rotate(centre, tilt);
      DrawLettering(c, letter, looks[i % 4], 7);
    }
    // Spacing is a fraction of the letter height, so gaps shrink along with the word.
    x += w + style.spacing * style.height;
  }
  out.WriteSprite("logo", c);
}

}  // namespace

// The point value is both the printed label and the sprite name's suffix, so each value here must
// be different.
void PaintTextSprites(AssetWriter& out) {
  PaintScore(out, 100, {Hex(0xfff05a), Hex(0xffa412), Hex(0x7a2c00)});
  PaintScore(out, 125, {Hex(0xc8ff5a), Hex(0x3fc41f), Hex(0x134a12)});
  PaintScore(out, 150, {Hex(0x8ff3ff), Hex(0x1f9cf0), Hex(0x0d2e66)});
  PaintScore(out, 300, {Hex(0xffa8f0), Hex(0xe0309a), Hex(0x5a0a44)});
  PaintLogo(out);
}

}  // namespace assetgen
