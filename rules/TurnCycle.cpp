// The turn cycle: passing or repeating the turn, the turn check (finished sides, end of the match,
// the computer's delayed roll), the roll with doubles and the third-doubles penalty, the match reset,
// and the test entry that plays preset dice values.
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Rules.h"
#include "dice/DiceController.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/MatchResume.h"
#include "shell/UiManager.h"

// Drives a match from one turn to the next. TurnStep lets the rules core settle the side to play
// and starts TurnCheck, which ends the match, passes over a finished side, schedules a computer's
// roll or leaves the dice to a person's tap. A roll goes through GenareteDiceValue, a wait and
// FinishRoll, which either steps the turn again or hands over to PlayValues. The waits run as
// sequences owned by this component, the computer's pending roll is kept in turnInvokCall_, and
// GameReset stops both before it clears the board.
void GamePlayManager::TurnManager() { TurnStep(false); }

void GamePlayManager::TurnStep(bool carried) {
  if (playPlayerOnBoard.empty()) return;  // no match laid out: nothing to pass
  LayerResetOnAllToken();
  Run([](core::Match& m, core::Events& ev) { core::TurnManager(m, ev); }, carried);

  // Comes after the core step because TURN_INDEX must already name the side now to play. In a
  // local match each turn step vibrates; against the computer only one that lands on side 0 while
  // that side is unfinished. An unset preference counts as on, and without a UiManager the match
  // counts as local.
  if (GetPlatform().Settings().GetInt("Vibrate", 1) == 1) {
    const UiManager* ui = UiManager::instance;
    const PlayerModeSelection mode = ui ? ui->myMode : PlayerModeSelection::local;
    const PlayerController* first = Side(0);
    if (mode == PlayerModeSelection::local ||
        (mode == PlayerModeSelection::cpu && TURN_INDEX == 0 && first && !first->isWin))
      GetPlatform().device->Vibrate();
  }
  GetPlatform().loop.Start(this, TurnCheck(true));
}

tav::Sequence GamePlayManager::WinnerDisaid() { return TurnCheck(false); }

tav::Sequence GamePlayManager::TurnCheck(bool carried) {
  const core::Next next = Run([](core::Match& m, core::Events& ev) { return core::WinnerDisaid(m, ev); }, carried);
  switch (next) {
    case core::Next::MatchOver:
      if (MatchResume::instance) MatchResume::instance->MatchDecided();
      DiceColliderFalse();
      PlayerTurnDiceFalse(TURN_INDEX);
      // The final position stays in view for half a second. The winners are read only after
      // EndMatch has run.
      co_await tav::Wait(0.5);
      Run([](core::Match& m, core::Events& ev) { core::EndMatch(m, ev); });
      if (UiManager::instance) UiManager::instance->SetWinnerPlayer(winnerPlayerIndex);
      co_return;
    case core::Next::TurnStep:  // the side to play has finished: the turn passes on
      if (tav::Node* dices = Dices(TURN_INDEX)) dices->SetActive(false);
      if (tav::TapArea* tap = DiceTap(TURN_INDEX)) tap->enabled = false;
      if (tav::Node* arrow = Arrow(TURN_INDEX)) arrow->SetActive(false);
      // This starts a new check, so finished sides in a row are passed one at a time until a side
      // can play or the match is over.
      TurnManager();
      co_return;
    case core::Next::ComputerRoll:
      DiceColliderFalse();
      // A roll still waiting is dropped first, or two rolls could fire for one turn.
      if (turnInvokCall_) GetPlatform().loop.Cancel(turnInvokCall_);
      turnInvokCall_ = GetPlatform().loop.Delay(TurnWait(1.0), [this] { TurnInvok(); }, this);
      if (MatchResume::instance) MatchResume::instance->TurnReady();
      co_return;
    default:  // a person's dice wait for a tap
      if (MatchResume::instance) MatchResume::instance->TurnReady();
      co_return;
  }
}

void GamePlayManager::TurnInvok() {
  turnInvokCall_ = 0;
  GetPlatform().loop.Start(this, GenareteDiceValue());
}

bool GamePlayManager::findWinnerPlayer() {
  return Run([](core::Match& m, core::Events& ev) { return core::findWinnerPlayer(m, ev); });
}

