// The interface manager's navigation between the main menu, the selection screens, the match and
// the pop-up panels; the settings panel and its toggles; the winner board. (Update notices, the
// online panel, rating, sharing and connectivity live in UiManagerOnline.cpp.)
#include "shell/UiManager.h"

#include <algorithm>

#include "board/PlayerController.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "services/AdManager.h"
#include "services/PluginWrapper.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/StatisticsManager.h"
#include "shell/WinnerListSet.h"

using shellnodes::At;
using shellnodes::ScaleTo;
using shellnodes::SetText;
using shellnodes::Show;
using shellnodes::Visible;
using tav::Ease;
using tav::TweenKind;

// Moves the app between the main menu, the selection screens and the match by showing and hiding
// nodes. A typical pop-up is shown, pushed on StackManager's stack and has its "BG" body grown;
// its own close button hides it, sets the body back to scale 0 for the next opening and tells the
// stack. Computer and Local set myMode, which the statistics read at each event. Home and
// BackButtonOk both leave the match and reset the engine, the selection screens and the board's
// turn. The toggles write the settings store and keep the settings panel and the strip in the
// match alike.
UiManager* UiManager::instance = nullptr;
std::string UiManager::PLAYSTORE_URL;
std::string UiManager::appStoreLink;

namespace {
void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

void PushPanel(tav::Node* panel) {
  if (StackManager::instance && panel) StackManager::instance->Push(panel);
}

void ClosePopUp(const tav::Node* panel) {
  if (StackManager::instance) StackManager::instance->ClosePopUpOf(panel);
}

void ShowInterstitial() {
  if (AdManager::instance) AdManager::instance->ShowInterstitial();
}

// The name label of the side node at a seat of the rules engine's four side nodes.
tav::Node* SideNameLabel(size_t seat) {
  GamePlayManager* g = GamePlayManager::instance;
  // The seat indexes allPlayer, the fixed side nodes, not playPlayerOnBoard, which holds the sides
  // of the current match and is what SideName uses. A missing link on the way gives null, and the
  // callers then skip the label.
  if (!g || seat >= g->allPlayer.size() || !g->allPlayer[seat]) return nullptr;
  auto* pc = g->allPlayer[seat]->GetComponent<PlayerController>();
  return pc && pc->myProfile ? pc->myProfile->FindChild("Text") : nullptr;
}

void ResetLocalScreen() {
  if (LocalMode* l = LocalMode::instince) {
    // Run both when Local opens the screen and when a match is left, so entries from an earlier
    // match don't carry over.
    l->StringEmpty();
    l->size = 0;
    l->isCheck = false;
    l->SetInputFild(2);
  }
}

void ResetBoardTurn() {
  if (BoardSetUP::instance && BoardSetUP::instance->Board) BoardSetUP::instance->Board->localTurn = 0;
}
}  // namespace

UiManager::~UiManager() {
  if (instance == this) instance = nullptr;
}

void UiManager::OnCreated() {
  instance = this;
  GetPlatform().device->SetKeepAwake(true);
  // Vibration starts off on a fresh install; a choice already stored is left alone.
  if (!GetPlatform().Settings().HasKey("Vibrate")) GetPlatform().Settings().SetInt("Vibrate", 0);
  CleanTextBoard();
}

void UiManager::OnFirstEnabled() { InitiallizeInternetStatusChanged(); }

void UiManager::OnDisabled() {
  // The event is a static member and outlives this object, so a handler left on it would be called
  // on an object that is gone.
  PluginWrapper::InternetStatusChanged -= {this, &UiManager::ConnectivityTrampoline};
}

// Grows a panel body from its current scale to full size with the spring ease.
static void GrowBody(tav::Platform& p, tav::Node* body, std::function<void()> done = {}) {
  // Without a body no tween starts and done is never called, so whatever a caller puts in done
  // depends on the panel having a "BG".
  if (body) p.loop.TweenTo(body, TweenKind::Scale, {1, 1, 1}, 0.4, Ease::Spring, std::move(done));
}

void UiManager::Computer() {
  // Also decides how StatisticsManager files the match, so it has to be set before play begins.
  myMode = PlayerModeSelection::cpu;
  Show(main_Menu, false);
  Show(setting_game_play, "Cencel", false);
  ComputerMode* c = ComputerMode::instince;
  if (c) {
    Show(c->compureSelection, true);
    PushPanel(c->compureSelection);
    c->TwoPlayer();
    c->ColorSelect(0);
    c->ShowLevel();  // the remembered level, without a click
    // Home hides the match's setting button; it comes back here, once the selection screen has
    // finished growing.
    GrowBody(GetPlatform(), At(c->compureSelection, "BG"),
             [this] { Show(gamePlay, "Game_Play_Canvas/SettingButton", true); });
  }
  // Undoes the half turn that Local gives these two labels, which would otherwise stay after a
  // pass-and-play match.
  for (size_t seat : {size_t{2}, size_t{3}})
    if (tav::Node* label = SideNameLabel(seat)) label->localTurn = 0;
}

