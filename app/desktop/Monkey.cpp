// The monkey's stream of input, its checks after every event and its report; see Monkey.h.
#include "app/desktop/Monkey.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "BuildSettings.h"
#include "app/desktop/DesktopApp.h"
#include "app/sim/EventRecorder.h"
#include "app/sim/MatchCheck.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "platform/Random.h"
#include "rules/GamePlayManager.h"
#include "services/ServiceNodes.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

using tav::Node;
using tav::Vector2;

namespace {

// How long the game may stand still before the monkey makes the right taps itself, and how soon
// they must move it on.
constexpr double kStillMatch = 60.0;   // game seconds without a roll, move or turn in a match
constexpr double kStillShell = 300.0;  // game seconds without a match
constexpr double kRescueSeconds = 120.0;
constexpr int kRescueSteps = 400;

// What may wait on the loop at once. A match keeps a handful of sequences and calls and a few
// dozen tweens; work that piles up with the input (a sequence per key press, a call per tap that
// is never cancelled) passes these within a few hundred events.
constexpr size_t kMostQueued = 2048, kMostCalls = 128, kMostSequences = 32, kMostOfOneOwner = 6;
constexpr size_t kMostTweens = 256, kMostPosted = 32;
constexpr size_t kMostNodes = 4000;

uint64_t Mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

void Hash(uint64_t& h, std::string_view s) {
  for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  h = (h ^ 0xff) * 0x100000001b3ull;
}

bool Live(const Node* n) { return n && !n->IsDestroyed() && n->ActiveInHierarchy(); }

bool Within(const Node* hit, const Node* node) {
  for (const Node* n = hit; n; n = n->Parent())
    if (n == node) return true;
  return false;
}

// The last few names of a node's path, enough to tell it.
std::string NameOf(const Node* n) {
  if (!n) return "nothing";
  std::string s;
  int depth = 0;
  for (const Node* p = n; p && p->Parent() && depth < 3; p = p->Parent(), ++depth)
    s = p->name + (s.empty() ? "" : "/") + s;
  return s;
}

// Text as the report shows it: printable ASCII as it is, everything else as \xNN, and long text cut.
std::string Shown(std::string_view bytes, size_t most = 60) {
  std::string s;
  for (size_t i = 0; i < bytes.size() && s.size() < most; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      s += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      s += buf;
    }
  }
  if (s.size() >= most) s += "...";
  return s;
}

void AppendUtf8(std::string& s, uint32_t cp) {
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Checked here on its own terms rather than with the input's own reader, which is what is tested.
bool WellFormedName(std::string_view s, int limit) {
  int count = 0;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80                 ? 1
                       : c >= 0xC2 && c <= 0xDF ? 2
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
    if (len == 0 || i + len > s.size()) return false;
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1Fu : len == 3 ? c & 0x0Fu : c & 0x07u;
    for (size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    if ((len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) return false;
    i += len;
    ++count;
  }
  return limit <= 0 || count <= limit;
}

// The game's log, the last lines of it. Lines may come from a service's worker thread.
class TailSink : public tav::LogSink {
 public:
  explicit TailSink(size_t keep) : keep_(std::max<size_t>(keep, 1)) {}
  void Write(tav::LogLevel level, std::string_view text) override {
    std::lock_guard lock(mutex_);
    if (text.substr(0, kResumed.size()) == kResumed) ++resumed_;
    lines_.push_back((level == tav::LogLevel::Error ? "error: " : "") + std::string(text.substr(0, 200)));
    if (lines_.size() > keep_) lines_.pop_front();
  }
  std::vector<std::string> Lines() const {
    std::lock_guard lock(mutex_);
    return {lines_.begin(), lines_.end()};
  }
  // Matches the game said it resumed.
  int64_t Resumed() const {
    std::lock_guard lock(mutex_);
    return resumed_;
  }

 private:
  static constexpr std::string_view kResumed = "Match resumed: ";
  size_t keep_;
  int64_t resumed_ = 0;
  mutable std::mutex mutex_;
  std::deque<std::string> lines_;
};

// Sounds are not listened to; the headless device would keep every clip played.
class SilentAudio : public tav::AudioDevice {
 public:
  void PlayOneShot(const std::string&, float) override {}
  void SetVolume(float) override {}
  void StopAll() override {}
};

enum class Kind { TapAnywhere, TapTarget, Burst, Help, Back, Key, Text, Toggle, Navigate, Resize, Network, Draw, Wait };

struct Weighted {
  Kind kind;
  int weight;
};
// The mix of the stream: mostly taps, a fair share of them on something that takes taps right now,
// and the right tap often enough that matches are played to their end.
constexpr Weighted kMix[] = {{Kind::TapAnywhere, 19}, {Kind::TapTarget, 24}, {Kind::Burst, 3},   {Kind::Help, 15},
                             {Kind::Back, 4},         {Kind::Key, 14},       {Kind::Text, 7},    {Kind::Toggle, 3},
                             {Kind::Navigate, 3},     {Kind::Resize, 2},     {Kind::Network, 1}, {Kind::Draw, 2},
                             {Kind::Wait, 3}};

struct Target {
  Node* node;
  Vector2 at;  // where a tap reaches it, in reference pixels
};

}  // namespace

class Monkey {
 public:
  explicit Monkey(const MonkeyOptions& o) : options_(o), rng_(Mix(o.seed ^ 0x6d6f6e6b6579ull)), log_(o.tail) {}
  ~Monkey() { Close(); }
  MonkeyResult Run();

 private:
  // The app.
  bool Open();
  void Close();
  tav::MainLoop& Loop() { return app_->Platform().loop; }
  tav::Scene& Scene() { return app_->Scene(); }
  double Now() { return Loop().Now(); }
  void Pass(double seconds);

  // Input through SDL's queue, as the window gets it.
  void Push(SDL_Event& e);
  std::string ClickAt(Vector2 ref, bool finger);
  std::string TapNode(const Node* n);
  std::string PressKey(SDL_Keycode k, uint16_t mod, const char* name, const char* text = nullptr);
  void TypeBytes(const std::string& bytes, bool direct);
  std::string MakeText(const char*& kind);
  std::optional<Vector2> Reach(const Node* n);
  std::vector<Target> Targets();

  // The events.
  std::string Act();
  std::string TapTarget();
  std::string Key();
  std::string Text();
  std::string Toggle();
  std::string Navigate();
  std::string Resize();
  std::string Help();
  std::string WaitForGame();

  // After every event.
  void Follow();
  std::string Check();
  std::string Watch();
  std::string StateText();
  void Remember(int64_t n, double at, const std::string& what);

  // The rules engine's events, as the controllers play them.
  void Heard(const core::Event& e) {
    switch (e.code) {
      case core::EventCode::Roll: ++figures_.rolls; break;
      case core::EventCode::Move: ++figures_.moves; break;
      case core::EventCode::Capture: ++figures_.captures; break;
      case core::EventCode::End: ++figures_.matchesFinished; break;
      default: break;
    }
    rec_.Consume(e);
  }

  MonkeyOptions options_;
  tav::Random rng_;
  TailSink log_;
  std::unique_ptr<DesktopApp> app_;
  std::unique_ptr<tav::AppServices> sdlServices_;  // kept alive for the front end, not used by the game
  tav::HeadlessApp* services_ = nullptr;           // what the game asks of its app: quit, addresses
  bool networkUp_ = false;
  MonkeyFigures figures_;
  std::deque<std::string> lastEvents_;

  // The match in play.
  EventRecorder rec_;
  MatchOutcome outcome_;
  bool matchLive_ = false;
  int64_t matchLaidOut_ = 0;  // the rules engine's count of matches laid out, when this one was
  PlayerModeSelection matchMode_ = PlayerModeSelection::local;
  bool keepPlaying_ = true;  // this match is meant to be played out: leaving is rarely confirmed
  bool panelWasOpen_ = false;
  bool winnerSeen_ = false;  // the winner board of the match in play has shown
  int64_t resumedSeen_ = 0;  // the game's "Match resumed" lines counted so far

  // Standing still.
  uint64_t moves_ = 0;  // with the recorder's count, anything the game did: a die choice, a match
  uint64_t movesSeen_ = 0;
  double lastMoveAt_ = 0;
  struct Rescue {
    bool on = false;
    bool match = false;
    double since = 0;
    int steps = 0;
    uint64_t moves = 0;
    int64_t started = 0;
  } rescue_;
};

bool Monkey::Open() {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  o.start = false;
  o.settingsPath = options_.settingsPath;
  o.seed = Mix(options_.seed + static_cast<uint64_t>(figures_.restarts));
  app_ = std::make_unique<DesktopApp>(o);
  if (!app_->Ok()) return false;
  tav::Platform& p = app_->Platform();
  p.log.SetSink(&log_);
  // The game's requests of its app are recorded, never carried out: no browser opens, the clipboard
  // stays as it is, a quit reopens the game, and the network is up or down as the stream says.
  sdlServices_ = std::move(p.app);
  auto services = std::make_unique<tav::HeadlessApp>();
  services->version = tav::build::kVersion;
  services->reachability =
      networkUp_ ? tav::NetworkReachability::ReachableViaLocalAreaNetwork : tav::NetworkReachability::NotReachable;
  services_ = services.get();
  p.app = std::move(services);
  p.audio = std::make_unique<SilentAudio>();
  app_->Start();
  if (GamePlayManager::instance) GamePlayManager::instance->eventSink = [this](const core::Event& e) { Heard(e); };
  matchLive_ = false;
  rec_.Idle();
  Pass(0.1);
  return true;
}

void Monkey::Close() {
  if (!app_) return;
  if (GamePlayManager::instance) GamePlayManager::instance->eventSink = nullptr;
  services_ = nullptr;
  app_.reset();
  sdlServices_.reset();
}

// The clock moves on: short spans frame by frame as the desktop steps them, long ones in one jump
// and a frame.
void Monkey::Pass(double seconds) {
  tav::MainLoop& loop = Loop();
  if (seconds <= 0.3) {
    const int frames = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    for (int i = 0; i < frames; ++i) loop.Frame(seconds / frames);
    return;
  }
  loop.Advance(seconds - 1.0 / 60);
  loop.Frame(1.0 / 60);
}

void Monkey::Push(SDL_Event& e) {
  // A type SDL has switched off (typing with no field to type in) is dropped, as from a keyboard.
  SDL_PushEvent(&e);
}

std::optional<Vector2> Monkey::Reach(const Node* n) {
  const tav::Scene& scene = Scene();
  const Vector2 c = scene.ScreenCentre(n);
  if (Within(scene.HitTest(c), n)) return c;
  for (int r = 3; r <= 24; r += 3)
    for (int dy = -r; dy <= r; dy += 3)
      for (int dx = -r; dx <= r; dx += 3) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const Vector2 p{c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)};
        if (Within(scene.HitTest(p), n)) return p;
      }
  return std::nullopt;
}

