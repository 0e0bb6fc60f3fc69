// Following what the other sides did: the squares each side's moves of its latest turn crossed stay
// marked in its colour until it moves again, and a capture shows a short "+20" over the capturing
// token, a token reaching the goal with its bonus a "+10". Drawn from the rules engine's events as
// they are played; it changes nothing of the match, its timing or its trace.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "core/Events.h"
#include "platform/Node.h"
#include "platform/Presentation.h"

class GamePlayManager;

class MoveTrail : public tav::ComponentOf<MoveTrail> {
 public:
  static constexpr double kBonusSeconds = 1.0;  // how long a "+20" or "+10" shows
  static constexpr float kBonusRise = 0.35f;    // board units it rises meanwhile
  // How strongly a mark shows: the squares crossed, and the square the token stopped on.
  static constexpr float kCrossedOpacity = 0.4f, kStopOpacity = 0.85f;

  // Where the marks and bonuses are drawn: a node of the board plane, under the tokens.
  tav::Node* holder = nullptr;

  void OnFirstEnabled() override;
  void OnDisabled() override;

  void Show(const core::Event& e);
  // Every mark and bonus gone (the match is reset).
  void Clear();

  // The squares (global indices) marked for a side (turn-order index), in the order crossed.
  const std::vector<int32_t>& Squares(int32_t side) const { return sides_[static_cast<size_t>(side & 3)].squares; }

 private:
  struct SideTrail {
    std::vector<int32_t> squares;
    bool fresh = true;  // its turn came round again: its next move replaces the marks
    tav::Node* node = nullptr;           // "Side_<k>", made when first needed
    std::vector<tav::Sprite*> marks;     // its marks, the first `shown` of them showing (the rest transparent)
    size_t shown = 0;
  };
  void ClearSide(int32_t side);
  // Marks a square of the side's move in its colour; Trim then hides the marks no longer in use.
  void Mark(SideTrail& t, int32_t square, bool stop, tav::Color colour);
  void Trim(SideTrail& t);
  tav::Node* Bonus(const char* text, float x, float y);
  void Watch();
  void StopWatching();

  std::array<SideTrail, 4> sides_;
  int32_t turnSide_ = -1;       // whose turn it is, as the last turn event said
  int32_t goalSide_ = -1;       // the side whose token just reached the goal ...
  tav::Node* goalBonus_ = nullptr;  // ... and its "+10", taken back if the side has finished
  GamePlayManager* watched_ = nullptr;
};
