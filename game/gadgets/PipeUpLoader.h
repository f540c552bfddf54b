#pragma once
// Emits a pipe piece at its own position every timeToWait seconds, each living destroyingTime
// seconds: always `prefab`, or with shouldRandom a pick from prefObj[randomRanMin ..
// randomRanMax - 1]. The pieces carry their own motion.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace game {

class PipeUpLoader : public engine::Component {
 public:
  std::string prefab;  // template used when shouldRandom is false
  float timeToWait = 0;
  float destroyingTime = 0;
  bool shouldRandom = false;
  std::vector<std::string> prefObj;  // candidate templates when shouldRandom is true
  int randomRanMin = 0;              // inclusive
  int randomRanMax = 0;              // exclusive

  static void Reflect(engine::TypeBuilder<PipeUpLoader>& t);
  void Start() override;

 private:
  engine::Task LoadPipes();
};

}  // namespace game
