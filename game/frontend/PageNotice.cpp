#include "game/frontend/PageNotice.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

void PageNotice::Reflect(engine::TypeBuilder<PageNotice>& t) {
  t.Field("box", &PageNotice::box);
  t.Field("line", &PageNotice::line);
  t.Field("seconds", &PageNotice::seconds);
  t.Operation("Hide", &PageNotice::Hide);
}

void PageNotice::Show(const std::string& text) {
  if (line) line->text = text;
  if (box) box->SetActive(true);
  // A second press while a line is up must not have the first one's timer cut the new line short.
  CancelInvoke();
  Invoke("Hide", seconds);
}

void PageNotice::Hide() {
  if (box) box->SetActive(false);
}

std::string PageNotice::shown() const {
  return box && box->activeInHierarchy() && line ? line->text : std::string();
}

void PageNotice::ShowIn(engine::World& world, const std::string& text) {
  engine::Log::Debug("notice: " + text);
  if (PageNotice* notice = world.FindObjectOfType<PageNotice>()) notice->Show(text);
}

}  // namespace game