void GamePlayManager::FinishRoll() {
  const core::Next next = Run([](core::Match& m, core::Events& ev) { return core::FinishRoll(m, ev); });
  if (next == core::Next::TurnStep)
    TurnStep(true);  // the third doubles: the penalty is paid
  else
    PlayValues(true);
}

tav::Sequence GamePlayManager::GenareteDiceValue() {
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) co_return;
  // The core gets the values as arguments and draws none itself, which lets the test entry share
  // the rest of the path.
  const int32_t one = GetPlatform().random.Range(1, 7);
  const int32_t two = GetPlatform().random.Range(1, 7);
  Run([&](core::Match& m, core::Events& ev) { core::GenareteDiceValue(m, ev, one, two); });
  co_await tav::Wait(TurnWait(1.2));
  FinishRoll();
}

tav::Sequence GamePlayManager::TestingGenareteDiceValue() {
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) co_return;
  const int32_t one = DICE_ONE, two = DICE_TWO;
  Run([&](core::Match& m, core::Events& ev) { core::GenareteDiceValue(m, ev, one, two); });
  co_await tav::Wait(TurnWait(1.2));
  FinishRoll();
}

// Also empties the pending values, so a preset roll does not start on top of leftovers. GameStart
// comes after both setters, since the sequence it starts reads both fields.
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
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) return 0;
  return core::GetHigherToken(Snap());
}

void GamePlayManager::SkipTurnAndHigherTokenPutHome() {
  if (TURN_INDEX < 0 || TURN_INDEX >= SideCount()) return;
  Run([](core::Match& m, core::Events& ev) { core::SkipTurnAndHigherTokenPutHome(m, ev); });
  TurnManager();
}

void GamePlayManager::GameReset() {
  TURN_INDEX = -1;
  turnCounter = 0;
  // Sequences go first, so none wakes up later among destroyed tokens and cleared lists.
  GetPlatform().loop.StopAll(this);
  if (turnInvokCall_) GetPlatform().loop.Cancel(turnInvokCall_);
  turnInvokCall_ = 0;

  for (int32_t i = 0; i < SideCount(); ++i) {
    tav::Node* sideNode = playPlayerOnBoard[static_cast<size_t>(i)];
    PlayerController* pc = Side(i);
    if (!pc) continue;
    for (tav::Node* token : pc->playerTokenList) GetScene().Destroy(token);
    if (tav::Node* dices = Dices(i)) dices->SetActive(false);  // also ends a roll animation still running
    if (DiceController* dice = Dice(i)) {
      // These sequences belong to the dice component, so StopAll(this) above does not cover them.
      GetPlatform().loop.StopAll(dice);
      dice->DiceSpriteSetForGameReset();
    }
    pc->isWin = false;
    if (tav::Node* text = ProfilePart(i, "Text"))
      if (auto* label = text->GetComponent<tav::TextLabel>()) label->text.clear();
    pc->playerName.clear();
    if (tav::Node* arrow = Arrow(i)) arrow->SetActive(false);
    if (tav::Node* win = WinImage(i)) win->SetActive(false);
    pc->playerTokenList.clear();
    pc->playerColorNumber = 0;
    sideNode->SetActive(false);
  }

  if (choiceDiceInMove) choiceDiceInMove->SetActive(false);
  WithdrawOffer();
  if (tilesWallHighLighter)
    for (int i = 0; i < tilesWallHighLighter->ChildCount(); ++i) tilesWallHighLighter->Child(i)->SetActive(false);
  if (UiManager::instance && UiManager::instance->winnerPanel) UiManager::instance->winnerPanel->SetActive(false);

  wallPositionList.clear();
  winnerPlayerIndex.clear();
  diceStoreInList.clear();
  // Cleared only now because the loop above walks this list. With TURN_INDEX at -1, a roll started
  // before the next match ends at once.
  playPlayerOnBoard.clear();
  NotWallToken.clear();
  last_wall_broken_token_pos = -1;
  isTurnRepet = false;
  gameOver = false;
  sideLevels = {};  // the match's own; the next lay-out gives its sides theirs
  transit_ = Transit{};
  if (UiManager::instance) UiManager::instance->winIndex = 0;
  // Told last, so listeners find the match already cleared.
  for (const Listener& l : listeners_)
    if (l.onReset) l.onReset();
}
