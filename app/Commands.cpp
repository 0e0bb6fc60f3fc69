// Reading the options of the commands from their tables.
#include "app/Commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "services/OpenAddress.h"

namespace {
// Appended piece by piece: "'" + a temporary string makes GCC 12 at -O3 report a false -Wrestrict
// inside the library (GCC bug 105329).
std::string Quoted(const std::string& text) {
  std::string out(1, '\'');
  out += LogSafe(text, 120);
  out += '\'';
  return out;
}
}  // namespace

// Walks the arguments once, handing each value to its row's take at once, so options read before a
// bad one have already had their effect. A repeated option runs take again.
std::string ParseOptions(const std::vector<std::string>& args, const std::vector<Option>& table) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') return "unexpected argument " + Quoted(arg);
    // Only the first '=' splits: "--out=a=b.png" gives the name "--out" and the value "a=b.png".
    // Without one, substr(0, npos) keeps the whole argument as the name.
    const size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    const Option* option = nullptr;
    for (const Option& o : table)
      if (o.name == name) option = &o;
    if (!option) return "unknown option " + Quoted(name);
    std::string value;
    // An empty value name marks a flag, so even "--every-event=" is refused.
    if (option->value.empty()) {
      if (eq != std::string::npos) return option->name + " takes no value";
    } else if (eq != std::string::npos) {
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is the value whatever it looks like: "--out --size" makes "--size" the
      // file name. The increment keeps the loop from reading it again as an option.
      value = args[++i];
    } else {
      return option->name + " needs a value (" + option->value + ")";
    }
    if (std::string problem = option->take(value); !problem.empty()) return problem;
  }
  return {};
}

// Writes out only on success; after a problem the caller's variable keeps what it held.
std::string ReadWholeNumber(const std::string& option, const std::string& text, uint64_t lo, uint64_t hi,
                            uint64_t& out) {
  std::string problem = option + ": " + Quoted(text) + " is not a whole number";
  if (lo > 0 || hi < ~0ull) problem += " from " + std::to_string(lo) + " to " + std::to_string(hi);
  // The largest 64-bit value, 18446744073709551615, has 20 digits. Leading zeros count towards the
  // length too.
  if (text.empty() || text.size() > 20) return problem;
  // strtoull alone would accept leading spaces and a sign, and would wrap "-1" round to a huge
  // number.
  for (char c : text)
    if (c < '0' || c > '9') return problem;
  // strtoull sets errno on overflow but does not clear it on success, so an old error would look
  // like a new one. 99999999999999999999 passes the length test and is caught this way.
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return problem;
  out = v;
  return {};
}

// Reads both halves with ReadWholeNumber but drops its messages for one that shows the whole
// format. Width and height change only when both are good.
std::string ReadSize(const std::string& option, const std::string& text, int minWidth, int minHeight, int max,
                     int& width, int& height) {
  const std::string problem = option + ": " + Quoted(text) + " is not WIDTHxHEIGHT from " + std::to_string(minWidth) +
                              "x" + std::to_string(minHeight) + " to " + std::to_string(max) + "x" +
                              std::to_string(max);
  // "800x600x2" splits into "800" and "600x2", and the second half then fails the digit test;
  // "x600" fails on its empty width.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return problem;
  uint64_t w = 0, h = 0;
  const auto top = static_cast<uint64_t>(max);
  if (!ReadWholeNumber(option, text.substr(0, x), static_cast<uint64_t>(minWidth), top, w).empty() ||
      !ReadWholeNumber(option, text.substr(x + 1), static_cast<uint64_t>(minHeight), top, h).empty())
    return problem;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return {};
}

// The match is exact, including case. The list for the message grows during the search and is used
// only when nothing matched.
std::string ReadChoice(const std::string& option, const std::string& text, const std::vector<std::string>& choices) {
  std::string all;
  for (const std::string& c : choices) {
    if (c == text) return {};
    all += (all.empty() ? "" : ", ") + c;
  }
  return option + ": " + Quoted(text) + " is not one of " + all;
}

