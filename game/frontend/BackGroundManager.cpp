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
  // A UI background scrolls the material its own image draws with. Without one there is nothing
  // of the image's to scroll, so the scene's `rend` (if any) stays in use.
  auto* image = object().GetComponent<engine::UiImage>();
  if (image && image->material) {
    rend = image->material;
    return;
  }
  engine::Log::Warning("BackGroundManager on \"" + object().name +
                       "\": " + (image ? "its UI image has no material" : "no UI image"));
}

void BackGroundManager::Update() {
  offset = static_cast<float>(world().time().time() * scrollSpeed);
  if (rend) rend->SetTextureOffset("_MainTex", {offset, 0});
}

}  // namespace game
