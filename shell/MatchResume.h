// Resuming an interrupted match, and playing a finished one again. Whenever a side is readied to
// roll the whole match is saved beside the settings (MatchSaveFile); the main menu's "Resume" shows
// while a save exists, with who plays and whose turn it is, and lays the match out again at the
// start of that turn with the dice source where it stood, so that it goes on exactly as it would
// have. Starting a match or finishing one removes the save; leaving one through its confirmation
// keeps it. "Play again" on the winner board lays out a new match with the same mode, sides, names,
// colours and levels.
#pragma once
#include <optional>
#include <string>

#include "core/SavedMatch.h"
#include "platform/Node.h"
#include "shell/MatchSaveFile.h"

class MatchResume : public tav::ComponentOf<MatchResume> {
 public:
  static MatchResume* instance;
  // What the leave confirmation says, by whether the match can be resumed.
  static constexpr const char* kLeaveResumable = "You can resume the match from the main menu.";
  static constexpr const char* kLeaveFinal = "The match ends here and cannot be resumed.";

  tav::Node* resumeButton = nullptr;  // on the main menu: children "Text" and "Detail"
  tav::Node* tagline = nullptr;       // the menu's line that the button takes the place of
  tav::Node* leaveText = nullptr;     // the leave confirmation's text

  ~MatchResume() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  // From the rules engine and the setup.
  void TurnReady();     // a side is readied to roll: the match is saved
  void MatchDecided();  // one side is left: the save goes
  void MatchStarted();  // a new match is laid out: an old save goes
  // The desktop's quit path: the match under way is on disk before the program ends (its save of
  // the turn's start, so that the turn is played again from there).
  void SaveNow();

  // The buttons.
  void Resume();
  void PlayAgain();

  // A save on disk, which the menu offers (one that could not be written is not offered).
  bool HasSave() const { return saved_.has_value() && onDisk_; }
  const std::optional<core::SavedMatch>& Saved() const { return saved_; }
  // "Ann, Bob, Cy · Bob to play": who plays and whose turn it is.
  static std::string Describe(const core::SavedMatch& save);

 private:
  // The match on the board as a save; nullopt when it cannot be one (then nothing is written).
  std::optional<core::SavedMatch> Capture();
  // Lays out a match from a save's setup: mode, sides, colour, board turn, names, levels.
  void LayOut(const core::SavedMatch& setup);
  void ShowButton();

  std::optional<MatchSaveFile> file_;
  std::optional<core::SavedMatch> saved_;  // the save of the match under way, or the one found
  bool onDisk_ = false;                    // saved_ is written
  bool captureFailureLogged_ = false;
};
