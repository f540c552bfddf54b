#include "engine/core/World.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// Destroy hooks that destroy more objects are followed this many rounds within one flush; a
// chain longer than this is a loop in game code and is cut off with an error.
constexpr int kMaxFlushPasses = 64;

void CollectTree(Object& root, std::vector<Object*>& out) {
  out.push_back(&root);
  for (Object* child : root.transform().children()) CollectTree(*child, out);
}

std::vector<Handle<Object>> TreeHandles(Object& root) {
  std::vector<Object*> tree;
  CollectTree(root, tree);
  return {tree.begin(), tree.end()};
}

const char* HookName(void (Component::*hook)()) {
  struct Named {
    void (Component::*hook)();
    const char* name;
  };
  static const Named kHooks[] = {
      {&Component::Awake, "Awake"},
      {&Component::OnEnable, "OnEnable"},
      {&Component::Start, "Start"},
      {&Component::Update, "Update"},
      {&Component::OnDisable, "OnDisable"},
      {&Component::OnDestroy, "OnDestroy"},
      {&Component::OnSceneLoaded, "OnSceneLoaded"},
      {&Component::OnMouseDown, "OnMouseDown"},
  };
  for (const Named& n : kHooks)
    if (n.hook == hook) return n.name;
  return "a hook";
}

std::string TypeLabel(const Component& c) {
  return c.type() ? c.type()->name : std::string(typeid(c).name());
}

// A throwing hook is a bug in one component; the frame carries on for everyone else.
template <class F>
void Guarded(Component& c, const char* hook, F&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    Log::Error(std::string(hook) + " of " + TypeLabel(c) + " on \"" + c.object().name +
               "\" threw: " + e.what());
  }
}

// The same for a hook named by its member pointer: the name is looked up only when it throws,
// since Update runs for every mover every frame.
void GuardedHook(Component& c, void (Component::*hook)()) {
  try {
    (c.*hook)();
  } catch (const std::exception& e) {
    Log::Error(std::string(HookName(hook)) + " of " + TypeLabel(c) + " on \"" + c.object().name +
               "\" threw: " + e.what());
  }
}

nlohmann::json ToJson(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

Object* BuildCopy(World& world, std::string_view templateName) {
  SceneLoader loader(world);
  BuildResult built = loader.BuildTemplate(templateName);
  if (!built.ok() || built.roots.empty()) {
    Log::Error(built.ok() ? "Instantiate: template " + std::string(templateName) + " is empty"
                          : built.error);
    return nullptr;
  }
  return built.roots.front();
}

// The world whose time stamps the log; a second world (a test's helper) takes it over, and only
// the owner hands it back to the zero clock.
const World* gClockOwner = nullptr;

}  // namespace

World::World(WorldConfig config)
    : config_(std::move(config)),
      content_(config_.contentRoot, config_.extraContentRoots),
      random_(config_.seed),
      scenes_(std::make_unique<SceneManager>(*this)),
      templates_(std::make_unique<TemplateLibrary>(*this)),
      timerHost_(std::make_unique<Component>()) {
  gClockOwner = this;
  Log::SetClock([this] { return time_.unscaledTime(); });
}

World::~World() {
  // Everything goes through the normal removal, so components and systems see a clean teardown
  // while the systems still exist.
  scheduler_.Clear();
  for (auto& o : objects_) {
    if (o->staged_) continue;
    o->destroyed_ = true;
    markedForRemoval_.emplace_back(o.get());
  }
  removalPending_ = true;
  FlushDestroyed();
  scheduler_.Clear();
  updateList_.clear();
  listedDuringUpdates_.clear();
  while (!objects_.empty()) objects_.pop_back();  // staged leftovers: no hooks, newest first
  systems_.clear();
  systemBySlot_.clear();
  if (gClockOwner == this) {
    gClockOwner = nullptr;
    Log::SetClock(nullptr);
  }
}

// --- objects ----------------------------------------------------------------------------------

Object& World::CreateObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name)));
  Object& o = *objects_.back();
  o.serial_ = nextSerial_++;
  ++revision_;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->transform_.children_.push_back(&o);
    o.staged_ = parent->staged_;
    o.destroyed_ = parent->destroyed_;
    // Born under a doomed parent: it goes with it, or on its own if moved out from under it.
    if (o.destroyed_) markedForRemoval_.emplace_back(&o);
  }
  return o;
}

