// Assembly of the desktop game and its keyboard play.
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include <malloc.h>
#include <unistd.h>

#include "BuildSettings.h"
#include "app/KeyboardPlay.h"
#include "app/sim/EventRecorder.h"
#include "app/sim/MatchCheck.h"
#include "app/sim/SimPerson.h"
#include "app/art/Painter.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "platform/sdl/FontFile.h"
#include "platform/sdl/PictureStore.h"
#include "rules/GamePlayManager.h"
#include "setup/ComputerMode.h"
#include "shell/MatchResume.h"
#include "shell/UiManager.h"

using tav::Node;

tav::sdl::RenderAssets GameRenderAssets() {
  tav::sdl::RenderAssets a;
  a.paint = [](std::string_view name, int w, int h, std::vector<uint8_t>& rgba) {
    if (!art::IsKnownPicture(name)) return false;
    art::Image img = art::PaintPicture(name, w, h, /*smoothUp=*/false);  // the renderer stretches soft ones
    rgba = std::move(img.rgba);
    return true;
  };
  a.resolution = [](std::string_view name) { return art::PictureResolution(name); };
  // The painter is part of the program, so a picture kept by this very build is the one it paints.
  auto store = std::make_shared<tav::sdl::PictureStore>(tav::sdl::PictureStore::DefaultFolder(),
                                                        tav::sdl::PictureStore::ProgramBuild());
  a.kept = [store](std::string_view name, int w, int h, tav::sdl::KeptPixels& out) {
    return store->Load(name, w, h, out);
  };
  a.keep = [store](std::string_view name, int w, int h, const uint8_t* argb, bool opaque) {
    store->Save(name, w, h, argb, opaque);
  };
  a.keptText = [store](std::string_view key, tav::sdl::KeptPixels& out) { return store->LoadText(key, out); };
  a.keptFrame = [store](std::string_view key, int w, int h, tav::sdl::KeptPixels& out) {
    return store->LoadFrame(key, w, h, out);
  };
  a.keepFrame = [store](std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch) {
    store->SaveFrame(key, w, h, pixels, pitch);
  };
  a.keepText = [store](std::string_view key, int w, int h, const uint8_t* argb, size_t pitch) {
    store->SaveText(key, w, h, argb, pitch);
  };
  a.fontCacheFile = tav::sdl::DefaultFontCacheFile();
  a.particles = [](std::string_view kind, double t, double duration, bool loop, float aspect,
                   std::vector<tav::sdl::ParticleDot>& out) {
    static thread_local std::vector<art::Particle> ps;
    ps.clear();
    art::ParticlesAt(kind, t, duration, loop, ps, aspect);
    for (const art::Particle& p : ps) out.push_back({p.x, p.y, p.radius, p.color});
  };
  return a;
}

DesktopApp::DesktopApp(const DesktopOptions& o) {
  // Pictures are painted in buffers of up to several megabytes that live for a moment; given back
  // to the system at once, they do not stay resident for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  tav::PlatformOptions po;
  po.settingsPath = o.settingsPath;
  po.remoteConfigUrl = o.remoteConfigUrl;
  po.seed = o.seed;
  po.logSink = &capture_;
  if (o.terminalLog) {
    runLog_ = std::make_unique<tav::RunLog>(o.logFile, o.verbose, &terminal_);
    if (!runLog_->FileError().empty())
      std::cerr << "tavolani: cannot write the log file " << o.logFile << ": " << runLog_->FileError() << "\n";
    po.logSink = runLog_->Sink();
    po.userLogSink = runLog_->UserSink();
  }
  platform_ = std::make_unique<tav::Platform>(po);
  if (!front_.Open(o.window, GameRenderAssets())) {
    error_ = front_.Error();
    return;
  }
  // The SDL services replace the headless ones before the game is built.
  platform_->device = std::make_unique<tav::sdl::SdlDevice>([this] { return front_.ReferenceAreaPixels(); });
  auto app = std::make_unique<tav::sdl::SdlApp>(front_.Window(), tav::build::kVersion);
  sdlApp_ = app.get();
  platform_->app = std::move(app);
  if (o.audio) {
    auto audio = std::make_unique<tav::sdl::SdlAudio>(
        [](const std::string& name, int rate) { return art::SynthesizeClip(name, rate); });
    sdlAudio_ = audio.get();
    platform_->audio = std::move(audio);
  }
  game_ = std::make_unique<GameApp>(*platform_);
  keys_ = std::make_unique<KeyboardPlay>(game_->GetScene());
  front_.Attach(&game_->GetScene(), &platform_->input, &platform_->loop);
  front_.SyncScreen();  // laid out for the window from the start
  front_.onPlayKey = [this](tav::sdl::PlayKey k) { return OnPlayKey(k); };
  front_.extraAnimating = [this] { return SelfAnimating(); };
  front_.keyFocus = [this] { return KeyFocus(); };
  front_.quitRequested = [this] { return sdlApp_ && sdlApp_->QuitRequested(); };
  front_.frameRate = [this] { return platform_->device->TargetFrameRate(); };
  // The start-up benchmark (bench/startup.sh) learns of the first presented frame, and of the
  // first one drawn at full quality, through a pipe whose descriptor it names here.
  if (const char* fd = std::getenv("TAVOLANI_FIRST_FRAME_FD"); fd && *fd) {
    firstFrameFd_ = std::atoi(fd);
    front_.presented = [this](bool sharp) {
      if (firstFrameFd_ < 0) return;
      const char* note = sharp ? (firstFramed_ ? "s" : "fs") : (firstFramed_ ? "" : "f");
      firstFramed_ = true;
      if (*note && write(firstFrameFd_, note, std::strlen(note)) < 0) sharp = true;  // nobody listens
      if (sharp) {
        close(firstFrameFd_);
        firstFrameFd_ = -1;
      }
    };
  }
  ok_ = true;
  if (o.start) Start();
}

