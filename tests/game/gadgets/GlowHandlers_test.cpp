/*
 * Checks that the glow handlers change what a button shows when they are sent an operation by
 * name. One button has its sprite renderer beside the handler; the other has its mesh renderer on
 * a child. Every step is sent to both buttons and both looks are compared, so an operation for one
 * kind must leave the other alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/MaterialGlowHandler.h"
#include "game/gadgets/SpriteGlowHandler.h"
#include "tests/game/gadgets/GadgetWorld.h"

namespace {

using engine::Object;

engine::MaterialPtr Mat(const std::string& name) {
  auto m = std::make_shared<engine::Material>();
  m->name = name;
  return m;
}

class GlowHandlersTest : public gadgettest::GadgetWorldTest {};

// The picked-object pages light a control while it is pressed and unlight it on release.
TEST_F(GlowHandlersTest, PressAndReleaseSwapTheSpriteOrTheMaterial) {
  Object& spriteButton = world().CreateObject("PlayBtn");
  auto* sprite = spriteButton.AddComponent<engine::SpriteRenderer>();
  sprite->sprite = gadgettest::Picture("scene_look");
  auto* spriteGlow = spriteButton.AddComponent<game::SpriteGlowHandler>();
  spriteGlow->normalSprite = gadgettest::Picture("play_normal");
  spriteGlow->glowSprite = gadgettest::Picture("play_glow");

  Object& meshButton = world().CreateObject("ModeBtn");
  auto* mesh = world().CreateObject("Face", &meshButton).AddComponent<engine::MeshRenderer>();
  mesh->material = Mat("scene_look");
  auto* matGlow = meshButton.AddComponent<game::MaterialGlowHandler>();
  matGlow->normalMat = Mat("mode_normal");
  matGlow->glowMat = Mat("mode_glow");
  // The renderer sits on the child "Face", so the handler has to be pointed at it.
  matGlow->thisRender = mesh;

  struct Step {
    const char* operation;
    const char* spriteShown;
    const char* materialShown;
  };
  // The steps build on each other: the mesh keeps "scene_look" through the first one because no
  // material operation has come yet. Reordering rows changes what the later ones should show.
  for (const Step& s : {Step{"SetGlowSprite", "play_glow", "scene_look"},
                        Step{"SetGlowMat", "play_glow", "mode_glow"},
                        Step{"SetNormalSprite", "play_normal", "mode_glow"},
                        Step{"SetNormalMat", "play_normal", "mode_normal"}}) {
    spriteButton.SendMessage(s.operation);
    meshButton.SendMessage(s.operation);
    EXPECT_EQ(sprite->sprite->name, s.spriteShown) << s.operation;
    EXPECT_EQ(mesh->material->name, s.materialShown) << s.operation;
  }
}

}  // namespace
