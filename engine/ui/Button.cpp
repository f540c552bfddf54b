/*
 * Carries out a button's click and works out its pressed and disabled looks. The transition picks
 * the look: LookScale shrinks only for Scale, and ApplyLook tints only for ColorTint. Both read
 * the pressed state that SetPressed stores.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiImage.h"

namespace engine {

void Button::Reflect(TypeBuilder<Button>& t) {
  t.Field("interactable", &Button::interactable);
  t.Field("onClick", &Button::onClick);
  t.Field("transition", &Button::transition);
  t.Field("targetGraphic", &Button::targetGraphic);
  t.Field("pressedColor", &Button::pressedColor);
  t.Field("disabledColor", &Button::disabledColor);
  t.Field("pressedScale", &Button::pressedScale);
  t.Field("clickSound", &Button::clickSound);
  t.Operation("Click", &Button::Click);
}

void Button::Click() {
  if (!IsInteractable()) return;
  Log::Debug("button \"" + object().name + "\" clicked");
  if (!clickSound.empty()) {
    // One-shots play at the listener, which sits on the main camera.
    Camera* eye = Camera::Main(world());
    AudioSystem::PlayClipAtPoint(world(), clickSound,
                                 eye ? eye->transform().position() : Vec3{0, 0, 0});
  }
  // A bound operation may switch this button off or destroy it: the list is copied first.
  std::vector<Binding> bindings = onClick;
  // Nothing after this loop may touch the button, since a binding can have destroyed it.
  for (const Binding& b : bindings) b.Invoke();
}

float Button::LookScale() const {
  bool shrink = pressed_ && transition == ButtonTransition::Scale && IsInteractable();
  return shrink ? pressedScale : 1.0f;
}

// An assigned targetGraphic wins while its handle resolves; after that the image on the button's
// own object takes over.
UiImage* Button::Target() const {
  if (UiImage* image = targetGraphic.Get()) return image;
  return object().GetComponent<UiImage>();
}

void Button::ApplyLook() const {
  UiImage* target = Target();
  if (!target || transition != ButtonTransition::ColorTint || !enabled()) return;
  // Disabled is tested first because clearing interactable during a press leaves pressed_ set.
  if (!interactable)
    target->SetStateTint(disabledColor);
  else if (pressed_)
    target->SetStateTint(pressedColor);
}

}  // namespace engine
