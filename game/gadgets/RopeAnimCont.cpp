#include "game/gadgets/RopeAnimCont.h"

#include <sstream>

#include "engine/core/Log.h"

namespace game {

void RopeAnimCont::Reflect(engine::TypeBuilder<RopeAnimCont>& t) {
  t.Field("theSprite", &RopeAnimCont::theSprite);
  t.Field("thisRenderer", &RopeAnimCont::thisRenderer);
  t.Field("shouldCallByOther", &RopeAnimCont::shouldCallByOther);
  t.Field("dollObj", &RopeAnimCont::dollObj);
  t.Operation("StartAnimation", &RopeAnimCont::StartAnimation);
}

void RopeAnimCont::Update() {
  const engine::Object* doll = dollObj.Get();
  if (!doll) return;  // the doll is gone: nothing left to watch
  const float distance = engine::Distance(transform().position(), doll->transform().position());
  std::ostringstream line;
  line.precision(7);
  line << distance;
  engine::Log::Info(line.str());
  // Every frame the doll stays close starts one more run; the runs overlap and end on the
  // same last frame, so the rope simply holds its final picture.
  if (distance < kReach) StartAnimation();
}

void RopeAnimCont::OnCollisionEnter2D(const engine::Collision2D& collision) {
  const engine::Object* other = collision.other.Get();
  if (!other) return;
  engine::Log::Info("Colin" + other->name);
  if (other->name == "snowdoll") StartAnimation();
}

void RopeAnimCont::StartAnimation() { StartSequence(PlayFrames()); }

engine::Task RopeAnimCont::PlayFrames() {
  for (size_t i = 1; i < theSprite.size(); ++i) {
    // Looked up each frame: the renderer may have gone with its object.
    if (engine::SpriteRenderer* renderer = thisRenderer.Get()) renderer->sprite = theSprite[i];
    co_await engine::Wait(kFrameTime);
  }
}

}  // namespace game
