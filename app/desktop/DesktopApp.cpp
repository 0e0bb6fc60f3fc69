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
#include "app/sim/EventRecorder.h"
#include "app/sim/MatchCheck.h"
#include "app/sim/SimPerson.h"
#include "app/art/Painter.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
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

namespace {

bool Uncovered(const tav::Scene& scene, const Node* n) {
  return scene.HitTest(scene.ScreenCentre(n)) == n;
}

// An item that takes a tap as it stands: an interactable button or text input, an enabled tap area.
bool TakesTaps(const tav::Component* c) {
  if (auto* b = dynamic_cast<const tav::Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const tav::TapArea*>(c)) return t->enabled;
  if (auto* in = dynamic_cast<const tav::TextInput*>(c)) return in->interactable;
  return false;
}

bool IsUnder(const Node* n, const Node* ancestor) {
  for (; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

const Node* CanvasOf(const Node* n) {
  for (; n; n = n->Parent())
    if (n->GetComponent<tav::Canvas>()) return n;
  return nullptr;
}

// Reading order: top to bottom, then left to right within a row.
void SortReading(const tav::Scene& scene, std::vector<Node*>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [&](Node* a, Node* b) {
    const tav::Vector2 pa = scene.ScreenCentre(a), pb = scene.ScreenCentre(b);
    if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
    return pa.x < pb.x;
  });
}

// Everything that takes a tap now (shown, enabled, on top at its centre), in reading order.
std::vector<Node*> Tappables(const tav::Scene& scene) {
  std::vector<Node*> all;
  for (const tav::DrawItem& it : scene.DrawList())
    if (TakesTaps(it.component) && std::find(all.begin(), all.end(), it.node) == all.end() && Uncovered(scene, it.node))
      all.push_back(it.node);
  SortReading(scene, all);
  return all;
}

enum class Reach { Gone, Covered, Takes };

// Whether a node that may have gone still takes a tap; it is followed only once found among what
// is drawn. A covered node tells what lies over it.
Reach ReachOf(const tav::Scene& scene, const Node* n, Node*& over) {
  over = nullptr;
  if (!n) return Reach::Gone;
  bool shown = false;
  for (const tav::DrawItem& it : scene.DrawList())
    if (it.node == n && TakesTaps(it.component)) {
      shown = true;
      break;
    }
  if (!shown) return Reach::Gone;
  over = scene.HitTest(scene.ScreenCentre(n));
  if (over == n) return Reach::Takes;
  return over ? Reach::Covered : Reach::Gone;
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
  std::vector<Node*> all = Tappables(game_->GetScene());
  // In a match with a choice open, only the offered tokens and die buttons take part.
  std::vector<Node*> choice;
  for (Node* n : all)
    if (IsTokenTap(n) || IsDieButton(n)) choice.push_back(n);
  return choice.empty() ? all : choice;
}

namespace {
// The first button of what came over a framed item: among what takes part now, then among all
// that takes taps, the first under the covering node, else under its parents up to its canvas (a
// dialog or panel of its own), else anywhere.
Node* FirstOver(const tav::Scene& scene, const std::vector<Node*>& focusables, const Node* over) {
  const Node* canvas = CanvasOf(over);
  const std::vector<Node*> all = Tappables(scene);
  for (const std::vector<Node*>* list : {&focusables, &all})
    for (const Node* a = over; a; a = a->Parent()) {
      for (Node* n : *list)
        if (IsUnder(n, a)) return n;
      if (a == canvas) break;
    }
  return all.empty() ? nullptr : all.front();
}
}  // namespace

const Node* DesktopApp::KeyFocus() {
  const tav::Scene& scene = game_->GetScene();
  // While a name is typed Enter ends the typing, so no frame suggests it taps something.
  if (scene.FocusedInput()) {
    keyFocus_ = coveredFocus_ = nullptr;
    return nullptr;
  }
  // At most: back to the item a dialog came over, which another dialog covers, to its first button.
  for (int step = 0; step < 4 && keyFocus_; ++step) {
    Node* over = nullptr;
    switch (ReachOf(scene, keyFocus_, over)) {
      case Reach::Takes:
        return keyFocus_;
      case Reach::Covered:
        if (!coveredFocus_) coveredFocus_ = keyFocus_;
        keyFocus_ = FirstOver(scene, Focusables(), over);
        if (!keyFocus_) coveredFocus_ = nullptr;
        ++game_->GetScene().changeCounter;
        break;
      case Reach::Gone:
        keyFocus_ = coveredFocus_;
        coveredFocus_ = nullptr;
        ++game_->GetScene().changeCounter;
        break;
    }
  }
  keyFocus_ = coveredFocus_ = nullptr;
  return nullptr;
}

bool DesktopApp::OnTypingKey(tav::sdl::PlayKey key) {
  using tav::sdl::PlayKey;
  tav::Scene& scene = game_->GetScene();
  Node* field = scene.FocusedInput()->node;
  ++scene.changeCounter;
  if (key == PlayKey::EndTyping) {
    // The frame stays on the field: Enter types on in it, a second Escape is the back key.
    scene.Focus(nullptr);
    keyFocus_ = field;
    return true;
  }
  if (key != PlayKey::Enter && key != PlayKey::Tab && key != PlayKey::ShiftTab) return false;
  const std::vector<Node*> all = Tappables(scene);
  std::vector<Node*> fields;
  for (Node* n : all)
    if (n->GetComponent<tav::TextInput>()) fields.push_back(n);
  const auto at = std::find(fields.begin(), fields.end(), field);
  const int n = static_cast<int>(fields.size());
  const int i = at == fields.end() ? -1 : static_cast<int>(at - fields.begin());
  if (key == PlayKey::Enter) {
    if (i >= 0 && i + 1 < n) {
      scene.Focus(fields[static_cast<size_t>(i + 1)]->GetComponent<tav::TextInput>());
      return true;
    }
    // After the last name the typing ends and the frame goes to what follows it (the start button).
    scene.Focus(nullptr);
    const auto self = std::find(all.begin(), all.end(), field);
    keyFocus_ = self != all.end() && self + 1 != all.end() ? *(self + 1) : nullptr;
    return true;
  }
  if (n == 0) return true;
  const int next = key == PlayKey::Tab ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1);
  scene.Focus(fields[static_cast<size_t>(next)]->GetComponent<tav::TextInput>());
  return true;
}

bool DesktopApp::OnPlayKey(tav::sdl::PlayKey key) {
  tav::Scene& scene = game_->GetScene();
  if (scene.FocusedInput()) return OnTypingKey(key);
  const Node* framed = KeyFocus();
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
    if (!framed) return false;
    scene.Tap(framed);
    keyFocus_ = coveredFocus_ = nullptr;
    return true;
  }
  if (key == PlayKey::EndTyping) return false;
  if (items.empty()) {
    keyFocus_ = coveredFocus_ = nullptr;
    return false;
  }
  auto it = std::find(items.begin(), items.end(), framed);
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
    const int32_t turn = GamePlayManager::TURN_INDEX;
    const bool personTurn = ui->myMode == PlayerModeSelection::local || turn == 0;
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
    if (personTurn && g->choiceDiceInMove && g->choiceDiceInMove->ActiveInHierarchy()) {
      // A die button of the open die-choice panel.
      if (Node* button = g->choiceDiceInMove->Find(person.ChooseDie() == 0 ? "Canvas/Panel/Dice_One"
                                                                             : "Canvas/Panel/Dice_Two"))
        acted = scene.Tap(button);
    } else if (personTurn) {
      // One of the offered tokens, else the dice when they may roll.
      std::vector<Node*> offered;
      for (int t = 0; t < 4; ++t)
        if (TokenController* tc = g->Token(turn, t))
          if (auto* tap = tc->Tap(); tc->isEligibleToRoted && tap && tap->enabled) offered.push_back(tc->node);
      if (!offered.empty()) {
        acted = scene.Tap(offered[static_cast<size_t>(person.ChooseToken(static_cast<int>(offered.size())))]);
      } else if (turn >= 0 && static_cast<size_t>(turn) < g->playPlayerOnBoard.size()) {
        Node* dices = g->playPlayerOnBoard[static_cast<size_t>(turn)]->FindChild("Dices");
        auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
        if (tap && tap->enabled && dices->ActiveInHierarchy()) acted = scene.Tap(dices);
      }
    }
    if (!acted && !loop.RunNextEvent()) loop.Frame(1.0 / 60);
  }
  return false;
}
}  // namespace

bool PlayMatchToEnd(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, false); }
bool PlayUntilChoice(DesktopApp& app, int maxSteps) { return PlayMatchUntil(app, maxSteps, true); }
