#include "tools/assetgen/MotionArt.h"

#include <nlohmann/json.hpp>
#include <string>

namespace assetgen {
namespace {

// How long a page's parts take to shrink away: done well before the next scene, which the
// quickest page asks for a second after the animation starts.
constexpr double kLeaveSeconds = 0.4;

void WriteLeave(AssetWriter& out, const std::string& name, const std::string& path) {
  nlohmann::json track = {{"property", "scale"}, {"keys", {{0, 1}, {kLeaveSeconds, 0}}}};
  if (!path.empty()) track["path"] = path;
  const nlohmann::json clip = {{"length", kLeaveSeconds}, {"tracks", {track}}};
  out.WriteJson("animations", name, clip.dump(1) + "\n");

  // Shown until a scene change starts ("Index" 1), then the clip once, holding its last pose.
  const nlohmann::json controller = {
      {"parameters", {{"Index", 0}}},
      {"defaultState", "Shown"},
      {"states", {{"Shown", nlohmann::json::object()}, {"Leave", {{"clip", name}}}}},
      {"transitions",
       {{{"from", "Shown"}, {"to", "Leave"}, {"when", {{"param", "Index"}, {"equals", 1}}}}}}};
  out.WriteJson("animators", name, controller.dump(1) + "\n");
}

}  // namespace

void PaintPageMotions(AssetWriter& out) {
  WriteLeave(out, "picked_leave", "");
  WriteLeave(out, "picked_board_leave", "Board");
}

}  // namespace assetgen
