// Fuzz target: typing a player's name. The input is a script of steps on a name field as the
// pass-and-play screen builds it (limit 12 characters, or another limit chosen by the first byte): typed
// text of any bytes (invalid UTF-8, control bytes, one byte at a time as a broken input method
// would send it, very long runs), backspaces, text set by the program, focus lost and found.
// After every step the field holds valid UTF-8 without control characters and within the limit;
// a typed piece is taken whole exactly when it is valid, free of controls and fits; a backspace
// removes exactly one character.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

namespace {

struct Field {
  tav::Platform platform;
  tav::Scene scene{platform};
  tav::TextInput* input = nullptr;
  Field() {
    tav::Node* canvas = scene.Root()->AddChild("Canvas");
    canvas->AddComponent<tav::Canvas>();
    tav::Node* node = canvas->AddChild("InputField");
    input = node->AddComponent<tav::TextInput>();
    input->size = {280, 54};
    node->AddChild("Placeholder")->AddComponent<tav::TextLabel>()->text = "Player 1";
    scene.Start();
  }
};

struct Reader {
  const uint8_t* data;
  size_t size, at = 0;
  bool More() const { return at < size; }
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  std::string Piece() {
    const size_t n = std::min<size_t>(Byte(), size - at);
    std::string s(reinterpret_cast<const char*>(data + at), n);
    at += n;
    return s;
  }
};

size_t Characters(std::string_view s) { return fuzz::DecodeUtf8(s)->size(); }

// Would the field take this piece, as its contract says?
bool Acceptable(std::string_view piece, std::string_view current, int limit) {
  const auto cps = fuzz::DecodeUtf8(piece);
  if (!cps) return false;
  for (uint32_t cp : *cps)
    if (fuzz::IsControl(cp)) return false;
  return limit <= 0 || Characters(current) + cps->size() <= static_cast<size_t>(limit);
}

void CheckField(const tav::TextInput& in) {
  const auto cps = fuzz::DecodeUtf8(in.text);
  TAV_FUZZ_CHECK(cps.has_value());
  for (uint32_t cp : *cps) TAV_FUZZ_CHECK(!fuzz::IsControl(cp));
  if (in.characterLimit > 0) TAV_FUZZ_CHECK(cps->size() <= static_cast<size_t>(in.characterLimit));
  TAV_FUZZ_CHECK(tav::TextInput::CountCodePoints(in.text) == static_cast<int>(cps->size()));
}

void Type(Field& f, const std::string& piece) {
  const std::string before = f.input->text;
  const bool reachable = f.scene.FocusedInput() == f.input && f.input->interactable;
  const bool took = f.scene.TypeText(piece);
  TAV_FUZZ_CHECK(took == (reachable && Acceptable(piece, before, f.input->characterLimit)));
  TAV_FUZZ_CHECK(f.input->text == (took ? before + piece : before));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Field* field = new Field;  // one screen for the whole run, as the game keeps it
  Field& f = *field;
  Reader r{data, size};
  static const int kLimits[] = {12, 0, 1, 2, 5, 30};
  f.input->characterLimit = kLimits[r.Byte() % 6];
  f.input->interactable = true;
  f.input->text.clear();
  f.scene.Focus(nullptr);
  TAV_FUZZ_CHECK(f.scene.Tap(f.input->node));  // focus as a person does, by tapping the field
  TAV_FUZZ_CHECK(f.scene.FocusedInput() == f.input);
  while (r.More()) {
    switch (r.Byte() % 7) {
      case 0: Type(f, r.Piece()); break;
      case 1: {  // one byte at a time
        for (char c : r.Piece()) Type(f, std::string(1, c));
        break;
      }
      case 2: {  // a long run, as a paste or a stuck key would make it
        const std::string piece = r.Piece();
        const size_t times = 1 + r.Byte() * 64u;
        std::string run;
        for (size_t k = 0; k < times && run.size() < (64u << 10); ++k) run += piece;
        Type(f, run);
        break;
      }
      case 3: {
        const std::string before = f.input->text;
        const bool reachable = f.scene.FocusedInput() == f.input && f.input->interactable;
        f.scene.Backspace();
        if (!reachable || before.empty()) {
          TAV_FUZZ_CHECK(f.input->text == before);
        } else {
          TAV_FUZZ_CHECK(before.compare(0, f.input->text.size(), f.input->text) == 0);
          const auto removed = fuzz::DecodeUtf8(std::string_view(before).substr(f.input->text.size()));
          TAV_FUZZ_CHECK(removed && removed->size() == 1);
        }
        break;
      }
      case 4: {  // set by the program (a name cleared or restored)
        const std::string before = f.input->text, piece = r.Piece();
        f.input->SetText(piece);
        TAV_FUZZ_CHECK(f.input->text == (Acceptable(piece, "", f.input->characterLimit) ? piece : before));
        break;
      }
      case 5: f.input->interactable = !f.input->interactable; break;
      case 6: {  // a tap elsewhere ends the focus; a tap on the field brings it back
        if (f.scene.FocusedInput()) {
          f.scene.TapAt({2, 2});
          TAV_FUZZ_CHECK(f.scene.FocusedInput() == nullptr);
        } else {
          f.scene.Tap(f.input->node);
          TAV_FUZZ_CHECK((f.scene.FocusedInput() == f.input) == f.input->interactable);
        }
        break;
      }
    }
    CheckField(*f.input);
    // Without a limit the text only grows: start afresh now and then, so runs stay quick.
    if (f.input->text.size() > (256u << 10)) f.input->SetText("");
  }
  return 0;
}
