// The rules engine: match state, turn cycle, move generation, move execution with captures and
// bonus moves, walls and shared squares, the computer's choice, and the turn cues shown to a person.
// One instance per app, published in `instance` when created and cleared when destroyed.
// Its operations are split over several files by subject (turn cycle, move generation, execution,
// walls, computer player, turn cues).
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "board/MovebleToken.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Levels.h"
#include "core/Rules.h"
#include "platform/Node.h"
#include "platform/Presentation.h"
#include "platform/Sequence.h"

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
  // The computer's level on each side, by turn-order index (Normal where a person plays), and the
  // match's own generator, which Easy and Hard draw from: both set when a match is laid out, carried
  // from one operation to the next, so that a seeded match plays the same again.
  std::array<core::Level, 4> sideLevels{};
  core::Random matchRandom;
  // Who plays each side: -1, the mode decides (against the computer, every side but the first);
  // else one bit for each turn-order index the computer plays (the simulator's --levels). Set before
  // a match is laid out.
  int32_t computerSides = -1;
  // The setting "Fast moves": a square's step and the waits of a computer's turn take half as long.
  bool fastMoves = false;
  // Matches laid out since the app started: tells a new match from the one before where both are
  // in play on either side of a single frame (the winner board's Home and a selection's Start).
  int64_t matchesLaidOut = 0;

  GamePlayManager() { events_.logs = true; }  // the rules write their log lines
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
  // A saved match on a board laid out for its sides: its state put in place, tokens, walls and
  // finished sides shown, and its turn begun again where the side waits to roll.
  void ResumeTurn(const core::Match& saved);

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
  // A value spent on a move: one occurrence leaves the pending list and the die showing it is dimmed.
  void UseDiceValue(int32_t _playerIndex, int32_t _diceValue);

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

  // The computer's branch of HighLight: choose one entry at the side's level and move it.
  void ComputerChoice(int32_t _playerIndex, const std::vector<MovebleToken>& movebleToken);
  // Whether the computer plays this side (by turn-order index).
  bool IsCpuSide(int32_t turnIndex) const;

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

  // A person's choice on offer: true from the moment the tokens are offered until a move starts. The
  // hint is the move Hard would play there (core Hint: the entry of the offered list and its value);
  // asking changes nothing in the match.
  bool PersonChoiceOffered() const { return offeredSide_ >= 0; }
  std::optional<core::ComputerPick> HintMove() const;
  const core::MovableList& OfferedList() const { return offered_; }
  // The board message for a turn that passes with values no token can use: "No move with 4 and 6".
  static std::string NoMoveMessage(const std::vector<int32_t>& values);

  // Lookups shared by the files above.
  PlayerController* Side(int32_t turnIndex) const;
  TokenController* Token(int32_t turnIndex, int32_t tokenId) const;
  DiceController* Dice(int32_t turnIndex) const;

  // The match as the rules core sees it, taken from the fields above and the side and token records
  // (with the token under way, if any). Every operation decides on such a state.
  core::Match Snap() const;

  // Receives every event of the rules core's operations as the controllers play it, in order; empty
  // unless set (the simulator's recorder, the tests). Called on the loop.
  std::function<void(const core::Event&)> eventSink;
  // Further listeners of the same events, for what only shows or counts them (the marks of the
  // last moves, the statistics): told of every event as it is played, and of the match reset.
  void Listen(const void* owner, std::function<void(const core::Event&)> onEvent,
              std::function<void()> onReset = {});
  void StopListening(const void* owner);

 private:
  // A token under way: set when its move starts, cleared on arrival.
  struct Transit {
    int8_t side = -1, token = -1, stop = -1;
  };
  int32_t SideCount() const { return static_cast<int32_t>(playPlayerOnBoard.size()); }
  tav::Node* TokenNode(int32_t turnIndex, int32_t tokenId) const;
  static TokenController* TokenOf(const tav::Node* tokenNode);
  // Calls f with the record of each token of a side, in token order.
  template <class F>
  void ForEachToken(int32_t turnIndex, F&& f) const;
  tav::Node* Dices(int32_t turnIndex) const;
  tav::TapArea* DiceTap(int32_t turnIndex) const;
  tav::Node* ProfilePart(int32_t turnIndex, std::string_view name) const;  // a child of its profile
  tav::Node* Arrow(int32_t turnIndex) const;
  tav::Node* WinImage(int32_t turnIndex) const;

  // One core operation on a state snapped from the fields: its events are played on the nodes as
  // they come, then what it changed is written back. Returns what the operation returned. Carried:
  // the operation follows the previous one in the same synchronous chain, with nothing but showing
  // in between, so it starts from the state that one left instead of snapping it again. A snap
  // reads all sixteen token records through their nodes; snapping at every link of a chain, as at
  // every step of a move, would make it the largest cost of a match.
  template <class Op>
  auto Run(Op&& op, bool carried = false);
  void Played(const core::Match& before, const core::Match& after);  // the events, then WriteBack
  void PlayEvent(const core::Event& e);
  void WriteBack(const core::Match& before, const core::Match& after);
  void WriteToken(int32_t side, int32_t token, const core::Token& t);
  static core::MovableList ToCore(const std::vector<MovebleToken>& list);
  static std::vector<MovebleToken> FromCore(const core::MovableList& list);

  void FinishRoll();                                           // the roll after its wait
  void TurnStep(bool carried);                                 // TurnManager
  tav::Sequence TurnCheck(bool carried);                       // WinnerDisaid
  void PlayValues(bool carried);                               // PerfomeDiceOnToken
  void StartMove(int32_t side, int32_t token, int32_t value, bool carried);  // started, its value taken
  tav::Sequence MoveSequence(int32_t side, int32_t token, int32_t value, bool useValue, bool carried);
  tav::Sequence AfterNestExit(int32_t side);                   // the pause after a nest exit, then on
  void NestExitDone(int32_t side);                             // and what follows the pause
  void OfferToken(int32_t _playerIndex, const MovebleToken& entry);
  void WithdrawOffer();
  void SayNoMove(const core::SmallList<12>& pending);
  void CelebrationEffect();
  // The match's waits: a square's step, and a wait of the side to move, each halved by Fast moves
  // (the waits only on a computer's turn).
  double StepSeconds() const { return fastMoves ? 0.075 : 0.15; }
  double TurnWait(double seconds) const { return fastMoves && IsCpuSide(TURN_INDEX) ? seconds / 2 : seconds; }

  struct Listener {
    const void* owner;
    std::function<void(const core::Event&)> onEvent;
    std::function<void()> onReset;
  };
  std::vector<Listener> listeners_;

  core::Events events_;  // reused by every operation; log lines kept
  core::Match last_;     // the state the latest operation left
  Transit transit_;
  uint64_t turnInvokCall_ = 0;  // pending delayed TurnInvok, 0 when none
  core::MovableList offered_;   // the person's choice on offer (offeredSide_ >= 0)
  int32_t offeredSide_ = -1;
};