void UiManager::Local() {
  Click();
  myMode = PlayerModeSelection::local;
  LocalMode* l = LocalMode::instince;
  if (l) {
    Show(l->localSelection, true);
    PushPanel(l->localSelection);
  }
  Show(main_Menu, false);
  Show(setting_game_play, "Cencel", false);
  // Runs with or without a LocalMode instance, since the helper makes its own check.
  ResetLocalScreen();
  if (l)
    GrowBody(GetPlatform(), At(l->localSelection, "BG"),
             [this] { Show(gamePlay, "Game_Play_Canvas/SettingButton", true); });
  // People sitting across the table read their names the right way up.
  for (size_t seat : {size_t{2}, size_t{3}})
    if (tav::Node* label = SideNameLabel(seat)) label->localTurn = 180;
}

void UiManager::Home() {
  ShowInterstitial();
  Show(main_Menu, true);
  Show(gamePlay, false);
  Show(askForConfirmation, false);
  Show(winnerPanel, false);
  if (ComputerMode::instince) ComputerMode::instince->ResetComputerMoad();
  ResetLocalScreen();
  if (GamePlayManager::instance) GamePlayManager::instance->GameReset();
  ResetBoardTurn();
  // SetWinnerPlayer hid both match buttons. The back button returns now, the setting button when
  // the next selection screen has grown.
  Show(gamePlay, "Game_Play_Canvas/Back_Button", true);
  Show(gamePlay, "Game_Play_Canvas/SettingButton", false);
  // SetWinnerPlayer turns rows on but never off: after a four-sided match, rows 2 and 3 would
  // still show on the board of a two-sided one.
  WinnerlistFalse();
  Show(firePartical, false);
  if (tav::Node* roket = At(firePartical, "Roket"))
    if (auto* fx = roket->GetComponent<tav::ParticleEffect>()) fx->Stop();
  // Ends the sound that SetWinnerPlayer started with the winner board.
  if (SoundsManager::instance) SoundsManager::instance->StopSound();
}

void UiManager::QustionPanelOpen() {
  Click();
  Show(Game_Rules_Panel, true);
  PushPanel(Game_Rules_Panel);
  GrowBody(GetPlatform(), At(Game_Rules_Panel, "BG"));
  // Puts the rules back to their starting position, wherever they were last scrolled to.
  if (tav::Node* content = At(Game_Rules_Panel, "BG/Scroll View/Viewport/Content"))
    content->localPosition = {0, 0, 0};
}

void UiManager::CencelQustion() {
  Click();
  if (tav::Node* content = At(Game_Rules_Panel, "BG/Scroll View/Viewport/Content"))
    content->localPosition = {0, 0, 0};
  // Hidden directly as well as through the stack, because ClosePopUpOf does nothing when another
  // entry lies above this panel.
  Show(Game_Rules_Panel, false);
  ScaleTo(At(Game_Rules_Panel, "BG"), 0);
  ClosePopUp(Game_Rules_Panel);
}

void UiManager::BackToLobbyPanel() {
  // Closes the setting strip and also plays the click, which is why neither this method nor the
  // back key's match branch plays one.
  settingOff();
  Show(askForConfirmation, true);
  PushPanel(askForConfirmation);
  GrowBody(GetPlatform(), At(askForConfirmation, "BG"));
}

// Leaves a match from the confirmation panel. It makes the same resets as Home but doesn't touch
// the winner rows, the fireworks or their sound, and it leaves the setting button showing.
void UiManager::BackButtonOk() {
  ResetBoardTurn();
  Show(gamePlay, "Game_Play_Canvas/Back_Button", true);
  Show(gamePlay, "Game_Play_Canvas/SettingButton", true);
  if (GamePlayManager::instance) GamePlayManager::instance->GameReset();
  Show(main_Menu, true);
  Show(gamePlay, false);
  if (ComputerMode::instince) ComputerMode::instince->ResetComputerMoad();
  ResetLocalScreen();
  Show(askForConfirmation, false);
  ClosePopUp(askForConfirmation);
  ScaleTo(At(askForConfirmation, "BG"), 0);
  ShowInterstitial();
}

