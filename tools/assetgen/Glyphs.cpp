/*
 * Turns text into one paintable outline. Each known character is kept as centre lines in a unit
 * box; TextShape scales them, thickens them into strokes and merges the result. TextWidth walks
 * the same table with the same advance rule, so the two loops must change together or measured and
 * drawn text drift apart.
 */
#include "tools/assetgen/Glyphs.h"

#include <map>

namespace assetgen {

namespace {

using Path = std::vector<Vec2>;

// The width covers the centre lines only, as a fraction of the box height, so the upright 'I' has
// width 0. Nothing is drawn between one path and the next.
struct Glyph {
  float width;
  std::vector<Path> strokes;
};

float Deg(float d) { return d * kPi / 180; }

// The stroke runs straight from the last point of a to the first of b, so curves that should flow
// on need matching ends: in '2' the arc stops at (0.6, 0.29), where the bend starts.
Path Join(Path a, const Path& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Glyphs are drawn in a box one unit tall, y down, stroke centre lines only.
const std::map<char, Glyph>& Font() {
  static const std::map<char, Glyph> font = {
      {'0', {0.62f, {EllipseArc({0.31f, 0.5f}, 0.31f, 0.5f, 0, 2 * kPi, 28)}}},
      {'1', {0.36f, {{{0.02f, 0.22f}, {0.3f, 0}, {0.3f, 1}}}}},
      {'2',
       {0.62f,
        {Join(Arc({0.31f, 0.29f}, 0.29f, Deg(195), Deg(360)),
              Join(QuadBezier({0.6f, 0.29f}, {0.6f, 0.56f}, {0.02f, 1}, 10), {{0.62f, 1}}))}}},
      {'3',
       {0.6f,
        {Join(Arc({0.29f, 0.25f}, 0.25f, Deg(200), Deg(450)),
              Arc({0.29f, 0.72f}, 0.28f, Deg(-90), Deg(160)))}}},
      {'4', {0.64f, {{{0.46f, 1}, {0.46f, 0}, {0, 0.68f}, {0.64f, 0.68f}}}}},
      {'5',
       {0.6f,
        {Join({{0.58f, 0}, {0.09f, 0}, {0.05f, 0.45f}},
              Arc({0.29f, 0.68f}, 0.31f, Deg(-130), Deg(150)))}}},
      {'6',
       {0.62f,
        {Join(QuadBezier({0.56f, 0.04f}, {0.02f, 0.02f}, {0.01f, 0.68f}, 12),
              Arc({0.31f, 0.69f}, 0.3f, Deg(180), Deg(540), 24))}}},
      {'7', {0.6f, {{{0, 0}, {0.6f, 0}, {0.2f, 1}}}}},
      {'8',
       {0.62f,
        {Arc({0.31f, 0.24f}, 0.23f, 0, 2 * kPi, 20), Arc({0.31f, 0.71f}, 0.29f, 0, 2 * kPi, 24)}}},
      {'9',
       {0.62f,
        {Arc({0.31f, 0.31f}, 0.3f, 0, 2 * kPi, 24),
         QuadBezier({0.61f, 0.31f}, {0.62f, 0.98f}, {0.06f, 0.96f}, 12)}}},
      {'+', {0.6f, {{{0.3f, 0.2f}, {0.3f, 0.8f}}, {{0, 0.5f}, {0.6f, 0.5f}}}}},
      {'x', {0.5f, {{{0, 0.4f}, {0.5f, 1}}, {{0.5f, 0.4f}, {0, 1}}}}},
      {'K', {0.62f, {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.04f, 0.56f}}, {{0.22f, 0.38f}, {0.62f, 1}}}}},
      {'I', {0.0f, {{{0, 0}, {0, 1}}}}},
      {'C', {0.7f, {EllipseArc({0.38f, 0.5f}, 0.38f, 0.5f, Deg(-40), Deg(-320), 26)}}},
      {'H', {0.62f, {{{0, 0}, {0, 1}}, {{0.62f, 0}, {0.62f, 1}}, {{0, 0.5f}, {0.62f, 0.5f}}}}},
      {'S',
       {0.6f,
        {Join(EllipseArc({0.3f, 0.26f}, 0.29f, 0.26f, Deg(-25), Deg(-270), 16),
              EllipseArc({0.3f, 0.74f}, 0.3f, 0.26f, Deg(-90), Deg(155), 16))}}},
      {'O', {0.8f, {EllipseArc({0.4f, 0.5f}, 0.4f, 0.5f, 0, 2 * kPi, 32)}}},
      {'T', {0.64f, {{{0, 0}, {0.64f, 0}}, {{0.32f, 0}, {0.32f, 1}}}}},
  };
  return font;
}

// The stroke radius counts once on each side and is not widened. With the default style inner is
// 30, so '0' advances 0.62 * 30 + 10 + 8 = 36.6 pixels.
float Advance(const Glyph& g, float inner, const TextStyle& style) {
  return g.width * inner * style.widen + 2 * style.weight + style.spacing * style.height;
}

}  // namespace

Shape TextShape(const std::string& text, Vec2 origin, const TextStyle& style) {
  std::vector<Shape> parts;
  // Starts one stroke radius in, so the left edge of the stroke, not its centre line, falls on
  // origin.x.
  float x = origin.x + style.weight;
  float inner = style.height - 2 * style.weight;  // strokes stay inside the cap height
  Vec2 top{0, origin.y + style.weight};
  for (char ch : text) {
    auto it = Font().find(ch);
    if (it == Font().end()) {
      x += style.height * 0.5f;
      continue;
    }
    for (const Path& path : it->second.strokes) {
      Path placed;
      for (Vec2 p : path)
        placed.push_back(Vec2{x + p.x * inner * style.widen, top.y + p.y * inner});
      parts.push_back(Shape::Stroke(placed, style.weight));
    }
    x += Advance(it->second, inner, style);
  }
  return Shape::UnionAll(std::move(parts));
}

float TextWidth(const std::string& text, const TextStyle& style) {
  float inner = style.height - 2 * style.weight;
  float width = 0;
  for (char ch : text) {
    auto it = Font().find(ch);
    width += it == Font().end() ? style.height * 0.5f : Advance(it->second, inner, style);
  }
  // The last letter has no gap after it, so a lone '0' measures 36.6 - 8 = 28.6. Empty text is
  // handled apart because the subtraction would make it negative.
  return text.empty() ? 0 : width - style.spacing * style.height;
}

}  // namespace assetgen
