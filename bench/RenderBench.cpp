// Speed of the desktop front end with SDL's software renderer at 480 x 854: one full match frame,
// start to the first main-menu frame, frames drawn and CPU used while idle, resident memory, and
// the time from closing the window to the app being gone (on the menu, and mid-match writing the
// saved match).
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/desktop/DesktopApp.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "board/GlobalPositions.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "shell/UiManager.h"

namespace {

DesktopOptions Options() {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  return o;
}

double KilobytesOf(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size()));
  return 0;
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// A busy board: four sides, every token out on the circuit, two walls marked, tokens offered with
// their rings and values, dice shown.
void FillBoard(DesktopApp& app) {
  GamePlayManager* g = GamePlayManager::instance;
  int square = 3;
  for (size_t s = 0; s < g->playPlayerOnBoard.size(); ++s) {
    auto* pc = g->playPlayerOnBoard[s]->GetComponent<PlayerController>();
    for (size_t t = 0; t < pc->playerTokenList.size(); ++t) {
      tav::Node* tok = pc->playerTokenList[t];
      const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(square)];
      tok->localPosition = {p.x, p.y, 0};
      tok->Child(0)->localScale = {0.4f, 0.4f, 0};
      square = (square + 4) % 68;
    }
  }
  for (int k : {5, 40}) g->WallHighlighterOn(k);
  for (int t = 0; t < 4; ++t) {
    g->SetDiceValueTextOnToken(0, t, {3, 5});
    g->TokenEligibleToRoted(0, t);
  }
  app.Settle(0.1);
}