Object& World::CreateStagedObject(std::string name, Object* parent) {
  Object& o = CreateObject(std::move(name), parent);
  o.staged_ = true;
  return o;
}

void World::Destroy(Object& object, double delaySeconds) {
  if (delaySeconds > 0) {
    Handle<Object> target(&object);
    scheduler_.Invoke(*timerHost_, "Destroy", delaySeconds, [this, target] {
      if (Object* o = target.Get()) Destroy(*o);
    });
    return;
  }
  MarkDestroyed(object);
}

void World::Destroy(Component& component) {
  component.destroyed_ = true;
  componentRemovalPending_ = true;
  removalPending_ = true;
}

void World::DontDestroyOnLoad(Object& object) {
  Object* root = &object;
  while (root->transform_.parent_) root = root->transform_.parent_;
  root->survivesSceneLoad_ = true;
}

void World::MarkDestroyed(Object& object) {
  ++revision_;
  if (!object.destroyed_) markedForRemoval_.emplace_back(&object);
  object.destroyed_ = true;
  removalPending_ = true;
  for (Object* child : object.transform_.children_) MarkDestroyed(*child);
}

Object* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->staged_ && o->name == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

Object* World::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->staged_ && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<Object*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (!o->destroyed_ && !o->staged_ && o->tag == tag && o->activeInHierarchy())
      out.push_back(o.get());
  return out;
}

std::vector<Object*> World::RootObjects() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (!o->staged_ && !o->transform_.parent_) out.push_back(o.get());
  return out;
}

// --- templates --------------------------------------------------------------------------------

Object* World::Instantiate(std::string_view templateName) {
  Object* root = BuildCopy(*this, templateName);
  if (root) Awaken(*root);
  return root;
}

Object* World::Instantiate(std::string_view templateName, Vec3 position, Object* parent) {
  Object* root = BuildCopy(*this, templateName);
  if (!root) return nullptr;
  // The template's own rotation and scale stay local to the new parent; only the place is given.
  root->transform().SetParent(parent, false);
  root->transform().SetPosition(position);
  Awaken(*root);
  return root;
}

// --- lifecycle --------------------------------------------------------------------------------

void World::RunHook(Component& c, void (Component::*hook)()) { GuardedHook(c, hook); }

void World::Wake(Component& c) {
  if (!c.awoken_) {
    c.awoken_ = true;
    pendingStart_.push_back(&c);
    RunHook(c, &Component::Awake);
  }
  if (c.enabled_ && !c.enabledHookRan_ && !c.destroyed_ && c.object_->activeInHierarchy()) {
    c.enabledHookRan_ = true;
    RunHook(c, &Component::OnEnable);
  }
}

void World::OnActivated(Object& object) {
  ++revision_;
  // Parents first. Hooks may switch objects further down, so each is checked when reached.
  for (const Handle<Object>& h : TreeHandles(object)) {
    Object* o = h.Get();
    if (!o || o->destroyed_ || o->staged_) continue;
    for (size_t i = 0; i < o->components_.size() && o->activeInHierarchy(); ++i) {
      Component& c = *o->components_[i];
      if (!c.destroyed_) Wake(c);
    }
  }
}

void World::OnDeactivated(Object& object) {
  ++revision_;
  for (const Handle<Object>& h : TreeHandles(object)) {
    Object* o = h.Get();
    if (!o || o->activeInHierarchy()) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.enabledHookRan_) continue;
      c.enabledHookRan_ = false;
      RunHook(c, &Component::OnDisable);
    }
  }
  scheduler_.StopHostedUnder(object);
}

void World::Awaken(Object& root) {
  if (!root.staged_) return;
  std::vector<Object*> tree;
  CollectTree(root, tree);
  for (Object* o : tree) {
    o->staged_ = false;
    o->awakened_ = true;
  }
  ++revision_;
  if (!root.destroyed_ && root.activeInHierarchy()) OnActivated(root);
}

