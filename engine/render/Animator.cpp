/*
 * Loads animator controllers, which are state machines over clips, and runs them on an object.
 * ControllerParser turns names into state indices at load, and the finished controller is cached
 * and shared. Each Animator keeps its own parameter values, current state and state time, bound to
 * one controller by Ready and Rebind. Update first takes at most one transition, then advances the
 * state's clip, which may send events that change the state or the controller in the middle of the
 * call. Every change of state goes through Enter, whose counter lets AdvanceState notice this.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Compare = AnimatorController::Condition::Compare;

// Keyed by the normalized file path, not by the name asked for.
std::map<std::string, AnimatorControllerPtr>& Cache() {
  static std::map<std::string, AnimatorControllerPtr> cache;
  return cache;
}

constexpr std::pair<const char*, Compare> kCompares[] = {
    {"equals", Compare::Equals},
    {"notEquals", Compare::NotEquals},
    {"greater", Compare::Greater},
    {"less", Compare::Less},
};

// Reads one controller file; every method returns false after recording the first problem.
class ControllerParser {
 public:
  ControllerParser(AnimatorController& c, const Content& content) : c_(c), content_(content) {}

  bool Parse(const nlohmann::json& j) {
    if (!j.is_object()) return Fail("", "expected a JSON object");
    // The order matters: states are resolved before the default and the transitions that name
    // them, and parameters before the conditions that test them. The first failure ends the chain.
    // A missing "states" becomes null and is refused, while parameters and transitions may be left
    // out.
    return ParseParameters(j.value("parameters", nlohmann::json::object())) &&
           ParseStates(j.value("states", nlohmann::json())) && ParseDefault(j) &&
           ParseTransitions(j.value("transitions", nlohmann::json::array()));
  }
  std::string problem;

 private:
  bool Fail(const std::string& where, const std::string& text) {
    problem = where.empty() ? text : where + ": " + text;
    return false;
  }

  bool ParseParameters(const nlohmann::json& j) {
    if (!j.is_object()) return Fail("parameters", "expected {\"name\": whole number, ...}");
    for (const auto& [name, value] : j.items()) {
      if (!value.is_number_integer()) return Fail("parameters/" + name, "expected a whole number");
      c_.parameters[name] = value.get<int>();
    }
    return true;
  }

  // Two passes, so that "next" can name a state further down the file. The first adds every name;
  // the second fills the bodies in the same iteration order, which keeps `i` in step. The list no
  // longer grows in the second pass, so the reference given to ParseState stays valid.
  bool ParseStates(const nlohmann::json& j) {
    if (!j.is_object() || j.empty()) return Fail("states", "expected {\"name\": {...}, ...}");
    for (const auto& [name, body] : j.items()) {
      if (name == "Any") return Fail("states/Any", "\"Any\" stands for every state");
      c_.states.push_back({name});
    }
    size_t i = 0;
    for (const auto& [name, body] : j.items())
      if (!ParseState(body, "states/" + name, c_.states[i++])) return false;
    return true;
  }

  bool ParseState(const nlohmann::json& j, const std::string& where, AnimatorController::State& s) {
    if (!j.is_object()) return Fail(where, "expected {\"clip\": ...}");
    if (j.contains("clip") && !j["clip"].is_null()) {
      if (!j["clip"].is_string()) return Fail(where + "/clip", "expected a clip name or null");
      std::string missing;
      s.clip = AnimationClip::Load(content_, j["clip"].get<std::string>(), &missing);
      if (!s.clip) return Fail(where + "/clip", missing);
    }
    // The clip's own setting is the default and "loop" in the state overrides it, so two states
    // can share a clip with only one looping it.
    s.loop = s.clip && s.clip->loop;
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) return Fail(where + "/loop", "expected true or false");
      s.loop = j["loop"].get<bool>();
    }
    if (j.contains("speed")) {
      if (!j["speed"].is_number() || j["speed"].get<float>() < 0)
        return Fail(where + "/speed", "expected a number, 0 or more");
      s.speed = j["speed"].get<float>();
    }
    return !j.contains("next") || StateIndex(j["next"], where + "/next", s.next);
  }

  // Leaves -1 in `out` when nothing matches. A value that is not a string is shown as JSON in the
  // message.
  bool StateIndex(const nlohmann::json& j, const std::string& where, int& out) {
    out = j.is_string() ? c_.FindState(j.get<std::string>()) : -1;
    return out >= 0 ||
           Fail(where, "no state named " + (j.is_string() ? j.get<std::string>() : j.dump()));
  }

  bool ParseDefault(const nlohmann::json& j) {
    if (!j.contains("defaultState")) {
      // A lone state needs no "defaultState"; with more than one, the start must be named.
      if (c_.states.size() == 1) return true;
      return Fail("defaultState", "missing: which state does the animator start in?");
    }
    return StateIndex(j["defaultState"], "defaultState", c_.defaultState);
  }

  bool ParseTransitions(const nlohmann::json& j) {
    if (!j.is_array()) return Fail("transitions", "expected a list");
    for (size_t i = 0; i < j.size(); ++i)
      if (!ParseTransition(j[i], "transitions/" + std::to_string(i))) return false;
    return true;
  }

  bool ParseTransition(const nlohmann::json& j, const std::string& where) {
    AnimatorController::Transition t;
    if (!j.is_object()) return Fail(where, "expected {\"from\", \"to\", \"when\"}");
    const nlohmann::json from = j.value("from", nlohmann::json());
    // "Any" leaves t.from at its initial value, and TakeTransition lets a negative `from` match
    // every state. A missing "from" is null, not "Any", and so is an error.
    if (from != "Any" && !StateIndex(from, where + "/from", t.from)) return false;
    if (!StateIndex(j.value("to", nlohmann::json()), where + "/to", t.to)) return false;
    nlohmann::json when = j.value("when", nlohmann::json::array());
    // One condition may be written without a list. With no "when" at all the list is empty and the
    // transition is taken as soon as its `from` state is current.
    if (when.is_object()) when = nlohmann::json::array({when});
    if (!when.is_array()) return Fail(where + "/when", "expected a condition or a list of them");
    for (size_t i = 0; i < when.size(); ++i) {
      t.conditions.emplace_back();
      if (!ParseCondition(when[i], where + "/when/" + std::to_string(i), t.conditions.back()))
        return false;
    }
    c_.transitions.push_back(std::move(t));
    return true;
  }

  bool ParseCondition(const nlohmann::json& j, const std::string& where,
                      AnimatorController::Condition& out) {
    if (!j.is_object() || !j.contains("param") || !j["param"].is_string())
      return Fail(where, "expected {\"param\": name, \"equals\": number}");
    out.parameter = j["param"].get<std::string>();
    if (!c_.parameters.contains(out.parameter))
      return Fail(where + "/param", "no parameter named " + out.parameter);
    // Exactly one comparison per condition: {"greater": 1, "less": 5} on one parameter is refused
    // and has to be written as two conditions, which must then both hold.
    int found = 0;
    for (const auto& [key, compare] : kCompares) {
      if (!j.contains(key)) continue;
      if (!j[key].is_number_integer()) return Fail(where + "/" + key, "expected a whole number");
      out.compare = compare;
      out.value = j[key].get<int>();
      ++found;
    }
    return found == 1 || Fail(where, "expected one of equals, notEquals, greater, less");
  }

  AnimatorController& c_;
  const Content& content_;
};

}  // namespace

// --- the controller ------------------------------------------------------------------------

int AnimatorController::FindState(std::string_view state) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return int(i);
  return -1;
}

AnimatorControllerPtr AnimatorController::Load(const Content& content, std::string_view name,
                                               std::string* problem) {
  auto fail = [problem](std::string text) -> AnimatorControllerPtr {
    if (problem) *problem = std::move(text);
    return nullptr;
  };
  auto file = content.Find("animators", name, {".json"});
  if (!file) return fail("no animator controller named '" + std::string(name) + "'");
  // Names that resolve to the same file share one controller, which keeps the name it was first
  // loaded under. Failures are not stored, so a later Load reads the file again.
  const std::string key = file->lexically_normal().string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  nlohmann::json j;
  std::string error;
  if (!SceneLoader::ParseFile(*file, j, error)) return fail(error);
  auto controller = FromJson(std::string(name), j, content, &error);
  if (!controller) return fail(key + ": " + error);
  Cache().emplace(key, controller);
  return controller;
}

// Bypasses the cache; a controller with a problem is discarded whole.
AnimatorControllerPtr AnimatorController::FromJson(std::string name, const nlohmann::json& j,
                                                   const Content& content, std::string* problem) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::move(name);
  ControllerParser parser(*controller, content);
  if (!parser.Parse(j)) {
    if (problem) *problem = parser.problem;
    return nullptr;
  }
  return controller;
}

// Animators already bound keep their controller through their own pointer; a later Load builds a
// new one.
void AnimatorController::ClearCache() { Cache().clear(); }

bool FieldTraits<AnimatorControllerPtr>::Read(const nlohmann::json& j, AnimatorControllerPtr& out,
                                              FieldReader& r) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) return r.Fail("expected an animator controller name or null");
  std::string problem;
  out = AnimatorController::Load(r.content(), j.get<std::string>(), &problem);
  return out ? true : r.Fail(problem);
}

nlohmann::json FieldTraits<AnimatorControllerPtr>::Write(const AnimatorControllerPtr& c) {
  return c ? nlohmann::json(c->name) : nlohmann::json(nullptr);
}

// --- the component -------------------------------------------------------------------------

void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Operation("Rebind", &Animator::Rebind);
}

void Animator::OnEnable() { Ready(); }

void Animator::OnDisable() {
  // Only the object going away rewinds; switching the component off just holds it.
  if (!object().activeInHierarchy()) rewind_ = true;
}

// Called at the start of each public method that needs the state, so parameters can be set before
// the first Update. Rebinding happens only when the controller field was changed or a rewind is
// due; otherwise values and state survive. With no controller the binding is dropped, so putting
// the same one back starts it afresh.
bool Animator::Ready() {
  if (!controller) {
    bound_.reset();
    state_ = -1;
    return false;
  }
  if (controller != bound_ || rewind_) Rebind();
  return true;
}

// Resets every parameter to the controller's initial value and enters the default state. The pose
// does not change until an Update with time running.
void Animator::Rebind() {
  rewind_ = false;
  bound_ = controller;
  values_.clear();
  state_ = -1;
  if (!bound_) return;
  values_ = bound_->parameters;
  Enter(bound_->defaultState);
}

// fresh_ makes the next advance start at -1, so events at time 0 are sent. entries_ goes up even
// when the same state is entered again, which comparing state numbers would miss.
void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0;
  fresh_ = true;
  ++entries_;
}

void Animator::SetInteger(std::string_view parameter, int value) {
  auto it = Ready() ? values_.find(parameter) : values_.end();
  if (it == values_.end()) {
    Log::Warning("Animator on '" + object().name + "' has no parameter '" + std::string(parameter) +
                 "'");
    return;
  }
  // Only stored here; transitions look at it in the next Update. Of several values set between two
  // updates, just the last one counts.
  it->second = value;
}

int Animator::GetInteger(std::string_view parameter) {
  auto it = Ready() ? values_.find(parameter) : values_.end();
  if (it != values_.end()) return it->second;
  Log::Warning("Animator on '" + object().name + "' has no parameter '" + std::string(parameter) +
               "'");
  return 0;
}

// Ignores transitions and their conditions. Playing the current state again restarts it from 0.
bool Animator::Play(std::string_view state) {
  const int index = Ready() ? bound_->FindState(state) : -1;
  if (index < 0) {
    Log::Warning("Animator on '" + object().name + "' has no state '" + std::string(state) + "'");
    return false;
  }
  Enter(index);
  return true;
}

std::string_view Animator::currentState() {
  // The view points into the bound controller's state list, so copy the name if it must outlast
  // that controller.
  return Ready() && state_ >= 0 ? std::string_view(bound_->states[state_].name) : "";
}

bool Animator::Holds(const AnimatorController::Condition& c) const {
  auto it = values_.find(c.parameter);
  const int v = it == values_.end() ? 0 : it->second;
  switch (c.compare) {
    case Compare::Equals:
      return v == c.value;
    case Compare::NotEquals:
      return v != c.value;
    case Compare::Greater:
      return v > c.value;
    case Compare::Less:
      return v < c.value;
  }
  return false;
}

// The first match in file order wins, so order is priority. Transitions into the current state are
// skipped: otherwise one from "Any" whose condition stays true would restart its state on every
// update.
void Animator::TakeTransition() {
  for (const AnimatorController::Transition& t : bound_->transitions) {
    if (t.to == state_ || (t.from >= 0 && t.from != state_)) continue;
    if (std::all_of(t.conditions.begin(), t.conditions.end(),
                    [this](const auto& c) { return Holds(c); })) {
      Enter(t.to);
      return;
    }
  }
}

void Animator::AdvanceState(double dt) {
  AnimatorControllerPtr keep = bound_;  // a clip event may swap the controller
  const AnimatorController::State& s = keep->states[state_];
  const double from = fresh_ ? -1 : stateTime_;
  // Compared after the clip has played: if an event called Play or Rebind, the state entered there
  // must not be finished or replaced on behalf of the old one.
  const unsigned entry = entries_;
  fresh_ = false;
  stateTime_ += dt * s.speed;
  if (s.clip) s.clip->Advance(object(), from, stateTime_, s.loop);
  if (entry != entries_) return;
  // A state without a clip is done after one advance, so it passes straight on to its "next". A
  // looping state never finishes, and only a transition, Play or Rebind leaves it.
  const bool done = !s.clip || s.clip->Finished(stateTime_, s.loop);
  // Time past the end is not carried over: a 0.5 second clip that reaches 0.53 starts the next
  // state at 0, not 0.03. The new state's pose appears with the next Update that has time running.
  if (done && s.next >= 0) Enter(s.next);
}

void Animator::Update() {
  if (!Ready()) return;
  // Frozen game time freezes the machine too: parameters set meanwhile wait for time to run.
  const double dt = world().time().deltaTime() * speed;
  if (dt <= 0) return;
  // Transitions come first, so a state entered here shows its pose in the same frame. A speed of 0
  // returns above, which holds transitions back as well as the clip.
  TakeTransition();
  AdvanceState(dt);
}

}  // namespace engine
