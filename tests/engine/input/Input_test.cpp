/*
 * Feeds the input system with SDL events or scripted calls, steps a world and checks what a game
 * could read in that frame. Input given between frames is merely collected; World::Frame samples
 * it, so each check of fed input has to come after a Frame call. Play runs one list of actions
 * through either route, and both must show the same state frame by frame. The remaining tests feed
 * single events for fingers, mirrored clicks, keys, resizing and pausing. Events count y down from
 * the top of the window, while the game reads it up from the bottom.
 */
#include "engine/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr double kDt = 1.0 / 60.0;

// What the game can read in one frame.
struct Seen {
  // The down and up flags last for a single frame and held lasts as long as the press. A press and
  // release within one frame shows down and up together with held false.
  bool wentDown = false, held = false, released = false;
  Vec2 position;
  int touches = 0;
  bool secondaryDown = false, secondaryHeld = false, secondaryUp = false;
  bool back = false;
  // Positions are compared exactly, which works because the cases use coordinates that floats hold
  // without rounding.
  bool operator==(const Seen&) const = default;
};

// gtest prints a failed comparison with this operator; without it a Seen would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{down " << s.wentDown << " held " << s.held << " up " << s.released << " at ("
             << s.position.x << ", " << s.position.y << ") touches " << s.touches << " secondary "
             << s.secondaryDown << s.secondaryHeld << s.secondaryUp << " back " << s.back << "}";
}

Seen Read(const InputSystem& in) {
  // The values are matched to the members of Seen by position. Many of them are bools, so a
  // swapped pair would still compile.
  return {in.pointerWentDown(), in.pointerHeld(),       in.pointerReleased(),
          in.pointerPosition(), in.touchCount(),        in.secondaryWentDown(),
          in.secondaryHeld(),   in.secondaryReleased(), in.backPressed()};
}

// One thing a hand does, fed either as SDL events or through the scripted entry points.
enum class Act { Down, Move, Up, SecondaryDown, SecondaryUp, Back, EndFrame };
// Up, SecondaryUp, Back and EndFrame carry no position, so their x and y stay 0 and mean nothing.
struct Action {
  Act act;
  float x = 0, y = 0;  // top-left pixels
};

SDL_Event Blank(Uint32 type) {
  SDL_Event e;
  // SDL_Event is a union, so the whole of it is cleared and not just one member. Fields that a
  // test does not set, such as the mouse's which, then read as 0.
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

SDL_Event MouseButton(Uint32 type, Uint8 button, float x, float y) {
  SDL_Event e = Blank(type);
  e.button.button = button;
  e.button.x = static_cast<int>(x);
  e.button.y = static_cast<int>(y);
  return e;
}

SDL_Event MouseMotion(float x, float y) {
  SDL_Event e = Blank(SDL_MOUSEMOTION);
  e.motion.x = static_cast<int>(x);
  e.motion.y = static_cast<int>(y);
  return e;
}

// SDL gives finger positions as fractions of the window, from its top left corner. On 1280 x 800,
// the point (0.25, 0.25) is pixel (320, 200), which the game reads as (320, 600). The default
// device differs from SDL_MOUSE_TOUCHID, so the finger counts as a real one.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float nx, float ny, SDL_TouchID device = 7) {
  SDL_Event e = Blank(type);
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = nx;
  e.tfinger.y = ny;
  return e;
}

// A repeat other than 0 marks an event that comes from the key being held down, not from a new
// press.
SDL_Event Key(SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e = Blank(SDL_KEYDOWN);
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// For a size change, data1 and data2 are the new width and height; the other events used here
// leave them at 0.
SDL_Event Window(SDL_WindowEventID what, int data1 = 0, int data2 = 0) {
  SDL_Event e = Blank(SDL_WINDOWEVENT);
  e.window.event = what;
  e.window.data1 = data1;
  e.window.data2 = data2;
  return e;
}

void FeedAsSdl(InputSystem& in, const Action& a, Vec2& mouse) {
  // An SDL button release carries a position but the Up actions have none, so the last place is
  // remembered in mouse and reused. Without this, a release would claim to happen at (0, 0). Play
  // handles EndFrame itself, so that action never gets here to reset the place.
  if (a.act != Act::Up && a.act != Act::SecondaryUp && a.act != Act::Back) mouse = {a.x, a.y};
  switch (a.act) {
    case Act::Down:
      in.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, a.x, a.y));
      break;
    case Act::Move:
      in.Feed(MouseMotion(a.x, a.y));
      break;
    case Act::Up:
      in.Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, mouse.x, mouse.y));
      break;
    case Act::SecondaryDown:
      in.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, a.x, a.y));
      break;
    case Act::SecondaryUp:
      in.Feed(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, mouse.x, mouse.y));
      break;
    case Act::Back:
      in.Feed(Key(SDLK_ESCAPE));
      break;
    case Act::EndFrame:
      break;
  }
}

