#pragma once
// What the three world level pages (Park, Snow, Desert) share: twenty level buttons on two
// slides paged by arrows and dots, a lock image over each level not open yet, and the choice of
// a level. The pages differ only in their world (keys and number offset), the name of their
// lock-drawing operation and their back button, which the subclasses add.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace game {

class WorldLevelPage : public engine::Component {
 public:
  engine::Handle<engine::Object> Set1;
  engine::Handle<engine::Object> Set2;
  /// The slide shown, 0 for the first. Moves on every arrow press, also past the last slide.
  int Count = 0;
  engine::Handle<engine::Object> NextBtn;
  engine::Handle<engine::Object> PrevBtn;
  engine::Handle<engine::Object> Dot1;
  engine::Handle<engine::Object> Dot2;
  /// One lock per level in local order: element 0 covers the world's first level.
  std::vector<engine::Handle<engine::UiImage>> locks;

  /// The fields and operations every world page has, for the subclasses' Reflect.
  template <class T>
  static void ReflectPage(engine::TypeBuilder<T>& t) {
    t.Field("Set1", &WorldLevelPage::Set1);
    t.Field("Set2", &WorldLevelPage::Set2);
    t.Field("Count", &WorldLevelPage::Count);
    t.Field("NextBtn", &WorldLevelPage::NextBtn);
    t.Field("PrevBtn", &WorldLevelPage::PrevBtn);
    t.Field("Dot1", &WorldLevelPage::Dot1);
    t.Field("Dot2", &WorldLevelPage::Dot2);
    t.Field("locks", &WorldLevelPage::locks);
    t.Operation("SelectLevel", &WorldLevelPage::SelectLevel);
    t.Operation("NextClick", &WorldLevelPage::NextClick);
    t.Operation("PrevClick", &WorldLevelPage::PrevClick);
  }

  void Start() override;

  /// A level button: plays global level `levelNo` when it is open and built. A locked one logs
  /// "level is locked" and tells the player what opens it; an open one not built yet says it is
  /// coming soon. Only a level that plays is stored.
  void SelectLevel(int levelNo);
  /// The forward arrow: shows the second slide when coming from the first.
  void NextClick();
  /// The back arrow: shows the first slide when coming from the second.
  void PrevClick();
  /// The back key on this page: back to the world selection. The Snow and Desert pages do what
  /// their back button does; the Park page, whose back button is left to the scene, hides itself
  /// over the world selection that stays open behind it.
  virtual void BackKey();

 protected:
  /// `world` is 1 Park, 2 Snow, 3 Desert; `logsLocks` adds the two lock lines to the log.
  WorldLevelPage(int world, bool logsLocks) : world_(world), logsLocks_(logsLocks) {}

  /// Hides the locks of the open levels, never more than there are images; an open level that
  /// is not built yet is drawn as coming soon.
  void DrawLocks();
  /// Under each level's number, the best stars it was won with; nothing for a level never won.
  /// A button's stars are its child "<button>Stars", the button being the lock's parent.
  void DrawStars();
  /// Snow and Desert: back from the level page to the world selection.
  static void BackToWorlds(engine::Object* levelPage, engine::Object* worldsPage);

 private:
  void ShowSlide(int slide);

  int world_;
  bool logsLocks_;
};

}  // namespace game
