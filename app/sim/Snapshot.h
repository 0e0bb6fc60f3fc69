// A rules-core state snapped from the scene's records: the sides in play with their seats and
// tokens, the rules engine's lists and counters, and the token under way (the one drawn on the
// moving layer). Lets the core's consistency check look at a match the scene is playing.
#pragma once
#include <cstdint>

#include "core/Match.h"

class GamePlayManager;

// transitStop: where the token under way stops, when the caller knows it; else its current index.
core::Match SnapMatch(const GamePlayManager& gm, bool againstComputer, int32_t transitStop = -1);
