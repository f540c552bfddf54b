// ks_assetgen OUTDIR [--contact-sheet]: draws the game's sprites and synthesises its sounds.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/assetgen/AssetGenerator.h"

int main(int argc, char** argv) {
  // The argc tests come first, so argv[2] is read only when it exists; a misspelt flag prints the
  // usage and returns 2.
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--contact-sheet")) {
    std::fprintf(stderr, "usage: ks_assetgen OUTDIR [--contact-sheet]\n");
    return 2;
  }
  assetgen::GenerateOptions options;
  options.contactSheet = argc == 3;
  try {
    auto files = assetgen::GenerateAssets(argv[1], options);
    std::printf("ks_assetgen: wrote %zu files into %s\n", files.size(), argv[1]);
  } catch (const std::exception& e) {
    // A std::exception from generation ends here with status 1, and the success line is not
    // printed.
    std::fprintf(stderr, "ks_assetgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
