#include "engine/core/FieldTraits.h"

#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Reads 'count' numbers of a list whose length lies in [minCount, maxCount] into out[0..].
bool ReadNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float* out) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return false;
  for (const auto& v : j)
    if (!v.is_number()) return false;
  for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
  return true;
}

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
  for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
    const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    channels[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

}  // namespace

bool FieldTraits<Vec2>::Read(const nlohmann::json& j, Vec2& out, FieldReader& r) {
  float v[2];
  if (!ReadNumbers(j, 2, 2, v)) return r.Fail("expected [x, y]");
  out = {v[0], v[1]};
  return true;
}

bool FieldTraits<Vec3>::Read(const nlohmann::json& j, Vec3& out, FieldReader& r) {
  // A 2D list keeps the z it had: depth for positions, 1 for scales.
  float v[3] = {out.x, out.y, out.z};
  if (!ReadNumbers(j, 2, 3, v)) return r.Fail("expected [x, y] or [x, y, z]");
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
  if (!ReadNumbers(j, 3, 4, c)) return r.Fail("expected [r, g, b], [r, g, b, a] or \"#rrggbb\"");
  for (float channel : c)
    if (channel < 0 || channel > 1) return r.Fail("colour channels go from 0 to 1");
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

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
  Handle<Object>* target = &out;
  r.DeferObject(j.get<std::string>(), [target](Object& o) -> std::string {
    *target = &o;
    return {};
  });
  return true;
}

nlohmann::json FieldTraits<Handle<Object>>::Write(const Handle<Object>& h) {
  const Object* o = h.Get();
  return o ? nlohmann::json(ObjectPath(*o)) : nlohmann::json(nullptr);
}

std::string ComponentMissingProblem(const Object& object, std::string_view typeName) {
  return "'" + ObjectPath(object) + "' has no " + std::string(typeName) + " component";
}

const char* RegisteredTypeName(const std::type_info& type) {
  const TypeInfo* info = TypeRegistry::Global().Find(std::type_index(type));
  return info ? info->name.c_str() : type.name();
}

}  // namespace engine