std::vector<Target> Monkey::Targets() {
  std::vector<Target> out;
  for (const tav::DrawItem& it : Scene().DrawList()) {
    bool takes = false;
    if (auto* b = dynamic_cast<tav::Button*>(it.component))
      takes = b->interactable;
    else if (auto* t = dynamic_cast<tav::TapArea*>(it.component))
      takes = t->enabled;
    else if (auto* in = dynamic_cast<tav::TextInput*>(it.component))
      takes = in->interactable;
    if (!takes) continue;
    if (std::any_of(out.begin(), out.end(), [&](const Target& t) { return t.node == it.node; })) continue;
    if (auto at = Reach(it.node)) out.push_back({it.node, *at});
  }
  return out;
}

std::string Monkey::ClickAt(Vector2 ref, bool finger) {
  tav::sdl::SdlFrontEnd& front = app_->Front();
  const Vector2 w = front.ReferenceToWindow(ref);
  const Node* hit = Scene().HitTest(ref);
  int ww = 1, wh = 1;
  SDL_GetWindowSize(front.Window(), &ww, &wh);
  const Uint32 window = SDL_GetWindowID(front.Window());
  SDL_Event e{};
  if (finger) {
    e.type = SDL_FINGERDOWN;
    e.tfinger.windowID = window;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = w.x / static_cast<float>(std::max(ww, 1));
    e.tfinger.y = w.y / static_cast<float>(std::max(wh, 1));
    e.tfinger.pressure = 1;
    Push(e);
    // The mouse copy SDL makes of a touch, which must not tap a second time.
    SDL_Event copy{};
    copy.type = SDL_MOUSEBUTTONDOWN;
    copy.button.windowID = window;
    copy.button.which = SDL_TOUCH_MOUSEID;
    copy.button.button = SDL_BUTTON_LEFT;
    copy.button.state = SDL_PRESSED;
    copy.button.x = static_cast<int>(std::lround(w.x));
    copy.button.y = static_cast<int>(std::lround(w.y));
    Push(copy);
    e.type = SDL_FINGERUP;
    Push(e);
  } else {
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(std::lround(w.x));
    e.button.y = static_cast<int>(std::lround(w.y));
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
  }
  front.PumpEvents();
  ++figures_.taps;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s (%.0f,%.0f) on ", finger ? "touch" : "click", ref.x, ref.y);
  return buf + NameOf(hit);
}

std::string Monkey::TapNode(const Node* n) {
  if (!Live(n)) return "no tap: " + NameOf(n) + " is not shown";
  const std::optional<Vector2> at = Reach(n);
  ++figures_.tapsOnTargets;
  return ClickAt(at ? *at : Scene().ScreenCentre(n), rng_.Range(0, 4) == 0);
}

