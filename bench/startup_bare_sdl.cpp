// The anchor that scripts/measure-startup holds the game's start-up and memory against: SDL
// alone, started and drawing the way the game does, and nothing else (no pictures, fonts, sound,
// store or scenes). Linked to SDL2 only, so that its start-up also counts only SDL's libraries.
//   bench_startup_bare_sdl offscreen FRAMES   software renderer on a 1280 x 800 RGBA surface
//   bench_startup_bare_sdl window SECONDS     a 1280 x 800 window with the game's renderer choice
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void DrawFrame(SDL_Renderer* renderer, int frame) {
  SDL_SetRenderDrawColor(renderer, 40, 120, 200, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 250, 250, 250, 255);
  const SDL_Rect box{100 + frame % 200, 100, 300, 200};
  SDL_RenderFillRect(renderer, &box);
  SDL_RenderPresent(renderer);
}

int Offscreen(int frames) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 800, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  for (int i = 0; i < frames; ++i) DrawFrame(renderer, i);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return 0;
}

int Window(double seconds) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        1280, 800, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
  for (int i = 0; SDL_GetTicks64() < end; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    DrawFrame(renderer, i);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "offscreen") == 0) return Offscreen(std::atoi(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "window") == 0) return Window(std::atof(argv[2]));
  std::fprintf(stderr, "usage: %s offscreen FRAMES | window SECONDS\n", argv[0]);
  return 2;
}
