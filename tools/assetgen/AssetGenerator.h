#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

struct GenerateOptions {
  /// Also lay every sprite out on OUTDIR/contact_sheet.png for a quick look.
  bool contactSheet = false;
};

/// Draws every sprite and synthesises every sound into outDir (sprites/, audio/), replacing
/// what an earlier run left there. Returns the files written, relative to outDir, sorted.
std::vector<std::string> GenerateAssets(const std::filesystem::path& outDir,
                                        const GenerateOptions& options = {});

}  // namespace assetgen
