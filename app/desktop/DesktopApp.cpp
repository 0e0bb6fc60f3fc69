// Assembly of the desktop game and its keyboard play.
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "BuildSettings.h"
#include "app/KeyboardPlay.h"
#include "app/art/Painter.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "setup/ComputerMode.h"
#include "shell/UiManager.h"

using tav::Node;

tav::sdl::RenderAssets GameRenderAssets() {
  tav::sdl::RenderAssets a;
  a.paint = [](std::string_view name, int w, int h, std::vector<uint8_t>& rgba) {
    if (!art::IsKnownPicture(name)) return false;
    art::Image img = art::PaintPicture(name, w, h);
    rgba = std::move(img.rgba);
    return true;
  };
  a.particles = [](std::string_view kind, double t, double duration, bool loop, std::vector<tav::sdl::ParticleDot>& out) {
    static thread_local std::vector<art::Particle> ps;
    ps.clear();
    art::ParticlesAt(kind, t, duration, loop, ps);
    for (const art::Particle& p : ps) out.push_back({p.x, p.y, p.radius, p.color});
  };
  return a;
}

DesktopApp::DesktopApp(const DesktopOptions& o) {
  tav::PlatformOptions po;
  po.settingsPath = o.settingsPath;
  po.remoteConfigUrl = o.remoteConfigUrl;
  po.seed = o.seed;
  po.logSink = o.terminalLog ? static_cast<tav::LogSink*>(&terminal_) : &capture_;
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
  if (o.audio)
    platform_->audio = std::make_unique<tav::sdl::SdlAudio>(
        [](const std::string& name, int rate) { return art::SynthesizeClip(name, rate); });
  game_ = std::make_unique<GameApp>(*platform_);
  keys_ = std::make_unique<KeyboardPlay>(game_->GetScene());
  front_.Attach(&game_->GetScene(), &platform_->input, &platform_->loop);
  front_.onPlayKey = [this](tav::sdl::PlayKey k) { return OnPlayKey(k); };
  front_.extraAnimating = [this] { return SelfAnimating(); };
  front_.keyFocus = [this] { return KeyFocus(); };
  front_.quitRequested = [this] { return sdlApp_ && sdlApp_->QuitRequested(); };
  front_.frameRate = [this] { return platform_->device->TargetFrameRate(); };
  ok_ = true;
  if (o.start) Start();
}

DesktopApp::~DesktopApp() {
  keys_.reset();
  game_.reset();
  platform_.reset();
}

void DesktopApp::Start() { game_->Start(); }

std::vector<Node*> DesktopApp::Focusables() const { return keys_->Focusables(); }

const Node* DesktopApp::KeyFocus() const { return keys_->KeyFocus(); }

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
  if (!app.TapButton(ui->main_Menu, {"computer"})) return false;
  app.Settle(1.0);
  if (!app.TapButton(cm->compureSelection, {sides == 4 ? "4 sides" : "2 sides"})) return false;
  if (!app.TapButton(cm->compureSelection, {"color_" + std::to_string(colour + 1)})) return false;
  if (!app.TapButton(cm->compureSelection, {"start"})) return false;
  app.Settle(0.5);
  return ui->gamePlay && ui->gamePlay->ActiveInHierarchy();
}

namespace {
bool PlayMatchUntil(DesktopApp& app, int maxSteps, bool untilChoice) {
  tav::Scene& scene = app.Scene();
  tav::MainLoop& loop = app.Platform().loop;
  for (int step = 0; step < maxSteps; ++step) {
    UiManager* ui = UiManager::instance;
    GamePlayManager* g = GamePlayManager::instance;
    if (!ui || !g) return false;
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
    const Node* next = NextPersonTap();
    const bool acted = next && scene.Tap(next);
    if (!acted && !loop.RunNextEvent()) loop.Frame(1.0 / 60);
  }
  return false;
}
}  // namespace

bool PlayMatchToEnd(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, false); }
bool PlayUntilChoice(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, true); }