void World::DiscardStaged(Object& root) {
  if (!root.staged_) {
    Log::Error("DiscardStaged: \"" + root.name + "\" is already part of the world");
    return;
  }
  RemoveObject(root);
}

void World::RunPendingStarts() {
  if (pendingStart_.empty()) return;
  std::vector<Handle<Component>> queued;
  queued.swap(pendingStart_);
  // Those still waiting are moved to the front of the queue in their order, not copied.
  size_t waiting = 0;
  for (size_t i = 0; i < queued.size(); ++i) {
    Component* c = queued[i].Get();
    if (!c || c->started_ || c->destroyed_ || c->object_->destroyed_) continue;
    if (!c->isActiveAndEnabled()) {
      if (waiting != i) queued[waiting] = std::move(queued[i]);
      ++waiting;  // a disabled component starts once it is enabled
      continue;
    }
    c->started_ = true;
    RunHook(*c, &Component::Start);
  }
  // Those still waiting keep their place ahead of any queued by the Start hooks just run.
  queued.resize(waiting);
  std::move(pendingStart_.begin(), pendingStart_.end(), std::back_inserter(queued));
  pendingStart_ = std::move(queued);
}

void World::RunUpdates() {
  // Up to the counts at the start: objects and components added by a hook wait for next frame
  // (a new component has not started yet anyway). Objects listed meanwhile are merged in after.
  walkingUpdateList_ = true;
  bool someOnlyEmpty = false;
  const size_t objectCount = updateList_.size();
  for (size_t i = 0; i < objectCount && i < updateList_.size(); ++i) {
    Object& o = *updateList_[i];
    if (o.destroyed_ || o.staged_) continue;
    bool mayUpdate = false;
    const size_t componentCount = o.components_.size();
    for (size_t j = 0; j < componentCount; ++j) {
      Component& c = *o.components_[j];
      if (c.updateIsEmpty_) continue;
      mayUpdate = true;
      if (!c.started_ || !c.enabled_ || c.destroyed_) continue;
      // Checked again before each call: an Update may switch off or destroy its own object.
      if (o.destroyed_ || !o.activeInHierarchy()) break;
      RunHook(c, &Component::Update);
    }
    someOnlyEmpty = someOnlyEmpty || !mayUpdate;
  }
  walkingUpdateList_ = false;
  if (someOnlyEmpty || !listedDuringUpdates_.empty()) TidyUpdateList();
}

void World::ListForUpdate(Object& object) {
  if (object.listedForUpdate_) return;
  object.listedForUpdate_ = true;
  if (walkingUpdateList_) {
    listedDuringUpdates_.push_back(&object);
    return;
  }
  // Nearly always the newest object, so this is an append.
  auto at = std::upper_bound(updateList_.begin(), updateList_.end(), object.serial_,
                             [](uint64_t serial, const Object* o) { return serial < o->serial_; });
  updateList_.insert(at, &object);
}

void World::TidyUpdateList() {
  auto onlyEmpty = [](const Object* o) {
    for (const auto& c : o->components_)
      if (!c->updateIsEmpty_) return false;
    return true;
  };
  // A component added later puts its object back on the list.
  std::erase_if(updateList_, [&](Object* o) {
    if (o->destroyed_ || !onlyEmpty(o)) return false;  // removal at the flush takes it off
    o->listedForUpdate_ = false;
    return true;
  });
  std::vector<Object*> listed;
  listed.swap(listedDuringUpdates_);
  for (Object* o : listed) {
    o->listedForUpdate_ = false;
    ListForUpdate(*o);
  }
}

// --- removal ----------------------------------------------------------------------------------

void World::Retire(Component& c) {
  if (c.enabledHookRan_) {
    c.enabledHookRan_ = false;
    RunHook(c, &Component::OnDisable);
  }
  if (c.awoken_) RunHook(c, &Component::OnDestroy);
  scheduler_.StopHostedBy(c);
}

