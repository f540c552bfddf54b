#include "engine/core/SceneLoader.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Content.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

// Deeper than any level needs; it only stops a broken file from overflowing the stack.
constexpr int kMaxDepth = 200;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool IsComment(const std::string& key) { return key.rfind("//", 0) == 0; }

// A key as a JSON pointer writes it, so the path in a message can be followed into the file.
std::string PointerToken(std::string key) {
  for (size_t at = 0; (at = key.find_first_of("~/", at)) != std::string::npos; at += 2)
    key.replace(at, 1, key[at] == '~' ? "~0" : "~1");
  return key;
}

// nlohmann's text, less its "[json.exception...] parse error at line l, column c: " prefix.
std::string SyntaxProblem(const std::string& text) {
  const size_t column = text.find("column ");
  const size_t colon = column == std::string::npos ? column : text.find(": ", column);
  return colon == std::string::npos ? text : text.substr(colon + 2);
}

std::string LineAndColumn(const std::string& text, size_t byte) {
  // `byte` counts from 1 and may point one past the end (unexpected end of input).
  const size_t at = std::min(byte > 0 ? byte - 1 : 0, text.size());
  const size_t line = 1 + std::count(text.begin(), text.begin() + at, '\n');
  const size_t lineStart = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
  const size_t column = lineStart == std::string::npos ? at + 1 : at - lineStart;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Far deeper than any scene needs (an object nested in a child list costs two levels); it keeps
// a hostile file from making the value trees that later code walks by recursion.
constexpr size_t kMaxJsonDepth = 512;

// Builds the value tree itself, so that it knows where in the file each value goes: a number
// beyond double range, a key written twice in one object and a file nested too deeply are then
// refused with the JSON path like any other mistake, instead of escaping as a library exception
// or being decided silently by the last copy of the key.
class TreeBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  explicit TreeBuilder(json& root) : root_(root) {}

  bool null() { return Value(nullptr); }
  bool boolean(bool v) { return Value(v); }
  bool number_integer(number_integer_t v) { return Value(v); }
  bool number_unsigned(number_unsigned_t v) { return Value(v); }
  bool number_float(number_float_t v, const string_t&) { return Value(v); }
  bool string(string_t& v) { return Value(std::move(v)); }
  bool binary(binary_t& v) { return Value(json::binary(std::move(v))); }
  bool start_object(size_t) { return Open(json::object(), false); }
  bool start_array(size_t) { return Open(json::array(), true); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(string_t& k) {
    Frame& frame = frames_.back();
    frame.key = k;
    if (frame.value->contains(k)) return Refuse("the key " + Quoted(k) + " is written twice");
    return true;
  }
  bool parse_error(size_t byte, const std::string& token, const json::exception& e) {
    // 406: a number the library cannot hold (beyond double range).
    if (e.id == 406) return Refuse("the number " + token + " is out of range");
    syntaxByte_ = byte;
    syntax_ = SyntaxProblem(e.what());
    return false;
  }

  /// "<JSON path>: <problem>" of a refused value, or empty.
  const std::string& refusal() const { return refusal_; }
  /// A syntax error: where (a byte from 1) and what; empty when there was none.
  const std::string& syntax() const { return syntax_; }
  size_t syntaxByte() const { return syntaxByte_; }

 private:
  struct Frame {
    json* value;
    bool array;
    std::string key;  // the key being read, in an object
  };

  // Where the next value goes, as a JSON pointer.
  std::string Path() const {
    std::string path;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      // An outer list already holds the value being read; the innermost one gets it next.
      const size_t index = f.value->size() - (i + 1 < frames_.size() ? 1 : 0);
      path += "/" + (f.array ? std::to_string(index) : PointerToken(f.key));
    }
    return path;
  }
  bool Refuse(std::string problem) {
    const std::string path = Path();
    refusal_ = (path.empty() ? problem : path + ": " + problem);
    return false;
  }
  bool Value(json v) {
    Add(std::move(v));
    return true;
  }
  json* Add(json v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Frame& f = frames_.back();
    if (f.array) {
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    return &((*f.value)[f.key] = std::move(v));
  }
  bool Open(json container, bool array) {
    if (frames_.size() >= kMaxJsonDepth) return Refuse("the file nests too deeply");
    json* at = Add(std::move(container));
    frames_.push_back({at, array, {}});
    return true;
  }
  bool Close() {
    frames_.pop_back();
    return true;
  }

  json& root_;
  std::vector<Frame> frames_;
  std::string refusal_;
  std::string syntax_;
  size_t syntaxByte_ = 0;
};

// Where the references of one file are resolved from: a scene's roots, or one template copy's
// root (whose children are the first step of a path, "" being the root itself).
struct Scope {
  std::vector<Object*> roots;
  Object* templateRoot = nullptr;
};

struct FileContext {
  std::string label;
  std::vector<std::string> path;
  Scope* scope = nullptr;
};

struct Deferred {
  std::string where;  // "<file>: <JSON path>" of the reference
  std::string objectPath;
  std::function<std::string(Object&)> bind;
  Scope* scope = nullptr;
  bool settled = false;  // resolved, or overwritten by a later value of the same field
};

class Builder : public FieldReader {
 public:
  Builder(World& world, std::string fileLabel) : world_(world) {
    files_.push_back({std::move(fileLabel), {}, &sceneScope_});
  }

  bool Fail(std::string problem) override {
    if (error_.empty()) error_ = Where() + ": " + problem;
    return false;
  }
  std::string Path() const override {
    std::string path;
    for (const std::string& key : files_.back().path) path += "/" + key;
    return path;
  }
  void Push(std::string key) override {
    files_.back().path.push_back(PointerToken(std::move(key)));
  }
  void Pop() override { files_.back().path.pop_back(); }
  void DeferObject(std::string objectPath, std::function<std::string(Object&)> bind) override {
    if (field_) pending_[*field_].push_back(deferred_.size());
    deferred_.push_back({Where(), std::move(objectPath), std::move(bind), files_.back().scope});
  }
  const Content& content() const override { return world_.content(); }

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void RecordPlacesInto(BuildPlaces* places) { places_ = places; }

  /// Builds {"objects": [...]}; the roots are kept in the scene scope.
  bool BuildScene(const json& scene);
  /// One copy of a template, its references resolved; nullptr on failure.
  Object* BuildTemplateCopy(const std::string& name, Object* parent);
  const std::vector<Object*>& sceneRoots() const { return sceneScope_.roots; }
  /// Throws away every staged tree built so far.
  void DiscardAll();

 private:
  using FieldKey = std::pair<const Component*, const FieldInfo*>;

  // Fail, for the builders of objects.
  Object* Refuse(std::string problem) {
    Fail(std::move(problem));
    return nullptr;
  }
  std::string Where() const {
    const std::string path = Path();
    return path.empty() ? files_.back().label : files_.back().label + ": " + path;
  }
  // Runs `step` with `key` pushed onto the JSON path.
  template <class F>
  auto At(const std::string& key, F&& step) {
    Push(key);
    auto result = step();
    Pop();
    return result;
  }

  Object* BuildObject(const json& j, Object* parent);
  Object* PlaceTemplate(const json& j, Object* parent);
  bool ApplyOverrides(Object& root, const json& overrides);
  bool ApplyKeys(Object& o, const json& j, bool merge, bool placement);
  bool ApplyKey(Object& o, const std::string& key, const json& value, bool merge);
  bool ApplyComponents(Object& o, const json& list, bool merge);
  bool ApplyComponent(Object& o, const json& entry, bool merge);
  Component* MergeTarget(Object& o, const TypeInfo& type, const json& entry, bool& ok);
  bool ApplyField(Component& c, const FieldInfo& field, const json& value);
  bool Resolve(Scope& scope);
  Object* Lookup(const Scope& scope, const std::string& path) const;

  World& world_;
  Scope sceneScope_;
  std::deque<Scope> templateScopes_;  // a deque: scopes are referred to by address
  std::vector<FileContext> files_;
  std::vector<std::string> templateStack_;  // templates being built, outermost first
  std::vector<Object*> createdRoots_;
  std::vector<Deferred> deferred_;
  std::map<FieldKey, std::vector<size_t>> pending_;
  std::optional<FieldKey> field_;
  std::string error_;
  int depth_ = 0;
  BuildPlaces* places_ = nullptr;
};

bool Builder::BuildScene(const json& scene) {
  if (!scene.is_object()) return Fail("expected {\"objects\": [...]}");
  for (const auto& [key, value] : scene.items())
    if (key != "objects" && !IsComment(key))
      return At(key, [&] { return Fail("unknown key " + Quoted(key)); });
  if (!scene.contains("objects")) return Fail("a scene needs \"objects\"");
  const json& objects = scene["objects"];
  Push("objects");
  if (!objects.is_array()) Fail("expected a list of objects");
  for (size_t i = 0; ok() && i < objects.size(); ++i) {
    Object* root = At(std::to_string(i), [&] { return BuildObject(objects[i], nullptr); });
    if (root) sceneScope_.roots.push_back(root);
  }
  Pop();
  return ok() && Resolve(sceneScope_);
}

Object* Builder::BuildObject(const json& j, Object* parent) {
  if (!j.is_object()) return Refuse("expected an object");
  if (depth_ >= kMaxDepth) return Refuse("objects nest too deeply");
  if (j.contains("template")) return PlaceTemplate(j, parent);
  std::string name = "Object";
  if (j.contains("name")) {
    const json& n = j["name"];
    if (!n.is_string()) return At("name", [&] { return Refuse("expected a string"); });
    name = n.get<std::string>();
  }
  Object& o = world_.CreateStagedObject(name, parent);
  if (!parent) createdRoots_.push_back(&o);
  ++depth_;
  const bool built = ApplyKeys(o, j, /*merge=*/false, /*placement=*/false);
  --depth_;
  return built ? &o : nullptr;
}

Object* Builder::PlaceTemplate(const json& j, Object* parent) {
  const json& name = j["template"];
  if (!name.is_string()) return At("template", [&] { return Refuse("expected a template name"); });
  Object* root = At("template", [&] { return BuildTemplateCopy(name.get<std::string>(), parent); });
  if (!root) return nullptr;
  // The placement's own keys change the copy's root; "overrides" reach into it by path.
  ++depth_;
  bool applied = ApplyKeys(*root, j, /*merge=*/true, /*placement=*/true);
  if (applied && j.contains("overrides"))
    applied = At("overrides", [&] { return ApplyOverrides(*root, j["overrides"]); });
  --depth_;
  return applied ? root : nullptr;
}

Object* Builder::BuildTemplateCopy(const std::string& name, Object* parent) {
  if (!Content::IsValidName(name)) return Refuse("bad template name " + Quoted(name));
  auto file = world_.templates().File(name);
  if (!file) return Refuse("no template named " + Quoted(name));
  if (std::find(templateStack_.begin(), templateStack_.end(), name) != templateStack_.end()) {
    // Said from the file that closes the loop, with the whole chain, so the place to mend it
    // is plain even when the loop runs through several templates.
    if (templateStack_.back() == name) return Refuse("template " + Quoted(name) + " places itself");
    std::string chain;
    auto from = std::find(templateStack_.begin(), templateStack_.end(), name);
    for (auto it = from; it != templateStack_.end(); ++it) chain += *it + " > ";
    return Refuse("template " + Quoted(templateStack_.back()) +
                  " closes a loop of templates: " + chain + name);
  }
  std::string problem;
  const json* source = world_.templates().Get(name, problem);
  if (!source) {
    if (error_.empty()) error_ = problem;
    return nullptr;
  }
  Scope& scope = templateScopes_.emplace_back();
  files_.push_back({file->string(), {}, &scope});
  templateStack_.push_back(name);
  Object* root = BuildObject(*source, parent);
  if (root && !source->contains("name")) root->name = name;
  scope.templateRoot = root;
  const bool resolved = root && Resolve(scope);
  templateStack_.pop_back();
  files_.pop_back();
  return resolved ? root : nullptr;
}

bool Builder::ApplyOverrides(Object& root, const json& overrides) {
  if (!overrides.is_object()) return Fail("expected {\"<child path>\": {...}}");
  // Every target is found before any override renames or adds objects.
  std::vector<std::pair<std::string, Object*>> targets;
  for (const auto& [path, change] : overrides.items()) {
    if (IsComment(path)) continue;
    Object* target = path.empty() || path == "." ? &root : root.FindChild(path);
    if (!target)
      return At(path, [&] { return Fail("the template has no object " + Quoted(path)); });
    targets.emplace_back(path, target);
  }
  for (const auto& [path, target] : targets) {
    const json& change = overrides[path];
    const bool applied = At(path, [&] {
      return change.is_object() ? ApplyKeys(*target, change, /*merge=*/true, false)
                                : Fail("expected an object");
    });
    if (!applied) return false;
  }
  return true;
}

bool Builder::ApplyKeys(Object& o, const json& j, bool merge, bool placement) {
  // A fixed order, whatever the file's: the object's own values, then its components, then
  // its children, so that creation order (and so update order) follows the file.
  static const char* const kKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                      "rotation", "scale", "components", "children"};
  for (const auto& [key, value] : j.items()) {
    const bool known =
        std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return key == k; });
    const bool placementKey = placement && (key == "template" || key == "overrides");
    if (!known && !placementKey && !IsComment(key))
      return At(key, [&] { return Fail("unknown key " + Quoted(key)); });
  }
  for (const char* key : kKeys) {
    if (!j.contains(key)) continue;
    if (!At(key, [&] { return ApplyKey(o, key, j[key], merge); })) return false;
  }
  return true;
}

