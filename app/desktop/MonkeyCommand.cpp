// tavolani monkey: runs the stream on the offscreen driver with the options the command line read
// (app/Commands.cpp) and prints the figures, or the first failure with the events before it (exit
// status 1).
#include <cstdlib>
#include <iostream>

#include "app/Commands.h"
#include "app/desktop/Monkey.h"

int RunMonkey(const CommandLine& cl) {
  MonkeyOptions options;
  if (cl.seed) options.seed = *cl.seed;
  options.settingsPath = cl.settingsFile;
  if (cl.events > 0) options.events = cl.events;
  if (cl.tail > 0) options.tail = cl.tail;
  if (cl.everyEvent) options.everyEvent = &std::cout;
  // The stream is the same for the same seed: no configuration is fetched from the network.
  unsetenv("TAVOLANI_REMOTE_CONFIG_URL");
  const MonkeyResult result = PlayMonkey(options);
  WriteMonkeyReport(options, result, std::cout);
  return result.failed ? 1 : 0;
}
