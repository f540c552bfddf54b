/*
 * Holds the run's flow in one file-local variable and converts flows to and from their names,
 * which must match exactly, case included.
 */
#include "game/common/Flow.h"

#include "engine/core/StaticState.h"

namespace game {
namespace {

Flow playing = Flow::World;

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { playing = Flow::World; });
  return true;
}();

}  // namespace

// Any value other than Picked gives "world".
std::string_view FlowName(Flow flow) { return flow == Flow::Picked ? "picked" : "world"; }

std::optional<Flow> FlowNamed(std::string_view name) {
  if (name == "world") return Flow::World;
  if (name == "picked") return Flow::Picked;
  return std::nullopt;
}

Flow PlayingFlow() { return playing; }

void SetPlayingFlow(Flow flow) { playing = flow; }

}  // namespace game
