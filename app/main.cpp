// Command line of the game: opens the desktop front end, or runs one of the headless commands.
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "BuildSettings.h"
#include "app/Commands.h"

static void PrintHelp() {
  std::cout << "tavolani " << tav::build::kVersion << " - a race board game for two to four sides\n\n"
            << "usage: tavolani [options] [command [command options]]\n\n"
            << "commands:\n"
            << "  (none)        open the game in a window\n"
            << "  simulate      play whole matches headless: --matches N --sides 2|3|4 --mode cpu|local\n"
            << "                --seed S [--engine core|scene] [--jobs N] [--levels L,L,..] [--check]\n"
            << "                [--trace FILE]\n"
            << "                core (the default) plays on the rules core alone, over N threads (default:\n"
            << "                the machine's cores); scene plays the whole app through its taps and\n"
            << "                screens, always on one thread. Both print the same for the same seed.\n"
            << "                --levels easy|normal|hard|person for each seat in play (core only): the\n"
            << "                computer plays each seat at its level, person the simulated person.\n"
            << "  screenshot    render a screen offscreen: --out F.png --screen\n"
            << "                menu|computer|local|turn|match|winner|settings|rules|leave|strip|choice\n"
            << "  dev-grid      the board grid generator (a developers' layout aid); with --out F.png\n"
            << "                it is rendered offscreen instead of shown in a window\n\n"
            << "options:\n"
            << "  --help, --version\n"
            << "  --settings-file PATH     where settings are kept (also $TAVOLANI_SETTINGS)\n"
            << "  --remote-config-url URL  remote configuration endpoint (also $TAVOLANI_REMOTE_CONFIG_URL)\n"
            << "  --seed S                 seed of the random source\n";
}

int main(int argc, char** argv) {
  CommandLine cl;
  std::string command;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "tavolani: " << name << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    if (command.empty() && (a == "--version")) {
      std::cout << "tavolani " << tav::build::kVersion << "\n";
      return 0;
    }
    if (command.empty() && (a == "--help" || a == "-h")) {
      PrintHelp();
      return 0;
    }
    if (a == "--settings-file") {
      cl.settingsFile = value("--settings-file");
    } else if (a == "--remote-config-url") {
      cl.remoteConfigUrl = value("--remote-config-url");
    } else if (a == "--seed" && command != "simulate") {
      cl.seed = std::strtoull(value("--seed").c_str(), nullptr, 10);
    } else if (command.empty() && !a.empty() && a[0] != '-') {
      command = a;
    } else {
      cl.args.push_back(a);
    }
  }
  if (command == "simulate") return RunSimulate(cl);
#ifdef TAV_HAVE_SDL
  if (command.empty()) return RunPlay(cl);
  if (command == "screenshot") return RunScreenshot(cl);
  if (command == "dev-grid") return RunDevGrid(cl);
#else
  if (command.empty()) {
    std::cout << "tavolani " << tav::build::kVersion << ": built without the desktop front end\n";
    return 0;
  }
#endif
  std::cerr << "tavolani: unknown command '" << command << "' (see tavolani --help)\n";
  return 2;
}
