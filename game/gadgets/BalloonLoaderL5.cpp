/*
 * Spawning runs as a chain of one-shot sequences: Start launches the first, and each run waits,
 * makes one balloon and starts the next. An unset point or a failed spawn ends the chain, because
 * only a completed run starts another.
 */
#include "game/gadgets/BalloonLoaderL5.h"

#include <string>

#include "engine/core/World.h"
#include "game/gadgets/SpawnedCopy.h"

namespace game {

void BalloonLoaderL5::Reflect(engine::TypeBuilder<BalloonLoaderL5>& t) {
  t.Field("point1", &BalloonLoaderL5::point1);
  t.Field("point2", &BalloonLoaderL5::point2);
}

void BalloonLoaderL5::Start() { StartSequence(LoadBalloon()); }

engine::Task BalloonLoaderL5::LoadBalloon() {
  co_await engine::Wait(kWait);
  // Read at each spawn: the points may be moved (or removed) by the level meanwhile.
  if (!point1 || !point2) {
    ReportSpawnerFault(*this, "BalloonLoaderL5", !point1 ? "point1 is unset" : "point2 is unset");
    co_return;
  }
  engine::Random& random = world().random();
  // The upper end is left out, so n is 1 to 4; a 3 gives the template name "BalloonS3".
  const int n = random.Range(1, 5);
  const engine::Vec3 from = point1->transform().position();
  const float x = random.Range(from.x, point2->transform().position().x);
  const std::string name = kTemplatePrefix + std::to_string(n);
  // The -1 stands in for a lifetime: no timer removes the balloon.
  if (!SpawnCopy(*this, "BalloonLoaderL5", "balloon template", name, {x, from.y, from.z}, -1))
    co_return;
  StartSequence(LoadBalloon());
}

}  // namespace game
