/*
 * Turns JSON values into vectors, colours and object references, and turns references back into
 * paths. Numeric readers go through a shared list check that fills a local buffer, so a refused
 * value leaves the field as it was. Object references are only queued here and get bound later,
 * through the reader, once the objects exist. The range tests, path builder and type-name lookup
 * also serve the templates in the header.
 */
#include "engine/core/FieldTraits.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Reads a list of numbers whose length lies in [minCount, maxCount] into out[0..]; `shape` is
// the refusal for a list of the wrong form.
bool ReadNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float* out,
                 FieldReader& r, const char* shape) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return r.Fail(shape);
  // All types are checked before any number is stored, so a wrong element is refused with the
  // shape message for the whole list.
  for (const auto& v : j)
    if (!v.is_number()) return r.Fail(shape);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!FitsFloat(j[i])) {
      // Pushing the index makes the error path name the bad element; the pop must follow on this
      // early exit too, or later errors would carry a stale index.
      r.Push(std::to_string(i));
      r.Fail(OutOfRangeProblem(j[i], false));
      r.Pop();
      return false;
    }
    out[i] = j[i].get<float>();
  }
  return true;
}

// Value 0 to 15 of a hex digit in either case, or -1 for anything else.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // The length check leaves an even number of digits after '#', so i + 1 stays in range. "#ff8000"
  // gives 1, 128/255 (about 0.502) and 0, and alpha keeps its default 1.
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

bool FitsInt(const nlohmann::json& j) {
  // Tested first because the library also counts unsigned values as integers, and one above the
  // int64 range would wrap in the signed read below. 3000000000 is refused here.
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= uint64_t(std::numeric_limits<int>::max());
  if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
  }
  return false;
}

bool FitsFloat(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Compared as a double, before any narrowing: 1e39 is a finite double but exceeds the float
  // maximum.
  return std::isfinite(v) && std::abs(v) <= double(std::numeric_limits<float>::max());
}

std::string OutOfRangeProblem(const nlohmann::json& j, bool whole) {
  return "the number " + j.dump() + " is out of range (" +
         (whole ? "whole numbers go from -2147483648 to 2147483647"
                : "numbers go up to 3.4e38 either way") +
         ")";
}

bool FieldTraits<Vec2>::Read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
  float v[2];
  if (!ReadNumbers(j, 2, 2, v, r, "expected [x, y]")) return false;
  out = {v[0], v[1]};
  return true;
}

bool FieldTraits<Vec3>::Read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
  // A 2D list keeps the z it had: depth for positions, 1 for scales.
  float v[3] = {out.x, out.y, out.z};
  if (!ReadNumbers(j, 2, 3, v, r, "expected [x, y] or [x, y, z]")) return false;
  out = {v[0], v[1], v[2]};
  return true;
}

bool FieldTraits<Color>::Read(const nlohmann::json& j, Color& out, FieldReader& r) {
  if (j.is_string()) {
    if (!ParseHexColor(j.get<std::string>(), out))
      return r.Fail("expected \"#rrggbb\" or \"#rrggbbaa\"");
    return true;
  }
  float c[4] = {1, 1, 1, 1};
  if (!ReadNumbers(j, 3, 4, c, r, "expected [r, g, b], [r, g, b, a] or \"#rrggbb\"")) return false;
  for (float channel : c)
    if (channel < 0 || channel > 1) return r.Fail("colour channels go from 0 to 1");
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Built from the leaf upwards by prepending each parent: "Gun", then "Arm/Gun", then
// "Player/Arm/Gun".
std::string ObjectPath(const Object& object) {
  std::string path = object.name;
  for (const Object* o = object.transform().parent(); o; o = o->transform().parent())
    path = o->name + "/" + path;
  return path;
}

bool FieldTraits<Handle<Object>>::Read(const nlohmann::json& j, Handle<Object>& out,
                                       FieldReader& r) {
  if (j.is_null()) {
    out.Reset();
    return true;
  }
  if (!j.is_string()) return r.Fail("expected an object path or null");
  // The callback writes through this address after Read has returned, so the field must not move
  // or die before the reference is resolved.
  Handle<Object>* target = &out;
  r.DeferObject(j.get<std::string>(), [target](Object& o) -> std::string {
    *target = &o;
    return {};
  });
  return true;
}

nlohmann::json FieldTraits<Handle<Object>>::Write(const Handle<Object>& h) {
  const Object* o = h.Get();
  // An unset handle and one whose target was destroyed are both written as null.
  return o ? nlohmann::json(ObjectPath(*o)) : nlohmann::json(nullptr);
}

std::string ComponentMissingProblem(const Object& object, std::string_view typeName) {
  return "'" + ObjectPath(object) + "' has no " + std::string(typeName) + " component";
}

const char* RegisteredTypeName(const std::type_info& type) {
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
  // Falls back to the runtime's own type name, which g++ gives in mangled form, so an error
  // message still has some name to show.
  return info ? info->name.c_str() : type.name();
}

}  // namespace engine
