#pragma once
// The settings page: the player's assists, each kept in the store the moment it is changed and in
// force from the next frame (see game/common/Assists.h). Three switches (exact preview,
// left-handed, reduced motion) and a chooser for the drag a full shot needs, stepping through
// kAimSteps. The component sits on the page's root, which the scene keeps inactive until a
// settings button calls Open; the close button and the back key close it again.
//
// The page shows and changes the player's own choice as the store keeps it, also while a replay
// plays with assists of its own.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "game/common/Assists.h"

namespace engine {
class World;
}

namespace game {

class AssistsPage : public engine::Component {
 public:
  /// The switches: each an image showing onTrack or offTrack, with a "Knob" child that slides to
  /// the side it is set to and a "State" label that reads ON or OFF.
  engine::Handle<engine::Object> exactPreviewSwitch;
  engine::Handle<engine::Object> leftHandedSwitch;
  engine::Handle<engine::Object> reducedMotionSwitch;
  /// The label between the chooser's arrows, reading the drag a full shot needs ("100%").
  engine::Handle<engine::Text> aimValue;
  engine::SpritePtr onTrack;
  engine::SpritePtr offTrack;

  /// The chooser's steps, in percent of the usual drag: less drag is a livelier aim.
  static constexpr std::array<int, 4> kAimSteps = {50, 75, 100, 150};

  static void Reflect(engine::TypeBuilder<AssistsPage>& t);

  void Awake() override;
  /// The back key closes the page.
  void Update() override;

  void Open();
  void Close();
  void ToggleExactPreview();
  void ToggleLeftHanded();
  void ToggleReducedMotion();
  /// One step down (less drag for a full shot) or up the chooser; a value kept between two steps
  /// goes to the next step that way, and the ends stay where they are.
  void AimDown();
  void AimUp();

  /// The page holds the back key this frame: it is open, or the key just closed it. The menu and
  /// the pause page leave the key alone then, or one press would close two pages.
  static bool HasBackKey(const engine::World& world);

 private:
  // The store's assists changed by `change`, kept, logged and shown.
  template <class Change>
  void Keep(Change change);
  void Show(const Assists& assists);
  void ShowSwitch(const engine::Handle<engine::Object>& control, bool on);
};

}  // namespace game