std::string Monkey::PressKey(SDL_Keycode k, uint16_t mod, const char* name, const char* text) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(app_->Front().Window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = k;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  e.key.keysym.mod = mod;
  Push(e);
  if (text) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = e.key.windowID;
    std::snprintf(t.text.text, sizeof t.text.text, "%s", text);
    Push(t);
  }
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  Push(e);
  app_->Front().PumpEvents();
  ++figures_.keys;
  std::string s = "key ";
  if (mod & KMOD_SHIFT) s += "Shift+";
  if (mod & KMOD_CTRL) s += "Ctrl+";
  if (mod & KMOD_ALT) s += "Alt+";
  return s + name;
}

void Monkey::TypeBytes(const std::string& bytes, bool direct) {
  if (direct) {
    Scene().TypeText(bytes);
    return;
  }
  // As SDL hands typing over: pieces of at most 31 bytes, a NUL ending a piece.
  const Uint32 window = SDL_GetWindowID(app_->Front().Window());
  size_t i = 0;
  int pieces = 0;
  while (i < bytes.size()) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    size_t n = 0;
    while (i < bytes.size() && n + 1 < sizeof e.text.text) {
      const char c = bytes[i++];
      if (c == '\0') break;
      e.text.text[n++] = c;
    }
    if (n > 0) Push(e);
    if (++pieces % 64 == 0) app_->Front().PumpEvents();
  }
  app_->Front().PumpEvents();
}

std::string Monkey::MakeText(const char*& kind) {
  static constexpr const char* kInvalid[] = {
      "\x80",         "\xbf",         "\xc0\x80",         "\xc1\xbf",         "\xe0\x80\x80",
      "\xed\xa0\x80", "\xed\xbf\xbf", "\xf4\x90\x80\x80", "\xf5\x80\x80\x80", "\xf8\x88\x80\x80\x80",
      "\xfe",         "\xff",         "\xe2\x82",         "\xf0\x9f\x98",     "\xc3"};
  static constexpr const char* kControls[] = {"\t",           "\n",           "\r",       "\x01",     "\x1b",
                                              "\x7f",         "\x1b[2J",      "\xc2\x85", "\xc2\x9b", "\xc2\x9f",
                                              "\xe2\x80\xa8", "\xe2\x80\xae", "\x08"};
  // Letters of other scripts, marks and odd spaces: Latin, Greek, Cyrillic, Arabic, Hebrew, Devanagari,
  // CJK, Hangul, emoji, combining marks, joiners, the byte-order mark and the replacement character.
  static constexpr uint32_t kLetters[] = {0xE9,   0xDF,   0x3A9,   0x416,   0x628,   0x5D0,  0x915,
                                          0x4E2D, 0xAC00, 0x1F600, 0x1F3B2, 0x1F1F5, 0x300,  0x20DD,
                                          0x200D, 0x200B, 0xFEFF,  0xFFFD,  0x3000,  0xFFFF, 0x10FFFF,
                                          0xE000, 0x2060, 0x202E,  0x1D11E, 0xA0,    0x301,  0x0BF5};
  std::string s;
  const auto piece = [&](int what) {
    switch (what) {
      case 0: {
        const int n = rng_.Range(1, 15);
        for (int i = 0; i < n; ++i)
          s += static_cast<char>(rng_.Range(0, 3) == 0 ? rng_.Range(32, 127) : rng_.Range('a', 'z' + 1));
        break;
      }
      case 1: {
        const int n = rng_.Range(1, 14);
        for (int i = 0; i < n; ++i) AppendUtf8(s, kLetters[rng_.Range(0, static_cast<int>(std::size(kLetters)))]);
        break;
      }
      case 2:
        if (rng_.Range(0, 2)) s += static_cast<char>(rng_.Range('A', 'Z' + 1));
        s += kInvalid[rng_.Range(0, static_cast<int>(std::size(kInvalid)))];
        break;
      case 3:
        s += kControls[rng_.Range(0, static_cast<int>(std::size(kControls)))];
        if (rng_.Range(0, 3) == 0) s += '\0';
        break;
      default: {
        const int n = rng_.Range(1, 9);
        for (int i = 0; i < n; ++i) s += static_cast<char>(rng_.Range(0, 256));
        break;
      }
    }
  };
  const int k = rng_.Range(0, 6);
  static constexpr const char* kKinds[] = {
      "a word",      "letters of other scripts", "invalid UTF-8", "control characters", "a very long string",
      "random bytes"};
  kind = kKinds[k];
  if (k == 4) {
    const size_t length = static_cast<size_t>(rng_.Range(200, 6000));
    while (s.size() < length) piece(rng_.Range(0, 5));
  } else {
    piece(k == 5 ? 4 : k);
  }
  return s;
}

std::string Monkey::Act() {
  int total = 0;
  for (const Weighted& w : kMix) total += w.weight;
  int r = rng_.Range(0, total);
  Kind kind = Kind::Wait;
  for (const Weighted& w : kMix) {
    if (r < w.weight) {
      kind = w.kind;
      break;
    }
    r -= w.weight;
  }
  // In a match meant to be played out, the ways out (the back key, Navigate) mostly give way to the
  // right tap.
  if (keepPlaying_ && matchLive_ && !rec_.ended && (kind == Kind::Back || kind == Kind::Navigate) &&
      rng_.Range(0, 4) != 0)
    kind = Kind::Help;
  std::string what;
  switch (kind) {
    case Kind::TapAnywhere: {
      // Anywhere on the window, its letterbox bars and just beyond its edges included.
      int ww = 1, wh = 1;
      SDL_GetWindowSize(app_->Front().Window(), &ww, &wh);
      const Vector2 w{static_cast<float>(rng_.Range(-8, ww + 8)), static_cast<float>(rng_.Range(-8, wh + 8))};
      what = ClickAt(app_->Front().WindowToReference(w.x, w.y), rng_.Range(0, 3) == 0);
      break;
    }
    case Kind::TapTarget:
      what = TapTarget();
      break;
    case Kind::Burst: {
      // Several taps and keys within one frame: a double tap, two tokens at once, Enter with Space.
      const int n = rng_.Range(2, 6);
      what = "within one frame:";
      for (int k = 0; k < n; ++k) {
        const int pick = rng_.Range(0, 10);
        what += k ? "; " : " ";
        what += pick < 6 ? TapTarget() : pick < 8 ? Key() : PressKey(SDLK_ESCAPE, 0, "Escape");
      }
      break;
    }
    case Kind::Help:
      what = Help();
      break;
    case Kind::Back:
      what = rng_.Range(0, 4) == 0 ? PressKey(SDLK_AC_BACK, 0, "AC Back") : PressKey(SDLK_ESCAPE, 0, "Escape");
      break;
    case Kind::Key:
      what = Key();
      break;
    case Kind::Text:
      what = Text();
      break;
    case Kind::Toggle:
      what = Toggle();
      break;
    case Kind::Navigate:
      what = Navigate();
      break;
    case Kind::Resize:
      what = Resize();
      break;
    case Kind::Network: {
      networkUp_ = !networkUp_;
      services_->reachability =
          networkUp_ ? tav::NetworkReachability::ReachableViaLocalAreaNetwork : tav::NetworkReachability::NotReachable;
      ++figures_.networkChanges;
      what = networkUp_ ? "the network comes up" : "the network goes down";
      break;
    }
    case Kind::Draw:
      app_->Front().RenderOnly();
      ++figures_.framesDrawn;
      what = "a frame drawn";
      break;
    case Kind::Wait: {
      const double s = rng_.Range(5.f, 60.f);
      Pass(s);
      ++figures_.waits;
      char buf[48];
      std::snprintf(buf, sizeof buf, "nothing for %.1f s", s);
      return buf;
    }
  }
  // The clock moves on before the next event: a few frames mostly, sometimes seconds.
  const int p = rng_.Range(0, 100);
  Pass(p < 60 ? rng_.Range(1, 19) / 60.0 : p < 93 ? rng_.Range(0.3f, 2.f) : rng_.Range(2.f, 12.f));
  return what;
}

