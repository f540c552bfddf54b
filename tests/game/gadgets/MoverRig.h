#pragma once
// The fixture of the spawner and mover tests: a content folder with small stand-ins for the
// templates the spawners copy (each one object, so a copy is easy to count), gadgets made in one
// line, and read-outs of what a player would see: the live copies of a template, and every live
// object's place and turn.
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/gadgets/MoverTypes.h"
#include "tests/support/ContentWorldTest.h"

namespace kstest {

// Public, so that tables of cases can build their gadgets through it.
class MoverRig : public ContentWorldTest {
 public:
  void SetUp() override {
    ContentWorldTest::SetUp();
    RegisterOnce([](engine::TypeRegistry& types) {
      engine::RegisterPhysicsTypes(types);
      game::RegisterMoverTypes(types);
    });
    // A stand-in keeps a turn and a size of its own, which its copies must keep too.
    for (const char* name : {"Bubble", "iceBrick", "BalloonS1", "BalloonS2", "BalloonS3",
                             "BalloonS4", "PipeA", "PipeB", "PipeC"})
      content_.Template(
          name, std::string(R"({"name": ")") + name + R"(", "rotation": 15, "scale": [2, 2]})");
  }

  using ContentWorldTest::world;

  /// Takes a stand-in template away, as if the level's content lacked it.
  void RemoveTemplate(const std::string& name) {
    std::filesystem::remove(content_ / ("templates/" + name + ".json"));
  }

  /// An object at `at` (world) with one component of type T.
  template <class T>
  T& Gadget(const std::string& name, engine::Vec3 at = {}) {
    engine::Object& o = world().CreateObject(name);
    o.transform().localPosition = at;
    return *o.AddComponent<T>();
  }

  /// The live copies of a template ("BalloonS*": of every template whose name begins so), in
  /// the order they were made.
  std::vector<engine::Object*> Copies(std::string_view templateName) const {
    const bool prefix = !templateName.empty() && templateName.back() == '*';
    if (prefix) templateName.remove_suffix(1);
    constexpr std::string_view kClone = "(Clone)";
    std::vector<engine::Object*> out;
    for (const auto& o : world_->objects()) {
      std::string_view name = o->name;
      if (o->destroyed() || !name.ends_with(kClone)) continue;
      name.remove_suffix(kClone.size());
      if (prefix ? name.starts_with(templateName) : name == templateName) out.push_back(o.get());
    }
    return out;
  }
  int Live(std::string_view templateName) const {
    return static_cast<int>(Copies(templateName).size());
  }

  /// Runs the first frame (gadgets start in it), then counts the frames after it until a copy
  /// of the template shows; -1 when none came within `limit`.
  int FramesUntilCopy(std::string_view templateName, int limit = 600) {
    Frames(1);
    if (Live(templateName) > 0) return 0;
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (Live(templateName) > 0) return n;
    }
    return -1;
  }

  /// Every live object as a line of name, activity, place and turn.
  std::string Snapshot() const {
    std::string out;
    char line[200];
    for (const auto& o : world_->objects()) {
      if (o->destroyed()) continue;
      const engine::Vec3 p = o->transform().position();
      std::snprintf(line, sizeof line, "%s %d (%.5f, %.5f, %.5f) %.5f\n", o->name.c_str(),
                    o->activeInHierarchy() ? 1 : 0, p.x, p.y, p.z, o->transform().rotation());
      out += line;
    }
    return out;
  }

  /// Error lines logged since the case began that contain `fragment`.
  static int Errors(std::string_view fragment) {
    int n = 0;
    for (const engine::LogEntry& e : engine::Log::Captured())
      if (e.level == engine::LogLevel::Error && e.text.find(fragment) != std::string::npos) ++n;
    return n;
  }
};

}  // namespace kstest
