#pragma once
// A video clip of our own format: a run of pictures shown at a fixed rate. Loaded by name from
// the "video" folder, <name>.json, either as a list of sprites
//   {"fps": 12, "frames": ["intro_000", "intro_001", ...]}
// or as one sprite sheet cut into equal frames, read left to right, then top to bottom:
//   {"fps": 12, "sheet": "intro_sheet", "frameWidth": 320, "frameHeight": 200, "count": 48}
// Frames come from the "sprites" folder; cut frames keep the sheet's pixelsPerUnit and pivot.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

namespace engine {

class Content;

class VideoClip {
 public:
  std::string name;
  /// Frames a second.
  double fps = 12;
  std::vector<SpritePtr> frames;

  /// Playing time in seconds.
  double length() const { return frames.empty() ? 0 : double(frames.size()) / fps; }

  /// The clip named `name` (cached per file); nullptr with `problem` set when there is no such
  /// clip, its file is wrong or a frame is missing.
  static std::shared_ptr<const VideoClip> Load(const Content& content, std::string_view name,
                                               std::string* problem = nullptr);
  /// A clip from JSON of either form above; nullptr with `problem` set on a mistake.
  static std::shared_ptr<const VideoClip> FromJson(std::string name, const nlohmann::json& j,
                                                   const Content& content,
                                                   std::string* problem = nullptr);
  /// The text of the error for a name the content folders do not hold.
  static std::string MissingProblem(std::string_view name);
  /// Forgets every loaded clip (clips in use stay alive with their players).
  static void ClearCache();
};

using VideoClipPtr = std::shared_ptr<const VideoClip>;

/// A video clip field: the clip's name, or null for none. A name with no clip is a load error.
template <>
struct FieldTraits<VideoClipPtr> {
  static const char* TypeName() { return "video clip"; }
  static bool Read(const nlohmann::json& j, VideoClipPtr& out, FieldReader& r);
  static nlohmann::json Write(const VideoClipPtr& clip);
};

}  // namespace engine
