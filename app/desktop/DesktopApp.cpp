// Assembly of the desktop game and its keyboard play.
#include "app/desktop/DesktopApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <malloc.h>
#include <unistd.h>

#include "BuildSettings.h"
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
    art::Image img = art::PaintPicture(name, w, h, /*smoothUp=*/false);  // the renderer stretches soft ones
    rgba = std::move(img.rgba);
    return true;
  };
  a.resolution = [](std::string_view name) { return art::PictureResolution(name); };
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
  front_.Attach(&game_->GetScene(), &platform_->input, &platform_->loop);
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
  game_.reset();
  platform_.reset();
}

void DesktopApp::Start() { game_->Start(); }

namespace {

bool Uncovered(const tav::Scene& scene, const Node* n) {
  return scene.HitTest(scene.ScreenCentre(n)) == n;
}

bool IsTokenTap(const Node* n) { return n->GetComponent<TokenController>() != nullptr; }

bool IsDieButton(const Node* n) {
  const GamePlayManager* g = GamePlayManager::instance;
  if (!g || !g->choiceDiceInMove || !n->GetComponent<tav::Button>()) return false;
  const Node* panel = g->choiceDiceInMove->Find("Canvas/Panel");
  for (const Node* p = n->Parent(); p; p = p->Parent())
    if (p == panel) return true;
  return false;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool TextUnder(const Node* n, const std::string& word) {
  if (Lower(n->name).find(word) != std::string::npos) return true;
  if (auto* l = n->GetComponent<tav::TextLabel>(); l && Lower(l->text).find(word) != std::string::npos) return true;
  for (auto& c : n->Children())
    if (c->ActiveSelf() && TextUnder(c.get(), word)) return true;
  return false;
}

void CollectButtons(const Node* n, std::vector<const Node*>& out) {
  if (!n->ActiveSelf()) return;
  if (auto* b = n->GetComponent<tav::Button>(); b && b->interactable) out.push_back(n);
  for (auto& c : n->Children()) CollectButtons(c.get(), out);
}

}  // namespace

std::vector<Node*> DesktopApp::Focusables() const {
  const tav::Scene& scene = game_->GetScene();
  std::vector<Node*> all;
  for (const tav::DrawItem& it : scene.DrawList()) {
    bool tappable = false;
    if (auto* b = dynamic_cast<tav::Button*>(it.component)) tappable = b->interactable;
    if (auto* t = dynamic_cast<tav::TapArea*>(it.component)) tappable = t->enabled;
    if (tappable && std::find(all.begin(), all.end(), it.node) == all.end() && Uncovered(scene, it.node))
      all.push_back(it.node);
  }
  // In a match with a choice open, only the offered tokens and die buttons take part.
  std::vector<Node*> choice;
  for (Node* n : all)
    if (IsTokenTap(n) || IsDieButton(n)) choice.push_back(n);
  std::vector<Node*>& use = choice.empty() ? all : choice;
  std::stable_sort(use.begin(), use.end(), [&](Node* a, Node* b) {
    const tav::Vector2 pa = scene.ScreenCentre(a), pb = scene.ScreenCentre(b);
    if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return use;
}

const Node* DesktopApp::KeyFocus() const {
  // Asked every frame: one pass over what is drawn tells whether the marked item still takes taps
  // (nodes may have gone; the pointer is only compared, never followed, until it is found).
  if (!keyFocus_) return nullptr;
  for (const tav::DrawItem& it : game_->GetScene().DrawList()) {
    if (it.node != keyFocus_) continue;
    if (auto* b = dynamic_cast<tav::Button*>(it.component); b && b->interactable) return it.node;
    if (auto* t = dynamic_cast<tav::TapArea*>(it.component); t && t->enabled) return it.node;
  }
  return nullptr;
}

bool DesktopApp::OnPlayKey(tav::sdl::PlayKey key) {
  tav::Scene& scene = game_->GetScene();
  const std::vector<Node*> items = Focusables();
  using tav::sdl::PlayKey;
  if (key == PlayKey::Space) {
    for (Node* n : items) {
      auto* t = n->GetComponent<tav::TapArea>();
      if (t && t->enabled && n->name == "Dices") {
        scene.Tap(n);
        return true;
      }
    }
    return false;
  }
  if (key == PlayKey::Enter) {
    const Node* f = KeyFocus();
    if (!f) return false;
    scene.Tap(f);
    keyFocus_ = nullptr;
    return true;
  }
  if (items.empty()) {
    keyFocus_ = nullptr;
    return false;
  }
  auto it = std::find(items.begin(), items.end(), KeyFocus());
  int i = it == items.end() ? -1 : static_cast<int>(it - items.begin());
  const int n = static_cast<int>(items.size());
  if (key == PlayKey::Tab)
    i = (i + 1) % n;
  else
    i = i < 0 ? n - 1 : (i - 1 + n) % n;
  keyFocus_ = items[static_cast<size_t>(i)];
  ++scene.changeCounter;
  return true;
}

bool DesktopApp::SelfAnimating() const {
  if (const GamePlayManager* g = GamePlayManager::instance) {
    for (Node* side : g->playPlayerOnBoard) {
      auto* pc = side ? side->GetComponent<PlayerController>() : nullptr;
      if (!pc) continue;
      for (Node* tok : pc->playerTokenList) {
        if (!tok || tok->IsDestroyed() || tok->ChildCount() == 0) continue;
        auto* tc = tok->Child(0)->GetComponent<TokenController>();
        if (tc && tc->isEligibleToRoted && tok->ActiveInHierarchy()) return true;
      }
    }
  }
  const double now = platform_->loop.Now();
  for (const tav::DrawItem& it : game_->GetScene().DrawList())
    if (auto* e = dynamic_cast<tav::ParticleEffect*>(it.component))
      if (e->IsPlaying() && (e->loop || now - e->StartedAt() < e->duration * 1.7)) return true;
  return false;
}

void DesktopApp::Settle(double seconds) {
  platform_->loop.Advance(seconds);
  platform_->loop.Frame(0);
}

bool DesktopApp::TapButton(const Node* under, const std::vector<std::string>& words) {
  if (!under || !under->ActiveInHierarchy()) return false;
  std::vector<const Node*> buttons;
  CollectButtons(under, buttons);
  for (const std::string& w : words)
    for (const Node* b : buttons)
      if (TextUnder(b, Lower(w))) return game_->GetScene().Tap(b);
  return false;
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
    bool acted = false;
    // A die button of an open die-choice panel.
    if (g->choiceDiceInMove && g->choiceDiceInMove->ActiveInHierarchy()) {
      if (Node* panel = g->choiceDiceInMove->Find("Canvas/Panel")) {
        std::vector<const Node*> buttons;
        CollectButtons(panel, buttons);
        if (!buttons.empty()) acted = scene.Tap(buttons.front());
      }
    }
    // The first offered token.
    for (Node* side : g->playPlayerOnBoard) {
      if (acted) break;
      auto* pc = side ? side->GetComponent<PlayerController>() : nullptr;
      if (!pc) continue;
      for (Node* tok : pc->playerTokenList) {
        if (!tok || tok->ChildCount() == 0) continue;
        Node* sprites = tok->Child(0);
        auto* tc = sprites->GetComponent<TokenController>();
        auto* tap = sprites->GetComponent<tav::TapArea>();
        if (tc && tc->isEligibleToRoted && tap && tap->enabled) {
          acted = scene.Tap(sprites);
          break;
        }
      }
    }
    // The dice of a side that may roll.
    for (Node* side : g->playPlayerOnBoard) {
      if (acted) break;
      Node* dices = side ? side->FindChild("Dices") : nullptr;
      auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
      if (tap && tap->enabled && dices->ActiveInHierarchy()) acted = scene.Tap(dices);
    }
    if (!acted && !loop.RunNextEvent()) loop.Frame(1.0 / 60);
  }
  return false;
}
}  // namespace

bool PlayMatchToEnd(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, false); }
bool PlayUntilChoice(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, true); }
