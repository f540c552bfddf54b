// Component types as data sees them: registered fields and operations, how each kind of field
// reads and writes, controls bound to operations, and a scene dumped and loaded back unchanged.
#include "engine/core/TypeRegistry.h"

#include <string>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "tests/support/WorldTest.h"

using engine::Binding;
using engine::BuildResult;
using engine::Color;
using engine::Handle;
using engine::Log;
using engine::LogLevel;
using engine::Object;
using engine::TypeInfo;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

// Offers one operation that takes an int and one that takes nothing, so bindings can be tried with
// and without an argument. Only total is registered as a field; resets is read directly by the
// tests.
class Counter : public engine::Component {
 public:
  int total = 0;
  int resets = 0;
  void Add(int amount) { total += amount; }
  void Reset() { ++resets; }
  static void Reflect(engine::TypeBuilder<Counter>& t) {
    t.Field("total", &Counter::total);
    t.Operation("Add", &Counter::Add).Operation("Reset", &Counter::Reset);
  }
};

class LoudCounter : public Counter {
 public:
  float volume = 1;
  static void Reflect(engine::TypeBuilder<LoudCounter>& t) {
    // Base brings in what Counter registered, both its field and its operations, so they need not
    // be repeated here.
    t.Base<Counter>().Field("volume", &LoudCounter::volume);
  }
};

class Button : public engine::Component {
 public:
  Binding onClick;
  static void Reflect(engine::TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); }
};

// One field of every kind that data can hold.
class Gadget : public engine::Component {
 public:
  bool on = false;
  int count = 0;
  float weight = 0;
  double span = 0;
  std::string label;
  Vec2 size;
  // The z of 5 is there to be seen: a scene value of [1, 2] must give (1, 2, 5), which a zero
  // start could not tell apart from z being cleared.
  Vec3 offset{0, 0, 5};
  Color tint;
  Handle<Object> anchor;
  Handle<Counter> counter;
  std::vector<int> steps;
  std::vector<Handle<Object>> path;
  Binding action;
  static void Reflect(engine::TypeBuilder<Gadget>& t) {
    // The order of the Field calls matters, because the registration test compares the type's
    // field list in this same order.
    t.Field("on", &Gadget::on).Field("count", &Gadget::count).Field("weight", &Gadget::weight);
    t.Field("span", &Gadget::span).Field("label", &Gadget::label).Field("size", &Gadget::size);
    t.Field("offset", &Gadget::offset).Field("tint", &Gadget::tint);
    t.Field("anchor", &Gadget::anchor).Field("counter", &Gadget::counter);
    t.Field("steps", &Gadget::steps).Field("path", &Gadget::path);
    t.Field("action", &Gadget::action);
  }
};

void RegisterTypes() {
  // SetUp calls this before each test, but the registry is global and registering a name again
  // replaces its entry, so the types go in through RegisterOnce.
  kstest::RegisterOnce([](engine::TypeRegistry& r) {
    r.Register<Counter>("Counter");
    r.Register<LoudCounter>("LoudCounter");
    r.Register<Button>("Button");
    r.Register<Gadget>("Gadget");
  });
}

class TypeRegistry : public kstest::WorldTest {
 protected:
  void SetUp() override {
    // An override hides the base set-up, so it has to be called by hand, before anything that
    // belongs to this fixture.
    WorldTest::SetUp();
    RegisterTypes();
  }
  // Builds a scene of the objects given after "Anchor" (a Counter, child "Tip") and "Plain".
  BuildResult Build(const json& more) {
    // The two fixed objects take indices 0 and 1, so the caller's object is at /objects/2 in error
    // paths, and it is the last of the built roots while "Anchor" is the first. In these brace
    // lists, a list made up of pairs that start with a string becomes a JSON object; other lists
    // become arrays.
    json objects = {{{"name", "Anchor"},
                     {"components", {{{"type", "Counter"}}}},
                     {"children", {{{"name", "Tip"}}}}},
                    {{"name", "Plain"}}};
    objects.push_back(more);
    return engine::SceneLoader(world()).BuildScene({{"objects", objects}}, "Test.json");
  }
  // For builds that were never awakened. Once the roots have joined the world, the tests remove
  // them with ClearSceneObjects instead.
  void Discard(const BuildResult& built) {
    for (Object* root : built.roots) world().DiscardStaged(*root);
  }
};

