// Move execution: playing the next pending value (automatically or by offering a choice), a person's
// choice of token and die, the nest exit, the move square by square, captures with their bonus of 20
// and tokens reaching the goal with their bonus of 10. The rules core decides each step; here it is
// shown with its waits: 0.15 s a square, 1 s after a nest exit, 0.15 s before the next value (with
// Fast moves half the step, and on a computer's turn half the waits).
#include <string>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Rules.h"
#include "dice/DiceOption.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "shell/SoundsManager.h"
#include "shell/UiManager.h"

void GamePlayManager::PerfomeDiceOnToken() { PlayValues(false); }

void GamePlayManager::PlayValues(bool carried) {
  if (!Side(TURN_INDEX)) return;
  core::SmallList<12> pending;  // the values to play, for the message when none can be
  const core::PlayResult r = Run(
      [&](core::Match& m, core::Events& ev) {
        pending = m.diceStoreInList;
        return core::PerfomeDiceOnToken(m, ev);
      },
      carried);
  switch (r.kind) {
    case core::Play::NestExit:
      GetPlatform().loop.Start(this, AfterNestExit(TURN_INDEX));
      return;
    case core::Play::TurnPasses:
      SayNoMove(pending);
      PlayerTurnDiceFalse(TURN_INDEX);
      TurnStep(true);
      return;
    case core::Play::Automatic:
      StartMove(TURN_INDEX, r.token, r.value, true);
      return;
    case core::Play::Choice:
      if (IsCpuSide(TURN_INDEX)) {  // HighLight's computer branch, carried on
        DiceColliderFalse();
        const core::ComputerPick pick =
            Run([&](core::Match& m, core::Events& ev) { return core::ComputerChoiceAtLevel(m, ev, r.list); }, true);
        StartMove(TURN_INDEX, r.list[pick.entry].id, pick.value, true);
        return;
      }
      HighLight(TURN_INDEX, FromCore(r.list));
      return;
  }
}

// The move and the value it spends in one go, as a chosen move always takes them.
void GamePlayManager::StartMove(int32_t side, int32_t token, int32_t value, bool carried) {
  GetPlatform().loop.Start(this, MoveSequence(side, token, value, true, carried));
}

void GamePlayManager::UseDiceValue(int32_t _playerIndex, int32_t _diceValue) {
  Run([&](core::Match& m, core::Events& ev) { core::UseDiceValue(m, ev, _playerIndex, _diceValue); });
}

void GamePlayManager::PerformMyTurn(int32_t _playerTokenId, int32_t _myPlayerId,
                                    const std::vector<int32_t>& _diceList) {
  if (_diceList.empty()) return;
  if (_diceList.size() >= 2) {
    auto* option = choiceDiceInMove ? choiceDiceInMove->GetComponent<DiceOption>() : nullptr;
    tav::Node* tokenNode = TokenNode(_myPlayerId, _playerTokenId);
    if (!option || !tokenNode) return;
    option->SetValueToDiceOptionUI(_diceList[0], _diceList[1]);
    // A card still open for another token closes first: opening again places it round this token
    // (left where it stood, it could stand off the screen's edge here).
    if (choiceDiceInMove->ActiveSelf()) choiceDiceInMove->SetActive(false);
    const tav::Vector3 at = tokenNode->localPosition;
    if (tav::Node* panel = choiceDiceInMove->Find("Canvas/Panel")) {
      const float shift = at.x > 2.1f ? -90.f : (at.x < -2.1f ? 90.f : 0.f);
      panel->localPosition = {shift, 0, 0};
    }
    choiceDiceInMove->localPosition = {at.x, at.y, 0};
    choiceDiceInMove->SetActive(true);
    option->playerId = _myPlayerId;
    option->tokenId = _playerTokenId;
    if (MoveHint::instance) MoveHint::instance->PanelOpened();
    return;
  }
  StartMove(_myPlayerId, _playerTokenId, _diceList.front(), false);
}

std::string GamePlayManager::NoMoveMessage(const std::vector<int32_t>& values) {
  std::string text = "No move with";
  for (size_t i = 0; i < values.size(); ++i) {
    text += i == 0 ? " " : (i + 1 == values.size() ? " and " : ", ");
    text += std::to_string(values[i]);
  }
  return text;
}

// The dice values left unplayed when the turn passes, said on the board (a bonus that cannot be
// used is dropped before, without a word).
void GamePlayManager::SayNoMove(const core::SmallList<12>& pending) {
  std::vector<int32_t> dice;
  for (int8_t v : pending)
    if (v >= 1 && v <= 6) dice.push_back(v);
  if (!dice.empty() && UiManager::instance) UiManager::instance->SetTextToBoards(NoMoveMessage(dice));
}

void GamePlayManager::MoveTokenInDiceOptionData(int32_t _playerIndex, int32_t _tokenToMove, int32_t _diceValue) {
  GetPlatform().loop.Start(this, TokenMoveOnPath(_playerIndex, _tokenToMove, _diceValue));
}

