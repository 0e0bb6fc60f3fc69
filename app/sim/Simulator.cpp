// The scene engine: headless matches of the whole app on the virtual clock, with a person's taps
// played for the simulated person and the computer's sides at their levels; see Simulator.h.
#include "app/sim/Simulator.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "app/sim/MatchCheck.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Scene.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/MatchResume.h"
#include "shell/UiManager.h"

namespace {

constexpr double kStallSeconds = 120.0;  // game time without any report from the engine
constexpr int kDudTapsAllowed = 64;      // taps in a row that change nothing

// Nobody listens to a simulated match: the headless device would keep every clip played, for ever.
class SilentAudio : public tav::AudioDevice {
 public:
  void PlayOneShot(const std::string&, float) override {}
  void SetVolume(float) override {}
  void StopAll() override {}
};

bool Within(const tav::Node* hit, const tav::Node* node) {
  for (const tav::Node* n = hit; n; n = n->Parent())
    if (n == node) return true;
  return false;
}

// Where a person taps to reach a node: its centre, or when something lies on top there (a token on
// the next square overlaps), the nearest point around the centre where the node itself is on top.
tav::Vector2 VisiblePoint(const tav::Scene& scene, const tav::Node* node) {
  const tav::Vector2 c = scene.ScreenCentre(node);
  if (Within(scene.HitTest(c), node)) return c;
  for (int r = 2; r <= 16; r += 2)
    for (int dy = -r; dy <= r; dy += 2)
      for (int dx = -r; dx <= r; dx += 2) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;  // the ring at distance r only
        const tav::Vector2 p{c.x + static_cast<float>(dx), c.y + static_cast<float>(dy)};
        if (Within(scene.HitTest(p), node)) return p;
      }
  return c;
}

}  // namespace

Simulator::Simulator(uint64_t seed, bool check, std::ostream* trace, const std::string& settingsPath)
    : person_(seed), check_(check), trace_(trace) {
  HeadlessOptions options;
  options.seed = seed;
  options.captureLog = false;
  options.settingsPath = settingsPath;
  game_ = std::make_unique<HeadlessGame>(options);
  game_->platform->audio = std::make_unique<SilentAudio>();
  if (trace_) rec_.trace = &traceText_;
  if (GamePlayManager::instance)
    GamePlayManager::instance->eventSink = [this](const core::Event& e) { rec_.Consume(e); };
  // The match screen in front, as a start button leaves it.
  SceneContext& ctx = game_->Ctx();
  if (ctx.gamePlay) ctx.gamePlay->SetActive(true);
  if (UiManager::instance && UiManager::instance->main_Menu) UiManager::instance->main_Menu->SetActive(false);
}

Simulator::~Simulator() {
  if (GamePlayManager::instance) GamePlayManager::instance->eventSink = nullptr;
}

bool Simulator::Fail(std::string why) {
  error_ = std::move(why);
  return false;
}

void Simulator::FlushTrace() {
  if (!trace_ || rec_.trace != &traceText_) return;
  trace_->write(traceText_.data(), static_cast<std::streamsize>(traceText_.size()));
  traceText_.clear();
}

void Simulator::SetLevels(std::vector<SeatPlayer> levels) {
  levels_ = std::move(levels);
  rec_.levels = TraceLevels(levels_);
}

