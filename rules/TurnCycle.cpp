// The turn cycle: passing or repeating the turn, the turn check (finished sides, end of the match,
// the computer's delayed roll), the roll with doubles and the third-doubles penalty, the match reset,
// and the test entry that plays preset dice values.
#include <algorithm>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/SoundsManager.h"
#include "shell/UiManager.h"

void GamePlayManager::TurnManager() {
  if (playPlayerOnBoard.empty()) return;  // no match laid out: nothing to pass
  findWinnerPlayer();
  LayerResetOnAllToken();
  if (!isTurnRepet) {
    diceStoreInList.clear();
    last_wall_broken_token_pos = -1;
    turnCounter = 0;
    if (TURN_INDEX == SideCount() - 1) {
      TURN_INDEX = 0;
    } else {
      if (!gameOver) TURN_INDEX = TURN_INDEX + 1;
      GetPlatform().log.Info("TURN CHEANG");  // not on the wrap back to index 0
    }
  }
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) TURN_INDEX = 0;
  DiceColliderTrue(TURN_INDEX);
  if (observer) observer->OnTurn(TURN_INDEX);

  if (GetPlatform().Settings().GetInt("Vibrate", 1) == 1) {
    const UiManager* ui = UiManager::instance;
    const PlayerModeSelection mode = ui ? ui->myMode : PlayerModeSelection::local;
    const PlayerController* first = Side(0);
    if (mode == PlayerModeSelection::local ||
        (mode == PlayerModeSelection::cpu && TURN_INDEX == 0 && first && !first->isWin))
      GetPlatform().device->Vibrate();
  }
  GetPlatform().loop.Start(this, WinnerDisaid());
}

tav::Sequence GamePlayManager::WinnerDisaid() {
  isTurnRepet = false;
  int32_t finished = 0;
  for (int32_t i = 0; i < SideCount(); ++i) {
    const SideView* v = View(i);
    if (!v || !v->side || !v->side->isWin) continue;
    if (!Holds(winnerPlayerIndex, i)) {
      GetPlatform().log.Info("PLAYER WIN");
      PlayerTurnDiceFalse(i);
      if (v->winImage) v->winImage->SetActive(true);
      if (v->diceTap) v->diceTap->enabled = false;
      if (v->arrow) v->arrow->SetActive(false);
      winnerPlayerIndex.push_back(i);
    }
    ++finished;
  }

  if (finished == SideCount() - 1) {
    DiceColliderFalse();
    PlayerTurnDiceFalse(TURN_INDEX);
    co_await tav::Wait(0.5);
    GetPlatform().log.Info("GAME _ OUVER");
    if (observer) {
      std::vector<int32_t> order = winnerPlayerIndex;
      for (int32_t i = 0; i < SideCount(); ++i)
        if (!Holds(order, i)) order.push_back(i);
      observer->OnEnd(order);
    }
    if (UiManager::instance) UiManager::instance->SetWinnerPlayer(winnerPlayerIndex);
    co_return;
  }

  const SideView* cur = View(TURN_INDEX);
  if (cur && cur->side && cur->side->isWin) {
    GetPlatform().log.Info("WIN_TURN_CALL");
    if (cur->dices) cur->dices->SetActive(false);
    if (cur->diceTap) cur->diceTap->enabled = false;
    if (cur->arrow) cur->arrow->SetActive(false);
    TurnManager();
  } else if (IsCpuSide(TURN_INDEX)) {
    DiceColliderFalse();
    if (turnInvokCall_) GetPlatform().loop.Cancel(turnInvokCall_);
    turnInvokCall_ = GetPlatform().loop.Delay(1.0, [this] { TurnInvok(); }, this);
  }
  co_return;
}

void GamePlayManager::TurnInvok() {
  turnInvokCall_ = 0;
  GetPlatform().loop.Start(this, GenareteDiceValue());
}

bool GamePlayManager::findWinnerPlayer() {
  int32_t count = 0;
  for (int32_t i = 0; i < SideCount(); ++i)
    if (const PlayerController* pc = Side(i); pc && pc->isWin) ++count;
  if (count == SideCount() - 1) {
    GetPlatform().log.Info("GAME _ OUVER find winner player");
    gameOver = true;
  }
  return gameOver;
}

void GamePlayManager::BeginRoll() {
  diceStoreInList.push_back(DICE_ONE);
  diceStoreInList.push_back(DICE_TWO);
  if (observer) observer->OnRoll(TURN_INDEX, DICE_ONE, DICE_TWO);
  if (DiceController* dice = Dice(TURN_INDEX)) dice->PlayDiceAnimation(DICE_ONE, DICE_TWO);
}

void GamePlayManager::FinishRoll() {
  if (DICE_ONE == DICE_TWO) {
    isTurnRepet = true;
    turnCounter = turnCounter + 1;
    GetPlatform().log.Info("TURN AGAIN");
  }
  if (turnCounter == 3) {
    SkipTurnAndHigherTokenPutHome();
  } else {
    last_wall_broken_token_pos = -1;
    PerfomeDiceOnToken();
  }
}

