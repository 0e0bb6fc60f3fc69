// Command line of the game: opens the desktop front end, or runs one of the headless commands.
#include <iostream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "app/Commands.h"
#include "platform/Log.h"
#include "platform/net/HttpGet.h"
#include "services/OpenAddress.h"

// Sorts the command line in one pass and hands over to a single command. Common options go
// straight into a CommandLine, the first bare word becomes the command, and what is left is
// collected in cl.args for that command's own parser. simulate receives cl.args as they are, while
// the desktop commands have them read by ParseDesktopOptions before they run. A bad option or an
// unknown command leaves through Reject, so no command starts on a half-read line.
static void PrintHelp() {
  std::cout << "tavolani " << tav::build::kVersion << " - a race board game for two to four sides\n\n"
            << "usage: tavolani [options] [command [command options]]\n\n"
            << "commands:\n"
            << "  (none)        open the game in a window; with no display, play one match against the\n"
            << "                computer offscreen and write its end to --out F.png\n"
            << "                (tavolani-match-end.png)\n"
            << "  simulate      play whole matches headless: --matches N --sides 2|3|4 --mode cpu|local\n"
            << "                --seed S [--engine core|scene] [--jobs N] [--levels L,L,..] [--check]\n"
            << "                [--trace FILE]\n"
            << "                core (the default) plays on the rules core alone, over N threads (default:\n"
            << "                the machine's cores); scene plays the whole app through its taps and\n"
            << "                screens, always on one thread. Both print the same for the same seed.\n"
            << "                --levels easy|normal|hard|person for each seat in play: the computer\n"
            << "                plays each seat at its level, person the simulated person.\n"
            << "  screenshot    render a screen offscreen: --out F.png [--size WxH] --screen\n"
            << "                menu|computer|local|turn|match|winner|settings|rules|leave|strip|choice|\n"
            << "                hint|resume|pictures|stats|stats-reset (--size: the window in pixels,\n"
            << "                from 360x640; 480x854 by default)\n"
            << "  dev-grid      the board grid generator (a developers' layout aid); with --out F.png\n"
            << "                it is rendered offscreen instead of shown in a window\n"
            << "  monkey        a seeded stream of random input into the game, offscreen on a virtual clock,\n"
            << "                checked after every event: [--seed S] [--events N] [--tail N] [--every-event];\n"
            << "                a failure prints its event number and the events before it (exit 1)\n\n"
            << "options:\n"
            << "  --help, --version\n"
            << "  --settings-file PATH     where settings are kept (also $TAVOLANI_SETTINGS)\n"
            << "  --remote-config-url URL  remote configuration endpoint (also $TAVOLANI_REMOTE_CONFIG_URL)\n"
            << "  --seed S                 seed of the random source\n"
            << "  --verbose                show the game's whole log on the terminal, not only the errors\n"
            << "                           you can act on (it is always written to "
            << (tav::FileSink::DefaultPath().empty() ? std::string("$XDG_STATE_HOME/tavolani/tavolani.log")
                                                     : tav::FileSink::DefaultPath())
            << ")\n";
}

int main(int argc, char** argv) {
  CommandLine cl;
  std::string command;
  bool haveCommand = false;
  // Empty means no problem: the option readers and parsers return a message on failure and an
  // empty string on success.
  std::string problem;
  // The common options, taken before and after the command name; simulate reads its own --seed.
  const std::vector<Option> common = {
      {"--settings-file", "PATH",
       [&](const std::string& v) {
         cl.settingsFile = v;
         return v.empty() ? std::string("--settings-file needs a path") : std::string();
       }},
      {"--remote-config-url", "URL",
       [&](const std::string& v) {
         cl.remoteConfigUrl = v;
         // An empty address is accepted here, unlike an empty settings path above. Other text must
         // be fetchable, and it is echoed only through LogSafe.
         return v.empty() || tav::net::IsFetchableAddress(v)
                    ? std::string()
                    : "--remote-config-url: '" + LogSafe(v) + "' is not an http or https address";
       }},
      {"--seed", "S",
       [&](const std::string& v) {
         uint64_t s = 0;
         std::string p = ReadWholeNumber("--seed", v, 0, ~0ull, s);
         // Set only after a clean read, so that an absent seed stays distinguishable from seed 0:
         // RunMonkey tests cl.seed and otherwise keeps its default of 1.
         if (p.empty()) cl.seed = s;
         return p;
       }},
      {"--verbose", "", [&](const std::string&) {
         cl.verbose = true;
         return std::string();
       }},
  };
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    }
    if (a == "--version") {
      std::cout << "tavolani " << tav::build::kVersion << "\n";
      return 0;
    }
    // Without an equals sign find gives npos and the whole argument is the name; "--seed=5" gives
    // "--seed".
    const std::string name = a.substr(0, a.find('='));
    const Option* option = nullptr;
    // Position matters for the seed: "--seed 5 simulate" sets cl.seed, but in "simulate --seed 5"
    // no option matches and both words go on to cl.args. The pointer stays valid because common
    // outlives the loop.
    for (const Option& o : common)
      if (o.name == name && !(haveCommand && command == "simulate" && name == "--seed")) option = &o;
    if (option) {
      // The common table reads this one option (and its value, when it has one).
      std::vector<std::string> one = {a};
      // The value may be joined by an equals sign or be the next argument, which is then consumed
      // here so that the loop does not take it for a command. When nothing follows, the name is
      // passed on alone.
      if (!option->value.empty() && a.find('=') == std::string::npos && i + 1 < args.size()) one.push_back(args[++i]);
      if (problem = ParseOptions(one, {*option}); !problem.empty()) return Reject(command, problem);
    } else if (!haveCommand && !a.empty() && a[0] != '-') {
      // Only the first bare word gets here; later ones fall through to cl.args.
      command = a;
      haveCommand = true;
    } else {
      cl.args.push_back(a);
      // Before a command name, an option with a value is play's: its value is no command name.
      if (!haveCommand && a.find('=') == std::string::npos && i + 1 < args.size()) {
        // The table is built over a throwaway CommandLine because only its names and value marks
        // are wanted; ParseDesktopOptions does the real reading later. In "--out F.png", for a
        // listed --out, F.png is moved to cl.args together with its option instead of being taken
        // as the command.
        CommandLine scratch;
        for (const Option& o : DesktopCommandOptions("", scratch))
          if (o.name == a && !o.value.empty()) cl.args.push_back(args[++i]);
      }
    }
  }

  // Dispatched ahead of the desktop parsing and the SDL switch, so it also works in a build
  // without a front end.
  if (command == "simulate") return RunSimulate(cl);
  if (command != "" && command != "screenshot" && command != "dev-grid" && command != "monkey")
    return Reject("", "unknown command '" + LogSafe(command) + "'");
  // Runs in both kinds of build, so a mistyped option is reported before the message that there is
  // no front end.
  if (problem = ParseDesktopOptions(command, cl); !problem.empty()) return Reject(command, problem);
#ifdef TAV_HAVE_SDL
  if (command.empty()) return RunPlay(cl);
  if (command == "screenshot") return RunScreenshot(cl);
  if (command == "monkey") return RunMonkey(cl);
  // Only dev-grid can reach this line, since the check above has turned away unknown names. A new
  // desktop command needs adding both there and here.
  return RunDevGrid(cl);
#else
  std::cerr << "tavolani: this build has no desktop front end (it was configured with TAV_WITH_SDL=OFF), so "
            << (command.empty() ? std::string("it cannot open the game") : "'" + LogSafe(command) + "' is not available")
            << "; 'tavolani simulate' works\n";
  return 1;
#endif
}
