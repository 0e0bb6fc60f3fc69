// Scene start, copies of templates, destruction, activity hooks, drawing order and hit testing.
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/Platform.h"
#include "platform/Presentation.h"

namespace tav {

namespace {
void LiveComponents(Node* n, std::vector<Component*>& out) {
  if (!n->ActiveSelf()) return;
  for (auto& c : n->Components()) out.push_back(c.get());
  for (auto& ch : n->Children()) LiveComponents(ch.get(), out);
}

std::unique_ptr<Node> DeepCopy(const Node* src) {
  auto copy = std::make_unique<Node>(src->name);
  copy->tag = src->tag;
  copy->localPosition = src->localPosition;
  copy->localTurn = src->localTurn;
  copy->localScale = src->localScale;
  if (!src->ActiveSelf()) copy->SetActive(false);
  for (auto& c : src->Components()) {
    auto cc = c->Clone();
    cc->node = copy.get();
    // Attach without hooks: the copy is not in a scene yet.
    const_cast<std::vector<std::unique_ptr<Component>>&>(copy->Components()).push_back(std::move(cc));
  }
  for (auto& ch : src->Children()) copy->AddChild(DeepCopy(ch.get()));
  return copy;
}
}  // namespace

Scene::Scene(Platform& p) : platform(p), root_(std::make_unique<Node>("Root")) {
  root_->scene_ = this;
  templates_ = root_->AddChild("Templates");
  templates_->SetActive(false);
  platform.loop.SetSettleHook([this] { CollectGarbage(); });
  platform.loop.SetFrameHook([this](double dt) { Update(dt); });
}

Scene::~Scene() {
  // Everything still enabled hears that it goes, so handlers on shared events are removed.
  std::vector<Component*> live;
  LiveComponents(root_.get(), live);
  for (Component* c : live) {
    if (c->enabled_) {
      c->enabled_ = false;
      c->OnDisabled();
    }
  }
  // The loop outlives the scene: nothing may run on a node or component of it afterwards, hidden
  // ones and those waiting to be freed included.
  std::vector<Node*> all;
  std::vector<Node*> stack{root_.get()};
  for (auto& dead : graveyard_) stack.push_back(dead.get());
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    all.push_back(n);
    for (auto& ch : n->children_) stack.push_back(ch.get());
  }
  for (Node* n : all) {
    for (auto& c : n->components_) {
      platform.loop.StopAll(c.get());
      platform.loop.CancelAll(c.get());
    }
    platform.loop.KillTweens(n);
    platform.loop.StopAll(n);  // work that was given the node itself as its owner
    platform.loop.CancelAll(n);
  }
  platform.loop.SetSettleHook({});
  platform.loop.SetFrameHook({});
  focused_ = nullptr;
  graveyard_.clear();
  root_.reset();
}

namespace {
bool Live(const Component* c) { return c->node && !c->node->IsDestroyed() && c->node->ActiveInHierarchy(); }
}  // namespace

void Scene::Start() {
  if (started_) return;
  started_ = true;
  // First pass: every OnCreated. Nodes made or shown on the way are only created now too, so no
  // component's first-run step can run before another's OnCreated.
  creating_ = true;
  std::vector<Component*> live;
  LiveComponents(root_.get(), live);
  for (Component* c : live) {
    if (c->created_ || !Live(c)) continue;
    c->created_ = true;
    c->OnCreated();
  }
  creating_ = false;
  live.clear();
  LiveComponents(root_.get(), live);
  Activate(live);
}

void Scene::Activate(std::span<Component* const> comps) {
  for (Component* c : comps) {
    if (c->created_ || !Live(c)) continue;
    c->created_ = true;
    c->OnCreated();
  }
  if (creating_) return;  // the scene's start enables them after its first pass
  for (Component* c : comps) {
    if (c->enabled_ || !c->created_ || !Live(c)) continue;
    c->enabled_ = true;
    c->OnEnabled();
  }
  for (Component* c : comps) {
    if (!c->enabled_ || c->firstEnabled_ || !Live(c)) continue;
    c->firstEnabled_ = true;
    c->OnFirstEnabled();
  }
}