tav::Sequence GamePlayManager::GenareteDiceValue() {
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) co_return;
  DICE_ONE = GetPlatform().random.Range(1, 7);
  DICE_TWO = GetPlatform().random.Range(1, 7);
  BeginRoll();
  co_await tav::Wait(1.2);
  FinishRoll();
}

tav::Sequence GamePlayManager::TestingGenareteDiceValue() {
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) co_return;
  BeginRoll();
  co_await tav::Wait(1.2);
  FinishRoll();
}

void GamePlayManager::DiceOne(int32_t dv) {
  diceStoreInList.clear();
  DICE_ONE = dv;
}

void GamePlayManager::DiceTwo(int32_t dv) { DICE_TWO = dv; }

void GamePlayManager::GameStart() {
  GetPlatform().loop.Start(this, TestingGenareteDiceValue());
  DiceColliderFalse();
}

int32_t GamePlayManager::GetHigherToken() {
  const TokenController* t0 = Token(TURN_INDEX, 0);
  int32_t best = 0;
  int32_t bestLocal = t0 ? (t0->tokenLocalIndex == LAST_TOKEN_HOME_POSITION ? -2 : t0->tokenLocalIndex) : -2;
  for (int32_t t = 1; t < 4; ++t) {
    const TokenController* tc = Token(TURN_INDEX, t);
    if (!tc) continue;
    if (tc->tokenLocalIndex > bestLocal && tc->tokenLocalIndex <= 70) {
      best = t;
      bestLocal = tc->tokenLocalIndex;
    }
  }
  return best;
}

void GamePlayManager::SkipTurnAndHigherTokenPutHome() {
  const int32_t t = GetHigherToken();
  TokenController* tc = Token(TURN_INDEX, t);
  PlayerController* pc = Side(TURN_INDEX);
  if (tc && pc) {
    const int32_t g = tc->tokenGlobalIndex;
    if (Holds(wallPositionList, g)) {
      GetPlatform().log.Info("Remove Wall When Token Punished => ", g);
      RemoveWallPosition(TURN_INDEX, g);
    } else if (Holds(NotWallToken, g)) {
      RemoveNotWallPosition(TURN_INDEX, g);
    }
    PlayerTurnDiceFalse(TURN_INDEX);
    const tav::Vector2 nest = pc->playerTokenNestPosition[static_cast<size_t>(t)];
    GetPlatform().loop.TweenTo(TokenNode(TURN_INDEX, t), tav::TweenKind::LocalPosition, {nest.x, nest.y, 0}, 0.5,
                     tav::Ease::OutBounce);
    if (tc->tokenLocalIndex != -1 && SoundsManager::instance) SoundsManager::instance->TokenKillSound();
    TokenScaleManagedOnKillTime(TURN_INDEX, t);
    DiceColliderFalse();
    if (observer) observer->OnPenalty(TURN_INDEX, t, tc->tokenLocalIndex);
    tc->tokenLocalIndex = -1;
    tc->tokenGlobalIndex = -1;
  }
  isTurnRepet = false;
  TurnManager();
}

void GamePlayManager::GameReset() {
  TURN_INDEX = -1;
  turnCounter = 0;
  GetPlatform().loop.StopAll(this);
  if (turnInvokCall_) GetPlatform().loop.Cancel(turnInvokCall_);
  turnInvokCall_ = 0;

  for (tav::Node* sideNode : playPlayerOnBoard) {
    SideView* v = ViewOfNode(sideNode);
    if (!v || !v->side) continue;
    PlayerController* pc = v->side;
    for (tav::Node* token : pc->playerTokenList) GetScene().Destroy(token);
    ForgetTokens();
    if (v->dices) v->dices->SetActive(false);  // also ends a roll animation still running
    if (v->dice) {
      GetPlatform().loop.StopAll(v->dice);
      v->dice->DiceSpriteSetForGameReset();
    }
    pc->isWin = false;
    if (v->text) v->text->text.clear();
    pc->playerName.clear();
    if (v->arrow) v->arrow->SetActive(false);
    if (v->winImage) v->winImage->SetActive(false);
    pc->playerTokenList.clear();
    pc->playerColorNumber = 0;
    sideNode->SetActive(false);
  }

  if (choiceDiceInMove) choiceDiceInMove->SetActive(false);
  if (tilesWallHighLighter)
    for (int i = 0; i < tilesWallHighLighter->ChildCount(); ++i) tilesWallHighLighter->Child(i)->SetActive(false);
  if (UiManager::instance && UiManager::instance->winnerPanel) UiManager::instance->winnerPanel->SetActive(false);

  wallPositionList.clear();
  winnerPlayerIndex.clear();
  diceStoreInList.clear();
  playPlayerOnBoard.clear();
  NotWallToken.clear();
  last_wall_broken_token_pos = -1;
  isTurnRepet = false;
  gameOver = false;
  if (UiManager::instance) UiManager::instance->winIndex = 0;
}