std::string Monkey::TapTarget() {
  std::vector<Target> targets = Targets();
  // In a match meant to be played out, the match's back button is mostly passed over.
  if (keepPlaying_ && matchLive_ && rng_.Range(0, 10) != 0)
    std::erase_if(targets, [](const Target& t) {
      return t.node->name == "Back_Button" && t.node->Parent() && t.node->Parent()->name == "Game_Play_Canvas";
    });
  if (targets.empty()) return "no tap: nothing takes taps";
  const Target* t = &targets[static_cast<size_t>(rng_.Range(0, static_cast<int>(targets.size())))];
  // Most matches are meant to be played out, and the game to stay open: a confirmation to leave the
  // match or to quit is mostly answered no.
  const UiManager* ui = UiManager::instance;
  const bool leaving = ui && Live(ui->askForConfirmation) && keepPlaying_;
  const bool quitting = ui && Live(ui->QuitPanelObject);
  if ((leaving || quitting) && t->node->name == "Yes_Button" && rng_.Range(0, 20) < (leaving ? 19 : 16))
    for (const Target& other : targets)
      if (other.node->name == "No_Button") t = &other;
  ++figures_.tapsOnTargets;
  return ClickAt(t->at, rng_.Range(0, 4) == 0);
}

std::string Monkey::Key() {
  const int r = rng_.Range(0, 20);
  const uint16_t mod = rng_.Range(0, 12) == 0 ? static_cast<uint16_t>(KMOD_CTRL) : 0;
  // Keyboard play (app/KeyboardPlay): a Tab frames something to tap when anything takes part, and
  // Enter taps what is framed. Asking for the frame changes nothing: Enter asks for it first itself,
  // and right after a Tab it stands where the Tab put it.
  if (r < 8) {
    std::string s = PressKey(SDLK_TAB, r < 5 ? mod : static_cast<uint16_t>(mod | KMOD_LSHIFT), "Tab");
    if (!Scene().FocusedInput() && app_->KeyFocus()) ++figures_.keyFramed;
    return s;
  }
  if (r < 13) {
    const bool framed = !Scene().FocusedInput() && app_->KeyFocus();
    std::string s = r < 12 ? PressKey(SDLK_RETURN, mod, "Enter") : PressKey(SDLK_KP_ENTER, 0, "Keypad Enter");
    if (framed) {
      ++figures_.keyTaps;
      s += " on the framed item";
    }
    return s;
  }
  if (r < 16) return PressKey(SDLK_SPACE, mod, "Space", " ");
  if (r < 18) return PressKey(SDLK_BACKSPACE, mod, "Backspace");
  if (r < 19) {
    const char letter[2] = {static_cast<char>(rng_.Range('a', 'z' + 1)), '\0'};
    return PressKey(static_cast<SDL_Keycode>(letter[0]), 0, letter, letter);
  }
  static constexpr SDL_Keycode kOthers[] = {SDLK_F1,   SDLK_LEFT, SDLK_DELETE, SDLK_HOME,
                                            SDLK_LGUI, SDLK_MENU, SDLK_UNKNOWN};
  // One draw at a time: the order of a call's arguments differs between compilers.
  const SDL_Keycode other = kOthers[rng_.Range(0, static_cast<int>(std::size(kOthers)))];
  const uint16_t alt = rng_.Range(0, 2) ? static_cast<uint16_t>(KMOD_ALT) : 0;
  return PressKey(other, alt, "other");
}

std::string Monkey::Text() {
  std::string what;
  // Sometimes a name field is tapped first, when one shows.
  if (rng_.Range(0, 3) == 0)
    if (const LocalMode* l = LocalMode::instince; l && Live(l->localSelection)) {
      static constexpr const char* kRows[] = {"ONE", "TWO", "THREE", "FOUR"};
      const Node* field =
          l->localSelection->Find(std::string("BG/InPutFild/") + kRows[rng_.Range(0, 4)] + "/InputField");
      what = TapNode(field) + "; ";
    }
  const char* kind = "";
  const std::string bytes = MakeText(kind);
  const bool direct = rng_.Range(0, 4) == 0;
  TypeBytes(bytes, direct);
  ++figures_.texts;
  figures_.textBytes += static_cast<int64_t>(bytes.size());
  what += std::string("types ") + kind + " (" + std::to_string(bytes.size()) + " bytes" +
          (direct ? ", in one piece" : "") + "): \"" + Shown(bytes) + "\"";
  if (const tav::TextInput* f = Scene().FocusedInput()) what += " into " + NameOf(f->node);
  return what;
}

std::string Monkey::Toggle() {
  ++figures_.toggles;
  const UiManager* ui = UiManager::instance;
  if (!ui) return "no toggle: no interface";
  const char* which = rng_.Range(0, 2) ? "Music" : "Vibration";
  if (Live(ui->setting_panel)) return TapNode(ui->setting_panel->FindChild(which));
  if (Live(ui->setting_game_play)) return TapNode(ui->setting_game_play->FindChild(which));
  if (Live(ui->main_Menu)) return TapNode(ui->main_Menu->FindChild("Setting"));
  if (Live(ui->gamePlay)) return TapNode(ui->gamePlay->Find("Game_Play_Canvas/SettingButton"));
  return TapTarget();
}

std::string Monkey::Navigate() {
  ++figures_.navigations;
  const UiManager* ui = UiManager::instance;
  if (!ui) return "no way: no interface";
  const ComputerMode* c = ComputerMode::instince;
  const LocalMode* l = LocalMode::instince;
  if (Live(ui->winnerPanel))
    return TapNode(ui->winnerPanel->FindChild(rng_.Range(0, 2) ? "Play_Again_Button" : "Home_Button"));
  if (Live(ui->askForConfirmation)) return TapNode(ui->askForConfirmation->Find("BG/Yes_Button"));
  if (Live(ui->gamePlay)) return PressKey(SDLK_ESCAPE, 0, "Escape");
  if (c && Live(c->compureSelection)) return TapNode(c->compureSelection->Find("BG/Start_Button"));
  if (l && Live(l->localSelection)) return TapNode(l->localSelection->Find("BG/Start_Button"));
  if (Live(ui->main_Menu)) {
    if (const Node* resume = ui->main_Menu->FindChild("Resume_Button"); Live(resume) && rng_.Range(0, 3) == 0)
      return TapNode(resume);
    return TapNode(ui->main_Menu->FindChild(rng_.Range(0, 2) ? "Computer_Button" : "Local_Button"));
  }
  return PressKey(SDLK_ESCAPE, 0, "Escape");
}