namespace {
// Lists lent out for the length of one call and kept for the next: showing and hiding nodes is
// frequent, and its hooks may show or hide others, so each call nests with a list of its own.
template <class T>
class Lent {
 public:
  Lent() {
    auto& pool = Pool();
    if (!pool.empty()) {
      list_ = std::move(pool.back());
      pool.pop_back();
    }
  }
  ~Lent() {
    list_.clear();
    Pool().push_back(std::move(list_));
  }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;
  std::vector<T>& operator*() { return list_; }

 private:
  static std::vector<std::vector<T>>& Pool() {
    static thread_local std::vector<std::vector<T>> pool;
    return pool;
  }
  std::vector<T> list_;
};
}  // namespace

void Scene::NotifyActivity(Node* node, bool active) {
  // A node without children (a ring, an arrow, a picture) is the whole story, and the most common
  // one: its components hear their hooks without any lists being made.
  constexpr size_t kFew = 8;
  if (node->children_.empty() && node->components_.size() <= kFew) {
    if (active) {
      Component* comps[kFew];
      size_t count = 0;
      for (auto& c : node->components_) comps[count++] = c.get();
      Activate(std::span<Component* const>(comps, count));
    } else {
      for (auto& c : node->components_) {
        if (!c->enabled_) continue;
        c->enabled_ = false;
        c->OnDisabled();
        platform.loop.StopAll(c.get());
      }
      if (focused_ && focused_->node == node) focused_ = nullptr;
    }
    return;
  }
  // The node whose flag changed, then every descendant whose own flag is on.
  Lent<Node*> lentNodes, lentStack;
  std::vector<Node*>& nodes = *lentNodes;
  std::vector<Node*>& stack = *lentStack;
  stack.push_back(node);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      if ((*it)->active_) stack.push_back(it->get());
  }
  if (active) {
    // A subtree that comes to life hears its hooks as the scene's start does: all OnCreated, then
    // all OnEnabled, then the first-run steps.
    Lent<Component*> lentComps;
    std::vector<Component*>& comps = *lentComps;
    for (Node* n : nodes)
      for (auto& c : n->components_) comps.push_back(c.get());
    Activate(comps);
  } else {
    for (Node* n : nodes) {
      for (auto& c : n->components_) {
        if (!c->enabled_) continue;
        c->enabled_ = false;
        c->OnDisabled();
        platform.loop.StopAll(c.get());
      }
      if (focused_ && focused_->node == n) focused_ = nullptr;
    }
  }
}

Node* Scene::Instantiate(const Node* templ, Node* parent) {
  if (!templ || !parent) return nullptr;
  return parent->AddChild(DeepCopy(templ));
}

Node* Scene::Instantiate(const Node* templ, Node* parent, const Vector3& localPosition, float turn) {
  if (!templ || !parent) return nullptr;
  auto copy = DeepCopy(templ);
  copy->localPosition = localPosition;
  copy->localTurn = turn;
  return parent->AddChild(std::move(copy));
}

void Scene::Destroy(Node* node) {
  if (!node || node->destroyed_ || node == root_.get()) return;
  std::vector<Node*> nodes;
  std::vector<Node*> stack{node};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    nodes.push_back(n);
    for (auto& ch : n->children_) stack.push_back(ch.get());
  }
  for (Node* n : nodes) {
    for (auto& c : n->components_) {
      if (c->enabled_) {
        c->enabled_ = false;
        c->OnDisabled();
      }
      platform.loop.StopAll(c.get());
      platform.loop.CancelAll(c.get());
    }
    platform.loop.KillTweens(n);
    platform.loop.StopAll(n);  // work that was given the node itself as its owner
    platform.loop.CancelAll(n);
    if (focused_ && focused_->node == n) focused_ = nullptr;
    n->destroyed_ = true;
  }
  if (Node* p = node->parent_) {
    auto& siblings = p->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == node; });
    if (it != siblings.end()) {
      graveyard_.push_back(std::move(*it));
      siblings.erase(it);
      p->ShapeChanged();
    }
  }
  ++changeCounter;
}

