// Where things sit on the screen for its shape. On the 480 x 854 portrait screen everything stays
// where the builders put it. On a landscape screen the board fills the height, the four sides'
// name plates and dice stand in a column on either side of it, and the interface canvases fit
// their portrait content into the middle while their backdrops and shades cover the whole screen.
// Also the die-choice card, placed round its token so that it hides as little of the token's path
// as it can, and the values written on offered tokens, kept from running into each other.
#pragma once
#include <array>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/Presentation.h"

// How the landscape screen is laid out, in reference pixels.
struct LandscapeMetrics {
  static constexpr float kMinWidth = 1340, kHeight = 854;  // the smallest landscape screen
  static constexpr float kBoardMargin = 22;                // above and below the board
  static constexpr float kColumnMin = 265;                 // beside the board, for plates and dice
  static constexpr float kColumnGap = 10, kEdgeGap = 8;    // a column's inner and outer margins
  // An upper plate's centre: below the corner buttons (this far from the top), or level with the
  // board's upper corner (this far inside its edge) on a screen taller than the board needs.
  static constexpr float kPlateFromTop = 127, kPlateInsideBoard = 105;
  // Plates, dice and the die-choice card are drawn this much larger than on the portrait screen.
  static constexpr float kLook = 1.3f;
};

class ScreenLayout : public tav::ComponentOf<ScreenLayout> {
 public:
  // A node as the builders left it: the portrait arrangement.
  struct Kept {
    tav::Node* node = nullptr;
    tav::Vector3 position, scale{1, 1, 1};
    float turn = 0;
    void Keep(tav::Node* n);
    void Restore() const;
  };
  struct Side {
    Kept side, profile, dices, arrow;
    int seat = 0;
  };
  // A picture, button or effect as large as the portrait screen: it covers the screen whatever
  // its shape (backdrops, the shades and tap blockers behind pop-ups).
  struct Cover {
    tav::Node* node = nullptr;
    const tav::Canvas* canvas = nullptr;
    tav::Vector2* size = nullptr;
  };

  std::array<Side, 4> sides;
  Kept choiceCanvas, winnerPanel, message, hintButton;
  tav::Vector2 messageSize{};
  float viewPixelsPerUnit = 80;
  tav::Vector2 viewOrigin{240, 400};
  std::vector<Cover> covers;

  void OnEnabled() override;
  void OnDisabled() override;
  // Lays everything out for the scene's present screen.
  void Apply();

 private:
  void Landscape(tav::Vector2 screen);
  void FitCovers();
};

// Places the die-choice card when its panel opens: above, below or beside the token, whichever
// shows most of the squares the token would move over and stays on the screen. The panel's
// "Canvas/Panel" keeps the sideways shift the rules give it; the close button rides on the card.
class ChoiceCardPlacement : public tav::ComponentOf<ChoiceCardPlacement> {
 public:
  void OnEnabled() override { Place(); }
  void Place();
};

// Writes the offered tokens' values where they cannot run into each other: on the token when
// there is room, else just beside it. Each label's box is the text's extent (the renderer shrinks
// text to its box), so boxes that do not meet mean texts that do not meet.
class OfferLabelLayout : public tav::ComponentOf<OfferLabelLayout> {
 public:
  OfferLabelLayout() { wantsUpdate = true; }
  void Update(double) override { Arrange(); }
  void Arrange();
};
