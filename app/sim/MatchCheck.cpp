// Consistency check of a whole match between two loop steps; see MatchCheck.h for what it covers.
#include "app/sim/MatchCheck.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"

namespace {

template <class... A>
std::string Say(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

std::string ListText(const std::vector<int32_t>& v) {
  std::string s = "[";
  // Appended piece by piece: `"," + std::to_string(...)` makes GCC 12 at -O3 report a false
  // -Wrestrict inside std::string.
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ',';
    s += std::to_string(v[i]);
  }
  return s + "]";
}

bool Moving(const TokenController& tc) { return tc.token_Sp && tc.token_Sp->layer == tc.movingLayerName; }

}  // namespace

std::string CheckMatch(const MatchCheckInput& in) {
  const GamePlayManager* gm = in.gm;
  if (!gm) return "no rules engine";
  const int32_t sides = static_cast<int32_t>(gm->playPlayerOnBoard.size());
  if (sides == 0) return {};
  if (GamePlayManager::TURN_INDEX < 0 || GamePlayManager::TURN_INDEX >= sides)
    return Say("TURN_INDEX ", GamePlayManager::TURN_INDEX, " outside 0..", sides - 1);

  // restCount[g][i]: tokens of side i at rest on global square g.
  std::array<std::array<int32_t, 4>, 100> restCount{};
  std::vector<int32_t> finishedSides;
  for (int32_t i = 0; i < sides; ++i) {
    const PlayerController* pc = gm->Side(i);
    if (!pc) return Say("side ", i, " has no side record");
    if (pc->playerId != i) return Say("side ", i, " has playerId ", pc->playerId);
    if (pc->playerTokenList.size() != 4) return Say("side ", i, " has ", pc->playerTokenList.size(), " tokens");
    int32_t atGoal = 0;
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* tc = gm->Token(i, t);
      if (!tc) return Say("side ", i, " token ", t, " has no token record");
      if (tc->tokenId != t || tc->myPlayerId != i)
        return Say("side ", i, " token ", t, " carries ids ", tc->myPlayerId, "/", tc->tokenId);
      const int32_t l = tc->tokenLocalIndex, g = tc->tokenGlobalIndex;
      if (l < -1 || l > GamePlayManager::LAST_TOKEN_HOME_POSITION)
        return Say("side ", i, " token ", t, " at local index ", l);
      const int32_t want = l == -1 ? -1 : pc->myGlobalPath[static_cast<size_t>(l)];
      if (g != want)
        return Say("side ", i, " token ", t, " at local ", l, " has square ", g, ", its path says ", want);
      // A token stepping onto the goal has not arrived until its move ends.
      if (l == GamePlayManager::LAST_TOKEN_HOME_POSITION && !Moving(*tc)) ++atGoal;
      if (g >= 0 && !Moving(*tc)) ++restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
    }
    if ((atGoal == 4) != pc->isWin)
      return Say("side ", i, " has ", atGoal, " tokens on the goal but isWin is ", pc->isWin ? "true" : "false");
    if (pc->isWin) finishedSides.push_back(i);
  }

  // Circuit squares: walls exactly where two tokens of one side stand, never a third token.
  for (int32_t g = 0; g < 68; ++g) {
    int32_t walls = 0, sidesHere = 0;
    for (int32_t i = 0; i < sides; ++i) {
      const int32_t c = restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
      if (c > 2) return Say("square ", g, " holds ", c, " tokens of side ", i);
      walls += c == 2 ? 1 : 0;
      sidesHere += c > 0 ? 1 : 0;
    }
    const auto entries = std::count(gm->wallPositionList.begin(), gm->wallPositionList.end(), g);
    if (entries != walls)
      return Say("square ", g, " has ", walls, " wall(s) of tokens but ", entries, " entries in wallPositionList ",
                 ListText(gm->wallPositionList));
    if (sidesHere > 1 && !GlobalPositions::IsSafe(g))
      return Say("tokens of ", sidesHere, " sides share square ", g, ", which is not safe");
  }
  for (int32_t g : gm->wallPositionList)
    if (g < 0 || g >= 68) return Say("wallPositionList holds square ", g, " off the circuit");

  // Home lanes (goal squares aside): a pair is recorded once; a third own token may stand there
  // after a forced wall break, and then the square is left alone.
  for (int32_t g = 68; g < 100; ++g) {
    if ((g - 68) % 8 == 7) continue;  // the goal takes all four
    int32_t pairs = 0;
    bool third = false;
    for (int32_t i = 0; i < sides; ++i) {
      const int32_t c = restCount[static_cast<size_t>(g)][static_cast<size_t>(i)];
      pairs += c == 2 ? 1 : 0;
      third = third || c > 2;
    }
    if (third) continue;
    const auto entries = std::count(gm->NotWallToken.begin(), gm->NotWallToken.end(), g);
    if (entries != pairs)
      return Say("home-lane square ", g, " has ", pairs, " pair(s) but ", entries, " entries in NotWallToken ",
                 ListText(gm->NotWallToken));
  }
  for (int32_t g : gm->NotWallToken)
    if (g < 68 || g >= 100) return Say("NotWallToken holds square ", g, " off the home lanes");

  for (int32_t v : gm->diceStoreInList)
    if (!((v >= 1 && v <= 6) || v == 10 || v == 20))
      return Say("pending dice list ", ListText(gm->diceStoreInList), " holds ", v);

  // Finished sides: exactly those with four tokens home, in the order they finished.
  std::vector<int32_t> listed = gm->winnerPlayerIndex;
  std::vector<int32_t> sortedListed = listed;
  std::sort(sortedListed.begin(), sortedListed.end());
  if (std::adjacent_find(sortedListed.begin(), sortedListed.end()) != sortedListed.end())
    return Say("winnerPlayerIndex ", ListText(listed), " repeats a side");
  if (sortedListed != finishedSides)
    return Say("winnerPlayerIndex ", ListText(listed), " but the finished sides are ", ListText(finishedSides));
  if (in.finishOrder && *in.finishOrder != listed)
    return Say("winnerPlayerIndex ", ListText(listed), " but the sides finished in the order ",
               ListText(*in.finishOrder));

  if (in.cpuMode)
    for (int32_t i = 1; i < sides; ++i) {
      const tav::Node* sideNode = gm->playPlayerOnBoard[static_cast<size_t>(i)];
      const tav::Node* dices = sideNode ? sideNode->Child(1) : nullptr;
      const auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
      if (tap && tap->enabled && dices->ActiveInHierarchy()) return Say("the computer's dice of side ", i, " take taps");
    }
  return {};
}
