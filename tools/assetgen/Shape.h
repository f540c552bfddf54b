#pragma once

#include <functional>
#include <vector>

#include "tools/assetgen/Vec2.h"

namespace assetgen {

/// An axis-aligned box in pixels; a shape draws nothing outside it.
struct Bounds {
  float x0 = 0;
  float y0 = 0;
  float x1 = 0;
  float y1 = 0;
};

/// A filled region described by its signed distance in pixels (negative inside). Every drawing
/// is a distance query per pixel, which gives anti-aliased edges, outlines (a grown shape) and
/// soft shadows (a blurred edge) from one description.
class Shape {
 public:
  using Sdf = std::function<float(Vec2)>;

  Shape(Sdf sdf, Bounds box);

  /// Signed distance in pixels from p to the edge; negative inside.
  float Distance(Vec2 p) const { return sdf_(p); }
  /// The box outside which the shape is certainly empty.
  const Bounds& Box() const { return box_; }

  static Shape Circle(Vec2 centre, float radius);
  static Shape Ellipse(Vec2 centre, float rx, float ry, float angle = 0);
  /// A rectangle of half size `half` with corner radius `radius`, turned by `angle` radians.
  static Shape RoundRect(Vec2 centre, Vec2 half, float radius, float angle = 0);
  static Shape Polygon(std::vector<Vec2> points);
  /// A thick segment with round ends of radius r.
  static Shape Capsule(Vec2 a, Vec2 b, float r);
  /// A segment whose radius tapers from ra at a to rb at b.
  static Shape Tapered(Vec2 a, Vec2 b, float ra, float rb);
  /// A thick open path of round-capped segments.
  static Shape Stroke(std::vector<Vec2> points, float r);
  /// A ring of mid radius `radius` and half thickness `halfWidth`.
  static Shape Ring(Vec2 centre, float radius, float halfWidth);
  /// Everything below the curve y = height(x) (y down) between x0 and x1 and above y = bottom.
  static Shape Below(std::function<float(float)> height, float x0, float x1, float bottom);

  /// The union of many shapes; parts far from a pixel are skipped by their boxes, which keeps
  /// long strokes of lettering cheap.
  static Shape UnionAll(std::vector<Shape> parts);

  Shape Union(const Shape& other) const;
  Shape Intersect(const Shape& other) const;
  Shape Subtract(const Shape& other) const;
  /// The shape moved outward by r pixels (inward when r is negative).
  Shape Grow(float r) const;
  /// The band of half width w along the edge.
  Shape Outline(float w) const;
  Shape Translate(Vec2 by) const;
  /// Turns the shape about a pivot by an angle in radians.
  Shape Rotate(Vec2 pivot, float angle) const;
  /// Mirrors the shape about the vertical line x = axis.
  Shape MirrorX(float axis) const;

 private:
  Sdf sdf_;
  Bounds box_;
};

/// Points along a quadratic bezier, for stroking curves.
std::vector<Vec2> QuadBezier(Vec2 a, Vec2 control, Vec2 b, int segments = 16);
/// Points along a cubic bezier, for stroking curves.
std::vector<Vec2> CubicBezier(Vec2 a, Vec2 c1, Vec2 c2, Vec2 b, int segments = 24);
/// Points along a circular arc from angle a0 to a1 (radians, clockwise on screen).
std::vector<Vec2> Arc(Vec2 centre, float radius, float a0, float a1, int segments = 16);
/// Points along an elliptical arc from angle a0 to a1 (radians, clockwise on screen).
std::vector<Vec2> EllipseArc(Vec2 centre, float rx, float ry, float a0, float a1,
                             int segments = 20);
/// The corners of a regular polygon whose first corner is at angle `start`.
std::vector<Vec2> RegularPolygon(Vec2 centre, float radius, int sides, float start);

}  // namespace assetgen
