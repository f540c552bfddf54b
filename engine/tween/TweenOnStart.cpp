/*
 * Starts one from-request when the component starts, on scale or position according to kind. The
 * values the object has at that moment become the end of the animation, so they must be in place
 * before Start runs. Reflect and the two name tables let scene data set the fields, enums
 * included.
 */
#include "engine/tween/TweenOnStart.h"

#include <array>
#include <string>

#include "engine/core/NamedEnum.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
namespace {

constexpr std::array<EnumName<TweenOnStartKind>, 2> kKindNames{{
    {"scaleFrom", TweenOnStartKind::ScaleFrom},
    {"moveFrom", TweenOnStartKind::MoveFrom},
}};

// An EaseType without an entry here has no name for scene data to use; the array size must grow
// with the list.
constexpr std::array<EnumName<EaseType>, 5> kEaseNames{{
    {"Linear", EaseType::Linear},
    {"EaseOutExpo", EaseType::EaseOutExpo},
    {"EaseOutBack", EaseType::EaseOutBack},
    {"EaseInOutQuad", EaseType::EaseInOutQuad},
    {"EaseOutQuad", EaseType::EaseOutQuad},
}};

}  // namespace

template <>
struct FieldTraits<TweenOnStartKind> : NamedEnumTraits<TweenOnStartKind, kKindNames> {};
template <>
struct FieldTraits<EaseType> : NamedEnumTraits<EaseType, kEaseNames> {};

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
    // The final true asks for local coordinates, matching the z taken from localPosition.
    request_ =
        Tween::MoveFrom(self, {from.x, from.y, t.localPosition.z}, duration, delay, ease, true);
  }
}

}  // namespace engine
