#pragma once
// The world: owns every object, the frame loop, game time, the seeded random generator, the
// scheduler, the engine systems and the scene list.
//
// One frame, in order (docs/architecture.md):
//   time advances; systems' EarlyUpdate (input); Start of components added since last frame;
//   systems' FixedUpdate (physics steps, then contact and trigger hooks); Update hooks; scheduler
//   (sequences and delayed calls due); systems' LateUpdate (main-thread queues, tweens);
//   systems' Render; destroyed objects removed; a requested scene load happens.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/System.h"
#include "engine/core/Time.h"

namespace engine {

class SceneManager;
class TemplateLibrary;
class TypeRegistry;

struct WorldConfig {
  std::filesystem::path contentRoot = "content";
  std::vector<std::filesystem::path> extraContentRoots;
  uint64_t seed = 1;
};

class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- objects ------------------------------------------------------------------------------
  /// Makes an empty active object (a root, or a child of `parent`).
  Object& CreateObject(std::string name, Object* parent = nullptr);
  /// Destroys the object and its children at the end of this frame (or after `delaySeconds` of
  /// scaled time). Their disabled and destroy hooks run then; handles read empty afterwards.
  void Destroy(Object& object, double delaySeconds = 0);
  /// Removes one component at the end of this frame.
  void Destroy(Component& component);
  /// Keeps a root object (and its children) when another scene loads.
  void DontDestroyOnLoad(Object& object);

  /// First active object with the name / tag (in creation order); nullptr when none.
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindAllWithTag(std::string_view tag) const;
  /// First enabled component of type T on an active object.
  template <class T> T* FindObjectOfType() const {
    for (const auto& o : objects_) {
      if (o->destroyed() || o->staged_) continue;
      // The walk up the parents is paid only on an object that has a T.
      for (const auto& c : o->components()) {
        auto* t = ComponentCast::As<T>(c.get());
        if (!t || !c->enabled()) continue;
        if (o->activeInHierarchy()) return t;
        break;
      }
    }
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (const auto& o : objects_) {
      if (o->destroyed() || o->staged_) continue;
      int active = -1;  // not yet asked
      for (const auto& c : o->components()) {
        auto* t = ComponentCast::As<T>(c.get());
        if (!t || !c->enabled()) continue;
        if (active < 0) active = o->activeInHierarchy() ? 1 : 0;
        if (active == 0) break;
        out.push_back(t);
      }
    }
    return out;
  }
  /// Changes whenever an object is made, joins the world, is destroyed, or is switched on or off:
  /// what Find and FindWithTag answer cannot have changed while it stays the same, unless a name
  /// or a tag was rewritten. For a caller that asks every frame, like a tool watching a level.
  uint64_t revision() const { return revision_; }
  /// Every live object (roots and children), in creation order.
  const std::vector<std::unique_ptr<Object>>& objects() const { return objects_; }
  std::vector<Object*> RootObjects() const;

  // --- templates and scenes -------------------------------------------------------------------
  /// Copies the template "<name>" from content/templates as a new root "<name>(Clone)", its hooks
  /// run as a scene object's would. nullptr (with a log error) when the template is missing or
  /// broken.
  Object* Instantiate(std::string_view templateName);
  Object* Instantiate(std::string_view templateName, Vec3 position, Object* parent = nullptr);
  SceneManager& scenes() { return *scenes_; }
  TemplateLibrary& templates() { return *templates_; }
  const Content& content() const { return content_; }

  // --- time, random, sequences ----------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }

