// What a key press means, the same on every front end: each maps its own key codes onto KeyName and
// hands the press to HandleKeyPress.
#pragma once
#include <functional>

namespace tav {

class Scene;
class Input;

// Keys for keyboard play, handled by the app after the platform's own keys. EndTyping: Escape (or
// the system's back key) while an input has focus; when the app does not take it, the typing just
// ends.
enum class PlayKey { Space, Tab, ShiftTab, Enter, EndTyping };

enum class KeyName { Escape, SystemBack, Backspace, Space, Tab, Enter, Other };

// Escape and the system's back key are the platform back key, except while a name is typed: then the
// first press ends the typing (EndTyping); Backspace deletes in the focused input and is the back key
// when none has focus; Space (when no name is being typed), Tab, Shift+Tab and
// Enter go to keyboard play. Returns true when the press did something.
bool HandleKeyPress(KeyName key, bool shift, Scene& scene, Input& input,
                    const std::function<bool(PlayKey)>& onPlayKey);

}  // namespace tav
