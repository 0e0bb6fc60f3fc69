// Scene nodes and components.
// A node has a name, a tag, an own active flag, a parent and ordered children, and a local position,
// turn (degrees about the axis perpendicular to the screen) and scale. Components attach behaviour or
// plain presentation data to a node and hear of its life through hooks:
//   OnCreated       once, when the component first becomes live (its node active in a started scene)
//   OnEnabled       each time it becomes active in the hierarchy
//   OnFirstEnabled  once, after the first OnEnabled (at scene start: after every OnCreated)
//   OnDisabled      each time it stops being active in the hierarchy, and before it is destroyed
//   Update(dt)      each frame while active, for components that set wantsUpdate
// Disabling a component stops its timed sequences, as hiding a node ends the animations it runs.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace tav {

class Node;
class Scene;
struct Platform;
class Component;

// The presentation types a component is (bits of Scene's walkers), found once per component.
uint16_t ComputePresentationKinds(const Component* c);

// The identity of a component type for lookups by type: one address per type, known when compiled.
// The game is linked statically, so each type has its one copy of the tag.
using ComponentTypeKey = const void*;
template <class T>
inline constexpr char kComponentTypeTag = 0;
template <class T>
constexpr ComponentTypeKey ComponentTypeKeyOf() {
  return &kComponentTypeTag<T>;
}

class Component {
 public:
  Component() = default;
  // A copy is a new component even when its original is live: it belongs to no node yet and its
  // own hooks are still to come, so only the settings are copied, never the life state. The type
  // key is the copy's own type's, the same as its original's.
  Component(const Component& o) : wantsUpdate(o.wantsUpdate), typeKey_(o.typeKey_) {}
  Component& operator=(const Component& o) {
    wantsUpdate = o.wantsUpdate;
    return *this;
  }
  virtual ~Component() = default;
  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnFirstEnabled() {}
  virtual void OnDisabled() {}
  virtual void Update(double /*dt*/) {}
  // A copy for a node made from a template. Copies must not keep pointers into the template: a
  // component that refers to other nodes looks them up again in OnCreated.
  virtual std::unique_ptr<Component> Clone() const = 0;

  Node* node = nullptr;
  bool wantsUpdate = false;

  Scene& GetScene() const;
  Platform& GetPlatform() const;
  bool IsCreated() const { return created_; }
  bool IsEnabledNow() const { return enabled_; }

 private:
  friend class Node;
  friend class Scene;
  friend uint16_t ComputePresentationKinds(const Component* c);
  friend uint16_t PresentationKindsOf(const Component* c);
  template <class T>
  friend class ComponentOf;
  // The key of the class T whose ComponentOf<T> it is built on; null for a component that is not.
  ComponentTypeKey typeKey_ = nullptr;
  bool created_ = false;
  bool firstEnabled_ = false;
  bool enabled_ = false;
  // Which presentation types this component is, found once by the scene's walkers (0: not yet).
  mutable uint16_t presentationKinds_ = 0;
};

inline uint16_t PresentationKindsOf(const Component* c) {
  return c->presentationKinds_ ? c->presentationKinds_ : ComputePresentationKinds(c);
}

// Base for components that copy themselves by their copy constructor; T is the class built on it
// (only T can construct it), and every T or class derived from T carries T's type key.
template <class T>
class ComponentOf : public Component {
 public:
  using ComponentType = T;
  std::unique_ptr<Component> Clone() const override {
    auto copy = std::make_unique<T>(static_cast<const T&>(*this));
    return copy;
  }

 private:
  friend T;
  ComponentOf() { typeKey_ = ComponentTypeKeyOf<T>(); }
  ComponentOf(const ComponentOf&) = default;
  ComponentOf& operator=(const ComponentOf&) = default;
};

class Node {
 public:
  explicit Node(std::string name = {});
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;
  std::string tag;
  Vector3 localPosition{0, 0, 0};
  float localTurn = 0;  // degrees, positive anticlockwise on screen
  Vector3 localScale{1, 1, 1};

  // Hierarchy.
  Node* Parent() const { return parent_; }
  Scene* GetScene() const { return scene_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
  }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int SiblingIndex() const;
  // Moves the node to a place among its siblings (clamped to the ends); within a canvas, later
  // siblings are drawn and hit above earlier ones.
  void SetSiblingIndex(int index);
  // Child by name, or a path of names separated by '/'; the first match at each level.
  Node* Find(std::string_view path) const;
  Node* FindChild(std::string_view childName) const;
  Node* AddChild(std::string childName);
  Node* AddChild(std::unique_ptr<Node> child);
  // Moves this node under another parent; with keepWorld its world position stays where it was.
  void SetParent(Node* newParent, bool keepWorld = false);

  // Activity.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool on);

  // Components.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // The first component that is a T (of class T or derived from it), as dynamic_cast answers.
  template <class T>
  T* GetComponent() const {
    if constexpr (requires { typename T::ComponentType; }) {
      // Only a component built on T's own ComponentOf can be a T: its type key is compared, and the
      // cast is left for a T derived from another component class.
      using Own = typename T::ComponentType;
      constexpr ComponentTypeKey key = ComponentTypeKeyOf<Own>();
      for (auto& c : components_) {
        if (c->typeKey_ != key) continue;
        if constexpr (std::is_same_v<Own, T>)
          return static_cast<T*>(c.get());
        else if (auto* t = dynamic_cast<T*>(c.get()))
          return t;
      }
      return nullptr;
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      return nullptr;
    }
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // Transforms in the units of the scene's world (board units); canvases keep their own pixel space.
  Affine LocalTransform() const;
  Affine WorldTransform() const;
  Vector3 WorldPosition() const;
  void SetWorldPosition(const Vector3& p);

  bool IsDestroyed() const { return destroyed_; }

  // Bumped whenever a picture is made a tap blocker or no longer one. With the changes of children
  // and components, which each node reports up its chain, it tells hit testing when what it
  // learnt about a subtree no longer holds.
  static uint64_t BlockerVersion() { return blockerVersion_.load(std::memory_order_relaxed); }
  static void BlockersChanged() { blockerVersion_.fetch_add(1, std::memory_order_relaxed); }
  std::string Path() const;  // names from the root, for messages

 private:
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  void SetSceneRecursive(Scene* s);
  void PropagateActivity(bool wasActive, bool isActive);

  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool active_ = true;
  bool destroyed_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  // The presentation types of all its components together, found by the scene's walkers; cleared
  // whenever a component is attached (0: not yet known).
  mutable uint16_t presentationKinds_ = 0;
  // The last local transform and the position, turn and scale it was made from, bit for bit:
  // hit testing and moves ask for it far more often than a node moves.
  mutable Affine localCache_;
  mutable uint32_t localKey_[5] = {};
  mutable bool localCached_ = false;
  // Whether nothing in the subtree can take a tap, as found at a blocker version (0: not known).
  mutable uint64_t tapFreeAt_ = 0;
  mutable bool tapFree_ = false;
  static inline std::atomic<uint64_t> blockerVersion_{1};
  // Its children or components changed: neither it nor any node above it knows its subtree now.
  void ShapeChanged() {
    for (Node* n = this; n; n = n->parent_) n->tapFreeAt_ = 0;
  }
};

}  // namespace tav
