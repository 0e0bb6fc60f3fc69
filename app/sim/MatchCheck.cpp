// Consistency check of a whole match in the scene; see MatchCheck.h.
#include "app/sim/MatchCheck.h"

#include <algorithm>
#include <sstream>

#include "app/sim/Snapshot.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Check.h"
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
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s + "]";
}

}  // namespace

std::string CheckMatch(const MatchCheckInput& in) {
  const GamePlayManager* gm = in.gm;
  if (!gm) return "no rules engine";
  const int32_t sides = static_cast<int32_t>(gm->playPlayerOnBoard.size());
  if (sides == 0) return {};
  if (GamePlayManager::TURN_INDEX < 0 || GamePlayManager::TURN_INDEX >= sides)
    return Say("TURN_INDEX ", GamePlayManager::TURN_INDEX, " outside 0..", sides - 1);

  for (int32_t i = 0; i < sides; ++i) {
    const PlayerController* pc = gm->Side(i);
    if (!pc) return Say("side ", i, " has no side record");
    if (pc->playerId != i) return Say("side ", i, " has playerId ", pc->playerId);
    if (pc->playerTokenList.size() != 4) return Say("side ", i, " has ", pc->playerTokenList.size(), " tokens");
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* tc = gm->Token(i, t);
      if (!tc) return Say("side ", i, " token ", t, " has no token record");
      if (tc->tokenId != t || tc->myPlayerId != i)
        return Say("side ", i, " token ", t, " carries ids ", tc->myPlayerId, "/", tc->tokenId);
    }
  }

  if (std::string problem = core::CheckMatch(SnapMatch(*gm, in.cpuMode, in.transitStop)); !problem.empty())
    return problem;

  // Between two loop steps the turn check has run since any side finished: all are listed.
  std::vector<int32_t> finishedSides;
  for (int32_t i = 0; i < sides; ++i)
    if (gm->Side(i)->isWin) finishedSides.push_back(i);
  std::vector<int32_t> sortedListed = gm->winnerPlayerIndex;
  std::sort(sortedListed.begin(), sortedListed.end());
  if (sortedListed != finishedSides)
    return Say("winnerPlayerIndex ", ListText(gm->winnerPlayerIndex), " but the finished sides are ",
               ListText(finishedSides));
  if (in.finishOrder && *in.finishOrder != gm->winnerPlayerIndex)
    return Say("winnerPlayerIndex ", ListText(gm->winnerPlayerIndex), " but the sides finished in the order ",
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
