// Move execution: playing the next pending value (automatically or by offering a choice), a person's
// choice of token and die, the nest exit, the move square by square, captures with their bonus of 20
// and tokens reaching the goal with their bonus of 10.
#include <algorithm>
#include <string>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceOption.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/SoundsManager.h"

namespace {
tav::Vector3 SquarePoint(int32_t g) {
  const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
  return {p.x, p.y, 0};
}
}  // namespace

void GamePlayManager::PerfomeDiceOnToken() {
  // Each absent answer has dropped one unusable bonus, so asking again always comes to an end; asking
  // only twice could leave the match with nothing under way (two unusable bonuses in a row).
  std::optional<std::vector<MovebleToken>> answer = GetMovebleTokenList();
  while (!answer) answer = GetMovebleTokenList();
  const std::vector<MovebleToken>& list = *answer;
  if (list.empty()) return;  // a nest exit or a change of turn is already under way

  bool automatic = false;
  if (list.size() == 1) {
    if (list.front().MovebleDiceList.size() >= 2) {
      HighLight(TURN_INDEX, list);
    } else {
      GetPlatform().log.Info("Singal Dise Token move");
      automatic = true;
    }
  } else {
    const TokenController* first = Token(TURN_INDEX, list.front().id);
    bool allSame = true;
    for (const MovebleToken& m : list) {
      const TokenController* tc = Token(TURN_INDEX, m.id);
      if (first && tc && tc->tokenLocalIndex != first->tokenLocalIndex) allSame = false;
    }
    if (!allSame) {
      HighLight(TURN_INDEX, list);
    } else {
      GetPlatform().log.Info("isAllSameSquare");
      automatic = true;
    }
  }
  if (!automatic || list.front().MovebleDiceList.empty()) return;
  const int32_t t = list.front().id;
  const int32_t v = list.front().MovebleDiceList.front();
  GetPlatform().loop.Start(this, TokenMoveOnPath(TURN_INDEX, t, v));
  RemoveFirst(diceStoreInList, v);
  PlayerDiceAlphLow(TURN_INDEX, v);
}

void GamePlayManager::PerformMyTurn(int32_t _playerTokenId, int32_t _myPlayerId,
                                    const std::vector<int32_t>& _diceList) {
  if (_diceList.empty()) return;
  if (_diceList.size() >= 2) {
    auto* option = choiceDiceInMove ? choiceDiceInMove->GetComponent<DiceOption>() : nullptr;
    tav::Node* tokenNode = TokenNode(_myPlayerId, _playerTokenId);
    if (!option || !tokenNode) return;
    option->SetValueToDiceOptionUI(_diceList[0], _diceList[1]);
    const tav::Vector3 at = tokenNode->localPosition;
    if (tav::Node* panel = choiceDiceInMove->Find("Canvas/Panel")) {
      const float shift = at.x > 2.1f ? -90.f : (at.x < -2.1f ? 90.f : 0.f);
      panel->localPosition = {shift, 0, 0};
    }
    choiceDiceInMove->localPosition = {at.x, at.y, 0};
    choiceDiceInMove->SetActive(true);
    option->playerId = _myPlayerId;
    option->tokenId = _playerTokenId;
    return;
  }
  const int32_t v = _diceList.front();
  GetPlatform().loop.Start(this, TokenMoveOnPath(_myPlayerId, _playerTokenId, v));
  RemoveFirst(diceStoreInList, v);
  PlayerDiceAlphLow(_myPlayerId, v);
}

void GamePlayManager::MoveTokenInDiceOptionData(int32_t _playerIndex, int32_t _tokenToMove, int32_t _diceValue) {
  GetPlatform().loop.Start(this, TokenMoveOnPath(_playerIndex, _tokenToMove, _diceValue));
}

tav::Sequence GamePlayManager::MoveOutTokenFromNest(int32_t _playerIndex, int32_t _tokenId) {
  PlayerController* pc = Side(_playerIndex);
  TokenController* tc = Token(_playerIndex, _tokenId);
  if (!pc || !tc) co_return;
  DisableChoice();
  TokenColliderDeseble(_playerIndex);
  const int32_t g = pc->myGlobalPath[0];
  TokenScaleMangedToOutOfNest(_playerIndex, _tokenId);
  tc->tokenLocalIndex = 0;
  tc->tokenGlobalIndex = g;
  if (SoundsManager::instance) SoundsManager::instance->TokrenMoveSound();
  if (observer) observer->OnExit(_playerIndex, _tokenId);
  GetPlatform().loop.TweenTo(TokenNode(_playerIndex, _tokenId), tav::TweenKind::LocalPosition, SquarePoint(g), 0.15,
                   tav::Ease::Linear);
  CheckTokenMoveOutOfNestAndKillOpponentToken(_tokenId, _playerIndex);
  WallCreation(_playerIndex, g);
  co_await tav::Wait(1.0);
  DisableRotation(_playerIndex);
  if (diceStoreInList.empty()) {
    PlayerTurnDiceFalse(_playerIndex);
    TurnManager();
  } else {
    PerfomeDiceOnToken();
  }
}

