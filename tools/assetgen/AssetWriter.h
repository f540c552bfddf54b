#pragma once

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Sound.h"

namespace assetgen {

/// How the game places a sprite: its scale, its pivot (0..1 of the image from the bottom left)
/// and, for stretchable UI panels, the 9-slice border in pixels (left, bottom, right, top).
struct SpriteInfo {
  float pivotX = 0.5f;
  float pivotY = 0.5f;
  std::optional<std::array<int, 4>> border;
  int pixelsPerUnit = 100;
};

/// Writes sprites (PNG plus a JSON sidecar) and sounds (WAV) under one output folder, and keeps
/// small copies of the pictures for a contact sheet. Safe to call from several threads.
class AssetWriter {
 public:
  /// Creates OUTDIR/sprites and OUTDIR/audio.
  explicit AssetWriter(std::filesystem::path outDir, bool keepThumbnails = false);

  void WriteSprite(const std::string& name, const Canvas& canvas, const SpriteInfo& info = {});
  void WriteSound(const std::string& name, const Sound& sound);
  /// Writes OUTDIR/<folder>/<name>.json (animation clips and animator controllers), making the
  /// folder when it is the first of its kind.
  void WriteJson(const std::string& folder, const std::string& name, const std::string& json);
  /// Every file written so far, relative to the output folder, sorted.
  std::vector<std::string> Written() const;
  /// Lays every sprite written so far on a grey checker into OUTDIR/contact_sheet.png.
  void WriteContactSheet() const;

 private:
  void Record(const std::string& relative);

  std::filesystem::path outDir_;
  bool keepThumbnails_;
  mutable std::mutex mutex_;
  std::vector<std::string> written_;
  std::vector<std::pair<std::string, Canvas>> thumbnails_;
};

/// Saves a canvas as an RGBA PNG file; throws std::runtime_error when it cannot.
void SavePng(const Canvas& canvas, const std::filesystem::path& path);

}  // namespace assetgen