bool Builder::ApplyKey(Object& o, const std::string& key, const json& value, bool merge) {
  Transform& t = o.transform();
  if (key == "name") {
    if (!value.is_string()) return Fail("expected a string");
    o.name = value.get<std::string>();
    return o.name.find('/') == std::string::npos || Fail("a name cannot hold '/'");
  }
  if (key == "tag") return FieldTraits<std::string>::Read(value, o.tag, *this);
  if (key == "layer") return FieldTraits<int>::Read(value, o.layer, *this);
  if (key == "active") {
    bool active = true;
    if (!FieldTraits<bool>::Read(value, active, *this)) return false;
    o.SetActive(active);  // staged: no hook runs
    return true;
  }
  if (key == "position") return FieldTraits<Vec3>::Read(value, t.localPosition, *this);
  if (key == "rotation") return FieldTraits<float>::Read(value, t.localRotation, *this);
  if (key == "scale") return FieldTraits<Vec3>::Read(value, t.localScale, *this);
  if (key == "components") return ApplyComponents(o, value, merge);
  if (!value.is_array()) return Fail("expected a list of objects");
  for (size_t i = 0; ok() && i < value.size(); ++i)
    At(std::to_string(i), [&] { return BuildObject(value[i], &o); });
  return ok();
}

bool Builder::ApplyComponents(Object& o, const json& list, bool merge) {
  if (!list.is_array()) return Fail("expected a list of components");
  for (size_t i = 0; i < list.size(); ++i)
    if (!At(std::to_string(i), [&] { return ApplyComponent(o, list[i], merge); })) return false;
  return true;
}

