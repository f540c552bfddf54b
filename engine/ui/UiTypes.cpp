/*
 * Ties the names scene data uses to the UI component classes, and marks the button's clickSound as
 * naming an AudioClip.
 */
#include "engine/ui/UiTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& registry) {
  registry.Register<Canvas>("Canvas");
  registry.Register<RectTransform>("RectTransform");
  registry.Register<UiImage>("Image");
  registry.Register<Text>("Text");
  registry.Register<Button>("Button");
  // The type is given by its registered name, so this string changes together with the one above.
  registry.MarkResourceName<AudioClip>("Button", "clickSound");
  registry.Register<ScrollRect>("ScrollRect");
}

}  // namespace engine
