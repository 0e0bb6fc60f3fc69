// The game in a browser: a platform whose services are the page's, the game's scene built on it,
// keyboard play as on the desktop, the settings folder kept in local storage, and what the page
// offers its own scripts (a simulated person that taps through a whole match, and a look at what is
// shown, for the browser test and for measuring).
#include <emscripten.h>

#include <cstdlib>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BuildSettings.h"
#include "app/GameApp.h"
#include "app/KeyboardPlay.h"
#include "app/sim/SimPerson.h"
#include "app/art/Painter.h"
#include "board/TokenController.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/web/WebCalls.h"
#include "platform/web/WebFrontEnd.h"
#include "platform/web/WebServices.h"
#include "rules/GamePlayManager.h"
#include "services/ServiceNodes.h"
#include "setup/ComputerMode.h"
#include "shell/UiManager.h"

extern "C" {
// web.js: the page's side of what only the app asks for.
void tavw_page_start();
void tavw_console(int error, const char* text);
void tavw_page_parameter(const char* name, char* out, int size);
void tavw_same_origin(const char* address, char* out, int size);
}

namespace {

// Where the settings store keeps its file, in the browser's memory file system; the folder is kept
// in local storage.
constexpr const char* kSettingsDir = "/tavolani";

// The game's log in the browser's console: its error lines as warnings, since they are the game's
// own report of what it met (a missing configuration, an advertisement not ready), not faults of
// the page.
class ConsoleSink : public tav::LogSink {
 public:
  void Write(tav::LogLevel level, std::string_view text) override {
    const std::string line(text);
    tavw_console(level == tav::LogLevel::Error ? 1 : 0, line.c_str());
  }
};

std::string Answer(void (*ask)(const char*, char*, int), const std::string& in) {
  char buf[2100] = {0};
  ask(in.c_str(), buf, sizeof buf);
  return buf;
}

// A query value of the page's address; empty when absent.
std::string PageParameter(const char* name) { return Answer(tavw_page_parameter, name); }

// A configuration endpoint named in the page's address is taken only on the page's own origin, so
// that a link cannot point the game at someone else's configuration (whose address would be kept).
std::string SameOriginAddress(const std::string& address) {
  return address.empty() ? std::string() : Answer(tavw_same_origin, address);
}

tav::web::RenderAssets GameAssets() {
  tav::web::RenderAssets a;
  a.paint = [](std::string_view name, int w, int h, std::vector<uint8_t>& rgba) {
    if (!art::IsKnownPicture(name)) return false;
    art::Image img = art::PaintPicture(name, w, h);
    rgba = std::move(img.rgba);
    return true;
  };
  a.particles = [](std::string_view kind, double t, double duration, bool loop, float aspect,
                   std::vector<tav::web::ParticleDot>& out) {
    static std::vector<art::Particle> ps;
    ps.clear();
    art::ParticlesAt(kind, t, duration, loop, ps, aspect);
    for (const art::Particle& p : ps) out.push_back({p.x, p.y, p.radius, p.color});
  };
  return a;
}

struct WebGame {
  ConsoleSink sink;
  std::unique_ptr<tav::Platform> platform;
  std::unique_ptr<tav::web::WebFrontEnd> front;
  std::unique_ptr<GameApp> game;
  std::unique_ptr<KeyboardPlay> keys;
  SimPerson person{1};  // the page's simulated person, as the simulator's chooses
  std::string answer;  // the last reply to the page's scripts
};

WebGame* g_game = nullptr;

bool Shown(const tav::Node* n) { return n && n->ActiveInHierarchy(); }

// What a node covers on the page, in CSS pixels, and whether a tap at its centre reaches it.
std::string RectJson(const tav::Node* n) {
  if (!n) return "null";
  tav::Scene& scene = g_game->game->GetScene();
  const tav::Vector2 c = scene.ScreenCentre(n);
  tav::Vector2 size{0, 0};
  if (auto* b = n->GetComponent<tav::Button>()) size = b->size;
  if (auto* t = n->GetComponent<tav::TapArea>()) size = t->size;
  if (auto* t = n->GetComponent<tav::TextInput>()) size = t->size;
  const tav::Affine m = scene.ScreenTransform(n);
  const tav::Vector2 half{size.x * m.ScaleX() / 2, size.y * m.ScaleY() / 2};
  const tav::Vector2 p = g_game->front->ReferenceToPage(c);
  const tav::Vector2 q = g_game->front->ReferenceToPage({c.x + half.x, c.y + half.y});
  const tav::Node* hit = scene.HitTest(c);
  bool reaches = false;
  for (const tav::Node* h = hit; h && !reaches; h = h->Parent()) reaches = h == n;
  char buf[200];
  std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f,\"reaches\":%s}", p.x, p.y,
                2 * (q.x - p.x), 2 * (q.y - p.y), reaches ? "true" : "false");
  return buf;
}

