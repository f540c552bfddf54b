#include "game/frontend/BackGroundManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"

namespace game {

void BackGroundManager::Reflect(engine::TypeBuilder<BackGroundManager>& t) {
  t.Field("scrollSpeed", &BackGroundManager::scrollSpeed);
  t.Field("rend", &BackGroundManager::rend);
  t.Field("isUiImage", &BackGroundManager::isUiImage);
}

void BackGroundManager::Start() {
  if (!isUiImage) return;
  // Our UI images draw a sprite and carry no material to scroll, so the scene's `rend` stays in
  // use; a scene that scrolls a UI background names that background's material there.
  if (!object().GetComponent<engine::UiImage>())
    engine::Log::Warning("BackGroundManager on \"" + object().name + "\": no UI image");
}

void BackGroundManager::Update() {
  offset = static_cast<float>(world().time().time() * scrollSpeed);
  if (rend) rend->SetTextureOffset("_MainTex", {offset, 0});
}

}  // namespace game