// The scripted releases take no position, so unlike the SDL route nothing has to be remembered
// between actions.
void FeedAsScript(InputSystem& in, const Action& a) {
  switch (a.act) {
    case Act::Down:
      in.PointerDown(a.x, a.y);
      break;
    case Act::Move:
      in.PointerMove(a.x, a.y);
      break;
    case Act::Up:
      in.PointerUp();
      break;
    case Act::SecondaryDown:
      in.SecondaryDown(a.x, a.y);
      break;
    case Act::SecondaryUp:
      in.SecondaryUp();
      break;
    case Act::Back:
      in.BackKey();
      break;
    case Act::EndFrame:
      break;
  }
}

// Runs the actions through a world frame by frame; returns what each frame let the game see.
std::vector<Seen> Play(const std::vector<Action>& actions, bool sdl) {
  World world;
  // The world owns the system. The reference stays good for the whole run because the world is
  // local to it, and a fresh one per call keeps state from leaking between cases.
  auto& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
  std::vector<Seen> seen;
  Vec2 mouse;
  for (const Action& a : actions) {
    if (a.act == Act::EndFrame) {
      // The state is read after the frame has sampled the input. Actions after the last EndFrame
      // would never show up in the result.
      world.Frame(kDt);
      seen.push_back(Read(in));
    } else if (sdl) {
      FeedAsSdl(in, a, mouse);
    } else {
      FeedAsScript(in, a);
    }
  }
  return seen;
}

// The expected list needs one entry for each kFrame among the actions. Members left out of an
// entry keep their defaults of false and 0.
struct PointerCase {
  std::string name;
  std::vector<Action> actions;
  std::vector<Seen> expected;  // one per frame
};

const Action kFrame{Act::EndFrame};

// Screen 1280 x 800: a top-left y of 200 is 600 up from the bottom.
const std::vector<PointerCase> kPointerCases = {
    {"PressHoldDragRelease",
     {{Act::Down, 100, 200},
      kFrame,
      kFrame,
      {Act::Move, 150, 250},
      kFrame,
      {Act::Up},
      kFrame,
      kFrame},
     {{true, true, false, {100, 600}, 1},
      {false, true, false, {100, 600}, 1},
      {false, true, false, {150, 550}, 1},
      {false, false, true, {150, 550}, 0},
      {false, false, false, {150, 550}, 0}}},
    {"PressAndReleaseInOneFrameShowBoth",
     {{Act::Down, 640, 400}, {Act::Up}, kFrame, kFrame},
     {{true, false, true, {640, 400}, 0}, {false, false, false, {640, 400}, 0}}},
    {"HoverMovesThePointerWithoutPressing",
     {{Act::Move, 10, 20}, kFrame},
     {{false, false, false, {10, 780}, 0}}},
    {"SecondaryButtonLeavesThePrimaryAlone",
     {{Act::SecondaryDown, 5, 5}, kFrame, kFrame, {Act::SecondaryUp}, kFrame},
     {{false, false, false, {5, 795}, 0, true, true, false},
      {false, false, false, {5, 795}, 0, false, true, false},
      {false, false, false, {5, 795}, 0, false, false, true}}},
    {"BackKeyCountsForOneFrame",
     {{Act::Back}, kFrame, kFrame},
     {{false, false, false, {}, 0, false, false, false, true}, {}}},
};

