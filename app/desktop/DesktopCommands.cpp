// Desktop commands: placeholder until the front end lands.
#include <iostream>

#include "app/Commands.h"

int RunPlay(const CommandLine&) {
  std::cout << "tavolani: the desktop front end is not built yet\n";
  return 0;
}
int RunScreenshot(const CommandLine&) { return 2; }
int RunDevGrid(const CommandLine&) { return 2; }
