/*
 * Keeps the ordered list of scene names and swaps the world from one scene to another. A load
 * request is checked first and only stored as a pending name; ApplyPending later hands that name
 * to LoadNow, which parses, builds, clears the old objects, wakes the new roots and then tells the
 * listening components. Requests by name or index depend on the list, so LoadBuildList has to
 * succeed before they are accepted, while LoadNow works without it. Failures are logged and
 * reported as false, and until the new scene is fully built they leave the active one in place.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads {"scenes": [names]}; the problem text is empty on success.
std::string ReadBuildList(const nlohmann::json& j, std::vector<std::string>& out) {
  if (!j.is_object() || !j.contains("scenes")) return "expected {\"scenes\": [...]}";
  const nlohmann::json& scenes = j["scenes"];
  if (!scenes.is_array()) return "/scenes: expected a list of scene names";
  for (size_t i = 0; i < scenes.size(); ++i) {
    const nlohmann::json& name = scenes[i];
    // Entry 2 gives "/scenes/2: ", and LoadBuildList puts the file path in front of it.
    const std::string where = "/scenes/" + std::to_string(i) + ": ";
    if (!name.is_string() || !Content::IsValidName(name.get<std::string>()))
      return where + "expected a scene name";
    // A repeated name could never be told apart by name, since IndexOf stops at the first match.
    if (std::find(out.begin(), out.end(), name.get<std::string>()) != out.end())
      return where + "scene " + Quoted(name.get<std::string>()) + " is listed twice";
    out.push_back(name.get<std::string>());
  }
  return {};
}

// Every component that should hear about the load, gathered first: the hooks may add, remove
// or switch objects, and each is checked again when its turn comes.
std::vector<Handle<Component>> SceneListeners(const World& world) {
  // Handles rather than raw pointers, because a hook may remove a component that is still waiting
  // for its turn.
  std::vector<Handle<Component>> out;
  for (const auto& o : world.objects())
    if (!o->destroyed())
      for (const auto& c : o->components())
        if (c->isActiveAndEnabled()) out.emplace_back(c.get());
  return out;
}

void NotifySceneLoaded(const World& world) {
  for (const Handle<Component>& h : SceneListeners(world)) {
    Component* c = h.Get();
    if (!c || c->object().destroyed() || !c->isActiveAndEnabled()) continue;
    // A throwing hook is one component's bug; the others still hear about the load.
    try {
      c->OnSceneLoaded();
    } catch (const std::exception& e) {
      const std::string type = c->type() ? c->type()->name : typeid(*c).name();
      Log::Error("OnSceneLoaded of " + type + " on \"" + c->object().name +
                 "\" threw: " + e.what());
    }
  }
}

}  // namespace

SceneManager::SceneManager(World& world) : world_(world) {}

bool SceneManager::LoadBuildList() {
  buildList_.clear();
  auto file = world_.content().FindFile("build.json");
  if (!file) {
    Log::Error("build.json: not found in " + world_.content().root().string());
    return false;
  }
  nlohmann::json j;
  std::string error;
  if (!SceneLoader::ParseFile(*file, j, error)) {
    Log::Error(error);
    return false;
  }
  // Filled apart from buildList_, because a list refused at a later entry has already received the
  // earlier names.
  std::vector<std::string> list;
  if (std::string problem = ReadBuildList(j, list); !problem.empty()) {
    Log::Error(file->string() + ": " + problem);
    return false;
  }
  buildList_ = std::move(list);
  return true;
}

std::optional<int> SceneManager::IndexOf(std::string_view name) const {
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  if (it == buildList_.end()) return std::nullopt;
  return static_cast<int>(it - buildList_.begin());
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!IndexOf(name)) {
    Log::Error("LoadScene: scene " + Quoted(name) + " is not in the build list");
    return false;
  }
  // Replaces a request made earlier in the frame, so the last accepted one wins.
  pending_ = std::string(name);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  // The sign is tested before the cast to size_t below. With 3 scenes, 0 to 2 pass and 3 is
  // refused.
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    Log::Error("LoadScene: scene number " + std::to_string(buildIndex) +
               " is not in the build list (it holds " + std::to_string(buildList_.size()) +
               " scenes)");
    return false;
  }
  pending_ = buildList_[static_cast<size_t>(buildIndex)];
  return true;
}

bool SceneManager::ReloadScene() {
  if (active_.empty()) {
    Log::Error("ReloadScene: no scene has been loaded yet");
    return false;
  }
  pending_ = active_;
  return true;
}

// Also -1 when LoadNow showed a scene that the build list does not hold.
int SceneManager::activeSceneIndex() const { return IndexOf(active_).value_or(-1); }

bool SceneManager::LoadNow(std::string_view name) {
  const Content& content = world_.content();
  // Direct callers skip the build list check, so the name is validated here before it becomes part
  // of a file path.
  if (!Content::IsValidName(name)) {
    Log::Error("LoadScene: bad scene name " + Quoted(name));
    return false;
  }
  auto file = content.Find("scenes", name, {".json"});
  if (!file) {
    Log::Error("LoadScene: scene " + Quoted(name) + " has no file scenes/" + std::string(name) +
               ".json");
    return false;
  }
  nlohmann::json scene;
  std::string error;
  if (!SceneLoader::ParseFile(*file, scene, error)) {
    Log::Error(error);
    return false;
  }
  // Built in full before the old scene goes, so a refused file leaves the game where it was.
  BuildResult built = SceneLoader(world_).BuildScene(scene, file->string());
  if (!built.ok()) {
    Log::Error(built.error);
    return false;
  }
  world_.ClearSceneObjects();
  // Set before any hook runs, so a hook that reads activeScene or calls ReloadScene gets the new
  // scene.
  active_ = std::string(name);
  // Waking one root may destroy another, so each is looked up again through its handle just before
  // its turn.
  std::vector<Handle<Object>> roots(built.roots.begin(), built.roots.end());
  for (const Handle<Object>& root : roots)
    if (Object* o = root.Get()) world_.Awaken(*o);
  // Runs once every root is awake, and goes through the whole world, so objects that outlived the
  // old scene are told too.
  NotifySceneLoaded(world_);
  Log::Info("Loaded scene " + active_);
  return true;
}

void SceneManager::ApplyPending() {
  if (!pending_) return;
  // Taken first: a hook of the new scene may ask for the next load, which then waits a frame.
  std::string name = std::move(*pending_);
  pending_.reset();
  // The result is dropped: LoadNow has logged the reason, and a refused request is not tried again
  // next frame.
  LoadNow(name);
}

}  // namespace engine
