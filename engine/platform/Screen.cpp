#include "engine/platform/Screen.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"

namespace engine {
namespace {

struct State {
  int width = 1280, height = 800;
  bool awake = false;
};

State& Current() {
  static State state = [] {
    StaticState::OnReset([] { Current() = State{}; });
    return State{};
  }();
  return state;
}

}  // namespace

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Warning("Ignored a screen size of " + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels");
    return;
  }
  Current().width = width;
  Current().height = height;
}

int Screen::width() { return Current().width; }

int Screen::height() { return Current().height; }

void Screen::KeepScreenAwake(bool awake) {
  // SDL already keeps the screen awake once its video is up (and ignores both calls before):
  // false hands the choice back to the system's own settings.
  if (awake)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
  Current().awake = awake;
}

bool Screen::keepsAwake() { return Current().awake; }

}  // namespace engine
