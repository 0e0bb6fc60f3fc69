// UiManager: placeholder definitions until the owner of this file lands the real ones.
#include "shell/UiManager.h"

UiManager* UiManager::instance = nullptr;
std::string UiManager::PLAYSTORE_URL;
std::string UiManager::appStoreLink;
UiManager::~UiManager() { if (instance == this) instance = nullptr; }
void UiManager::OnCreated() { instance = this; }
void UiManager::OnFirstEnabled() {}
void UiManager::OnDisabled() {}

void UiManager::Computer() {}
void UiManager::Local() {}
void UiManager::Home() {}
void UiManager::QustionPanelOpen() {}
void UiManager::CencelQustion() {}
void UiManager::BackToLobbyPanel() {}
void UiManager::BackButtonOk() {}
void UiManager::CancelLobby() {}
void UiManager::QuitPanel() {}
void UiManager::CancelQuit() {}
void UiManager::Quit() {}
void UiManager::GamePlaySetting() {}
void UiManager::settingOff() {}
void UiManager::SetTextToBoards(const std::string&) {}
void UiManager::CleanTextBoard() {}
void UiManager::Setting() {}
void UiManager::SettingPanelOff() {}
void UiManager::CheckSettings() {}
void UiManager::MusicOnOffButton() {}
void UiManager::VibrateOnOffButton() {}
void UiManager::SetWinnerPlayer(const std::vector<int32_t>&) {}
void UiManager::WinnerlistFalse() {}
void UiManager::FindPanel(int32_t, int32_t, const std::string&) {}