TEST(InputSystem, PointerStatePerFrameIsTheSameFromSdlAndFromScripts) {
  for (const PointerCase& c : kPointerCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Play(c.actions, true), c.expected) << "fed as SDL events";
    // The expectation is the same one as for SDL, so the two routes are held to each other as well
    // as to the table.
    EXPECT_EQ(Play(c.actions, false), c.expected) << "fed through the scripted entry points";
  }
}

TEST(InputSystem, FirstFingerIsThePrimaryPointer) {
  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
  in.Feed(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.25f));
  // The second finger raises the touch count but does not move the pointer, which stays with the
  // first at (320, 600).
  in.Feed(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f));
  world.Frame(kDt);
  EXPECT_EQ(Read(in), (Seen{true, true, false, {320, 600}, 2}));

  // The first finger lifts: the second one carries on as the primary, with no release.
  in.Feed(Finger(SDL_FINGERUP, 1, 0.25f, 0.25f));
  world.Frame(kDt);
  // The pointer jumps to the second finger, 0.75 * 1280 = 960 across and 800 - 400 = 400 up. The
  // hand never left the screen, so the game sees neither a release nor a new press.
  EXPECT_EQ(Read(in), (Seen{false, true, false, {960, 400}, 1}));

  in.Feed(Finger(SDL_FINGERMOTION, 2, 0.5f, 0.0f));
  // Motion and release arrive in the same frame, and the release must be reported at the place the
  // finger reached: (640, 800), the top edge of the screen.
  in.Feed(Finger(SDL_FINGERUP, 2, 0.5f, 0.0f));
  world.Frame(kDt);
  EXPECT_EQ(Read(in), (Seen{false, false, true, {640, 800}, 0}));
}

TEST(InputSystem, ScriptedTouchesCountWithTheHeldPointer) {
  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
  in.PointerDown(100, 100);
  in.SetTouches(3);
  world.Frame(kDt);
  // The held pointer is one of the 3 touches and is not added as a fourth.
  EXPECT_EQ(Read(in), (Seen{true, true, false, {100, 700}, 3}));

  in.SetTouches(0);  // the scripted fingers lift; the pointer is still held
  world.Frame(kDt);
  EXPECT_EQ(Read(in), (Seen{false, true, false, {100, 700}, 1}));

  in.PointerUp();
  in.SetTouches(2);  // fingers alone press the primary pointer too
  world.Frame(kDt);
  // The pointer lifts and the scripted fingers press within one frame, so down, held and released
  // are all true. SetTouches gives no position, so the pointer stays where it was.
  EXPECT_EQ(Read(in), (Seen{true, true, true, {100, 700}, 2}));
}

TEST(InputSystem, MouseAndFingerMirrorsOfOneHandCountOnce) {
  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
  // A click mirrored as a finger, and a touch mirrored as a mouse click.
  in.Feed(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
  // SDL marks a finger made from a mouse click with this touch id, which is how the copy can be
  // told from a real finger.
  in.Feed(Finger(SDL_FINGERDOWN, 0, 100 / 1280.0f, 100 / 800.0f, SDL_MOUSE_TOUCHID));
  in.Feed(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
  SDL_Event fake = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 400);
  // The opposite mark: a mouse event that SDL made from a touch.
  fake.button.which = SDL_TOUCH_MOUSEID;
  in.Feed(fake);
  world.Frame(kDt);
  // Four events went in and the two mirrored ones are dropped, which leaves the mouse and finger
  // 5. The mouse pressed first, so it gives the position.
  EXPECT_EQ(in.touchCount(), 2);
  EXPECT_EQ(in.pointerPosition(), (Vec2{100, 700}));
}

TEST(InputSystem, KeysOtherThanBackAndRepeatsAreIgnored) {
  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>());
  struct Case {
    SDL_Event event;
    bool back;
  };
  // SDLK_AC_BACK is the back key of Android phones, and Escape stands in for it on a desktop.
  const std::vector<Case> cases = {{Key(SDLK_ESCAPE), true},
                                   {Key(SDLK_AC_BACK), true},
                                   {Key(SDLK_ESCAPE, 1), false},
                                   {Key(SDLK_SPACE), false}};
  // The cases share one world, so the two that expect false also prove that an earlier press does
  // not linger into later frames.
  for (size_t i = 0; i < cases.size(); ++i) {
    in.Feed(cases[i].event);
    world.Frame(kDt);
    EXPECT_EQ(in.backPressed(), cases[i].back) << "case " << i;
  }
}