TEST_F(TypeRegistry, RegistrationDeclaresFieldsAndOperationsUnderTheirNames) {
  const TypeInfo* gadget = engine::TypeRegistry::Global().Find("Gadget");
  ASSERT_NE(gadget, nullptr);
  // Looking up by C++ type and by name must lead to the very same entry, so the pointers are
  // compared, not the contents.
  EXPECT_EQ(engine::TypeRegistry::Global().Of<Gadget>(), gadget);
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& f : gadget->fields) fields.emplace_back(f.name, f.typeName);
  // The type names are what data sees, not the C++ types: float and double are both "number", and
  // a vector is "list of" followed by the name of its element.
  EXPECT_EQ(fields, (std::vector<std::pair<std::string, std::string>>{{"on", "bool"},
                                                                      {"count", "int"},
                                                                      {"weight", "number"},
                                                                      {"span", "number"},
                                                                      {"label", "string"},
                                                                      {"size", "vec2"},
                                                                      {"offset", "vec3"},
                                                                      {"tint", "color"},
                                                                      {"anchor", "object"},
                                                                      {"counter", "component"},
                                                                      {"steps", "list of int"},
                                                                      {"path", "list of object"},
                                                                      {"action", "binding"}}));

  const TypeInfo* loud = engine::TypeRegistry::Global().Find("LoudCounter");
  ASSERT_NE(loud, nullptr);
  EXPECT_NE(loud->FindField("total"), nullptr) << "fields of the base type come along";
  EXPECT_NE(loud->FindField("volume"), nullptr);
  ASSERT_NE(loud->FindOperation("Add"), nullptr);
  EXPECT_TRUE(loud->FindOperation("Add")->takesInt);
  EXPECT_FALSE(loud->FindOperation("Reset")->takesInt);
  EXPECT_EQ(loud->FindOperation("Explode"), nullptr);

  auto made = engine::TypeRegistry::Global().Create("LoudCounter");
  ASSERT_NE(made, nullptr);
  // The type is looked up by name, yet the component made must know its most derived entry,
  // LoudCounter, and not that of its base.
  EXPECT_EQ(made->type(), loud);
  EXPECT_NE(dynamic_cast<LoudCounter*>(made.get()), nullptr);
  // An unknown name gives null rather than an error, so a caller has to check the result before
  // using it.
  EXPECT_EQ(engine::TypeRegistry::Global().Create("Teleporter"), nullptr);
}

TEST_F(TypeRegistry, RegisteringANameAgainReplacesItWhileLiveComponentsKeepTheirType) {
  // Neither type has a Reflect of its own, which registration accepts.
  struct First : engine::Component {};
  struct Second : engine::Component {};
  engine::TypeRegistry& registry = engine::TypeRegistry::Global();
  registry.Register<First>("Swapped");
  Object& holder = world().CreateObject("Holder");
  // The object takes over the new component; the raw pointer stays usable for as long as the
  // object keeps it.
  engine::Component* live = holder.AttachComponent(registry.Create("Swapped"));

  registry.Register<Second>("Swapped");
  EXPECT_EQ(registry.Find("Swapped")->type, std::type_index(typeid(Second)));
  // The C++ type loses its entry together with the name, so look-ups by First no longer find
  // anything.
  EXPECT_EQ(registry.Of<First>(), nullptr);
  // The live component still points at the entry it was made from. Replacing a name must therefore
  // keep the old entry in memory, or this read would touch freed memory.
  EXPECT_EQ(live->type()->name, "Swapped") << "the old entry is still readable";
}

