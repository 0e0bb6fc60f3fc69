// Headless matches on the virtual clock, with a person's taps played by a seeded policy; see
// Simulator.h. The trace is one JSON object per line, in the order the engine reports events.
#include "app/sim/Simulator.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "app/sim/MatchCheck.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Scene.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/UiManager.h"

namespace {

constexpr double kStallSeconds = 120.0;  // game time without any report from the engine
constexpr int kDudTapsAllowed = 64;      // taps in a row that change nothing

const char* ModeName(PlayerModeSelection mode) { return mode == PlayerModeSelection::cpu ? "cpu" : "local"; }

// Seat of a turn-order index, as the setup hands seats out.
int32_t SeatOf(int32_t sides, int32_t turnIndex) { return sides == 2 ? 2 * turnIndex : turnIndex; }

void AppendInt(std::string& s, int64_t v) { s += std::to_string(v); }

// Nobody listens to a simulated match: the headless device would keep every clip played, for ever.
class SilentAudio : public tav::AudioDevice {
 public:
  void PlayOneShot(const std::string&, float) override {}
  void SetVolume(float) override {}
  void StopAll() override {}
};

}  // namespace

// What the engine reports: counts for the statistics, the finishing order, and the trace.
struct Simulator::Recorder : GamePlayManager::Observer {
  MatchOutcome idle;             // counts what happens outside a match (nobody reads them)
  MatchOutcome* out = &idle;
  std::ostream* trace = nullptr;
  std::string line;
  std::vector<int32_t> finished;  // sides in the order they finished
  std::array<int64_t, 6> faces{};
  uint64_t progress = 0;
  bool ended = false;

  void Begin(MatchOutcome* o, int32_t match, int32_t sides, PlayerModeSelection mode) {
    out = o;
    finished.clear();
    ended = false;
    if (!trace) return;
    line = "{\"ev\":\"match\",\"match\":";
    AppendInt(line, match);
    line += ",\"sides\":";
    AppendInt(line, sides);
    line += ",\"mode\":\"";
    line += ModeName(mode);
    line += "\"}";
    Emit();
  }
  void Emit() {
    line += '\n';
    trace->write(line.data(), static_cast<std::streamsize>(line.size()));
  }
  // Starts a trace line {"ev":"<ev>","side":<side>
  void Open(const char* ev, int32_t side) {
    line = "{\"ev\":\"";
    line += ev;
    line += "\",\"side\":";
    AppendInt(line, side);
  }
  void Field(const char* name, int64_t v) {
    line += ",\"";
    line += name;
    line += "\":";
    AppendInt(line, v);
  }
  void Close() {
    line += '}';
    Emit();
  }

  void OnTurn(int32_t side) override {
    ++progress;
    if (!trace) return;
    Open("turn", side);
    Close();
  }
  void OnRoll(int32_t side, int32_t a, int32_t b) override {
    ++progress;
    ++out->rolls;
    if (a >= 1 && a <= 6) ++faces[static_cast<size_t>(a - 1)];
    if (b >= 1 && b <= 6) ++faces[static_cast<size_t>(b - 1)];
    if (!trace) return;
    Open("roll", side);
    line += ",\"dice\":[";
    AppendInt(line, a);
    line += ',';
    AppendInt(line, b);
    line += ']';
    Close();
  }
  void OnExit(int32_t side, int32_t token) override {
    ++progress;
    ++out->exits;
    if (!trace) return;
    Open("exit", side);
    Field("token", token);
    Close();
  }
  void OnMove(int32_t side, int32_t token, int32_t value, int32_t from, int32_t to) override {
    ++progress;
    ++out->moves;
    out->squares += to - from;
    if (!trace) return;
    Open("move", side);
    Field("token", token);
    Field("value", value);
    Field("from", from);
    Field("to", to);
    Close();
  }
  void OnCapture(int32_t side, int32_t victim, int32_t token, int32_t square) override {
    ++progress;
    ++out->captures;
    if (!trace) return;
    Open("capture", side);
    Field("victim", victim);
    Field("token", token);
    Field("square", square);
    Close();
  }
  void OnPenalty(int32_t side, int32_t token, int32_t from) override {
    ++progress;
    ++out->penalties;
    if (!trace) return;
    Open("penalty", side);
    Field("token", token);
    Field("from", from);
    Close();
  }
  void OnWall(int32_t, int32_t) override {
    ++progress;
    ++out->walls;
  }
  void OnFinish(int32_t side) override {
    ++progress;
    finished.push_back(side);
    if (!trace) return;
    Open("finish", side);
    Close();
  }
  void OnEnd(const std::vector<int32_t>& order) override {
    ++progress;
    ended = true;
    out->order = order;
    if (!trace) return;
    line = "{\"ev\":\"end\",\"order\":[";
    for (size_t k = 0; k < order.size(); ++k) {
      if (k) line += ',';
      AppendInt(line, order[k]);
    }
    line += "]}";
    Emit();
  }
};

