// The versus-computer selection screen: two or four sides and the colour of the person's side.
#pragma once
#include <cstdint>

#include "platform/Node.h"

class ComputerMode : public tav::ComponentOf<ComputerMode> {
 public:
  static ComputerMode* instince;
  tav::Node* compureSelection = nullptr;
  tav::Node* gamePlay = nullptr;
  int32_t size = 2;
  bool isCheck = false;

  ~ComputerMode() override;
  void OnCreated() override;
  void TwoPlayer();
  void FourPlayer();
  void SetPlayer(int32_t _size);
  void ColorSelect(int32_t _colorNumber);
  void StartGame();
  void Back();
  void ResetComputerMoad();
};
