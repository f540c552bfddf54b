#pragma once
// An animation clip: keyed values over time for an object and its children, loaded by name from
// the "animations" folder: <name>.json
//   {"length": 0.5, "loop": false,
//    "tracks": [
//      {"property": "sprite", "keys": [[0, "kick_0"], [0.1, "kick_1"], [0.2, "kick_2"]]},
//      {"path": "Arm", "property": "rotation", "keys": [[0, 0], [0.5, 90]]},
//      {"path": "Glow", "property": "active", "keys": [[0, false], [0.3, true]]},
//      {"property": "field", "component": "Image", "field": "fillAmount",
//       "keys": [[0, 0], [0.5, 1]]}],
//    "events": [{"time": 0.4, "operation": "ActiveMessage", "path": ""}]}
// A key is [time in seconds, value]; keys of a track are in time order. "path" names a child
// ("Arm", "Body/Arm"); left out or "" it is the animated object itself. Properties:
//   position  [x, y] or [x, y, z], the local position; with only [x, y] keys z is left alone
//   scale     [x, y], [x, y, z] or one number for x and y; z likewise left alone when not keyed
//   rotation  degrees about z, local
//   color     [r, g, b] or [r, g, b, a] in 0..1: the sprite renderer's tint (or the "color"
//             field of the first component that has one, a UI image say)
//   sprite    a sprite name: the sprite renderer's sprite (or a "sprite" field as for color)
//   active    true or false: the target object's active flag
//   field     any reflected field of "component" (a type name) by "field": numbers and lists of
//             numbers blend between keys, any other value holds until the next key
// Numbers blend linearly between keys; sprites, active flags and other values step. Before the
// first key a track holds its first value, after the last its last. "length" defaults to the
// last key or event; "loop" to false. An event sends its operation to the target object (as
// SendMessage) when playing passes its time.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

namespace engine {

class Content;
class Object;

class AnimationClip {
 public:
  enum class Property { Position, Scale, Rotation, Color, Sprite, Active, Field };

  struct Key {
    double time = 0;
    /// The numbers of blended values (position, scale, rotation, colour, numeric fields).
    std::vector<float> numbers;
    SpritePtr sprite;
    /// The value as written (active flags and stepped field values).
    nlohmann::json value;
  };

  struct Track {
    std::string path;
    Property property = Property::Position;
    std::string component, field;
    /// True when the keys blend; false when each key holds until the next.
    bool blends = false;
    std::vector<Key> keys;
  };

  struct Event {
    double time = 0;
    std::string path;
    std::string operation;
  };

  std::string name;
  /// Seconds.
  double length = 0;
  bool loop = false;
  std::vector<Track> tracks;
  std::vector<Event> events;

  /// The clip named `name` (cached per file); nullptr with `problem` set when there is no such
  /// clip or its file is wrong.
  static std::shared_ptr<const AnimationClip> Load(const Content& content, std::string_view name,
                                                   std::string* problem = nullptr);
  /// A clip from JSON of the form above; nullptr with `problem` set on a mistake. Sprite names
  /// are looked up in `content`.
  static std::shared_ptr<const AnimationClip> FromJson(std::string name, const nlohmann::json& j,
                                                       const Content& content,
                                                       std::string* problem = nullptr);
  /// The text of the error for a name the content folders do not hold.
  static std::string MissingProblem(std::string_view name);
  /// Forgets every loaded clip (clips in use stay alive with their users).
  static void ClearCache();

  /// Where in the clip `elapsed` seconds of playing land: wrapped when looping, else clamped to
  /// the length.
  double LocalTime(double elapsed, bool looping) const;
  /// True once a clip that plays once has played `elapsed` seconds to its end.
  bool Finished(double elapsed, bool looping) const { return !looping && elapsed >= length; }
  /// Puts `root` and the children the tracks name in the pose at `elapsed` seconds of playing.
  void Sample(Object& root, double elapsed, bool looping) const;
  /// Plays from `from` to `to` seconds: the pose at `to`, and the events passed on the way, those
  /// at exactly `from` excluded. A negative `from` is a fresh start: events at 0 are sent too.
  void Advance(Object& root, double from, double to, bool looping) const;

 private:
  void SendEvents(Object& root, double from, double to, bool includeFrom, bool looping) const;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

/// A clip field: the clip's name, or null for none. A name with no clip is a load error.
template <>
struct FieldTraits<AnimationClipPtr> {
  static const char* TypeName() { return "animation clip"; }
  static bool Read(const nlohmann::json& j, AnimationClipPtr& out, FieldReader& r);
  static nlohmann::json Write(const AnimationClipPtr& clip);
};

}  // namespace engine