DesktopApp::~DesktopApp() {
  keys_.reset();
  game_.reset();
  platform_.reset();
}

void DesktopApp::Start() { game_->Start(); }

void DesktopApp::Run() {
  front_.Run();
  // The person closed the window or chose to quit. The match under way is on disk first (it is
  // saved at the start of every turn; a write that failed then is tried once more); after this
  // nothing waits: the sound device is let go without waiting for its thread, and the network
  // worker aborts a fetch at once when the app goes.
  if (MatchResume::instance) MatchResume::instance->SaveNow();
  if (sdlAudio_) sdlAudio_->Release();
}

std::vector<Node*> DesktopApp::Focusables() const { return keys_->Focusables(); }

const Node* DesktopApp::KeyFocus() { return keys_->KeyFocus(); }

bool DesktopApp::OnPlayKey(tav::sdl::PlayKey key) { return keys_->OnPlayKey(key); }

bool DesktopApp::SelfAnimating() const { return ::SelfAnimating(game_->GetScene(), platform_->loop); }

void DesktopApp::Settle(double seconds) {
  platform_->loop.Advance(seconds);
  platform_->loop.Frame(0);
}

bool DesktopApp::TapButton(const Node* under, const std::vector<std::string>& words) {
  const Node* b = FindButton(under, words);
  return b && game_->GetScene().Tap(b);
}

bool DesktopApp::WriteScreenshot(const std::string& path) {
  front_.RenderOnly();
  // A stand-in picture may have been used while something grew; draw once more at full quality.
  front_.RenderOnly();
  return front_.SavePng(path);
}

bool OpenComputerMatch(DesktopApp& app, int sides, int colour) {
  UiManager* ui = UiManager::instance;
  ComputerMode* cm = ComputerMode::instince;
  if (!ui || !ui->main_Menu || !cm || !cm->compureSelection) return false;
  if (!app.TapButton(ui->main_Menu, {"computer_button"})) return false;  // by name: a name may say "Computer"
  app.Settle(1.0);
  if (!app.TapButton(cm->compureSelection, {sides == 4 ? "4 sides" : "2 sides"})) return false;
  if (!app.TapButton(cm->compureSelection, {"color_" + std::to_string(colour + 1)})) return false;
  if (!app.TapButton(cm->compureSelection, {"start"})) return false;
  app.Settle(0.5);
  return ui->gamePlay && ui->gamePlay->ActiveInHierarchy();
}

namespace {
// The simulator's person, recorder and check, on the desktop's app: the person chooses what it taps
// (an offered token, a die button) with draws of its own from a fixed seed, so that a scripted match
// plays the same every time; the recorder hears the rules engine's events; the whole match is checked
// between steps.
bool PlayMatchUntil(DesktopApp& app, int maxSteps, bool untilChoice) {
  tav::Scene& scene = app.Scene();
  tav::MainLoop& loop = app.Platform().loop;
  GamePlayManager* g = GamePlayManager::instance;
  if (!g) return false;
  SimPerson person(1);
  EventRecorder rec;
  MatchOutcome outcome;
  rec.Begin(&outcome, 1, static_cast<int32_t>(g->playPlayerOnBoard.size()),
            UiManager::instance ? UiManager::instance->myMode : PlayerModeSelection::local);
  auto sink = std::move(g->eventSink);
  g->eventSink = [&](const core::Event& e) {
    rec.Consume(e);
    if (sink) sink(e);
  };
  struct Restore {
    GamePlayManager* g;
    std::function<void(const core::Event&)>& sink;
    ~Restore() {
      if (GamePlayManager::instance == g) g->eventSink = std::move(sink);
    }
  } restore{g, sink};

  for (int step = 0; step < maxSteps; ++step) {
    UiManager* ui = UiManager::instance;
    if (!ui || GamePlayManager::instance != g) return false;
    const MatchCheckInput check{g, ui->myMode == PlayerModeSelection::cpu};
    AssertMatchConsistent(check);
    if (const std::string problem = CheckMatch(check); !problem.empty()) {
      app.Platform().log.Error("headless match: ", problem);
      return false;
    }
    if (ui->winnerPanel && ui->winnerPanel->ActiveInHierarchy()) return !untilChoice;
    if (untilChoice && !g->playPlayerOnBoard.empty()) {
      // Stop while the person is offered two or more tokens, with something on the board.
      int offered = 0, out = 0;
      for (int t = 0; t < 4; ++t)
        if (TokenController* tc = g->Token(0, t)) {
          offered += tc->isEligibleToRoted ? 1 : 0;
          out += tc->IsOutOfNest() ? 1 : 0;
        }
      if (offered >= 2 && out >= 2 && step > 200) return true;
    }
    Node* next = NextPersonTap(person);
    const bool acted = next && scene.Tap(next);
    if (!acted && !loop.RunNextEvent()) loop.Frame(1.0 / 60);
  }
  return false;
}
}  // namespace

bool PlayMatchToEnd(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, false); }
bool PlayUntilChoice(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, true); }
