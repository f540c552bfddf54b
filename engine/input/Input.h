#pragma once
// The input state the game reads each frame: the primary pointer, touches, the secondary mouse
// button, the back key, and the application being paused or resumed.
//
// SDL events and scripted events feed the same entry points, so a script produces exactly the
// state a player's hand would. Everything fed between two frames becomes visible together when
// the next frame samples it (EarlyUpdate); the per-frame flags ("went down", "released",
// "back pressed") then hold for that one frame.
//
// Positions the game reads are screen pixels with the origin at the bottom left, y up. Fed
// positions (SDL, scripts) are top-left pixels, as a person reads them off a screenshot; the flip
// happens here and nowhere else.
//
// A mouse acts as a finger: its left button is a touch like any other, and the first touch on the
// screen is the primary pointer.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

union SDL_Event;

namespace engine {

class World;

class InputSystem : public System {
 public:
  /// `width` x `height` is the screen size in pixels, needed to flip y.
  explicit InputSystem(int width = 1280, int height = 800);

  /// The world's input system; a shared idle one (nothing pressed) when the world has none.
  static const InputSystem& Of(const World& world);

  // --- what the game reads (this frame) --------------------------------------------------------
  /// The primary pointer went down during the frame.
  bool pointerWentDown() const { return now_.pointerWentDown; }
  /// The primary pointer is down (as sampled for this frame).
  bool pointerHeld() const { return now_.touchCount > 0; }
  /// The primary pointer was released during the frame (the last touch lifted).
  bool pointerReleased() const { return now_.pointerReleased; }
  /// Primary pointer position in screen pixels (bottom-left origin); the last known one when
  /// nothing is down, following the mouse while it hovers.
  Vec2 pointerPosition() const { return now_.pointerPosition; }
  /// Touches on the screen, the held left mouse button counting as one.
  int touchCount() const { return now_.touchCount; }
  /// Position of the first touch in screen pixels; the first touch is the primary pointer.
  Vec2 firstTouchPosition() const { return now_.pointerPosition; }
  /// Mouse position in screen pixels (bottom-left origin).
  Vec2 mousePosition() const { return now_.mousePosition; }
  /// The secondary (right) mouse button went down during the frame.
  bool secondaryWentDown() const { return now_.secondaryWentDown; }
  /// The secondary mouse button is down (as sampled for this frame).
  bool secondaryHeld() const { return now_.secondaryHeld; }
  /// The secondary mouse button was released during the frame.
  bool secondaryReleased() const { return now_.secondaryReleased; }
  /// The back key (Escape on desktop, the phone's back button) was pressed during the frame.
  bool backPressed() const { return now_.backPressed; }
  /// During a playback: the player's own pointer went down during the frame. It reaches nothing
  /// else in the game; a replay reads it as the tap that ends it.
  bool heldBackPress() const { return now_.heldBackPress; }

  /// Screen width in pixels.
  int screenWidth() const { return width_; }
  /// Screen height in pixels.
  int screenHeight() const { return height_; }
  /// Changes the screen size in pixels (a resized window); later positions flip with it.
  void SetScreenSize(int width, int height);
  /// Maps a top-left pixel position to engine screen pixels (bottom-left), and back: the same
  /// flip both ways.
  Vec2 FlipY(Vec2 p) const { return {p.x, static_cast<float>(height_) - p.y}; }

  // --- feeding ---------------------------------------------------------------------------------
  /// Takes one SDL event: mouse, finger, key, window and application life-cycle events.
  void Feed(const SDL_Event& event);

  /// Scripted primary pointer (the left mouse button) pressed at top-left pixel (x, y).
  void PointerDown(float x, float y);
  /// Scripted pointer moved to top-left pixel (x, y), pressed or hovering.
  void PointerMove(float x, float y);
  /// Scripted primary pointer released where it is.
  void PointerUp();
  /// Puts `count` touches on the screen in all, the held pointer included; added fingers land on
  /// the mouse position, removed ones lift latest first.
  void SetTouches(int count);
  /// Scripted secondary mouse button pressed at top-left pixel (x, y).
  void SecondaryDown(float x, float y);
  /// Scripted secondary mouse button released where the mouse is.
  void SecondaryUp();
  /// Scripted back key press.
  void BackKey();
  /// The application went to the background (the world's components hear it next frame).
  void AppPause();
  /// The application came back to the foreground.
  void AppResume();

  // --- playback ----------------------------------------------------------------------------------
  /// Called at the start of every frame, before the frame's input is sampled, with the world as
  /// the last frame left it: what it feeds through Playback* is visible in this very frame.
  using Playback = std::function<void(World&, InputSystem&)>;
  /// While a playback is set, the player's own pointer (mouse, fingers, scripted pointer) is held
  /// back: a press of it is only reported as heldBackPress(), and whatever it held is let go.
  /// The back key and pause changes still reach the game. An empty function ends the playback.
  void SetPlayback(Playback playback);
  bool playingBack() const { return static_cast<bool>(playback_); }
  /// The played-back pointer, in top-left pixels, as the player's pointer would be.
  void PlaybackDown(float x, float y);
  void PlaybackMove(float x, float y);
  void PlaybackUp(float x, float y);

  // --- the frame ---------------------------------------------------------------------------------
  /// Makes everything fed since the last frame visible, and delivers pause changes to the world.
  void EarlyUpdate(World& world) override;

 private:
  enum class Source { Mouse, Finger, Script };
  struct Contact {
    Source source;
    int64_t device = 0;
    int64_t id = 0;
    Vec2 position;  // engine pixels
  };
  struct FrameState {
    bool pointerWentDown = false, pointerReleased = false;
    int touchCount = 0;
    Vec2 pointerPosition, mousePosition;
    bool secondaryWentDown = false, secondaryHeld = false, secondaryReleased = false;
    bool backPressed = false;
    bool heldBackPress = false;
  };

  void MouseMoveTo(Vec2 position);
  void MouseButton(int button, bool pressed, Vec2 position);
  void FingerDown(int64_t device, int64_t id, Vec2 position);
  void FingerMove(int64_t device, int64_t id, Vec2 position);
  void FingerUp(int64_t device, int64_t id);
  void AddContact(Contact contact);
  void RemoveContactAt(size_t index);
  int FindContact(Source source, int64_t device, int64_t id) const;
  void FeedFinger(const SDL_Event& event);
  void FeedWindow(const SDL_Event& event);
  Vec2 FromNormalized(float x, float y) const;

  int width_, height_;
  FrameState now_;                  // what the game reads during this frame
  FrameState next_;                 // built up by events for the coming frame
  std::vector<Contact> contacts_;   // in the order they went down; the first is the primary
  std::vector<bool> pauseChanges_;  // application paused (true) or resumed, in order
  int64_t nextScriptFinger_ = 0;
  Playback playback_;
  bool feeding_ = false;  // the playback is feeding: its pointer is let through
};

}  // namespace engine
