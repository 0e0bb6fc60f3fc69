// Side record.
#include "board/PlayerController.h"

#include "platform/Presentation.h"

// playerName is set before any lookup, so a missing profile, Text child or label skips only the
// display.
void PlayerController::SetName(const std::string& _name, const std::string& _plaseholderName) {
  playerName = _name.empty() ? _plaseholderName : _name;
  if (myProfile)
    if (tav::Node* text = myProfile->FindChild("Text"))
      if (auto* label = text->GetComponent<tav::TextLabel>()) label->text = playerName;
}
