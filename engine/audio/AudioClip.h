#pragma once
// A sound by resource name: content/audio/<name>.wav or .ogg. The clip knows its own length from
// the file's header, so a source can answer "still playing?" the same way whether or not a sound
// device could be opened.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/FieldTraits.h"

namespace engine {

class Content;

class AudioClip {
 public:
  AudioClip() = default;

  /// Finds the named clip in the content folders and reads its length; nothing when it is missing
  /// or unreadable, with the reason in `error` ("no audio clip named 'x'").
  static std::optional<AudioClip> Load(const Content& content, std::string_view name,
                                       std::string& error);
  /// Reads a clip straight from a WAV or Ogg Vorbis file; nothing (with `error`) when unreadable.
  static std::optional<AudioClip> FromFile(std::string name, const std::filesystem::path& file,
                                           std::string& error);
  /// The text of the error for a name the content folders do not hold.
  static std::string MissingProblem(std::string_view name);

  /// The resource name ("" for no clip).
  const std::string& name() const { return name_; }
  const std::filesystem::path& file() const { return file_; }
  /// Playing time in seconds.
  double length() const { return length_; }
  bool empty() const { return name_.empty(); }

 private:
  std::string name_;
  std::filesystem::path file_;
  double length_ = 0;
};

/// A clip field in scene data: the clip's resource name, or null for none.
template <>
struct FieldTraits<AudioClip> {
  static const char* TypeName() { return "audio clip"; }
  static bool Read(const nlohmann::json& j, AudioClip& out, FieldReader& r);
  static nlohmann::json Write(const AudioClip& clip);
};

}  // namespace engine