std::string Monkey::Resize() {
  static constexpr int kSizes[][2] = {{480, 854},  {240, 427},   {360, 640}, {720, 1280},  {1080, 1920}, {854, 480},
                                      {1280, 720}, {1920, 1080}, {600, 600}, {2560, 1440}, {241, 1999},  {3000, 500}};
  int w, h;
  if (rng_.Range(0, 3) == 0) {
    w = rng_.Range(200, 2600);
    h = rng_.Range(200, 2600);
  } else {
    const auto& s = kSizes[rng_.Range(0, static_cast<int>(std::size(kSizes)))];
    w = s[0];
    h = s[1];
  }
  SDL_SetWindowSize(app_->Front().Window(), w, h);
  app_->Front().PumpEvents();
  ++figures_.resizes;
  int gw = 0, gh = 0;
  SDL_GetWindowSize(app_->Front().Window(), &gw, &gh);
  return "window " + std::to_string(w) + "x" + std::to_string(h) + " (now " + std::to_string(gw) + "x" +
         std::to_string(gh) + ")";
}

// Nothing to tap: the clock runs to the next thing due, or a little while when nothing is.
std::string Monkey::WaitForGame() {
  const double next = Loop().NextEventTime() - Now();
  const double s = std::isfinite(next) ? std::clamp(next + 1.0 / 60, 1.0 / 60, 5.0) : 0.5;
  Pass(s);
  ++figures_.waits;
  char buf[48];
  std::snprintf(buf, sizeof buf, "waits %.2f s for the game", s);
  return buf;
}

// What a person who wants to play does next: close what covers the game, answer what is asked, and
// in a match tap the die, token or dice that ask for it, else wait for the game.
std::string Monkey::Help() {
  ++figures_.helps;
  if (rescue_.on) ++rescue_.steps;
  const UiManager* ui = UiManager::instance;
  GamePlayManager* gm = GamePlayManager::instance;
  if (!ui || !gm) return WaitForGame();
  const tav::Scene& scene = Scene();
  std::string what;
  const auto tap = [&](const Node* n) {
    what = "helps: " + TapNode(n);
    Pass(rng_.Range(1, 7) / 60.0);
    return what;
  };
  if (const Node* ad = scene.Find(kInterstitialPanelPath); Live(ad)) return tap(ad->Find("BG/Close"));
  // The Statistics screen and its reset's confirmation stand over everything else on the canvas.
  if (const StatisticsManager* stats = StatisticsManager::instance) {
    if (Live(stats->resetPanel)) return tap(stats->resetPanel->Find("BG/No_Button"));
    if (Live(stats->statisticsPanel)) return tap(stats->statisticsPanel->Find("BG/Close_Button"));
  }
  if (const Node* consent = ui->main_Menu ? ui->main_Menu->FindChild(kConsentPanelName) : nullptr; Live(consent))
    return tap(consent->Find(rng_.Range(0, 2) ? "BG/Agree" : "BG/Decline"));
  if (const Node* update = ui->main_Menu ? ui->main_Menu->FindChild("UpDate_Panel") : nullptr; Live(update))
    return tap(update->Find("BG/No"));
  if (Live(ui->QuitPanelObject)) return tap(ui->QuitPanelObject->Find("BG/No_Button"));
  if (Live(ui->winnerPanel))
    return tap(ui->winnerPanel->FindChild(rng_.Range(0, 2) ? "Play_Again_Button" : "Home_Button"));
  const bool laidOut = !gm->playPlayerOnBoard.empty();
  if (Live(ui->askForConfirmation))
    return tap(ui->askForConfirmation->Find(laidOut ? "BG/No_Button" : "BG/Yes_Button"));
  if (Live(ui->gamePlay)) {
    if (!laidOut) return "helps: " + PressKey(SDLK_ESCAPE, 0, "Escape");
    if (Live(gm->choiceDiceInMove))
      return tap(gm->choiceDiceInMove->Find(rng_.Range(0, 2) ? "Canvas/Panel/Dice_One" : "Canvas/Panel/Dice_Two"));
    const int32_t turn = GamePlayManager::TURN_INDEX;
    const bool person = turn == 0 || (turn > 0 && matchMode_ == PlayerModeSelection::local);
    if (person && turn < static_cast<int32_t>(gm->playPlayerOnBoard.size())) {
      std::vector<const Node*> offered;
      for (int32_t t = 0; t < 4; ++t)
        if (TokenController* tc = gm->Token(turn, t); tc && tc->isEligibleToRoted && tc->Tap() && tc->Tap()->enabled)
          offered.push_back(tc->node);
      if (!offered.empty()) return tap(offered[static_cast<size_t>(rng_.Range(0, static_cast<int>(offered.size())))]);
      const Node* dices = gm->playPlayerOnBoard[static_cast<size_t>(turn)]->FindChild("Dices");
      const auto* diceTap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
      if (diceTap && diceTap->enabled && Live(dices)) return tap(dices);
    }
    return WaitForGame();
  }
  if (Live(ui->Game_Rules_Panel)) return tap(ui->Game_Rules_Panel->Find("BG/Close_Button"));
  if (Live(ui->setting_panel)) return tap(ui->setting_panel->FindChild("Cancel_Setting"));
  if (Live(ui->onlinePanel)) return tap(ui->onlinePanel->Find("BG/Close"));
  if (const ComputerMode* c = ComputerMode::instince; c && Live(c->compureSelection)) {
    const int r = rng_.Range(0, 6);
    if (r == 0) return tap(c->compureSelection->Find(rng_.Range(0, 2) ? "BG/Two_Button" : "BG/Four_Button"));
    if (r == 1) return tap(c->compureSelection->Find("BG/Color_" + std::to_string(rng_.Range(1, 5))));
    return tap(c->compureSelection->Find("BG/Start_Button"));
  }
  if (const LocalMode* l = LocalMode::instince; l && Live(l->localSelection)) {
    static constexpr const char* kCounts[] = {"BG/Two_Button", "BG/Three_Button", "BG/Four_Button"};
    if (rng_.Range(0, 4) == 0) return tap(l->localSelection->Find(kCounts[rng_.Range(0, 3)]));
    return tap(l->localSelection->Find("BG/Start_Button"));
  }
  if (Live(ui->main_Menu)) {
    if (const Node* resume = ui->main_Menu->FindChild("Resume_Button"); Live(resume) && rng_.Range(0, 2) == 0)
      return tap(resume);
    return tap(ui->main_Menu->FindChild(rng_.Range(0, 2) ? "Computer_Button" : "Local_Button"));
  }
  return "helps: " + PressKey(SDLK_ESCAPE, 0, "Escape");
}

