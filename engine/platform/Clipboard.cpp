/*
 * Keeps the last text that was set in memory and, when the system clipboard is chosen and SDL's
 * video is up, passes it to the desktop as well. Reads follow the same test, so they come either
 * from the desktop or from memory.
 */
#include "engine/platform/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine::Clipboard {
namespace {

std::string kept;  // the clipboard of a run without a desktop
bool useSystem = false;

const bool kStaticReset = [] {
  StaticState::OnReset([] {
    kept.clear();
    useSystem = false;
  });
  return true;
}();

bool SystemClipboard() { return useSystem && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

void UseSystem(bool system) { useSystem = system; }

void SetText(std::string_view text) {
  kept = std::string(text);
  Log::Info("clipboard: " + kept);
  if (SystemClipboard() && SDL_SetClipboardText(kept.c_str()) != 0)
    Log::Warning(std::string("clipboard: cannot copy: ") + SDL_GetError());
}

std::string Text() {
  if (!SystemClipboard()) return kept;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL hands out memory of its own allocator, so it is copied first and freed here.
  SDL_free(text);
  return out;
}

}  // namespace engine::Clipboard
