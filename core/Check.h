// Consistency check of a whole match state, valid between any two rules operations: token indices
// against their paths, walls and home-lane pairs against the tokens that form them, no third token,
// two sides sharing only safe squares, the pending values, the finished sides. The token in transit
// is exempt from the square rules until it arrives.
#pragma once
#include <string>

#include "core/Match.h"

namespace core {

// Empty when consistent, else the first violation found, in words.
std::string CheckMatch(const Match& m);

}  // namespace core
