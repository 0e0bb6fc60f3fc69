// The saved match on the system's temporary folder's disk: what a turn's start costs (the save
// written, flushed and renamed under its lock), what a start finding one costs (read under the lock,
// checked whole), and the text form alone. Four sides against the computer, mid-match.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Driver.h"
#include "core/SavedMatch.h"
#include "platform/Random.h"
#include "shell/MatchSaveFile.h"

namespace {

struct Dice {
  core::Random random{7};
  int Die() { return random.Range(1, 7); }
};
struct Person {
  int ChooseToken(int) { return 0; }
  int ChooseDie() { return 0; }
};

// A four-side match against the computer at the start of its 60th turn, as a save.
core::SavedMatch MidMatch() {
  core::Match m = core::LayOut(4, true);
  core::Events ev;
  Dice dice;
  Person person;
  int turns = 0;
  core::Next next = core::Next::TurnStep;
  for (;;) {
    core::PlayFrom(m, ev, next, dice, person, core::NoSink{}, [](const core::Match&) { return true; });
    next = core::WinnerDisaid(m, ev);
    ev.clear();
    if ((next == core::Next::ComputerRoll || next == core::Next::PersonRoll) && ++turns == 60) break;
  }
  core::SavedMatch s;
  s.match = m;
  s.againstComputer = true;
  s.names = {"You", "Computer 1", "Computer 2", "Computer 3"};
  for (int i = 0; i < 4; ++i) s.colours[static_cast<size_t>(i)] = core::SideColour(4, 0, i);
  s.dice = core::Random(9);
  return s;
}

struct Folder {
  std::string path;
  Folder() {
    std::error_code ec;
    path = (std::filesystem::temp_directory_path(ec) / "tav-bench-save-XXXXXX").string();
    if (!::mkdtemp(path.data())) path.clear();
  }
  ~Folder() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

void BM_SaveAtATurnsStart(benchmark::State& state) {
  Folder folder;
  const core::SavedMatch save = MidMatch();
  MatchSaveFile file(folder.path + "/settings.match", nullptr);
  for (auto _ : state)
    if (!file.Write(save)) state.SkipWithError("not written");
}
BENCHMARK(BM_SaveAtATurnsStart)->Unit(benchmark::kMillisecond);

void BM_FindTheSaveAtStart(benchmark::State& state) {
  Folder folder;
  const core::SavedMatch save = MidMatch();
  MatchSaveFile(folder.path + "/settings.match", nullptr).Write(save);
  for (auto _ : state) {
    MatchSaveFile file(folder.path + "/settings.match", nullptr);
    if (!file.Load()) state.SkipWithError("not found");
  }
}
BENCHMARK(BM_FindTheSaveAtStart)->Unit(benchmark::kMicrosecond);

void BM_SaveTextWrittenAndRead(benchmark::State& state) {
  const core::SavedMatch save = MidMatch();
  for (auto _ : state) {
    core::SavedMatch back;
    const std::string text = core::WriteSavedMatch(save);
    benchmark::DoNotOptimize(core::ReadSavedMatch(text, back));
  }
}
BENCHMARK(BM_SaveTextWrittenAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace
