#include "engine/core/Content.h"

#include <system_error>

namespace engine {
namespace {

constexpr size_t kMaxNameLength = 128;

bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;  // an unreadable folder is the same as a missing file here
  return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

Content::Content(std::filesystem::path root, std::vector<std::filesystem::path> extraRoots) {
  roots_.front() = std::move(root);
  for (auto& extra : extraRoots) roots_.push_back(std::move(extra));
}

std::optional<std::filesystem::path> Content::FlowFolder(const std::filesystem::path& contentDir,
                                                         std::string_view flow) {
  // The flow's name becomes a folder name: the same rules as any resource name keep it inside
  // the content folder.
  if (flow == kDefaultFlow || !IsValidName(flow)) return std::nullopt;
  return contentDir / "flows" / std::string(flow);
}

std::optional<ContentRoots> Content::ForFlow(const std::filesystem::path& contentDir,
                                             std::string_view flow,
                                             std::vector<std::filesystem::path> generated) {
  ContentRoots roots;
  if (flow == kDefaultFlow) {
    roots.root = contentDir;
    roots.extraRoots = std::move(generated);
    return roots;
  }
  const std::optional<std::filesystem::path> overlay = FlowFolder(contentDir, flow);
  std::error_code ec;
  if (!overlay || !std::filesystem::is_directory(*overlay, ec)) return std::nullopt;
  roots.root = *overlay;
  roots.extraRoots.push_back(contentDir);
  for (auto& extra : generated) roots.extraRoots.push_back(std::move(extra));
  return roots;
}

bool Content::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (name.front() == '.') return false;  // hidden files, "." and ".."
  if (name.find("..") != std::string_view::npos) return false;
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> Content::Find(
    std::string_view folder, std::string_view name,
    const std::vector<std::string>& extensions) const {
  if (!IsValidName(name)) return std::nullopt;
  // The first root wins: a flow's file replaces the shared one, and a hand-made file in the
  // content folder replaces a generated one of the same name.
  for (const auto& root : roots_) {
    for (const std::string& ext : extensions) {
      std::filesystem::path file = root / folder / (std::string(name) + ext);
      if (IsFile(file)) return file;
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> Content::FindFile(std::string_view fileName) const {
  return Find("", fileName, {""});
}

}  // namespace engine