// A match comes into play or goes.
void Monkey::Follow() {
  const GamePlayManager* gm = GamePlayManager::instance;
  const size_t sides = gm ? gm->playPlayerOnBoard.size() : 0;
  // "Play again" lays the next match out in the tap that takes the winner board away: the board
  // gone with a match still laid out is a new match.
  const bool winner = UiManager::instance && Live(UiManager::instance->winnerPanel);
  bool again = false;
  if (matchLive_ && winnerSeen_ && !winner && sides > 0) {
    matchLive_ = false;
    rec_.Idle();
    again = true;
  }
  const int64_t laidOut = gm ? gm->matchesLaidOut : 0;
  // A match left and the next one laid out between two events (the winner board's Home or the leave
  // confirmation's Yes, then a selection's Start, in one frame): the match followed so far is gone,
  // and the new one's mode may differ.
  if (sides > 0 && matchLive_ && laidOut != matchLaidOut_) {
    matchLive_ = false;
    if (!rec_.ended) ++figures_.matchesLeft;
    rec_.Idle();
    ++moves_;
  }
  winnerSeen_ = matchLive_ && (winnerSeen_ || winner);
  if (sides > 0 && !matchLive_) {
    matchLive_ = true;
    matchLaidOut_ = laidOut;
    ++figures_.matchesStarted;
    matchMode_ = UiManager::instance ? UiManager::instance->myMode : PlayerModeSelection::local;
    ++(matchMode_ == PlayerModeSelection::cpu ? figures_.cpuMatches : figures_.localMatches);
    if (again) ++figures_.playedAgain;
    if (log_.Resumed() != resumedSeen_) ++figures_.resumed;
    resumedSeen_ = log_.Resumed();
    rec_.Begin(&outcome_, static_cast<int32_t>(figures_.matchesStarted), static_cast<int32_t>(sides), matchMode_);
    // A resumed match comes with the sides that finished before it was left.
    rec_.finished = gm->winnerPlayerIndex;
    keepPlaying_ = rng_.Range(0, 5) != 0;
    ++moves_;
  } else if (sides == 0 && matchLive_) {
    matchLive_ = false;
    if (!rec_.ended) ++figures_.matchesLeft;
    rec_.Idle();
    ++moves_;
  }
  const bool panel = gm && Live(gm->choiceDiceInMove);
  if (panel != panelWasOpen_) ++moves_;
  panelWasOpen_ = panel;
}

std::string Monkey::Check() {
  const UiManager* ui = UiManager::instance;
  const GamePlayManager* gm = GamePlayManager::instance;
  if (!ui || !gm) return "the interface manager or the rules engine is gone";
  tav::Scene& scene = Scene();

  // Work waiting on the loop.
  const tav::MainLoop::Load l = Loop().Pending();
  tav::MainLoop::Load& most = figures_.most;
  most.queued = std::max(most.queued, l.queued);
  most.calls = std::max(most.calls, l.calls);
  most.sequences = std::max(most.sequences, l.sequences);
  most.tweens = std::max(most.tweens, l.tweens);
  most.posted = std::max(most.posted, l.posted);
  most.mostSequencesOfOneOwner = std::max(most.mostSequencesOfOneOwner, l.mostSequencesOfOneOwner);
  most.mostCallsOfOneOwner = std::max(most.mostCallsOfOneOwner, l.mostCallsOfOneOwner);
  if (l.queued > kMostQueued || l.calls > kMostCalls || l.sequences > kMostSequences || l.tweens > kMostTweens ||
      l.posted > kMostPosted || l.mostSequencesOfOneOwner > kMostOfOneOwner || l.mostCallsOfOneOwner > kMostCalls / 2) {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  "work piles up on the loop: %zu queued, %zu delayed calls (%zu of one owner), %zu sequences "
                  "(%zu of one owner), %zu tweens, %zu posted",
                  l.queued, l.calls, l.mostCallsOfOneOwner, l.sequences, l.mostSequencesOfOneOwner, l.tweens, l.posted);
    return buf;
  }
  size_t nodes = 0;
  std::vector<const Node*> stack{scene.Root()};
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    ++nodes;
    for (const auto& c : n->Children()) stack.push_back(c.get());
  }
  figures_.mostNodes = std::max(figures_.mostNodes, nodes);
  if (nodes > kMostNodes) return "nodes pile up in the scene: " + std::to_string(nodes);

  // One screen at a time, and a match only on the match screen.
  const ComputerMode* c = ComputerMode::instince;
  const LocalMode* lm = LocalMode::instince;
  const bool menu = Live(ui->main_Menu), computer = c && Live(c->compureSelection),
             local = lm && Live(lm->localSelection), match = Live(ui->gamePlay);
  const int screens = int{menu} + int{computer} + int{local} + int{match};
  if (screens != 1)
    return "screens shown at once: " + std::string(menu ? "menu " : "") + (computer ? "computer " : "") +
           (local ? "pass-and-play " : "") + (match ? "match" : "") + (screens == 0 ? "none" : "");
  const size_t sides = gm->playPlayerOnBoard.size();
  if (match && (sides < 2 || sides > 4)) return "the match screen shows a match of " + std::to_string(sides) + " sides";
  if (!match && (sides > 0 || GamePlayManager::TURN_INDEX != -1 || Loop().RunningCount(gm) > 0))
    return "a match goes on behind the " + std::string(menu ? "menu" : "selection screen") + " (" +
           std::to_string(sides) + " sides, turn " + std::to_string(GamePlayManager::TURN_INDEX) + ", " +
           std::to_string(Loop().RunningCount(gm)) + " sequences of the rules engine)";
  for (size_t i = 0; i < sides; ++i)
    for (size_t j = i + 1; j < sides; ++j)
      if (gm->playPlayerOnBoard[i] == gm->playPlayerOnBoard[j]) return "a side is in play twice";

  // Typing goes only to a name field that shows and takes it; names stay well formed.
  if (const tav::TextInput* f = scene.FocusedInput()) {
    if (!Live(f->node)) return "typing goes to a hidden field: " + NameOf(f->node);
    if (!f->interactable) return "typing goes to a field that takes none: " + NameOf(f->node);
  }
  // The toggles show what the settings hold, on the menu's panel and the match's strip alike (each is
  // brought up to date when it opens), and the sound follows its setting.
  tav::SettingsStore& settings = app_->Platform().Settings();
  for (const auto& [toggle, key] : {std::pair{"Music", "Music"}, std::pair{"Vibration", "Vibrate"}}) {
    const bool on = settings.GetInt(key, 1) != 0;
    for (const Node* base : {ui->setting_panel, ui->setting_game_play}) {
      const Node* t = base ? base->FindChild(toggle) : nullptr;
      const Node* onImage = t ? t->Find("Button/On") : nullptr;
      const Node* offImage = t ? t->Find("Button/Off") : nullptr;
      if (Live(t) && onImage && offImage && (onImage->ActiveSelf() != on || offImage->ActiveSelf() == on))
        return std::string("the ") + toggle + " toggle of " + base->name + " shows " + (on ? "off" : "on") +
               " while the setting is " + (on ? "on" : "off");
    }
  }
  if (const SoundsManager* sounds = SoundsManager::instance)
    if (const tav::AudioSource* source = sounds->Source();
        source && (source->Volume() > 0) != (settings.GetInt("Music", 1) != 0))
      return "the sound plays at volume " + std::to_string(source->Volume()) + " with Music " +
             std::to_string(settings.GetInt("Music", 1));
  // The painted pictures stay bounded whatever sizes the window took.
  {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(app_->Front().Renderer(), &ow, &oh);
    const size_t bytes = app_->Front().Painter().PictureBytes();
    figures_.mostPictureBytes = std::max(figures_.mostPictureBytes, bytes);
    if (bytes > (size_t{48} << 20) + static_cast<size_t>(ow) * static_cast<size_t>(oh) * 8)
      return "painted pictures pile up: " + std::to_string(bytes >> 20) + " MiB";
  }
  if (const BoardSetUP* setup = BoardSetUP::instance)
    for (const tav::TextInput* in : setup->playerNameListInPutFilds)
      if (in && !WellFormedName(in->text, in->characterLimit))
        return "the name field " + NameOf(in->node) + " holds \"" + Shown(in->text) + "\"";

  // Every side in play shows its name, and the winner board the sides in their finishing order.
  for (size_t i = 0; i < sides; ++i) {
    const PlayerController* pc = gm->Side(static_cast<int32_t>(i));
    const Node* label = pc && pc->myProfile ? pc->myProfile->FindChild("Text") : nullptr;
    const auto* text = label ? label->GetComponent<tav::TextLabel>() : nullptr;
    if (!pc || pc->playerName.empty() || !WellFormedName(pc->playerName, 0) || !text || text->text != pc->playerName)
      return "side " + std::to_string(i) + " is named \"" + Shown(pc ? pc->playerName : "") + "\" and shows \"" +
             Shown(text ? text->text : "") + "\"";
  }
  if (Live(ui->winnerPanel) && rec_.ended) {
    for (size_t k = 0; k < 4; ++k) {
      const Node* row = ui->winnerPanel->FindChild(std::to_string(k));
      const bool used = k < outcome_.order.size();
      if (!row || row->ActiveSelf() != used)
        return "the winner board shows row " + std::to_string(k) + (used ? " not" : "");
      if (!used) continue;
      const Node* plate = row->Find("Eclips/Text");
      const auto* name = plate ? plate->GetComponent<tav::TextLabel>() : nullptr;
      const PlayerController* pc = gm->Side(outcome_.order[k]);
      if (!name || !pc || name->text != pc->playerName)
        return "the winner board's row " + std::to_string(k) + " reads \"" + Shown(name ? name->text : "") +
               "\", the side that came " + std::to_string(k + 1) + " is \"" + Shown(pc ? pc->playerName : "") + "\"";
    }
  }
  if (sides > 0) {
    MatchCheckInput in;
    in.gm = gm;
    in.cpuMode = matchMode_ == PlayerModeSelection::cpu;
    if (std::string problem = CheckMatch(in); !problem.empty()) return "the match: " + problem;
    // Between two events the sides listed as finished are those the rules reported, in that order.
    if (matchLive_ && rec_.finished != gm->winnerPlayerIndex) {
      std::string listed, reported;
      for (int32_t i : gm->winnerPlayerIndex) listed += (listed.empty() ? "" : " ") + std::to_string(i);
      for (int32_t i : rec_.finished) reported += (reported.empty() ? "" : " ") + std::to_string(i);
      return "the match lists the sides [" + listed + "] as finished, the rules reported [" + reported + "]";
    }
  }
  return {};
}