// Each case sets one field of a Gadget; a good value is read back as the dump writes it.
TEST_F(TypeRegistry, EachKindOfFieldReadsItsFormsAndRefusesOthers) {
  // A case expects either a written form or a problem, never both: a non-empty problem means that
  // the build must fail with it.
  struct Case {
    std::string field;
    json value;
    json written;         // when the value is good
    std::string problem;  // "<path below the field>: <problem>" when it is not
  };
  const json bad;  // a refused value has nothing written
  // The limits are tried from both sides: 2147483647 fits an int and 2147483648 is one too many. A
  // fraction such as 3.5 is refused for an int, not cut to 3. Errors inside a list or vector add
  // the index of the element, as in /1. A colour without alpha gets 1, and hex channels are
  // divided by 255, so 33 in hex is 51 / 255 = 0.2.
  const std::vector<Case> cases = {
      {"on", true, true, ""},
      {"on", 1, bad, ": expected true or false"},
      {"count", 3, 3, ""},
      {"count", 3.5, bad, ": expected a whole number"},
      {"count", 2147483647, 2147483647, ""},
      {"count", 2147483648u, bad,
       ": the number 2147483648 is out of range (whole numbers go from -2147483648 to "
       "2147483647)"},
      {"weight", -3.4e38, -3.4e38f, ""},
      {"weight", -1e39, bad,
       ": the number -1e+39 is out of range (numbers go up to 3.4e38 either way)"},
      {"size", {0, 1e300}, bad,
       "/1: the number 1e+300 is out of range (numbers go up to 3.4e38 either way)"},
      {"weight", 2, 2.0, ""},
      {"label", "Goal!", "Goal!", ""},
      {"size", {1, 2}, {1.0, 2.0}, ""},
      {"size", {1, 2, 3}, bad, ": expected [x, y]"},
      {"offset", {1, 2}, {1.0, 2.0, 5.0}, ""},  // a 2D value keeps the z it had
      {"offset", {1, 2, 3}, {1.0, 2.0, 3.0}, ""},
      {"offset", "up", bad, ": expected [x, y] or [x, y, z]"},
      {"tint", {1, 0, 0}, {1.0, 0.0, 0.0, 1.0}, ""},
      {"tint", {0, 1, 0, 0.5}, {0.0, 1.0, 0.0, 0.5}, ""},
      {"tint", "#ff0000", {1.0, 0.0, 0.0, 1.0}, ""},
      {"tint", "#00FF0033", {0.0, 1.0, 0.0, 0x33 / 255.0f}, ""},
      {"tint", "#ff00", bad, ": expected \"#rrggbb\" or \"#rrggbbaa\""},
      {"tint", {2, 0, 0}, bad, ": colour channels go from 0 to 1"},
      {"tint", {1, 0}, bad, ": expected [r, g, b], [r, g, b, a] or \"#rrggbb\""},
      {"anchor", "Anchor/Tip", "Anchor/Tip", ""},
      {"anchor", nullptr, nullptr, ""},
      {"anchor", "Tip", bad, ": no object at 'Tip'"},
      {"anchor", 4, bad, ": expected an object path or null"},
      {"counter", "Anchor", "Anchor", ""},
      {"counter", "Plain", bad, ": 'Plain' has no Counter component"},
      {"steps", {1, 2}, {1, 2}, ""},
      {"steps", {1, "two"}, bad, "/1: expected a whole number"},
      {"path", {"Plain", "Anchor"}, {"Plain", "Anchor"}, ""},
      {"path", {"Plain", "Gone"}, bad, "/1: no object at 'Gone'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + " = " + c.value.dump());
    // The field is written beside "type" in the component, which is where the loader expects
    // fields.
    BuildResult built =
        Build({{"name", "G"}, {"components", {{{"type", "Gadget"}, {c.field, c.value}}}}});
    if (c.problem.empty()) {
      // A failed build has no Gadget to look at, so the test has to stop here before the roots are
      // used.
      ASSERT_TRUE(built.ok()) << built.error;
      auto* gadget = built.roots.back()->GetComponent<Gadget>();
      // The value is read through the registered write function, the way the dump does it, so both
      // directions of the field are covered. JSON numbers compare by value, so a whole 2 would
      // also match 2.0.
      EXPECT_EQ(gadget->type()->FindField(c.field)->write(*gadget), c.written);
    } else {
      // The message is the file name, the path to the field and then the problem. For the second
      // step it reads "Test.json: /objects/2/components/0/steps/1: expected a whole number".
      EXPECT_EQ(built.error, "Test.json: /objects/2/components/0/" + c.field + c.problem);
    }
    Discard(built);
  }
}

// Each case binds a Button's click to the counter on "Anchor" and clicks it once.
TEST_F(TypeRegistry, BindingsAreCheckedAtLoadAndCallTheirOperation) {
  // The counts default to 0, so refused cases can leave them out.
  struct Case {
    const char* what;
    json binding;
    std::string problem;  // "<path below onClick>: <problem>" when refused
    int total = 0;
    int resets = 0;
  };
  // The path in a problem names the part at fault, and differs with how the operation was found.
  // With the component named, a missing argument is reported on the binding itself; with it left
  // out, the operation is searched for on the target and the same problem appears under /target.
  // The argument 4294967296 is 2 to the power of 32, which would turn into a harmless-looking 0 if
  // it were narrowed to an int before the range check.
  const std::vector<Case> cases = {
      {"with an argument",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Add"}, {"argument", 5}},
       "",
       5,
       0},
      {"without one",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Reset"}},
       "",
       0,
       1},
      {"component left out",
       {{"target", "Anchor"}, {"operation", "Add"}, {"argument", 2}},
       "",
       2,
       0},
      {"unknown type",
       {{"target", "Anchor"}, {"component", "Scoreboard"}, {"operation", "Add"}},
       "/component: unknown component type 'Scoreboard'"},
      {"unknown operation",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Explode"}},
       ": Counter has no operation 'Explode'"},
      {"argument not taken",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Reset"}, {"argument", 1}},
       ": Counter.Reset takes no argument"},
      {"argument beyond int range",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Add"},
        {"argument", 4294967296}},
       "/argument: the number 4294967296 is out of range (whole numbers go from -2147483648 to "
       "2147483647)"},
      {"argument missing",
       {{"target", "Anchor"}, {"component", "Counter"}, {"operation", "Add"}},
       ": Counter.Add needs a whole number \"argument\""},
      {"argument missing, type left out",
       {{"target", "Anchor"}, {"operation", "Add"}},
       "/target: Counter.Add needs a whole number \"argument\""},
      {"no such operation on the target",
       {{"target", "Plain"}, {"operation", "Reset"}},
       "/target: 'Plain' has no component with operation 'Reset'"},
      {"component missing on the target",
       {{"target", "Plain"}, {"component", "Counter"}, {"operation", "Reset"}},
       "/target: 'Plain' has no Counter component"},
      {"target missing",
       {{"target", "Nowhere"}, {"operation", "Reset"}},
       "/target: no object at 'Nowhere'"},
      {"operation left out", {{"target", "Anchor"}}, ": a binding needs an \"operation\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildResult built =
        Build({{"name", "Button"}, {"components", {{{"type", "Button"}, {"onClick", c.binding}}}}});
    if (!c.problem.empty()) {
      EXPECT_EQ(built.error, "Test.json: /objects/2/components/0/onClick" + c.problem);
      // A refused binding fails the whole build, so there is nothing to awaken or click.
      continue;
    }
    ASSERT_TRUE(built.ok()) << built.error;
    // Built objects are staged and must join the world before the click, as they would in a game.
    for (Object* root : built.roots) world().Awaken(*root);
    EXPECT_TRUE(built.roots.back()->GetComponent<Button>()->onClick.Invoke());
    auto* counter = built.roots.front()->GetComponent<Counter>();
    // Both counts are checked, so a click that ran the wrong operation, or ran the right one
    // twice, shows up. Add with 5 must leave total at 5 and resets at 0.
    EXPECT_EQ(counter->total, c.total);
    EXPECT_EQ(counter->resets, c.resets);
    // Each case builds its own "Anchor", so the awakened objects must go before the next one.
    world().ClearSceneObjects();
  }
}

TEST_F(TypeRegistry, BindingWhoseTargetOrOperationIsGoneWarns) {
  Object& target = world().CreateObject("Score");
  target.AddComponent<Counter>();
  // Made by hand, this binding skips the checks done at load, so Invoke itself has to cope with an
  // operation that nobody has. It returns false and warns.
  const Binding missing{&target, "", "Explode", std::nullopt};
  EXPECT_FALSE(missing.Invoke());
  EXPECT_TRUE(
      Log::Contains(LogLevel::Warning, "'Score' has no component with operation 'Explode'"));

  const Binding reset{&target, "Counter", "Reset", std::nullopt};
  world().Destroy(target);
  // Destroy only marks the object; it leaves the world at the end of a frame. After that the
  // binding must notice that its target is gone and not follow it.
  Frames(1);
  EXPECT_FALSE(reset.Invoke());
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "the target of 'Reset' is gone"));
}