void Simulator::LayOut(int32_t sides, PlayerModeSelection mode) {
  UiManager::instance->myMode = mode;
  // Who plays each side, before the lay-out starts the first turn: the mode, or --levels.
  GamePlayManager* rules = GamePlayManager::instance;
  BoardSetUP::instance->computerLevels = {};
  rules->computerSides = -1;
  if (!levels_.empty()) {
    rules->computerSides = 0;
    for (size_t i = 0; i < levels_.size() && i < 4; ++i) {
      const SeatPlayer p = levels_[i];
      if (p == SeatPlayer::person) continue;
      rules->computerSides |= 1 << i;
      BoardSetUP::instance->computerLevels[i] = p == SeatPlayer::easy   ? core::Level::Easy
                                                : p == SeatPlayer::hard ? core::Level::Hard
                                                                        : core::Level::Normal;
    }
  }
  // The names: the placeholders the selection screen writes for this many sides.
  if (mode == PlayerModeSelection::cpu) {
    if (ComputerMode::instince) ComputerMode::instince->SetPlayer(sides == 2 ? 2 : 4);
  } else if (LocalMode::instince) {
    LocalMode::instince->SetInputFild(sides);
  }
  BoardSetUP::playerSize = sides;
  // Against the computer the person picks a colour; pass-and-play keeps colour 0.
  BoardSetUP::instance->playerTokenColorValue = mode == PlayerModeSelection::cpu ? person_.ChooseColour() : 0;
  BoardSetUP::instance->BoardRotate();
  LookAtBoard();
}

// What a person looks at, found once per match: the dice and tokens of every side, the panel.
void Simulator::LookAtBoard() {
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
  if (GamePlayManager::instance) {
    GamePlayManager::instance->GameReset();
    GamePlayManager::instance->computerSides = -1;
  }
  if (BoardSetUP::instance && BoardSetUP::instance->Board) BoardSetUP::instance->Board->localTurn = 0;
}

// A person looks at the board and taps what asks for it: a die button of an open die-choice panel,
// else one of the offered tokens, else the dice of the side to roll. Sets acted when it tapped.
bool Simulator::PersonActs(bool& acted) {
  acted = false;
  GamePlayManager* gm = GamePlayManager::instance;
  const int32_t turn = GamePlayManager::TURN_INDEX;
  if (!gm || turn < 0 || turn >= static_cast<int32_t>(seen_.size())) return true;
  if (gm->IsCpuSide(turn)) return true;  // the computer plays this side

  const SideSeen& side = seen_[static_cast<size_t>(turn)];
  const tav::Node* target = nullptr;
  bool token = false;
  if (panel_ && panel_->ActiveInHierarchy()) {
    target = person_.ChooseDie() == 0 ? dieOne_ : dieTwo_;
  } else {
    const tav::Node* offered[4];
    int n = 0;
    for (size_t t = 0; t < side.tokens.size(); ++t) {
      TokenController* tc = side.tokens[t];
      if (tc->isEligibleToRoted && side.tokenTaps[t] && side.tokenTaps[t]->enabled) offered[n++] = tc->node;
    }
    if (n > 0) {
      target = offered[person_.ChooseToken(n)];
      token = true;
    } else if (side.diceTap && side.diceTap->enabled && side.dices->ActiveInHierarchy())
      target = side.dices;
  }
  if (!target) return true;

  const uint64_t before = rec_.progress;
  const bool panelBefore = panel_ && panel_->ActiveSelf();
  if (token && TokenNear(target)) {
    game_->Scene().TapAt(VisiblePoint(game_->Scene(), target));
    game_->Scene().CollectGarbage();
  } else {
    game_->Scene().Tap(target);
  }
  acted = true;
  const bool panelAfter = panel_ && panel_->ActiveSelf();
  if (rec_.progress != before || panelAfter != panelBefore) {
    dudTaps_ = 0;
    return true;
  }
  if (++dudTaps_ > kDudTapsAllowed)
    return Fail("stuck: side " + std::to_string(turn) + " must act, but a tap on \"" + target->name +
                "\" changes nothing");
  return true;
}