bool Builder::ApplyComponent(Object& o, const json& entry, bool merge) {
  if (!entry.is_object()) return Fail("expected {\"type\": ...}");
  if (!entry.contains("type")) return Fail("a component needs a \"type\"");
  const json& typeName = entry["type"];
  const TypeInfo* type =
      typeName.is_string() ? TypeRegistry::Global().Find(typeName.get<std::string>()) : nullptr;
  if (!type) {
    return At("type", [&] {
      return Fail(typeName.is_string()
                      ? "unknown component type " + Quoted(typeName.get<std::string>())
                      : std::string("expected a component type name"));
    });
  }
  bool found = true;
  Component* c = merge ? MergeTarget(o, *type, entry, found) : nullptr;
  if (!found) return false;
  if (!c) c = o.AttachComponent(TypeRegistry::Global().Create(type->name));
  if (places_) places_->components[c] = Where();
  for (const auto& [key, value] : entry.items()) {
    if (key == "type" || (merge && key == "index") || IsComment(key)) continue;
    if (key == "enabled") {
      bool enabled = true;
      if (!At(key, [&] { return FieldTraits<bool>::Read(value, enabled, *this); })) return false;
      c->SetEnabled(enabled);
      continue;
    }
    const FieldInfo* field = type->FindField(key);
    if (!field) return At(key, [&] { return Fail(type->name + " has no field " + Quoted(key)); });
    if (!ApplyField(*c, *field, value)) return false;
  }
  return true;
}

