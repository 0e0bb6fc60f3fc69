// Resuming an interrupted match and playing a finished one again; see MatchResume.h.
#include "shell/MatchResume.h"

#include "board/PlayerController.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "services/AdManager.h"
#include "setup/BoardSetUP.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

using shellnodes::At;
using shellnodes::SetText;
using shellnodes::Show;

MatchResume* MatchResume::instance = nullptr;

namespace {
void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

void SetLabel(tav::Node* n, const char* text) {
  if (auto* l = n ? n->GetComponent<tav::TextLabel>() : nullptr) l->text = text;
}
}  // namespace

MatchResume::~MatchResume() {
  if (instance == this) instance = nullptr;
}

void MatchResume::OnCreated() {
  instance = this;
  const std::string path = MatchSaveFile::PathBeside(GetPlatform().Settings().Path());
  if (!path.empty()) {
    file_.emplace(path, &GetPlatform().log);
    saved_ = file_->Load();
    onDisk_ = saved_.has_value();
  }
  ShowButton();
}

void MatchResume::OnFirstEnabled() { ShowButton(); }

std::optional<core::SavedMatch> MatchResume::Capture() {
  GamePlayManager* gm = GamePlayManager::instance;
  UiManager* ui = UiManager::instance;
  BoardSetUP* setup = BoardSetUP::instance;
  if (!gm || !ui || !setup) return std::nullopt;
  core::SavedMatch s;
  s.match = gm->Snap();
  s.againstComputer = ui->myMode == PlayerModeSelection::cpu;
  s.colour = static_cast<int8_t>(setup->playerTokenColorValue);
  s.boardTurn = -90 * s.colour;  // what the setup turned the board by for this colour
  for (int32_t i = 0; i < s.match.sideCount; ++i)
    if (const PlayerController* pc = gm->Side(i)) {
      s.names[static_cast<size_t>(i)] = pc->playerName;
      s.colours[static_cast<size_t>(i)] = static_cast<int8_t>(pc->playerColorNumber);
    }
  s.dice = GetPlatform().random.State();
  if (const std::string why = core::CheckSavedMatch(s); !why.empty()) {
    if (!captureFailureLogged_) GetPlatform().log.Error("The match cannot be saved: ", why);
    captureFailureLogged_ = true;  // said once a run, as a failed write is
    return std::nullopt;
  }
  return s;
}

void MatchResume::TurnReady() {
  if (StatisticsManager::instance) StatisticsManager::instance->TurnBegins();
  if (!file_ || !file_->Usable()) return;  // settings in memory: nothing is kept across runs
  std::optional<core::SavedMatch> s = Capture();
  if (!s) return;
  saved_ = std::move(s);
  onDisk_ = file_->Write(*saved_);
  SetLabel(leaveText, onDisk_ ? kLeaveResumable : kLeaveFinal);
  ShowButton();
}

void MatchResume::MatchDecided() {
  if (!file_) return;
  saved_.reset();
  onDisk_ = false;
  file_->Remove();
  SetLabel(leaveText, kLeaveFinal);
  ShowButton();
}

void MatchResume::MatchStarted() { MatchDecided(); }

void MatchResume::SaveNow() {
  // Written again even when it was written at the turn's start: whatever happened to the file
  // since (a write that failed, a file removed), the match under way is what the next run finds.
  const GamePlayManager* gm = GamePlayManager::instance;
  if (file_ && saved_ && gm && !gm->playPlayerOnBoard.empty()) onDisk_ = file_->Write(*saved_);
}

std::string MatchResume::Describe(const core::SavedMatch& s) {
  std::string text;
  const int32_t sides = s.match.sideCount;
  for (int32_t i = 0; i < sides; ++i) {
    if (i) text += ", ";
    text += s.names[static_cast<size_t>(i)];
  }
  text += " \xC2\xB7 ";  // a middle dot
  const int32_t turn = s.match.TURN_INDEX;
  if (s.againstComputer && turn == 0)
    text += "your turn";
  else if (turn >= 0 && turn < sides)
    text += s.names[static_cast<size_t>(turn)] + " to play";
  return text;
}

