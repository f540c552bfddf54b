#pragma once
// Enumerations written in scene data by name ("MiddleCenter", "Tiled"). A type lists its names
// once, and FieldTraits reads, writes and reports them from that list:
//   inline constexpr std::array<EnumName<DrawMode>, 2> kDrawModeNames{{{"Simple", ...}, ...}};
//   template <> struct FieldTraits<DrawMode> : NamedEnumTraits<DrawMode, kDrawModeNames> {};
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/FieldTraits.h"

namespace engine {

template <class E>
struct EnumName {
  const char* name;
  E value;
};

template <class E, const auto& Names>
struct NamedEnumTraits {
  /// The accepted names joined by "|".
  static const char* TypeName() {
    static const std::string joined = [] {
      std::string out;
      for (const auto& n : Names) out += (out.empty() ? "" : "|") + std::string(n.name);
      return out;
    }();
    return joined.c_str();
  }
  static bool Read(const nlohmann::json& j, E& out, FieldReader& r) {
    if (j.is_string()) {
      for (const auto& n : Names)
        if (j.get<std::string>() == n.name) {
          out = n.value;
          return true;
        }
    }
    return r.Fail(std::string("expected one of ") + TypeName());
  }
  static nlohmann::json Write(E value) {
    for (const auto& n : Names)
      if (n.value == value) return n.name;
    return nullptr;
  }
};

}  // namespace engine
