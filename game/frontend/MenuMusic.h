#pragma once
// The find-or-create of the menu music that every menu page of the picked-object flow runs when
// it is created (their RePositionIT operation), kept in one place so the pages cannot drift apart.
#include <string_view>

namespace engine {
class Object;
class World;
}  // namespace engine

namespace game {

class MenuMusic {
 public:
  /// Template the music object is copied from, and the name its copy carries.
  static constexpr std::string_view kTemplate = "MenuBgSound";
  static constexpr std::string_view kCopyName = "MenuBgSound(Clone)";

  /// Finds "MenuBgSound(Clone)" or makes it from its template, then moves it to the main camera's
  /// world position. nullptr when there is none and the template is missing (no menu music).
  static engine::Object* RePositionIT(engine::World& world);
};

}  // namespace game
