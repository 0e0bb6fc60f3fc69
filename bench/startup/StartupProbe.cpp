// Measures programs side by side: for each run, the time from just before a program is started to
// its first presented frame (it writes "f" on the pipe named by TAVOLANI_FIRST_FRAME_FD) and to its
// first frame at full quality ("s"; a first frame may show pictures painted at half size), and its
// resident memory half a second later, then ends it. The programs take turns run by run, so that a
// busy machine slows them alike. Prints one line per program with the medians.
//   tav_startup_probe RUNS LABEL PROGRAM [ARGS...] [-- LABEL PROGRAM [ARGS...]]...
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Program {
  std::string label;
  std::vector<char*> argv;
  std::vector<double> ms, sharpMs, rss, peak;
};

double KilobytesOf(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size());
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

// One start of the program; false when it drew no frame within 20 s.
bool RunOnce(Program& p) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  const auto t0 = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // The programs' own output is not part of the measurement.
    if (int null = open("/dev/null", O_WRONLY); null >= 0) {
      dup2(null, 1);
      dup2(null, 2);
      if (null > 2) close(null);
    }
    setenv("TAVOLANI_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
    execv(p.argv[0], p.argv.data());
    _exit(127);
  }
  close(fds[1]);
  // Reads the notes as they come: "f" then "s", or both at once.
  auto ms = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  double first = -1, sharp = -1;
  while (sharp < 0) {
    pollfd pf{fds[0], POLLIN, 0};
    char notes[8];
    ssize_t n = 0;
    if (poll(&pf, 1, 20000) != 1 || (n = read(fds[0], notes, sizeof notes)) <= 0) break;
    for (ssize_t i = 0; i < n; ++i) {
      if (notes[i] == 'f' && first < 0) first = ms();
      if (notes[i] == 's') sharp = ms();
    }
  }
  close(fds[0]);
  const bool framed = first >= 0 && sharp >= 0;
  if (framed) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    p.ms.push_back(first);
    p.sharpMs.push_back(sharp);
    p.rss.push_back(KilobytesOf(pid, "VmRSS:") / 1024.0);
    p.peak.push_back(KilobytesOf(pid, "VmHWM:") / 1024.0);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return framed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: tav_startup_probe RUNS LABEL PROGRAM [ARGS...] [-- LABEL PROGRAM [ARGS...]]...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<Program> programs(1);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      programs.emplace_back();
      continue;
    }
    if (programs.back().label.empty())
      programs.back().label = argv[i];
    else
      programs.back().argv.push_back(argv[i]);
  }
  for (Program& p : programs) {
    if (p.argv.empty()) {
      std::fprintf(stderr, "tav_startup_probe: %s names no program\n", p.label.c_str());
      return 2;
    }
    p.argv.push_back(nullptr);
  }
  for (int run = 0; run < runs; ++run)
    for (Program& p : programs)
      if (!RunOnce(p)) {
        std::fprintf(stderr, "tav_startup_probe: %s drew no frame\n", p.argv[0]);
        return 1;
      }
  for (const Program& p : programs)
    std::printf("%-20s first frame %6.1f ms (fastest %5.1f)  at full quality %6.1f ms  resident %5.1f MB (peak %5.1f)\n",
                p.label.c_str(), Median(p.ms), *std::min_element(p.ms.begin(), p.ms.end()), Median(p.sharpMs),
                Median(p.rss), Median(p.peak));
  return 0;
}
