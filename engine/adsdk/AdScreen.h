#pragma once
// What the simulated SDK puts on the screen, as UI elements of a canvas of its own drawn over the
// game's: shown banners, then whatever covers the game (full-screen ads, advertiser pages, the
// consent dialog; the last on top). It also takes the presses that land on them and holds the
// game's time still while something covers it. Internal to engine/adsdk; main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/TextMesh.h"

namespace engine {
class InputSystem;
class Object;
class World;
}  // namespace engine

namespace engine::ads::detail {

class Core;

// One rectangle or label, in dp with the origin at the screen's bottom left.
struct Piece {
  enum class Target { None, Banner, AdBody, Close, Accept, Decline };
  std::string name;
  float x = 0, y = 0, w = 0, h = 0;
  Color color;
  std::string text;  // a label when not empty, else a filled rectangle
  int fontSize = 16;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool catches = false;  // takes a press (the game behind never sees it)
  Target target = Target::None;
  int id = 0;

  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
};

class AdScreen {
 public:
  // Start of the frame: a press on what was drawn last frame is the SDK's.
  void TakePointer(World& world, const InputSystem& input);
  // Runs the countdown of a rewarded ad on top, granting the reward when it ends.
  void CountDown(double seconds) {
    // Only what covers the game counts down, and most frames nothing does.
    if (covered_) CountDownCovered(seconds);
  }
  // End of the SDK's point of the frame: the picture follows the SDK's state, and the game's
  // time is held while something covers it.
  void Sync(World& world);
  int BannersDrawn() const { return bannersDrawn_; }

 private:
  // Fills `out` (cleared first) with what the SDK's state shows on a screen of that size.
  void Compose(Core& core, float widthDp, float heightDp, std::vector<Piece>& out);
  void Build(World& world, float widthDp, float heightDp);
  std::optional<Piece> Hit(Vec2 enginePixels) const;
  void Activate(const Piece& piece);
  void CountDownCovered(double seconds);

  std::vector<Piece> drawn_;             // what the screen shows now
  std::vector<int64_t> drawnSignature_;  // what `drawn_` was composed from
  std::vector<int64_t> signature_;       // this frame's, kept to reuse its storage
  // What the picture was last brought in line with: the SDK's count of changes and the screen.
  uint64_t syncedShown_ = UINT64_MAX;
  int syncedWidth_ = 0, syncedHeight_ = 0;
  bool covered_ = false;  // something covers the game (as of the last change)
  Handle<Object> root_;
  float dpScale_ = 1;
  int bannersDrawn_ = 0;
  std::optional<Piece> press_;  // what the current press went down on
  bool frozen_ = false;
  double scaleBefore_ = 1;
};

}  // namespace engine::ads::detail
