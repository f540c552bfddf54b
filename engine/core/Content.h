#pragma once
// The content folder: scenes/, templates/ and the asset folders, found by resource name. A name is
// a plain file stem: never a path separator, never "..", so data can never reach outside it.
//
// Several roots are searched in order and the first file found wins. A run of the world flow
// searches the content folder, then the generated assets. A run of another flow puts that flow's
// overlay folder, <content>/flows/<flow>, in front: it holds only what the flow plays
// differently (its build list, its pages, the result pages of its level rig), so every level and
// every shared template exists once, in the content folder, and each flow sees its own version of
// the few files it replaces.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The roots a world searches, as WorldConfig takes them: `root` first, then `extraRoots`.
struct ContentRoots {
  std::filesystem::path root;
  std::vector<std::filesystem::path> extraRoots;
};

class Content {
 public:
  Content() = default;
  /// `root` is the content folder; `extraRoots` are searched after it (generated assets).
  explicit Content(std::filesystem::path root, std::vector<std::filesystem::path> extraRoots = {});

  /// The flow a run plays when none is named: the content folder as it is, no overlay.
  static constexpr std::string_view kDefaultFlow = "world";

  /// The overlay folder of `flow` inside the content folder: <contentDir>/flows/<flow>; nothing
  /// for the default flow (it has none) and for a flow name that is no valid resource name.
  static std::optional<std::filesystem::path> FlowFolder(const std::filesystem::path& contentDir,
                                                         std::string_view flow);
  /// The search order of a run of `flow`: the flow's overlay folder (if it has one), the content
  /// folder, then `generated`. Nothing when the flow is not the default and its folder is
  /// missing: a run would otherwise quietly play the default flow's build list.
  static std::optional<ContentRoots> ForFlow(const std::filesystem::path& contentDir,
                                             std::string_view flow,
                                             std::vector<std::filesystem::path> generated);

  /// The first root searched (a flow's overlay folder, or the content folder).
  const std::filesystem::path& root() const { return roots_.front(); }
  /// Every root in search order.
  const std::vector<std::filesystem::path>& roots() const { return roots_; }
  void AddRoot(std::filesystem::path root) { roots_.push_back(std::move(root)); }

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
  std::vector<std::filesystem::path> roots_{std::filesystem::path()};
};

}  // namespace engine
