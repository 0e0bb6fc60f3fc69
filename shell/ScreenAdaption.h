// Scales the node that holds the board to the screen's aspect ratio, once, when first enabled.
#pragma once
#include "platform/Node.h"

class ScreenAdaption : public tav::ComponentOf<ScreenAdaption> {
 public:
  tav::Node* parent = nullptr;
  void OnFirstEnabled() override;
};
