#pragma once
// The level-failed page of the world flow: the level activates it once the last throw is spent.
// It counts its showings for the level's hints (the only thing it writes); its buttons replay the
// level, go home or open the maker's store page.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/frontend/ResultsTypes.h"

namespace game {

class LevelFailScript : public engine::Component {
 public:
  engine::Handle<engine::Object> Title;
  engine::Handle<engine::Object> frame;
  engine::Handle<engine::Object> Home;
  engine::Handle<engine::Object> Ls;
  /// The retry button on this page.
  engine::Handle<engine::Object> Next;

  static void Reflect(engine::TypeBuilder<LevelFailScript>& t);

  /// Each opening: counted for the level's hints, banner hidden, parts grown in, the result ads
  /// 1.2 s later.
  void OnEnable() override;

  /// The same level again, by the world's stored selection; nothing loads without a world, and
  /// a stored level that is not built leads to the world's level page.
  void RetryBtn();
  /// Back to the main menu.
  void HomeBtn();
  /// The maker's store page.
  void MgBtn();

  // The store address is read while the level loads, so the more-games press reads no file.
  void OnSceneLoaded() override;

 private:
  // Reached by name from the delayed call, hence registered though private.
  void ShowAd();
};

}  // namespace game