Simulator::Simulator(uint64_t seed, bool check, std::ostream* trace)
    : policy_(seed ^ 0x9e3779b97f4a7c15ull), check_(check), trace_(trace) {
  HeadlessOptions options;
  options.seed = seed;
  options.captureLog = false;
  game_ = std::make_unique<HeadlessGame>(options);
  game_->platform->audio = std::make_unique<SilentAudio>();
  rec_ = std::make_unique<Recorder>();
  rec_->trace = trace_;
  if (GamePlayManager::instance) GamePlayManager::instance->observer = rec_.get();
  // The match screen in front, as a start button leaves it.
  SceneContext& ctx = game_->Ctx();
  if (ctx.gamePlay) ctx.gamePlay->SetActive(true);
  if (UiManager::instance && UiManager::instance->main_Menu) UiManager::instance->main_Menu->SetActive(false);
}

Simulator::~Simulator() {
  if (GamePlayManager::instance && GamePlayManager::instance->observer == rec_.get())
    GamePlayManager::instance->observer = nullptr;
}

bool Simulator::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

void Simulator::LayOut(int32_t sides, PlayerModeSelection mode) {
  UiManager::instance->myMode = mode;
  // The names: the placeholders the selection screen writes for this many sides.
  if (mode == PlayerModeSelection::cpu) {
    if (ComputerMode::instince) ComputerMode::instince->SetPlayer(sides == 2 ? 2 : 4);
  } else if (LocalMode::instince) {
    LocalMode::instince->SetInputFild(sides);
  }
  BoardSetUP::playerSize = sides;
  // Against the computer the person picks a colour; pass-and-play keeps colour 0.
  BoardSetUP::instance->playerTokenColorValue = mode == PlayerModeSelection::cpu ? policy_.Range(0, 4) : 0;
  BoardSetUP::instance->BoardRotate();

  // What a person looks at, found once per match: the dice and tokens of every side, the panel.
  GamePlayManager* gm = GamePlayManager::instance;
  seen_.assign(gm->playPlayerOnBoard.size(), SideSeen{});
  for (size_t i = 0; i < seen_.size(); ++i) {
    SideSeen& side = seen_[i];
    side.dices = gm->playPlayerOnBoard[i]->FindChild("Dices");
    side.diceTap = side.dices ? side.dices->GetComponent<tav::TapArea>() : nullptr;
    for (int32_t t = 0; t < 4; ++t)
      if (TokenController* tc = gm->Token(static_cast<int32_t>(i), t)) {
        side.tokens.push_back(tc);
        side.tokenTaps.push_back(tc->Tap());
      }
  }
  panel_ = gm->choiceDiceInMove;
  dieOne_ = panel_ ? panel_->Find("Canvas/Panel/Dice_One") : nullptr;
  dieTwo_ = panel_ ? panel_->Find("Canvas/Panel/Dice_Two") : nullptr;
}

void Simulator::Leave() {
  seen_.clear();  // the tokens go with the match
  if (GamePlayManager::instance) GamePlayManager::instance->GameReset();
  if (BoardSetUP::instance && BoardSetUP::instance->Board) BoardSetUP::instance->Board->localTurn = 0;
}

