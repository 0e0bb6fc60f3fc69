// UiManager: placeholder definitions until the owner of this file lands the real ones.
#include "shell/UiManager.h"

void UiManager::ForceGameUpDateNote(const std::string&, const std::string&) {}
void UiManager::GameUpdatePanel(const std::string&, const std::string&) {}
void UiManager::UpDateButton() {}
void UiManager::CancleUpdateButton() {}
void UiManager::RateUs() {}
void UiManager::ShareApp() {}
void UiManager::InvokeShareApp() {}
void UiManager::ShareTextUseOfShareKit(const std::string&, int32_t) {}
void UiManager::OnlinePanelOnOff(bool) {}
void UiManager::SetOnlinePanelTextBox(bool) {}
bool UiManager::IsNetConnected() { return {}; }
void UiManager::InitiallizeInternetStatusChanged() {}
void UiManager::NetworkConnectivityChangedEvent(bool) {}
