#include "game/frontend/ReplayCodePage.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Clipboard.h"
#include "game/common/Levels.h"
#include "game/common/ReplayCode.h"
#include "game/level/Hints.h"
#include "game/level/ReplaySession.h"
#include "game/level/ShotRecorder.h"

namespace game {
namespace {

constexpr std::string_view kHint = "Copy a replay code, then paste it here";
// A code is long: the page shows its start and end.
constexpr size_t kShownDigits = 28;

// The code this page last started, while its session runs: what the page says when it comes back.
struct Started {
  bool pending = false;
  int level = 0;
  size_t throws = 0;
};
Started started;

const bool kStaticReset = [] {
  engine::StaticState::OnReset([] { started = {}; });
  return true;
}();

std::string Shortened(const std::string& code) {
  if (code.size() <= kShownDigits) return code;
  return code.substr(0, kShownDigits / 2) + "..." + code.substr(code.size() - kShownDigits / 2);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

void ReplayCodePage::Reflect(engine::TypeBuilder<ReplayCodePage>& t) {
  t.Field("panel", &ReplayCodePage::panel);
  t.Field("codeText", &ReplayCodePage::codeText);
  t.Field("reason", &ReplayCodePage::reason);
  t.Operation("Open", &ReplayCodePage::Open);
  t.Operation("Close", &ReplayCodePage::Close);
  t.Operation("PasteAndPlay", &ReplayCodePage::PasteAndPlay);
}

std::string ReplayCodePage::Refusal(engine::World& world, const std::string& code) {
  const DecodedReplayCode decoded = DecodeReplayCode(code);
  if (!decoded.record) return decoded.refusal;
  const std::string scene = LevelSceneName(decoded.record->level);
  if (!world.scenes().IndexOf(scene))
    return "made for " + scene + ", which this game does not have";
  if (!LevelContentHash(world, scene).starts_with(decoded.record->contentHash))
    return "made for another version of " + scene;
  return ReplaySession::Refusal(world, OnThisScreen(world, *decoded.record));
}

ShotRecord ReplayCodePage::OnThisScreen(engine::World& world, const ShotRecord& record) {
  // A friend's phone is seldom the size of ours: the code's pulls are laid onto this screen as
  // the solutions' are for the hints (presses where they fall, pulls by the smaller scale). Small
  // differences in aim can change a close shot, so the play that follows is the check.
  const engine::InputSystem& input = engine::InputSystem::Of(world);
  if (input.screenWidth() == record.screenWidth && input.screenHeight() == record.screenHeight)
    return record;
  return hints::RecordOnScreen(record, input.screenWidth(), input.screenHeight());
}

void ReplayCodePage::Start() {
  if (!started.pending) return;
  started.pending = false;
  if (ReplaySession::LastEnd() != ReplayEnd::NotWon) return;
  Open();
  const std::string scene = LevelSceneName(started.level);
  ShowReason("does not win " + scene + ": the ball missed on " +
             (started.throws == 1 ? std::string("its only throw")
                                  : "all " + std::to_string(started.throws) + " throws"));
}

void ReplayCodePage::Update() {
  if (panel && panel->activeInHierarchy() && engine::InputSystem::Of(world()).backPressed())
    Close();
}

void ReplayCodePage::Open() {
  if (panel) panel->SetActive(true);
  if (codeText) codeText->text = std::string(kHint);
  ShowReason("");
}

void ReplayCodePage::Close() {
  if (panel) panel->SetActive(false);
}

void ReplayCodePage::PasteAndPlay() {
  const std::string code = Trimmed(engine::Clipboard::Text());
  if (codeText) codeText->text = code.empty() ? std::string(kHint) : Shortened(code);
  if (code.empty()) {
    ShowReason("the clipboard holds no code");
    return;
  }
  if (const std::string why = Refusal(world(), code); !why.empty()) {
    ShowReason(why);
    return;
  }
  const ShotRecord record = OnThisScreen(world(), *DecodeReplayCode(code).record);
  started = {true, record.level, record.throws.size()};
  ReplaySession::Start(world(), record, ReplayKind::Code);
}

void ReplayCodePage::ShowReason(const std::string& why) {
  if (!why.empty()) engine::Log::Info("replay code refused: " + why);
  if (reason) reason->text = why.empty() ? "" : "Refused: " + why;
}

}  // namespace game
