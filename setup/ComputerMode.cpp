// The versus-computer selection screen: two or four sides, the colour of the person's side, and the
// start and back buttons. The computer-match names go into the placeholders of the pass-and-play
// name rows, which name every match.
#include "setup/ComputerMode.h"

#include <string>

#include "platform/Presentation.h"
#include "services/AdManager.h"
#include "setup/BoardSetUP.h"
#include "setup/LocalMode.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/UiManager.h"

using shellnodes::At;
using shellnodes::Show;

ComputerMode* ComputerMode::instince = nullptr;

ComputerMode::~ComputerMode() {
  if (instince == this) instince = nullptr;
}

void ComputerMode::OnCreated() {
  if (!instince) instince = this;
}

namespace {
void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

void SetRowPlaceholder(const char* row, const char* text) {
  if (!LocalMode::instince) return;
  const std::string path = std::string("BG/InPutFild/") + row + "/InputField/Placeholder";
  shellnodes::SetText(LocalMode::instince->localSelection, path, text);
}
}  // namespace

void ComputerMode::TwoPlayer() {
  Click();
  size = 2;
  SetPlayer(2);
}

void ComputerMode::FourPlayer() {
  Click();
  isCheck = true;
  size = 4;
  SetPlayer(4);
}

void ComputerMode::SetPlayer(int32_t _size) {
  if (_size == 4) {
    BoardSetUP::playerSize = 4;
    isCheck = true;
    Show(compureSelection, "BG/HighLighter_1", false);
    Show(compureSelection, "BG/HighLighter_2", true);
    SetRowPlaceholder("ONE", "You");
    SetRowPlaceholder("TWO", "Computer 1");
    SetRowPlaceholder("THREE", "Computer 2");
    SetRowPlaceholder("FOUR", "Computer 3");
  } else if (_size == 2) {
    BoardSetUP::playerSize = 2;
    Show(compureSelection, "BG/HighLighter_2", false);
    SetRowPlaceholder("ONE", "You");
    SetRowPlaceholder("THREE", "Computer");
    Show(compureSelection, "BG/HighLighter_1", true);
  }
}

void ComputerMode::ColorSelect(int32_t _colorNumber) {
  Click();
  // The setup knows colour numbers 0..3 only; no button passes anything else.
  if (_colorNumber < 0 || _colorNumber > 3) return;
  if (BoardSetUP::instance) BoardSetUP::instance->playerTokenColorValue = _colorNumber;
  for (int k = 1; k <= 4; ++k) {
    const bool chosen = k == _colorNumber + 1;
    Show(compureSelection, "BG/Color_HighLighter_" + std::to_string(k), chosen);
    Show(compureSelection, "BG/Color_Selecter_" + std::to_string(k), chosen);
  }
}

void ComputerMode::StartGame() {
  Click();
  if (AdManager::instance) AdManager::instance->ShowInterstitial();
  BoardSetUP::playerSize = isCheck ? size : 2;
  if (BoardSetUP::instance) BoardSetUP::instance->BoardRotate();
  Show(gamePlay, true);
  Show(compureSelection, false);
  if (UiManager::instance) Show(UiManager::instance->main_Menu, false);
  shellnodes::ScaleTo(At(compureSelection, "BG"), 0);
}

void ComputerMode::Back() {
  shellnodes::ScaleTo(At(compureSelection, "BG"), 0);
  ColorSelect(0);
  SetPlayer(2);
  isCheck = false;
  Show(compureSelection, false);
  if (StackManager::instance) StackManager::instance->ClosePopUpOf(compureSelection);
  if (UiManager::instance) Show(UiManager::instance->main_Menu, true);
}

void ComputerMode::ResetComputerMoad() {
  ColorSelect(0);
  SetPlayer(2);
  isCheck = false;
}