// Only asks the file system and creates nothing, so a name that passes can still fail when the
// file is written.
std::string CheckOutputFile(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  if (path.empty()) return option + " needs a file name";
  const std::string cannot = option + ": cannot write " + Quoted(path) + ": ";
  // With an error code these queries return false on failure instead of throwing.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return cannot + "it is a folder";
  fs::path folder = fs::path(path).parent_path();
  // A bare name such as "match.png" has an empty parent path, which stands for the current folder.
  if (folder.empty()) folder = ".";
  if (!fs::exists(folder, ec)) return cannot + "the folder " + Quoted(folder.string()) + " does not exist";
  if (!fs::is_directory(folder, ec)) return cannot + Quoted(folder.string()) + " is not a folder";
  if (access(folder.c_str(), W_OK) != 0) return cannot + std::strerror(errno);
  return {};
}

// An empty command, which is play, leaves out the space as well, giving "tavolani: PROBLEM".
int Reject(const std::string& command, const std::string& problem) {
  std::cerr << "tavolani" << (command.empty() ? "" : " ") << command << ": " << problem
            << " (see tavolani --help)\n";
  return 2;
}

const std::vector<std::string>& ScreenshotScreens() {
  static const std::vector<std::string> screens = {"menu",     "computer", "local",  "turn",   "match",
                                                   "winner",   "settings", "rules",  "leave",  "strip",
                                                   "choice",   "hint",     "resume", "pictures", "stats",
                                                   "stats-reset"};
  return screens;
}

// The take functions hold cl by reference, so the table must not outlive it. Those for --out and
// --screen store the value before checking it, so after a problem cl may hold a refused value.
std::vector<Option> DesktopCommandOptions(const std::string& command, CommandLine& cl) {
  const Option out{"--out", "FILE", [&cl](const std::string& v) {
                     cl.out = v;
                     return CheckOutputFile("--out", v);
                   }};
  const Option screen{"--screen", "NAME", [&cl](const std::string& v) {
                        cl.screen = v;
                        return ReadChoice("--screen", v, ScreenshotScreens());
                      }};
  // From the smallest window up to what the picture cache can hold.
  const Option size{"--size", "WxH", [&cl](const std::string& v) {
                      return ReadSize("--size", v, kMinWindowWidth, kMinWindowHeight, 8192, cl.width, cl.height);
                    }};
  // Play's --out names the picture of the match played when there is no display.
  if (command.empty() || command == "dev-grid") return {out};
  if (command == "screenshot") return {out, screen, size};
  if (command == "monkey") {
    const Option events{"--events", "N", [&cl](const std::string& v) {
                          uint64_t n = 0;
                          std::string p = ReadWholeNumber("--events", v, 1, 1000000000000ull, n);
                          // A refused text leaves n at 0, which cl.events reads as its default;
                          // the upper limit fits int64_t.
                          cl.events = static_cast<int64_t>(n);
                          return p;
                        }};
    const Option tail{"--tail", "N", [&cl](const std::string& v) {
                        uint64_t n = 0;
                        std::string p = ReadWholeNumber("--tail", v, 1, 100000, n);
                        cl.tail = static_cast<int>(n);
                        return p;
                      }};
    const Option everyEvent{"--every-event", "", [&cl](const std::string&) {
                              cl.everyEvent = true;
                              return std::string();
                            }};
    return {events, tail, everyEvent};
  }
  // With an empty table ParseOptions refuses whatever argument it is given.
  return {};
}

std::string ParseDesktopOptions(const std::string& command, CommandLine& cl) {
  if (std::string problem = ParseOptions(cl.args, DesktopCommandOptions(command, cl)); !problem.empty()) return problem;
  // Needs and defaults are settled after the whole table is read, as a take sees only its own
  // value. ReadChoice refuses an empty name, so an empty screen here means --screen was not given.
  if (command == "screenshot") {
    if (cl.out.empty()) return "--out F.png is needed";
    if (cl.screen.empty()) cl.screen = "menu";
  }
  return {};
}
