#include "app/CheckCommand.h"

#include <deque>
#include <optional>
#include <ostream>
#include <set>
#include <utility>

#include "app/Registration.h"
#include "app/Runner.h"
#include "engine/core/Content.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"

namespace app {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Reads one resource name as its field would, reporting at the place the name was written.
class NameReader : public engine::FieldReader {
 public:
  NameReader(const engine::Content& content, std::string where)
      : content_(content), where_(std::move(where)) {}
  bool Fail(std::string problem) override {
    if (problem_.empty()) problem_ = where_ + ": " + problem;
    return false;
  }
  std::string Path() const override { return {}; }
  void Push(std::string) override {}
  void Pop() override {}
  void DeferObject(std::string, std::function<std::string(engine::Object&)>) override {}
  const engine::Content& content() const override { return content_; }
  const std::string& problem() const { return problem_; }

 private:
  const engine::Content& content_;
  std::string where_;
  std::string problem_;
};

class Checker {
 public:
  explicit Checker(engine::World& world) : world_(world) {}

  CheckReport Run() {
    // The build list's own mistakes are only logged by the scene manager: take them from there.
    engine::Log::ClearCapture();
    if (!world_.scenes().LoadBuildList()) {
      for (const auto& e : engine::Log::Captured())
        if (e.level == engine::LogLevel::Error) Problem(e.text);
      return std::move(report_);
    }
    for (const std::string& scene : world_.scenes().buildList()) CheckScene(scene);
    while (!wanted_.empty()) {
      auto [name, where] = std::move(wanted_.front());
      wanted_.pop_front();
      CheckTemplate(name, where);
    }
    // A template that nothing reaches (or that only a broken one names) is still shipped; one
    // that a build has read already has had its say.
    std::error_code ec;
    for (const auto& entry :
         std::filesystem::directory_iterator(world_.content().root() / "templates", ec)) {
      if (entry.path().extension() != ".json") continue;
      const std::string name = entry.path().stem().string();
      if (!world_.templates().Read(name) && queued_.insert(name).second) CheckTemplate(name, "");
    }
    return std::move(report_);
  }

 private:
  void Problem(std::string text) {
    if (seenProblems_.insert(text).second) report_.problems.push_back(std::move(text));
  }

  void CheckScene(const std::string& name) {
    auto file = world_.content().Find("scenes", name, {".json"});
    if (!file) {
      Problem("LoadScene: scene " + Quoted(name) + " has no file scenes/" + name + ".json");
      return;
    }
    nlohmann::json scene;
    std::string error;
    if (!engine::SceneLoader::ParseFile(*file, scene, error)) {
      Problem(error);
      return;
    }
    engine::SceneLoader loader(world_);
    loader.RecordPlaces(true);
    engine::BuildResult built = loader.BuildScene(scene, file->string());
    ++report_.scenes;
    Follow(built, file->string());
  }

  void CheckTemplate(const std::string& name, const std::string& where) {
    if (!engine::Content::IsValidName(name)) {
      Problem(where + ": bad template name " + Quoted(name));
      return;
    }
    if (!world_.content().Exists("templates", name, {".json"})) {
      Problem(where + ": no template named " + Quoted(name));
      return;
    }
    engine::SceneLoader loader(world_);
    loader.RecordPlaces(true);
    engine::BuildResult built = loader.BuildTemplate(name);
    ++report_.templates;
    Follow(built, "templates/" + name + ".json");
  }

  // Reports a refused build, or follows every name the built objects hold; then lets them go.
  void Follow(engine::BuildResult& built, const std::string& file) {
    if (!built.ok()) {
      Problem(built.error);
      return;
    }
    for (engine::Object* root : built.roots) Visit(*root, built.places, file);
    for (engine::Object* root : built.roots) world_.DiscardStaged(*root);
  }