// The component an override changes: the first of its type, or the "index"-th; nullptr when
// the object has none, so that one is added.
Component* Builder::MergeTarget(Object& o, const TypeInfo& type, const json& entry, bool& ok) {
  std::vector<Component*> same;
  for (const auto& c : o.components())
    if (c->type() && c->type()->name == type.name) same.push_back(c.get());
  if (!entry.contains("index")) return same.empty() ? nullptr : same.front();
  const json& index = entry["index"];
  ok = At("index", [&] {
    if (!index.is_number_unsigned()) return Fail("expected a whole number from 0");
    if (index.get<size_t>() >= same.size())
      return Fail(Quoted(ObjectPath(o)) + " has " + std::to_string(same.size()) + " " + type.name +
                  " component(s)");
    return true;
  });
  return ok ? same[index.get<size_t>()] : nullptr;
}

bool Builder::ApplyField(Component& c, const FieldInfo& field, const json& value) {
  const FieldKey key{&c, &field};
  // A later value replaces an earlier one: its references must not land afterwards (nor write
  // into list items the new value has just replaced).
  for (size_t index : pending_[key]) deferred_[index].settled = true;
  pending_[key].clear();
  field_ = key;
  if (places_) places_->fields[{&c, field.name}] = Where() + "/" + PointerToken(field.name);
  const bool read = At(field.name, [&] { return field.read(c, value, *this); });
  field_.reset();
  return read && ok();
}

