/*
 * Multiplies a graphic's colour by its state tint, channel by channel.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::DrawColor() const {
  return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
          color.a * stateTint_.a};
}

}  // namespace engine
