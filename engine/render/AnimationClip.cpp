/*
 * Turns clip JSON into shared, read-only clips and plays them on an object tree. Load hands the
 * cache a parse step that runs FromJson, whose ClipParser checks every key up front, so playback
 * can index numbers and read flags without testing them again. Advance then samples the pose and
 * sends the events passed, with SegmentAt finding the two keys around a time and ApplyTrack
 * writing the result to the target. A clip keeps no playing position: callers hold the elapsed
 * time and pass it in, so one clip can serve many objects at once.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Content.h"
#include "engine/core/JsonResource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

using Property = AnimationClip::Property;

// Built on first use and shared by Load and ClearCache.
JsonResourceCache<AnimationClipPtr>& Cache() {
  static JsonResourceCache<AnimationClipPtr> cache;
  return cache;
}

struct PropertyName {
  const char* name;
  Property property;
};
constexpr PropertyName kProperties[] = {
    {"position", Property::Position}, {"scale", Property::Scale},
    {"rotation", Property::Rotation}, {"color", Property::Color},
    {"sprite", Property::Sprite},     {"active", Property::Active},
    {"field", Property::Field},
};

// Writes clip values into reflected fields. Clips carry plain values only: an object reference
// would have nothing to resolve against.
class ClipFieldReader : public FieldReader {
 public:
  explicit ClipFieldReader(const Content& content) : content_(content) {}
  bool Fail(std::string problem) override {
    problem_ = std::move(problem);
    return false;
  }
  // Empty because ClipParser puts the place in the file, such as "tracks/0/keys/1/1", in front of
  // the problem itself.
  std::string Path() const override { return {}; }
  void Push(std::string) override {}
  void Pop() override {}
  void DeferObject(std::string, std::function<std::string(Object&)>) override {
    Fail("object references cannot be animated");
  }
  const Content& content() const override { return content_; }
  const std::string& problem() const { return problem_; }

 private:
  const Content& content_;
  std::string problem_;
};

// Fails without touching `out` when the shape or size is wrong, and empties it when an element is
// not a number. ParseFieldValue relies on this: a value that is not a plain number list leaves the
// key's numbers empty, which makes the track step.
bool NumberList(const nlohmann::json& j, std::vector<float>& out, size_t minSize, size_t maxSize) {
  if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
  out.clear();
  for (const auto& n : j) {
    if (!n.is_number()) {
      out.clear();
      return false;
    }
    out.push_back(n.get<float>());
  }
  return true;
}

// Reads one clip file; every method returns false after recording the first problem.
class ClipParser {
 public:
  ClipParser(AnimationClip& clip, const Content& content) : clip_(clip), content_(content) {}

  // Tracks and events must be parsed before the length, which defaults to the last of their times
  // and is checked against the events.
  bool Parse(const nlohmann::json& j) {
    if (!j.is_object()) return Fail("", "expected a JSON object");
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) return Fail("loop", "expected true or false");
      clip_.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks") && !ParseList(j["tracks"], "tracks", &ClipParser::ParseTrack))
      return false;
    if (j.contains("events") && !ParseList(j["events"], "events", &ClipParser::ParseEvent))
      return false;
    return ParseLength(j);
  }
  std::string problem;

 private:
  bool Fail(const std::string& where, const std::string& text) {
    problem = where.empty() ? text : where + ": " + text;
    return false;
  }

  // Extends `where` with the index, so nested calls build a full place such as "tracks/2/keys/1/0"
  // for the error text. Stops at the first bad element.
  bool ParseList(const nlohmann::json& list, const std::string& where,
                 bool (ClipParser::*parseOne)(const nlohmann::json&, const std::string&)) {
    if (!list.is_array()) return Fail(where, "expected a list");
    for (size_t i = 0; i < list.size(); ++i)
      if (!(this->*parseOne)(list[i], where + "/" + std::to_string(i))) return false;
    return true;
  }

  // With last keys at 0.5 and an event at 0.4 the default is 0.5. keys.back() is valid because
  // ParseTrack refuses an empty key list. A given length may cut keys off, but not events:
  // SendEvents places them at lap * length + time, so in a 0.5 second loop an event at 0.6 would
  // land in the next lap.
  bool ParseLength(const nlohmann::json& j) {
    double last = 0;
    for (const auto& t : clip_.tracks) last = std::max(last, t.keys.back().time);
    for (const auto& e : clip_.events) last = std::max(last, e.time);
    if (!j.contains("length")) {
      clip_.length = last;
      return true;
    }
    if (!j["length"].is_number() || j["length"].get<double>() < 0)
      return Fail("length", "expected a number of seconds, 0 or more");
    clip_.length = j["length"].get<double>();
    for (const auto& e : clip_.events)
      if (e.time > clip_.length) return Fail("events", "an event lies after the clip's end");
    return true;
  }

  bool ParsePath(const nlohmann::json& j, const std::string& where, std::string& out) {
    if (!j.contains("path")) return true;
    if (!j["path"].is_string()) return Fail(where + "/path", "expected a child path");
    out = j["path"].get<std::string>();
    return true;
  }

  // Callers pass null for a missing entry, which fails here as not a number, so a time is
  // required. Negative times are refused; Advance uses a negative `from` to mark a fresh start.
  bool ParseTime(const nlohmann::json& j, const std::string& where, double& out) {
    if (!j.is_number() || j.get<double>() < 0)
      return Fail(where, "expected a time in seconds, 0 or more");
    out = j.get<double>();
    return true;
  }

  bool ParseEvent(const nlohmann::json& j, const std::string& where) {
    AnimationClip::Event e;
    if (!j.is_object()) return Fail(where, "expected {\"time\", \"operation\"}");
    if (!ParseTime(j.value("time", nlohmann::json()), where + "/time", e.time)) return false;
    if (!j.contains("operation") || !j["operation"].is_string())
      return Fail(where + "/operation", "expected an operation name");
    e.operation = j["operation"].get<std::string>();
    if (!ParsePath(j, where, e.path)) return false;
    // In time order, so that events passed in one frame arrive in the order they were keyed.
    auto at = std::upper_bound(clip_.events.begin(), clip_.events.end(), e.time,
                               [](double t, const AnimationClip::Event& x) { return t < x.time; });
    // upper_bound gives the place after events of equal time, so two events at 0.4 keep their
    // order in the file.
    clip_.events.insert(at, std::move(e));
    return true;
  }

  bool ParseProperty(const nlohmann::json& j, const std::string& where, Property& out) {
    const std::string name = j.is_string() ? j.get<std::string>() : "";
    for (const auto& p : kProperties)
      if (name == p.name) {
        out = p.property;
        return true;
      }
    return Fail(where, "expected one of position, scale, rotation, color, sprite, active, field");
  }

  // Leaves the type and field in fieldType_ and fieldInfo_ for ParseFieldValue and Blends, so it
  // must run before the keys of the same track are read. The component type has to be in the
  // global registry by the time the clip is loaded.
  bool ParseFieldTarget(const nlohmann::json& j, const std::string& where,
                        AnimationClip::Track& track) {
    if (!j.contains("component") || !j["component"].is_string())
      return Fail(where + "/component", "expected a component type name");
    if (!j.contains("field") || !j["field"].is_string())
      return Fail(where + "/field", "expected a field name");
    track.component = j["component"].get<std::string>();
    track.field = j["field"].get<std::string>();
    fieldType_ = TypeRegistry::Global().Find(track.component);
    if (!fieldType_) return Fail(where + "/component", "no component type " + track.component);
    fieldInfo_ = fieldType_->FindField(track.field);
    if (!fieldInfo_)
      return Fail(where + "/field", track.component + " has no field " + track.field);
    return true;
  }

  bool ParseTrack(const nlohmann::json& j, const std::string& where) {
    AnimationClip::Track track;
    if (!j.is_object()) return Fail(where, "expected a track object");
    if (!ParsePath(j, where, track.path)) return false;
    if (!ParseProperty(j.value("property", nlohmann::json()), where + "/property", track.property))
      return false;
    if (track.property == Property::Field && !ParseFieldTarget(j, where, track)) return false;
    const nlohmann::json keys = j.value("keys", nlohmann::json());
    if (!keys.is_array() || keys.empty())
      return Fail(where + "/keys", "expected a list of [time, value] keys");
    for (size_t i = 0; i < keys.size(); ++i)
      if (!ParseKey(keys[i], where + "/keys/" + std::to_string(i), track)) return false;
    // Decided last, since it compares the numbers of all the keys.
    track.blends = Blends(track);
    clip_.tracks.push_back(std::move(track));
    return true;
  }

  // Equal times are allowed and make a jump: with keys [0.2, 1] and [0.2, 5] the value heads for 1
  // before 0.2 and is 5 from 0.2 on, because SegmentAt takes the last key at or before the time.
  bool ParseKey(const nlohmann::json& j, const std::string& where, AnimationClip::Track& track) {
    AnimationClip::Key key;
    if (!j.is_array() || j.size() != 2) return Fail(where, "expected [time, value]");
    if (!ParseTime(j[0], where + "/0", key.time)) return false;
    if (!track.keys.empty() && key.time < track.keys.back().time)
      return Fail(where + "/0", "keys must be in time order");
    key.value = j[1];
    if (!ParseValue(track, key, where + "/1")) return false;
    track.keys.push_back(std::move(key));
    return true;
  }

  bool ParseValue(const AnimationClip::Track& track, AnimationClip::Key& key,
                  const std::string& where) {
    const nlohmann::json& v = key.value;
    switch (track.property) {
      case Property::Position:
        return NumberList(v, key.numbers, 2, 3) || Fail(where, "expected [x, y] or [x, y, z]");
      case Property::Scale:
        // A single number such as 2 becomes {2, 2}; with no third number, Segment::Blend leaves z
        // as it is.
        if (v.is_number()) key.numbers = {v.get<float>(), v.get<float>()};
        return !key.numbers.empty() || NumberList(v, key.numbers, 2, 3) ||
               Fail(where, "expected a number, [x, y] or [x, y, z]");
      case Property::Rotation:
        if (!v.is_number()) return Fail(where, "expected degrees");
        key.numbers = {v.get<float>()};
        return true;
      case Property::Color:
        if (!NumberList(v, key.numbers, 3, 4)) return Fail(where, "expected [r, g, b, a]");
        // Opaque when alpha is left out. ApplyLook reads four numbers, and a track mixing three-
        // and four-number colours can still blend.
        if (key.numbers.size() == 3) key.numbers.push_back(1);
        return true;
      case Property::Sprite:
        return ParseSprite(key, where);
      case Property::Active:
        return v.is_boolean() || Fail(where, "expected true or false");
      case Property::Field:
        return ParseFieldValue(key, where);
    }
    return false;
  }

  bool ParseSprite(AnimationClip::Key& key, const std::string& where) {
    // A null key keeps an empty sprite pointer, which clears the renderer's sprite when the key is
    // reached.
    if (key.value.is_null()) return true;
    if (!key.value.is_string()) return Fail(where, "expected a sprite name or null");
    std::string missing;
    key.sprite = Sprite::Load(content_, key.value.get<std::string>(), &missing);
    return key.sprite || Fail(where, missing);
  }

  // The value is tried on a scratch component of the type, so a wrong value is a load error
  // rather than a silent no-op in the middle of a level.
  bool ParseFieldValue(AnimationClip::Key& key, const std::string& where) {
    // Numbers are gathered only to allow blending, so the result of NumberList is ignored: a
    // string, or a list of more than 64 numbers, is still a valid value but steps.
    if (key.value.is_number())
      key.numbers = {key.value.get<float>()};
    else
      NumberList(key.value, key.numbers, 1, 64);
    std::unique_ptr<Component> scratch = fieldType_->create();
    ClipFieldReader reader(content_);
    if (!fieldInfo_->read(*scratch, key.value, reader)) return Fail(where, reader.problem());
    return true;
  }

  bool Blends(const AnimationClip::Track& track) const {
    if (track.property == Property::Sprite || track.property == Property::Active) return false;
    // Whole-number fields step: a blended 2.5 has nowhere to go.
    if (track.property == Property::Field &&
        (fieldInfo_->typeName == "int" || fieldInfo_->typeName == "list of int"))
      return false;
    // Segment::Number reads the same index from both keys, so each key needs as many numbers as
    // the first. A position track mixing [x, y] and [x, y, z] therefore steps instead of blending.
    for (const auto& k : track.keys)
      if (k.numbers.empty() || k.numbers.size() != track.keys[0].numbers.size()) return false;
    return true;
  }

  AnimationClip& clip_;
  const Content& content_;
  const TypeInfo* fieldType_ = nullptr;
  const FieldInfo* fieldInfo_ = nullptr;
};

// Where time `t` falls among a track's keys: the key at or before it, the next one, and how far
// between them.
struct Segment {
  // Both point into the track's own key list, so a Segment must not outlive the clip. When there
  // is nothing to blend they are the same key and `u` is 0.
  const AnimationClip::Key* from;
  const AnimationClip::Key* to;
  float u;
  float Number(size_t i) const { return Lerp(from->numbers[i], to->numbers[i], u); }
  Vec3 Blend(Vec3 current) const {
    current.x = Number(0);
    current.y = Number(1);
    if (from->numbers.size() > 2) current.z = Number(2);
    return current;
  }
  // Keeps the shape the key was written in, a bare number or a list, because the value goes
  // through the field's own reader, which was tried with that shape at load.
  nlohmann::json Json() const {
    if (from->value.is_number()) return Number(0);
    nlohmann::json list = nlohmann::json::array();
    for (size_t i = 0; i < from->numbers.size(); ++i) list.push_back(Number(i));
    return list;
  }
};

// Needs at least one key. upper_bound finds the first key later than `t`, so a key at exactly `t`
// counts as reached. With keys at 0 and 0.5 and `t` 0.125, the segment runs from the first to the
// second with `u` 0.125 / 0.5 = 0.25. A stepping track returns the earlier key twice, which makes
// every Number equal to that key's value.
Segment SegmentAt(const AnimationClip::Track& track, double t) {
  const auto& keys = track.keys;
  auto after =
      std::upper_bound(keys.begin(), keys.end(), t,
                       [](double time, const AnimationClip::Key& k) { return time < k.time; });
  if (after == keys.begin()) return {&keys.front(), &keys.front(), 0};
  const AnimationClip::Key& from = *(after - 1);
  if (after == keys.end() || !track.blends) return {&from, &from, 0};
  const double span = after->time - from.time;
  return {&from, &*after, span > 0 ? float((t - from.time) / span) : 0.0f};
}

// The first component of the object with the field (of the given type, when one is named).
bool WriteField(Object& target, std::string_view type, std::string_view field,
                const nlohmann::json& value) {
  // An empty type matches any component. The search ends at the first component that has the
  // field, whether or not the value could be read. Both callers ignore the result, so a target
  // without the field is left as it is.
  for (const auto& c : target.components()) {
    const TypeInfo* info = c->type();
    if (!info || (!type.empty() && info->name != type)) continue;
    if (const FieldInfo* f = info->FindField(field)) {
      ClipFieldReader reader(target.world().content());
      return f->read(*c, value, reader);
    }
  }
  return false;
}

// Colour and sprite keys go to the sprite renderer, or else to the first component with a field
// of that name (a UI image), so one clip format serves world art and UI alike.
void ApplyLook(Property property, Object& target, const Segment& s) {
  auto* sprites = target.GetComponent<SpriteRenderer>();
  if (property == Property::Color && sprites)
    sprites->color = {s.Number(0), s.Number(1), s.Number(2), s.Number(3)};
  else if (property == Property::Color)
    WriteField(target, "", "color", s.Json());
  else if (sprites)
    sprites->sprite = s.from->sprite;
  else
    WriteField(target, "", "sprite", s.from->value);
}

// Writes the values anew on each sample, so anything else that sets an animated property is
// overwritten while the clip plays.
void ApplyTrack(const AnimationClip::Track& track, Object& target, double t) {
  const Segment s = SegmentAt(track, t);
  Transform& tf = target.transform();
  switch (track.property) {
    case Property::Position:
      tf.localPosition = s.Blend(tf.localPosition);
      break;
    case Property::Scale:
      tf.localScale = s.Blend(tf.localScale);
      break;
    case Property::Rotation:
      // Degrees blend as plain numbers with no shortest way round: halfway from 350 to 10 is 180.
      // Key 350 to 370 to turn through 0.
      tf.localRotation = s.Number(0);
      break;
    case Property::Color:
    case Property::Sprite:
      ApplyLook(track.property, target, s);
      break;
    case Property::Active:
      target.SetActive(s.from->value.get<bool>());
      break;
    case Property::Field:
      // A stepping field gets the JSON as written, so whole numbers and strings do not pass
      // through float.
      WriteField(target, track.component, track.field, track.blends ? s.Json() : s.from->value);
      break;
  }
}

// Null when the child does not exist; Sample then skips the track, while SendEvents logs a
// warning.
Object* TargetOf(Object& root, const std::string& path) {
  return path.empty() ? &root : root.FindChild(path);
}

}  // namespace

AnimationClipPtr AnimationClip::Load(const Content& content, std::string_view name, std::string* problem) {
  return Cache().Load(
      content, "animations", name, MissingProblem(name),
      [&](const nlohmann::json& j, std::string* error) {
        return FromJson(std::string(name), j, content, error);
      },
      problem);
}

// Does not touch the cache, so two calls with one name give two separate clips. After a problem
// the partly filled clip is dropped and never reaches the caller.
AnimationClipPtr AnimationClip::FromJson(std::string name, const nlohmann::json& j,
                                         const Content& content, std::string* problem) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::move(name);
  ClipParser parser(*clip, content);
  if (!parser.Parse(j)) {
    if (problem) *problem = parser.problem;
    return nullptr;
  }
  return clip;
}

std::string AnimationClip::MissingProblem(std::string_view name) {
  return "no animation clip named '" + std::string(name) + "'";
}

void AnimationClip::ClearCache() { Cache().Clear(); }

// With a length of 0.5 and 1.2 seconds elapsed, a loop gives 0.2 and a single play 0.5. A loop at
// exactly 1.0 is back at 0 and shows the first pose, not the last. A looping clip of length 0
// takes the clamped branch, as fmod by 0 is not a number.
double AnimationClip::LocalTime(double elapsed, bool looping) const {
  if (elapsed <= 0) return 0;
  if (looping && length > 0) return std::fmod(elapsed, length);
  return std::min(elapsed, length);
}

// Tracks apply in file order, so when two write the same property the later one wins. Targets are
// looked up on each call, not remembered between frames.
void AnimationClip::Sample(Object& root, double elapsed, bool looping) const {
  const double t = LocalTime(elapsed, looping);
  for (const Track& track : tracks)
    if (Object* target = TargetOf(root, track.path)) ApplyTrack(track, *target, t);
}

void AnimationClip::Advance(Object& root, double from, double to, bool looping) const {
  // The pose first: an event may start another clip, whose pose must win.
  Sample(root, to, looping);
  // A fresh start of -1 becomes the range from 0 with its start included, so an event at 0 is sent
  // once and not again when the next call starts later.
  if (!events.empty()) SendEvents(root, std::max(from, 0.0), to, from < 0, looping);
}

// The range excludes `from` and includes `to`, so with steps 0.3 to 0.4 and 0.4 to 0.5 an event at
// 0.4 is sent by the first step alone. The event's receiver may replace the playing clip while
// this loop still reads `events`, so the caller must keep the clip alive until the call returns.
void AnimationClip::SendEvents(Object& root, double from, double to, bool includeFrom,
                               bool looping) const {
  auto passed = [&](double at) { return (at > from || (includeFrom && at == from)) && at <= to; };
  auto send = [&](const Event& e) {
    Object* target = TargetOf(root, e.path);
    if (!target || target->SendMessage(e.operation) == 0)
      Log::Warning("animation clip '" + name + "': no component takes the event '" + e.operation +
                   "'");
  };
  // A loop of length 0 goes this way too, since counting laps divides by the length.
  if (!looping || length <= 0) {
    for (const Event& e : events)
      if (passed(e.time)) send(e);
    return;
  }
  // A long frame may pass the loop's seam more than once; a bounded number of laps keeps a
  // stalled frame from flooding the game with events.
  const double firstLap = std::floor(from / length), lastLap = std::floor(to / length);
  // With length 0.5, `from` 0.4 and `to` 1.1, the laps are 0, 1 and 2. An event at 0.2 falls at
  // 0.2, 0.7 and 1.2, and only 0.7 is in range. Walking laps outside and events inside keeps the
  // sending in time order. At most eight laps are visited; events of later ones are dropped.
  for (double lap = firstLap; lap <= lastLap && lap < firstLap + 8; ++lap)
    for (const Event& e : events)
      if (passed(lap * length + e.time)) send(e);
}

// Null succeeds and clears the field. A failed load also leaves it empty, while a value of the
// wrong kind leaves it unchanged.
bool FieldTraits<AnimationClipPtr>::Read(const nlohmann::json& j, AnimationClipPtr& out,
                                         FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return r.Fail("expected an animation clip name or null");
  std::string problem;
  out = AnimationClip::Load(r.content(), j.get<std::string>(), &problem);
  return out ? true : r.Fail(problem);
}

// Writes the form Read takes: the name the clip was loaded under, or null.
nlohmann::json FieldTraits<AnimationClipPtr>::Write(const AnimationClipPtr& clip) {
  return clip ? nlohmann::json(clip->name) : nlohmann::json(nullptr);
}

}  // namespace engine
