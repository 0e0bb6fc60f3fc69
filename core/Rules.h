// The rules as operations on a match. Each operation is the rule part of one step of the turn cycle,
// cut where the game waits (a roll's animation, a token's steps, the pause after a nest exit): it
// changes the match, appends what happened to the event buffer, and says what comes next. A caller
// plays the events (tweens, sounds, log lines) and waits as long as it likes before the next call.
// Names follow the rules engine's operations they stand for; queries are pure functions of the match.
#pragma once
#include <cstdint>

#include "core/Events.h"
#include "core/Match.h"

namespace core {

// What the caller does next.
enum class Next : uint8_t {
  TurnCheck,     // WinnerDisaid
  TurnStep,      // TurnManager
  ComputerRoll,  // a computer side rolls (after its pause)
  PersonRoll,    // a person's dice wait for a tap
  MatchOver,     // after the pause, EndMatch
  PlayValues,    // PerfomeDiceOnToken
};

// One entry of the movable list: a token of the side to move and the values it may use now, in
// pending-list order, without repeats.
struct MovebleToken {
  int8_t id = 0;
  SmallList<2> MovebleDiceList;
};
struct MovableList {
  int8_t n = 0;
  MovebleToken entries[4];
  int size() const { return n; }
  const MovebleToken& operator[](int i) const { return entries[i]; }
};

// --- Turn cycle ---------------------------------------------------------------------------------
// The rule part of TurnManager: the end check, passing the turn (or keeping it after doubles), the
// turn event. Next is always the turn check.
Next TurnManager(Match& m, Events& ev);
// The rule part of WinnerDisaid: records newly finished sides, then ends the match, passes the turn
// on from a finished side, or lets the side roll.
Next WinnerDisaid(Match& m, Events& ev);
// The end of the match after its pause: the finishing order (finished sides first, the side left last).
void EndMatch(Match& m, Events& ev);
// The roll before its animation: the two values are kept and appended to the pending list.
void GenareteDiceValue(Match& m, Events& ev, int32_t one, int32_t two);
// The roll after its animation: doubles, and either the third-doubles penalty (Next: TurnStep) or
// the values are played (Next: PlayValues).
Next FinishRoll(Match& m, Events& ev);
// The third-doubles penalty: the current side's most advanced unfinished token goes home, its wall
// or pair dissolved first. Next: TurnStep.
Next SkipTurnAndHigherTokenPutHome(Match& m, Events& ev);
bool findWinnerPlayer(Match& m, Events& ev);
int32_t GetHigherToken(const Match& m);

// --- Playing the values ---------------------------------------------------------------------------
enum class Play : uint8_t {
  NestExit,    // a token left its nest (done, with its capture and wall); after the pause, NestExitDone
  TurnPasses,  // nothing can move: the pending list is emptied; Next: TurnStep
  Automatic,   // exactly one sensible move: start it with token and value
  Choice,      // a real choice among list: the computer's (ComputerChoice) or a person's
};
struct PlayResult {
  Play kind = Play::TurnPasses;
  int8_t token = -1;  // Automatic
  int8_t value = 0;   // Automatic
  MovableList list;   // Choice
};
// PerfomeDiceOnToken: asks for the movable list (again after dropping an unusable bonus) and says
// what the side does with it.
PlayResult PerfomeDiceOnToken(Match& m, Events& ev);

enum class Gen : uint8_t { Moves, Absent, NestExit, TurnPasses };
// GetMovebleTokenList: the forced wall break, the forced nest exit (made at once), bonuses first,
// then every token with every value. Absent: an unusable bonus was dropped, ask again.
Gen GetMovebleTokenList(Match& m, Events& ev, MovableList& out);
// After the nest exit's pause: the turn step when nothing is left to play, else the next value.
Next NestExitDone(const Match& m);

// --- A move ----------------------------------------------------------------------------------------
// The start of TokenMoveOnPath: the wall or pair the token leaves is dissolved and the token is put
// in transit towards its stop. The value is not taken from the pending list here (UseDiceValue).
void MoveStart(Match& m, Events& ev, int32_t side, int32_t token, int32_t value);
// One square of the token in transit, for a caller that animates square by square; false once the
// token stands on its stop. Its global square after the step is in the token record.
bool MoveStep(Match& m);
// The arrival: the goal with its bonus of 10 or the side's finish, or a capture with its bonus of 20
// and a wall or pair formed. Next: TurnStep (nothing left, or the side finished) or PlayValues.
Next MoveArrive(Match& m, Events& ev);
// Takes the first occurrence of a used value from the pending list.
void UseDiceValue(Match& m, Events& ev, int32_t side, int32_t value);

// The pieces of a move, for callers that need them alone.
void MoveOutTokenFromNest(Match& m, Events& ev, int32_t side, int32_t token);
void CheckTokenMoveOutOfNestAndKillOpponentToken(Match& m, Events& ev, int32_t token, int32_t side);
void KillOpponetToken(Match& m, Events& ev, int32_t square);
void WallCreation(Match& m, Events& ev, int32_t side, int32_t square);
void RemoveWallPosition(Match& m, Events& ev, int32_t side, int32_t square);
void RemoveNotWallPosition(Match& m, Events& ev, int32_t side, int32_t square);

// --- The computer -----------------------------------------------------------------------------------
struct ComputerPick {
  int8_t entry = 0;  // position in the movable list
  int8_t value = 0;  // at Normal always the entry's first value; Easy and Hard may take the other
};
// The computer's choice by its four priorities (capture, wall, leaving an opponent's start square,
// most advanced); all four are asked, each writing its log lines, then the label of the one chosen.
ComputerPick ComputerChoice(const Match& m, Events& ev, int32_t side, const MovableList& list);
int32_t OpponentTokenKillOrNot(const Match& m, Events* log, int32_t side, const MovableList& list);
int32_t CheckMovebleDiceToKillOpponentToken(const Match& m, Events* log, int32_t side, int32_t square, int32_t value);
int32_t ComputerCreateWall(const Match& m, Events* log, int32_t side, const MovableList& list);
int32_t TokenSafePositon(const Match& m, Events* log, int32_t side, const MovableList& list);
int32_t OppStartLocalPosFind(const Match& m, Events* log, int32_t side, const MovableList& list);
int32_t GetAdvanceToken(const Match& m, Events* log, int32_t side, const MovableList& list);

// --- Queries (of the side whose turn it is unless a side is given) -----------------------------------
// Some write a log line when they find something; pass a buffer to have it, or none.
int32_t IsWallEligibleForBroken(Match& m, Events& ev);  // also marks the wall broken
struct FiveFlags {
  bool five = false;      // a five is available
  bool bothDice = false;  // it is the two dice together
};
FiveFlags IsFiveInDice(const Match& m);
bool IsWallInPossition(const Match& m, int32_t square);
bool IsAllTokenOutOfNest(const Match& m, int32_t side);
int32_t GetTokenAtNest(const Match& m, int32_t side);
bool IsWallPresent(const Match& m, int32_t startPos, int32_t endPos);
bool IsOppnetPlayerInSafePosition(const Match& m, int32_t position, Events* log = nullptr);
bool IsSamePostionTwoToken(const Match& m, int32_t localIndex, Events* log = nullptr);
int32_t GetTokenCountInSideNest(const Match& m, int32_t side);
int32_t GetTokenCountOutOfNest(const Match& m, int32_t side);
int32_t GetTokenIdOutOfNest(const Match& m, int32_t side);

}  // namespace core