// A person looks at the board and taps what asks for it: a die button of an open die-choice panel,
// else one of the offered tokens, else the dice of the side to roll. Sets acted when it tapped.
bool Simulator::PersonActs(PlayerModeSelection mode, bool& acted) {
  acted = false;
  GamePlayManager* gm = GamePlayManager::instance;
  const int32_t turn = GamePlayManager::TURN_INDEX;
  if (!gm || turn < 0 || turn >= static_cast<int32_t>(seen_.size())) return true;
  if (mode == PlayerModeSelection::cpu && turn != 0) return true;

  const SideSeen& side = seen_[static_cast<size_t>(turn)];
  const tav::Node* target = nullptr;
  if (panel_ && panel_->ActiveInHierarchy()) {
    target = policy_.Range(0, 2) == 0 ? dieOne_ : dieTwo_;
  } else {
    const tav::Node* offered[4];
    int n = 0;
    for (size_t t = 0; t < side.tokens.size(); ++t) {
      TokenController* tc = side.tokens[t];
      if (tc->isEligibleToRoted && side.tokenTaps[t] && side.tokenTaps[t]->enabled) offered[n++] = tc->node;
    }
    if (n > 0)
      target = offered[policy_.Range(0, n)];
    else if (side.diceTap && side.diceTap->enabled && side.dices->ActiveInHierarchy())
      target = side.dices;
  }
  if (!target) return true;

  const uint64_t before = rec_->progress;
  const bool panelBefore = panel_ && panel_->ActiveSelf();
  game_->Scene().Tap(target);
  acted = true;
  const bool panelAfter = panel_ && panel_->ActiveSelf();
  if (rec_->progress != before || panelAfter != panelBefore) {
    dudTaps_ = 0;
    return true;
  }
  if (++dudTaps_ > kDudTapsAllowed)
    return Fail("stuck: side " + std::to_string(turn) + " must act, but a tap on \"" + target->name +
                "\" changes nothing");
  return true;
}

bool Simulator::Check(PlayerModeSelection mode) {
  MatchCheckInput in;
  in.gm = GamePlayManager::instance;
  in.finishOrder = &rec_->finished;
  in.cpuMode = mode == PlayerModeSelection::cpu;
  std::string problem = CheckMatch(in);
  if (problem.empty()) return true;
  char at[64];
  std::snprintf(at, sizeof at, " (at %.2f s of game time)", game_->Loop().Now());
  return Fail("check failed: " + problem + at);
}

bool Simulator::PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out) {
  out = MatchOutcome{};
  ++matchNo_;
  dudTaps_ = 0;
  rec_->Begin(&out, matchNo_, sides, mode);
  tav::MainLoop& loop = game_->Loop();
  LayOut(sides, mode);

  uint64_t lastProgress = rec_->progress;
  double lastProgressAt = loop.Now();
  bool ok = true;
  for (;;) {
    if (check_ && !Check(mode)) {
      ok = false;
      break;
    }
    if (rec_->ended) break;
    bool acted = false;
    if (!PersonActs(mode, acted)) {
      ok = false;
      break;
    }
    if (acted) {
      ++out.taps;
      continue;
    }
    ++out.events;
    if (!loop.RunNextEvent()) {
      ok = Fail("stuck: nobody can act and nothing is due (turn " + std::to_string(GamePlayManager::TURN_INDEX) +
                ")");
      break;
    }
    if (rec_->progress != lastProgress) {
      lastProgress = rec_->progress;
      lastProgressAt = loop.Now();
    } else if (loop.Now() - lastProgressAt > kStallSeconds) {
      ok = Fail("stuck: no progress for 120 s of game time (turn " + std::to_string(GamePlayManager::TURN_INDEX) +
                ")");
      break;
    }
  }

  if (ok) {
    GamePlayManager* gm = GamePlayManager::instance;
    for (int32_t i = 0; i < sides; ++i) {
      const PlayerController* pc = gm->Side(i);
      out.names.push_back(pc ? pc->playerName : std::string());
    }
    ++totals_.matches;
    totals_.rolls += out.rolls;
    totals_.moves += out.moves;
    totals_.exits += out.exits;
    totals_.captures += out.captures;
    totals_.walls += out.walls;
    totals_.penalties += out.penalties;
    totals_.squares += out.squares;
    if (!out.order.empty()) ++totals_.winsBySeat[static_cast<size_t>(SeatOf(sides, out.order.front()))];
  }
  totals_.faces = rec_->faces;
  Leave();
  rec_->out = &rec_->idle;
  return ok;
}

