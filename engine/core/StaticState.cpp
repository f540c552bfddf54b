#include "engine/core/StaticState.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A function-local static, so that resets registered from other files' static initialisers
// never meet an unconstructed list.
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

}  // namespace

void StaticState::OnReset(std::function<void()> reset) {
  if (reset) Resets().push_back(std::move(reset));
}

void StaticState::ResetAll() {
  // By index: a reset may register another one, which then runs in this same pass.
  for (size_t i = 0; i < Resets().size(); ++i) {
    auto reset = Resets()[i];
    reset();
  }
  // Last, so that whatever the resets logged does not leak into the next test's capture.
  Log::Reset();
}

}  // namespace engine
