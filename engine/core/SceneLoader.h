#pragma once
// Builds objects from scene and template JSON.
//
// Scene file (content/scenes/<Name>.json):   {"objects": [ <object>, ... ]}
// Template file (content/templates/<Name>.json): <object>
// <object>:
//   {"name": "Ball", "tag": "SoccerBall", "layer": 0, "active": true,
//    "position": [x, y] or [x, y, z], "rotation": degrees, "scale": [x, y] or [x, y, z],
//    "components": [ {"type": "SpriteRenderer", "enabled": true, "<field>": value, ...}, ... ],
//    "children": [ <object>, ... ]}
// or a placed template with overrides:
//   {"template": "LevelRig", "name": "Rig", "position": [...],
//    "overrides": {"<child path>": { <object keys to change> }, ...}}
// An override's "components" entries change the first component of that type on the target
// ("index": n for the n-th), or add one when the target has none. Overrides can also add
// "children".
// Object references in fields are paths from the file's roots ("Rig/BallPoint"); inside a
// template, paths are from the template's root object's children, and "" is the root itself.
// A placed template's own keys ("name", "position", "components", ...) change the copy's root as
// an override of "" would. Keys starting with "//" are comments. Errors name the JSON path as a
// JSON pointer ("/objects/2/components/0/speed"; "/" and "~" in keys are written "~1" and "~0").
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class Object;
class Component;

/// Where in the files each component and field of a build was last written, as
/// "<file>: <JSON path>", for tools that report on built objects (`kickshot check`).
struct BuildPlaces {
  std::map<const Component*, std::string> components;
  std::map<std::pair<const Component*, std::string>, std::string, std::less<>> fields;
};

/// The outcome of building a file: the roots made, or the first problem found.
struct BuildResult {
  std::vector<Object*> roots;
  std::string error;   // "<file>: <JSON path>: <problem>", empty on success
  BuildPlaces places;  // filled only when the loader records places
  bool ok() const { return error.empty(); }
};

/// Parsed templates by name, cached; files are read once.
class TemplateLibrary {
 public:
  explicit TemplateLibrary(World& world) : world_(world) {}
  /// The template's JSON, or nullptr with `error` set ("<file>: <problem>").
  const nlohmann::json* Get(std::string_view name, std::string& error);
  /// Whether a build has read the template already.
  bool Read(std::string_view name) const { return cache_.find(name) != cache_.end(); }
  /// The template's file in the content folders, looked up once: a spawner copying a template
  /// every second must not search the disk in the middle of a frame.
  std::optional<std::filesystem::path> File(std::string_view name);
  void Clear() {
    cache_.clear();
    files_.clear();
  }

 private:
  World& world_;
  std::map<std::string, nlohmann::json, std::less<>> cache_;
  std::map<std::string, std::filesystem::path, std::less<>> files_;
};

class SceneLoader {
 public:
  explicit SceneLoader(World& world) : world_(world) {}

  /// Parses a JSON file; a syntax error names the file, line and column. A number beyond double
  /// range, a key written twice in one object and nesting deeper than any scene needs are refused
  /// with the file and the JSON path.
  static bool ParseFile(const std::filesystem::path& file, nlohmann::json& out, std::string& error);

  /// Builds every object of a scene file's JSON, inactive to the world (no hooks run). On
  /// failure nothing is left behind. `fileLabel` names the file in errors.
  BuildResult BuildScene(const nlohmann::json& scene, const std::string& fileLabel);
  /// Builds one copy of a template as a root named "<name>(Clone)"; no hooks run.
  BuildResult BuildTemplate(std::string_view templateName);
  /// Reads, ahead of play, every template that the objects under `roots` copy by name (a field
  /// that names a template or a list of them, or the type's code), and the templates those
  /// copies name in turn, with the pictures and clips their fields read, and every resource a
  /// field names for a later read (a rope's link picture, a button's click): the first copy or
  /// read in play then finds it all in memory. BuildScene does this for each scene it builds
  /// (unless places are recorded).
  void WarmTemplates(const std::vector<Object*>& roots);
  /// Makes later builds fill BuildResult::places (a cost only tools pay).
  void RecordPlaces(bool on) { recordPlaces_ = on; }

 private:
  World& world_;
  bool recordPlaces_ = false;
};

}  // namespace engine