tav::Sequence GamePlayManager::MoveOutTokenFromNest(int32_t _playerIndex, int32_t _tokenId) {
  if (!Side(_playerIndex) || !Token(_playerIndex, _tokenId)) co_return;
  Run([&](core::Match& m, core::Events& ev) { core::MoveOutTokenFromNest(m, ev, _playerIndex, _tokenId); });
  co_await tav::Wait(TurnWait(1.0));
  NestExitDone(_playerIndex);
}

tav::Sequence GamePlayManager::AfterNestExit(int32_t side) {
  co_await tav::Wait(TurnWait(1.0));
  NestExitDone(side);
}

void GamePlayManager::NestExitDone(int32_t side) {
  DisableRotation(side);
  if (core::NestExitDone(Snap()) == core::Next::TurnStep) {
    PlayerTurnDiceFalse(side);
    TurnManager();
  } else {
    PerfomeDiceOnToken();
  }
}

void GamePlayManager::CheckTokenMoveOutOfNestAndKillOpponentToken(int32_t _tokenId, int32_t _playerId) {
  if (!Token(_playerId, _tokenId)) return;
  Run([&](core::Match& m, core::Events& ev) {
    core::CheckTokenMoveOutOfNestAndKillOpponentToken(m, ev, _tokenId, _playerId);
  });
}

void GamePlayManager::KillOpponetToken(int32_t _GloblePosition) {
  Run([&](core::Match& m, core::Events& ev) { core::KillOpponetToken(m, ev, _GloblePosition); });
}

void GamePlayManager::CelebrationEffect() {
  if (!Forkpartical) return;
  // At the centre of the board plane, so that it leaves with the match screen.
  tav::Node* plane = tilesWallHighLighter && tilesWallHighLighter->Parent() ? tilesWallHighLighter->Parent()
                                                                             : GetScene().Root();
  tav::Node* fx = GetScene().Instantiate(Forkpartical, plane, {0, 0, 0}, 0);
  if (!fx) return;
  fx->SetActive(true);
  if (auto* effect = fx->GetComponent<tav::ParticleEffect>()) {
    effect->Play();
    // The effect is removed once it has played, so a long session does not pile them up.
    GetPlatform().loop.Delay(effect->duration, [this, fx] { GetScene().Destroy(fx); }, effect);
  }
}

tav::Sequence GamePlayManager::TokenMoveOnPath(int32_t _playerIndex, int32_t _tokenId, int32_t _diceValue) {
  return MoveSequence(_playerIndex, _tokenId, _diceValue, false, false);
}

tav::Sequence GamePlayManager::MoveSequence(int32_t _playerIndex, int32_t _tokenId, int32_t _diceValue,
                                            bool useValue, bool carried) {
  PlayerController* pc = Side(_playerIndex);
  TokenController* tc = Token(_playerIndex, _tokenId);
  tav::Node* tokenNode = TokenNode(_playerIndex, _tokenId);
  if (!pc || !tc || !tokenNode) co_return;

  CleanTextOnToken();
  DiceColliderFalse();
  DisableChoice();
  TokenColliderDeseble(_playerIndex);
  WithdrawOffer();
  // The state after the start is where the steps begin: only the moving token is taken afresh from
  // its record before each step and written back after it (a step reads and writes nothing else).
  core::Match walk;
  Run([&](core::Match& m, core::Events& ev) {
    core::MoveStart(m, ev, _playerIndex, _tokenId, _diceValue);
    if (useValue) core::UseDiceValue(m, ev, _playerIndex, _diceValue);
    walk = m;
  }, carried);
  // This move's own record of where it stops: another move started meanwhile does not redirect it.
  const Transit mine{walk.transitSide, walk.transitToken, walk.transitStop};
  auto own = [mine](core::Match& m) {
    m.transitSide = mine.side;
    m.transitToken = mine.token;
    m.transitStop = mine.stop;
  };
  for (;;) {
    core::Token& moving = walk.Tok(_playerIndex, _tokenId);
    moving = core::Token{static_cast<int8_t>(tc->tokenLocalIndex), static_cast<int8_t>(tc->tokenGlobalIndex)};
    if (!core::MoveStep(walk)) break;
    tc->tokenLocalIndex = moving.tokenLocalIndex;  // the record the step was read from
    tc->tokenGlobalIndex = moving.tokenGlobalIndex;
    const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(tc->tokenGlobalIndex)];
    GetPlatform().loop.TweenTo(tokenNode, tav::TweenKind::LocalPosition, {p.x, p.y, 0}, StepSeconds(),
                               tav::Ease::Linear);
    if (SoundsManager::instance) SoundsManager::instance->TokrenMoveSound();
    co_await tav::Wait(StepSeconds());
  }

  LayerResetOnAllToken();
  TokenScaleMangedToOutOfNest(_playerIndex, _tokenId);
  const core::Next next = Run([&](core::Match& m, core::Events& ev) {
    own(m);
    return core::MoveArrive(m, ev);
  });
  if (next == core::Next::TurnStep) {
    PlayerTurnDiceFalse(_playerIndex);
    TokenLayerManaged(_playerIndex, _tokenId);
    TurnStep(true);
    co_return;
  }
  co_await tav::Wait(TurnWait(0.15));
  PerfomeDiceOnToken();
}
