/*
 * Formats each hook as "<name>.<hook>" and appends it to one static list, which EntriesOf filters
 * by ending and a state reset empties.
 */
#include "tests/support/HookRecorder.h"

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"

namespace kstest {

std::vector<std::string>& HookRecorder::Journal() {
  static std::vector<std::string> journal;
  // The static initialiser hooks up the clearing once, on first use; doing it on each call would
  // pile up callbacks.
  static const bool clearedOnReset = [] {
    engine::StaticState::OnReset([] { journal.clear(); });
    return true;
  }();
  (void)clearedOnReset;
  return journal;
}

std::vector<std::string> HookRecorder::EntriesOf(std::string_view hook) {
  // The dot keeps longer names out: "Start" finds "Ball.Start" but not "Ball.Restart".
  const std::string suffix = "." + std::string(hook);
  std::vector<std::string> out;
  for (const std::string& e : Journal())
    if (e.size() >= suffix.size() &&
        e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e);
  return out;
}

void HookRecorder::Reflect(engine::TypeBuilder<HookRecorder>& t) {
  t.Field("label", &HookRecorder::label);
  t.Field("recordUpdate", &HookRecorder::recordUpdate);
  t.Operation("Ping", &HookRecorder::Ping);
}

void HookRecorder::Note(std::string_view hook) {
  Journal().push_back((label.empty() ? object().name : label) + "." + std::string(hook));
}

}  // namespace kstest
