#include "engine/tween/TweenOnStart.h"

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

template <class E>
struct Named {
  const char* name;
  E value;
};

constexpr std::array<Named<TweenOnStartKind>, 2> kKindNames{{
    {"scaleFrom", TweenOnStartKind::ScaleFrom},
    {"moveFrom", TweenOnStartKind::MoveFrom},
}};

constexpr std::array<Named<EaseType>, 5> kEaseNames{{
    {"Linear", EaseType::Linear},
    {"EaseOutExpo", EaseType::EaseOutExpo},
    {"EaseOutBack", EaseType::EaseOutBack},
    {"EaseInOutQuad", EaseType::EaseInOutQuad},
    {"EaseOutQuad", EaseType::EaseOutQuad},
}};

// Data names these by word; the tween module links only the core, so it carries its own small
// name table instead of the renderer's.
template <class E, const auto& Names>
struct NamedTraits {
  static const char* TypeName() {
    static const std::string joined = [] {
      std::string out;
      for (const auto& n : Names) out += (out.empty() ? "" : "|") + std::string(n.name);
      return out;
    }();
    return joined.c_str();
  }
  static bool Read(const nlohmann::json& j, E& out, FieldReader& r) {
    if (j.is_string())
      for (const auto& n : Names)
        if (j.get<std::string>() == n.name) {
          out = n.value;
          return true;
        }
    return r.Fail(std::string("expected one of ") + TypeName());
  }
  static nlohmann::json Write(E value) {
    for (const auto& n : Names)
      if (n.value == value) return n.name;
    return nullptr;
  }
};

}  // namespace

template <>
struct FieldTraits<TweenOnStartKind> : NamedTraits<TweenOnStartKind, kKindNames> {};
template <>
struct FieldTraits<EaseType> : NamedTraits<EaseType, kEaseNames> {};

void TweenOnStart::Reflect(TypeBuilder<TweenOnStart>& t) {
  t.Field("kind", &TweenOnStart::kind);
  t.Field("from", &TweenOnStart::from);
  t.Field("duration", &TweenOnStart::duration);
  t.Field("delay", &TweenOnStart::delay);
  t.Field("ease", &TweenOnStart::ease);
}

void TweenOnStart::Start() {
  Object& self = object();
  Transform& t = self.transform();
  if (kind == TweenOnStartKind::ScaleFrom) {
    request_ = Tween::ScaleFrom(self, {from.x, from.y, t.localScale.z}, duration, delay, ease);
  } else {
    request_ =
        Tween::MoveFrom(self, {from.x, from.y, t.localPosition.z}, duration, delay, ease, true);
  }
}

}  // namespace engine
