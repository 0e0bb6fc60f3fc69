// Consistency check of a whole match in the scene, run between two steps of the main loop: the
// records the scene keeps (side and token ids, four tokens a side), then the rules core's check on a
// state snapped from them, then what only holds between loop steps (every finished side listed, in
// the order they finished) and the computer's dice never taking a tap. Used by the simulator's
// --check and by tests.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class GamePlayManager;

struct MatchCheckInput {
  const GamePlayManager* gm = nullptr;
  // The sides in the order the engine reported them finishing; null: not compared.
  const std::vector<int32_t>* finishOrder = nullptr;
  // In a match against the computer the computer's dice must never take a tap.
  bool cpuMode = false;
  // Where the token under way stops, when known (-1: not known).
  int32_t transitStop = -1;
};

// Empty when the state is consistent, else the first violation found, in words.
//
// Square rules (walls, pairs, a third token, two sides on a square) apply to tokens at rest: a token
// on its way along its path is drawn on the "PlayerMoving" layer and may share the squares it passes,
// and the square it is about to land on, until it arrives.
std::string CheckMatch(const MatchCheckInput& in);
