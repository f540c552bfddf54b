#pragma once
// The pause page's hint button: on every opening of the page it is shown only for a level whose
// failed page the player has seen twice, labelled with the step it takes next. It sits on the
// pause page itself, so it is asked the moment the page opens, before the page is first drawn.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

class HintOffer : public engine::Component {
 public:
  engine::Handle<engine::Object> button;
  engine::Handle<engine::Text> label;
  /// The button sharing the hint's row (settings): it stands in the middle of the row while the
  /// hint is not offered, and beside it, mirrored across the middle, while it is.
  engine::Handle<engine::Object> beside;

  static void Reflect(engine::TypeBuilder<HintOffer>& t);

  void OnEnable() override;

 private:
  std::optional<engine::Vec2> besideAt_;  // where the data put it, beside the hint
};

}  // namespace game
