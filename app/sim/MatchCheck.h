// Consistency check of a whole match in the scene, run between two steps of the main loop: the
// records the scene keeps (side and token ids, four tokens a side), the rules core's check on the
// state the controllers snap from the fields, and what only the scene shows: the computer's dice
// never take a tap. Used by the simulator's --check, the desktop's headless match and the tests.
#pragma once
#include <string>

class GamePlayManager;

struct MatchCheckInput {
  const GamePlayManager* gm = nullptr;
  // In a match against the computer the computer's dice must never take a tap (nor those of the
  // sides the rules engine's computerSides names, when it names them).
  bool cpuMode = false;
};

// Empty when the state is consistent, else the first violation found, in words. A token on its way
// along its path is exempt from the square rules until it arrives.
std::string CheckMatch(const MatchCheckInput& in);

// In the sanitizer build (TAV_CORE_CHECKS) the check above is an assertion after every step of a
// scene match: the first violation is printed and the program aborts. Elsewhere it costs nothing.
void AssertMatchConsistent(const MatchCheckInput& in);
