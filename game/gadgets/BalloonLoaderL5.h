#pragma once
// Releases a balloon a second at a random point of a level line: x anywhere between point1's
// and point2's (whichever is further right), y and depth point1's. The balloon templates are
// "BalloonS1" to "BalloonS4", one picked at random each time. Balloons are never taken back: they
// leave only by their own behaviour (a burst on spikes, say), which the level must give them.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class BalloonLoaderL5 : public engine::Component {
 public:
  static constexpr double kWait = 1;
  static constexpr const char* kTemplatePrefix = "BalloonS";

  engine::Handle<engine::Object> point1;  // one end of the line; gives its height and depth
  engine::Handle<engine::Object> point2;  // the other end; only its x is read

  static void Reflect(engine::TypeBuilder<BalloonLoaderL5>& t);
  void Start() override;

 private:
  engine::Task LoadBalloon();
};

}  // namespace game
