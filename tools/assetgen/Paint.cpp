/*
 * Builds gradients as functions of position: each one reduces a pixel to a number t, and Sample
 * turns t into a colour. The stops are moved into the returned function, so it stays valid after
 * the call.
 */
#include "tools/assetgen/Paint.h"

#include <utility>

namespace assetgen {

Paint Solid(Color c) {
  return [c](Vec2) { return c; };
}

Paint Linear(Vec2 a, Vec2 b, Color c0, Color c1) { return LinearStops(a, b, {{0, c0}, {1, c1}}); }

Paint LinearStops(Vec2 a, Vec2 b, std::vector<Stop> stops) {
  Vec2 ab = b - a;
  float len2 = Dot(ab, ab);
  return [a, ab, len2, stops = std::move(stops)](Vec2 p) {
    // Projects p onto the line from a to b; if both points coincide, t is 0 and the first colour
    // fills everything.
    return Sample(stops, len2 > 0 ? Dot(p - a, ab) / len2 : 0);
  };
}

Paint Radial(Vec2 centre, float radius, Color inner, Color outer) {
  return RadialStops(centre, radius, {{0, inner}, {1, outer}});
}

Paint RadialStops(Vec2 centre, float radius, std::vector<Stop> stops) {
  return [centre, radius, stops = std::move(stops)](Vec2 p) {
    return Sample(stops, Length(p - centre) / radius);
  };
}

// Needs at least one stop. With stops at 0, 0.4 and 1, t = 0.7 lands halfway between the last two.
Color Sample(const std::vector<Stop>& stops, float t) {
  if (t <= stops.front().t) return stops.front().color;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].t) {
      float span = stops[i].t - stops[i - 1].t;
      float k = span > 0 ? (t - stops[i - 1].t) / span : 1;
      return MixColor(stops[i - 1].color, stops[i].color, k);
    }
  }
  return stops.back().color;
}

}  // namespace assetgen