bool World::FlushPass() {
  // The tops of the doomed trees, found from what was marked rather than by a scan of every
  // object: a frame destroys a handful among a thousand. Creation order, as hooks expect.
  std::vector<Handle<Object>> marked;
  marked.swap(markedForRemoval_);  // hooks of this pass that destroy more mark the next one's
  std::vector<Object*> tops;
  tops.reserve(marked.size());
  for (const Handle<Object>& h : marked) {
    Object* o = h.Get();
    if (!o || !o->destroyed_) continue;
    while (o->transform_.parent_ && o->transform_.parent_->destroyed_) o = o->transform_.parent_;
    tops.push_back(o);
  }
  std::sort(tops.begin(), tops.end(),
            [](const Object* a, const Object* b) { return a->serial_ < b->serial_; });
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  std::vector<Object*> doomed;
  for (Object* top : tops) {
    MarkDestroyed(*top);  // children moved under it since Destroy go with it
    CollectTree(*top, doomed);
  }
  for (Object* o : doomed)
    for (size_t i = 0; i < o->components_.size(); ++i) Retire(*o->components_[i]);

  // Removed components of objects that stay; only a frame that removed one pays the scan.
  bool removedComponents = false;
  const bool scanComponents = componentRemovalPending_;
  componentRemovalPending_ = false;  // one removed by a hook of the scan sets it for the next pass
  for (size_t i = 0; scanComponents && i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (o.destroyed_) continue;
    std::vector<Component*> gone;
    for (const auto& c : o.components_)
      if (c->destroyed_) gone.push_back(c.get());
    for (Component* c : gone) Retire(*c);
    if (gone.empty()) continue;
    removedComponents = true;
    std::vector<std::unique_ptr<Component>> removed;
    for (auto& c : o.components_)
      if (std::find(gone.begin(), gone.end(), c.get()) != gone.end())
        removed.push_back(std::move(c));
    std::erase(o.components_, nullptr);
  }
  if (doomed.empty()) return removedComponents;

  // A destroy hook may have hung a fresh object under a doomed one: it goes in the next round.
  // (Most doomed objects have no children at all; they need no set.)
  const bool anyChildren = std::any_of(doomed.begin(), doomed.end(), [](const Object* o) {
    return !o->transform_.children_.empty();
  });
  if (anyChildren) {
    std::unordered_set<Object*> doomedSet(doomed.begin(), doomed.end());
    for (Object* o : doomed) {
      for (Object* child : o->transform_.children_) {
        if (doomedSet.count(child)) continue;
        child->transform_.parent_ = nullptr;
        child->destroyed_ = true;
        ++revision_;
        markedForRemoval_.emplace_back(child);
        removalPending_ = true;
      }
      std::erase_if(o->transform_.children_, [&](Object* c) { return !doomedSet.count(c); });
    }
  }
  for (Object* o : doomed)
    if (!o->staged_)
      for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->OnObjectRemoved(*this, *o);
  RemoveTrees(tops);
  return true;
}

void World::FlushDestroyed() {
  // Most frames destroy nothing; the scan of every object is for the frames that do.
  if (!removalPending_) return;
  for (int pass = 0; pass < kMaxFlushPasses; ++pass) {
    removalPending_ = false;  // a hook of this pass that destroys more sets it again
    if (!FlushPass()) return;
  }
  removalPending_ = true;
  Log::Error("FlushDestroyed: destroy hooks kept destroying more objects; the rest waits");
}

void World::RemoveObject(Object& object) { RemoveTrees({&object}); }