std::string Monkey::StateText() {
  const UiManager* ui = UiManager::instance;
  const GamePlayManager* gm = GamePlayManager::instance;
  if (!ui || !gm) return "no interface";
  std::string s;
  const auto add = [&](const char* name, bool on) {
    if (on) s += s.empty() ? name : std::string(", ") + name;
  };
  add("menu", Live(ui->main_Menu));
  add("computer selection", ComputerMode::instince && Live(ComputerMode::instince->compureSelection));
  add("pass-and-play selection", LocalMode::instince && Live(LocalMode::instince->localSelection));
  add("match", Live(ui->gamePlay));
  add("winner board", Live(ui->winnerPanel));
  add("leave confirmation", Live(ui->askForConfirmation));
  add("quit confirmation", Live(ui->QuitPanelObject));
  add("settings", Live(ui->setting_panel));
  add("settings strip", Live(ui->setting_game_play));
  add("rules", Live(ui->Game_Rules_Panel));
  add("online panel", Live(ui->onlinePanel));
  add("interstitial", Live(Scene().Find(kInterstitialPanelPath)));
  add("die choice", Live(gm->choiceDiceInMove));
  s += "; turn " + std::to_string(GamePlayManager::TURN_INDEX) + " of " + std::to_string(gm->playPlayerOnBoard.size());
  const double next = Loop().NextEventTime() - Now();
  char buf[64];
  std::snprintf(buf, sizeof buf, "; next thing due %s", std::isfinite(next) ? "" : "never");
  s += buf;
  if (std::isfinite(next)) {
    std::snprintf(buf, sizeof buf, "in %.2f s", next);
    s += buf;
  }
  s += "; " + std::to_string(Targets().size()) + " things take taps";
  return s;
}

// Standing still: the monkey helps, and the game must move on.
std::string Monkey::Watch() {
  const double now = Now();
  const uint64_t moved = moves_ + rec_.progress;
  if (moved != movesSeen_) {
    movesSeen_ = moved;
    lastMoveAt_ = now;
  }
  const bool playing = matchLive_ && !rec_.ended;
  if (!rescue_.on) {
    if (now - lastMoveAt_ > (playing ? kStillMatch : kStillShell))
      rescue_ = Rescue{true, playing, now, 0, moved, figures_.matchesStarted};
    return {};
  }
  const bool done = rescue_.match ? moved != rescue_.moves : figures_.matchesStarted != rescue_.started;
  if (done) {
    ++figures_.rescues;
    figures_.longestRescue = std::max(figures_.longestRescue, now - rescue_.since);
    rescue_.on = false;
    lastMoveAt_ = now;
    return {};
  }
  if (now - rescue_.since > kRescueSeconds || rescue_.steps > kRescueSteps) {
    char buf[160];
    std::snprintf(
        buf, sizeof buf, "stuck: %s although the right taps were made for %.0f s of game time (%d taps and waits)",
        rescue_.match ? "the match does not move on" : "no match can be started", now - rescue_.since, rescue_.steps);
    return buf + std::string(" (") + StateText() + ")";
  }
  return {};
}

void Monkey::Remember(int64_t n, double at, const std::string& what) {
  char head[48];
  std::snprintf(head, sizeof head, "#%lld %.3fs ", static_cast<long long>(n), at);
  std::string line = head + what;
  if (options_.everyEvent) *options_.everyEvent << line << "  [" << StateText() << "]\n";
  lastEvents_.push_back(std::move(line));
  if (static_cast<int>(lastEvents_.size()) > std::max(options_.tail, 1)) lastEvents_.pop_front();
}

