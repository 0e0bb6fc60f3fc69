// The rules engine: match state, turn cycle, move generation, move execution with captures and
// bonus moves, walls and shared squares, the computer's choice, and the turn cues shown to a person.
// One instance per app, published in `instance` when created and cleared when destroyed.
// Its operations are split over several files by subject (turn cycle, move generation, execution,
// walls, computer player, turn cues).
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "board/MovebleToken.h"
#include "platform/Node.h"
#include "platform/Presentation.h"
#include "platform/Sequence.h"

class PlayerController;
class TokenController;
class DiceController;

class GamePlayManager : public tav::ComponentOf<GamePlayManager> {
 public:
  // Fields, in declaration order.
  static GamePlayManager* instance;
  std::vector<tav::Node*> allPlayer;          // the four side nodes, by seat
  std::vector<tav::Node*> playPlayerOnBoard;  // sides in play, in turn order
  std::vector<int32_t> wallPositionList;
  std::vector<int32_t> diceStoreInList;
  std::vector<int32_t> winnerPlayerIndex;
  static int32_t TURN_INDEX;
  static constexpr int32_t LAST_TOKEN_HOME_POSITION = 71;
  int32_t last_wall_broken_token_pos = -1;
  bool isTurnRepet = false;
  int32_t turnCounter = 0;
  tav::Node* choiceDiceInMove = nullptr;
  tav::Node* tilesWallHighLighter = nullptr;
  tav::Node* Forkpartical = nullptr;  // template of the celebration effect
  bool gameOver = false;
  int32_t DICE_ONE = 0;
  int32_t DICE_TWO = 0;
  std::vector<int32_t> NotWallToken;

  GamePlayManager() = default;
  ~GamePlayManager() override;
  void OnCreated() override;

  // Turn cycle.
  void TurnManager();
  tav::Sequence GenareteDiceValue();
  void TurnInvok();
  tav::Sequence WinnerDisaid();
  bool findWinnerPlayer();
  void SkipTurnAndHigherTokenPutHome();
  int32_t GetHigherToken();
  void GameReset();
  void DiceOne(int32_t dv);
  void DiceTwo(int32_t dv);
  void GameStart();
  tav::Sequence TestingGenareteDiceValue();

  // Move generation.
  std::optional<std::vector<MovebleToken>> GetMovebleTokenList();
  int32_t IsWallEligibleForBroken();
  std::vector<bool> IsFiveInDice();
  bool IsWallInPossition(int32_t global_pos);
  bool IsAllTokenOutOfNest(int32_t _PlayerIndex);
  int32_t GetTokenAtNest(int32_t _PlayerIndex);
  bool IsWallPresent(int32_t start_pos, int32_t end_pos);
  bool IsOppnetPlayerInSafePosition(int32_t _position);
  bool IsSamePostionTwoToken(int32_t local_index);
  int32_t GetTokenCountInSideNest(int32_t _PlayerIndex);
  int32_t GetTokenCountOutOfNest(int32_t _PlayerIndex);
  int32_t GetTokenIdOutOfNest(int32_t _PlayerIndex);

  // Move execution.
  void PerfomeDiceOnToken();
  void PerformMyTurn(int32_t _playerTokenId, int32_t _myPlayerId, const std::vector<int32_t>& _diceList);
  void MoveTokenInDiceOptionData(int32_t _playerIndex, int32_t _tokenToMove, int32_t _diceValue);
  tav::Sequence MoveOutTokenFromNest(int32_t _playerIndex, int32_t _tokenId);
  void CheckTokenMoveOutOfNestAndKillOpponentToken(int32_t _tokenId, int32_t _playerId);
  void KillOpponetToken(int32_t _GloblePosition);
  tav::Sequence TokenMoveOnPath(int32_t _playerIndex, int32_t _tokenId, int32_t _diceValue);

  // Walls and shared squares.
  void WallCreation(int32_t _playerIndex, int32_t _tokenGlobalIndex);
  void RemoveWallPosition(int32_t _playerIndex, int32_t _globalPosition);
  void RemoveNotWallPosition(int32_t _playerIndex, int32_t _globalPosition);
  void SetTokenPositionInSamePosition(int32_t _globalPosition, int32_t _playerIndex,
                                      const std::vector<int32_t>& toGatherTokenIndex);
  void ResetTokenPositionInSamePosition(int32_t _playerIndex, const std::vector<int32_t>& toGatherTokenIndex);
  void NotWallPositionResetTokenPositionInSamePosition(int32_t _playerIndex,
                                                       const std::vector<int32_t>& toGatherTokenIndex);

