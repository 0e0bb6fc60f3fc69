// The game as `tavolani` opens it in a window (software renderer, settings in the file given as
// the first argument), but on whatever video driver SDL_VIDEODRIVER names, the offscreen one
// included: the start-up benchmark runs it where the game itself would play a headless match.
// With --exit-at-first-frame the process ends as soon as its first frame is presented, so that
// instruction counters (callgrind, perf stat) see the start alone. With --save-frames PREFIX the
// first presented frame and the first at full quality are written to PREFIX-first.bmp and
// PREFIX-sharp.bmp (to check that a change to the start leaves what it shows as it was).
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "app/desktop/DesktopApp.h"

int main(int argc, char** argv) {
  DesktopOptions o;
  bool exitAtFirstFrame = false;
  std::string framesPrefix;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exit-at-first-frame") == 0)
      exitAtFirstFrame = true;
    else if (std::strcmp(argv[i], "--save-frames") == 0 && i + 1 < argc)
      framesPrefix = argv[++i];
    else
      o.settingsPath = argv[i];
  }
  o.window.software = true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  o.window.offscreen = driver && std::string(driver) == "offscreen";
  DesktopApp app(o);
  if (!app.Ok()) return 1;
  if (!framesPrefix.empty()) {
    auto told = app.Front().presented;
    SDL_Window* window = app.Front().Window();
    app.Front().presented = [told, window, framesPrefix, first = true](bool sharp) mutable {
      if (told) told(sharp);
      // The software renderer presents into the window's surface, which holds the frame now.
      SDL_Surface* shown = SDL_GetWindowSurface(window);
      if (first && shown) SDL_SaveBMP(shown, (framesPrefix + "-first.bmp").c_str());
      first = false;
      if (sharp) {
        if (shown) SDL_SaveBMP(shown, (framesPrefix + "-sharp.bmp").c_str());
        std::_Exit(0);
      }
    };
  }
  if (exitAtFirstFrame) {
    auto told = app.Front().presented;
    app.Front().presented = [told](bool sharp) {
      if (told) told(sharp);
      std::_Exit(0);
    };
  }
  app.Run();
  return 0;
}