MonkeyResult Monkey::Run() {
  MonkeyResult result;
  if (!Open()) {
    result.failed = true;
    result.failure = "cannot open an offscreen window: " + (app_ ? app_->Error() : std::string());
    return result;
  }
  uint64_t digest = 0xcbf29ce484222325ull;
  for (int64_t i = 1; i <= options_.events; ++i) {
    const double at = Now();
    std::string what = rescue_.on ? Help() : Act();
    // The right taps the monkey makes while the game stands still are marked as such.
    if (rescue_.on) what = (what.rfind("helps: ", 0) == 0 ? "rescue: " + what.substr(7) : "rescue: " + what);
    if (services_->quitRequested) {
      // The game quit: it is opened again, as a person would.
      if (matchLive_ && !rec_.ended) ++figures_.matchesLeft;
      figures_.opened += static_cast<int64_t>(services_->opened.size());
      figures_.refused += static_cast<int64_t>(services_->refused.size());
      figures_.gameSeconds += Now();
      Close();
      ++figures_.restarts;
      what += "; the game quits and is opened again";
      if (!Open()) {
        result.failed = true;
        result.failedAt = i;
        result.failure = "cannot open the game again";
        break;
      }
      // A new app has a clock of its own: the watch starts over on it.
      ++moves_;
      rescue_.on = false;
    }
    figures_.opened += static_cast<int64_t>(services_->opened.size());
    figures_.refused += static_cast<int64_t>(services_->refused.size());
    services_->opened.clear();
    services_->refused.clear();
    figures_.events = i;
    Remember(i, at, what);
    if (options_.afterEvent) options_.afterEvent(i, *app_);
    Follow();
    std::string problem = Check();
    if (problem.empty()) problem = Watch();
    Hash(digest, what);
    if (const GamePlayManager* gm = GamePlayManager::instance) {
      std::string state = std::to_string(GamePlayManager::TURN_INDEX) + ":" +
                          std::to_string(static_cast<int64_t>(std::llround(Now() * 1e3)));
      for (size_t s = 0; s < gm->playPlayerOnBoard.size(); ++s)
        for (int32_t t = 0; t < 4; ++t)
          if (const TokenController* tc = gm->Token(static_cast<int32_t>(s), t)) {
            state += ',';  // appended apart: "," + to_string trips GCC 12's false -Wrestrict at -O2
            state += std::to_string(tc->tokenLocalIndex);
          }
      Hash(digest, state);
    }
    if (!problem.empty()) {
      result.failed = true;
      result.failedAt = i;
      result.failure = problem;
      break;
    }
  }
  figures_.gameSeconds += app_ ? Now() : 0;
  figures_.digest = digest;
  if (StackManager::instance) figures_.backStack = StackManager::instance->stack.size();
  result.figures = figures_;
  result.lastEvents.assign(lastEvents_.begin(), lastEvents_.end());
  result.lastLog = log_.Lines();
  return result;
}

MonkeyResult PlayMonkey(const MonkeyOptions& options) {
  Monkey monkey(options);
  return monkey.Run();
}

void WriteMonkeyReport(const MonkeyOptions& options, const MonkeyResult& r, std::ostream& out) {
  const MonkeyFigures& f = r.figures;
  char buf[512];
  std::snprintf(buf, sizeof buf, "monkey: seed %llu, %lld events, %.1f s of game time, digest %016llx\n",
                static_cast<unsigned long long>(options.seed), static_cast<long long>(f.events), f.gameSeconds,
                static_cast<unsigned long long>(f.digest));
  out << buf;
  std::snprintf(buf, sizeof buf,
                "  input:    %lld taps (%lld on something that takes taps), %lld keys, %lld texts (%lld bytes), "
                "%lld toggles, %lld ways in or out of a match, %lld resizes, %lld network changes, %lld frames drawn, "
                "%lld waits, %lld helping\n",
                static_cast<long long>(f.taps), static_cast<long long>(f.tapsOnTargets), static_cast<long long>(f.keys),
                static_cast<long long>(f.texts), static_cast<long long>(f.textBytes), static_cast<long long>(f.toggles),
                static_cast<long long>(f.navigations), static_cast<long long>(f.resizes),
                static_cast<long long>(f.networkChanges), static_cast<long long>(f.framesDrawn),
                static_cast<long long>(f.waits), static_cast<long long>(f.helps));
  out << buf;
  std::snprintf(buf, sizeof buf, "  keyboard: %lld Tabs framed something to tap, %lld Enters tapped what was framed\n",
                static_cast<long long>(f.keyFramed), static_cast<long long>(f.keyTaps));
  out << buf;
  std::snprintf(buf, sizeof buf,
                "  matches:  %lld started (%lld against the computer, %lld pass-and-play), %lld finished, %lld left; "
                "%lld rolls, %lld moves, %lld captures; %lld resumed, %lld played again\n",
                static_cast<long long>(f.matchesStarted), static_cast<long long>(f.cpuMatches),
                static_cast<long long>(f.localMatches), static_cast<long long>(f.matchesFinished),
                static_cast<long long>(f.matchesLeft), static_cast<long long>(f.rolls), static_cast<long long>(f.moves),
                static_cast<long long>(f.captures), static_cast<long long>(f.resumed),
                static_cast<long long>(f.playedAgain));
  out << buf;
  std::snprintf(buf, sizeof buf,
                "  standing still: %lld times; the right taps moved the game on each time within %.1f s of game time\n",
                static_cast<long long>(f.rescues), f.longestRescue);
  out << buf;
  std::snprintf(
      buf, sizeof buf,
      "  most waiting on the loop: %zu queued, %zu delayed calls (%zu of one owner), %zu sequences (%zu of one "
      "owner), %zu tweens; most nodes %zu; most painted pictures %zu MiB; back stack %zu at the end\n",
      f.most.queued, f.most.calls, f.most.mostCallsOfOneOwner, f.most.sequences, f.most.mostSequencesOfOneOwner,
      f.most.tweens, f.mostNodes, f.mostPictureBytes >> 20, f.backStack);
  out << buf;
  std::snprintf(buf, sizeof buf,
                "  the game quit %lld times and was opened again; it asked to open %lld addresses (%lld refused)\n",
                static_cast<long long>(f.restarts), static_cast<long long>(f.opened + f.refused),
                static_cast<long long>(f.refused));
  out << buf;
  if (!r.failed) {
    out << "  every check passed\n";
    return;
  }
  out << "monkey: FAILED at event " << r.failedAt << " of seed " << options.seed << ": " << r.failure << "\n";
  out << "the events before it:\n";
  for (const std::string& e : r.lastEvents) out << "  " << e << "\n";
  out << "the game's last log lines:\n";
  for (const std::string& line : r.lastLog) out << "  " << Shown(line, 200) << "\n";
  out << "replay: tavolani monkey --seed " << options.seed << " --events " << r.failedAt << "\n";
}
