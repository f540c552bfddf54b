#pragma once
// Conversions between the engine's vectors and Box2D's, kept in one place so that no other
// header of the engine needs Box2D's.
#include <box2d/b2_math.h>

#include "engine/core/Math.h"

namespace engine {

inline b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

}  // namespace engine
