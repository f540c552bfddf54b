#pragma once
// A background that slides sideways for ever. The offset comes from the game time since the
// application started, not since the scene loaded, so a background shared by two scenes carries
// on where it was; and it is game time, so a paused game holds it still.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"

namespace game {

class BackGroundManager : public engine::Component {
 public:
  /// Texture widths a second; negative scrolls the other way.
  float scrollSpeed = 0.5f;
  /// The material whose main texture scrolls.
  engine::MaterialPtr rend;
  /// Take the material from this object's UI image instead of `rend` when it starts.
  bool isUiImage = false;

  static void Reflect(engine::TypeBuilder<BackGroundManager>& t);
  void Start() override;
  void Update() override;

  /// The last offset applied, in texture widths.
  float appliedOffset() const { return offset; }

 private:
  float offset = 0;
};

}  // namespace game
