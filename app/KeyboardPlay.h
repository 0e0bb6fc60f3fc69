// Keyboard play, the same on every front end: Space rolls the person's dice, Tab and Shift+Tab move a
// frame through what may be tapped (only the offered tokens and die buttons while a choice is open),
// Enter taps the framed item. Also what keeps a front end drawing with nothing else moving.
#pragma once
#include <string>
#include <vector>

#include "platform/Keys.h"
#include "platform/Node.h"

namespace tav {
class Scene;
class MainLoop;
}  // namespace tav

class KeyboardPlay {
 public:
  explicit KeyboardPlay(tav::Scene& scene) : scene_(scene) {}

  // What may take a tap now, top to bottom and left to right.
  std::vector<tav::Node*> Focusables() const;
  // Returns true when the key was taken.
  bool OnPlayKey(tav::PlayKey key);
  // The framed item while it still takes taps; null otherwise.
  const tav::Node* KeyFocus() const;

 private:
  tav::Scene& scene_;
  const tav::Node* keyFocus_ = nullptr;
};

// Something moves on its own: an offered token's ring, a playing particle effect.
bool SelfAnimating(const tav::Scene& scene, const tav::MainLoop& loop);

// The first interactable button under `under` whose label or name contains one of the words
// (case-insensitive), in the order of the words; null when there is none.
const tav::Node* FindButton(const tav::Node* under, const std::vector<std::string>& words);

// What a person who always takes the first thing offered taps next in a match: a die button of an
// open die-choice panel, else the first offered token, else the dice of a side that may roll. Null
// when there is nothing to tap.
const tav::Node* NextPersonTap();
