#pragma once
// The page where a player plays a replay code someone passed them: it pastes the code from the
// clipboard and plays it from its level's start. A code it cannot play is refused on the page,
// naming why: damaged, made for a level or a version of a level this game does not have, or for
// a screen of another size. A code that plays to the end without a win comes back here saying so.
//
// The page's object stays in its scene; its panel opens and closes (a menu button calls Open).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/common/ShotRecord.h"

namespace game {

class ReplayCodePage : public engine::Component {
 public:
  engine::Handle<engine::Object> panel;
  /// The pasted code, or how to get one.
  engine::Handle<engine::Text> codeText;
  /// Why the last code was refused; empty while none was.
  engine::Handle<engine::Text> reason;

  static void Reflect(engine::TypeBuilder<ReplayCodePage>& t);

  /// Back from a code that did not win: the page opens again with the reason.
  void Start() override;
  void Update() override;

  void Open();
  void Close();
  /// Pastes the clipboard's code and plays it, or shows why it will not.
  void PasteAndPlay();

  /// Why a code cannot be played in this world, "" when it can.
  static std::string Refusal(engine::World& world, const std::string& code);
  /// The record laid onto this world's screen (unchanged when the sizes match).
  static ShotRecord OnThisScreen(engine::World& world, const ShotRecord& record);

 private:
  void ShowReason(const std::string& why);
};

}  // namespace game
