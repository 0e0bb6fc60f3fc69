// tavolani simulate: reads the command's options and plays the matches (see Simulator.h).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include "app/Commands.h"
#include "app/sim/Simulator.h"

namespace {
int Usage(const std::string& why) {
  std::cerr << "tavolani simulate: " << why << "\n"
            << "usage: tavolani simulate --matches N --sides 2|3|4 --mode cpu|local --seed S [--engine core|scene] [--jobs N] [--levels L,L,..] [--check] [--trace FILE]\n";
  return 2;
}

// A whole decimal number within [lo, hi], nothing else.
bool ParseNumber(const std::string& text, unsigned long long lo, unsigned long long hi, unsigned long long& out) {
  if (text.empty() || text.size() > 20) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  errno = 0;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

int RunSimulate(const CommandLine& cl) {
  SimOptions options;
  options.jobs = static_cast<int32_t>(std::max(1u, std::thread::hardware_concurrency()));
  if (cl.seed) options.seed = *cl.seed;
  std::string tracePath;
  std::optional<std::string> levels;
  const std::vector<std::string>& a = cl.args;
  for (size_t i = 0; i < a.size(); ++i) {
    const std::string& arg = a[i];
    auto value = [&]() -> const std::string* { return i + 1 < a.size() ? &a[++i] : nullptr; };
    unsigned long long v = 0;
    if (arg == "--matches") {
      const std::string* s = value();
      if (!s || !ParseNumber(*s, 1, 100000000, v)) return Usage("--matches needs a whole number from 1");
      options.matches = static_cast<int32_t>(v);
    } else if (arg == "--sides") {
      const std::string* s = value();
      if (!s || !ParseNumber(*s, 2, 4, v)) return Usage("--sides is 2, 3 or 4");
      options.sides = static_cast<int32_t>(v);
    } else if (arg == "--mode") {
      const std::string* s = value();
      if (s && *s == "cpu")
        options.mode = PlayerModeSelection::cpu;
      else if (s && *s == "local")
        options.mode = PlayerModeSelection::local;
      else
        return Usage("--mode is cpu or local");
    } else if (arg == "--seed") {
      const std::string* s = value();
      if (!s || !ParseNumber(*s, 0, ~0ull, v)) return Usage("--seed needs a whole number");
      options.seed = v;
    } else if (arg == "--engine") {
      const std::string* s = value();
      if (s && *s == "core")
        options.engine = SimEngine::core;
      else if (s && *s == "scene")
        options.engine = SimEngine::scene;
      else
        return Usage("--engine is core or scene");
    } else if (arg == "--jobs") {
      const std::string* s = value();
      if (!s || !ParseNumber(*s, 1, 1024, v)) return Usage("--jobs needs a whole number from 1 to 1024");
      options.jobs = static_cast<int32_t>(v);
    } else if (arg == "--levels") {
      const std::string* s = value();
      if (!s) return Usage("--levels needs a level for each seat, such as hard,normal,normal,normal");
      levels = *s;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--trace") {
      const std::string* s = value();
      if (!s || s->empty()) return Usage("--trace needs a file name");
      tracePath = *s;
    } else {
      return Usage("unknown option '" + arg + "'");
    }
  }

  // Read once every option is known: the number of levels depends on --sides.
  if (levels) {
    std::string why;
    if (!ParseLevels(*levels, options.sides, options.levels, why)) return Usage(why);
  }

  std::ofstream trace;
  if (!tracePath.empty()) {
    trace.open(tracePath, std::ios::binary | std::ios::trunc);
    if (!trace) {
      std::cerr << "tavolani simulate: cannot write the trace to " << tracePath << "\n";
      return 2;
    }
    options.trace = &trace;
  }
  const int status = RunSimulation(options, std::cout, std::cerr);
  if (trace.is_open()) {
    trace.close();
    if (!trace) {
      std::cerr << "tavolani simulate: writing the trace to " << tracePath << " failed\n";
      return status ? status : 1;
    }
  }
  return status;
}
