/*
 * Loads and saves the assists, and answers which ones are in force. CurrentAssists reads the store
 * afresh on each call unless an override is set, so a saved change shows at the next call.
 */
#include "game/common/Assists.h"

#include <algorithm>

#include "engine/core/StaticState.h"
#include "engine/prefs/Prefs.h"

namespace game {
namespace {

std::optional<Assists> overrideAssists;

const bool kResetRegistered = [] {
  engine::StaticState::OnReset([] { overrideAssists.reset(); });
  return true;
}();

}  // namespace

float Assists::DragFactor() const {
  // Clamped here too, since the field can be set without LoadAssists; the divisor then stays
  // within 50 to 200, and the factor between 2.0 and 0.5.
  const int percent = std::clamp(aimSensitivity, kMinAimSensitivity, kMaxAimSensitivity);
  return 100.0f / static_cast<float>(percent);
}

Assists LoadAssists(const engine::Prefs& prefs) {
  Assists a;
  a.exactPreview = prefs.GetInt(kAssistExactPreview, 0) != 0;
  a.aimSensitivity = std::clamp(prefs.GetInt(kAssistAimSensitivity, kDefaultAimSensitivity),
                                kMinAimSensitivity, kMaxAimSensitivity);
  a.leftHanded = prefs.GetInt(kAssistLeftHanded, 0) != 0;
  a.reducedMotion = prefs.GetInt(kAssistReducedMotion, 0) != 0;
  return a;
}

bool SaveAssists(engine::Prefs& prefs, const Assists& a) {
  bool ok = prefs.SetInt(kAssistExactPreview, a.exactPreview ? 1 : 0);
  // The set stands left of && so that it still runs after an earlier one has failed.
  ok = prefs.SetInt(kAssistAimSensitivity, a.aimSensitivity) && ok;
  ok = prefs.SetInt(kAssistLeftHanded, a.leftHanded ? 1 : 0) && ok;
  ok = prefs.SetInt(kAssistReducedMotion, a.reducedMotion ? 1 : 0) && ok;
  return ok;
}

Assists CurrentAssists() {
  if (overrideAssists) return *overrideAssists;
  if (const engine::Prefs* prefs = engine::Prefs::Instance()) return LoadAssists(*prefs);
  return {};
}

void SetAssistsOverride(std::optional<Assists> assists) { overrideAssists = assists; }

}  // namespace game
