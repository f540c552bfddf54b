#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/Color.h"

namespace assetgen {

/// The colour of a fill at each pixel position.
using Paint = std::function<Color(Vec2)>;

/// One colour stop of a gradient, at t = 0..1.
struct Stop {
  float t = 0;
  Color color;
};

Paint Solid(Color c);
/// A gradient from c0 at point a to c1 at point b, flat beyond both ends.
Paint Linear(Vec2 a, Vec2 b, Color c0, Color c1);
/// A gradient through several stops from a to b.
Paint LinearStops(Vec2 a, Vec2 b, std::vector<Stop> stops);
/// A gradient from `inner` at the centre to `outer` at the radius.
Paint Radial(Vec2 centre, float radius, Color inner, Color outer);
/// A radial gradient through several stops.
Paint RadialStops(Vec2 centre, float radius, std::vector<Stop> stops);

/// The colour at t of a list of stops sorted by t.
Color Sample(const std::vector<Stop>& stops, float t);

}  // namespace assetgen
