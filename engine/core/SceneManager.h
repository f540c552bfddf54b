#pragma once
// The scene list (content/build.json) and scene load requests. A request takes effect at the end
// of the frame: the new scene is parsed and built first, so a broken file leaves the current scene
// untouched; then the old scene's objects go (except survivors) and the new ones wake up: created
// and enabled hooks, then after-load hooks, then Start before the first frame.
//
// build.json: {"scenes": ["Intro", "MenuScene", "Level1", ...]}
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

class SceneManager {
 public:
  explicit SceneManager(World& world);

  /// Reads content/build.json. False (with a log error naming the problem) when it is missing
  /// or malformed; the list is then empty.
  bool LoadBuildList();
  const std::vector<std::string>& buildList() const { return buildList_; }
  /// Position of a scene in the build list, or nothing.
  std::optional<int> IndexOf(std::string_view name) const;

  /// Requests a load at the end of the frame. A name or index the build list does not hold logs
  /// an error and changes nothing. Returns whether the request was accepted.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  /// Requests a fresh load of the scene being shown.
  bool ReloadScene();
  /// The scene being shown ("" before the first load) and its build index (-1 when none).
  const std::string& activeScene() const { return active_; }
  int activeSceneIndex() const;
  bool HasPendingLoad() const { return pending_.has_value(); }

  /// Loads the named scene now, outside the frame (start-up and tests). False when the scene
  /// is refused; the log says why.
  bool LoadNow(std::string_view name);
  /// Carries out a pending request (called by the world at the end of the frame).
  void ApplyPending();

 private:
  World& world_;
  std::vector<std::string> buildList_;
  std::string active_;
  std::optional<std::string> pending_;
};

}  // namespace engine
