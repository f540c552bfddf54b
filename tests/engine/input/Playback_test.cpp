// A replay feeds the pointer from the game while the player's own hand is held back: the game
// reads only the played-back pointer, and the player's press is reported as the tap that ends it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// Steps a World one 60 Hz frame at a time and checks whose pointer the InputSystem shows: the
// playback's or the player's. SetPlayback with a callback starts a playback and SetPlayback({})
// ends it. The callback feeds its pointer while a frame runs, whereas a player's press is given
// between frames, so the tests read the result after the next world.Frame.
constexpr double kDt = 1.0 / 60.0;

// Clears the whole union first, so any field the caller leaves unset is zero instead of leftover
// stack memory.
SDL_Event Event(Uint32 type) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  return e;
}

struct Hand {
  std::string name;
  std::function<void(InputSystem&)> press;
};

// The same press by four routes: two as SDL events through Feed, two as direct calls on the input
// system.
std::vector<Hand> PlayersHands() {
  return {
      {"mouse",
       [](InputSystem& in) {
         SDL_Event e = Event(SDL_MOUSEBUTTONDOWN);
         e.button.button = SDL_BUTTON_LEFT;
         e.button.x = 100;
         e.button.y = 100;
         in.Feed(e);
       }},
      {"finger",
       [](InputSystem& in) {
         SDL_Event e = Event(SDL_FINGERDOWN);
         e.tfinger.touchId = 3;
         e.tfinger.fingerId = 1;
         // SDL gives finger positions as fractions of the window, 0 to 1, unlike the mouse event's
         // pixels.
         e.tfinger.x = 0.5f;
         e.tfinger.y = 0.5f;
         in.Feed(e);
       }},
      {"script", [](InputSystem& in) { in.PointerDown(100, 100); }},
      {"touches", [](InputSystem& in) { in.SetTouches(2); }},
  };
}

class Playback : public ::testing::Test {
 protected:
  World world;
  // Must stay declared below world, whose AddSystem initializes it; ownership of the system is
  // handed to the world.
  InputSystem& in = world.AddSystem(std::make_unique<InputSystem>(1280, 800));
};

TEST_F(Playback, WhatItFeedsIsReadInTheSameFrame) {
  int frame = 0;
  in.SetPlayback([&frame](World&, InputSystem& input) {
    ++frame;
    if (frame == 1) input.PlaybackDown(500, 400);
    if (frame == 2) input.PlaybackMove(520, 410);
    if (frame == 3) input.PlaybackUp(540, 420);
  });
  world.Frame(kDt);
  EXPECT_TRUE(in.pointerWentDown());
  EXPECT_TRUE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(500, 400));  // y flipped: 800 - 400
  world.Frame(kDt);
  EXPECT_FALSE(in.pointerWentDown());
  EXPECT_EQ(in.pointerPosition(), Vec2(520, 390));
  world.Frame(kDt);
  EXPECT_TRUE(in.pointerReleased());
  EXPECT_FALSE(in.pointerHeld());
  EXPECT_EQ(in.pointerPosition(), Vec2(540, 380));  // where it was let go
}

TEST_F(Playback, ThePlayersPressReachesNothingButIsReportedAsATap) {
  for (const Hand& hand : PlayersHands()) {
    SCOPED_TRACE(hand.name);
    // An empty callback feeds nothing, yet it still counts as a playback and holds the player's
    // hand back.
    in.SetPlayback([](World&, InputSystem&) {});
    world.Frame(kDt);
    hand.press(in);
    world.Frame(kDt);
    EXPECT_TRUE(in.heldBackPress());
    EXPECT_FALSE(in.pointerWentDown());
    EXPECT_FALSE(in.pointerHeld());
    EXPECT_EQ(in.touchCount(), 0);
    world.Frame(kDt);
    EXPECT_FALSE(in.heldBackPress()) << "a press is reported for its one frame";
    // All the hands share one input system, so the playback is ended and a frame run before the
    // next hand.
    in.SetPlayback({});
    world.Frame(kDt);
  }
}

TEST_F(Playback, EndingItLetsGoOfItsPointerAndGivesThePlayerBackTheirs) {
  in.SetPlayback([](World&, InputSystem& input) {
    // Presses once and never lets go, so the pointer is still down when the playback is taken
    // away.
    if (!input.pointerHeld()) input.PlaybackDown(300, 300);
  });
  world.Frame(kDt);
  ASSERT_TRUE(in.pointerHeld());
  in.SetPlayback({});
  world.Frame(kDt);
  EXPECT_TRUE(in.pointerReleased()) << "a played-back press must not stay held for the player";
  EXPECT_FALSE(in.pointerHeld());
  in.PointerDown(10, 20);
  world.Frame(kDt);
  EXPECT_TRUE(in.pointerWentDown());
  // y is flipped here too: 800 - 20 = 780.
  EXPECT_EQ(in.pointerPosition(), Vec2(10, 780));
  EXPECT_FALSE(in.heldBackPress());
}

TEST_F(Playback, ThePlaybackCanEndItselfWhileItRuns) {
  // Replaces the very function that is being run, from inside its own call.
  in.SetPlayback([](World&, InputSystem& input) { input.SetPlayback({}); });
  world.Frame(kDt);
  EXPECT_FALSE(in.playingBack());
  in.PointerDown(10, 20);
  world.Frame(kDt);
  EXPECT_TRUE(in.pointerWentDown());
}

}  // namespace
}  // namespace engine
