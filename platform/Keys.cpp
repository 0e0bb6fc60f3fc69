// The key table shared by the desktop and the browser.
#include "platform/Keys.h"

#include "platform/Input.h"
#include "platform/Scene.h"

namespace tav {

bool HandleKeyPress(KeyName key, bool shift, Scene& scene, Input& input,
                    const std::function<bool(PlayKey)>& onPlayKey) {
  switch (key) {
    case KeyName::Escape:
    case KeyName::SystemBack:
      // The first press ends the typing of a name; only then is it the back key.
      if (!scene.FocusedInput())
        input.PressBack();
      else if (!(onPlayKey && onPlayKey(PlayKey::EndTyping)))
        scene.Focus(nullptr);
      return true;
    case KeyName::Backspace:
      if (scene.FocusedInput())
        scene.Backspace();
      else
        input.PressBack();
      return true;
    case KeyName::Space:
      return !scene.FocusedInput() && onPlayKey && onPlayKey(PlayKey::Space);
    case KeyName::Tab:
      return onPlayKey && onPlayKey(shift ? PlayKey::ShiftTab : PlayKey::Tab);
    case KeyName::Enter:
      return onPlayKey && onPlayKey(PlayKey::Enter);
    case KeyName::Other:
      break;
  }
  return false;
}

}  // namespace tav