void MatchResume::ShowButton() {
  const bool show = HasSave();
  if (resumeButton) {
    resumeButton->SetActive(show);
    if (show) SetText(resumeButton, "Detail", Describe(*saved_));
  }
  if (tagline) tagline->SetActive(!show);
}

void MatchResume::LayOut(const core::SavedMatch& s) {
  UiManager* ui = UiManager::instance;
  BoardSetUP* setup = BoardSetUP::instance;
  GamePlayManager* gm = GamePlayManager::instance;
  if (!ui || !setup || !gm) return;
  const int32_t sides = s.match.sideCount;
  ui->myMode = s.againstComputer ? PlayerModeSelection::cpu : PlayerModeSelection::local;
  // People across the table read their names the right way up, as the selection screens set them.
  for (size_t seat : {size_t{2}, size_t{3}})
    if (seat < gm->allPlayer.size() && gm->allPlayer[seat])
      if (auto* pc = gm->allPlayer[seat]->GetComponent<PlayerController>(); pc && pc->myProfile)
        if (tav::Node* label = pc->myProfile->FindChild("Text")) label->localTurn = s.againstComputer ? 0.f : 180.f;
  BoardSetUP::playerSize = sides;
  setup->playerTokenColorValue = s.colour;
  // The computer's levels as the save (or the match played again) has them: the lay-out gives them
  // to the sides, and a match played again after this one keeps them.
  for (int32_t i = 0; i < 4; ++i) setup->computerLevels[static_cast<size_t>(i)] = s.match.LevelOf(i);
  if (setup->Board) setup->Board->localTurn = 0;
  setup->TurnBoard();
  setup->LayOutSides(sides);
  if (setup->Board) setup->Board->localTurn = static_cast<float>(s.boardTurn);
  for (int32_t i = 0; i < sides; ++i)
    if (PlayerController* pc = gm->Side(i)) pc->SetName(s.names[static_cast<size_t>(i)], s.names[static_cast<size_t>(i)]);
  Show(ui->main_Menu, false);
  Show(ui->gamePlay, true);
  Show(ui->gamePlay, "Game_Play_Canvas/Back_Button", true);
  Show(ui->gamePlay, "Game_Play_Canvas/SettingButton", true);
}

void MatchResume::Resume() {
  if (!HasSave() || !GamePlayManager::instance) return;
  Click();
  const core::SavedMatch s = *saved_;
  // What was counted since the save is rolled again now.
  if (StatisticsManager::instance) StatisticsManager::instance->DropTurn();
  GamePlayManager::instance->GameReset();  // nothing should be on the board, but nothing may stay
  LayOut(s);
  GetPlatform().random.SetState(s.dice);
  GetPlatform().log.Info("Match resumed: ", Describe(s));
  GamePlayManager::instance->ResumeTurn(s.match);
}

void MatchResume::PlayAgain() {
  GamePlayManager* gm = GamePlayManager::instance;
  UiManager* ui = UiManager::instance;
  if (!gm || !ui || gm->playPlayerOnBoard.empty() || !BoardSetUP::instance) return;
  Click();
  // The match's setup, as a save holds it.
  core::SavedMatch setup;
  setup.match = gm->Snap();
  setup.againstComputer = ui->myMode == PlayerModeSelection::cpu;
  setup.colour = static_cast<int8_t>(BoardSetUP::instance->playerTokenColorValue);
  setup.boardTurn = -90 * setup.colour;
  for (int32_t i = 0; i < setup.match.sideCount; ++i)
    if (const PlayerController* pc = gm->Side(i)) setup.names[static_cast<size_t>(i)] = pc->playerName;

  // The winner board goes as its main-menu button takes it away; the match screen stays.
  if (AdManager::instance) AdManager::instance->ShowInterstitial();  // as a match's start shows one
  Show(ui->winnerPanel, false);
  ui->WinnerlistFalse();
  Show(ui->firePartical, false);
  if (tav::Node* roket = At(ui->firePartical, "Roket"))
    if (auto* fx = roket->GetComponent<tav::ParticleEffect>()) fx->Stop();
  if (SoundsManager::instance) SoundsManager::instance->StopSound();
  gm->GameReset();
  LayOut(setup);
  BoardSetUP::instance->StartTurns();
}