void UiManager::CancelLobby() {
  // The body goes back to 0 so that the next BackToLobbyPanel has something to grow from.
  ScaleTo(At(askForConfirmation, "BG"), 0);
  Click();
  Show(askForConfirmation, false);
  ClosePopUp(askForConfirmation);
}

void UiManager::QuitPanel() {
  Click();
  Show(QuitPanelObject, true);
  PushPanel(QuitPanelObject);
  GrowBody(GetPlatform(), At(QuitPanelObject, "BG"));
}

void UiManager::CancelQuit() {
  Click();
  ScaleTo(At(QuitPanelObject, "BG"), 0);
  Show(QuitPanelObject, false);
  ClosePopUp(QuitPanelObject);
}

void UiManager::Quit() {
  Click();
  ScaleTo(At(QuitPanelObject, "BG"), 0);
  GetPlatform().app->Quit();
}

void UiManager::ClosePanelsOverMenu() {
  for (tav::Node* panel : {Game_Rules_Panel, QuitPanelObject}) {
    // A hidden panel is skipped, so an entry it left on the stack is not closed a second time.
    if (!Visible(panel)) continue;
    Show(panel, false);
    ScaleTo(At(panel, "BG"), 0);
    // Acts only if this panel is the top entry. With a selection screen opened above it the call
    // changes nothing, and the two lines before have already closed the panel.
    ClosePopUp(panel);
  }
  if (StatisticsManager::instance) StatisticsManager::instance->CloseForMatch();
}

void UiManager::GamePlaySetting() {
  Click();
  // Sets the On and Off images from the store before the strip appears.
  CheckSettings();
  Show(setting_game_play, true);
  // The vibration switch only where the device can vibrate; the sound switch then takes its place.
  const bool vibrates = GetPlatform().device->CanVibrate();
  Show(setting_game_play, "Vibration", vibrates);
  // Slides out from x = -40, where settingOff leaves both switches.
  if (tav::Node* music = At(setting_game_play, "Music"))
    GetPlatform().loop.TweenTo(music, TweenKind::LocalPosition, {vibrates ? -145.f : -90.f, -68, 0}, 0.3,
                               Ease::OutBounce);
  if (tav::Node* vibration = At(setting_game_play, "Vibration"))
    GetPlatform().loop.TweenTo(vibration, TweenKind::LocalPosition, {-90, -68, 0}, 0.3, Ease::OutBounce);
  Show(setting_game_play, "Cencel", true);
}

void UiManager::settingOff() {
  // The click sounds on each call, including those from BackToLobbyPanel and SetWinnerPlayer,
  // where no strip need be open.
  Click();
  Show(setting_game_play, false);
  for (const char* path : {"Music", "Vibration"})
    if (tav::Node* n = At(setting_game_play, path))
      GetPlatform().loop.TweenTo(n, TweenKind::LocalPosition, {-40, -68, 0}, 0.3, Ease::OutBounce);
}

void UiManager::SetTextToBoards(const std::string& message) {
  SetText(gamePlay, "Game_Play_Canvas/DiseAdd_Text", message);
  // Each message schedules its own clearing; a later one does not cancel an earlier one.
  GetPlatform().loop.Delay(2.0, [this] { CleanTextBoard(); }, this);
}

void UiManager::CleanTextBoard() { SetText(gamePlay, "Game_Play_Canvas/DiseAdd_Text", ""); }

// --- Settings panel and toggles ---

namespace {
// StackManager::HandleBackKey shows these same four buttons by name when it closes the settings,
// so a button added here has to be added there too.
void MenuButtons(tav::Node* menu, bool on) {
  Show(menu, "RatUs", on);
  Show(menu, "Share", on);
  Show(menu, "Setting", on);
  Show(menu, "Statistics", on);
}

// Shows exactly one of the two images of a toggle on both the panel and the strip.
void ShowToggle(tav::Node* panel, tav::Node* strip, const char* toggle, bool on) {
  // The toggle handlers read the current state from the settings panel's image, even for a tap on
  // the strip, so the two must change together.
  for (tav::Node* base : {panel, strip}) {
    tav::Node* t = At(base, toggle);
    Show(t, "Button/On", on);
    Show(t, "Button/Off", !on);
  }
}
}  // namespace

