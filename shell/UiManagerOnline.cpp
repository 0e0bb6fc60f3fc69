// The interface manager's links outside the match: update notices, the online panel, rating and
// sharing, and the reaction to a regained network connection.
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "services/DesktopPlugin.h"
#include "services/OpenAddress.h"
#include "services/PluginWrapper.h"
#include "services/RemoteConfigManager.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/UiManager.h"

namespace {
// The sound manager may not exist yet, in which case the tap is silent and the handler goes on.
void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

// Gives null for a null root, for a path that leads nowhere and for a node without a button, so
// callers test one pointer before wiring a listener.
tav::Button* ButtonAt(tav::Node* root, const char* path) {
  tav::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetComponent<tav::Button>() : nullptr;
}

// A missing root, node or label is passed over silently: a wrong path shows up only as text that
// does not change.
void SetText(tav::Node* root, const char* path, const std::string& text) {
  tav::Node* n = root ? root->Find(path) : nullptr;
  if (auto* label = n ? n->GetComponent<tav::TextLabel>() : nullptr) label->text = text;
}

void SetActive(tav::Node* root, const char* path, bool on) {
  if (tav::Node* n = root ? root->Find(path) : nullptr) n->SetActive(on);
}
}  // namespace

// The variant without a refusal: the No button is hidden and Yes moves to x = 0, the middle, while
// GameUpdatePanel puts Yes at x = -70 beside No. Both pass their texts through ScreenSafe before a
// label gets them.
void UiManager::ForceGameUpDateNote(const std::string& _title, const std::string& _upDateNote) {
  SetActive(main_Menu, "UpDate_Panel", true);
  SetActive(main_Menu, "UpDate_Panel/BG/No", false);
  SetText(main_Menu, "UpDate_Panel/BG/Title_Image/Text", ScreenSafe(_title));
  SetText(main_Menu, "UpDate_Panel/BG/Text", ScreenSafe(_upDateNote));
  if (tav::Node* yes = main_Menu ? main_Menu->Find("UpDate_Panel/BG/Yes") : nullptr) yes->localPosition = {0, -55, 0};
  if (auto* yes = ButtonAt(main_Menu, "UpDate_Panel/BG/Yes")) {
    // Both notices wire this same button and either may be raised again. Without clearing first,
    // one tap would run UpDateButton once for every earlier showing.
    yes->RemoveAllListeners();
    yes->AddListener([this] { UpDateButton(); });
  }
  // The edits above count as one change of the scene, and the counter goes up even if the menu or
  // one of its nodes was not found.
  ++GetScene().changeCounter;
}

void UiManager::GameUpdatePanel(const std::string& _title, const std::string& _upDateNote) {
  SetActive(main_Menu, "UpDate_Panel", true);
  if (tav::Node* yes = main_Menu ? main_Menu->Find("UpDate_Panel/BG/Yes") : nullptr) yes->localPosition = {-70, -55, 0};
  SetText(main_Menu, "UpDate_Panel/BG/Title_Image/Text", ScreenSafe(_title));
  SetText(main_Menu, "UpDate_Panel/BG/Text", ScreenSafe(_upDateNote));
  if (auto* yes = ButtonAt(main_Menu, "UpDate_Panel/BG/Yes")) {
    yes->RemoveAllListeners();
    yes->AddListener([this] { UpDateButton(); });
  }
  if (auto* no = ButtonAt(main_Menu, "UpDate_Panel/BG/No")) {
    // Cleared for the same reason as Yes, since each showing would otherwise stack another close
    // handler on No.
    no->RemoveAllListeners();
    no->AddListener([this] { CancleUpdateButton(); });
  }
  ++GetScene().changeCounter;
}

// Opens the store page but leaves the panel up; hiding it is left to CancleUpdateButton.
void UiManager::UpDateButton() {
  Click();
  OpenExternalAddress(GetPlatform(), PLAYSTORE_URL);
}

void UiManager::CancleUpdateButton() {
  Click();
  SetActive(main_Menu, "UpDate_Panel", false);
  ++GetScene().changeCounter;
}

void UiManager::RateUs() {
  Click();
  // With nothing here to open the store page (a desktop without a browser), the person is told.
  if (!OpenExternalAddress(GetPlatform(), PLAYSTORE_URL) && PluginWrapper::instance)
    PluginWrapper::instance->ShowToast(kRateNotOpened, 1);
}

void UiManager::ShareApp() {
  Click();
  // InvokeShareApp runs from the loop 0.5 later, so this returns before any text has been handed
  // over.
  GetPlatform().loop.Delay(0.5, [this] { InvokeShareApp(); }, this);
}

void UiManager::InvokeShareApp() {
  // Built at the moment of sharing, so the message carries whatever the two static store addresses
  // hold then.
  const std::string message = "\nEnjoy the Tavolani board game.\n \nDownload And Play. \n\nFor Android : \n" +
                              PLAYSTORE_URL + " \n\nFor iOS : \n" + appStoreLink;
  if (PluginWrapper::instance) PluginWrapper::instance->ShareText("Tavolani", message);
}