void World::RemoveTrees(const std::vector<Object*>& roots) {
  std::vector<Object*> tree;
  for (Object* root : roots) {
    if (Object* parent = root->transform_.parent_) std::erase(parent->transform_.children_, root);
    root->transform_.parent_ = nullptr;
    CollectTree(*root, tree);
  }
  // objects_ and updateList_ are both in creation order (serials only grow), so each object is
  // found by a binary search instead of a walk over every object.
  auto bySerial = [](const auto& entry, uint64_t serial) {
    return std::to_address(entry)->serial_ < serial;
  };
  // All found before any is taken out: the searches need the lists whole.
  std::vector<size_t> at(tree.size(), objects_.size());
  bool listed = false;
  for (size_t k = 0; k < tree.size(); ++k) {
    Object* o = tree[k];
    listed = listed || o->listedForUpdate_;
    auto it = std::lower_bound(objects_.begin(), objects_.end(), o->serial_, bySerial);
    if (it != objects_.end() && it->get() == o) at[k] = static_cast<size_t>(it - objects_.begin());
  }
  std::vector<std::unique_ptr<Object>> owned(tree.size());
  for (size_t k = 0; k < tree.size(); ++k)
    if (at[k] < objects_.size()) owned[k] = std::move(objects_[at[k]]);
  std::erase(objects_, nullptr);
  if (listed) {
    std::vector<size_t> listedAt;
    for (Object* o : tree) {
      if (!o->listedForUpdate_) continue;
      auto it = std::lower_bound(updateList_.begin(), updateList_.end(), o->serial_, bySerial);
      if (it != updateList_.end() && *it == o)
        listedAt.push_back(static_cast<size_t>(it - updateList_.begin()));
    }
    for (size_t i : listedAt) updateList_[i] = nullptr;
    std::erase(updateList_, nullptr);
    if (!listedDuringUpdates_.empty())
      std::erase_if(listedDuringUpdates_, [&](Object* o) {
        return o->listedForUpdate_ && std::find(tree.begin(), tree.end(), o) != tree.end();
      });
  }
  // Children first, so that a component's destructor can still reach its parent.
  for (size_t k = tree.size(); k-- > 0;) owned[k].reset();
}

void World::ClearSceneObjects() {
  for (Object* root : RootObjects())
    if (!root->survivesSceneLoad_) MarkDestroyed(*root);
  FlushDestroyed();
}

// --- the frame --------------------------------------------------------------------------------

size_t World::NextSystemSlot() {
  static size_t next = 0;
  return next++;
}

void World::RunSystems(void (System::*phase)(World&)) {
  // By index: a system may add another during its phase.
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i].get()->*phase)(*this);
}

void World::Frame(double unscaledDt) {
  if (inFrame_) {
    Log::Error("Frame: called from inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  time_.BeginFrame(std::max(0.0, unscaledDt));
  scheduler_.SetClock(time_.time(), time_.unscaledTime());
  RunSystems(&System::EarlyUpdate);
  RunPendingStarts();
  RunSystems(&System::FixedUpdate);
  RunUpdates();
  scheduler_.Tick(time_.time(), time_.unscaledTime());
  RunSystems(&System::LateUpdate);
  RunSystems(&System::Render);
  FlushDestroyed();
  inFrame_ = false;
  scenes_->ApplyPending();
}

void World::SetApplicationPaused(bool paused) {
  applicationPaused_ = paused;
  const size_t objectCount = objects_.size();
  for (size_t i = 0; i < objectCount && i < objects_.size(); ++i) {
    Object& o = *objects_[i];
    if (o.destroyed_ || o.staged_) continue;
    for (size_t j = 0; j < o.components_.size() && o.activeInHierarchy(); ++j) {
      Component& c = *o.components_[j];
      if (c.enabled_ && c.awoken_ && !c.destroyed_)
        Guarded(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
    }
  }
}

nlohmann::json World::Dump() const {
  auto dumpObject = [](const auto& self, const Object& o) -> nlohmann::json {
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : o.components()) {
      nlohmann::json fields = nlohmann::json::object();
      if (c->type())
        for (const FieldInfo& f : c->type()->fields) fields[f.name] = f.write(*c);
      components.push_back(
          {{"type", TypeLabel(*c)}, {"enabled", c->enabled()}, {"fields", fields}});
    }
    nlohmann::json children = nlohmann::json::array();
    for (const Object* child : o.transform().children())
      if (!child->staged_) children.push_back(self(self, *child));
    const Transform& t = o.transform();
    return {{"name", o.name},
            {"tag", o.tag},
            {"layer", o.layer},
            {"active", o.activeSelf()},
            {"position", ToJson(t.position())},
            {"rotation", t.rotation()},
            {"scale", ToJson(t.lossyScale())},
            {"components", components},
            {"children", children}};
  };
  nlohmann::json objects = nlohmann::json::array();
  for (const Object* root : RootObjects()) objects.push_back(dumpObject(dumpObject, *root));
  return {{"scene", scenes_->activeScene()}, {"objects", objects}};
}

}  // namespace engine