void Scene::CollectGarbage() {
  if (graveyard_.empty()) return;
  auto dead = std::move(graveyard_);
  graveyard_.clear();
  dead.clear();
}

// Only nodes active in the hierarchy count, so templates and hidden nodes are never found.
static void CollectTagged(Node* n, std::string_view tag, std::vector<Node*>& out, bool firstOnly) {
  if (!n->ActiveSelf()) return;
  if (n->tag == tag) {
    out.push_back(n);
    if (firstOnly) return;
  }
  for (auto& ch : n->Children()) {
    CollectTagged(ch.get(), tag, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

Node* Scene::FindWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  CollectTagged(root_.get(), tag, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Node*> Scene::FindAllWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  CollectTagged(root_.get(), tag, out, false);
  return out;
}

void Scene::Update(double dt) {
  std::vector<Component*> live;
  LiveComponents(root_.get(), live);
  for (Component* c : live)
    if (c->wantsUpdate && c->enabled_ && c->node && !c->node->IsDestroyed()) c->Update(dt);
  platform.input.EndFrame();
}

int Scene::LayerRank(std::string_view layer) {
  int i = 0;
  for (const char* l : kDrawLayers) {
    if (layer == l) return i;
    ++i;
  }
  return 2;  // "Default"
}

namespace {
// The presentation types a walker asks about, as bits.
constexpr uint16_t kSprite = Sprite::kPresentationKind;
constexpr uint16_t kTextLabel = TextLabel::kPresentationKind;
constexpr uint16_t kTextInput = TextInput::kPresentationKind;
constexpr uint16_t kButton = Button::kPresentationKind;
constexpr uint16_t kTapArea = TapArea::kPresentationKind;
constexpr uint16_t kParticleEffect = ParticleEffect::kPresentationKind;
constexpr uint16_t kCanvas = Canvas::kPresentationKind;
constexpr uint16_t kRectAnchor = RectAnchor::kPresentationKind;
constexpr uint16_t kAudioSource = AudioSource::kPresentationKind;
constexpr uint16_t kKnown = 1 << 15;
constexpr uint16_t kDrawn = kSprite | kTextLabel | kTextInput | kButton | kTapArea | kParticleEffect;

bool Contains(const Affine& screen, Vector2 size, Vector2 point);
}  // namespace

// Found once per component and kept on it: walking the tree for every tap or frame would otherwise
// ask the same questions again. A component is one of these types exactly when it is built on that
// type's ComponentOf (a class derived from one included), so its type key answers as dynamic_cast would.
uint16_t ComputePresentationKinds(const Component* c) {
  const ComponentTypeKey key = c->typeKey_;
  uint16_t k = kKnown;
  if (key == ComponentTypeKeyOf<Sprite>()) k |= kSprite;
  if (key == ComponentTypeKeyOf<TextLabel>()) k |= kTextLabel;
  if (key == ComponentTypeKeyOf<TextInput>()) k |= kTextInput;
  if (key == ComponentTypeKeyOf<Button>()) k |= kButton;
  if (key == ComponentTypeKeyOf<TapArea>()) k |= kTapArea;
  if (key == ComponentTypeKeyOf<ParticleEffect>()) k |= kParticleEffect;
  if (key == ComponentTypeKeyOf<Canvas>()) k |= kCanvas;
  if (key == ComponentTypeKeyOf<RectAnchor>()) k |= kRectAnchor;
  if (key == ComponentTypeKeyOf<AudioSource>()) k |= kAudioSource;
  c->presentationKinds_ = k;
  return k;
}

uint16_t Scene::KindsOf(const Component* c) { return PresentationKindsOf(c); }

uint16_t Scene::KindsOf(const Node* n) {
  if (n->presentationKinds_ == 0) {
    uint16_t k = kKnown;
    for (auto& c : n->Components()) k |= KindsOf(c.get());
    n->presentationKinds_ = k;
  }
  return n->presentationKinds_;
}

namespace {
constexpr uint16_t kTakesTaps = kSprite | kTextInput | kButton | kTapArea;

// The first component of a node of one kind, as GetComponent would find it.
template <class T>
T* FirstOf(const Node* n, uint16_t kind) {
  if (!(Scene::KindsOf(n) & kind)) return nullptr;
  for (auto& c : n->Components())
    if (Scene::KindsOf(c.get()) & kind) return static_cast<T*>(c.get());
  return nullptr;
}

// Where an item sorts in drawing order: screen canvases above the world, by their sort order;
// world canvases on the "UI" layer by their sort order; world items by layer, then their order.
std::tuple<int, int, int> DrawKey(bool screenCanvas, bool inCanvas, int canvasOrder, std::string_view layer,
                                  int sortOrder) {
  if (screenCanvas) return {1, canvasOrder, 0};
  if (inCanvas) return {0, Scene::LayerRank("UI"), canvasOrder};
  return {0, Scene::LayerRank(layer), sortOrder};
}

// Walks the live tree in drawing order. Drawing collects every item; hit testing (hitPoint set)
// keeps only the topmost item that takes a tap at that point, which is the one the last entry of
// the sorted draw list taking the tap would be.
struct Walker {
  const Scene& scene;
  std::vector<std::tuple<int, int, int, int, DrawItem>> items;
  int preorder = 0;
  const Vector2* hitPoint = nullptr;
  std::tuple<int, int, int, int, int> bestKey{};
  Node* best = nullptr;

  Vector2 ParentSize(const Node* n) const {
    const Node* p = n->Parent();
    if (!p) return scene.ScreenSize();
    if (auto* r = FirstOf<RectAnchor>(p, kRectAnchor)) return r->size;
    if (auto* c = FirstOf<Canvas>(p, kCanvas); c && c->screenSpace) return scene.CanvasSize(*c);
    return {0, 0};
  }

  Affine CanvasLocal(const Node* n) const {
    Affine m = n->LocalTransform();
    if (auto* r = FirstOf<RectAnchor>(n, kRectAnchor)) {
      const Vector2 ps = ParentSize(n);
      m = Affine::Translate(r->anchor.x * ps.x, r->anchor.y * ps.y) * m;
    }
    return m;
  }

  // A node's transform to the screen from its parent's. A canvas starts a pixel space of its own:
  // the screen (origin at its centre, y up), or the board plane scaled by its pixels per unit;
  // nodes inside a canvas are placed from their anchors.
  Affine Step(const Affine& parentScreen, const Node* n, const Canvas* canvas, bool parentInCanvas) const {
    if (canvas) {
      if (canvas->screenSpace) {
        const Vector2 screen = scene.ScreenSize();
        const float k = scene.CanvasScale(*canvas);
        return Affine::Translate(screen.x / 2, screen.y / 2) * Affine::Scale(k, -k) * n->LocalTransform();
      }
      return parentScreen * n->LocalTransform() *
             Affine::Scale(1 / canvas->pixelsPerUnit, 1 / canvas->pixelsPerUnit);
    }
    return parentScreen * (parentInCanvas ? CanvasLocal(n) : n->LocalTransform());
  }

  // A node's transform to the screen during hit testing, made only when something asks for it:
  // most nodes on the way to what can take a tap need none.
  struct HitFrame {
    const HitFrame* up;
    const Node* node;
    const Canvas* canvas;
    bool inCanvas;  // the parent lies in a canvas
    mutable Affine screen;
    mutable bool have;
    const Affine& Screen(const Walker& w) const {
      if (have) return screen;
      // A screen canvas does not depend on what lies above it, so nothing above is worked out.
      screen = w.Step(canvas && canvas->screenSpace ? Affine{} : up->Screen(w), node, canvas, inCanvas);
      have = true;
      return screen;
    }
  };

  // Whether the item takes a tap at the hit point, in the order hit testing asks.
  bool Takes(Component* c, uint16_t kinds, const HitFrame& f) const {
    if (kinds & kButton) {
      auto* b = static_cast<Button*>(c);
      return b->interactable && Contains(f.Screen(*this), b->size, *hitPoint);
    }
    if (kinds & kTapArea) {
      auto* t = static_cast<TapArea*>(c);
      return t->enabled && Contains(f.Screen(*this), t->size, *hitPoint);
    }
    if (kinds & kTextInput) return Contains(f.Screen(*this), static_cast<TextInput*>(c)->size, *hitPoint);
    if (kinds & kSprite) {
      auto* s = static_cast<Sprite*>(c);
      return s->blocksTaps && Contains(f.Screen(*this), s->size, *hitPoint);
    }
    return false;
  }

  // Hit testing: the node's items that take a tap at the hit point, each kept when it lies above
  // the best so far. Keys as in drawing; later components of a node lie above earlier ones.
  void HitItems(Node* n, const HitFrame& frame, bool nowCanvas, bool nowScreen, int order, int index) {
    int at = -1;
    for (auto& comp : n->Components()) {
      Component* c = comp.get();
      ++at;
      const uint16_t kinds = Scene::KindsOf(c);
      if (!(kinds & kTakesTaps) || !Takes(c, kinds, frame)) continue;
      // The layer only matters for world items; a canvas item sorts by its canvas.
      std::string_view layer = "Default";
      int sortOrder = 0;
      if (!nowCanvas) {
        const Sprite* s = (kinds & kSprite) ? static_cast<const Sprite*>(c) : FirstOf<Sprite>(n, kSprite);
        if (s) {
          layer = s->layer;
          sortOrder = s->order;
        }
      }
      const auto [group, k1, k2] = DrawKey(nowScreen, nowCanvas, order, layer, sortOrder);
      const auto key = std::make_tuple(group, k1, k2, index, at);
      if (!best || key > bestKey) {
        bestKey = key;
        best = n;
      }
    }
  }

  // Hit testing walks as drawing does (same transforms, same numbering of live nodes), but looks
  // only at what takes taps and steps over hidden children without entering them.
  void HitVisit(Node* n, const HitFrame& parent, bool inCanvas, bool screenCanvas, int canvasOrder) {
    bool nowCanvas = inCanvas, nowScreen = screenCanvas;
    int order = canvasOrder;
    const Canvas* canvas = (Scene::KindsOf(n) & kCanvas) ? FirstOf<Canvas>(n, kCanvas) : nullptr;
    if (canvas) {
      nowScreen = canvas->screenSpace;
      nowCanvas = true;
      order = canvas->sortOrder;
    }
    const HitFrame frame{&parent, n, canvas, inCanvas, {}, false};
    const int index = preorder++;
    if (Scene::KindsOf(n) & kTakesTaps) HitItems(n, frame, nowCanvas, nowScreen, order, index);
    // A subtree where nothing can take a tap (the board's tiles, most pictures and labels) is
    // stepped over; the numbers of the nodes visited keep their order, which is all that counts.
    for (auto& ch : n->Children()) {
      Node* c = ch.get();
      if (!c->ActiveSelf() || Scene::SubtreeTakesNoTaps(c)) continue;
      HitVisit(c, frame, nowCanvas, nowScreen, order);
    }
  }

  static bool MayTakeTaps(const Node* n) {
    const uint16_t kinds = Scene::KindsOf(n);
    if (kinds & (kButton | kTapArea | kTextInput)) return true;
    if (!(kinds & kSprite)) return false;
    for (auto& comp : n->Components())
      if ((Scene::KindsOf(comp.get()) & kSprite) && static_cast<const Sprite*>(comp.get())->blocksTaps) return true;
    return false;
  }

  // group: 0 world, 1 screen canvas. key1/key2 order within the group.
  void Visit(Node* n, const Affine& parentScreen, bool inCanvas, bool screenCanvas, int canvasOrder,
             float opacity) {
    if (!n->ActiveSelf()) return;
    Affine screen;
    bool nowCanvas = inCanvas, nowScreen = screenCanvas;
    int order = canvasOrder;
    float op = opacity;
    const Canvas* c = FirstOf<Canvas>(n, kCanvas);
    screen = Step(parentScreen, n, c, inCanvas);
    if (c) {
      op *= c->opacity;
      nowScreen = c->screenSpace;
      nowCanvas = true;
      order = c->sortOrder;
    }
    const int index = preorder++;
    std::string_view nodeLayer = "Default";
    int nodeOrder = 0;
    if (auto* s = FirstOf<Sprite>(n, kSprite)) {
      nodeLayer = s->layer;
      nodeOrder = s->order;
    }
    for (auto& comp : n->Components()) {
      Component* c = comp.get();
      const uint16_t kinds = Scene::KindsOf(c);
      if (!(kinds & kDrawn)) continue;
      std::string_view layer = nodeLayer;
      int sortOrder = nodeOrder;
      float itemOpacity = op;
      if (kinds & kSprite) {
        auto* s = static_cast<Sprite*>(c);
        layer = s->layer;
        sortOrder = s->order;
      } else if (kinds & kTextLabel) {
        if (!nowCanvas) layer = static_cast<TextLabel*>(c)->layer;
      }
      const auto [group, k1, k2] = DrawKey(nowScreen, nowCanvas, order, layer, sortOrder);
      items.emplace_back(group, k1, k2, index, DrawItem{n, c, screen, itemOpacity});
    }
    for (auto& ch : n->Children()) Visit(ch.get(), screen, nowCanvas, nowScreen, order, op);
  }
};

bool Contains(const Affine& screen, Vector2 size, Vector2 point) {
  // Something shrunk to nothing (a closed pop-up's body at scale 0) covers no point at all.
  if (std::fabs(screen.a * screen.d - screen.b * screen.c) < 1e-12f) return false;
  const Vector2 local = screen.Inverse().Apply(point.x, point.y);
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}
}  // namespace

bool Scene::FindSubtreeTakesNoTaps(const Node* n) {
  const uint64_t version = Node::BlockerVersion();
  bool isFree = !Walker::MayTakeTaps(n);
  for (auto& ch : n->Children())
    if (!SubtreeTakesNoTaps(ch.get())) isFree = false;
  n->tapFreeAt_ = version;
  n->tapFree_ = isFree;
  return isFree;
}

void Scene::SetScreenSize(Vector2 size) {
  if (size == screen_ || !(size.x > 0) || !(size.y > 0)) return;
  screen_ = size;
  ++changeCounter;
  // A listener may add or remove listeners: work on a copy.
  const auto listeners = screenListeners_;
  for (auto& [owner, fn] : listeners) fn();
}

void Scene::ListenToScreen(const void* owner, std::function<void()> onChange) {
  screenListeners_.emplace_back(owner, std::move(onChange));
}

void Scene::StopListeningToScreen(const void* owner) {
  std::erase_if(screenListeners_, [&](auto& l) { return l.first == owner; });
}

float Scene::CanvasScale(const Canvas& canvas) const {
  if (!(canvas.referenceSize.x > 0) || !(canvas.referenceSize.y > 0)) return 1;
  return std::min(screen_.x / canvas.referenceSize.x, screen_.y / canvas.referenceSize.y);
}

Vector2 Scene::CanvasSize(const Canvas& canvas) const {
  const float k = CanvasScale(canvas);
  return {screen_.x / k, screen_.y / k};
}

Affine Scene::ScreenTransform(const Node* node) const {
  // The chain from the root down to the node; scene trees are shallow, so it usually fits here.
  constexpr size_t kShallow = 32;
  const Node* shallow[kShallow];
  std::vector<const Node*> deep;
  size_t depth = 0;
  for (const Node* n = node; n; n = n->Parent()) ++depth;
  const Node** chain = shallow;
  if (depth > kShallow) {
    deep.resize(depth);
    chain = deep.data();
  }
  size_t k = depth;
  for (const Node* n = node; n; n = n->Parent()) chain[--k] = n;
  const Affine view = Affine::Translate(viewOrigin.x, viewOrigin.y) * Affine::Scale(pixelsPerUnit, -pixelsPerUnit);
  Walker w{*this, {}, 0};
  Affine m = view;
  bool inCanvas = false;
  for (size_t i = 0; i < depth; ++i) {
    const Node* n = chain[i];
    const Canvas* c = n->GetComponent<Canvas>();
    m = w.Step(m, n, c, inCanvas);
    if (c) inCanvas = true;
  }
  return m;
}

std::vector<DrawItem> Scene::DrawList() const {
  Walker w{*this, {}, 0};
  const Affine view = Affine::Translate(viewOrigin.x, viewOrigin.y) * Affine::Scale(pixelsPerUnit, -pixelsPerUnit);
  w.Visit(root_.get(), view, false, false, 0, 1.f);
  std::stable_sort(w.items.begin(), w.items.end(), [](auto& a, auto& b) {
    return std::tie(std::get<0>(a), std::get<1>(a), std::get<2>(a), std::get<3>(a)) <
           std::tie(std::get<0>(b), std::get<1>(b), std::get<2>(b), std::get<3>(b));
  });
  std::vector<DrawItem> out;
  out.reserve(w.items.size());
  for (auto& t : w.items) out.push_back(std::get<4>(t));
  return out;
}

Node* Scene::HitTest(Vector2 point) const {
  Walker w{*this, {}, 0};
  w.hitPoint = &point;
  const Affine view = Affine::Translate(viewOrigin.x, viewOrigin.y) * Affine::Scale(pixelsPerUnit, -pixelsPerUnit);
  const Walker::HitFrame top{nullptr, nullptr, nullptr, false, view, true};
  if (root_->ActiveSelf()) w.HitVisit(root_.get(), top, false, false, 0);
  return w.best;
}

Node* Scene::TapAt(Vector2 point) {
  Node* hit = HitTest(point);
  ++changeCounter;
  if (!hit) {
    focused_ = nullptr;
    return nullptr;
  }
  if (auto* in = hit->GetComponent<TextInput>()) {
    focused_ = in->interactable ? in : nullptr;
  } else {
    focused_ = nullptr;
    if (auto* b = hit->GetComponent<Button>(); b && b->interactable) {
      b->Click();
    } else if (auto* t = hit->GetComponent<TapArea>(); t && t->enabled && t->onTap) {
      auto fn = t->onTap;
      fn();
    }
  }
  // What the handlers destroyed is freed when the loop settles, not here: the caller may still
  // look at the node that took the tap.
  return hit;
}

Vector2 Scene::ScreenCentre(const Node* node) const {
  return ScreenTransform(node).Apply(0, 0);
}

bool Scene::Tap(const Node* node) {
  if (!node || !node->ActiveInHierarchy()) return false;
  Node* hit = TapAt(ScreenCentre(node));
  bool reached = false;
  for (const Node* n = hit; n && !reached; n = n->Parent()) reached = n == node;
  CollectGarbage();
  return reached;
}

bool Scene::TypeText(std::string_view utf8) {
  if (!focused_ || !focused_->interactable) return false;
  ++changeCounter;
  return focused_->Insert(utf8);
}

void Scene::Backspace() {
  if (!focused_ || !focused_->interactable) return;
  ++changeCounter;
  focused_->Backspace();
}

}  // namespace tav