  // --- systems ---------------------------------------------------------------------------------
  /// Adds an engine system; the world owns it. Phases run in the order systems were added.
  template <class S> S& AddSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    systemBySlot_.clear();  // a new system may answer a look-up that found nothing before
    return ref;
  }
  /// The first system that is an S, nullptr when none. Game code asks for the input and physics
  /// systems many times a frame, so each answer is kept until the next AddSystem.
  template <class S> S* GetSystem() const {
    const size_t slot = SystemSlot<S>();
    if (slot < systemBySlot_.size() && systemBySlot_[slot].known)
      return static_cast<S*>(systemBySlot_[slot].system);
    S* found = nullptr;
    for (const auto& s : systems_) {
      if (auto* t = dynamic_cast<S*>(s.get())) {
        found = t;
        break;
      }
    }
    if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1);
    systemBySlot_[slot] = {true, found};
    return found;
  }

  // --- the frame -----------------------------------------------------------------------------
  /// Runs one frame that lasts `unscaledDt` real seconds.
  void Frame(double unscaledDt);
  /// Delivers OnApplicationPause(paused) to every active, enabled component.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return applicationPaused_; }

  /// The live scene tree as JSON: every object's name, tag, layer, active flag, world position,
  /// and every component's type, enabled flag and fields.
  nlohmann::json Dump() const;

  // --- used by the scene loader and tests ------------------------------------------------------
  /// Makes an object that is not yet part of the world: invisible to look-ups and the frame, no
  /// hooks, until Awaken(root) takes its tree in.
  Object& CreateStagedObject(std::string name, Object* parent = nullptr);
  /// Deletes a staged tree at once without running any hook (a refused scene or template).
  void DiscardStaged(Object& root);
  /// Runs created and enabled hooks for a freshly built tree (parents first).
  void Awaken(Object& root);
  /// Runs pending Start hooks now (normally at the start of the next frame).
  void RunPendingStarts();
  /// Removes every object marked destroyed (normally at the end of the frame).
  void FlushDestroyed();
  /// Destroys every object except those that survive scene loads, at once.
  void ClearSceneObjects();

 private:
  friend class Object;
  friend class Component;
  friend class Transform;
  void OnActivated(Object& object);
  void OnDeactivated(Object& object);
  void RunHook(Component& c, void (Component::*hook)());
  void MarkDestroyed(Object& object);
  void RemoveObject(Object& object);
  // Created hook (once, queueing Start), then the enabled hook when due.
  void Wake(Component& c);
  void RunSystems(void (System::*phase)(World&));
  void RunUpdates();
  // Puts an object that got a component on the list RunUpdates walks (creation order kept).
  void ListForUpdate(Object& object);
  // Takes off the list the objects whose components all turned out to have no Update, and
  // merges in those listed while the list was being walked.
  void TidyUpdateList();
  // One round of end-of-frame removal; false when nothing was marked.
  bool FlushPass();
  // Disabled and destroy hooks of a component about to go, and its sequences dropped.
  void Retire(Component& c);
  // Deletes the trees at once, children before parents, without any hook.
  void RemoveTrees(const std::vector<Object*>& roots);

  // One small integer per system class asked for, indexing systemBySlot_.
  template <class S> static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  static size_t NextSystemSlot();
  struct KnownSystem {
    bool known = false;
    void* system = nullptr;  // the S* itself, so the cast back needs no adjustment
  };

  WorldConfig config_;
  Content content_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<Object>> objects_;
  uint64_t nextSerial_ = 0;
  uint64_t revision_ = 0;
  // The objects that may have a component with an Update of its own, in creation order: a scene
  // is mostly pictures, colliders and preview dots, and the frame need not visit them.
  std::vector<Object*> updateList_;
  std::vector<Object*> listedDuringUpdates_;
  bool walkingUpdateList_ = false;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<std::unique_ptr<System>> systems_;
  mutable std::vector<KnownSystem> systemBySlot_;
  // Something was marked for removal since the last flush; a frame without one skips the scan.
  bool removalPending_ = false;
  // The objects marked since the last flush pass (their tops are found from these), and whether
  // a component was removed from an object that stays.
  std::vector<Handle<Object>> markedForRemoval_;
  bool componentRemovalPending_ = false;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<TemplateLibrary> templates_;
  bool applicationPaused_ = false;
  bool inFrame_ = false;
  // Hosts the world's own delayed calls (delayed Destroy), which belong to no component.
  std::unique_ptr<Component> timerHost_;
};

}  // namespace engine
