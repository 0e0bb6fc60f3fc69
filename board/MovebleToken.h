// A value record handed out by move generation: which token of the side to move may move now, and
// with which values (die values, or the bonus values 20 and 10), in pending-list order, no repeats.
#pragma once
#include <cstdint>
#include <vector>

class MovebleToken {
 public:
  int32_t id = 0;
  std::vector<int32_t> MovebleDiceList;

  MovebleToken() = default;
  explicit MovebleToken(int32_t _id) : id(_id) {}
  // Copies the values: later changes to the caller's list do not reach this record.
  MovebleToken(int32_t _id, const std::vector<int32_t>& _dice) : id(_id), MovebleDiceList(_dice) {}
};