void GamePlayManager::CheckTokenMoveOutOfNestAndKillOpponentToken(int32_t _tokenId, int32_t _playerId) {
  const TokenController* tc = Token(_playerId, _tokenId);
  if (!tc) return;
  const int32_t g = tc->tokenGlobalIndex;
  GetPlatform().log.Info("CheckTokenMoveOutOfNestAndKillOpponentToken");
  for (int32_t o = 0; o < SideCount(); ++o) {
    if (o == _playerId) continue;
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* other = Token(o, t);
      if (!other || other->tokenGlobalIndex != g) continue;
      if (diceStoreInList.size() == 2 && diceStoreInList[0] + diceStoreInList[1] == 5) {
        GetPlatform().log.Info("D[0] + D[1] == 5");
        diceStoreInList.clear();
      } else {
        GetPlatform().log.Info("D[0] + D[1] != 5 ");
      }
      KillOpponetToken(g);
    }
  }
}

void GamePlayManager::KillOpponetToken(int32_t _GloblePosition) {
  for (int32_t o = 0; o < SideCount(); ++o) {
    if (o == TURN_INDEX) continue;
    PlayerController* pc = Side(o);
    if (!pc) continue;
    for (int32_t t = 0; t < 4; ++t) {
      TokenController* tc = Token(o, t);
      if (!tc || tc->tokenLocalIndex == -1 || tc->tokenGlobalIndex != _GloblePosition) continue;
      TokenScaleManagedOnKillTime(o, t);
      if (SoundsManager::instance) SoundsManager::instance->TokenKillSound();
      GetPlatform().log.Info("KILL TOKEN");
      GetPlatform().log.Info("PLAYER ONE => ", TURN_INDEX);
      const tav::Vector2 nest = pc->playerTokenNestPosition[static_cast<size_t>(t)];
      GetPlatform().loop.TweenTo(TokenNode(o, t), tav::TweenKind::LocalPosition, {nest.x, nest.y, 0}, 0.5,
                       tav::Ease::OutBounce);
      if (observer) observer->OnCapture(TURN_INDEX, o, t, _GloblePosition);
      tc->tokenLocalIndex = -1;
      tc->tokenGlobalIndex = -1;
      diceStoreInList.insert(diceStoreInList.begin(), 20);
      break;  // at most one token of each side
    }
  }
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
  PlayerController* pc = Side(_playerIndex);
  TokenController* tc = Token(_playerIndex, _tokenId);
  tav::Node* tokenNode = TokenNode(_playerIndex, _tokenId);
  if (!pc || !tc || !tokenNode) co_return;

  CleanTextOnToken();
  DiceColliderFalse();
  DisableChoice();
  TokenColliderDeseble(_playerIndex);
  const int32_t g0 = tc->tokenGlobalIndex;
  if (g0 < 68)
    RemoveWallPosition(_playerIndex, g0);
  else
    RemoveNotWallPosition(_playerIndex, g0);
  TokenScaleMangedToOutOfNest(_playerIndex, _tokenId);
  tc->SetTokenLayerToMoving();
  const int32_t s = tc->tokenLocalIndex;
  // Values come from move generation, which never overshoots the goal; the bound keeps the path
  // lookup in range whatever a caller hands in.
  const int32_t stop = std::min(s + _diceValue, LAST_TOKEN_HOME_POSITION);
  TokenScaleManagedOnKillTime(_playerIndex, _tokenId);
  DisableRotation(_playerIndex);
  if (observer) observer->OnMove(_playerIndex, _tokenId, _diceValue, s, stop);

  int32_t g = g0;
  for (int32_t i = s + 1; i <= stop; ++i) {
    g = pc->myGlobalPath[static_cast<size_t>(i)];
    GetPlatform().loop.TweenTo(tokenNode, tav::TweenKind::LocalPosition, SquarePoint(g), 0.15, tav::Ease::Linear);
    tc->tokenLocalIndex = i;
    tc->tokenGlobalIndex = g;
    if (SoundsManager::instance) SoundsManager::instance->TokrenMoveSound();
    co_await tav::Wait(0.15);
  }

  LayerResetOnAllToken();
  TokenScaleMangedToOutOfNest(_playerIndex, _tokenId);
  if (tc->tokenLocalIndex == LAST_TOKEN_HOME_POSITION) {
    if (SoundsManager::instance) SoundsManager::instance->ForkParticalSound();
    CelebrationEffect();
    const tav::Vector2 off = pc->playerTokenLastPosition[static_cast<size_t>(_tokenId)];
    tc->node->localScale = {0.25f, 0.25f, 0};
    tc->node->localPosition = {off.x, off.y, 0};
    bool all = true;
    for (int32_t t = 0; t < 4; ++t)
      if (const TokenController* o = Token(_playerIndex, t); !o || o->tokenLocalIndex != LAST_TOKEN_HOME_POSITION)
        all = false;
    if (all) {
      GetPlatform().log.Info("Player ", _playerIndex, " is WIN");
      pc->isWin = true;
      if (observer) observer->OnFinish(_playerIndex);
    } else {
      diceStoreInList.insert(diceStoreInList.begin(), 10);
    }
  } else {
    KillOpponetToken(g);
    WallCreation(_playerIndex, g);
  }

  if (diceStoreInList.empty() || pc->isWin) {
    PlayerTurnDiceFalse(_playerIndex);
    TokenLayerManaged(_playerIndex, _tokenId);
    TurnManager();
    co_return;
  }
  co_await tav::Wait(0.15);
  PerfomeDiceOnToken();
}
