/*
 * Builds video clips, lists of sprites with a frame rate, from JSON. FromJson checks the object,
 * then has ReadSheet cut one picture into equal cells or ReadFrames load a sprite per name; both
 * append to the clip and return an empty string on success, else the problem. Load runs FromJson
 * through one shared cache, and FieldTraits stores a clip field as just its name.
 */
#include "engine/video/VideoClip.h"

#include <SDL.h>

#include <cstring>
#include <map>

#include "engine/core/Content.h"
#include "engine/core/JsonResource.h"
#include "engine/core/SceneLoader.h"

namespace engine {
namespace {

JsonResourceCache<VideoClipPtr>& Cache() {
  static JsonResourceCache<VideoClipPtr> cache;
  return cache;
}

// Leaves `out` untouched when it returns false.
bool PositiveInt(const nlohmann::json& j, const char* key, int& out) {
  if (!j.contains(key) || !j[key].is_number_integer() || j[key].get<int>() <= 0) return false;
  out = j[key].get<int>();
  return true;
}

// One frame of a sheet as a picture of its own, so a sprite renderer can show it like any sprite.
SpritePtr CutFrame(const Sprite& sheet, int index, int x, int y, int w, int h) {
  SDL_Surface* from = sheet.image->surface();
  if (!from) return nullptr;  // the sheet's pixels cannot be decoded; the error is logged
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!to) return nullptr;
  if (SDL_MUSTLOCK(from)) SDL_LockSurface(from);
  // Copied row by row, since the two surfaces may differ in pitch. Nothing is converted: both must
  // hold 4 bytes a pixel in the same order, so a cell at x 64 starts 256 bytes into its row.
  for (int row = 0; row < h; ++row)
    std::memcpy(static_cast<Uint8*>(to->pixels) + row * to->pitch,
                static_cast<const Uint8*>(from->pixels) + (y + row) * from->pitch + x * 4,
                size_t(w) * 4);
  if (SDL_MUSTLOCK(from)) SDL_UnlockSurface(from);
  // The index keeps the keys of frames cut from one sheet apart.
  const std::string key = sheet.image->key() + "#" + std::to_string(index);
  return Sprite::Create(sheet.name + "#" + std::to_string(index), Image::FromSurface(key, to),
                        sheet.pixelsPerUnit, sheet.pivot);
}

std::string ReadSheet(const nlohmann::json& j, const Content& content, VideoClip& clip) {
  int w = 0, h = 0, count = 0;
  if (!j["sheet"].is_string()) return "sheet: expected a sprite name";
  if (!PositiveInt(j, "frameWidth", w) || !PositiveInt(j, "frameHeight", h))
    return "frameWidth and frameHeight must be whole numbers above 0";
  if (!PositiveInt(j, "count", count)) return "count: expected a whole number above 0";
  std::string problem;
  SpritePtr sheet = Sprite::Load(content, j["sheet"].get<std::string>(), &problem);
  if (!sheet) return "sheet: " + problem;
  // Whole cells only: a sheet 130 wide with frames of 32 has 4 columns, the last 2 pixels unused.
  // A frame larger than the sheet gives 0 columns or rows, so the count check refuses it before
  // anything is divided by `columns`.
  const int columns = sheet->image->width() / w, rows = sheet->image->height() / h;
  if (count > columns * rows)
    return "sheet: " + sheet->name + " holds " + std::to_string(columns * rows) + " frames of " +
           std::to_string(w) + " x " + std::to_string(h) + ", not " + std::to_string(count);
  // Frames run left to right, then down from the top: with 4 columns, index 5 is column 1, row 1.
  for (int i = 0; i < count; ++i) {
    SpritePtr frame = CutFrame(*sheet, i, (i % columns) * w, (i / columns) * h, w, h);
    if (!frame) return "sheet: cannot cut frame " + std::to_string(i) + ": " + SDL_GetError();
    clip.frames.push_back(std::move(frame));
  }
  // Every frame has its own pixels now; the sheet's decoded copy would only sit in memory.
  sheet->image->ReleasePixels();
  return {};
}

std::string ReadFrames(const nlohmann::json& list, const Content& content, VideoClip& clip) {
  if (!list.is_array() || list.empty()) return "frames: expected a list of sprite names";
  for (size_t i = 0; i < list.size(); ++i) {
    // Problems name the entry, counted from 0, as in "frames/2: ".
    const std::string where = "frames/" + std::to_string(i) + ": ";
    if (!list[i].is_string()) return where + "expected a sprite name";
    std::string problem;
    SpritePtr frame = Sprite::Load(content, list[i].get<std::string>(), &problem);
    if (!frame) return where + problem;
    clip.frames.push_back(std::move(frame));
  }
  return {};
}

}  // namespace

VideoClipPtr VideoClip::FromJson(std::string name, const nlohmann::json& j, const Content& content,
                                 std::string* problem) {
  auto fail = [problem](std::string text) -> VideoClipPtr {
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  if (!j.is_object()) return fail("expected a JSON object");
  // Any failure below drops this clip with the frames it has so far, so a caller gets a complete
  // one or null.
  auto clip = std::make_shared<VideoClip>();
  clip->name = std::move(name);
  if (j.contains("fps")) {
    if (!j["fps"].is_number() || j["fps"].get<double>() <= 0)
      return fail("fps: expected a number above 0");
    clip->fps = j["fps"].get<double>();
  }
  // Equal answers mean both keys or neither, and both cases are refused.
  if (j.contains("frames") == j.contains("sheet"))
    return fail("expected either \"frames\" or \"sheet\"");
  std::string error =
      j.contains("sheet") ? ReadSheet(j, content, *clip) : ReadFrames(j["frames"], content, *clip);
  if (!error.empty()) return fail(error);
  return clip;
}

VideoClipPtr VideoClip::Load(const Content& content, std::string_view name, std::string* problem) {
  return Cache().Load(
      content, "video", name, MissingProblem(name),
      [&](const nlohmann::json& j, std::string* error) {
        return FromJson(std::string(name), j, content, error);
      },
      problem);
}

std::string VideoClip::MissingProblem(std::string_view name) {
  return "no video clip named '" + std::string(name) + "'";
}

void VideoClip::ClearCache() { Cache().Clear(); }

// A failed load leaves `out` null, so the field's former clip is gone; a value of the wrong type
// leaves it as it was.
bool FieldTraits<VideoClipPtr>::Read(const nlohmann::json& j, VideoClipPtr& out, FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return r.Fail("expected a video clip name or null");
  std::string problem;
  out = VideoClip::Load(r.content(), j.get<std::string>(), &problem);
  return out ? true : r.Fail(problem);
}

nlohmann::json FieldTraits<VideoClipPtr>::Write(const VideoClipPtr& clip) {
  return clip ? nlohmann::json(clip->name) : nlohmann::json(nullptr);
}

}  // namespace engine
