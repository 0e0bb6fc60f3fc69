// The commands of the tavolani program and the reading of their options. main() reads the common
// options and hands the rest over; each command reads its own options from a table, so a new
// option is one more row. Whatever a table does not know is refused with one line and status 2.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::vector<std::string> args;  // what follows the command name, less the common options
  std::string settingsFile;       // --settings-file
  std::string remoteConfigUrl;    // --remote-config-url
  std::optional<uint64_t> seed;   // --seed
  bool verbose = false;           // --verbose
  // Read by ParseDesktopOptions for play, screenshot, dev-grid and monkey.
  std::string out;     // --out
  std::string screen;  // --screen
  int width = 0, height = 0;  // screenshot's --size WxH; 0: the default window
  int64_t events = 0;         // monkey's --events; 0: its default
  int tail = 0;               // monkey's --tail; 0: its default
  bool everyEvent = false;    // monkey's --every-event
};

// The smallest window every screen is laid out for: a window does not shrink below it, so a
// screenshot is not asked for a smaller one.
inline constexpr int kMinWindowWidth = 360, kMinWindowHeight = 640;

// One option of a command. `value` names its value in messages ("N", "FILE"); empty for a flag.
// `take` receives the value (empty for a flag) and returns an empty text when it is good, else one
// line saying what is wrong with it, naming the option.
struct Option {
  std::string name;
  std::string value;
  std::function<std::string(const std::string& value)> take;
};

// Reads "--name value", "--name=value" and flags against the table, in order. Returns the first
// problem as one line ("unknown option '--x'"), or an empty text when every argument was taken.
std::string ParseOptions(const std::vector<std::string>& args, const std::vector<Option>& table);

// Value readers for the tables: empty when good, else the line for the person.
// A whole decimal number within [lo, hi], nothing else.
std::string ReadWholeNumber(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi,
                            uint64_t& out);
// "WxH", whole numbers from minWidth x minHeight to max x max.
std::string ReadSize(const std::string& option, const std::string& text, int minWidth, int minHeight, int max,
                     int& width, int& height);
std::string ReadChoice(const std::string& option, const std::string& text, const std::vector<std::string>& choices);
// A file that can be made: not empty, not a folder, in a folder that exists and may be written.
std::string CheckOutputFile(const std::string& option, const std::string& path);

// Prints "tavolani COMMAND: PROBLEM (see tavolani --help)" on the error stream; returns 2.
int Reject(const std::string& command, const std::string& problem);

// The options of the desktop commands ("" for play, "screenshot", "dev-grid", "monkey"), which read into cl;
// empty for another command. Known in every build, so that a build without the front end still
// refuses bad options.
std::vector<Option> DesktopCommandOptions(const std::string& command, CommandLine& cl);
// Reads cl.args with DesktopCommandOptions into cl; returns the problem, or an empty text.
std::string ParseDesktopOptions(const std::string& command, CommandLine& cl);
// The screens that `screenshot --screen` can draw.
const std::vector<std::string>& ScreenshotScreens();

int RunSimulate(const CommandLine& cl);    // tavolani simulate ...
// Desktop commands; built only with SDL.
int RunPlay(const CommandLine& cl);        // tavolani (no command)
int RunScreenshot(const CommandLine& cl);  // tavolani screenshot ...
int RunDevGrid(const CommandLine& cl);     // tavolani dev-grid
int RunMonkey(const CommandLine& cl);      // tavolani monkey ...
