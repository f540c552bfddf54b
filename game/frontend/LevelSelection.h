#pragma once
// The single-list level page: levels on four slides under one count of its own
// ("Unlock_Levels"), with its heading, slides and back button growing in when it starts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace game {

class LevelSelection : public engine::Component {
 public:
  engine::Handle<engine::Object> title;
  engine::Handle<engine::Object> BackBtn;
  engine::Handle<engine::Object> Set1;
  engine::Handle<engine::Object> Set2;
  engine::Handle<engine::Object> Set3;
  engine::Handle<engine::Object> Set4;
  /// The slide shown, 0 to 3; moves on every arrow press, also past either end.
  int Count = 0;
  engine::Handle<engine::Object> NextBtn;
  engine::Handle<engine::Object> PrevBtn;
  engine::Handle<engine::Object> Dot1;
  engine::Handle<engine::Object> Dot2;
  engine::Handle<engine::Object> Dot3;
  engine::Handle<engine::Object> Dot4;
  /// One lock per level: element 0 covers level 1.
  std::vector<engine::Handle<engine::UiImage>> locks;

  static void Reflect(engine::TypeBuilder<LevelSelection>& t);
  /// Finds "MenuBgSound(Clone)" or makes it from its template and moves it to the main camera.
  void RePositionIT();

  /// Keeps the menu music going: finds it or makes it, at this scene's camera.
  void Awake() override;
  void Start() override;
  /// The back key: the same way back to the main menu as the back button.
  void Update() override;

  /// A level button: plays level `level` when open, else logs "level is locked".
  void SelectLevel(int level);
  void NextClick();
  void PrevClick();
  /// Back to the main menu.
  void LsBack();
  /// Hides the locks of the open levels, never more than there are images.
  void CheckLevels();

 private:
  void ShowSlide(int slide);
};

}  // namespace game