std::string ScreenName() {
  UiManager* ui = UiManager::instance;
  if (!ui) return "none";
  if (Shown(ui->winnerPanel)) return "winner";
  if (Shown(ui->gamePlay)) return "match";
  if (ComputerMode::instince && Shown(ComputerMode::instince->compureSelection)) return "computer";
  if (Shown(ui->main_Menu)) return "menu";
  return "other";
}

std::string StateJson() {
  UiManager* ui = UiManager::instance;
  tav::Platform& p = *g_game->platform;
  tav::web::WebFrontEnd& f = *g_game->front;
  std::string out = "{\"screen\":\"" + ScreenName() + "\"";
  auto flag = [&](const char* name, bool v) { out += std::string(",\"") + name + "\":" + (v ? "true" : "false"); };
  flag("settings", ui && Shown(ui->setting_panel));
  flag("quit", ui && Shown(ui->QuitPanelObject));
  flag("leave", ui && Shown(ui->askForConfirmation));
  flag("rules", ui && Shown(ui->Game_Rules_Panel));
  const tav::Node* consent = ui && ui->main_Menu ? ui->main_Menu->FindChild(kConsentPanelName) : nullptr;
  flag("consent", Shown(consent));
  const GamePlayManager* gm = GamePlayManager::instance;
  flag("dieChoice", gm && Shown(gm->choiceDiceInMove));
  char buf[400];
  std::snprintf(buf, sizeof buf,
                ",\"music\":%d,\"vibrate\":%d,\"frames\":%llu,\"drawMs\":%.4f,\"bitmaps\":%zu,\"pictureBytes\":%zu,"
                "\"commands\":%zu,\"vibrations\":%d,\"now\":%.3f,\"paintMs\":%.1f,\"audioRate\":%d,\"audioClips\":%d}",
                p.Settings().GetInt("Music", 1), p.Settings().GetInt("Vibrate", 1),
                static_cast<unsigned long long>(f.FramesDrawn()), f.LastDrawMs(), f.Renderer().Bitmaps(),
                f.Renderer().PictureBytes(), f.Renderer().CommandsLastFrame(),
                static_cast<tav::web::WebDevice*>(p.device.get())->Vibrations(), p.loop.Now(), f.Renderer().PaintMs(), tavw_audio_rate(), tavw_audio_clips());
  return out + buf;
}

std::string JsonText(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The n-th text input that takes typing, in drawing order, and the one with focus.
std::string InputJson(int n) {
  tav::Scene& scene = g_game->game->GetScene();
  for (const tav::DrawItem& it : scene.DrawList()) {
    auto* in = dynamic_cast<tav::TextInput*>(it.component);
    if (!in || !in->interactable || n-- > 0) continue;
    return "{\"rect\":" + RectJson(it.node) + ",\"text\":" + JsonText(in->text) + "}";
  }
  return "null";
}

std::string TypingJson() {
  const tav::TextInput* in = g_game->game->GetScene().FocusedInput();
  return in ? "{\"text\":" + JsonText(in->text) + "}" : "null";
}

// The person's tokens on offer and its dice, where a person sees them.
std::string OfferedJson() {
  std::string out = "{\"tokens\":[";
  GamePlayManager* g = GamePlayManager::instance;
  bool first = true;
  for (int t = 0; g && t < 4; ++t) {
    TokenController* tc = g->Token(0, t);
    if (!tc || !tc->node) continue;
    auto* tap = tc->node->GetComponent<tav::TapArea>();
    if (!first) out += ',';
    first = false;
    out += "{\"token\":" + std::to_string(t) + ",\"offered\":" +
           ((tc->isEligibleToRoted && tap && tap->enabled) ? "true" : "false") + ",\"out\":" +
           (tc->IsOutOfNest() ? "true" : "false") + ",\"rect\":" + RectJson(tc->node) + "}";
  }
  out += "],\"dice\":";
  const tav::Node* dice = nullptr;
  if (g && !g->playPlayerOnBoard.empty() && g->playPlayerOnBoard[0]) dice = g->playPlayerOnBoard[0]->FindChild("Dices");
  auto* tap = dice ? dice->GetComponent<tav::TapArea>() : nullptr;
  out += RectJson(dice) + ",\"diceEnabled\":" + ((tap && tap->enabled && Shown(dice)) ? "true" : "false") + "}";
  return out;
}

// The next tap of the page's simulated person: through the consent card and the menu into a match
// against the computer, then what the simulator's person chooses among what is offered, up to the
// winner board.
std::string PersonNext() {
  UiManager* ui = UiManager::instance;
  tav::Scene& scene = g_game->game->GetScene();
  if (!ui) return "{\"wait\":true}";
  if (Shown(ui->winnerPanel)) return "{\"done\":true}";
  auto reaching = [&](const tav::Node* n) {
    if (!n) return false;
    for (const tav::Node* h = scene.HitTest(scene.ScreenCentre(n)); h; h = h->Parent())
      if (h == n) return true;
    return false;
  };
  const tav::Node* target = nullptr;
  if (Shown(ui->gamePlay)) {
    target = NextPersonTap(g_game->person);
    // An advertisement between the start and the first roll is closed as a person would.
    if (!reaching(target)) target = FindButton(scene.Root(), {"close"});
  } else {
    for (const char* word : {"agree", "close", "computer", "start"}) {
      const tav::Node* b = FindButton(scene.Root(), {word});
      if (reaching(b)) {
        target = b;
        break;
      }
    }
  }
  if (!reaching(target)) return "{\"wait\":true}";
  const tav::Vector2 p = g_game->front->ReferenceToPage(scene.ScreenCentre(target));
  char buf[120];
  std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"node\":\"%s\"}", p.x, p.y, target->name.c_str());
  return buf;
}

}  // namespace

