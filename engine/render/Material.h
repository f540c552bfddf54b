#pragma once
// A material: the look of a mesh renderer (a texture, a tint, and where the texture sits on the
// surface). Materials are shared: every renderer that names the same material draws with the same
// object, so scrolling a background's texture offset moves every surface that uses it, and the
// offset carries over from scene to scene.
//
// Loaded by name from the "materials" folder: <name>.json
//   {"texture": "park_bg", "color": [1, 1, 1, 1], "offset": [0, 0], "scale": [1, 1]}
// The texture is a picture of the "textures" or "sprites" folder. A name with no material file
// but a picture of that name gives a plain white material over that picture. Scene data may also
// write a material inline as an object of the same keys (a one-off coloured block, say).
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

class Content;

class Material {
 public:
  /// The resource name; empty for materials made in code or written inline in a scene.
  std::string name;
  Color color;
  /// Nothing: the surface is filled with `color` alone.
  std::shared_ptr<const Image> texture;
  std::string textureName;
  /// Where the texture starts on the surface, in texture sizes; it wraps around.
  Vec2 mainTextureOffset{0, 0};
  /// How many times the texture repeats across the surface.
  Vec2 mainTextureScale{1, 1};

  /// Sets the offset of a texture property; "_MainTex" is the only one a material has.
  void SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureOffset(std::string_view property) const;

  /// The shared material of that name (cached); nullptr with `problem` set when there is none or
  /// its file is wrong.
  static std::shared_ptr<Material> Load(const Content& content, std::string_view name,
                                        std::string* problem = nullptr);
  /// A new, unshared material from the keys above; nullptr after `reader.Fail` on a mistake.
  static std::shared_ptr<Material> FromJson(const nlohmann::json& j, FieldReader& reader);
  /// Forgets every shared material, so the next load starts from its file again.
  static void ClearCache();

  /// The keys above for this material's current state.
  nlohmann::json ToJson() const;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A material field: a material name, an inline material object, or null.
template <>
struct FieldTraits<MaterialPtr> {
  static const char* TypeName() { return "material"; }
  static bool Read(const nlohmann::json& j, MaterialPtr& out, FieldReader& r);
  static nlohmann::json Write(const MaterialPtr& m);
};

}  // namespace engine