// The dump's objects as a scene file would write them: fields inline with each component.
json AsSceneObject(const json& dumped) {
  // Starting from an empty array makes an object without components write [] rather than null.
  json components = json::array();
  for (const json& c : dumped["components"]) {
    // The fields form the base of the entry, and type and enabled are then set on top. A field
    // with either of those names would be overwritten.
    json entry = c["fields"];
    entry["type"] = c["type"];
    entry["enabled"] = c["enabled"];
    components.push_back(entry);
  }
  json children = json::array();
  for (const json& child : dumped["children"]) children.push_back(AsSceneObject(child));
  // World position and scale, which the dump also lists, are not carried over. The round trip
  // therefore suits scenes whose objects keep their default poses, as the one below does.
  return {{"name", dumped["name"]},     {"tag", dumped["tag"]},     {"layer", dumped["layer"]},
          {"active", dumped["active"]}, {"components", components}, {"children", children}};
}

TEST_F(TypeRegistry, DumpedFieldsLoadBackToTheSameScene) {
  // The values differ from those a Gadget starts with, such as an offset of (1, 2, 3) against (0,
  // 0, 5), so a field lost on the way would show in the second dump.
  const json gadget = {{"type", "Gadget"},
                       {"on", true},
                       {"count", 7},
                       {"weight", 0.25},
                       {"span", 1e9},
                       {"label", "left post"},
                       {"size", {2, 3}},
                       {"offset", {1, 2, 3}},
                       {"tint", "#336699cc"},
                       {"anchor", "Anchor/Tip"},
                       {"counter", "Anchor"},
                       {"steps", {3, 1, 2}},
                       {"path", {"Plain", "Anchor/Tip"}},
                       {"action", {{"target", "Anchor"}, {"operation", "Add"}, {"argument", 3}}}};
  // Tag, layer, a disabled component and an inactive child are set as well, because these live
  // outside the registered fields and could be dropped separately.
  BuildResult built = Build({{"name", "G"},
                             {"tag", "Gadgets"},
                             {"layer", 2},
                             {"components", {gadget, {{"type", "Counter"}, {"enabled", false}}}},
                             {"children", {{{"name", "Hidden"}, {"active", false}}}}});
  ASSERT_TRUE(built.ok()) << built.error;
  // Staged objects do not appear in a dump, so the roots have to be awakened first, here and after
  // the second build.
  for (Object* root : built.roots) world().Awaken(*root);
  const json first = world().Dump();

  json scene = {{"objects", json::array()}};
  for (const json& o : first["objects"]) scene["objects"].push_back(AsSceneObject(o));
  // The first scene has to leave before the second joins, or the second dump would list both. The
  // JSON in first is a copy of its own and stays valid.
  world().ClearSceneObjects();
  BuildResult again = engine::SceneLoader(world()).BuildScene(scene, "Dump.json");
  ASSERT_TRUE(again.ok()) << again.error;
  for (Object* root : again.roots) world().Awaken(*root);
  EXPECT_EQ(world().Dump(), first);
  // Comparing two dumps would not notice a colour that was misread the same way twice, so one
  // value is pinned. The bytes 51, 102, 153 and 204 over 255 give 0.2, 0.4, 0.6 and 0.8.
  EXPECT_EQ(first["objects"][2]["components"][0]["fields"]["tint"],
            json({0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xcc / 255.0f}));
}

}  // namespace
