// tavolani simulate: reads the command's options and plays the matches (see Simulator.h).
#include <algorithm>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/Commands.h"
#include "app/sim/Simulator.h"

// Fills a SimOptions from the arguments, opens the trace file if one is named, and returns the
// status of RunSimulation. Each table row stores its value and returns a problem text, empty when
// the value is accepted. A problem in the options ends the command before the trace file is
// touched or a match is played.
int RunSimulate(const CommandLine& cl) {
  SimOptions options;
  // hardware_concurrency may return 0 when the number is unknown, hence at least one job.
  options.jobs = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  if (cl.seed) options.seed = *cl.seed;
  std::string tracePath;
  std::optional<std::string> levels;
  // Scratch shared by the number rows; each copies it into its own option straight away.
  uint64_t v = 0;
  // One row for each option of the command.
  const std::vector<Option> table = {
      {"--matches", "N",
       [&](const std::string& s) {
         std::string p = ReadWholeNumber("--matches", s, 1, 100000000, v);
         options.matches = static_cast<int32_t>(v);
         return p;
       }},
      {"--sides", "2|3|4",
       [&](const std::string& s) {
         std::string p = ReadWholeNumber("--sides", s, 2, 4, v);
         options.sides = static_cast<int32_t>(v);
         return p;
       }},
      {"--mode", "cpu|local",
       [&](const std::string& s) {
         // Any other word sets local for the moment, but ReadChoice then reports it. The --engine
         // row works the same way.
         options.mode = s == "cpu" ? PlayerModeSelection::cpu : PlayerModeSelection::local;
         return ReadChoice("--mode", s, {"cpu", "local"});
       }},
      {"--seed", "S",
       [&](const std::string& s) {
         std::string p = ReadWholeNumber("--seed", s, 0, ~0ull, v);
         options.seed = v;
         return p;
       }},
      {"--engine", "core|scene",
       [&](const std::string& s) {
         options.engine = s == "scene" ? SimEngine::scene : SimEngine::core;
         return ReadChoice("--engine", s, {"core", "scene"});
       }},
      {"--jobs", "N",
       [&](const std::string& s) {
         std::string p = ReadWholeNumber("--jobs", s, 1, 1024, v);
         options.jobs = static_cast<int32_t>(v);
         return p;
       }},
      {"--levels", "L,L,..",
       [&](const std::string& s) {
         levels = s;
         return s.empty() ? std::string("--levels needs a level for each seat, such as hard,normal,normal,normal")
                          : std::string();
       }},
      {"--check", "",
       [&](const std::string&) {
         options.check = true;
         return std::string();
       }},
      {"--trace", "FILE",
       [&](const std::string& s) {
         tracePath = s;
         return s.empty() ? std::string("--trace needs a file name") : std::string();
       }},
  };
  if (std::string problem = ParseOptions(cl.args, table); !problem.empty()) return Reject("simulate", problem);

  // Read once every option is known: the number of levels depends on --sides.
  if (levels) {
    std::string why;
    if (!ParseLevels(*levels, options.sides, options.levels, why)) return Reject("simulate", why);
  }

  std::ofstream trace;
  if (!tracePath.empty()) {
    // Binary keeps line ends as written on every platform; trunc replaces an older trace.
    trace.open(tracePath, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::cerr << "tavolani simulate: cannot write the trace to " << tracePath << "\n";
      return 2;
    }
    // Only a pointer is kept, so the stream has to outlive RunSimulation.
    options.trace = &trace;
  }
  const int status = RunSimulation(options, std::cout, std::cerr);
  if (trace.is_open()) {
    // Closing writes out what is still buffered, so a full disk may show only here; the destructor
    // would not report it.
    trace.close();
    if (!trace) {
      std::cerr << "tavolani simulate: writing the trace to " << tracePath << " failed\n";
      // A failed run keeps its own status; a good run with a broken trace returns 1.
      return status ? status : 1;
    }
  }
  return status;
}
