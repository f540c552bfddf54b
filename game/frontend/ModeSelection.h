#pragma once
// The world selection: one lock per world, refusal of worlds not open yet ("Mode  is locked",
// with a line saying what opens them), and the chosen world's level page opened beside it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace game {

class ModeSelection : public engine::Component {
 public:
  engine::Handle<engine::Object> ParkLevelsPage;
  engine::Handle<engine::Object> SnowLevelsPage;
  engine::Handle<engine::Object> DesertLevelsPage;
  /// One lock per world in world order: element 0 covers Park.
  std::vector<engine::Handle<engine::UiImage>> locksModes;

  static void Reflect(engine::TypeBuilder<ModeSelection>& t);

  /// Reads the counts afresh each time the selection is built, so worlds opened by play since
  /// the last visit show as open.
  void Awake() override;
  void Start() override;

  /// A world button: 1 Park, 2 Snow, 3 Desert.
  void SelectMode(int ModeNo);
  /// Hides the locks of the worlds a press would open, never more than there are images; an
  /// open world with no level built yet gets a "Coming soon" ribbon instead.
  void CheckModes();
  /// Each world card's "<World>Stars/Count": the world's stars won, out of 60.
  void DrawWorldStars();

  /// Whether choosing the world opens its level page: the one rule for drawing and for opening.
  static bool WorldOpens(int world);
  /// The back key while a world's level page is open: that page goes and the world selection
  /// shows. False when no level page is open.
  bool CloseShownWorldPage();

 private:
  const engine::Handle<engine::Object>& PageOf(int world) const;
};

}  // namespace game