bool Builder::Resolve(Scope& scope) {
  for (size_t i = 0; i < deferred_.size(); ++i) {
    Deferred& d = deferred_[i];
    if (d.settled || d.scope != &scope) continue;
    d.settled = true;
    Object* target = Lookup(scope, d.objectPath);
    std::string problem = target ? d.bind(*target) : "no object at " + Quoted(d.objectPath);
    if (!problem.empty()) {
      if (error_.empty()) error_ = d.where + ": " + problem;
      return false;
    }
  }
  return true;
}

Object* Builder::Lookup(const Scope& scope, const std::string& path) const {
  if (scope.templateRoot)
    return path.empty() ? scope.templateRoot : scope.templateRoot->FindChild(path);
  const size_t slash = path.find('/');
  const std::string first = path.substr(0, slash);
  for (Object* root : scope.roots) {
    if (root->name != first) continue;
    return slash == std::string::npos ? root : root->FindChild(path.substr(slash + 1));
  }
  return nullptr;
}

void Builder::DiscardAll() {
  for (auto it = createdRoots_.rbegin(); it != createdRoots_.rend(); ++it)
    world_.DiscardStaged(**it);
  createdRoots_.clear();
  sceneScope_.roots.clear();
}

}  // namespace

// --- SceneLoader ---------------------------------------------------------------------------------

bool SceneLoader::ParseFile(const std::filesystem::path& file, json& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return false;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  json parsed;
  TreeBuilder tree(parsed);
  if (!json::sax_parse(text, &tree)) {
    error = file.string() + ": " +
            (tree.refusal().empty() ? LineAndColumn(text, tree.syntaxByte()) + ": " + tree.syntax()
                                    : tree.refusal());
    return false;
  }
  out = std::move(parsed);
  return true;
}

namespace {

// A field reader that trips over a value it did not expect (a library exception) refuses the
// file at the place it was reading, like any other mistake, instead of ending the game.
template <class F>
bool Guarded(Builder& builder, F&& build) {
  try {
    return build();
  } catch (const std::exception& e) {
    builder.Fail(std::string("cannot be read: ") + e.what());
    return false;
  }
}

// Reads a resource's name as its field type would, for the caches the read fills; a name that
// leads nowhere is let be here (the read in play reports it, and `kickshot check` before it).
class QuietReader : public FieldReader {
 public:
  explicit QuietReader(const Content& content) : content_(content) {}
  bool Fail(std::string) override { return false; }
  std::string Path() const override { return {}; }
  void Push(std::string) override {}
  void Pop() override {}
  void DeferObject(std::string, std::function<std::string(Object&)>) override {}
  const Content& content() const override { return content_; }

