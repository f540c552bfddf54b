/*
 * Turns mouse, finger, key, window and life-cycle events, along with scripted calls, into one
 * input snapshot per frame. Pointer input becomes entries in contacts_, whose front entry drives
 * the primary pointer; AddContact and RemoveContactAt derive press and release from that list
 * becoming non-empty or empty. Changes gather in next_ until EarlyUpdate copies it to now_, which
 * the getters read. While playback_ is set, pointer presses are held back unless the Playback
 * calls have raised feeding_.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include "engine/core/World.h"

namespace engine {

InputSystem::InputSystem(int width, int height) : width_(width), height_(height) {}

const InputSystem& InputSystem::Of(const World& world) {
  static const InputSystem idle;
  const InputSystem* own = world.GetSystem<InputSystem>();
  return own ? *own : idle;
}

void InputSystem::SetScreenSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// --- scripted entry points: each is exactly what the matching SDL event does ---------------------

void InputSystem::PointerDown(float x, float y) {
  MouseButton(SDL_BUTTON_LEFT, true, FlipY({x, y}));
}

void InputSystem::PointerMove(float x, float y) { MouseMoveTo(FlipY({x, y})); }

// The stored mouse position is already flipped, so it goes in without FlipY; with a height of 800,
// a second flip would turn y 700 back into 100.
void InputSystem::PointerUp() { MouseButton(SDL_BUTTON_LEFT, false, next_.mousePosition); }

void InputSystem::SecondaryDown(float x, float y) {
  MouseButton(SDL_BUTTON_RIGHT, true, FlipY({x, y}));
}

void InputSystem::SecondaryUp() { MouseButton(SDL_BUTTON_RIGHT, false, next_.mousePosition); }

void InputSystem::BackKey() { next_.backPressed = true; }

// Changes are queued in order rather than kept as a flag, so a pause and a resume within one frame
// are both looked at.
void InputSystem::AppPause() { pauseChanges_.push_back(true); }

void InputSystem::AppResume() { pauseChanges_.push_back(false); }

void InputSystem::SetTouches(int count) {
  if (count < 0) count = 0;
  if (playback_ && !feeding_) {
    if (count > 0) next_.heldBackPress = true;
    return;
  }
  // Contacts of other sources count towards the total: with just the left button held, a count of
  // 3 adds two scripted fingers.
  while (static_cast<int>(contacts_.size()) < count)
    AddContact({Source::Script, 0, nextScriptFinger_++, next_.mousePosition});
  // Going from the back keeps the remaining indices valid after each erase. Mouse and finger
  // contacts are passed over, so a count of 0 leaves a held left button down.
  for (size_t i = contacts_.size(); i-- > 0 && static_cast<int>(contacts_.size()) > count;)
    if (contacts_[i].source == Source::Script) RemoveContactAt(i);
}

// --- playback ----------------------------------------------------------------------------------

void InputSystem::SetPlayback(Playback playback) {
  // Whatever either pointer held is let go, so neither the playback nor the player's hand
  // starts in the middle of the other's press.
  for (size_t i = contacts_.size(); i-- > 0;) RemoveContactAt(i);
  playback_ = std::move(playback);
}

void InputSystem::PlaybackDown(float x, float y) {
  feeding_ = true;
  PointerDown(x, y);
  feeding_ = false;
}

void InputSystem::PlaybackMove(float x, float y) {
  feeding_ = true;
  PointerMove(x, y);
  feeding_ = false;
}

void InputSystem::PlaybackUp(float x, float y) {
  feeding_ = true;
  // The move comes first because PointerUp releases at the stored mouse position and takes none of
  // its own.
  PointerMove(x, y);
  PointerUp();
  feeding_ = false;
}

// --- SDL events ----------------------------------------------------------------------------------

void InputSystem::Feed(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      // Fingers that also fake mouse events would count twice: the finger events cover them.
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      MouseMoveTo(FlipY({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID) return;
      MouseButton(event.button.button, event.type == SDL_MOUSEBUTTONDOWN,
                  FlipY({static_cast<float>(event.button.x), static_cast<float>(event.button.y)}));
      return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      FeedFinger(event);
      return;
    case SDL_KEYDOWN:
      if (event.key.repeat == 0 &&
          (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
        BackKey();
      return;
    case SDL_WINDOWEVENT:
      FeedWindow(event);
      return;
    case SDL_APP_WILLENTERBACKGROUND:
      AppPause();
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      AppResume();
      return;
    default:
      return;
  }
}

void InputSystem::FeedFinger(const SDL_Event& event) {
  const SDL_TouchFingerEvent& f = event.tfinger;
  // Mouse clicks mirrored as fingers (SDL_HINT_MOUSE_TOUCH_EVENTS) are already the mouse.
  if (f.touchId == SDL_MOUSE_TOUCHID) return;
  Vec2 at = FromNormalized(f.x, f.y);
  if (event.type == SDL_FINGERDOWN) FingerDown(f.touchId, f.fingerId, at);
  if (event.type == SDL_FINGERMOTION) FingerMove(f.touchId, f.fingerId, at);
  if (event.type == SDL_FINGERUP) FingerUp(f.touchId, f.fingerId);
}

void InputSystem::FeedWindow(const SDL_Event& event) {
  switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      AppPause();
      return;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      AppResume();
      return;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Mouse coordinates are window coordinates: flip them against the new height.
      SetScreenSize(event.window.data1, event.window.data2);
      return;
    default:
      return;
  }
}

Vec2 InputSystem::FromNormalized(float x, float y) const {
  // SDL gives finger positions as fractions of the window: at 1280 by 800, (0.5, 0.25) scales to
  // (640, 200) and flips to (640, 600).
  return FlipY({x * static_cast<float>(width_), y * static_cast<float>(height_)});
}

// --- the shared state machine ----------------------------------------------------------------

void InputSystem::MouseMoveTo(Vec2 position) {
  if (playback_ && !feeding_) return;
  next_.mousePosition = position;
  // When a finger is the front contact, a held mouse updates its own entry but leaves the primary
  // pointer with the finger.
  int mouse = FindContact(Source::Mouse, 0, 0);
  if (mouse >= 0) contacts_[mouse].position = position;
  // A hovering mouse still moves the pointer, so a press lands where the cursor is.
  if (contacts_.empty() || mouse == 0) next_.pointerPosition = position;
}

void InputSystem::MouseButton(int button, bool pressed, Vec2 position) {
  if (playback_ && !feeding_) {
    if (pressed && button == SDL_BUTTON_LEFT) next_.heldBackPress = true;
    return;
  }
  // The move comes before a release so that the contact removed below holds the final position,
  // which RemoveContactAt reports.
  MouseMoveTo(position);
  if (button == SDL_BUTTON_LEFT) {
    int mouse = FindContact(Source::Mouse, 0, 0);
    if (pressed && mouse < 0) AddContact({Source::Mouse, 0, 0, position});
    if (!pressed && mouse >= 0) RemoveContactAt(mouse);
  } else if (button == SDL_BUTTON_RIGHT && pressed != next_.secondaryHeld) {
    next_.secondaryHeld = pressed;
    (pressed ? next_.secondaryWentDown : next_.secondaryReleased) = true;
  }
}

void InputSystem::FingerDown(int64_t device, int64_t id, Vec2 position) {
  // feeding_ is not consulted, since the Playback calls go through the mouse path. No finger
  // contact exists during a playback, so FingerMove and FingerUp find nothing and need no check of
  // their own. A finger still down when the playback ends is ignored until it touches again.
  if (playback_) {
    next_.heldBackPress = true;
    return;
  }
  if (FindContact(Source::Finger, device, id) < 0)
    AddContact({Source::Finger, device, id, position});
}

void InputSystem::FingerMove(int64_t device, int64_t id, Vec2 position) {
  int i = FindContact(Source::Finger, device, id);
  if (i < 0) return;
  contacts_[i].position = position;
  if (i == 0) next_.pointerPosition = position;
}

void InputSystem::FingerUp(int64_t device, int64_t id) {
  int i = FindContact(Source::Finger, device, id);
  if (i >= 0) RemoveContactAt(i);
}

void InputSystem::AddContact(Contact contact) {
  contacts_.push_back(contact);
  // A size of 1 means the list was empty before, so a second finger joining a held one raises no
  // new press.
  if (contacts_.size() == 1) {
    next_.pointerWentDown = true;
    next_.pointerPosition = contact.position;
  }
}

void InputSystem::RemoveContactAt(size_t index) {
  // Copied before the erase removes the entry. Lifting the first of two contacts moves the pointer
  // to the second without a release; lifting the last one raises pointerReleased at this position.
  Vec2 lifted = contacts_[index].position;
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(index));
  if (contacts_.empty()) {
    next_.pointerReleased = true;
    next_.pointerPosition = lifted;
  } else if (index == 0) {
    // The next finger still on the screen takes over as the primary pointer.
    next_.pointerPosition = contacts_.front().position;
  }
}

int InputSystem::FindContact(Source source, int64_t device, int64_t id) const {
  for (size_t i = 0; i < contacts_.size(); ++i) {
    const Contact& c = contacts_[i];
    if (c.source == source && c.device == device && c.id == id) return static_cast<int>(i);
  }
  return -1;
}

void InputSystem::EarlyUpdate(World& world) {
  // Held by value: the playback may end itself (SetPlayback({})) while it runs.
  if (playback_) {
    Playback playback = playback_;
    playback(world, *this);
  }
  // Counted after the playback has run. A press and release within one frame leave 0 here with
  // both flags set, so pointerHeld() can be false in the frame the pointer went down.
  next_.touchCount = static_cast<int>(contacts_.size());
  now_ = next_;
  // One-frame flags start afresh, while positions and secondaryHeld carry over, because no new
  // event arrives for a button that is simply held.
  next_.pointerWentDown = next_.pointerReleased = false;
  next_.secondaryWentDown = next_.secondaryReleased = false;
  next_.backPressed = false;
  next_.heldBackPress = false;
  // Minimising also loses focus: one real pause must reach the game once, not twice.
  std::vector<bool> changes = std::move(pauseChanges_);
  // The loop below walks a local list, so a pause change queued while SetApplicationPaused runs
  // waits for the next frame.
  pauseChanges_.clear();
  for (bool paused : changes)
    if (paused != world.applicationPaused()) world.SetApplicationPaused(paused);
}

}  // namespace engine
