// The commands of the tavolani program. main() reads the common options and hands the rest over.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::vector<std::string> args;  // what follows the command name
  std::string settingsFile;       // --settings-file
  std::string remoteConfigUrl;    // --remote-config-url
  std::optional<uint64_t> seed;   // --seed
};

int RunSimulate(const CommandLine& cl);    // tavolani simulate ...
// Desktop commands; built only with SDL.
int RunPlay(const CommandLine& cl);        // tavolani (no command)
int RunScreenshot(const CommandLine& cl);  // tavolani screenshot ...
int RunDevGrid(const CommandLine& cl);     // tavolani dev-grid
int RunMonkey(const CommandLine& cl);      // tavolani monkey ...
