// A headless match for the rules tests: lays out a match through the setup controller as the start
// buttons do, places tokens at chosen local path indices, rolls forced dice by tapping the side's
// dice, records what the engine reports with the simulator's recorder (its counts and its trace), and
// checks the whole match state with the simulator's check.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "app/sim/EventRecorder.h"
#include "app/sim/MatchCheck.h"
#include "app/sim/SimPerson.h"
#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "dice/DiceOption.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "shell/UiManager.h"

class Match {
 public:
  // screen: the device's pixels, which give the scene's screen its shape (portrait by default).
  explicit Match(uint64_t seed = 1, tav::ScreenSize screen = {}) : game(Options(seed, screen)), person(seed) {
    gm = GamePlayManager::instance;
    setup = BoardSetUP::instance;
    rec.trace = &trace;
    rec.Begin(&out, 1, 0, PlayerModeSelection::local);
    gm->eventSink = [this](const core::Event& e) { rec.Consume(e); };
    // Four name inputs with placeholders, as the pass-and-play screen's rows provide them, unless
    // the scene already has them.
    inputs_ = game.Scene().Root()->AddChild("Test_Name_Inputs");
    inputs_->SetActive(false);  // data only: they must not catch taps meant for the board
    for (int k = static_cast<int>(setup->playerNameListInPutFilds.size()); k < 4; ++k) {
      tav::Node* n = inputs_->AddChild("Input_" + std::to_string(k));
      auto* input = n->AddComponent<tav::TextInput>();
      n->AddChild("Placeholder")->AddComponent<tav::TextLabel>()->text = "Player " + std::to_string(k + 1);
      setup->playerNameListInPutFilds.push_back(input);
    }
  }
  ~Match() {
    if (gm) gm->eventSink = nullptr;
  }

  // Lays out a match as the selection screens' start buttons do.
  void Start(int sides, PlayerModeSelection mode = PlayerModeSelection::local, int colour = 0) {
    out = MatchOutcome{};
    trace.clear();
    rec.Begin(&out, 1, sides, mode);
    UiManager::instance->myMode = mode;
    BoardSetUP::playerSize = sides;
    setup->playerTokenColorValue = colour;
    setup->BoardRotate();
    game.Ctx().gamePlay->SetActive(true);
    if (UiManager::instance->main_Menu) UiManager::instance->main_Menu->SetActive(false);
  }

  PlayerController* Side(int i) const { return gm->Side(i); }
  TokenController* Tok(int i, int t) const { return gm->Token(i, t); }
  tav::Node* TokNode(int i, int t) const { return Side(i)->playerTokenList[static_cast<size_t>(t)]; }
  tav::Node* Dices(int i) const { return gm->playPlayerOnBoard[static_cast<size_t>(i)]->Child(1); }
  tav::Node* Profile(int i) const { return Side(i)->myProfile; }
  DiceOption* Panel() const { return gm->choiceDiceInMove->GetComponent<DiceOption>(); }
  bool DiceTappable(int i) const { return Dices(i)->ActiveInHierarchy() && Dices(i)->GetComponent<tav::TapArea>()->enabled; }
  int Local(int i, int t) const { return Tok(i, t)->tokenLocalIndex; }

  // Puts token t of side i at a local path index (-1 nest, 71 goal) as if it had moved there.
  void Place(int i, int t, int local) {
    TokenController* tc = Tok(i, t);
    PlayerController* pc = Side(i);
    tc->tokenLocalIndex = local;
    tc->tokenGlobalIndex = local < 0 ? -1 : pc->myGlobalPath[static_cast<size_t>(local)];
    tav::Node* n = TokNode(i, t);
    if (local < 0) {
      const tav::Vector2 p = pc->playerTokenNestPosition[static_cast<size_t>(t)];
      n->localPosition = {p.x, p.y, 0};
      tc->node->localScale = {0.46f, 0.46f, 0};
    } else {
      const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(tc->tokenGlobalIndex)];
      n->localPosition = {p.x, p.y, 0};
      tc->node->localScale = {0.4f, 0.4f, 0};
    }
  }
  // Places a side's four tokens, then records the walls and pairs they form.
  void PlaceSide(int i, std::vector<int> locals) {
    for (int t = 0; t < 4; ++t) Place(i, t, locals[static_cast<size_t>(t)]);
    std::vector<int> done;
    for (int t = 0; t < 4; ++t) {
      const int g = Tok(i, t)->tokenGlobalIndex;
      if (g < 0 || Local(i, t) == 71 || std::find(done.begin(), done.end(), g) != done.end()) continue;
      done.push_back(g);
      gm->WallCreation(i, g);
    }
  }

  // A person's roll: the next two draws are forced, then the side's dice are tapped.
  bool Roll(int a, int b) {
    game.platform->random.Force({a, b});
    return game.Tap(Dices(GamePlayManager::TURN_INDEX));
  }
  // Runs every due event until the match waits for a person (pass-and-play only).
  void Settle(int maxEvents = 100000) {
    while (maxEvents-- > 0 && game.Loop().RunNextEvent()) {
      CheckIndices();
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  bool TapToken(int i, int t) { return game.Tap(Tok(i, t)->node); }
  bool TapDieButton(int which) {
    return game.Tap(gm->choiceDiceInMove->Find(which == 0 ? "Canvas/Panel/Dice_One" : "Canvas/Panel/Dice_Two"));
  }
  std::vector<int> OfferedTokens(int i) const {
    std::vector<int> out;
    for (int t = 0; t < 4; ++t)
      if (Tok(i, t)->isEligibleToRoted) out.push_back(t);
    return out;
  }

  // The recorder's trace holds this line (one JSON object, as simulate --trace writes it).
  bool Traced(const std::string& line) const { return trace.find(line + "\n") != std::string::npos; }
  // The trace's lines of one kind ("move", "capture", ...), in order.
  std::vector<std::string> TraceLines(const std::string& ev) const {
    std::vector<std::string> lines;
    const std::string head = "{\"ev\":\"" + ev + "\"";
    for (size_t at = 0; at < trace.size();) {
      const size_t end = trace.find('\n', at);
      const std::string line = trace.substr(at, end - at);
      if (line.rfind(head, 0) == 0) lines.push_back(line);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return lines;
  }

  // The whole match state is consistent (the simulator's check); in the sanitizer build it is also
  // asserted after every event Settle runs.
  std::string Check() const {
    return CheckMatch(MatchCheckInput{gm, UiManager::instance->myMode == PlayerModeSelection::cpu});
  }
  void CheckIndices() const { ASSERT_EQ(Check(), ""); }
  void CheckBoard() const { ASSERT_EQ(Check(), ""); }

  HeadlessGame game;
  GamePlayManager* gm = nullptr;
  BoardSetUP* setup = nullptr;
  EventRecorder rec;     // the simulator's recorder
  MatchOutcome out;      // its counts for this match (rolls, moves, walls, the finishing order)
  std::string trace;     // its trace of this match
  SimPerson person;      // the simulator's person, for choices made at random

 private:
  static HeadlessOptions Options(uint64_t seed, tav::ScreenSize screen) {
    HeadlessOptions o;
    o.seed = seed;
    o.screen = screen;
    return o;
  }
  tav::Node* inputs_ = nullptr;
};
