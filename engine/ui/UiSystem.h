#pragma once
// Draws the canvases and routes the primary pointer: the UI first, then the objects of the scene.
// Add it to the world right after the input system, so that by the time any component runs, the
// UI has had this frame's press.
//
// A press that starts over a raycast target of the UI (the topmost one: later canvases and
// children over earlier ones) belongs to the UI for its whole length, until and including the
// frame it is released in: pressTakenByUi() tells game code not to aim or drag with it. On that
// target the press works the nearest Button at or above it (a click on release over the same
// button) and the nearest ScrollRect (a drag once it moves past the drag threshold). A press that
// starts anywhere else goes to the scene: a ray from the main camera through the pointer picks the
// nearest 3D BoxCollider on any layer, and every enabled component of its object hears
// OnMouseDown.
//
// The canvases are drawn as one overlay of the render system, over every camera's picture; the
// overlay is put in place on the first frame the world has a render system.
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class FontMetrics;
class RenderSystem;
class ScrollRect;
class World;

class UiSystem : public System {
 public:
  /// How far the pointer must move, in screen pixels, before a press on a list becomes a drag.
  static constexpr float kDragThreshold = 10;
  /// How far picking rays reach into the scene, in world units.
  static constexpr float kPickDistance = 100000;
  /// The render overlay order the UI draws at; overlays above it (test ads) draw over the UI.
  static constexpr int kOverlayOrder = 0;

  UiSystem();
  ~UiSystem() override;

  /// The primary pointer is over a raycast target of the UI this frame. While no press needs
  /// routing the UI is laid out only when this is asked, as it stands then.
  bool pointerOverUi() const;
  /// The current press (from the frame it went down to the frame it was released) started on
  /// the UI.
  bool pressTakenByUi() const { return pressTaken_; }
  /// The world's answers; false when the world has no UI system.
  static bool PointerOverUi(const World& world);
  static bool PressTakenByUi(const World& world);

  void EarlyUpdate(World& world) override;
  /// Draws every canvas onto a target `width` x `height` pixels (the overlay's work).
  void DrawCanvases(World& world, SDL_Renderer* renderer, int width, int height);

 private:
  struct Press {
    bool active = false;
    Vec2 start;
    Handle<Button> button;
    Handle<ScrollRect> scroll;
    bool dragging = false;
    Vec2 pixelsPerUnit{1, 1};  // of the scrolled content's parent, when the press began
  };

  void AttachOverlay(World& world);
  void BeginPress(World& world, const UiElement* hit, Vec2 at);
  void ContinuePress(const UiElement* hit, Vec2 at);
  void EndPress(const UiElement* hit);
  void PickSceneObject(World& world, Vec2 at);

  // What is under the pointer this frame, from a fresh layout of every canvas.
  const UiElement* HitUnder(const World& world, Vec2 at, std::vector<UiElement>& elements) const;

  RenderSystem* overlayOn_ = nullptr;
  std::unique_ptr<FontMetrics> fonts_;
  Press press_;
  // Laying the UI out is most of a frame's fixed cost, and a frame of aiming or watching the ball
  // has no press of the UI to route: then the hover answer waits until someone asks for it.
  const World* hoverWorld_ = nullptr;
  Vec2 hoverAt_;
  mutable bool hoverKnown_ = false;
  mutable bool pointerOverUi_ = false;
  bool pressTaken_ = false;
};

}  // namespace engine
