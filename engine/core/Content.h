#pragma once
// The content folder: scenes/, templates/ and the asset folders, found by resource name. A name is
// a plain file stem: never a path separator, never "..", so data can never reach outside it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Content {
 public:
  Content() = default;
  /// `root` is the content folder; `extraRoots` are searched after it (generated assets).
  explicit Content(std::filesystem::path root, std::vector<std::filesystem::path> extraRoots = {});

  const std::filesystem::path& root() const { return root_; }
  void AddRoot(std::filesystem::path root) { extraRoots_.push_back(std::move(root)); }

  /// True for a usable resource name: 1 to 128 characters, no "/", "\\", NUL, no "..", not
  /// starting with ".".
  static bool IsValidName(std::string_view name);

  /// The file `<root>/<folder>/<name><ext>` for the first root and extension that exist;
  /// nothing for an invalid name or a missing file.
  std::optional<std::filesystem::path> Find(std::string_view folder, std::string_view name,
                                            const std::vector<std::string>& extensions) const;
  bool Exists(std::string_view folder, std::string_view name,
              const std::vector<std::string>& extensions) const {
    return Find(folder, name, extensions).has_value();
  }
  /// A file directly under a root, like "build.json".
  std::optional<std::filesystem::path> FindFile(std::string_view fileName) const;

 private:
  std::filesystem::path root_;
  std::vector<std::filesystem::path> extraRoots_;
};

}  // namespace engine
