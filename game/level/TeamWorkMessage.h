#pragma once
// The animated team-work message of team-play levels: its pieces fill in one after the other,
// then the message goes away. It runs once, when the component first starts; a scene may leave
// it disabled so that it starts when the in-level help closes and enables it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiImage.h"

namespace game {

class TeamWorkMessage : public engine::Component {
 public:
  /// The message pieces, revealed in order by raising their fill amount from empty.
  std::vector<engine::Handle<engine::UiImage>> messageImage;
  /// Seconds before the first piece starts.
  float startinTime = 0;
  /// Seconds of pause after each piece is complete.
  float timeBetweenMessage = 0;
  /// Seconds between two fill steps.
  float speedToScroll = 0;

  /// Fill steps that take a piece from empty to full.
  static constexpr int kFillSteps = 20;
  /// Seconds the finished message stays before it is destroyed.
  static constexpr double kLinger = 3;

  static void Reflect(engine::TypeBuilder<TeamWorkMessage>& t);

  void Start() override;

  /// The reveal sequence.
  engine::Task ShowMessage();
};

}  // namespace game