extern "C" {

// The page's scripts ask: "state", "offered", "person", "typing", "input:<n>", "button:<word>" or
// "node:<path>"; the answer is JSON.
EMSCRIPTEN_KEEPALIVE const char* tavw_query(const char* what) {
  if (!g_game) return "null";
  const std::string q = what ? what : "";
  if (q == "state") g_game->answer = StateJson();
  else if (q == "offered") g_game->answer = OfferedJson();
  else if (q == "person") g_game->answer = PersonNext();
  else if (q == "typing") g_game->answer = TypingJson();
  else if (q.rfind("input:", 0) == 0) g_game->answer = InputJson(std::atoi(q.c_str() + 6));
  else if (q.rfind("button:", 0) == 0) g_game->answer = RectJson(FindButton(g_game->game->GetScene().Root(), {q.substr(7)}));
  else if (q.rfind("node:", 0) == 0) g_game->answer = RectJson(g_game->game->GetScene().Find(q.substr(5)));
  else g_game->answer = "null";
  return g_game->answer.c_str();
}

// Game seconds per real second, for a simulated person that plays a whole match quickly.
EMSCRIPTEN_KEEPALIVE void tavw_set_speed(double speed) {
  if (g_game) g_game->front->speed = std::clamp(speed, 0.1, 100.0);
}

}  // extern "C"

int main() {
  tav::web::RestoreFolder(kSettingsDir);
  auto* w = new WebGame;  // lives as long as the page
  g_game = w;
  tav::PlatformOptions po;
  po.settingsPath = std::string(kSettingsDir) + "/settings";
  po.logSink = &w->sink;
  po.remoteConfigUrl = SameOriginAddress(PageParameter("remote-config-url"));
  if (const std::string seed = PageParameter("seed"); !seed.empty()) po.seed = std::strtoull(seed.c_str(), nullptr, 10);
  w->platform = std::make_unique<tav::Platform>(po);
  w->front = std::make_unique<tav::web::WebFrontEnd>(GameAssets());
  tav::web::WebFrontEnd* front = w->front.get();
  w->platform->device = std::make_unique<tav::web::WebDevice>([front] { return front->ReferenceAreaPixels(); });
  w->platform->app = std::make_unique<tav::web::WebApp>(tav::build::kVersion);
  w->platform->audio = std::make_unique<tav::web::WebAudio>(
      [](const std::string& name, int rate) { return art::SynthesizeClip(name, rate); });
  w->platform->httpTransport = std::make_shared<tav::web::WebHttpTransport>(w->platform->loop);
  w->game = std::make_unique<GameApp>(*w->platform);
  w->keys = std::make_unique<KeyboardPlay>(w->game->GetScene());
  front->Attach(&w->game->GetScene(), &w->platform->input, &w->platform->loop);
  front->onPlayKey = [w](tav::PlayKey k) { return w->keys->OnPlayKey(k); };
  front->keyFocus = [w] { return w->keys->KeyFocus(); };
  front->extraAnimating = [w] { return SelfAnimating(w->game->GetScene(), w->platform->loop); };
  front->afterWork = [] { tav::web::FlushFolder(kSettingsDir); };
  if (const std::string speed = PageParameter("speed"); !speed.empty()) tavw_set_speed(std::atof(speed.c_str()));
  tavw_page_start();  // sizes the canvas before the scene first asks for the screen's size
  front->SyncScreen();  // laid out for the page from the start
  w->game->Start();
  tav::web::FlushFolder(kSettingsDir);
  return 0;
}
