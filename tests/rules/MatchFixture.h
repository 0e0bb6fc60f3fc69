// A headless match for the rules tests: lays out a match through the setup controller as the start
// buttons do, places tokens at chosen local path indices, rolls forced dice by tapping the side's
// dice, records what the engine reports, and checks the whole match state.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/HeadlessGame.h"
#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "dice/DiceOption.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "shell/UiManager.h"

// What the engine reports, one line per event.
struct Recorder : GamePlayManager::Observer {
  std::vector<std::string> events;
  std::vector<int32_t> endOrder;
  int rolls = 0, turns = 0;
  void OnTurn(int32_t s) override { ++turns; events.push_back("turn " + std::to_string(s)); }
  void OnRoll(int32_t s, int32_t a, int32_t b) override {
    ++rolls;
    events.push_back("roll " + std::to_string(s) + " " + std::to_string(a) + "," + std::to_string(b));
  }
  void OnExit(int32_t s, int32_t t) override { events.push_back("exit " + std::to_string(s) + " " + std::to_string(t)); }
  void OnMove(int32_t s, int32_t t, int32_t v, int32_t f, int32_t e) override {
    events.push_back("move " + std::to_string(s) + " " + std::to_string(t) + " " + std::to_string(v) + " " +
                     std::to_string(f) + "-" + std::to_string(e));
  }
  void OnCapture(int32_t s, int32_t v, int32_t t, int32_t g) override {
    events.push_back("capture " + std::to_string(s) + " " + std::to_string(v) + " " + std::to_string(t) + " " +
                     std::to_string(g));
  }
  void OnPenalty(int32_t s, int32_t t, int32_t f) override {
    events.push_back("penalty " + std::to_string(s) + " " + std::to_string(t) + " " + std::to_string(f));
  }
  void OnWall(int32_t s, int32_t g) override { events.push_back("wall " + std::to_string(s) + " " + std::to_string(g)); }
  void OnFinish(int32_t s) override { events.push_back("finish " + std::to_string(s)); }
  void OnEnd(const std::vector<int32_t>& order) override {
    endOrder = order;
    events.push_back("end");
  }
  bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

class Match {
 public:
  // screen: the device's pixels, which give the scene's screen its shape (portrait by default).
  explicit Match(uint64_t seed = 1, tav::ScreenSize screen = {}) : game(Options(seed, screen)) {
    gm = GamePlayManager::instance;
    setup = BoardSetUP::instance;
    gm->observer = &rec;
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
  ~Match() { if (gm) gm->observer = nullptr; }

  // Lays out a match as the selection screens' start buttons do.
  void Start(int sides, PlayerModeSelection mode = PlayerModeSelection::local, int colour = 0) {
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
    while (maxEvents-- > 0 && game.Loop().RunNextEvent()) CheckIndices();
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

  // Every token's two indices agree with its side's path; the pending list holds only real values.
  void CheckIndices() const {
    for (int i = 0; i < static_cast<int>(gm->playPlayerOnBoard.size()); ++i)
      for (int t = 0; t < 4; ++t) {
        const TokenController* tc = Tok(i, t);
        ASSERT_GE(tc->tokenLocalIndex, -1);
        ASSERT_LE(tc->tokenLocalIndex, 71);
        if (tc->tokenLocalIndex == -1)
          ASSERT_EQ(tc->tokenGlobalIndex, -1) << "side " << i << " token " << t;
        else
          ASSERT_EQ(tc->tokenGlobalIndex, Side(i)->myGlobalPath[static_cast<size_t>(tc->tokenLocalIndex)])
              << "side " << i << " token " << t;
        ASSERT_EQ(tc->myPlayerId, i);
      }
    for (int v : gm->diceStoreInList) ASSERT_TRUE((v >= 1 && v <= 6) || v == 10 || v == 20) << v;
  }

  // The board between moves: walls exactly where two tokens of one side share a circuit square, no
  // third token on a circuit square, tokens of two sides together only on safe squares.
  void CheckBoard() const {
    CheckIndices();
    const int n = static_cast<int>(gm->playPlayerOnBoard.size());
    for (int g = 0; g < 68; ++g) {
      int sidesHere = 0, wallsHere = 0;
      for (int i = 0; i < n; ++i) {
        int c = 0;
        for (int t = 0; t < 4; ++t) c += Tok(i, t)->tokenGlobalIndex == g ? 1 : 0;
        ASSERT_LE(c, 2) << "square " << g;
        sidesHere += c > 0 ? 1 : 0;
        wallsHere += c == 2 ? 1 : 0;
      }
      const auto entries = std::count(gm->wallPositionList.begin(), gm->wallPositionList.end(), g);
      ASSERT_EQ(entries, wallsHere) << "square " << g;
      if (sidesHere > 1) {
        ASSERT_TRUE(GlobalPositions::IsSafe(g)) << "square " << g;
      }
    }
  }

  HeadlessGame game;
  GamePlayManager* gm = nullptr;
  BoardSetUP* setup = nullptr;
  Recorder rec;

 private:
  static HeadlessOptions Options(uint64_t seed, tav::ScreenSize screen) {
    HeadlessOptions o;
    o.seed = seed;
    o.screen = screen;
    return o;
  }
  tav::Node* inputs_ = nullptr;
};
