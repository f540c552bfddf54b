/*
 * Fills a list of images one after another from a coroutine begun in Start, then destroys its own
 * object.
 */
#include "game/level/TeamWorkMessage.h"

#include <algorithm>

#include "engine/core/World.h"

namespace game {

namespace {
constexpr float kFillStep = 1.0f / TeamWorkMessage::kFillSteps;
constexpr double kSettle = 0.1;  // after the last piece, before the message starts to linger
}  // namespace

void TeamWorkMessage::Reflect(engine::TypeBuilder<TeamWorkMessage>& t) {
  t.Field("messageImage", &TeamWorkMessage::messageImage);
  t.Field("startinTime", &TeamWorkMessage::startinTime);
  t.Field("timeBetweenMessage", &TeamWorkMessage::timeBetweenMessage);
  t.Field("speedToScroll", &TeamWorkMessage::speedToScroll);
}

void TeamWorkMessage::Start() { StartSequence(ShowMessage()); }

engine::Task TeamWorkMessage::ShowMessage() {
  co_await engine::Wait(startinTime);
  for (const engine::Handle<engine::UiImage>& piece : messageImage) {
    for (int step = 0; step < kFillSteps; ++step) {
      // Looked up anew each step, since an image can go away during a wait; a missing one still
      // uses up its 20 waits. The cap holds a piece that began partly filled at 1.
      if (engine::UiImage* image = piece.Get())
        image->fillAmount = std::min(1.0f, image->fillAmount + kFillStep);
      co_await engine::Wait(speedToScroll);
    }
    co_await engine::Wait(timeBetweenMessage);
  }
  co_await engine::Wait(kSettle);
  // The last piece's pause has run too, so removal comes timeBetweenMessage + 0.1 + 3 seconds
  // after its final step's wait.
  world().Destroy(object(), kLinger);
}

}  // namespace game