 private:
  const Content& content_;
};

// What the components of `o` and its children read by name in play: templates named by a field
// marked as a template's (one name or a list of them) or written in the type's code, which go
// into `templates`; and resources named by a field marked as a resource's, read at once.
void NamedInPlay(const Object& o, FieldReader& reader, std::vector<std::string>& templates) {
  for (const auto& c : o.components()) {
    const TypeInfo* type = c->type();
    if (!type) continue;
    templates.insert(templates.end(), type->templatesInCode.begin(), type->templatesInCode.end());
    for (const FieldInfo& field : type->fields) {
      const NameMark& mark = *field.names;
      if (mark.kind == NameMark::Kind::Text) continue;
      const json value = field.write(*c);
      for (const json& name : value.is_array() ? value : json::array({value})) {
        if (!name.is_string() || name.get_ref<const std::string&>().empty()) continue;
        if (mark.kind == NameMark::Kind::Template) {
          templates.push_back(name.get<std::string>());
        } else if (mark.check) {
          mark.check(name, reader);
        }
      }
    }
  }
  for (const Object* child : o.transform().children()) NamedInPlay(*child, reader, templates);
}

}  // namespace

void SceneLoader::WarmTemplates(const std::vector<Object*>& roots) {
  QuietReader reader(world_.content());
  std::vector<std::string> wanted;
  for (const Object* root : roots) NamedInPlay(*root, reader, wanted);
  std::set<std::string, std::less<>> seen;
  // One copy of each, built and let go at once: its file is parsed into the library, and what
  // its fields name (pictures, materials, clips) goes into their caches on the way.
  while (!wanted.empty()) {
    std::string name = std::move(wanted.back());
    wanted.pop_back();
    if (!seen.insert(name).second || !Content::IsValidName(name)) continue;
    // A name that leads nowhere stays quiet here: the copy in play says so, and `kickshot
    // check` before it.
    if (!world_.templates().File(name)) continue;
    Builder builder(world_, "Instantiate");
    Object* root = nullptr;
    Guarded(builder, [&] { return (root = builder.BuildTemplateCopy(name, nullptr)) != nullptr; });
    if (root && builder.ok()) {
      NamedInPlay(*root, reader, wanted);
      world_.DiscardStaged(*root);
    } else {
      builder.DiscardAll();
    }
  }
}

BuildResult SceneLoader::BuildScene(const json& scene, const std::string& fileLabel) {
  Builder builder(world_, fileLabel);
  BuildResult result;
  if (recordPlaces_) builder.RecordPlacesInto(&result.places);
  if (Guarded(builder, [&] { return builder.BuildScene(scene); })) {
    result.roots = builder.sceneRoots();
    // A tool that follows the names itself (`kickshot check`) has no play to get ready for.
    if (!recordPlaces_) WarmTemplates(result.roots);
  } else {
    builder.DiscardAll();
    result.error = builder.error();
  }
  return result;
}

BuildResult SceneLoader::BuildTemplate(std::string_view templateName) {
  const std::string name(templateName);
  Builder builder(world_, "Instantiate");
  BuildResult result;
  if (recordPlaces_) builder.RecordPlacesInto(&result.places);
  Object* root = nullptr;
  Guarded(builder, [&] { return (root = builder.BuildTemplateCopy(name, nullptr)) != nullptr; });
  if (root && builder.ok()) {
    root->name = name + "(Clone)";
    result.roots.push_back(root);
  } else {
    builder.DiscardAll();
    result.error = builder.error();
  }
  return result;
}

// --- TemplateLibrary -----------------------------------------------------------------------------

std::optional<std::filesystem::path> TemplateLibrary::File(std::string_view name) {
  if (auto it = files_.find(name); it != files_.end()) return it->second;
  auto file = world_.content().Find("templates", name, {".json"});
  // Only a found file is remembered: a template written later (a test, a tool) is still found.
  if (file) files_.emplace(std::string(name), *file);
  return file;
}

const json* TemplateLibrary::Get(std::string_view name, std::string& error) {
  if (auto it = cache_.find(name); it != cache_.end()) return &it->second;
  if (!Content::IsValidName(name)) {
    error = "bad template name " + Quoted(name);
    return nullptr;
  }
  auto file = File(name);
  if (!file) {
    error = "no template named " + Quoted(name);
    return nullptr;
  }
  json parsed;
  if (!SceneLoader::ParseFile(*file, parsed, error)) return nullptr;
  if (!parsed.is_object()) {
    error = file->string() + ": a template is one object";
    return nullptr;
  }
  return &cache_.emplace(std::string(name), std::move(parsed)).first->second;
}

}  // namespace engine
