#pragma once
// A sprite: a picture with the numbers that place it in the world. Loaded by name from the
// "sprites" folder of the content roots: <name>.png, with an optional <name>.json beside it:
//   {"pixelsPerUnit": 100, "pivot": [0.5, 0.5], "border": [left, bottom, right, top]}
// The pivot is measured from the bottom left, 0..1; the border is in pixels (nine-slice edges).
// In scene data a sprite field holds the sprite's name; a name with no file is a load error.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Content;

/// Nine-slice edges in pixels, measured inward from each side of the sprite.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
};

class Sprite {
 public:
  std::string name;
  std::shared_ptr<const Image> image;
  float pixelsPerUnit = 100;
  Vec2 pivot{0.5f, 0.5f};
  SpriteBorder border;

  /// Size in pixels.
  Vec2 pixelSize() const { return {float(image->width()), float(image->height())}; }
  /// Size in world units at scale 1: pixels / pixelsPerUnit.
  Vec2 worldSize() const { return pixelSize() / pixelsPerUnit; }

  /// The sprite named `name` (cached per file); nullptr with `problem` set when it is missing or
  /// its picture or metadata cannot be read.
  static std::shared_ptr<const Sprite> Load(const Content& content, std::string_view name,
                                            std::string* problem = nullptr);
  /// A sprite over a picture made in code.
  static std::shared_ptr<const Sprite> Create(std::string name, std::shared_ptr<const Image> image,
                                              float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});
  /// Forgets every loaded sprite (sprites in use stay alive with their users).
  static void ClearCache();
};

using SpritePtr = std::shared_ptr<const Sprite>;

/// A sprite field: the sprite's name, or null for none.
template <>
struct FieldTraits<SpritePtr> {
  static const char* TypeName() { return "sprite"; }
  static bool Read(const nlohmann::json& j, SpritePtr& out, FieldReader& r);
  static nlohmann::json Write(const SpritePtr& s);
};

}  // namespace engine
