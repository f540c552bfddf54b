#pragma once
// The way back from the picked-object flow's reading scenes ("AboutPage", and "HelpPage" beside
// its help pictures): the object "back", or the back key, returns to the menu. The pressed object
// glows until the pointer is let go, as on the menu.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"

namespace game {

class AboutPage : public engine::Component {
 public:
  engine::Handle<engine::Camera> thisCamera;

  static void Reflect(engine::TypeBuilder<AboutPage>& t);

  /// The menu music plays on while the page is read.
  void Awake() override;
  void Update() override;

 private:
  engine::Handle<engine::Object> currentObj_;
};

}  // namespace game