  void Visit(const engine::Object& o, const engine::BuildPlaces& places, const std::string& file) {
    for (const auto& c : o.components()) {
      const engine::TypeInfo* type = c->type();
      if (!type) continue;
      auto placed = places.components.find(c.get());
      const std::string component =
          placed != places.components.end() ? placed->second : file + ": " + engine::ObjectPath(o);
      for (const std::string& name : type->templatesInCode)
        Want(name, component + " (" + type->name + " copies it by name)");
      for (const engine::FieldInfo& field : type->fields) CheckName(*c, field, component, places);
    }
    for (const engine::Object* child : o.transform().children()) Visit(*child, places, file);
  }

  void CheckName(const engine::Component& c, const engine::FieldInfo& field,
                 const std::string& component, const engine::BuildPlaces& places) {
    const engine::NameMark& mark = *field.names;
    if (mark.kind == engine::NameMark::Kind::Text) return;
    const nlohmann::json value = field.write(c);
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) return;
    auto written = places.fields.find(std::pair(&c, field.name));
    // A name the data leaves alone is the code's default: said so, since no file holds it.
    const std::string where = written != places.fields.end()
                                  ? written->second
                                  : component + "/" + field.name + " (its default)";
    if (mark.kind == engine::NameMark::Kind::Template) {
      Want(value.get<std::string>(), where);
      return;
    }
    if (!mark.check) return;
    NameReader reader(world_.content(), where);
    if (!mark.check(value, reader)) Problem(reader.problem());
  }

  void Want(const std::string& name, const std::string& where) {
    // Each template once: a loop of templates naming one another ends here.
    if (queued_.insert(name).second) wanted_.emplace_back(name, where);
  }

  engine::World& world_;
  CheckReport report_;
  std::set<std::string> seenProblems_;
  std::set<std::string> queued_;
  std::deque<std::pair<std::string, std::string>> wanted_;
};

}  // namespace

CheckReport CheckContent(const std::filesystem::path& contentRoot,
                         const std::vector<std::filesystem::path>& extraRoots) {
  engine::WorldConfig config;
  config.contentRoot = contentRoot;
  config.extraContentRoots = extraRoots;
  // Play decodes a picture when it is first drawn; a check decodes each as it loads, so a file
  // whose pixels do not decompress is reported here and not on a player's screen.
  engine::Image::SetDecodeOnLoad(true);
  engine::World world(config);
  CheckReport report = Checker(world).Run();
  engine::Image::SetDecodeOnLoad(false);
  return report;
}

int RunCheckCommand(const CommandLine& options, const std::filesystem::path& executableDir,
                    std::ostream& out) {
  const std::filesystem::path content = ContentDir(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    out << "kickshot check: no content folder at " << content.string() << "\n";
    return 1;
  }
  // Another flow is checked as it plays: its own build list and pages first, the shared levels
  // and templates behind them. Its unreached templates are its own folder's; the shared ones
  // are listed by the world flow's check.
  const std::optional<engine::ContentRoots> roots = FlowRoots(options, executableDir);
  if (!roots) {
    out << "kickshot check: " << MissingFlowText(options) << "\n";
    return 1;
  }
  RegisterAllTypes();
  // The problems are the report; the loader's own log lines would only say them twice.
  engine::Log::SetConsole(false);
  const CheckReport report = CheckContent(roots->root, roots->extraRoots);
  engine::Log::SetConsole(true);
  const std::string flow =
      options.flow == engine::Content::kDefaultFlow ? "" : " (flow " + options.flow + ")";
  for (const std::string& problem : report.problems) out << problem << "\n";
  out << "kickshot check: " << report.scenes << " scenes and " << report.templates
      << " templates of " << content.string() << flow << ": "
      << (report.ok() ? std::string("no problems")
                      : std::to_string(report.problems.size()) +
                            (report.problems.size() == 1 ? " problem" : " problems"))
      << "\n";
  return report.ok() ? 0 : 1;
}

}  // namespace app
