// Copies made in play come from templates read while the scene loaded: the scene's own names
// (a field that names a template, a type whose code copies one) and the names inside those
// templates, so the first copy in a frame reads no file. Shown by taking the files away once the
// scene has loaded.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/HookRecorder.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorldTest.h"

namespace {

// Copies the template its field names, or one picked from a list, as a spawner or a pop-up
// maker does.
class Spawner : public engine::Component {
 public:
  std::string copies;
  std::vector<std::string> picks;
  static void Reflect(engine::TypeBuilder<Spawner>& t) {
    t.Field("copies", &Spawner::copies).Field("picks", &Spawner::picks);
  }
};

// Copies "Dot" by a name written in its code, as a launcher's preview does.
class DotMaker : public engine::Component {};

void RegisterWarmTypes() {
  kstest::RegisterOnce([](engine::TypeRegistry& types) {
    types.Register<Spawner>("WarmSpawner");
    types.MarkTemplateName("WarmSpawner", "copies");
    types.MarkTemplateName("WarmSpawner", "picks");
    types.Register<DotMaker>("WarmDotMaker");
    types.MarkTemplatesInCode("WarmDotMaker", {"Dot"});
  });
}

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class TemplateWarm : public kstest::WorldTest {
 protected:
  TemplateWarm() {
    Write(content_ / "build.json", R"({"scenes": ["Play"]})");
    Write(content_ / "scenes/Play.json", R"({"objects": [
      {"name": "Net", "components": [{"type": "WarmSpawner", "copies": "Popup"}]},
      {"name": "Pipe", "components": [{"type": "WarmSpawner", "picks": ["Brick", "Balloon"]}]},
      {"name": "Launcher", "components": [{"type": "WarmDotMaker"}]}]})");
    // The pop-up names a template of its own: the spark its copy makes in turn.
    Write(content_ / "templates/Popup.json", R"({"name": "Popup", "components": [
      {"type": "HookRecorder"}, {"type": "WarmSpawner", "copies": "Spark"}]})");
    Write(content_ / "templates/Spark.json", R"({"name": "Spark"})");
    Write(content_ / "templates/Dot.json", R"({"name": "Dot", "children": [{"name": "Glow"}]})");
    Write(content_ / "templates/Brick.json", R"({"name": "Brick"})");
    Write(content_ / "templates/Balloon.json", R"({"name": "Balloon"})");
    Write(content_ / "templates/Stray.json", R"({"name": "Stray"})");
  }
  void SetUp() override {
    kstest::RegisterTestTypes();
    RegisterWarmTypes();
    WorldTest::SetUp();
  }
  engine::WorldConfig Config() const override {
    engine::WorldConfig config;
    config.contentRoot = content_.path();
    return config;
  }

  kstest::TempFolder content_{"content"};
};

TEST_F(TemplateWarm, CopiesInPlayNeedNoFileOnceTheSceneHasLoaded) {
  ASSERT_TRUE(world().scenes().LoadBuildList());
  ASSERT_TRUE(world().scenes().LoadNow("Play"));
  // Reading ahead made no objects and ran no hook: the scene is as its file says.
  std::vector<std::string> roots;
  for (const engine::Object* o : world().RootObjects()) roots.push_back(o->name);
  EXPECT_EQ(roots, (std::vector<std::string>{"Net", "Pipe", "Launcher"}));
  EXPECT_TRUE(kstest::HookRecorder::Journal().empty());

  std::filesystem::remove_all(content_ / "templates");
  struct Case {
    const char* name;
    bool copied;  // nothing in the scene names "Stray": it is not read ahead
  };
  for (const Case c :
       {Case{"Popup", true}, Case{"Spark", true}, Case{"Dot", true}, Case{"Stray", false}}) {
    SCOPED_TRACE(c.name);
    engine::Log::ClearCapture();
    const engine::Object* copy = world().Instantiate(c.name);
    EXPECT_EQ(copy != nullptr, c.copied);
    if (copy) {
      EXPECT_EQ(copy->name, std::string(c.name) + "(Clone)");
    }
    EXPECT_EQ(engine::Log::Contains(engine::LogLevel::Error, "no template named"), !c.copied);
  }
  const engine::Object* dot = world().Find("Dot(Clone)");
  ASSERT_NE(dot, nullptr);
  EXPECT_NE(dot->FindChild("Glow"), nullptr) << "a copy from memory is whole";
  EXPECT_EQ(kstest::HookRecorder::EntriesOf("Awake"),
            std::vector<std::string>{"Popup(Clone).Awake"})
      << "the copy in play wakes, as any copy does";
}

}  // namespace
