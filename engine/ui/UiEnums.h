#pragma once
// The named choices of the UI components, as scene data writes them. Names are matched without
// regard to case ("Sliced" or "sliced"); a dump writes them as listed here.
#include <array>
#include <cctype>
#include <string>

#include "engine/core/NamedEnum.h"

namespace engine {

/// How an image covers its rect: stretched whole, or nine-sliced with its sprite's border so
/// the edges keep their size.
enum class ImageType { Simple, Sliced };
/// How much of an image a fill shows: all of it, a horizontal part, or a pie.
enum class FillMethod { None, Horizontal, Radial360 };
/// How a held button looks: its target image tinted, or the button shrunk a little.
enum class ButtonTransition { None, ColorTint, Scale };

inline constexpr std::array<EnumName<ImageType>, 2> kImageTypeNames{{
    {"Simple", ImageType::Simple},
    {"Sliced", ImageType::Sliced},
}};
inline constexpr std::array<EnumName<FillMethod>, 3> kFillMethodNames{{
    {"None", FillMethod::None},
    {"Horizontal", FillMethod::Horizontal},
    {"Radial360", FillMethod::Radial360},
}};
inline constexpr std::array<EnumName<ButtonTransition>, 3> kButtonTransitionNames{{
    {"None", ButtonTransition::None},
    {"ColorTint", ButtonTransition::ColorTint},
    {"Scale", ButtonTransition::Scale},
}};

template <class E, const auto& Names>
struct AnyCaseEnumTraits : NamedEnumTraits<E, Names> {
  static bool Read(const nlohmann::json& j, E& out, FieldReader& r) {
    if (j.is_string()) {
      std::string wanted = Lower(j.get<std::string>());
      for (const auto& n : Names)
        if (wanted == Lower(n.name)) {
          out = n.value;
          return true;
        }
    }
    return r.Fail(std::string("expected one of ") + NamedEnumTraits<E, Names>::TypeName());
  }

 private:
  static std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }
};

template <>
struct FieldTraits<ImageType> : AnyCaseEnumTraits<ImageType, kImageTypeNames> {};
template <>
struct FieldTraits<FillMethod> : AnyCaseEnumTraits<FillMethod, kFillMethodNames> {};
template <>
struct FieldTraits<ButtonTransition> : AnyCaseEnumTraits<ButtonTransition, kButtonTransitionNames> {
};

}  // namespace engine
