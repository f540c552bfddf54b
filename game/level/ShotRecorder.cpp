#include "game/level/ShotRecorder.h"

#include <map>
#include <set>

#include "engine/core/Content.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/Sha256.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LauncherReady.h"
#include "game/level/ReplaySession.h"

namespace game {

void ShotRecorder::Begin(engine::World& world, int level, uint32_t seed, std::string contentHash) {
  ShotRecorder* recorder = world.GetSystem<ShotRecorder>();
  // Added after the input and the UI, so it reads the frame's sampled pointer and knows whether
  // a control took the press.
  if (!recorder) recorder = &world.AddSystem(std::make_unique<ShotRecorder>());
  recorder->record_ = {};
  recorder->frames_ = recorder->readyAt_ = 0;
  recorder->armed_ = recorder->pressed_ = false;
  recorder->recording_ = !ReplaySession::Active();
  recorder->record_.level = level;
  recorder->record_.seed = seed;
  recorder->record_.contentHash = std::move(contentHash);
  const engine::InputSystem& input = engine::InputSystem::Of(world);
  recorder->record_.screenWidth = input.screenWidth();
  recorder->record_.screenHeight = input.screenHeight();
  recorder->record_.assists = CurrentAssists();
}

std::optional<ShotRecord> ShotRecorder::Current(const engine::World& world) {
  const ShotRecorder* recorder = world.GetSystem<ShotRecorder>();
  if (!recorder || !recorder->recording_) return std::nullopt;
  return recorder->record_;
}

void ShotRecorder::EarlyUpdate(engine::World& world) {
  if (!recording_) return;
  if (ReplaySession::Active()) {
    recording_ = false;
    return;
  }
  if (world.time().deltaTime() > 0) ++frames_;
  const engine::InputSystem& input = engine::InputSystem::Of(world);
  // The assists of the run are the ones it was thrown with; a change mid-level counts from then.
  record_.assists = CurrentAssists();
  if (!pressed_) {
    if (!armed_) {
      if (!LauncherReady(world)) return;
      armed_ = true;
      readyAt_ = frames_;
    }
    if (!input.pointerWentDown() || engine::UiSystem::PressTakenByUi(world)) return;
    const engine::Vec2 at = input.FlipY(input.pointerPosition());
    pressed_ = true;
    lastX_ = at.x;
    lastY_ = at.y;
    record_.throws.push_back({});
    record_.throws.back().events.push_back({ShotEvent::Kind::Down, frames_ - readyAt_, at.x, at.y});
    if (!input.pointerReleased()) return;
  }
  const engine::Vec2 at = input.FlipY(input.pointerPosition());
  std::vector<ShotEvent>& events = record_.throws.back().events;
  const int frame = frames_ - readyAt_;
  if (input.pointerReleased()) {
    events.push_back({ShotEvent::Kind::Up, frame, at.x, at.y});
    pressed_ = false;
    armed_ = false;
    return;
  }
  if (at.x != lastX_ || at.y != lastY_) {
    events.push_back({ShotEvent::Kind::Move, frame, at.x, at.y});
    lastX_ = at.x;
    lastY_ = at.y;
  }
}

namespace {

// The pages a level shows when it ends belong to the flow playing it (each flow has its own) and
// play no part in the level: a run is the same game under either flow, and a page redrawn is no
// new version of the level.
bool IsResultPage(const std::string& name) {
  return name == "LevelCompletePage" || name == "LevelFailPage" || name == "RatePage";
}

void CollectNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    out.insert(j.get<std::string>());
  } else if (j.is_array() || j.is_object()) {
    for (const auto& item : j) CollectNames(item, out);
  }
}

}  // namespace

std::string LevelContentHash(engine::World& world, const std::string& scene) {
  std::string bytes = "scene " + scene + "\n";
  nlohmann::json sceneJson;
  std::string error;
  if (auto file = world.content().Find("scenes", scene, {".json"});
      file && engine::SceneLoader::ParseFile(*file, sceneJson, error))
    bytes += sceneJson.dump();
  // The templates are those the scene load read ahead already: copies by name, found by the
  // strings that name them.
  std::map<std::string, std::string> templates;
  std::set<std::string> names;
  CollectNames(sceneJson, names);
  std::set<std::string> seen;
  while (!names.empty()) {
    const std::string name = *names.begin();
    names.erase(names.begin());
    if (!seen.insert(name).second || !engine::Content::IsValidName(name) || IsResultPage(name))
      continue;
    if (!world.templates().File(name)) continue;
    const nlohmann::json* t = world.templates().Get(name, error);
    if (!t) continue;
    templates[name] = t->dump();
    std::set<std::string> more;
    CollectNames(*t, more);
    for (const std::string& m : more)
      if (!seen.count(m)) names.insert(m);
  }
  for (const auto& [name, text] : templates) bytes += "\ntemplate " + name + "\n" + text;
  return engine::Sha256Hex(bytes);
}

}  // namespace game
