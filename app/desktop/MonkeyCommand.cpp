// tavolani monkey: reads the command's options, runs the stream on the offscreen driver and prints
// the figures, or the first failure with the events before it (exit status 1).
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Commands.h"
#include "app/desktop/Monkey.h"

namespace {
int Usage(const std::string& why) {
  std::cerr << "tavolani monkey: " << why << "\n"
            << "usage: tavolani monkey [--seed S] [--events N] [--tail N] [--every-event]\n";
  return 2;
}

bool ParseCount(const std::string& text, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

int RunMonkey(const CommandLine& cl) {
  MonkeyOptions options;
  if (cl.seed) options.seed = *cl.seed;
  options.settingsPath = cl.settingsFile;
  const std::vector<std::string>& a = cl.args;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& arg = a[i];
    unsigned long long v = 0;
    if (arg == "--events") {
      if (i + 1 >= a.size() || !ParseCount(a[++i], 1, 1000000000000ull, v))
        return Usage("--events needs a whole number from 1");
      options.events = static_cast<int64_t>(v);
    } else if (arg == "--tail") {
      if (i + 1 >= a.size() || !ParseCount(a[++i], 1, 100000, v)) return Usage("--tail needs a whole number from 1");
      options.tail = static_cast<int>(v);
    } else if (arg == "--every-event") {
      options.everyEvent = &std::cout;
    } else {
      return Usage("unknown option '" + arg + "'");
    }
  }
  // The stream is the same for the same seed: no configuration is fetched from the network.
  unsetenv("TAVOLANI_REMOTE_CONFIG_URL");
  const MonkeyResult result = PlayMonkey(options);
  WriteMonkeyReport(options, result, std::cout);
  return result.failed ? 1 : 0;
}
