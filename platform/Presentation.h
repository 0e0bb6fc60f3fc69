// Presentation components: plain data that the renderer reads and the input maps taps onto.
// Sizes are in the node's local units: board units in the world, reference pixels under a canvas.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"

namespace tav {

// Draw layers of world sprites, bottom to top.
inline constexpr const char* kDrawLayers[] = {"Background", "Board",        "Default", "Highlight",
                                              "Player",     "PlayerMoving", "Effects", "UI"};

// Whether a picture swallows taps; reads and assigns as a bool, and tells hit testing of a change.
class TapBlockFlag {
 public:
  TapBlockFlag(bool on = false) : on_(on) {}  // NOLINT: used as a plain bool
  TapBlockFlag(const TapBlockFlag&) = default;
  TapBlockFlag& operator=(bool on) {
    if (on != on_) {
      on_ = on;
      Node::BlockersChanged();
    }
    return *this;
  }
  TapBlockFlag& operator=(const TapBlockFlag& o) { return *this = o.on_; }
  operator bool() const { return on_; }  // NOLINT: used as a plain bool

 private:
  bool on_;
};

class Sprite : public ComponentOf<Sprite> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 0;
  std::string picture;  // name of a picture the renderer knows
  Color color{1, 1, 1, 1};
  std::string layer = "Default";
  int order = 0;
  Vector2 size{1, 1};
  TapBlockFlag blocksTaps = false;  // a panel body that swallows taps on what lies below it
  float Opacity() const { return color.a; }
  void SetOpacity(float a) { color.a = a; }
};

enum class TextAlign { Left, Center, Right };

class TextLabel : public ComponentOf<TextLabel> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 1;
  std::string text;
  float fontSize = 22;
  Color color{1, 1, 1, 1};
  Vector2 size{200, 40};
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool wrap = false;
  std::string layer = "UI";  // for text in the world plane
};

// A single-line text input. The typed text is limited to characterLimit characters (code points,
// 0 = no limit); control characters and text that is not valid UTF-8 are refused. Its placeholder
// label is the child named "Placeholder", shown while the text is empty.
class TextInput : public ComponentOf<TextInput> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 2;
  std::string text;
  bool interactable = true;
  int characterLimit = 12;
  Vector2 size{260, 44};
  float fontSize = 22;
  Color textColor{0.1f, 0.1f, 0.12f, 1};
  // Told when typed text is refused because the limit is reached, so that the scene can say so.
  std::function<void()> onOverLimit;

  TextLabel* Placeholder() const;
  // Appends typed text; false (and nothing changes) when refused or over the limit.
  bool Insert(std::string_view utf8);
  void Backspace();
  void SetText(std::string_view utf8);  // programmatic; invalid text is refused the same way

  static bool IsValidUtf8(std::string_view s);
  static int CountCodePoints(std::string_view s);
};

// Click handlers of two kinds: persistent ones bound by the scene, and ones added at run time.
// RemoveAllListeners removes only the run-time ones.
class Button : public ComponentOf<Button> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 3;
  Vector2 size{160, 56};
  bool interactable = true;

  void AddPersistentListener(std::function<void()> fn) { persistent_.push_back(std::move(fn)); }
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { runtime_.clear(); }
  void RemoveAllIncludingPersistent() {
    runtime_.clear();
    persistent_.clear();
  }
  int ListenerCount() const { return static_cast<int>(persistent_.size() + runtime_.size()); }
  int RuntimeListenerCount() const { return static_cast<int>(runtime_.size()); }
  void Click();

  // Copies of a button drop the handlers, which belong to the original's owners.
  Button() = default;
  Button(const Button& o) : ComponentOf<Button>(o), size(o.size), interactable(o.interactable) {}

 private:
  std::vector<std::function<void()>> persistent_;
  std::vector<std::pair<int, std::function<void()>>> runtime_;
  int nextId_ = 1;
};

// A tap area on a world sprite; its owner sets onTap in OnCreated.
class TapArea : public ComponentOf<TapArea> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 4;
  Vector2 size{0.5f, 0.5f};
  bool enabled = false;
  std::function<void()> onTap;
  TapArea() = default;
  TapArea(const TapArea& o) : ComponentOf<TapArea>(o), size(o.size), enabled(o.enabled) {}
};

// Root of an interface tree. A screen-space canvas lays its children out on the screen in pixels
// of its own: it fits its reference box into the screen, scaling uniformly (on the 480 x 854
// portrait screen its pixels are reference pixels), and its rectangle, which anchors measure
// from, is the whole screen in those pixels. A world canvas sits in the board plane and scales its
// pixels by 1 / pixelsPerUnit.
class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 6;
  bool screenSpace = true;
  int sortOrder = 0;
  float pixelsPerUnit = 80.f;
  float opacity = 1.f;
  Vector2 referenceSize{480, 854};
};

// Anchors a node inside its parent's rectangle: its local position is measured from the anchor
// point (-0.5..0.5 of the parent's size on each axis; 0, 0 is the centre).
class RectAnchor : public ComponentOf<RectAnchor> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 7;
  Vector2 anchor{0, 0};
  Vector2 size{0, 0};
};

class ParticleEffect : public ComponentOf<ParticleEffect> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 5;
  std::string kind;  // which effect the renderer draws
  float duration = 2.f;
  bool loop = false;
  Vector2 size{3, 3};
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  double StartedAt() const { return startedAt_; }
  int PlayCount() const { return plays_; }

 private:
  bool playing_ = false;
  double startedAt_ = 0;
  int plays_ = 0;
};

// One audio source with a volume 0..1 playing one-shot clips; everything it plays follows its
// volume, and Stop silences all of it.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr uint16_t kPresentationKind = 1 << 8;
  void PlayOneShot(const std::string& clip);
  void Stop();
  float Volume() const { return volume_; }
  void SetVolume(float v);

 private:
  float volume_ = 1.f;
};

}  // namespace tav
