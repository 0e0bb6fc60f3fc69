// The scene: the node tree, its two-pass start, templates and copies, deferred destruction, tags,
// the per-frame update, and hit testing of taps in reference pixels (origin at the top left of the
// screen, y downward). The screen is 480 x 854 in portrait; a landscape window makes it wider (see
// ScreenFit.h). World nodes (the board plane) are mapped to the screen by a view:
// screen = origin + pixelsPerUnit * (x, -y). Nodes under a screen-space Canvas are in the canvas's
// pixels with the origin at the screen's centre and y upward.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/ScreenFit.h"

namespace tav {

struct Platform;
class TextInput;
class Canvas;

// One thing to draw or to hit, in the order it is drawn (later entries lie on top).
struct DrawItem {
  Node* node;
  Component* component;  // Sprite, TextLabel, TextInput, Button, TapArea or ParticleEffect
  Affine screen;         // local units of the node to reference pixels
  float opacity;         // product of the canvas-group opacities above, times the item's own
};

class Scene {
 public:
  explicit Scene(Platform& platform);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Platform& platform;
  Node* Root() const { return root_.get(); }
  // Inactive holder of templates: its subtree is never live, copies are made from it.
  Node* Templates() const { return templates_; }

  // Two passes over the live tree: every OnCreated (also of nodes made or shown meanwhile), then
  // OnEnabled and OnFirstEnabled. A subtree that comes to life later (a copy, a node shown, a
  // component added) hears its hooks in the same order: all OnCreated before any OnEnabled.
  void Start();
  bool Started() const { return started_; }

  // A copy of a template (children and components included) under a parent, made live at once.
  // Any node may serve as the template; the copy's components are new and hear their own hooks.
  Node* Instantiate(const Node* templ, Node* parent);
  Node* Instantiate(const Node* templ, Node* parent, const Vector3& localPosition, float turn);
  // Detaches at once; freed when the loop settles.
  void Destroy(Node* node);
  void CollectGarbage();

  // Live nodes only (active in the hierarchy): never a template or a hidden node.
  Node* FindWithTag(std::string_view tag) const;
  std::vector<Node*> FindAllWithTag(std::string_view tag) const;
  Node* Find(std::string_view path) const { return root_->Find(path); }

  void Update(double dt);

  // View of the board plane.
  float pixelsPerUnit = 80.f;
  Vector2 viewOrigin{240.f, 400.f};
  static constexpr float kReferenceWidth = 480.f, kReferenceHeight = 854.f;

  // The screen in reference pixels, set by whoever shows the scene (the window's fit of it); the
  // portrait reference until then. Listeners hear each change, in the order they were added, and
  // rearrange what they lay out.
  ScreenShapes shapes;  // how windows of each shape show this scene's screen
  Vector2 ScreenSize() const { return screen_; }
  void SetScreenSize(Vector2 size);
  void ListenToScreen(const void* owner, std::function<void()> onChange);
  void StopListeningToScreen(const void* owner);
  // A screen canvas fits its reference box into the screen: its pixels are this many reference
  // pixels (1 on the portrait screen), and its rectangle is the screen in its own pixels.
  float CanvasScale(const Canvas& canvas) const;
  Vector2 CanvasSize(const Canvas& canvas) const;

  Affine ScreenTransform(const Node* node) const;
  std::vector<DrawItem> DrawList() const;
  static int LayerRank(std::string_view layer);
  static uint16_t KindsOf(const Component* c);  // presentation types of a component, as bits
  static uint16_t KindsOf(const Node* n);       // of all its components together

  // Taps in reference pixels go to the topmost active button, tap area or text input under them;
  // a sprite marked as a tap blocker swallows the tap. Returns the node that took it (possibly
  // destroyed by its handler, then freed when the loop settles).
  Node* TapAt(Vector2 point);
  // Taps the centre of a node as a person would: the tap goes to whatever lies on top there.
  // True when the node itself (or one of its children) took it.
  bool Tap(const Node* node);
  Vector2 ScreenCentre(const Node* node) const;
  Node* HitTest(Vector2 point) const;
  // Nothing in the node's subtree can take a tap, whatever is shown or enabled; kept per node
  // until its children, their components or the tap blockers change.
  static bool SubtreeTakesNoTaps(const Node* n) {
    return n->tapFreeAt_ == Node::BlockerVersion() ? n->tapFree_ : FindSubtreeTakesNoTaps(n);
  }

  // Typing goes into the focused text input.
  TextInput* FocusedInput() const { return focused_; }
  void Focus(TextInput* input) { focused_ = input; }
  bool TypeText(std::string_view utf8);
  void Backspace();

  // Bumped by every change that could alter what is drawn (activity, texts, pictures...) when
  // reported; the desktop also redraws while tweens or sequences run.
  uint64_t changeCounter = 0;

 private:
  friend class Node;
  void NotifyActivity(Node* node, bool active);
  static bool FindSubtreeTakesNoTaps(const Node* n);
  void Activate(std::span<Component* const> comps);

  std::unique_ptr<Node> root_;
  Node* templates_ = nullptr;
  bool started_ = false;
  bool creating_ = false;  // the first pass of Start is running
  std::vector<std::unique_ptr<Node>> graveyard_;
  TextInput* focused_ = nullptr;
  Vector2 screen_{kReferenceWidth, kReferenceHeight};
  std::vector<std::pair<const void*, std::function<void()>>> screenListeners_;
};

}  // namespace tav
