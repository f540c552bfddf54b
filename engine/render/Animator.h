#pragma once
// A state machine of clips driven by integer parameters. Its controller is a resource of the
// "animators" folder, <name>.json:
//   {"parameters": {"state": 0},
//    "defaultState": "Idle",
//    "states": {"Idle": {"clip": "player_idle"},
//               "Kick": {"clip": "player_kick", "next": "Idle", "speed": 1, "loop": false}},
//    "transitions": [
//      {"from": "Idle", "to": "Kick", "when": {"param": "state", "equals": 1}},
//      {"from": "Any", "to": "Idle", "when": [{"param": "state", "less": 1}]}]}
// A state plays its clip ("clip" may be left out for a state that shows nothing): looping when the
// clip loops (or "loop" says so), otherwise once, then on to "next" when there is one, else it
// holds its last pose. "speed" multiplies the animator's own speed.
// Each frame the transitions are checked in file order and the first whose conditions all hold
// is taken (one a frame); "from": "Any" matches every state. A transition never re-enters the
// state already playing, so a condition that stays true does not restart the clip. A condition
// compares one parameter with "equals", "notEquals", "greater" or "less".
//
// The animator advances in scaled game time times `speed`, only while enabled: disabling it
// stops its machinery where it stands and enabling it again carries on. Deactivating its object
// rewinds it to the default state and parameter values, ready for the object's next showing.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/AnimationClip.h"

namespace engine {

class Content;

struct AnimatorController {
  struct Condition {
    enum class Compare { Equals, NotEquals, Greater, Less };
    std::string parameter;
    Compare compare = Compare::Equals;
    int value = 0;
  };
  struct Transition {
    int from = -1;  // a state index, or -1 for any state
    int to = 0;
    std::vector<Condition> conditions;
  };
  struct State {
    std::string name;
    AnimationClipPtr clip;
    bool loop = false;
    float speed = 1;
    int next = -1;  // -1: hold the last pose
  };

  std::string name;
  std::map<std::string, int, std::less<>> parameters;
  int defaultState = 0;
  std::vector<State> states;
  std::vector<Transition> transitions;

  /// Index of the named state, or -1.
  int FindState(std::string_view state) const;

  /// The controller named `name` (cached per file); nullptr with `problem` set when there is
  /// none or its file is wrong.
  static std::shared_ptr<const AnimatorController> Load(const Content& content,
                                                        std::string_view name,
                                                        std::string* problem = nullptr);
  /// A controller from JSON of the form above; nullptr with `problem` set on a mistake.
  static std::shared_ptr<const AnimatorController> FromJson(std::string name,
                                                            const nlohmann::json& j,
                                                            const Content& content,
                                                            std::string* problem = nullptr);
  /// Forgets every loaded controller.
  static void ClearCache();
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

/// A controller field: the controller's name, or null for none.
template <>
struct FieldTraits<AnimatorControllerPtr> {
  static const char* TypeName() { return "animator controller"; }
  static bool Read(const nlohmann::json& j, AnimatorControllerPtr& out, FieldReader& r);
  static nlohmann::json Write(const AnimatorControllerPtr& controller);
};

class Animator : public Component {
 public:
  AnimatorControllerPtr controller;
  /// Multiplies the game time the animator plays by; 0 holds it.
  float speed = 1;

  static void Reflect(TypeBuilder<Animator>& t);
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Sets an integer parameter; transitions see it on the next update. An unknown name logs a
  /// warning and changes nothing.
  void SetInteger(std::string_view parameter, int value);
  /// The parameter's value; 0 (with a warning) for an unknown name.
  int GetInteger(std::string_view parameter);
  /// Jumps to the named state, its clip from the start; false (with a warning) for a state the
  /// controller does not have.
  bool Play(std::string_view state);
  /// Back to the default state and the controller's parameter values.
  void Rebind();

  /// The state playing ("" without a controller).
  std::string_view currentState();
  bool IsInState(std::string_view state) { return currentState() == state; }
  /// Seconds of the current state's clip played (scaled by the speeds).
  double stateTime() const { return stateTime_; }

 private:
  // Binds to the controller when it is new (or was swapped) or after a deactivation.
  bool Ready();
  void Enter(int state);
  bool Holds(const AnimatorController::Condition& condition) const;
  void TakeTransition();
  void AdvanceState(double dt);

  AnimatorControllerPtr bound_;
  std::map<std::string, int, std::less<>> values_;
  int state_ = -1;
  // Counts state entries, so that an update whose clip event switched states keeps out.
  unsigned entries_ = 0;
  double stateTime_ = 0;
  bool fresh_ = true;  // the state's first frame: events at time 0 are still due
  bool rewind_ = false;
};

}  // namespace engine