void UiManager::Setting() {
  // Gives this opening its own number, by which a close still under way can tell that the panel
  // was opened again.
  ++settingOpenings_;
  Click();
  Show(setting_panel, true);
  PushPanel(setting_panel);
  MenuButtons(main_Menu, false);
  // One handler per button however often the panel opens.
  for (const char* path : {"BG", "Cancel_Setting"})
    if (tav::Button* b = shellnodes::ButtonAt(setting_panel, path)) {
      b->RemoveAllListeners();
      b->AddListener([this] { SettingPanelOff(); });
    }
  // The vibration switch only where the device can vibrate; else sound and fast moves share the row.
  const bool vibrates = GetPlatform().device->CanVibrate();
  Show(setting_panel, "Vibration", vibrates);
  // Three switches stand at x = -120, 0 and 120. Without vibration the two that remain go to -75
  // and 75, so the row stays centred.
  if (tav::Node* music = At(setting_panel, "Music"))
    GetPlatform().loop.TweenTo(music, TweenKind::LocalX, {vibrates ? 0.f : -75.f, 0, 0}, 0.3, Ease::OutBounce);
  if (tav::Node* vibration = At(setting_panel, "Vibration"))
    GetPlatform().loop.TweenTo(vibration, TweenKind::LocalX, {-120, 0, 0}, 0.3, Ease::OutBounce);
  if (tav::Node* fast = At(setting_panel, "Fast_Moves"))
    GetPlatform().loop.TweenTo(fast, TweenKind::LocalX, {vibrates ? 120.f : 75.f, 0, 0}, 0.3, Ease::OutBounce);
  CheckSettings();
}

void UiManager::SettingPanelOff() {
  for (const char* path : {"Music", "Fast_Moves"})
    if (tav::Node* n = At(setting_panel, path))
      GetPlatform().loop.TweenTo(n, TweenKind::LocalX, {0, 0, 0}, 0.2, Ease::OutBounce);
  // The close completes 0.2 s later. By then the panel may have been opened again, or another
  // panel opened over the menu (the back key hides this one at once): the late close must then
  // leave those alone rather than hide whatever is on top.
  auto done = [this, opening = settingOpenings_] {
    // The number was copied when the close began. If opening 3 is closing and the panel opens
    // again as 4 within 0.2 s, the late close finds 3 against 4 and leaves the panel and the menu
    // buttons alone.
    if (opening != settingOpenings_) return;
    MenuButtons(main_Menu, true);
    Show(setting_panel, false);
    // Changes nothing if another panel has come to the top of the stack meanwhile.
    ClosePopUp(setting_panel);
  };
  if (tav::Node* vibration = At(setting_panel, "Vibration"))
    GetPlatform().loop.TweenTo(vibration, TweenKind::LocalX, {0, 0, 0}, 0.2, Ease::OutBounce, done);
  else
    done();
}

void UiManager::CheckSettings() {
  // Sound counts as on until it is switched off, and a stored value other than 0 means on.
  const int m = GetPlatform().Settings().GetInt("Music", 1);
  ShowToggle(setting_panel, setting_game_play, "Music", m != 0);
  // The fallback of 1 hardly matters here, as OnCreated has already stored 0 where the key was
  // missing.
  const int v = GetPlatform().Settings().GetInt("Vibrate", 1);
  ShowToggle(setting_panel, setting_game_play, "Vibration", v != 0);
  ShowToggle(setting_panel, setting_game_play, "Fast_Moves", GetPlatform().Settings().GetInt("FastMoves", 0) == 1);
}

void UiManager::MusicOnOffButton() {
  GetPlatform().log.Info("Music");
  Click();
  // The image on show decides, not the store, so CheckSettings must have set the images before a
  // tap can be read correctly. Setting and GamePlaySetting both call it.
  if (Visible(setting_panel, "Music/Button/On")) {
    GetPlatform().log.Info("Music if");
    GetPlatform().Settings().SetInt("Music", 0);
    ShowToggle(setting_panel, setting_game_play, "Music", false);
    if (SoundsManager::instance) SoundsManager::instance->SoundOff();
  } else {
    GetPlatform().log.Info("Music else");
    GetPlatform().Settings().SetInt("Music", 1);
    ShowToggle(setting_panel, setting_game_play, "Music", true);
    if (SoundsManager::instance) SoundsManager::instance->SoundOn();
  }
}

void UiManager::VibrateOnOffButton() {
  Click();
  if (Visible(setting_panel, "Vibration/Button/On")) {
    GetPlatform().Settings().SetInt("Vibrate", 0);
    ShowToggle(setting_panel, setting_game_play, "Vibration", false);
  } else {
    GetPlatform().Settings().SetInt("Vibrate", 1);
    ShowToggle(setting_panel, setting_game_play, "Vibration", true);
  }
}

