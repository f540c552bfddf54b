#pragma once
// Reading the scene dumps the binary writes on a script's `dump` line: objects found by their
// path of names, and what a check looks at in them as plain text.
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace apptest {

/// The dumped object at a path of names from the roots ("LevelRig/Canvas/LevelFailPage"); null
/// when there is none, or no dump.
inline const nlohmann::json* FindObject(const nlohmann::json& dump, const std::string& path) {
  if (!dump.is_object() || !dump.contains("objects")) return nullptr;
  const nlohmann::json* level = &dump["objects"];
  const nlohmann::json* found = nullptr;
  std::istringstream names(path);
  for (std::string name; std::getline(names, name, '/');) {
    if (found) {  // a further name: look among the children of the object found so far
      if (!found->contains("children")) return nullptr;
      level = &(*found)["children"];
    }
    found = nullptr;
    for (const nlohmann::json& o : *level)
      if (o["name"] == name) {
        found = &o;
        break;
      }
    if (!found) return nullptr;
  }
  return found;
}

/// What a check sees, as text: `what` is "scene" (the dump's scene), "active" ("true", "false"
/// or "absent"), or "<Component>.<field>" ("Text.text", "BallSoccer.isBallThrown") of the
/// object at `path`; "no dump" when the dump was never written.
inline std::string Seen(const nlohmann::json& dump, const std::string& path,
                        const std::string& what) {
  if (!dump.is_object()) return "no dump";
  if (what == "scene") return dump["scene"].get<std::string>();
  const nlohmann::json* object = FindObject(dump, path);
  if (!object) return "absent";
  if (what == "active") return (*object)["active"].get<bool>() ? "true" : "false";
  const std::string type = what.substr(0, what.find('.'));
  const std::string field = what.substr(what.find('.') + 1);
  for (const nlohmann::json& c : (*object)["components"])
    if (c["type"] == type) {
      const nlohmann::json& value = c["fields"][field];
      return value.is_string() ? value.get<std::string>() : value.dump();
    }
  return "no " + type;
}

}  // namespace apptest
