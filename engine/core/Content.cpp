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

Content::Content(std::filesystem::path root, std::vector<std::filesystem::path> extraRoots)
    : root_(std::move(root)), extraRoots_(std::move(extraRoots)) {}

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
  auto inRoot = [&](const std::filesystem::path& root) -> std::optional<std::filesystem::path> {
    for (const std::string& ext : extensions) {
      std::filesystem::path file = root / folder / (std::string(name) + ext);
      if (IsFile(file)) return file;
    }
    return std::nullopt;
  };
  // The main folder wins, so a hand-made file replaces a generated one of the same name.
  if (auto found = inRoot(root_)) return found;
  for (const auto& root : extraRoots_)
    if (auto found = inRoot(root)) return found;
  return std::nullopt;
}

std::optional<std::filesystem::path> Content::FindFile(std::string_view fileName) const {
  return Find("", fileName, {""});
}

}  // namespace engine
