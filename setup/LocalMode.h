// The pass-and-play selection screen: two, three or four people and their names.
#pragma once
#include <cstdint>

#include "platform/Node.h"

class LocalMode : public tav::ComponentOf<LocalMode> {
 public:
  static LocalMode* instince;
  tav::Node* localSelection = nullptr;
  tav::Node* gamePlay = nullptr;
  int32_t size = 0;
  bool isCheck = false;

  ~LocalMode() override;
  void OnCreated() override;
  void TwoPlayer();
  void ThreePlayer();
  void FourPlayer();
  void SetInputFild(int32_t _size);
  void StringEmpty();
  void StartGame();
  void Back();
  void ResetLocalMode();
};
