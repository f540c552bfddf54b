/*
 * Turns painted canvases and sounds into files under one output folder and remembers what was
 * written. Each Write method saves its file first and then records the relative name, so a write
 * that throws leaves no entry. Sprites may also leave a shrunken copy, which WriteContactSheet
 * later lays out in rows. One mutex guards both the name list and the thumbnails, while encoding
 * and disk work run outside it, except for the contact sheet.
 */
#include "tools/assetgen/AssetWriter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "tools/assetgen/Wav.h"

namespace assetgen {

namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string SidecarJson(const SpriteInfo& info) {
  nlohmann::json j;
  j["pixelsPerUnit"] = info.pixelsPerUnit;
  j["pivot"] = {info.pivotX, info.pivotY};
  // The border key is left out altogether when the sprite has none.
  if (info.border) j["border"] = *info.border;
  return j.dump(2) + "\n";
}

Canvas Thumbnail(const Canvas& canvas) {
  // Wide panoramas get a bigger cell so their detail still shows on the sheet.
  int limit = canvas.Width() > 600 ? 520 : 200;
  int longest = std::max(canvas.Width(), canvas.Height());
  if (longest <= limit) return canvas;
  // A 2048x800 canvas has limit 520 and becomes 520x203. The floor of 1 keeps a very thin picture
  // from rounding down to a zero-sized side.
  return canvas.Shrunk(std::max(1, canvas.Width() * limit / longest),
                       std::max(1, canvas.Height() * limit / longest));
}

Canvas Checker(int width, int height) {
  Canvas sheet(width, height);
  sheet.FillAll([](Vec2 p) {
    bool dark = (int(p.x) / 16 + int(p.y) / 16) % 2 == 0;
    return dark ? Hex(0x8a8a8a) : Hex(0xa4a4a4);
  });
  return sheet;
}

}  // namespace

AssetWriter::AssetWriter(std::filesystem::path outDir, bool keepThumbnails)
    : outDir_(std::move(outDir)), keepThumbnails_(keepThumbnails) {
  std::filesystem::create_directories(outDir_ / "sprites");
  std::filesystem::create_directories(outDir_ / "audio");
}

void AssetWriter::WriteSprite(const std::string& name, const Canvas& canvas,
                              const SpriteInfo& info) {
  SavePng(canvas, outDir_ / "sprites" / (name + ".png"));
  WriteBytes(outDir_ / "sprites" / (name + ".json"), SidecarJson(info));
  Record("sprites/" + name + ".png");
  Record("sprites/" + name + ".json");
  if (!keepThumbnails_) return;
  // Shrinking happens before the lock is taken, so other threads wait only for the append.
  Canvas small = Thumbnail(canvas);
  std::lock_guard lock(mutex_);
  thumbnails_.emplace_back(name, std::move(small));
}

void AssetWriter::WriteSound(const std::string& name, const Sound& sound) {
  std::vector<uint8_t> bytes = EncodeWav(sound);
  WriteBytes(outDir_ / "audio" / (name + ".wav"), std::string(bytes.begin(), bytes.end()));
  Record("audio/" + name + ".wav");
}

void AssetWriter::WriteJson(const std::string& folder, const std::string& name,
                            const std::string& json) {
  // The constructor makes only sprites and audio, so other folders are made here; one that already
  // exists is no error.
  std::filesystem::create_directories(outDir_ / folder);
  WriteBytes(outDir_ / folder / (name + ".json"), json);
  Record(folder + "/" + name + ".json");
}

void AssetWriter::Record(const std::string& relative) {
  std::lock_guard lock(mutex_);
  written_.push_back(relative);
}

std::vector<std::string> AssetWriter::Written() const {
  std::lock_guard lock(mutex_);
  // Sorts a copy, because threads record their files in whatever order they finish.
  std::vector<std::string> sorted = written_;
  std::sort(sorted.begin(), sorted.end());
  return sorted;
}

void AssetWriter::WriteContactSheet() const {
  std::lock_guard lock(mutex_);
  // Pointers avoid copying the canvases. They stay valid because the lock, held to the end, keeps
  // WriteSprite from growing the vector.
  std::vector<const std::pair<std::string, Canvas>*> items;
  for (const auto& t : thumbnails_) items.push_back(&t);
  std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->first < b->first; });
  const int width = 2200, gap = 14;
  int x = gap, y = gap, rowHeight = 0;
  // Places are worked out first, since the sheet's height is known only after the last row is
  // filled.
  std::vector<std::pair<int, int>> places;
  for (auto* item : items) {
    const Canvas& c = item->second;
    // Starts a new row below the tallest picture of the current one. Thumbnails are at most 520
    // wide, so one always fits in an empty row.
    if (x + c.Width() + gap > width) x = gap, y += rowHeight + gap, rowHeight = 0;
    places.emplace_back(x, y);
    x += c.Width() + gap;
    rowHeight = std::max(rowHeight, c.Height());
  }
  Canvas sheet = Checker(width, y + rowHeight + gap);
  for (size_t i = 0; i < items.size(); ++i)
    sheet.Draw(items[i]->second, places[i].first, places[i].second);
  SavePng(sheet, outDir_ / "contact_sheet.png");
}

void SavePng(const Canvas& canvas, const std::filesystem::path& path) {
  std::vector<uint8_t> bytes = canvas.ToRgba8();
  // The surface borrows the pixels rather than copying them, so bytes must outlive it.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.Width(), canvas.Height(), 32,
                                         canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw std::runtime_error(std::string("cannot make a surface: ") + SDL_GetError());
  int result = IMG_SavePNG(surface, path.string().c_str());
  // Freed before the result is checked, so the throw below does not leak the surface.
  SDL_FreeSurface(surface);
  if (result != 0)
    throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

}  // namespace assetgen
