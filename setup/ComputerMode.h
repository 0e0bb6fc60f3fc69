// The versus-computer selection screen: two or four sides, the colour of the person's side, and the
// computer's level (Easy, Normal, Hard), which is remembered in the settings store.
#pragma once
#include <cstdint>

#include "core/Match.h"
#include "platform/Node.h"

class ComputerMode : public tav::ComponentOf<ComputerMode> {
 public:
  static ComputerMode* instince;
  tav::Node* compureSelection = nullptr;
  tav::Node* gamePlay = nullptr;
  int32_t size = 2;
  bool isCheck = false;
  // The computer's level for the next match, as the settings store keeps it under kLevelKey
  // (0 Normal, 1 Easy, 2 Hard; absent or anything else: Normal).
  core::Level level = core::Level::Normal;
  static constexpr const char* kLevelKey = "ComputerLevel";

  ~ComputerMode() override;
  void OnCreated() override;
  void OnFirstEnabled() override { ShowLevel(); }
  void TwoPlayer();
  void FourPlayer();
  void SetPlayer(int32_t _size);
  void ColorSelect(int32_t _colorNumber);
  // A level button: the click, the level stored and marked.
  void LevelSelect(core::Level _level);
  // The stored level read and marked, without a click (when the screen opens).
  void ShowLevel();
  // What each level does, in a sentence, as the screen says it under the buttons.
  static const char* LevelText(core::Level _level);
  void StartGame();
  void Back();
  void ResetComputerMoad();
};
