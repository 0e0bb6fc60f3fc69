// Snapping a rules-core state from the scene; see Snapshot.h.
#include "app/sim/Snapshot.h"

#include <algorithm>

#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"

namespace {
template <int N>
void Fill(core::SmallList<N>& to, const std::vector<int32_t>& from) {
  to.clear();
  for (int32_t v : from) to.PushBack(v);
}
// Clamps before the cast so that an out-of-range value stays at the nearest end: 300 becomes 127,
// where a bare cast would give 44.
int8_t Narrow(int32_t v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); }
}  // namespace

core::Match SnapMatch(const GamePlayManager& gm, bool againstComputer, int32_t transitStop) {
  core::Match m;
  // At most four sides are copied, however many are on the board.
  const int32_t sides = std::min<int32_t>(static_cast<int32_t>(gm.playPlayerOnBoard.size()), 4);
  m.sideCount = static_cast<int8_t>(sides);
  for (int32_t i = 0; i < sides; ++i) {
    core::Side& s = m.sides[i];
    const PlayerController* pc = gm.Side(i);
    if (!pc) continue;
    // The seat comes from the side's first path square, 17 squares to a seat: 39 / 17 gives seat
    // 2.
    s.seat = static_cast<int8_t>(std::clamp(pc->myGlobalPath[0] / 17, 0, 3));
    // Against the computer, side 0 alone is the person.
    s.cpu = againstComputer && i != 0;
    s.isWin = pc->isWin;
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* tc = gm.Token(i, t);
      if (!tc) continue;
      s.tokens[t].tokenLocalIndex = Narrow(tc->tokenLocalIndex);
      s.tokens[t].tokenGlobalIndex = Narrow(tc->tokenGlobalIndex);
      // Being drawn on the moving layer marks the token under way; if several are, the last one
      // visited is kept.
      if (tc->token_Sp && tc->token_Sp->layer == tc->movingLayerName) {
        m.transitSide = static_cast<int8_t>(i);
        m.transitToken = static_cast<int8_t>(t);
        // Takes the larger of the two, so the stop is never behind the token: at index 9, a stop
        // of 12 stays 12, while the default -1 gives 9.
        m.transitStop = Narrow(transitStop >= tc->tokenLocalIndex ? transitStop : tc->tokenLocalIndex);
      }
    }
  }
  Fill(m.wallPositionList, gm.wallPositionList);
  Fill(m.NotWallToken, gm.NotWallToken);
  Fill(m.diceStoreInList, gm.diceStoreInList);
  Fill(m.winnerPlayerIndex, gm.winnerPlayerIndex);
  m.TURN_INDEX = Narrow(GamePlayManager::TURN_INDEX);
  m.turnCounter = Narrow(gm.turnCounter);
  m.isTurnRepet = gm.isTurnRepet;
  m.gameOver = gm.gameOver;
  m.DICE_ONE = Narrow(gm.DICE_ONE);
  m.DICE_TWO = Narrow(gm.DICE_TWO);
  m.last_wall_broken_token_pos = Narrow(gm.last_wall_broken_token_pos);
  return m;
}
