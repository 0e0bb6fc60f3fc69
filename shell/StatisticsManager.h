// What this install has seen of its matches, and the screen that shows it: matches played and won by
// mode and side count, captures, the person's tokens sent home and the tokens it sent home, and every
// die face rolled, with the test of whether the dice look fair. Counted from the rules core's events
// as the rules engine plays them; kept in the settings store under keys of its own ("stats_...").
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/Events.h"
#include "platform/Node.h"
#include "shell/PlayerModeSelection.h"

class GamePlayManager;

// The dice's figures in words: how many were rolled and how often a fair die would look this uneven.
struct DiceVerdict {
  std::string words;   // "6,012 dice rolled; a fair die would show results this uneven or more 42 % of the time."
  std::string figure;  // "chi-square 4.12 with 5 degrees of freedom (p = 0.53)"; empty with too few dice
};
DiceVerdict JudgeDice(const std::array<int64_t, 6>& faces);
// A count with its thousands grouped by commas: 6012 -> "6,012".
std::string GroupThousands(int64_t n);

class StatisticsManager : public tav::ComponentOf<StatisticsManager> {
 public:
  static StatisticsManager* instance;
  // Fewer dice than this leave too few of each face for the test to mean anything (five a face).
  static constexpr int64_t kFewestDiceJudged = 30;
  // The dice chart's bars stand on their baseline and reach this high (reference pixels) at most.
  static constexpr float kChartHeight = 120;

  tav::Node* statisticsPanel = nullptr;  // "Statistics_Panel"
  tav::Node* resetPanel = nullptr;       // "Statistics_Reset_Panel", the reset's confirmation

  ~StatisticsManager() override;
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Counting. Count takes each event the rules engine plays; what it counted reaches the settings
  // store when a person's turn starts, at the end of a match, when the screen opens and when the app
  // closes.
  void Count(const core::Event& e, PlayerModeSelection mode);
  void Flush();
  // A side is readied to roll, where a resumed match starts again: what was counted before stays
  // counted whatever happens next. What is counted after it is dropped (DropTurn) when the match is
  // left to be resumed, since a resumed match plays that turn again with the same dice.
  void TurnBegins();
  void DropTurn();
  // Every counter back to zero (its keys removed from the store).
  void ResetAll();

  // What is counted so far (stored and not yet stored).
  int64_t Played(PlayerModeSelection mode, int32_t sides) const;
  int64_t Won(PlayerModeSelection mode, int32_t sides) const;
  int64_t Captures() const;
  int64_t PersonSentHome() const;    // the person's tokens sent home by the computer's captures
  int64_t SentHomeByPerson() const;  // the computer's tokens the person sent home
  std::array<int64_t, 6> Faces() const;

  // The screen.
  void Open();
  void Close();
  void AskReset();
  void ConfirmReset();
  void CancelReset();
  // Writes the counts into the screen's labels and the chart.
  void Refresh();
  // The back key: closes the confirmation, else the screen. False when neither shows.
  bool HandleBackKey();
  // A match starting: the screen and its confirmation close without a sound. A tap on the menu
  // beside the screen while it still grew may have opened a selection below it, whose Start begins
  // the match; the screen left over the match would take every tap meant for the board.
  void CloseForMatch();

 private:
  struct Counts {
    std::array<std::array<int64_t, 5>, 2> played{}, won{};  // by mode, then side count 0..4
    int64_t captures = 0, personSentHome = 0, sentHomeByPerson = 0;
    std::array<int64_t, 6> faces{};
    void Add(const Counts& o) {
      for (size_t m = 0; m < played.size(); ++m)
        for (size_t n = 0; n < played[m].size(); ++n) {
          played[m][n] += o.played[m][n];
          won[m][n] += o.won[m][n];
        }
      captures += o.captures;
      personSentHome += o.personSentHome;
      sentHomeByPerson += o.sentHomeByPerson;
      for (size_t f = 0; f < faces.size(); ++f) faces[f] += o.faces[f];
    }
  };
  int64_t Stored(const std::string& key) const;
  void Watch();
  void StopWatching();

  Counts pending_;  // counted since the last write
  Counts turn_;     // counted since a side was last readied to roll
  GamePlayManager* watched_ = nullptr;
};
