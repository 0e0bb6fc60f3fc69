// The versus-computer selection screen: two or four sides, the colour of the person's side, the
// computer's level, and the start and back buttons. The computer-match names go into the placeholders of the pass-and-play
// name rows, which name every match.
#include "setup/ComputerMode.h"

#include <string>

#include "platform/Platform.h"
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

// Gathers the choices for a match against the computer and hands them to BoardSetUP, which lays
// the match out when StartGame calls BoardRotate. Side count and colour are written there as soon
// as they are picked, the level only at the start. The level goes through the settings store and
// so outlasts the screen, while Back and ResetComputerMoad return colour and side count to their
// defaults.
ComputerMode* ComputerMode::instince = nullptr;

ComputerMode::~ComputerMode() {
  if (instince == this) instince = nullptr;
}

void ComputerMode::OnCreated() {
  // The first instance keeps the slot; a later one does not replace it.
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
    // Only rows ONE and THREE are named for two sides; TWO and FOUR keep whatever text they had.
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
    // Colours count from 0 but the nodes from 1: colour 2 lights Color_HighLighter_3 and
    // Color_Selecter_3 and hides the other three pairs.
    const bool chosen = k == _colorNumber + 1;
    Show(compureSelection, "BG/Color_HighLighter_" + std::to_string(k), chosen);
    Show(compureSelection, "BG/Color_Selecter_" + std::to_string(k), chosen);
  }
}

namespace {
// Where each level's button and mark sit, left to right.
int LevelSlot(core::Level l) { return l == core::Level::Easy ? 1 : l == core::Level::Normal ? 2 : 3; }
}  // namespace

const char* ComputerMode::LevelText(core::Level _level) {
  switch (_level) {
    case core::Level::Easy: return "Easy picks any of its possible moves at random.";
    case core::Level::Hard: return "Hard plays each move out in quick trial games and takes the one that wins most.";
    // Normal leaves the switch for the return below, which also answers for a value outside the
    // enum.
    case core::Level::Normal: break;
  }
  return "Normal captures, builds walls and runs ahead by fixed rules.";
}

void ComputerMode::LevelSelect(core::Level _level) {
  Click();
  // Only the setting is written here; ShowLevel reads it back into level, so a fresh choice and a
  // stored one pass through the same rule.
  GetPlatform().Settings().SetInt(kLevelKey, static_cast<int>(_level));
  ShowLevel();
}

void ComputerMode::ShowLevel() {
  const int stored = GetPlatform().Settings().GetInt(kLevelKey, 0);
  // The stored number is compared, not cast, so one that matches no level becomes Normal instead
  // of an invalid enum value.
  level = stored == static_cast<int>(core::Level::Easy)   ? core::Level::Easy
          : stored == static_cast<int>(core::Level::Hard) ? core::Level::Hard
                                                          : core::Level::Normal;
  for (int k = 1; k <= 3; ++k) Show(compureSelection, "BG/Level_HighLighter_" + std::to_string(k), k == LevelSlot(level));
  shellnodes::SetText(compureSelection, "BG/Level_Text", LevelText(level));
}

void ComputerMode::StartGame() {
  Click();
  if (AdManager::instance) AdManager::instance->ShowInterstitial();
  // TwoPlayer leaves isCheck set but makes size 2, so four and then two gives 2. After Back, size
  // may still be 4, and the cleared isCheck is what brings the count to 2.
  BoardSetUP::playerSize = isCheck ? size : 2;
  if (UiManager::instance) UiManager::instance->ClosePanelsOverMenu();
  // The levels and playerSize must be in place before BoardRotate, which copies the levels to the
  // sides and starts the turns. All four entries are filled; the layout uses those of the
  // computer's sides.
  if (BoardSetUP::instance) BoardSetUP::instance->computerLevels.fill(level);
  if (BoardSetUP::instance) BoardSetUP::instance->BoardRotate();
  Show(gamePlay, true);
  Show(compureSelection, false);
  if (UiManager::instance) Show(UiManager::instance->main_Menu, false);
  shellnodes::ScaleTo(At(compureSelection, "BG"), 0);
}

void ComputerMode::Back() {
  shellnodes::ScaleTo(At(compureSelection, "BG"), 0);
  // ColorSelect plays the click sound, so Back makes no Click call of its own.
  ColorSelect(0);
  SetPlayer(2);
  isCheck = false;
  Show(compureSelection, false);
  if (StackManager::instance) StackManager::instance->ClosePopUpOf(compureSelection);
  if (UiManager::instance) Show(UiManager::instance->main_Menu, true);
}

// Makes the same resets as Back but leaves the screen as it is. The chosen level is untouched, and
// ColorSelect's click sounds here too.
void ComputerMode::ResetComputerMoad() {
  ColorSelect(0);
  SetPlayer(2);
  isCheck = false;
}
