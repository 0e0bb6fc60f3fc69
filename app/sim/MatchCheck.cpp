// Consistency check of a whole match in the scene; see MatchCheck.h.
#include "app/sim/MatchCheck.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Check.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"

namespace {

// Goes from the records outward and stops at the first violation: side and token records, then the
// rules core on the state from Snap(), then the dice nodes of the computer's sides. The message is
// built from parts by Say, and an empty string means no violation was found. AssertMatchConsistent
// turns the same result into an abort.
template <class... A>
std::string Say(const A&... parts) {
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

}  // namespace

std::string CheckMatch(const MatchCheckInput& in) {
  const GamePlayManager* gm = in.gm;
  if (!gm) return "no rules engine";
  const int32_t sides = static_cast<int32_t>(gm->playPlayerOnBoard.size());
  // A board with no sides counts as consistent, not as a violation.
  if (sides == 0) return {};

  for (int32_t i = 0; i < sides; ++i) {
    const PlayerController* pc = gm->Side(i);
    if (!pc) return Say("side ", i, " has no side record");
    if (pc->playerId != i) return Say("side ", i, " has playerId ", pc->playerId);
    if (pc->playerTokenList.size() != 4) return Say("side ", i, " has ", pc->playerTokenList.size(), " tokens");
    for (int32_t t = 0; t < 4; ++t) {
      const TokenController* tc = gm->Token(i, t);
      if (!tc) return Say("side ", i, " token ", t, " has no token record");
      // A record must agree with the place it was fetched from: Token(1, 2) has to carry tokenId 2
      // and myPlayerId 1.
      if (tc->tokenId != t || tc->myPlayerId != i)
        return Say("side ", i, " token ", t, " carries ids ", tc->myPlayerId, "/", tc->tokenId);
    }
  }

  if (std::string problem = core::CheckMatch(gm->Snap()); !problem.empty()) return problem;

  for (int32_t i = 0; i < sides; ++i) {
    // The sides the engine plays by the computer: named one by one (--levels), else by the mode.
    const bool computer = gm->computerSides >= 0 ? gm->IsCpuSide(i) : in.cpuMode && i != 0;
    // A negative computerSides names nobody, so cpuMode decides and side 0 stays the person's;
    // from 0 up, IsCpuSide decides alone.
    if (computer) {
      const tav::Node* sideNode = gm->playPlayerOnBoard[static_cast<size_t>(i)];
      const tav::Node* dices = sideNode ? sideNode->Child(1) : nullptr;
      const auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
      // A missing node or tap area passes, and so does an enabled one under an inactive parent.
      if (tap && tap->enabled && dices->ActiveInHierarchy()) return Say("the computer's dice of side ", i, " take taps");
    }
  }
  return {};
}

void AssertMatchConsistent([[maybe_unused]] const MatchCheckInput& in) {
#ifdef TAV_CORE_CHECKS
  if (const std::string problem = CheckMatch(in); !problem.empty()) {
    std::fprintf(stderr, "scene: inconsistent match: %s\n", problem.c_str());
    std::abort();
  }
#endif
}
