#pragma once
// The world flow's main menu: the title and buttons grow in, and the buttons open and close the
// help, information, exit and world selection panels. It also carries the menu's own sound
// switch ("Sound": 0 on, 1 muted), the link to the maker's other games and the back key.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class MenuHandler : public engine::Component {
 public:
  engine::Handle<engine::Object> Title;
  engine::Handle<engine::Object> HelpBtn;
  engine::Handle<engine::Object> InfoBtn;
  engine::Handle<engine::Object> ExitBtn;
  engine::Handle<engine::Object> MoreGamesBtn;
  engine::Handle<engine::Object> PLayBtn;
  /// The menu's main content, hidden while the help, information or exit panel is open.
  engine::Handle<engine::Object> characterMenu;
  engine::Handle<engine::Object> HelpPage;
  engine::Handle<engine::Object> InfoPage;
  engine::Handle<engine::Object> ExitPage;
  engine::Handle<engine::Object> ModeSelectionPage;
  /// Shown again when the world selection closes.
  engine::Handle<engine::Object> menuPage;
  engine::Handle<engine::Object> SoundOnBtn;
  engine::Handle<engine::Object> SoundOffBtn;

  static void Reflect(engine::TypeBuilder<MenuHandler>& t);
  /// Finds "MenuBgSound(Clone)" or makes it from its template and moves it to the main camera.
  void RePositionIT();

  /// Keeps the menu music going: finds it or makes it, at this scene's camera.
  void Awake() override;
  void Start() override;
  /// The back key (Escape, the phone's back button).
  void Update() override;

  /// Leaves for the level selection scene.
  void PlayBtnClick();
  /// The maker's store page, at the game's one address for it (see Navigation.h).
  void MoreGamesClick();
  /// Opens the world selection over the menu (the menu stays shown behind it).
  void OpenModesPage();
  void CloseModePage();
  void OpenHelpPage();
  void CloseHelpPage();
  void OPenInfoPAge();
  void CloseInfoPage();
  void OpenExitPage();
  void CloseExitPage();
  /// Quits the application after this frame.
  void ExitGame();
  /// What the back key does: the panel or page in front closes and the one before it shows (a
  /// world's level page gives way to the world selection, the world selection to the menu); on
  /// the bare menu it asks whether to leave, by opening the exit panel.
  void Back();
  /// Toggles "Sound" between on (0) and muted (1) with the master volume; other values are left
  /// alone.
  void SoundOn();
};

}  // namespace game
