/*
 * Gives a link a renderer known only by its type name, setting the fields through reflection from
 * JSON values. AddLinkSprite creates the component, passes each value to SetField and attaches the
 * component only when all were accepted. LinkFieldReader stands where a scene reader would and
 * carries the problem text back to the caller.
 */
#include "engine/rope/LinkSprite.h"

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Reads the few plain fields a link's renderer needs, as a scene file would give them.
class LinkFieldReader : public FieldReader {
 public:
  explicit LinkFieldReader(const Content& content) : content_(content) {}
  bool Fail(std::string problem) override {
    // The first problem is kept and later ones dropped; returning false lets a caller report and
    // fail in one statement.
    if (problem_.empty()) problem_ = std::move(problem);
    return false;
  }
  std::string Path() const override { return {}; }
  void Push(std::string) override {}
  void Pop() override {}
  void DeferObject(std::string, std::function<std::string(Object&)>) override {
    Fail("a link's renderer takes no object references");
  }
  const Content& content() const override { return content_; }
  const std::string& problem() const { return problem_; }

 private:
  const Content& content_;
  std::string problem_;
};

bool SetField(Component& c, const std::string& field, const nlohmann::json& value,
              LinkFieldReader& reader) {
  const FieldInfo* info = c.type()->FindField(field);
  if (!info) return reader.Fail("the renderer has no field \"" + field + "\"");
  return info->read(c, value, reader);
}

}  // namespace

LinkSpriteResult AddLinkSprite(Object& link, const std::string& sprite, Vec2 size,
                               std::string* problem) {
  std::unique_ptr<Component> renderer = TypeRegistry::Global().Create("SpriteRenderer");
  if (!renderer) return LinkSpriteResult::NoRenderer;
  LinkFieldReader reader(link.world().content());
  // Sliced with no border stretches the whole picture over the area, whatever its pixel size.
  bool ok = SetField(*renderer, "sprite", sprite, reader) &&
            SetField(*renderer, "drawMode", "Sliced", reader) &&
            SetField(*renderer, "size", {size.x, size.y}, reader);
  // The first refused field ends the chain, and the renderer, not yet attached, is destroyed with
  // its unique_ptr, so the link gains no half-set component.
  if (!ok) {
    if (problem) *problem = reader.problem();
    return LinkSpriteResult::Refused;
  }
  link.AttachComponent(std::move(renderer));
  return LinkSpriteResult::Added;
}

}  // namespace engine
