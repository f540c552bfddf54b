#pragma once
// A control that calls the operations bound to it in scene data when clicked. A click is a press
// and a release of the primary pointer over the same button (UiSystem decides); the press must
// land on a raycast target of the button's object or of one of its children (its image or
// label). While held, the button shows its pressed look: its target image tinted by
// pressedColor, or the whole button shrunk to pressedScale about its pivot. A button that is not
// interactable takes no clicks and is tinted by disabledColor.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class UiImage;

class Button : public Component {
 public:
  bool interactable = true;
  /// Called in order on each click.
  std::vector<Binding> onClick;
  ButtonTransition transition = ButtonTransition::ColorTint;
  /// The image the colour tint acts on; the image on the button's own object when empty.
  Handle<UiImage> targetGraphic;
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.95f;
  /// An audio clip played once on each click; none when empty.
  std::string clickSound;

  static void Reflect(TypeBuilder<Button>& t);

  /// Plays the click sound and calls every bound operation, when the button is interactable,
  /// enabled and active.
  void Click();
  /// True when a press on it counts.
  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }

  /// Held down under the pointer (set by the UI system).
  bool pressed() const { return pressed_; }
  void SetPressed(bool pressed) { pressed_ = pressed; }
  /// The scale the pressed look adds to the button's own (1 when not shrunk).
  float LookScale() const;
  /// Puts the state tint on the target image for the current state.
  void ApplyLook() const;
  /// The image the tint acts on, or nullptr.
  UiImage* Target() const;

  void OnDisable() override { pressed_ = false; }

 private:
  bool pressed_ = false;
};

}  // namespace engine
