// Behaviour of the few presentation components that have any: inputs, buttons, effects, audio.
#include "platform/Presentation.h"

#include "platform/Platform.h"
#include "platform/Scene.h"
#include "platform/Utf8.h"

namespace tav {

// Gives text inputs, buttons, particle effects and audio sources their behaviour. Insert and
// SetText check a whole string before touching the text, and Backspace relies on the result being
// valid UTF-8. Effects and audio reach the platform through their node's scene, and check that
// there is one first.
TextLabel* TextInput::Placeholder() const {
  Node* p = node ? node->FindChild("Placeholder") : nullptr;
  return p ? p->GetComponent<TextLabel>() : nullptr;
}

bool TextInput::IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    uint32_t cp;
    const size_t len = NextUtf8Character(s, i, cp);
    // A length of 0 marks a bad sequence; without this exit the index would stand still.
    if (len == 0) return false;
    i += len;
  }
  return true;
}

int TextInput::CountCodePoints(std::string_view s) {
  int n = 0;
  // Continuation bytes look like 10xxxxxx and are skipped: "é" is C3 A9, and only C3 counts.
  for (char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// Expects valid UTF-8, where C2 can only be a lead byte; callers therefore test IsValidUtf8 first.
static bool HasControl(std::string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x20 || c == 0x7F) return true;
    // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < s.size()) {
      const unsigned char n = static_cast<unsigned char>(s[i + 1]);
      if (n >= 0x80 && n <= 0x9F) return true;
    }
  }
  return false;
}

bool TextInput::Insert(std::string_view utf8) {
  if (!IsValidUtf8(utf8) || HasControl(utf8)) return false;
  // Refused whole, never cut: with limit 12 and 10 characters present, adding 3 changes nothing.
  if (characterLimit > 0 && CountCodePoints(text) + CountCodePoints(utf8) > characterLimit) {
    if (onOverLimit) onOverLimit();
    return false;
  }
  text.append(utf8);
  return true;
}

// Drops continuation bytes until a lead byte goes, so "é" loses A9, then C3. Empty text is left
// alone.
void TextInput::Backspace() {
  while (!text.empty()) {
    const unsigned char c = static_cast<unsigned char>(text.back());
    text.pop_back();
    if ((c & 0xC0) != 0x80) break;  // removed the lead byte of the last character
  }
}

void TextInput::SetText(std::string_view utf8) {
  if (!IsValidUtf8(utf8) || HasControl(utf8)) return;
  // Unlike Insert, this refusal does not call onOverLimit; the old text stays.
  if (characterLimit > 0 && CountCodePoints(utf8) > characterLimit) return;
  text = std::string(utf8);
}

int Button::AddListener(std::function<void()> fn) {
  // Ids are not reused after a removal, so a stale id cannot remove a later listener.
  const int id = nextId_++;
  runtime_.emplace_back(id, std::move(fn));
  return id;
}

void Button::RemoveListener(int id) {
  std::erase_if(runtime_, [&](auto& p) { return p.first == id; });
}

void Button::Click() {
  if (!interactable) return;
  // Handlers may add or remove handlers, or destroy the button: work on a copy.
  auto persistent = persistent_;
  std::vector<std::function<void()>> runtime;
  // Because of the copy, a handler removed during this click still runs, and one added waits for
  // the next.
  for (auto& [id, fn] : runtime_) runtime.push_back(fn);
  for (auto& fn : persistent) fn();
  for (auto& fn : runtime) fn();
}

void ParticleEffect::Play() {
  playing_ = true;
  ++plays_;
  startedAt_ = node && node->GetScene() ? GetPlatform().loop.Now() : 0;
}

void AudioSource::PlayOneShot(const std::string& clip) {
  if (node && node->GetScene()) GetPlatform().audio->PlayOneShot(clip, volume_);
}

void AudioSource::Stop() {
  if (node && node->GetScene()) GetPlatform().audio->StopAll();
}

void AudioSource::SetVolume(float v) {
  // The value is kept even without a scene, and PlayOneShot passes it along later.
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (node && node->GetScene()) GetPlatform().audio->SetVolume(volume_);
}

}  // namespace tav
