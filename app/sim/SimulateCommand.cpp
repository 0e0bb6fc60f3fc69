// tavolani simulate: placeholder until the simulator lands.
#include <iostream>

#include "app/Commands.h"

int RunSimulate(const CommandLine&) {
  std::cerr << "tavolani: simulate is not available in this build\n";
  return 2;
}
