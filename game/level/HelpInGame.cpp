/*
 * Switches help pages on by number and ends the help with a short timed sequence. CheckIndex reads
 * indexCount, which no method here advances, and either activates that page or goes to
 * StartTheGame, which runs CloseHelp. Pages are not switched off one by one; they go when the help
 * object is destroyed.
 */
#include "game/level/HelpInGame.h"

#include <array>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/level/GameManager.h"
#include "game/level/TeamWorkMessage.h"

namespace game {
namespace {

constexpr int kHelpPages = 5;
// The closing runs in game time, so a help closed while paused finishes after resuming.
constexpr double kCloseStepSeconds = 0.1;

}  // namespace

void HelpInGame::Reflect(engine::TypeBuilder<HelpInGame>& t) {
  t.Field("help1", &HelpInGame::help1);
  t.Field("help2", &HelpInGame::help2);
  t.Field("help3", &HelpInGame::help3);
  t.Field("help4", &HelpInGame::help4);
  t.Field("help5", &HelpInGame::help5);
  t.Field("indexCount", &HelpInGame::indexCount);
  t.Operation("CheckIndex", &HelpInGame::CheckIndex);
  t.Operation("StartTheGame", &HelpInGame::StartTheGame);
  t.Operation("ButtonClick", &HelpInGame::ButtonClick);
}

void HelpInGame::CheckIndex() {
  if (indexCount > kHelpPages) {
    StartTheGame();
    return;
  }
  if (indexCount < 1) return;
  const std::array<engine::Handle<engine::Object>*, kHelpPages> pages = {&help1, &help2, &help3,
                                                                         &help4, &help5};
  // Pages count from 1 and the array from 0, so 3 reads pages[2], help3. The checks above keep the
  // index in range.
  if (engine::Object* page = pages[indexCount - 1]->Get()) page->SetActive(true);
}

void HelpInGame::StartTheGame() { StartSequence(CloseHelp()); }

engine::Task HelpInGame::CloseHelp() {
  co_await engine::Wait(kCloseStepSeconds);
  if (engine::Object* teamWork = world().Find("TeamWorkMain")) {
    if (auto* message = teamWork->GetComponent<TeamWorkMessage>()) message->SetEnabled(true);
  }
  // Cleared even when the scene has no team-play message.
  GameManager::globalStop = false;
  co_await engine::Wait(kCloseStepSeconds);
  world().Destroy(object());
}

}  // namespace game
