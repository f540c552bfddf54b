#pragma once
// One registry maps every component type name in the data to its class, its fields and its named
// operations. A component declares its fields once (the default is the member initializer); that
// declaration serves scene loading, template overrides and the scene dump. The same operation table
// serves delayed calls, messages sent to objects and controls bound in scene data.
//
//   void GameManager::Reflect(TypeBuilder<GameManager>& t) {
//     t.Field("noOfBallToThrough", &GameManager::noOfBallToThrough);
//     t.Operation("DeductBall", &GameManager::DeductBall);
//   }
//   registry.Register<GameManager>("GameManager");   // calls GameManager::Reflect
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"

namespace engine {

/// What the text of a string field names, for the tools that follow names without playing
/// (`kickshot check`): plain text, a template of content/templates, or a resource that a field
/// type reads from its name (a sprite, a clip...).
struct NameMark {
  enum class Kind { Text, Template, Resource };
  Kind kind = Kind::Text;
  std::string resourceKind;  // the resource's field type name ("audio clip"), for messages
  /// Reads the name as that resource's field would; false after r.Fail(...).
  std::function<bool(const nlohmann::json& name, FieldReader& r)> check;
};

struct FieldInfo {
  std::string name;
  std::string typeName;  // "int", "float", "object", "list of int", ...
  /// Reads the JSON value into the component's field; on failure reports through the reader.
  std::function<bool(Component&, const nlohmann::json&, FieldReader&)> read;
  /// The field's current value as JSON (object references as paths).
  std::function<nlohmann::json(const Component&)> write;
  /// Shared with the copies a derived type takes over, so a mark reaches them whenever it is
  /// made.
  std::shared_ptr<NameMark> names = std::make_shared<NameMark>();
};

struct OperationInfo {
  std::string name;
  bool takesInt = false;
  /// Calls the operation; `arg` is ignored by operations without an argument.
  std::function<void(Component&, int arg)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  /// The class or one of its bases below Component has an Update of its own.
  bool hasUpdate = true;
  std::vector<FieldInfo> fields;       // own and inherited
  std::vector<OperationInfo> operations;
  /// Templates the type's code copies by names written in the code itself, not in data.
  std::vector<std::string> templatesInCode;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  /// Declares a field reachable from data under `name`.
  template <class C, class F> TypeBuilder& Field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<F>::TypeName();
    f.read = [member](Component& c, const nlohmann::json& j, FieldReader& r) {
      return FieldTraits<F>::Read(j, static_cast<T&>(c).*member, r);
    };
    f.write = [member](const Component& c) {
      return FieldTraits<F>::Write(static_cast<const T&>(c).*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// Declares an operation reachable by name: void(), void(int), Task() or Task(int).
  template <class C, class R> TypeBuilder& Operation(std::string name, R (C::*fn)()) {
    return Add(std::move(name), false, [fn](Component& c, int) { Call(static_cast<T&>(c), fn); });
  }
  template <class C, class R> TypeBuilder& Operation(std::string name, R (C::*fn)(int)) {
    return Add(std::move(name), true,
               [fn](Component& c, int a) { Call(static_cast<T&>(c), fn, a); });
  }

  /// Takes over the fields and operations of a registered base type.
  template <class B> TypeBuilder& Base();

 private:
  template <class Fn, class... A> static void Call(T& self, Fn fn, A... a) {
    using R = decltype((self.*fn)(a...));
    if constexpr (std::is_same_v<R, Task>) {
      self.StartSequence((self.*fn)(a...));
    } else {
      (self.*fn)(a...);
    }
  }
  TypeBuilder& Add(std::string name, bool takesInt, std::function<void(Component&, int)> call) {
    info_.operations.push_back({std::move(name), takesInt, std::move(call)});
    return *this;
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  /// The process-wide registry.
  static TypeRegistry& Global();

  /// Registers T under `name`, calling T::Reflect(TypeBuilder<T>&) when T has one. Registering
  /// a name again replaces the earlier entry.
  template <class T> const TypeInfo& Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(T);
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    info->hasUpdate = Component::HasOwnUpdate<T>();
    TypeBuilder<T> builder(*info);
    if constexpr (requires { T::Reflect(builder); }) T::Reflect(builder);
    return Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T> const TypeInfo* Of() const { return Find(typeid(T)); }
  /// Makes a component of the named type with its type set; nullptr for an unknown name.
  std::unique_ptr<Component> Create(std::string_view name) const;
  std::vector<std::string> Names() const;

  // Marks for the tools that follow names (see NameMark), each one line after the type's
  // registration. Marking a type or field that is not registered throws std::logic_error, so a
  // renamed field cannot lose its mark without a word.
  /// The string field `field` of `type` holds a template name.
  void MarkTemplateName(std::string_view type, std::string_view field);
  /// The string field holds the name of a resource that field type R reads from a name.
  template <class R> void MarkResourceName(std::string_view type, std::string_view field) {
    NameMark& mark = MarkOf(type, field);
    mark.kind = NameMark::Kind::Resource;
    mark.resourceKind = FieldTraits<R>::TypeName();
    mark.check = [](const nlohmann::json& name, FieldReader& r) {
      R resource{};
      return FieldTraits<R>::Read(name, resource, r);
    };
  }
  /// The type's code copies these templates by names written in the code.
  void MarkTemplatesInCode(std::string_view type, std::vector<std::string> templates);

 private:
  NameMark& MarkOf(std::string_view type, std::string_view field);
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  // Entries replaced by a later registration: live components may still point at them.
  std::vector<std::unique_ptr<TypeInfo>> retired_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
  static_assert(std::is_base_of_v<B, T>);
  if (const TypeInfo* base = TypeRegistry::Global().Of<B>()) {
    info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
    info_.operations.insert(info_.operations.end(), base->operations.begin(),
                            base->operations.end());
    info_.templatesInCode.insert(info_.templatesInCode.end(), base->templatesInCode.begin(),
                                 base->templatesInCode.end());
  }
  return *this;
}

/// A control bound in scene data to an operation of a component, with an optional argument:
///   {"target": "PausePage", "component": "PauseManager", "operation": "Resume", "argument": 2}
/// "component" may be left out: the first component of the target that has the operation.
struct Binding {
  Handle<Object> target;
  std::string component;
  std::string operation;
  std::optional<int> argument;

  /// Calls the operation; false (with a log warning) when the target or operation is gone.
  bool Invoke() const;
};

template <> struct FieldTraits<Binding> {
  static const char* TypeName() { return "binding"; }
  static bool Read(const nlohmann::json& j, Binding& out, FieldReader& r);
  static nlohmann::json Write(const Binding& b);
};

}  // namespace engine
