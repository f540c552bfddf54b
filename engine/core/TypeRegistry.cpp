/*
 * Keeps component types by name and by C++ class, and uses that table to create components, mark
 * fields and call operations named in data. Add takes ownership of each TypeInfo, and a replaced
 * entry is retired rather than freed, so pointers handed out by Find survive a new registration. A
 * Binding is read in two steps: its keys and any named type are checked at once, and its target is
 * filled in when the deferred object check succeeds. Invoke then looks up the component and
 * operation afresh on each call.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace engine {

// From the back: a derived type declares its own after taking over its base's (Base<B>() comes
// first in Reflect), and its own declaration must win.
const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto it = fields.rbegin(); it != fields.rend(); ++it)
    if (it->name == field) return &*it;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  // With operations Hit, Reset, Hit, where the first two came from the base, a search for Hit
  // returns the third.
  for (auto it = operations.rbegin(); it != operations.rend(); ++it)
    if (it->name == op) return &*it;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  // Built on first use, so registrations made from static initialisers in other files find it
  // ready.
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  // The raw pointer is taken first because info is empty after either move below; the map owns the
  // object from then on.
  const TypeInfo* added = info.get();
  auto it = byName_.find(added->name);
  if (it != byName_.end()) {
    const TypeInfo* old = it->second.get();
    // The new entry may be for another class, in which case the assignment to byType_ below would
    // not overwrite the old class's link to the retired entry.
    std::erase_if(byType_, [old](const auto& entry) { return entry.second == old; });
    // Live components still point at the old entry, so it is kept, only no longer found.
    retired_.push_back(std::move(it->second));
    it->second = std::move(info);
  } else {
    byName_.emplace(added->name, std::move(info));
  }
  // If one class is registered under two names, lookup by class gives the later one, while both
  // names remain findable.
  byType_[added->type] = added;
  return *added;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> TypeRegistry::Create(std::string_view name) const {
  const TypeInfo* info = Find(name);
  if (!info) return nullptr;
  std::unique_ptr<Component> c = info->create();
  // Set here because the create function only constructs the object; BoundComponent skips
  // components whose type is null.
  c->type_ = info;
  return c;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(byName_.size());
  for (const auto& entry : byName_) names.push_back(entry.first);
  // The hash map has no dependable order, so sorting keeps the result the same from run to run.
  std::sort(names.begin(), names.end());
  return names;
}

NameMark& TypeRegistry::MarkOf(std::string_view type, std::string_view field) {
  const TypeInfo* info = Find(type);
  if (!info) throw std::logic_error("marking a field of unregistered type " + std::string(type));
  const FieldInfo* f = info->FindField(field);
  if (!f) throw std::logic_error(std::string(type) + " has no field " + std::string(field));
  // The mark is held by shared pointer, so it can be changed through a const FieldInfo, and the
  // change is seen by the base type and every derived type that copied the field.
  return *f->names;
}

void TypeRegistry::MarkTemplateName(std::string_view type, std::string_view field) {
  NameMark& mark = MarkOf(type, field);
  mark.kind = NameMark::Kind::Template;
  mark.resourceKind = "template";
  // Clears the reader left by an earlier MarkResourceName on the same field.
  mark.check = nullptr;
}

void TypeRegistry::MarkTemplatesInCode(std::string_view type, std::vector<std::string> templates) {
  auto it = byName_.find(std::string(type));
  if (it == byName_.end())
    throw std::logic_error("marking templates of unregistered type " + std::string(type));
  // Goes through byName_ because Find returns a const entry. Names are appended, duplicates
  // included, and types that already took over this one's list with Base keep their own copy
  // without them.
  std::vector<std::string>& list = it->second->templatesInCode;
  list.insert(list.end(), templates.begin(), templates.end());
}

// --- bindings ----------------------------------------------------------------------------------

namespace {

// The component of `target` that carries the binding's operation: the named type's first one,
// or the first component whose type has the operation.
Component* BoundComponent(const Object& target, const std::string& typeName,
                          const std::string& operation) {
  // With a type name given, the operation is not looked at, so callers still have to check that
  // the component's type has it.
  if (!typeName.empty()) return target.GetComponentByTypeName(typeName);
  for (const auto& c : target.components())
    if (c->type() && c->type()->FindOperation(operation)) return c.get();
  return nullptr;
}

// Returns an empty string when the argument's presence matches the operation; a surplus argument
// is refused as well as a missing one.
std::string ArgumentProblem(const std::string& label, const OperationInfo& op, bool hasArgument) {
  if (op.takesInt && !hasArgument) return label + " needs a whole number \"argument\"";
  if (!op.takesInt && hasArgument) return label + " takes no argument";
  return {};
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

bool ReadBindingKeys(const nlohmann::json& j, Binding& out, FieldReader& r) {
  for (const auto& [key, value] : j.items()) {
    // Each key is pushed before its checks and popped on success and failure alike, so a failure
    // is reported under that key and the reader's path stays balanced.
    r.Push(key);
    bool ok = true;
    if (key == "target") {
      // Only the kind of value is checked here; FieldTraits<Binding>::Read resolves the path
      // itself once all keys are known.
      ok = value.is_string() || r.Fail("expected an object path");
    } else if (key == "component") {
      ok = value.is_string() ? (out.component = value.get<std::string>(), true)
                             : r.Fail("expected a component type name");
    } else if (key == "operation") {
      ok = value.is_string() ? (out.operation = value.get<std::string>(), true)
                             : r.Fail("expected an operation name");
    } else if (key == "argument") {
      // The integer test comes first, so FitsInt and the conversion to int only see whole numbers.
      ok = !value.is_number_integer() ? r.Fail("expected a whole number")
           : !FitsInt(value)          ? r.Fail(OutOfRangeProblem(value, true))
                                      : (out.argument = value.get<int>(), true);
    } else if (key.rfind("//", 0) != 0) {
      ok = r.Fail("unknown binding key " + Quoted(key));
    }
    r.Pop();
    if (!ok) return false;
  }
  return true;
}

}  // namespace

bool FieldTraits<Binding>::Read(const nlohmann::json& j, Binding& out, FieldReader& r) {
  if (j.is_null()) {
    out = Binding{};
    return true;
  }
  if (!j.is_object()) return r.Fail("expected {\"target\": ..., \"operation\": ...} or null");
  // Filled separately, so a failure in any of the immediate checks leaves out as it was.
  Binding read;
  if (!ReadBindingKeys(j, read, r)) return false;
  // This check also protects the lookup of "target" further down: operator[] on a const json
  // object requires the key to exist.
  if (!j.contains("target")) return r.Fail("a binding needs a \"target\"");
  if (read.operation.empty()) return r.Fail("a binding needs an \"operation\"");
  if (!read.component.empty()) {
    // The named type is checked now; which component of the target has it waits for the target.
    const TypeInfo* type = TypeRegistry::Global().Find(read.component);
    if (!type) {
      r.Push("component");
      r.Fail("unknown component type " + Quoted(read.component));
      r.Pop();
      return false;
    }
    const OperationInfo* op = type->FindOperation(read.operation);
    if (!op) return r.Fail(read.component + " has no operation " + Quoted(read.operation));
    std::string problem =
        ArgumentProblem(read.component + "." + read.operation, *op, read.argument.has_value());
    if (!problem.empty()) return r.Fail(problem);
  }
  out = std::move(read);
  // The callback writes through this pointer, so out must stay at the same address until the
  // deferred check has run. It cannot refer to the local read, which ends with this call.
  Binding* target = &out;
  r.Push("target");
  r.DeferObject(j["target"].get<std::string>(), [target](Object& o) -> std::string {
    Component* c = BoundComponent(o, target->component, target->operation);
    if (!c) {
      return target->component.empty()
                 ? Quoted(ObjectPath(o)) + " has no component with operation " +
                       Quoted(target->operation)
                 : ComponentMissingProblem(o, target->component);
    }
    // BoundComponent only returns registered components.
    const OperationInfo* op = c->type()->FindOperation(target->operation);
    if (!op) return c->type()->name + " has no operation " + Quoted(target->operation);
    std::string problem = ArgumentProblem(c->type()->name + "." + target->operation, *op,
                                          target->argument.has_value());
    // The handle is set only when every check passed; until then the binding has its operation but
    // no target.
    if (problem.empty()) target->target = &o;
    return problem;
  });
  r.Pop();
  return true;
}

nlohmann::json FieldTraits<Binding>::Write(const Binding& b) {
  // An empty binding becomes null, which Read turns back into an empty binding.
  if (b.operation.empty()) return nullptr;
  Object* target = b.target.Get();
  nlohmann::json j = {{"target", target ? nlohmann::json(ObjectPath(*target)) : nullptr},
                      {"operation", b.operation}};
  if (!b.component.empty()) j["component"] = b.component;
  if (b.argument) j["argument"] = *b.argument;
  return j;
}

bool Binding::Invoke() const {
  Object* o = target.Get();
  if (!o) {
    Log::Warning("Binding: the target of " + Quoted(operation) + " is gone");
    return false;
  }
  Component* c = BoundComponent(*o, component, operation);
  // Null for a missing component and for a missing operation, so one warning covers both.
  const OperationInfo* op = c ? c->type()->FindOperation(operation) : nullptr;
  if (!op) {
    Log::Warning("Binding: " + Quoted(ObjectPath(*o)) + " has no " +
                 (component.empty() ? std::string("component") : component) + " with operation " +
                 Quoted(operation));
    return false;
  }
  // A copy: the operation may register types or destroy the component it belongs to.
  auto call = op->call;
  // The 0 only reaches operations without a parameter, which ignore it, when the binding passed
  // Read's argument check.
  call(*c, argument.value_or(0));
  return true;
}

}  // namespace engine