  // Computer player.
  int32_t OpponentTokenKillOrNot(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  int32_t ComputerCreateWall(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  int32_t TokenSafePositon(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  int32_t GetAdvanceToken(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  int32_t CheckMovebleDiceToKillOpponentToken(int32_t _playerIndex, int32_t stopindex_0, int32_t movebleDice);
  int32_t OppStartLocalPosFind(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);

  // The computer's branch of HighLight: choose one entry by its priorities and move it.
  void ComputerChoice(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);

  // Human move choice and turn cues.
  void HighLight(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  void SetDiceValueTextOnToken(int32_t _playerId, int32_t _tokenId, const std::vector<int32_t>& _dice);
  void TokenEligibleToRoted(int32_t _playerId, int32_t _tokenId);
  void TokenColliderEneble(int32_t _playerId, int32_t _tokenId);
  void TokenColliderDeseble(int32_t _playerId);
  void DisableRotation(int32_t _playerIndex);
  void CleanTextOnToken();
  void DisableChoice();
  void WallHighlighterOn(int32_t _token_Globale_Position);
  void WallHighlighterOff(int32_t _token_Globale_Position);
  void TokenScaleMangedToOutOfNest(int32_t _playerIndex, int32_t _tokenId);
  void TokenScaleManagedOnKillTime(int32_t _playerTurn, int32_t _tokenId);
  void TokenLayerManaged(int32_t _playerIndex, int32_t _tokenId);
  void LayerResetOnAllToken();
  void DiceColliderTrue(int32_t _playerId);
  void DiceColliderFalse();
  void PlayerTurnDiceTrue(int32_t _playerId);
  void PlayerTurnDiceFalse(int32_t _playerId);
  void PlayerDiceAlphLow(int32_t _playerId, int32_t _dice);

  // Lookups shared by the files above.
  PlayerController* Side(int32_t turnIndex) const;
  TokenController* Token(int32_t turnIndex, int32_t tokenId) const;  // inline fast path below
  DiceController* Dice(int32_t turnIndex) const;

  // Observers for the simulator's trace and statistics; empty unless set. Called on the loop.
  struct Observer {
    virtual ~Observer() = default;
    virtual void OnTurn(int32_t /*side*/) {}
    virtual void OnRoll(int32_t /*side*/, int32_t /*a*/, int32_t /*b*/) {}
    virtual void OnExit(int32_t /*side*/, int32_t /*token*/) {}
    virtual void OnMove(int32_t /*side*/, int32_t /*token*/, int32_t /*value*/, int32_t /*from*/, int32_t /*to*/) {}
    virtual void OnCapture(int32_t /*side*/, int32_t /*victim*/, int32_t /*token*/, int32_t /*square*/) {}
    virtual void OnPenalty(int32_t /*side*/, int32_t /*token*/, int32_t /*from*/) {}
    virtual void OnWall(int32_t /*side*/, int32_t /*square*/) {}
    virtual void OnFinish(int32_t /*side*/) {}
    virtual void OnEnd(const std::vector<int32_t>& /*order*/) {}
  };
  Observer* observer = nullptr;

 private:
  // What the engine touches on a side node, found once per side node and kept: the node tree of a
  // side never changes while the scene lives.
  struct SideView {
    tav::Node* node = nullptr;
    PlayerController* side = nullptr;
    tav::Node* dices = nullptr;  // second child "Dices"
    tav::TapArea* diceTap = nullptr;
    DiceController* dice = nullptr;
    tav::Node* arrow = nullptr;     // profile "Arrow_Turn_Indicator"
    tav::Node* winImage = nullptr;  // profile "Win_Image"
    tav::TextLabel* text = nullptr; // profile "Text"
    // The side's token records for the current match, checked against its token list on each use.
    std::array<tav::Node*, 4> tokenNodes{};
    std::array<TokenController*, 4> tokens{};
  };
  SideView* View(int32_t turnIndex) const;  // inline fast path below
  SideView* ViewSlow(int32_t turnIndex) const;
  SideView* ViewOfNode(tav::Node* sideNode) const;
  tav::Node* TokenNode(int32_t turnIndex, int32_t tokenId) const;
  int32_t SideCount() const { return static_cast<int32_t>(playPlayerOnBoard.size()); }
  bool IsCpuSide(int32_t turnIndex) const;
  bool FiveAvailable() const;     // flag 0 of IsFiveInDice, without making a list
  bool BothDiceMakeFive() const;  // flag 1
  void BeginRoll();   // steps shared by the random and the preset roll, before the wait
  void FinishRoll();  // and after it
  void OfferToken(int32_t _playerIndex, const MovebleToken& entry);
  void CelebrationEffect();
  static bool Holds(const std::vector<int32_t>& list, int32_t v);
  static void RemoveFirst(std::vector<int32_t>& list, int32_t v);

  void ForgetTokens();  // the match's tokens are gone
  TokenController* TokenSlow(int32_t turnIndex, int32_t tokenId) const;

  mutable std::deque<SideView> views_;  // deque: pointers stay valid as it grows
  mutable std::vector<SideView*> turnViews_;  // by turn-order index, checked against playPlayerOnBoard
  uint64_t turnInvokCall_ = 0;  // pending delayed TurnInvok, 0 when none
};

inline GamePlayManager::SideView* GamePlayManager::View(int32_t turnIndex) const {
  if (turnIndex >= 0 && static_cast<size_t>(turnIndex) < turnViews_.size() &&
      static_cast<size_t>(turnIndex) < playPlayerOnBoard.size()) {
    SideView* v = turnViews_[static_cast<size_t>(turnIndex)];
    if (v && v->node == playPlayerOnBoard[static_cast<size_t>(turnIndex)]) return v;
  }
  return ViewSlow(turnIndex);
}

// Move generation asks for token records many times per value played: a cached record is returned
// without a call; the cache is filled on first use and emptied when the match's tokens are destroyed.
inline TokenController* GamePlayManager::Token(int32_t turnIndex, int32_t tokenId) const {
  if (turnIndex >= 0 && static_cast<size_t>(turnIndex) < turnViews_.size() && tokenId >= 0 && tokenId < 4 &&
      static_cast<size_t>(turnIndex) < playPlayerOnBoard.size()) {
    const SideView* v = turnViews_[static_cast<size_t>(turnIndex)];
    if (v && v->node == playPlayerOnBoard[static_cast<size_t>(turnIndex)])
      if (TokenController* tc = v->tokens[static_cast<size_t>(tokenId)]) return tc;
  }
  return TokenSlow(turnIndex, tokenId);
}
