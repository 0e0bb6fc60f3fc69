// The yardstick of the start-up benchmark: a bare SDL2 program that opens a window the way the game
// does (same hints, size, flags and software renderer), presents one cleared frame, says so on the
// descriptor named by TAVOLANI_FIRST_FRAME_FD, and then waits for the window to close (or, with
// --exit-at-first-frame, ends there, for instruction counters).
#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 854,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 15, 20, 36, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  if (const char* fd = std::getenv("TAVOLANI_FIRST_FRAME_FD"); fd && *fd) {
    const int n = std::atoi(fd);
    if (write(n, "fs", 2) != 2) return 1;  // its first frame is its finished one
    close(n);
  }
  if (argc > 1 && std::strcmp(argv[1], "--exit-at-first-frame") == 0) std::_Exit(0);
  SDL_Event e;
  while (SDL_WaitEvent(&e))
    if (e.type == SDL_QUIT) break;
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
