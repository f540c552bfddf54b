/*
 * Checks that sending "ActiveMessage" enables the component that the activer's team points to, and
 * does nothing while team is unset.
 */
#include "game/gadgets/MessageActiver.h"

#include <gtest/gtest.h>

#include "tests/game/gadgets/GadgetWorld.h"

namespace {

class MessageActiverTest : public gadgettest::GadgetWorldTest {};

TEST_F(MessageActiverTest, ActiveMessageStartsTheMessageTheSceneLeftWaiting) {
  auto* message = world().CreateObject("TeamWorkMain").AddComponent<game::TeamWorkMessage>();
  message->SetEnabled(false);
  engine::Object& clip = world().CreateObject("Intro");
  auto* activer = clip.AddComponent<game::MessageActiver>();
  clip.SendMessage("ActiveMessage");  // no message set: nothing happens
  activer->team = message;
  // Setting team must not enable the message by itself, even after some frames.
  Frames(2);
  EXPECT_FALSE(message->enabled());
  clip.SendMessage("ActiveMessage");
  EXPECT_TRUE(message->enabled());
}

}  // namespace
