#pragma once
// A throw-away content folder that a fixture fills from strings (scenes, templates, the build
// list, short silent clips); it goes, with everything in it, when the fixture does.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/TempFolder.h"

namespace kstest {

class ContentFolder {
 public:
  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& relative) const { return folder_ / relative; }

  /// Writes `text` to `relative` (a path below the folder), making the folders it needs.
  void Write(const std::string& relative, std::string_view text) const;
  /// scenes/<name>.json whose object list holds `objects` (scene objects separated by commas).
  void Scene(const std::string& name, std::string_view objects = "") const;
  /// templates/<name>.json holding `json`, one object as scene data writes it.
  void Template(const std::string& name, std::string_view json) const;
  /// build.json listing `scenes` in build order.
  void BuildList(const std::vector<std::string>& scenes) const;
  /// audio/<clip>.wav: `seconds` of 8 kHz 8-bit mono silence, so a silent sound system can
  /// time the clip without any asset.
  void SilentClip(const std::string& clip, double seconds = 0.1) const;

 private:
  TempFolder folder_{"content"};
};

}  // namespace kstest