TEST(InputSystem, ResizedWindowFlipsAgainstItsNewHeight) {
  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
  in.Feed(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 1024, 768));
  in.Feed(MouseMotion(10, 68));
  world.Frame(kDt);
  // 768 - 68 = 700. Flipping against the old height of 800 would give 732.
  EXPECT_EQ(in.pointerPosition(), (Vec2{10, 700}));
  EXPECT_EQ(in.screenWidth(), 1024);
}

// Records every pause and resume the game is told about.
class PauseRecorder : public Component {
 public:
  // Points at a list owned by the test, and has to be set before the first pause or resume
  // arrives.
  std::vector<bool>* calls = nullptr;
  void OnApplicationPause(bool paused) override { calls->push_back(paused); }
};

TEST(InputSystem, PauseAndResumeReachComponentsOncePerChange) {
  struct Case {
    std::string name;
    std::vector<SDL_Event> sdl;
    // The scripted calls that correspond to the SDL events, as pointers to member functions. They
    // are called in order on the case's own input system.
    std::vector<void (InputSystem::*)()> scripted;
    std::vector<bool> expected;
  };
  // Minimising a window sends two events that each mean a pause, and restoring it sends two that
  // each mean a resume. The game must hear of one change each time, so the system has to compare
  // with the state it last reported. For the same reason a resume without a pause before it stays
  // silent.
  const std::vector<Case> cases = {
      {"MinimiseAlsoLosesFocus",
       {Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_FOCUS_LOST),
        Window(SDL_WINDOWEVENT_RESTORED), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {&InputSystem::AppPause, &InputSystem::AppPause, &InputSystem::AppResume,
        &InputSystem::AppResume},
       {true, false}},
      {"PhoneBackgroundAndForeground",
       {Blank(SDL_APP_WILLENTERBACKGROUND), Blank(SDL_APP_DIDENTERFOREGROUND)},
       {&InputSystem::AppPause, &InputSystem::AppResume},
       {true, false}},
      {"ResumeWithoutPauseSaysNothing",
       {Window(SDL_WINDOWEVENT_SHOWN)},
       {&InputSystem::AppResume},
       {}},
      {"HiddenIsAPause", {Window(SDL_WINDOWEVENT_HIDDEN)}, {&InputSystem::AppPause}, {true}},
  };
  for (const Case& c : cases) {
    for (bool sdl : {true, false}) {
      SCOPED_TRACE(c.name + (sdl ? " (SDL)" : " (scripted)"));
      // A new world for each route, so a case that ends paused, such as the hidden window, does
      // not affect the next.
      World world;
      auto& in = world.AddSystem(std::make_unique<InputSystem>());
      std::vector<bool> calls;
      world.CreateObject("Listener").AddComponent<PauseRecorder>()->calls = &calls;
      world.Frame(kDt);
      if (sdl) {
        for (const SDL_Event& e : c.sdl) in.Feed(e);
      } else {
        for (auto entry : c.scripted) (in.*entry)();
      }
      // Components must not be called from inside Feed or the scripted calls, but during the frame
      // that follows.
      EXPECT_TRUE(calls.empty()) << "delivered before the frame samples input";
      world.Frame(kDt);
      EXPECT_EQ(calls, c.expected);
    }
  }
}

TEST(InputSystem, OfFindsTheWorldsInputOrAnIdleOne) {
  World bare;
  // A world without an input system still gives one that can be read and reports nothing pressed,
  // so game code need not check for null.
  EXPECT_FALSE(InputSystem::Of(bare).pointerHeld());
  EXPECT_EQ(InputSystem::Of(bare).touchCount(), 0);

  World world;
  auto& in = world.AddSystem(std::make_unique<InputSystem>());
  in.PointerDown(1, 1);
  world.Frame(kDt);
  EXPECT_EQ(&InputSystem::Of(world), &in);
  EXPECT_TRUE(InputSystem::Of(world).pointerHeld());
}

}  // namespace
}  // namespace engine
