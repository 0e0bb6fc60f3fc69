// The interface manager: navigation between the main menu, the selection screens, the match and the
// pop-up panels; the settings panel and toggles; the winner board; update notices, the online panel,
// rating, sharing and connectivity. Operations are split over files by subject.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Node.h"
#include "shell/PlayerModeSelection.h"

class UiManager : public tav::ComponentOf<UiManager> {
 public:
  static UiManager* instance;
  static std::string PLAYSTORE_URL;
  static std::string appStoreLink;
  // The toast of a rate button that found nothing to open the store page with.
  static constexpr const char* kRateNotOpened = "No browser found to open the store page";
  tav::Node* main_Menu = nullptr;
  tav::Node* gamePlay = nullptr;
  tav::Node* winnerPanel = nullptr;
  tav::Node* setting_panel = nullptr;  // named "Setting_Panel"
  PlayerModeSelection myMode = PlayerModeSelection::local;
  tav::Node* setting_game_play = nullptr;
  tav::Node* Game_Rules_Panel = nullptr;
  tav::Node* askForConfirmation = nullptr;
  tav::Node* QuitPanelObject = nullptr;
  tav::Node* firePartical = nullptr;
  std::vector<float> yPos;
  std::vector<tav::Node*> winnerDots;
  int32_t winIndex = 0;
  tav::Node* onlinePanel = nullptr;

  ~UiManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;
  void OnDisabled() override;

  // Navigation.
  void Computer();
  void Local();
  void Home();
  void QustionPanelOpen();
  void CencelQustion();
  void BackToLobbyPanel();
  void BackButtonOk();
  void CancelLobby();
  void QuitPanel();
  void CancelQuit();
  void Quit();
  // A match starting: what a tap on the menu may have left over it (the rules, the quit confirmation,
  // the Statistics screen, opened just before the tap that reached a selection beside them as they
  // grew) closes without a sound, so that the match takes its taps.
  void ClosePanelsOverMenu();
  void GamePlaySetting();
  void settingOff();
  void SetTextToBoards(const std::string& message);
  void CleanTextBoard();

  // Settings panel and toggles.
  void Setting();
  void SettingPanelOff();
  void CheckSettings();
  void MusicOnOffButton();
  void VibrateOnOffButton();
  void FastMovesOnOffButton();

  // Winner board.
  void SetWinnerPlayer(const std::vector<int32_t>& _playerWinnerIndex);
  void WinnerlistFalse();
  void FindPanel(int32_t _ColorId, int32_t counter, const std::string& name);

  // Update notices, online panel, rate and share, connectivity.
  void ForceGameUpDateNote(const std::string& _title, const std::string& _upDateNote);
  void GameUpdatePanel(const std::string& _title, const std::string& _upDateNote);
  void UpDateButton();
  void CancleUpdateButton();
  void RateUs();
  void ShareApp();
  void InvokeShareApp();
  void ShareTextUseOfShareKit(const std::string& _message, int32_t _witchTypeOfShareCount);
  void OnlinePanelOnOff(bool flag);
  void SetOnlinePanelTextBox(bool flag);
  bool IsNetConnected();
  void InitiallizeInternetStatusChanged();
  void NetworkConnectivityChangedEvent(bool _isConnected);

  // The connectivity handler as the plug-in bridge takes it; subscribing and unsubscribing both use
  // {this, &UiManager::ConnectivityTrampoline}, so the two are the same subscription.
  static void ConnectivityTrampoline(void* self, bool status) {
    static_cast<UiManager*>(self)->NetworkConnectivityChangedEvent(status);
  }

 private:
  bool subscribed_ = false;
  int settingOpenings_ = 0;  // openings of the settings panel, to tell a late close from a new one
};