void BM_MatchFrame(benchmark::State& state) {
  DesktopApp app(Options());
  if (!app.Ok() || !OpenComputerMatch(app, 4, 1)) {
    state.SkipWithError("no match screen");
    return;
  }
  FillBoard(app);
  app.Front().RenderOnly();
  for (auto _ : state) {
    app.Platform().loop.Frame(1.0 / 60);  // the rings turn, as in play
    app.Front().DrawNow();
  }
  state.counters["rss_MB"] = KilobytesOf("VmRSS:") / 1024.0;
  state.counters["peak_rss_MB"] = KilobytesOf("VmHWM:") / 1024.0;
  std::ifstream maps("/proc/self/maps");
  std::string line;
  bool gl = false;
  while (std::getline(maps, line)) gl = gl || line.find("libGL") != std::string::npos || line.find("libEGL") != std::string::npos;
  state.counters["opengl_loaded"] = gl ? 1 : 0;
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StartToFirstMenuFrame(benchmark::State& state) {
  for (auto _ : state) {
    DesktopApp app(Options());
    app.Front().RenderOnly();
    benchmark::DoNotOptimize(app.Front().FramesDrawn());
  }
}
BENCHMARK(BM_StartToFirstMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// The real loop on the main menu with nothing moving: frames drawn and CPU used between 0.5 s and
// 2.5 s after it started (a thread watches, then wakes the loop with an event so that it ends).
void BM_IdleMenu(benchmark::State& state) {
  for (auto _ : state) {
    DesktopApp app(Options());
    app.Settle(5.0);
    std::atomic<bool> stop{false};
    app.Front().quitRequested = [&] { return stop.load(); };
    uint64_t frames = 0;
    double cpu = 0;
    std::thread watcher([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const uint64_t f0 = app.Front().FramesDrawn();
      const double c0 = CpuSeconds();
      std::this_thread::sleep_for(std::chrono::milliseconds(2000));
      frames = app.Front().FramesDrawn() - f0;
      cpu = CpuSeconds() - c0;
      stop = true;
      SDL_Event e{};
      e.type = SDL_USEREVENT;
      SDL_PushEvent(&e);
    });
    app.Run();
    watcher.join();
    state.counters["frames_while_idle"] = static_cast<double>(frames);
    state.counters["cpu_percent"] = 100.0 * cpu / 2.0;
  }
}
BENCHMARK(BM_IdleMenu)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Closing the window: from the SDL_QUIT event to the app destroyed (loop left, sound device let go,
// network worker stopped), with sound on through whatever driver SDL_AUDIODRIVER names. After
// this only the process's own exit remains.
void BM_QuitAfterTheWindowCloses(benchmark::State& state) {
  for (auto _ : state) {
    DesktopOptions o = Options();
    o.audio = true;
    auto app = std::make_unique<DesktopApp>(o);
    app->Settle(1.0);
    std::chrono::steady_clock::time_point pushed;
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pushed = std::chrono::steady_clock::now();
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    });
    app->Run();
    app.reset();
    const auto gone = std::chrono::steady_clock::now();
    closer.join();
    state.SetIterationTime(std::chrono::duration<double>(gone - pushed).count());
  }
}
BENCHMARK(BM_QuitAfterTheWindowCloses)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The same in the middle of a match, with the settings (and so the saved match) in a file on the
// disk of the system's temporary folder: the quit path writes the save, flushed, before the app goes.
void BM_QuitMidMatchWritingTheSave(benchmark::State& state) {
  std::error_code ec;
  std::string folder = (std::filesystem::temp_directory_path(ec) / "tav-bench-quit-XXXXXX").string();
  if (!::mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  for (auto _ : state) {
    DesktopOptions o = Options();
    o.audio = true;
    o.settingsPath = folder + "/settings";
    auto app = std::make_unique<DesktopApp>(o);
    if (!OpenComputerMatch(*app, 4, 0)) {
      state.SkipWithError("no match");
      break;
    }
    std::chrono::steady_clock::time_point pushed;
    std::thread closer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      pushed = std::chrono::steady_clock::now();
      SDL_Event e{};
      e.type = SDL_QUIT;
      SDL_PushEvent(&e);
    });
    app->Run();
    app.reset();
    const auto gone = std::chrono::steady_clock::now();
    closer.join();
    state.SetIterationTime(std::chrono::duration<double>(gone - pushed).count());
    if (!std::filesystem::exists(folder + "/settings.match")) state.SkipWithError("no save written");
  }
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_QuitMidMatchWritingTheSave)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Many window sizes, as a person dragging a window's corner about (or the monkey) makes them: a
// random size up to 2600 x 2600 before each frame, the match screen and the menus in turn. The
// renderer keeps fonts, texts and pictures for the sizes it draws at; what it keeps must stay
// bounded, so resident memory levels off instead of growing with the number of sizes seen.
// Counters: resident memory after each quarter of the resizes, its peak, and the caches at the end.
void BM_ResizeMemory(benchmark::State& state) {
  const int resizes = static_cast<int>(state.range(0));
  for (auto _ : state) {
    DesktopApp app(Options());
    if (!app.Ok()) {
      state.SkipWithError(app.Error().c_str());
      return;
    }
    uint64_t x = 0x9e3779b97f4a7c15ull;
    auto draw = [&](int lo, int hi) {
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      return lo + static_cast<int>(x % static_cast<uint64_t>(hi - lo + 1));
    };
    for (int i = 0; i < resizes; ++i) {
      // Now and then another screen: the match, the rules, back to the menu.
      if (i % 200 == 0) {
        UiManager* ui = UiManager::instance;
        const int k = (i / 200) % 4;
        if (k == 0) {
          DriveToScreen(app, "turn");
        } else if (k == 1) {
          ui->BackButtonOk();
          DriveToScreen(app, "rules");
        } else if (k == 2) {
          ui->CencelQustion();
          DriveToScreen(app, "local");
        } else {
          ui->Home();
        }
        app.Settle(1.0);
      }
      SDL_SetWindowSize(app.Front().Window(), draw(200, 2600), draw(200, 2600));
      app.Front().PumpEvents();
      app.Front().RenderOnly();
      if ((i + 1) % (resizes / 4) == 0)
        state.counters["rss_MB_at_" + std::to_string(100 * (i + 1) / resizes) + "pct"] = KilobytesOf("VmRSS:") / 1024.0;
    }
    state.counters["peak_rss_MB"] = KilobytesOf("VmHWM:") / 1024.0;
    const tav::sdl::SdlRenderer& r = app.Front().Painter();
    state.counters["picture_MB"] = static_cast<double>(r.PictureBytes()) / (1 << 20);
    state.counters["text_MB"] = static_cast<double>(r.TextBytes()) / (1 << 20);
    state.counters["texts"] = static_cast<double>(r.TextsKept());
    state.counters["fonts_open"] = static_cast<double>(r.FontsOpen());
  }
}
BENCHMARK(BM_ResizeMemory)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

// main() comes with the other benchmarks of this program (bench/SimBench.cpp).

#endif  // TAV_HAVE_SDL
