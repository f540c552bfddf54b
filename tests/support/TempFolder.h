#pragma once
// A fresh folder under the system's temp folder, removed with everything in it when its owner
// goes. Its name says what it holds ("kickshot-store-…", "kickshot-content-…"), so a folder left
// behind by a crashed run tells which fixture made it.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace kstest {

class TempFolder {
 public:
  /// A new empty folder named after `holds` (what the test keeps in it).
  explicit TempFolder(std::string_view holds = "store") {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("kickshot-" + std::string(holds) + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace kstest
