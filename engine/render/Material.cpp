#include "engine/render/Material.h"

#include <fstream>
#include <map>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

constexpr std::string_view kMainTex = "_MainTex";

std::map<std::string, MaterialPtr>& Cache() {
  static std::map<std::string, MaterialPtr> cache;
  return cache;
}

// Reads a material file with the same field readers scenes use, so a colour or a vector is
// written the same way in both; problems name the material file and the key.
class MaterialFileReader : public FieldReader {
 public:
  MaterialFileReader(const Content& content, std::string file) : content_(content), file_(file) {}
  bool Fail(std::string problem) override {
    if (problem_.empty()) problem_ = file_ + ": " + Path() + ": " + problem;
    return false;
  }
  std::string Path() const override {
    std::string path;
    for (const auto& key : keys_) path += "/" + key;
    return path;
  }
  void Push(std::string key) override { keys_.push_back(std::move(key)); }
  void Pop() override { keys_.pop_back(); }
  void DeferObject(std::string, std::function<std::string(Object&)>) override {
    Fail("a material cannot refer to an object");
  }
  const Content& content() const override { return content_; }
  const std::string& problem() const { return problem_; }

 private:
  const Content& content_;
  std::string file_;
  std::vector<std::string> keys_;
  std::string problem_;
};

// What a name was found to be in a content folder. A copy of a template made in play (a preview
// dot, a spawned gadget) names its material again; asking the disk each time would put file
// look-ups into the frame, so the first answer is kept. Content does not change while the game
// runs; a name not found is asked again next time, so it still reports its problem.
std::string NameKey(const Content& content, std::string_view kind, std::string_view name) {
  return std::string(kind) + ":" + content.root().lexically_normal().string() + "|" +
         std::string(name);
}

std::map<std::string, std::shared_ptr<const Image>>& TextureNames() {
  static std::map<std::string, std::shared_ptr<const Image>> names;
  return names;
}

std::shared_ptr<const Image> FindTexture(const Content& content, std::string_view name) {
  const std::string key = NameKey(content, "texture", name);
  auto& names = TextureNames();
  if (auto it = names.find(key); it != names.end()) return it->second;
  for (const char* folder : {"textures", "sprites"})
    if (auto file = content.Find(folder, name, {".png"})) {
      std::shared_ptr<const Image> image = Image::Load(*file);
      if (image) names.emplace(key, image);
      return image;
    }
  return nullptr;
}

template <class T>
bool ReadKey(const nlohmann::json& j, const char* key, T& out, FieldReader& r) {
  if (!j.contains(key)) return true;
  r.Push(key);
  bool ok = FieldTraits<T>::Read(j[key], out, r);
  r.Pop();
  return ok;
}

}  // namespace

void Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  if (property != kMainTex) {
    Log::Warning("material '" + name + "' has no texture property " + std::string(property));
    return;
  }
  mainTextureOffset = offset;
}

Vec2 Material::GetTextureOffset(std::string_view property) const {
  return property == kMainTex ? mainTextureOffset : Vec2{0, 0};
}

MaterialPtr Material::FromJson(const nlohmann::json& j, FieldReader& r) {
  if (!j.is_object()) {
    r.Fail("expected a material object");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  if (!ReadKey(j, "texture", m->textureName, r) || !ReadKey(j, "color", m->color, r) ||
      !ReadKey(j, "offset", m->mainTextureOffset, r) ||
      !ReadKey(j, "scale", m->mainTextureScale, r))
    return nullptr;
  if (!m->textureName.empty()) {
    m->texture = FindTexture(r.content(), m->textureName);
    if (!m->texture) {
      r.Push("texture");
      r.Fail("no texture named '" + m->textureName + "'");
      r.Pop();
      return nullptr;
    }
  }
  return m;
}

MaterialPtr Material::Load(const Content& content, std::string_view name, std::string* problem) {
  auto fail = [problem](std::string text) -> MaterialPtr {
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  const std::string byName = NameKey(content, "material", name);
  auto& cache = Cache();
  if (auto it = cache.find(byName); it != cache.end()) return it->second;
  auto file = content.Find("materials", name, {".json"});
  auto texture = file ? nullptr : FindTexture(content, name);
  if (!file && !texture) return fail("no material named '" + std::string(name) + "'");
  // Keyed by the file behind it, so two content folders with the same name never share one.
  std::string key = file ? file->lexically_normal().string() : "picture:" + texture->key();
  if (auto it = cache.find(key); it != cache.end()) {
    cache.emplace(byName, it->second);
    return it->second;
  }

  MaterialPtr m;
  if (file) {
    nlohmann::json j;
    std::string error;
    if (!SceneLoader::ParseFile(*file, j, error)) return fail(error);
    MaterialFileReader reader(content, file->string());
    m = FromJson(j, reader);
    if (!m) return fail(reader.problem());
  } else {
    m = std::make_shared<Material>();
    m->texture = std::move(texture);
    m->textureName = std::string(name);
  }
  m->name = std::string(name);
  cache.emplace(key, m);
  cache.emplace(byName, m);
  return m;
}

void Material::ClearCache() {
  Cache().clear();
  TextureNames().clear();
}

nlohmann::json Material::ToJson() const {
  nlohmann::json j = {{"color", FieldTraits<Color>::Write(color)},
                      {"offset", FieldTraits<Vec2>::Write(mainTextureOffset)},
                      {"scale", FieldTraits<Vec2>::Write(mainTextureScale)}};
  if (!textureName.empty()) j["texture"] = textureName;
  return j;
}

bool FieldTraits<MaterialPtr>::Read(const nlohmann::json& j, MaterialPtr& out, FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (j.is_object()) {
    out = Material::FromJson(j, r);
    return out != nullptr;
  }
  if (!j.is_string()) return r.Fail("expected a material name, a material object or null");
  std::string problem;
  out = Material::Load(r.content(), j.get<std::string>(), &problem);
  return out ? true : r.Fail(problem);
}

nlohmann::json FieldTraits<MaterialPtr>::Write(const MaterialPtr& m) {
  if (!m) return nullptr;
  return m->name.empty() ? m->ToJson() : nlohmann::json(m->name);
}

}  // namespace engine
