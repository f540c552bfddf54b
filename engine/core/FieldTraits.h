#pragma once
// How a field type is read from scene JSON and written back. Each specialization offers
//   static const char* TypeName();
//   static bool Read(const nlohmann::json&, T&, FieldReader&);   // false after r.Fail(...)
//   static nlohmann::json Write(const T&);
// Other modules add their own (sprites, audio clips) next to those types.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Object;
class Component;
class Content;

/// What a field reader needs while one file is loaded: where it is (file and JSON path) for error
/// messages, a way to resolve object references once the whole tree exists, and the content
/// folder to check resource names against.
class FieldReader {
 public:
  virtual ~FieldReader() = default;
  /// Records the problem at the current JSON path; returns false so readers can `return r.Fail()`.
  virtual bool Fail(std::string problem) = 0;
  /// The JSON path being read, like "/objects/2/components/0/speed".
  virtual std::string Path() const = 0;
  /// Enters and leaves a key or index of the path (for lists and nested values).
  virtual void Push(std::string key) = 0;
  virtual void Pop() = 0;
  /// Resolves `objectPath` once every object of the file exists, then calls `bind` with it. A path
  /// that names nothing, or a bind that returns a problem text, is an error at this JSON path.
  virtual void DeferObject(std::string objectPath,
                           std::function<std::string(Object&)> bind) = 0;
  /// The content folder, for resource names.
  virtual const Content& content() const = 0;
};

template <class T, class = void> struct FieldTraits;  // unsupported types fail to compile

template <> struct FieldTraits<bool> {
  static const char* TypeName() { return "bool"; }
  static bool Read(const nlohmann::json& j, bool& out, FieldReader& r) {
    if (!j.is_boolean()) return r.Fail("expected true or false");
    out = j.get<bool>();
    return true;
  }
  static nlohmann::json Write(bool v) { return v; }
};

/// True for a JSON number an int, or a float, holds as written. Every number read from data goes
/// through these: an out-of-range value would otherwise wrap round or turn infinite silently.
bool FitsInt(const nlohmann::json& j);
bool FitsFloat(const nlohmann::json& j);
/// The refusal of a number a field cannot hold.
std::string OutOfRangeProblem(const nlohmann::json& j, bool whole);

template <> struct FieldTraits<int> {
  static const char* TypeName() { return "int"; }
  static bool Read(const nlohmann::json& j, int& out, FieldReader& r) {
    if (!j.is_number_integer()) return r.Fail("expected a whole number");
    if (!FitsInt(j)) return r.Fail(OutOfRangeProblem(j, true));
    out = j.get<int>();
    return true;
  }
  static nlohmann::json Write(int v) { return v; }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static const char* TypeName() { return "number"; }
  static bool Read(const nlohmann::json& j, F& out, FieldReader& r) {
    if (!j.is_number()) return r.Fail("expected a number");
    // Floats are what the world runs on (Box2D aborts on an infinite position), whatever the
    // field's own width.
    if (!FitsFloat(j)) return r.Fail(OutOfRangeProblem(j, false));
    out = j.get<F>();
    return true;
  }
  static nlohmann::json Write(F v) { return v; }
};

template <> struct FieldTraits<std::string> {
  static const char* TypeName() { return "string"; }
  static bool Read(const nlohmann::json& j, std::string& out, FieldReader& r) {
    if (!j.is_string()) return r.Fail("expected a string");
    out = j.get<std::string>();
    return true;
  }
  static nlohmann::json Write(const std::string& v) { return v; }
};

/// [x, y]
template <> struct FieldTraits<Vec2> {
  static const char* TypeName() { return "vec2"; }
  static bool Read(const nlohmann::json& j, Vec2& out, FieldReader& r);
  static nlohmann::json Write(Vec2 v) { return {v.x, v.y}; }
};
/// [x, y] or [x, y, z]
template <> struct FieldTraits<Vec3> {
  static const char* TypeName() { return "vec3"; }
  static bool Read(const nlohmann::json& j, Vec3& out, FieldReader& r);
  static nlohmann::json Write(Vec3 v) { return {v.x, v.y, v.z}; }
};
/// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
template <> struct FieldTraits<Color> {
  static const char* TypeName() { return "color"; }
  static bool Read(const nlohmann::json& j, Color& out, FieldReader& r);
  static nlohmann::json Write(Color c) { return {c.r, c.g, c.b, c.a}; }
};

/// The path of an object from its scene root, names joined by "/" (as references are written).
std::string ObjectPath(const Object& object);

/// Object reference: the object's path (see ObjectPath) or null.
template <> struct FieldTraits<Handle<Object>> {
  static const char* TypeName() { return "object"; }
  static bool Read(const nlohmann::json& j, Handle<Object>& out, FieldReader& r);
  static nlohmann::json Write(const Handle<Object>& h);
};

std::string ComponentMissingProblem(const Object& object, std::string_view typeName);
const char* RegisteredTypeName(const std::type_info& type);

/// Component reference: the path of the object that holds it (its first component of type C).
template <class C>
struct FieldTraits<Handle<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const char* TypeName() { return "component"; }
  static bool Read(const nlohmann::json& j, Handle<C>& out, FieldReader& r) {
    if (j.is_null()) { out.Reset(); return true; }
    if (!j.is_string()) return r.Fail("expected an object path or null");
    Handle<C>* target = &out;
    r.DeferObject(j.get<std::string>(), [target](Object& o) -> std::string {
      C* c = o.template GetComponent<C>();
      if (!c) return ComponentMissingProblem(o, RegisteredTypeName(typeid(C)));
      *target = c;
      return {};
    });
    return true;
  }
  static nlohmann::json Write(const Handle<C>& h) {
    C* c = h.Get();
    return c ? nlohmann::json(ObjectPath(c->object())) : nlohmann::json(nullptr);
  }
};

template <class E> struct FieldTraits<std::vector<E>> {
  static std::string ListName() { return std::string("list of ") + FieldTraits<E>::TypeName(); }
  static const char* TypeName() { static const std::string n = ListName(); return n.c_str(); }
  static bool Read(const nlohmann::json& j, std::vector<E>& out, FieldReader& r) {
    if (!j.is_array()) return r.Fail("expected a list");
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      r.Push(std::to_string(i));
      bool ok = FieldTraits<E>::Read(j[i], out[i], r);
      r.Pop();
      if (!ok) return false;
    }
    return true;
  }
  static nlohmann::json Write(const std::vector<E>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldTraits<E>::Write(e));
    return a;
  }
};

}  // namespace engine