inline PlayerController* GamePlayManager::Side(int32_t turnIndex) const {
  if (turnIndex < 0 || turnIndex >= SideCount()) return nullptr;
  tav::Node* n = playPlayerOnBoard[static_cast<size_t>(turnIndex)];
  return n ? n->GetComponent<PlayerController>() : nullptr;
}

inline tav::Node* GamePlayManager::TokenNode(int32_t turnIndex, int32_t tokenId) const {
  PlayerController* pc = Side(turnIndex);
  if (!pc || tokenId < 0 || tokenId >= static_cast<int32_t>(pc->playerTokenList.size())) return nullptr;
  return pc->playerTokenList[static_cast<size_t>(tokenId)];
}

// A token's record is on its picture, the token node's first child.
inline TokenController* GamePlayManager::TokenOf(const tav::Node* tokenNode) {
  const tav::Node* pic = tokenNode ? tokenNode->Child(0) : nullptr;
  return pic ? pic->GetComponent<TokenController>() : nullptr;
}

inline TokenController* GamePlayManager::Token(int32_t turnIndex, int32_t tokenId) const {
  return TokenOf(TokenNode(turnIndex, tokenId));
}

// A side's dice are its second child, "Dices".
inline tav::Node* GamePlayManager::Dices(int32_t turnIndex) const {
  if (turnIndex < 0 || turnIndex >= SideCount()) return nullptr;
  tav::Node* n = playPlayerOnBoard[static_cast<size_t>(turnIndex)];
  return n ? n->Child(1) : nullptr;
}

inline tav::TapArea* GamePlayManager::DiceTap(int32_t turnIndex) const {
  tav::Node* dices = Dices(turnIndex);
  return dices ? dices->GetComponent<tav::TapArea>() : nullptr;
}

inline tav::Node* GamePlayManager::ProfilePart(int32_t turnIndex, std::string_view name) const {
  const PlayerController* pc = Side(turnIndex);
  return pc && pc->myProfile ? pc->myProfile->FindChild(name) : nullptr;
}

inline tav::Node* GamePlayManager::Arrow(int32_t turnIndex) const {
  return ProfilePart(turnIndex, "Arrow_Turn_Indicator");
}

inline tav::Node* GamePlayManager::WinImage(int32_t turnIndex) const { return ProfilePart(turnIndex, "Win_Image"); }

template <class F>
void GamePlayManager::ForEachToken(int32_t turnIndex, F&& f) const {
  const PlayerController* pc = Side(turnIndex);
  if (!pc) return;
  const size_t tokens = std::min<size_t>(pc->playerTokenList.size(), 4);
  for (size_t t = 0; t < tokens; ++t)
    if (TokenController* tc = TokenOf(pc->playerTokenList[t])) f(tc);
}

template <class Op>
auto GamePlayManager::Run(Op&& op, bool carried) {
  core::Match m = carried ? last_ : Snap();
  const core::Match before = m;
  events_.clear();
  if constexpr (std::is_void_v<decltype(op(m, events_))>) {
    op(m, events_);
    Played(before, m);
  } else {
    auto result = op(m, events_);
    Played(before, m);
    return result;
  }
}