// Another token whose tap area takes in the chosen one's centre (a token on the next square): only
// then is the point to tap looked for. A token's tap area is a unit square at its picture's scale;
// token pictures sit in their token nodes, and the token nodes of every seat in one plane.
bool Simulator::TokenNear(const tav::Node* target) const {
  const auto at = [](const tav::Node* pic) {
    const tav::Vector3 o = pic->Parent() ? pic->Parent()->localPosition : tav::Vector3{};
    return tav::Vector2{o.x + pic->localPosition.x, o.y + pic->localPosition.y};
  };
  const tav::Vector2 c = at(target);
  for (const SideSeen& side : seen_)
    for (const TokenController* tc : side.tokens) {
      if (tc->node == target || !tc->node->ActiveInHierarchy()) continue;
      const tav::Vector2 p = at(tc->node);
      const float half = 0.5f * std::abs(tc->node->localScale.x) + 0.01f;
      if (std::abs(p.x - c.x) < half && std::abs(p.y - c.y) < half) return true;
    }
  return false;
}

bool Simulator::Check(PlayerModeSelection mode) {
  std::string problem = CheckMatch(MatchCheckInput{GamePlayManager::instance, mode == PlayerModeSelection::cpu});
  if (problem.empty()) return true;
  char at[64];
  std::snprintf(at, sizeof at, " (at %.2f s of game time)", game_->Loop().Now());
  return Fail("check failed: " + problem + at);
}

bool Simulator::PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out, uint64_t matchSeed) {
  game_->platform->random.Seed(matchSeed);
  person_.Seed(matchSeed);
  return PlayMatch(sides, mode, out);
}

bool Simulator::PlayMatch(int32_t sides, PlayerModeSelection mode, MatchOutcome& out) {
  out = MatchOutcome{};
  ++matchNo_;
  dudTaps_ = 0;
  rec_.Begin(&out, matchNo_, sides, mode);
  LayOut(sides, mode);
  return PlayOn(sides, mode, out);
}

bool Simulator::ResumeMatch(MatchOutcome& out) {
  out = MatchOutcome{};
  ++matchNo_;
  dudTaps_ = 0;
  // The app opens on its main menu, where the person taps "Resume".
  SceneContext& ctx = game_->Ctx();
  if (ctx.gamePlay) ctx.gamePlay->SetActive(false);
  if (ctx.mainMenu) ctx.mainMenu->SetActive(true);
  const tav::Node* resume = ctx.mainMenu ? ctx.mainMenu->FindChild("Resume_Button") : nullptr;
  if (!resume || !resume->ActiveInHierarchy()) return Fail("no match to resume");
  GamePlayManager* gm = GamePlayManager::instance;
  const MatchResume* saved = MatchResume::instance;
  const int32_t sides = saved && saved->Saved() ? saved->Saved()->match.sideCount : 0;
  const PlayerModeSelection mode =
      saved && saved->Saved() && saved->Saved()->againstComputer ? PlayerModeSelection::cpu : PlayerModeSelection::local;
  rec_.Begin(&out, matchNo_, sides, mode);
  if (!game_->Scene().Tap(resume)) return Fail("the tap on \"Resume\" did not reach it");
  if (!gm || static_cast<int32_t>(gm->playPlayerOnBoard.size()) != sides) return Fail("the match was not laid out");
  LookAtBoard();
  return PlayOn(sides, mode, out);
}

bool Simulator::PlayOn(int32_t sides, PlayerModeSelection mode, MatchOutcome& out) {
  tav::MainLoop& loop = game_->Loop();
  interrupted_ = false;
  uint64_t lastProgress = rec_.progress;
  double lastProgressAt = loop.Now();
  bool ok = true;
  for (;;) {
    AssertMatchConsistent(MatchCheckInput{GamePlayManager::instance, mode == PlayerModeSelection::cpu});
    if (check_ && !Check(mode)) {
      ok = false;
      break;
    }
    if (rec_.ended) break;
    if (interrupt && interrupt()) {
      interrupted_ = true;  // the match stays on the board, as the app is closed
      FlushTrace();
      return true;
    }
    bool acted = false;
    if (!PersonActs(acted)) {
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
    if (rec_.progress != lastProgress) {
      lastProgress = rec_.progress;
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
    totals_.Add(out, sides);
  }
  totals_.faces = rec_.faces;
  FlushTrace();
  Leave();
  rec_.Idle();
  return ok;
}

