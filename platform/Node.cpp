// Node hierarchy, activity and transforms.
#include "platform/Node.h"

#include <algorithm>
#include <cstring>

#include "platform/Platform.h"
#include "platform/Scene.h"

namespace tav {

// Keeps the node tree consistent while nodes are added, moved, shown and hidden, and works out
// their transforms. Parents own their children through unique_ptr; parent_ and scene_ are plain
// back pointers that follow when a node changes parent. Structural changes call ShapeChanged up
// the chain, so hit testing forgets what it learnt there. In a started scene, a change of
// effective activity goes to Scene::NotifyActivity, which runs the component hooks. Components may
// ask for their scene or platform only while their node is in a scene.
Scene& Component::GetScene() const { return *node->GetScene(); }
Platform& Component::GetPlatform() const { return node->GetScene()->platform; }

Node::Node(std::string n) : name(std::move(n)) {}
Node::~Node() = default;

// A node without a parent counts as index 0; -1 means that the parent's list no longer holds it,
// as after Scene::Destroy, which leaves parent_ set.
int Node::SiblingIndex() const {
  if (!parent_) return 0;
  for (int i = 0; i < parent_->ChildCount(); ++i)
    if (parent_->children_[static_cast<size_t>(i)].get() == this) return i;
  return -1;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  if (it == siblings.end()) return;
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // Clamped after the erase, so the size is one less: moving A of A, B, C to index 5 clamps to 2
  // and gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
  parent_->ShapeChanged();
  if (scene_) ++scene_->changeCounter;
}

namespace {
// Names are short: compared a word at a time here, which costs less than the library's compare.
bool SameName(const std::string& name, std::string_view want) {
  const size_t n = want.size();
  if (name.size() != n) return false;
  const char* a = name.data();
  const char* b = want.data();
  // Under eight characters the overlapping tail read below would start before the string.
  if (n < 8) {
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  uint64_t x, y;
  // For 11 characters this loop compares bytes 0 to 7, and the tail read compares 3 to 10.
  for (size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return false;
  }
  std::memcpy(&x, a + n - 8, 8);  // the last eight, overlapping what was compared
  std::memcpy(&y, b + n - 8, 8);
  return x == y;
}
}  // namespace

Node* Node::FindChild(std::string_view childName) const {
  for (auto& c : children_)
    if (SameName(c->name, childName)) return c.get();
  return nullptr;
}

// An empty path gives the node itself, and "A/" finds the same node as "A", since the loop ends
// when nothing is left.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    cur = cur->FindChild(part);
    if (!cur) return nullptr;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(cur);
}

Node* Node::AddChild(std::string childName) { return AddChild(std::make_unique<Node>(std::move(childName))); }

Node* Node::AddChild(std::unique_ptr<Node> child) {
  Node* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  ShapeChanged();
  // The whole subtree must know its scene before hooks run, as OnCreated may call GetScene.
  raw->SetSceneRecursive(scene_);
  if (scene_ && scene_->Started() && raw->ActiveInHierarchy()) scene_->NotifyActivity(raw, true);
  return raw;
}

void Node::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

void Node::SetParent(Node* newParent, bool keepWorld) {
  if (!parent_ || newParent == parent_ || !newParent) return;
  for (const Node* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Position and activity both depend on the old parent chain, so they are read before the node
  // leaves it.
  const Vector3 world = WorldPosition();
  const bool wasActive = ActiveInHierarchy();
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  parent_->ShapeChanged();
  parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  newParent->ShapeChanged();
  SetSceneRecursive(newParent->scene_);
  // Needs the new parent_ in place. Only the position is kept; turn and scale now combine with the
  // new parent's.
  if (keepWorld) SetWorldPosition(world);
  const bool isActive = ActiveInHierarchy();
  if (scene_ && scene_->Started() && wasActive != isActive) scene_->NotifyActivity(this, isActive);
}

bool Node::ActiveInHierarchy() const {
  if (destroyed_) return false;  // its old parent may already be gone
  for (const Node* n = this; n; n = n->parent_)
    if (!n->active_) return false;
  return true;
}

void Node::SetActive(bool on) {
  if (active_ == on) return;
  // The chain above decides both answers alike; it is walked once.
  bool chainActive = !destroyed_;
  for (const Node* n = parent_; n && chainActive; n = n->parent_) chainActive = n->active_;
  const bool wasActive = chainActive && active_;
  // Set before the notification: Scene::Activate checks ActiveInHierarchy and would skip the
  // components of a node still marked hidden.
  active_ = on;
  const bool isActive = chainActive && active_;
  if (scene_) {
    ++scene_->changeCounter;
    if (scene_->Started() && wasActive != isActive) scene_->NotifyActivity(this, isActive);
  }
}

void Node::Attach(std::unique_ptr<Component> c) {
  c->node = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  presentationKinds_ = 0;
  ShapeChanged();
  if (scene_ && scene_->Started() && ActiveInHierarchy()) {
    // Only the new component is passed on, so the others on the node are not visited again.
    Component* const one[] = {raw};
    scene_->Activate(one);
  }
}

Affine Node::LocalTransform() const {
  uint32_t key[5];
  const float parts[5] = {localPosition.x, localPosition.y, localTurn, localScale.x, localScale.y};
  std::memcpy(key, parts, sizeof key);
  // Compared as bits, so a NaN still matches itself, while 0 and -0 differ and merely cause a
  // recalculation.
  if (localCached_ && std::memcmp(key, localKey_, sizeof key) == 0) return localCache_;
  localCache_ = Affine::Translate(localPosition.x, localPosition.y) * Affine::Rotate(localTurn) *
                Affine::Scale(localScale.x, localScale.y);
  std::memcpy(localKey_, key, sizeof key);
  localCached_ = true;
  return localCache_;
}

Affine Node::WorldTransform() const {
  Affine m = LocalTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->LocalTransform() * m;
  return m;
}

Vector3 Node::WorldPosition() const {
  // The node's own turn and scale do not move its origin, so the parent's transform is enough.
  // Depth (z) is passed through unchanged by parents.
  const Affine m = parent_ ? parent_->WorldTransform() : Affine{};
  const Vector2 p = m.Apply(localPosition.x, localPosition.y);
  return {p.x, p.y, localPosition.z};
}

// Reverses WorldPosition: under an unturned parent at (2, 0) with scale 2, world (6, 0) becomes
// local (2, 0).
void Node::SetWorldPosition(const Vector3& p) {
  const Affine inv = parent_ ? parent_->WorldTransform().Inverse() : Affine{};
  const Vector2 l = inv.Apply(p.x, p.y);
  localPosition = {l.x, l.y, p.z};
}

std::string Node::Path() const {
  std::string out = name;
  // Stops before the topmost node, so its name is left out unless Path is called on that node
  // itself.
  for (const Node* p = parent_; p && p->parent_; p = p->parent_) out = p->name + "/" + out;
  return out;
}

}  // namespace tav
