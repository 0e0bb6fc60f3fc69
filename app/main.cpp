// Command line of the game: opens the desktop front end, or runs one of the headless commands.
#include <cstring>
#include <iostream>
#include <string>

#include "BuildSettings.h"

static void PrintHelp() {
  std::cout << "tavolani " << tav::build::kVersion << " - a race board game for two to four sides\n"
            << "usage: tavolani [--help] [--version]\n";
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--version")) {
      std::cout << "tavolani " << tav::build::kVersion << "\n";
      return 0;
    }
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      PrintHelp();
      return 0;
    }
  }
  PrintHelp();
  return 0;
}
