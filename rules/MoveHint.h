// The hint for a person's move. While a person is offered a choice of moves the hint button shows;
// a tap on it frames the move the computer would play at Hard (the rules core's Hint): the token,
// and the die button of the die-choice panel when the panel is open for that token. The frames look
// like the desktop's keyboard frame and stay until a move starts; off a person's choice the button
// is hidden.
#pragma once
#include <cstdint>
#include <optional>

#include "platform/Node.h"

class MoveHint : public tav::ComponentOf<MoveHint> {
 public:
  static MoveHint* instance;
  tav::Node* button = nullptr;  // the match screen's "Game_Play_Canvas/Hint_Button"

  ~MoveHint() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  // The hint button: asks for Hard's move and frames it.
  void ShowHint();
  // Told by the rules engine: a person's choice is offered, the die-choice panel opened, the offer
  // ended (a move started, the match was left).
  void Offered();
  void PanelOpened();
  void Withdrawn();

  bool Shown() const { return pick_.has_value(); }
  // What the hint frames for a tap: the die button when it frames one, else the token's picture
  // (which takes the token's taps); none while no hint is shown.
  tav::Node* Target() const;

  // The frame nodes: "Hint_Frame" under a token's picture and under each die button of the panel.
  static constexpr const char* kFrame = "Hint_Frame";

 private:
  void Frame();
  void HideFrames();
  tav::Node* TokenPicture() const;
  tav::Node* DieButton() const;  // the framed one, when the panel is open for the hinted token

  // Hard's move while it is shown: the side, its token and the value.
  struct Move {
    int32_t side = -1, token = -1, value = 0;
  };
  std::optional<Move> pick_;
};
