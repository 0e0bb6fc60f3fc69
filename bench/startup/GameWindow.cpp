// The game as `tavolani` opens it in a window (software renderer, settings in the file given as
// the only argument), but on whatever video driver SDL_VIDEODRIVER names, the offscreen one
// included: the start-up benchmark runs it where the game itself would play a headless match.
#include <cstdlib>
#include <string>

#include "app/desktop/DesktopApp.h"

int main(int argc, char** argv) {
  DesktopOptions o;
  o.settingsPath = argc > 1 ? argv[1] : "";
  o.window.software = true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  o.window.offscreen = driver && std::string(driver) == "offscreen";
  DesktopApp app(o);
  if (!app.Ok()) return 1;
  app.Run();
  return 0;
}
