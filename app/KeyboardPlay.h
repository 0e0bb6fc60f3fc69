// Keyboard play, the same on every front end: Space rolls the person's dice, Tab and Shift+Tab move a
// frame through what may be tapped (only the offered tokens, die buttons and the hint button while a
// choice is open), Enter taps the framed item (on the hint button, the frame then goes to the move
// the hint shows); while a name is typed Enter and Tab move between the name fields and
// Escape ends the typing. Also what keeps a front end drawing with nothing else moving, and the
// simulated person's next tap in a match.
#pragma once
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Node.h"

namespace tav {
class Scene;
class MainLoop;
}  // namespace tav
class SimPerson;

class KeyboardPlay {
 public:
  explicit KeyboardPlay(tav::Scene& scene) : scene_(scene) {}

  // What the frame may move through now, in reading order (while a choice of tokens is open, only
  // the offered tokens, die buttons and the hint button).
  std::vector<tav::Node*> Focusables() const;
  // Returns true when the key was taken.
  bool OnPlayKey(tav::PlayKey key);
  // The framed item. It only ever sits on something that takes a tap now: when a dialog comes over
  // it the frame moves to the dialog's first button (and back when the dialog goes, if the item
  // still takes taps); when it goes away or stops taking taps the frame hides. None while a name is
  // typed.
  const tav::Node* KeyFocus();

 private:
  bool OnTypingKey(tav::PlayKey key);

  tav::Scene& scene_;
  // Compared with what is drawn before they are followed: the nodes may have gone.
  const tav::Node* keyFocus_ = nullptr;
  const tav::Node* coveredFocus_ = nullptr;  // the item a dialog came over
};

// Something moves on its own: an offered token's ring, a playing particle effect.
bool SelfAnimating(const tav::Scene& scene, const tav::MainLoop& loop);

// The first interactable button under `under` whose label or name contains one of the words
// (case-insensitive), in the order of the words; null when there is none.
const tav::Node* FindButton(const tav::Node* under, const std::vector<std::string>& words);

// What the simulator's person taps next in a match, choosing with its own draws: on a person's turn
// (every side the computer does not play) a die button of an open die-choice
// panel, else one of the offered tokens, else the side's dice when they may roll. Null when there is
// nothing for it to tap.
tav::Node* NextPersonTap(SimPerson& person);