// Off by default; on, a square's step and the computer's waits take half as long (GamePlayManager).
void UiManager::FastMovesOnOffButton() {
  Click();
  // This is the new state, the opposite of what the image shows now.
  const bool on = !Visible(setting_panel, "Fast_Moves/Button/On");
  GetPlatform().Settings().SetInt("FastMoves", on ? 1 : 0);
  ShowToggle(setting_panel, setting_game_play, "Fast_Moves", on);
  // The engine holds its own copy of the flag, so it is set along with the store; writing the
  // store alone would not change it.
  if (GamePlayManager::instance) GamePlayManager::instance->fastMoves = on;
}

// --- Winner board ---

namespace {
std::string SideName(size_t index) {
  GamePlayManager* g = GamePlayManager::instance;
  // The index is a position in the current match's turn order. A side that is missing gives an
  // empty name, not a failure.
  if (!g || index >= g->playPlayerOnBoard.size() || !g->playPlayerOnBoard[index]) return {};
  auto* pc = g->playPlayerOnBoard[index]->GetComponent<PlayerController>();
  return pc ? pc->playerName : std::string{};
}
}  // namespace

void UiManager::SetWinnerPlayer(const std::vector<int32_t>& _playerWinnerIndex) {
  // Fills the board with the winners in the order given, then the remaining sides in turn order.
  // With four sides and winners {2, 0}, the rows from the top hold sides 2, 0, 1 and 3.
  Show(winnerPanel, true);
  if (SoundsManager::instance) SoundsManager::instance->RoketParticalSound();
  Show(firePartical, true);
  if (tav::Node* roket = At(firePartical, "Roket"))
    if (auto* fx = roket->GetComponent<tav::ParticleEffect>()) fx->Play();
  settingOff();
  Show(gamePlay, "Game_Play_Canvas/SettingButton", false);
  Show(gamePlay, "Game_Play_Canvas/Back_Button", false);
  GetPlatform().log.Info("WINNER =>", _playerWinnerIndex.size());

  // Without an engine this is 0, so no index passes the check below and no row is filled.
  const size_t sides = GamePlayManager::instance ? GamePlayManager::instance->playPlayerOnBoard.size() : 0;
  int row = 0;
  auto fillRow = [&](size_t side) {
    tav::Node* r = winnerPanel ? winnerPanel->FindChild(std::to_string(row)) : nullptr;
    if (r) {
      r->SetActive(true);
      SetText(r, "Eclips/Text", SideName(side));
    }
    // Moves on even where the row node is missing, so the later sides keep their own places.
    ++row;
  };
  for (int32_t k : _playerWinnerIndex)
    if (k >= 0 && static_cast<size_t>(k) < sides) fillRow(static_cast<size_t>(k));
  // Sides already listed as winners are skipped, so none of them appears twice.
  for (size_t i = 0; i < sides; ++i)
    if (std::find(_playerWinnerIndex.begin(), _playerWinnerIndex.end(), static_cast<int32_t>(i)) ==
        _playerWinnerIndex.end())
      fillRow(i);
}

void UiManager::WinnerlistFalse() {
  // The names are those SetWinnerPlayer and FindPanel look up, one row for each of at most four
  // sides.
  for (const char* row : {"0", "1", "2", "3"}) Show(winnerPanel, row, false);
}

void UiManager::FindPanel(int32_t _ColorId, int32_t counter, const std::string& name) {
  for (size_t i = 0; i < winnerDots.size(); ++i) {
    auto* dot = winnerDots[i] ? winnerDots[i]->GetComponent<WinnerListSet>() : nullptr;
    // isSet lets a dot be used once: a second call with the same colour passes over it and raises
    // no place number.
    if (!dot || dot->isSet || dot->colorId != _ColorId) continue;
    dot->isSet = true;
    GetPlatform().log.Info("dots => ", i);
    GetPlatform().log.Info("Counter Positino => ", counter);
    GetPlatform().log.Info("Name => ", name);
    // Raised before the row is looked up, so a dot without a row still uses up a place. From 0,
    // the first dot found is labelled "1".
    ++winIndex;
    // The row is chosen by the dot's own index, not by the place reached; the place shows in the
    // label and counter sets the height.
    tav::Node* row = winnerPanel ? winnerPanel->FindChild(std::to_string(i)) : nullptr;
    if (!row) continue;
    row->SetActive(true);
    // A counter outside yPos leaves the row at the height it had, and its texts are still written.
    if (counter >= 0 && static_cast<size_t>(counter) < yPos.size())
      row->localPosition = {0, yPos[static_cast<size_t>(counter)], 0};
    SetText(row, "Circle/Text", std::to_string(winIndex));
    SetText(row, "Eclips/Text", name);
  }
}
