// The game as `tavolani` opens it in a window (software renderer, settings in the file given as
// the first argument), but on whatever video driver SDL_VIDEODRIVER names, the offscreen one
// included: the start-up benchmark runs it where the game itself would play a headless match.
// With --exit-at-first-frame the process ends as soon as its first frame is presented, so that
// instruction counters (callgrind, perf stat) see the start alone.
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/desktop/DesktopApp.h"

int main(int argc, char** argv) {
  DesktopOptions o;
  bool exitAtFirstFrame = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--exit-at-first-frame") == 0)
      exitAtFirstFrame = true;
    else
      o.settingsPath = argv[i];
  }
  o.window.software = true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  o.window.offscreen = driver && std::string(driver) == "offscreen";
  DesktopApp app(o);
  if (!app.Ok()) return 1;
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
