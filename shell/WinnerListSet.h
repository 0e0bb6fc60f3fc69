// A place-marker row of the winner board.
#pragma once
#include <cstdint>

#include "platform/Node.h"

class WinnerListSet : public tav::ComponentOf<WinnerListSet> {
 public:
  int32_t colorId = 0;
  bool isSet = false;
};