double ChiSquareFair(const std::array<int64_t, 6>& faces) {
  int64_t n = 0;
  for (int64_t c : faces) n += c;
  if (n == 0) return 0;
  const double e = static_cast<double>(n) / 6.0;
  double x = 0;
  for (int64_t c : faces) x += (static_cast<double>(c) - e) * (static_cast<double>(c) - e) / e;
  return x;
}

// Upper tail of the chi-square distribution with 5 degrees of freedom, in closed form for an odd
// number of degrees: Q = erfc(sqrt(x/2)) + sqrt(2x/pi) e^(-x/2) (1 + x/3).
double ChiSquareTail5(double x) {
  if (x <= 0) return 1.0;
  const double q = std::erfc(std::sqrt(x / 2.0)) +
                   std::sqrt(2.0 * x / std::numbers::pi) * std::exp(-x / 2.0) * (1.0 + x / 3.0);
  return std::min(1.0, std::max(0.0, q));
}

int RunSimulation(const SimOptions& options, std::ostream& out, std::ostream& err) {
  Simulator sim(options.seed, options.check, options.trace);
  char buf[256];
  for (int32_t k = 1; k <= options.matches; ++k) {
    MatchOutcome m;
    if (!sim.PlayMatch(options.sides, options.mode, m)) {
      if (options.trace) options.trace->flush();
      err << "tavolani simulate: match " << k << ": " << sim.error() << "\n";
      return 1;
    }
    std::string line = "match " + std::to_string(k) + ":";
    for (size_t j = 0; j < m.order.size(); ++j) {
      const int32_t i = m.order[j];
      line += j ? ", " : " ";
      line += std::to_string(j + 1) + ". ";
      line += i >= 0 && static_cast<size_t>(i) < m.names.size() ? m.names[static_cast<size_t>(i)] : "?";
      line += " (" + std::to_string(i) + ")";
    }
    out << line << "\n";
  }
  if (options.trace) options.trace->flush();

  const SimTotals& t = sim.totals();
  const double n = t.matches > 0 ? static_cast<double>(t.matches) : 1.0;
  out << "summary\n";
  std::snprintf(buf, sizeof buf, "  matches:            %d (%d sides, %s, seed %llu)\n", t.matches, options.sides,
                ModeName(options.mode), static_cast<unsigned long long>(options.seed));
  out << buf;
  std::snprintf(buf, sizeof buf, "  rolls per match:    %.2f\n", static_cast<double>(t.rolls) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  moves per match:    %.2f (and %.2f nest exits, %.2f squares)\n",
                static_cast<double>(t.moves) / n, static_cast<double>(t.exits) / n,
                static_cast<double>(t.squares) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  captures:           %lld (%.2f per match)\n", static_cast<long long>(t.captures),
                static_cast<double>(t.captures) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  walls formed:       %lld (%.2f per match)\n", static_cast<long long>(t.walls),
                static_cast<double>(t.walls) / n);
  out << buf;
  std::snprintf(buf, sizeof buf, "  third-doubles penalties: %lld\n", static_cast<long long>(t.penalties));
  out << buf;
  out << "  wins by seat:      ";
  for (int32_t s = 0; s < 4; ++s) {
    if (options.sides == 2 && s % 2 == 1) continue;
    if (options.sides == 3 && s == 3) continue;
    std::snprintf(buf, sizeof buf, " seat %d: %lld", s, static_cast<long long>(t.winsBySeat[static_cast<size_t>(s)]));
    out << buf;
  }
  out << "\n";
  int64_t dice = 0;
  for (int64_t c : t.faces) dice += c;
  std::snprintf(buf, sizeof buf, "  die faces rolled:   %lld dice\n", static_cast<long long>(dice));
  out << buf;
  for (int f = 0; f < 6; ++f) {
    const int64_t c = t.faces[static_cast<size_t>(f)];
    std::snprintf(buf, sizeof buf, "    %d: %lld (%.3f%%)\n", f + 1, static_cast<long long>(c),
                  dice ? 100.0 * static_cast<double>(c) / static_cast<double>(dice) : 0.0);
    out << buf;
  }
  const double x = ChiSquareFair(t.faces);
  std::snprintf(buf, sizeof buf, "  chi-square against a fair die: %.3f (5 degrees of freedom, p = %.4f)\n", x,
                ChiSquareTail5(x));
  out << buf;
  return 0;
}