// 0 picks the system's share sheet and 1 the WhatsApp composer. Any other value does nothing and
// logs nothing.
void UiManager::ShareTextUseOfShareKit(const std::string& _message, int32_t _witchTypeOfShareCount) {
  if (_witchTypeOfShareCount == 0) {
    // The system's share sheet where there is one (a browser's); else the text goes to the
    // clipboard, and a toast says so.
    if (!GetPlatform().app->ShareText("Tavolani", _message) && PluginWrapper::instance)
      PluginWrapper::instance->ShowToast("Copied to the clipboard, ready to share", 1);
    GetPlatform().log.Info("Share Sheet was closed. Result code: ", "Done");
  } else if (_witchTypeOfShareCount == 1) {
    // The WhatsApp composer: its web address carries the text.
    const bool opened = OpenExternalAddress(GetPlatform(), "https://wa.me/?text=" + DesktopPlugin::PercentEncode(_message));
    // "Done" means only that the address could be opened. Whether the person then sent the message
    // is not known here.
    GetPlatform().log.Info("Social Share Composer was closed. Result code: ", opened ? "Done" : "Cancelled");
  }
}

// Opening has three outcomes. A cached address that would open shows the download text and puts
// the panel on the stack; without one, a working connection shows "Connecting..." and no
// connection shows the warning.
void UiManager::OnlinePanelOnOff(bool flag) {
  if (!onlinePanel) return;
  tav::Node* bg = onlinePanel->FindChild("BG");
  // Shared by the three ways of opening. It captures by reference, which holds because it is
  // called only before this function returns. The panel is made active before its body starts to
  // grow.
  auto openBody = [&] {
    onlinePanel->SetActive(true);
    if (bg) GetPlatform().loop.TweenTo(bg, tav::TweenKind::Scale, {1, 1, 1}, 0.3, tav::Ease::Spring);
  };
  if (flag) {
    // An address the online-game button would not open counts as none, as it does for the button.
    const std::string cached = GetPlatform().Settings().GetString(RemoteConfigManager::PREF_ONLINE_GAME_URL);
    if (!WouldOpen(cached, AddressUse::Web)) {
      if (IsNetConnected()) {
        SetOnlinePanelTextBox(false);
        openBody();
        // Must come after SetOnlinePanelTextBox(false), which writes the "not connected" warning
        // into this same label. The other way round, a connected person would read the warning.
        SetText(onlinePanel, "BG/Text_NotConnectedMessage", "Connecting...");
      } else {
        GetPlatform().log.Info("Online Panel Is Net not connected");
        SetOnlinePanelTextBox(false);
        openBody();
      }
    } else {
      GetPlatform().log.Info("Online Panel True");
      SetOnlinePanelTextBox(true);
      openBody();
      if (StackManager::instance) StackManager::instance->Push(onlinePanel);
    }
  } else {
    onlinePanel->SetActive(false);
    if (bg) GetPlatform().loop.TweenTo(bg, tav::TweenKind::Scale, {0, 0, 0}, 0.3, tav::Ease::Spring);
    if (StackManager::instance) StackManager::instance->Pop();
  }
  ++GetScene().changeCounter;
}

void UiManager::SetOnlinePanelTextBox(bool flag) {
  if (!onlinePanel) return;
  if (flag) {
    SetActive(onlinePanel, "BG/Text_Download", true);
    SetActive(onlinePanel, "BG/Text_NotConnectedMessage", false);
  } else {
    SetActive(onlinePanel, "BG/Text_Download", false);
    // The warning is written afresh each time because OnlinePanelOnOff may have left
    // "Connecting..." in the label.
    SetText(onlinePanel, "BG/Text_NotConnectedMessage",
            "You are not connected \n Please check your internet connection !");
    SetActive(onlinePanel, "BG/Text_NotConnectedMessage", true);
  }
  ++GetScene().changeCounter;
}

// Goes by the kind of network the platform reports, carrier or local; no server is contacted, so
// true does not promise that a request will succeed.
bool UiManager::IsNetConnected() {
  const auto r = GetPlatform().app->Reachability();
  const bool connected = r == tav::NetworkReachability::ReachableViaCarrierDataNetwork ||
                         r == tav::NetworkReachability::ReachableViaLocalAreaNetwork;
  GetPlatform().log.Info("Is Net Connected => ", connected);
  return connected;
}

void UiManager::InitiallizeInternetStatusChanged() {
  // Repeat calls return here, so the handler is added to the event just once for this manager.
  if (subscribed_) return;
  PluginWrapper::InternetStatusChanged += {this, &UiManager::ConnectivityTrampoline};
  subscribed_ = true;
}

void UiManager::NetworkConnectivityChangedEvent(bool _isConnected) {
  // Losing the connection needs no action; only a connection that is back leads to another look at
  // the remote configuration.
  if (!_isConnected) return;
  GetPlatform().log.Info("NetworkConnectivityChangedEvent => ", true);
  // Logs the status as it stands before the check below, which may change it.
  GetPlatform().log.Info("NetworkConnectivityChangedEvent dependencyStatus => ",
               DependencyStatusName(RemoteConfigManager::dependencyStatus.load()));
  if (RemoteConfigManager::instance) RemoteConfigManager::instance->CheckRemoteConfigDependency();
}
