#pragma once
// Resources written as JSON files in a content folder and loaded by name (animation clips, video
// clips): found, parsed and built once, then shared by every user of that name. The cache is
// keyed by the file behind the name, so two content folders never hand out each other's clip.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"

namespace engine {

/// `Ptr` is the shared pointer users hold, e.g. std::shared_ptr<const AnimationClip>.
template <class Ptr>
class JsonResourceCache {
 public:
  /// Builds the resource from its parsed file; nullptr with `problem` set on a mistake.
  using Build = std::function<Ptr(const nlohmann::json&, std::string* problem)>;

  /// The shared resource `name` of `folder` (a `<name>.json` file); nullptr with `problem` set to
  /// `missing` when there is no such file, or to "<file>: <problem>" when it is wrong.
  Ptr Load(const Content& content, std::string_view folder, std::string_view name,
           const std::string& missing, const Build& build, std::string* problem) {
    auto fail = [problem](std::string text) -> Ptr {
      if (problem) *problem = std::move(text);
      return nullptr;
    };
    auto file = content.Find(folder, name, {".json"});
    if (!file) return fail(missing);
    const std::string key = file->lexically_normal().string();
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    nlohmann::json j;
    std::string error;
    if (!SceneLoader::ParseFile(*file, j, error)) return fail(error);
    Ptr resource = build(j, &error);
    if (!resource) return fail(key + ": " + error);
    cache_.emplace(key, resource);
    return resource;
  }

  /// Forgets every resource, so the next load reads its file again.
  void Clear() { cache_.clear(); }

 private:
  std::map<std::string, Ptr> cache_;
};

}  // namespace engine
