#pragma once
// The base of what a UI element shows: images and texts. A graphic is drawn while it is enabled
// and its object is active under an enabled canvas; with raycastTarget set it also catches the
// pointer, so a press on it belongs to the UI and not to the game behind it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class UiPainter;
struct UiElement;

class Graphic : public Component {
 public:
  /// Tint with alpha.
  Color color;
  bool raycastTarget = true;

  /// Draws the graphic over the element's screen rect.
  virtual void Draw(UiPainter& painter, const UiElement& element) = 0;

  /// A tint laid over `color` by a control's state (a held button); white when none.
  void SetStateTint(Color tint) { stateTint_ = tint; }
  Color stateTint() const { return stateTint_; }
  /// The colour the graphic is drawn with: color times the state tint.
  Color DrawColor() const;

 protected:
  /// Declares the fields every graphic has; each graphic type calls it from its Reflect.
  template <class T>
  static void ReflectGraphic(TypeBuilder<T>& t) {
    t.Field("color", &Graphic::color);
    t.Field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Color stateTint_;
};

}  // namespace engine
