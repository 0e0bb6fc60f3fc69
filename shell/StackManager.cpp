// The back stack of opened panels and the platform back key. Closing a panel hides the top entry
// but keeps it on the stack; only the online panel's close pops.
#include "shell/StackManager.h"

#include "platform/Platform.h"
#include "services/AdManager.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

using shellnodes::Show;
using shellnodes::Visible;

StackManager* StackManager::instance = nullptr;

StackManager::~StackManager() {
  if (instance == this) instance = nullptr;
}

void StackManager::OnCreated() {
  if (!instance) instance = this;
}

// The node lives as long as the app: this platform loads one scene per run, so nothing to do.
void StackManager::OnFirstEnabled() {}

void StackManager::Update(double) {
  if (!GetPlatform().input.BackKeyDown()) return;
  // A full-screen advertisement takes the back key first.
  if (AdManager::instance && AdManager::instance->CloseShownInterstitial()) return;
  HandleBackKey();
}

void StackManager::Push(tav::Node* node) { stack.push_back(node); }

tav::Node* StackManager::Pop() {
  if (stack.empty()) {
    GetPlatform().log.Info("Pool is empty!");
    return nullptr;
  }
  tav::Node* top = stack.back();
  stack.pop_back();
  return top;
}

tav::Node* StackManager::Peek() {
  if (stack.empty()) {
    GetPlatform().log.Info("Pool is empty!");
    return nullptr;
  }
  return stack.back();
}

namespace {
void Hide(tav::Node* panel) {
  if (!panel || panel->IsDestroyed()) return;
  panel->SetActive(false);
  if (panel->name != "Setting_Panel") shellnodes::ScaleTo(panel->FindChild("BG"), 0);
}
}  // namespace

void StackManager::ClosePopUp() {
  tav::Node* top = Peek();
  if (!top) return;
  // Entries stay on the stack when they close, and one closed by its own button may lie above a
  // panel that is still open: the most recent entry still shown is the one to close.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it && !(*it)->IsDestroyed() && (*it)->ActiveSelf()) {
      top = *it;
      break;
    }
  Hide(top);
}

void StackManager::ClosePopUpOf(const tav::Node* panel) {
  if (!Peek()) return;  // an empty stack says so, as ClosePopUp does
  if (stack.back() == panel) Hide(stack.back());
}

void StackManager::HandleBackKey() {
  UiManager* m = UiManager::instance;
  if (!m) return;
  auto click = [] {
    if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
  };

  // A match is showing without the winner board.
  if (Visible(m->gamePlay) != Visible(m->winnerPanel)) {
    if (Visible(m->askForConfirmation))
      ClosePopUp();
    else
      m->BackToLobbyPanel();
    return;
  }

  if (Visible(m->main_Menu)) {
    click();
    if (StatisticsManager::instance && StatisticsManager::instance->HandleBackKey()) return;
    const bool settings = Visible(m->setting_panel);
    const bool anyPanel = Visible(m->onlinePanel) || Visible(m->QuitPanelObject) ||
                          Visible(m->Game_Rules_Panel) || settings ||
                          Visible(m->main_Menu, "UpDate_Panel");
    if (!anyPanel) {
      m->QuitPanel();
    } else if (settings) {
      Show(m->main_Menu, "RatUs", true);
      Show(m->main_Menu, "Share", true);
      Show(m->main_Menu, "Setting", true);
      Show(m->main_Menu, "Statistics", true);
      m->SettingPanelOff();
      ClosePopUp();
    } else {
      ClosePopUp();
    }
    return;
  }

  // The main menu is hidden: a selection screen, or the winner board over the match.
  const bool local = LocalMode::instince && Visible(LocalMode::instince->localSelection);
  const bool computer = ComputerMode::instince && Visible(ComputerMode::instince->compureSelection);
  click();
  if (local || computer) {
    // The Statistics screen (or its reset's confirmation) stays over a selection that a tap opened
    // below it while it grew: it is what shows on top, so it closes first, and the menu stays hidden.
    if (StatisticsManager::instance && StatisticsManager::instance->HandleBackKey()) return;
    ClosePopUp();
    Show(m->main_Menu, true);
  } else if (Visible(m->onlinePanel)) {
    m->OnlinePanelOnOff(false);
  } else {
    ClosePopUp();
  }
}
