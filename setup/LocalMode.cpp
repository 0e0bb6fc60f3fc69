// The pass-and-play selection screen: two, three or four people, their name rows, and the start
// and back buttons. With two people rows TWO and THREE change places, so that row THREE, which
// names seat 2, stands second.
#include "setup/LocalMode.h"

#include <array>
#include <string>

#include "platform/Presentation.h"
#include "services/AdManager.h"
#include "setup/BoardSetUP.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/UiManager.h"

using shellnodes::At;
using shellnodes::Show;

// Lets people pick a count and name themselves before a shared-device match. The count buttons
// store size and pass it to SetInputFild, which redraws marks and rows from one of three constant
// layouts. StartGame hands the count to BoardSetUP and swaps this screen for the board; Back
// clears the choice and returns to the main menu.
LocalMode* LocalMode::instince = nullptr;

LocalMode::~LocalMode() {
  // OnCreated overwrites the pointer unconditionally, so a newer screen may already own it; the
  // check keeps an older one's destruction from clearing it.
  if (instince == this) instince = nullptr;
}

void LocalMode::OnCreated() { instince = this; }

namespace {
constexpr std::array<const char*, 4> kRows = {"ONE", "TWO", "THREE", "FOUR"};

void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

tav::TextInput* RowInput(const tav::Node* screen, const char* row) {
  tav::Node* n = At(screen, std::string("BG/InPutFild/") + row + "/InputField");
  return n ? n->GetComponent<tav::TextInput>() : nullptr;
}

struct CountLayout {
  const char* mark;                   // count mark shown
  std::array<bool, 4> inUse;          // rows ONE..FOUR with their in-use image and typing
  std::array<const char*, 4> names;   // placeholders of rows ONE..FOUR
  tav::Vector3 two, three;            // local positions of rows TWO and THREE
};

// Row THREE takes height 80, where row TWO stands in the other layouts, and its placeholder
// becomes "Player 2".
constexpr CountLayout kTwo{"BG/HighLighter_1", {true, false, true, false},
                           {"Player 1", "Player 3", "Player 2", "Player 4"}, {50, 0, 0}, {50, 80, 0}};
constexpr CountLayout kThree{"BG/HighLighter_2", {true, true, true, false},
                             {"Player 1", "Player 2", "Player 3", "Player 4"}, {50, 80, 0}, {50, 0, 0}};
constexpr CountLayout kFour{"BG/HighLighter_3", {true, true, true, true},
                            {"Player 1", "Player 2", "Player 3", "Player 4"}, {50, 80, 0}, {50, 0, 0}};
}  // namespace

void LocalMode::TwoPlayer() {
  Click();
  // isCheck needs no setting here: StartGame uses 2 when it is false and size, also 2, when it is
  // true.
  size = 2;
  SetInputFild(2);
}

void LocalMode::ThreePlayer() {
  Click();
  isCheck = true;
  size = 3;
  SetInputFild(3);
}

void LocalMode::FourPlayer() {
  Click();
  isCheck = true;
  size = 4;
  SetInputFild(4);
}

void LocalMode::SetInputFild(int32_t _size) {
  // A count other than 2, 3 or 4 has no layout and leaves the screen unchanged.
  const CountLayout* layout = _size == 2 ? &kTwo : _size == 3 ? &kThree : _size == 4 ? &kFour : nullptr;
  if (!layout) return;
  for (const char* mark : {"BG/HighLighter_1", "BG/HighLighter_2", "BG/HighLighter_3"})
    Show(localSelection, mark, std::string_view(mark) == layout->mark);
  for (size_t i = 0; i < kRows.size(); ++i) {
    tav::Node* row = At(localSelection, std::string("BG/InPutFild/") + kRows[i]);
    if (!row) continue;
    // Rows out of use stay visible; they lose only their image and typing.
    row->SetActive(true);
    Show(row, "Select_Image", layout->inUse[i]);
    if (tav::TextInput* in = RowInput(localSelection, kRows[i])) {
      in->interactable = layout->inUse[i];
      if (tav::TextLabel* ph = in->Placeholder()) ph->text = layout->names[i];
    }
    // Only the second and third rows ever move; ONE and FOUR keep the scene's positions.
    if (i == 1) row->localPosition = layout->two;
    if (i == 2) row->localPosition = layout->three;
  }
}

void LocalMode::StringEmpty() {
  for (const char* row : kRows)
    if (tav::TextInput* in = RowInput(localSelection, row)) in->SetText("");
}

void LocalMode::StartGame() {
  Click();
  if (AdManager::instance) AdManager::instance->ShowInterstitial();
  // GamePlaySetUp takes no argument, so the count is placed in this static first. With no count
  // button pressed, isCheck is false and the match gets 2 sides even while size is 0.
  BoardSetUP::playerSize = isCheck ? size : 2;
  if (UiManager::instance) UiManager::instance->ClosePanelsOverMenu();
  Show(localSelection, false);
  if (BoardSetUP::instance) BoardSetUP::instance->GamePlaySetUp();
  if (UiManager::instance) Show(UiManager::instance->main_Menu, false);
  Show(gamePlay, true);
  shellnodes::ScaleTo(At(localSelection, "BG"), 0);
}

void LocalMode::Back() {
  Click();
  ResetLocalMode();
  Show(localSelection, false);
  if (StackManager::instance) StackManager::instance->ClosePopUpOf(localSelection);
  if (UiManager::instance) Show(UiManager::instance->main_Menu, true);
  shellnodes::ScaleTo(At(localSelection, "BG"), 0);
}

void LocalMode::ResetLocalMode() {
  StringEmpty();
  // Zero is no playable count; with isCheck false StartGame falls back to 2, matching the
  // two-person layout drawn below.
  size = 0;
  isCheck = false;
  SetInputFild(2);
}
