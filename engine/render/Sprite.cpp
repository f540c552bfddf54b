#include "engine/render/Sprite.h"

#include <fstream>
#include <map>

#include "engine/core/Content.h"

namespace engine {
namespace {

std::map<std::string, SpritePtr>& Cache() {
  static std::map<std::string, SpritePtr> cache;
  return cache;
}

bool ReadNumbers(const nlohmann::json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// The metadata file is optional; when present every key it has must be well formed, so that a
// typo shows up as an error instead of a sprite quietly drawn at the wrong size.
std::string ReadMetadata(const std::filesystem::path& file, Sprite& sprite) {
  std::ifstream in(file);
  nlohmann::json meta = nlohmann::json::parse(in, nullptr, false);
  if (meta.is_discarded() || !meta.is_object()) return file.string() + ": not a JSON object";
  if (meta.contains("pixelsPerUnit")) {
    const auto& ppu = meta["pixelsPerUnit"];
    if (!ppu.is_number() || ppu.get<float>() <= 0)
      return file.string() + ": pixelsPerUnit must be a number above 0";
    sprite.pixelsPerUnit = ppu.get<float>();
  }
  if (meta.contains("pivot") && !ReadNumbers(meta["pivot"], &sprite.pivot.x, 2))
    return file.string() + ": pivot must be [x, y]";
  if (meta.contains("border") && !ReadNumbers(meta["border"], &sprite.border.left, 4))
    return file.string() + ": border must be [left, bottom, right, top]";
  return {};
}

}  // namespace

SpritePtr Sprite::Load(const Content& content, std::string_view name, std::string* problem) {
  auto fail = [problem](std::string text) -> SpritePtr {
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  // A copy of a template made in play (a score pop-up, a spawned gadget) names its sprite again:
  // the answer found the first time is kept, so no copy looks the file up on disk. Content does
  // not change while the game runs; a name not found is asked again, so it still fails loudly.
  const std::string byName =
      "name:" + content.root().lexically_normal().string() + "|" + std::string(name);
  auto& cache = Cache();
  if (auto it = cache.find(byName); it != cache.end()) return it->second;
  auto png = content.Find("sprites", name, {".png"});
  if (!png) return fail("no sprite named '" + std::string(name) + "'");
  std::string key = png->lexically_normal().string();
  if (auto it = cache.find(key); it != cache.end()) {
    cache.emplace(byName, it->second);
    return it->second;
  }

  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->image = Image::Load(*png);
  if (!sprite->image) return fail("sprite '" + sprite->name + "': cannot read " + key);
  auto meta = std::filesystem::path(*png).replace_extension(".json");
  if (std::filesystem::exists(meta)) {
    if (std::string error = ReadMetadata(meta, *sprite); !error.empty()) return fail(error);
  }
  cache.emplace(key, sprite);
  cache.emplace(byName, sprite);
  return sprite;
}

SpritePtr Sprite::Create(std::string name, std::shared_ptr<const Image> image, float pixelsPerUnit,
                         Vec2 pivot) {
  if (!image) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->image = std::move(image);
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  sprite->pivot = pivot;
  return sprite;
}

void Sprite::ClearCache() { Cache().clear(); }

bool FieldTraits<SpritePtr>::Read(const nlohmann::json& j, SpritePtr& out, FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return r.Fail("expected a sprite name or null");
  std::string problem;
  out = Sprite::Load(r.content(), j.get<std::string>(), &problem);
  return out ? true : r.Fail(problem);
}

nlohmann::json FieldTraits<SpritePtr>::Write(const SpritePtr& s) {
  return s ? nlohmann::json(s->name) : nlohmann::json(nullptr);
}

}  // namespace engine
