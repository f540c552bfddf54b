#pragma once
// The rating prompt on the level's rating page: slides up once a run from the level-complete
// page, lets the player pick stars, and sends four or five stars to the rating address.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class RateScript : public engine::Component {
 public:
  /// The last prompt that started; nothing reads it.
  static engine::Handle<RateScript> instance;
  engine::Handle<engine::Object> rateBg;
  engine::Handle<engine::Object> ratePopUp;
  /// The stars lit for a rating, first star first.
  std::vector<engine::Handle<engine::Object>> stars;
  /// Where a good rating sends the player.
  std::string urlToOpen = "https://play.google.com/store/apps/details?id=com.kickshot.game";

  static void Reflect(engine::TypeBuilder<RateScript>& t);

  void Start() override;

  /// Opens the prompt: its page, background and pop-up on, the pop-up sliding up from below.
  void ShowRate();
  /// A star button: lights the first `rateCount` stars and keeps the rating.
  void RateGame(int rateCount);
  /// The submit button: a good rating (4 stars or more) opens urlToOpen, anything less closes.
  void OnSubmitRating();
  /// The close button: hides the background and the pop-up.
  void CloseRate();

  /// The stars chosen last; 0 until a star is pressed.
  int rating() const { return rating_; }

 private:
  int rating_ = 0;
};

}  // namespace game
