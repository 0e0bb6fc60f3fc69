// The draw-list walk that every renderer shares.
#include "platform/DrawWalk.h"

namespace tav {

namespace {

// What could take a tap in place of the item under it: a button, a tap area, an input, a picture
// that swallows taps.
bool TakesTaps(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const TapArea*>(c)) return t->enabled;
  if (dynamic_cast<const TextInput*>(c)) return true;
  if (auto* s = dynamic_cast<const Sprite*>(c)) return s->blocksTaps;
  return false;
}

bool UnderNode(const Node* n, const Node* ancestor) {
  for (; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

// The size the keyboard frame goes around: that of a button, a tap area or an input.
Vector2 FocusSize(const Component* c) {
  Vector2 size{0, 0};
  if (auto* b = dynamic_cast<const Button*>(c)) size = b->size;
  if (auto* t = dynamic_cast<const TapArea*>(c)) size = t->size;
  if (auto* in = dynamic_cast<const TextInput*>(c)) size = in->size;
  return size;
}

// A placeholder shows only while its input is empty. Light text in the board plane (values on
// tokens) gets a dark rim; interface text sits on its own panels.
void DrawLabel(const DrawItem& it, const TextLabel& l, DrawTarget& target) {
  if (it.node->name == "Placeholder" && it.node->Parent()) {
    if (auto* in = it.node->Parent()->GetComponent<TextInput>(); in && !in->text.empty()) return;
  }
  Color c = l.color;
  c.a *= it.opacity;
  bool inCanvas = false;
  for (const Node* n = it.node; n && !inCanvas; n = n->Parent()) inCanvas = n->GetComponent<Canvas>() != nullptr;
  const bool light = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.6f;
  target.DrawText(l.text, it.screen, l.size, l.fontSize, l.bold, l.wrap, AlignIndex(l.align), c, 0, !inCanvas && light);
}

}  // namespace

void WalkDrawList(const std::vector<DrawItem>& list, size_t first, DrawTarget& target, DrawFrame& frame) {
  const Node* keyFocus = frame.info.keyFocus;
  const DrawItem* focusItem = nullptr;
  bool focusDrawn = false;
  const auto drawFocus = [&] { target.DrawFocus(*focusItem, FocusSize(focusItem->component), frame); };
  for (size_t i = first; i < list.size(); ++i) {
    const DrawItem& it = list[i];
    Component* c = it.component;
    if (focusItem && !focusDrawn && TakesTaps(c) && !UnderNode(it.node, keyFocus)) {
      drawFocus();
      focusDrawn = true;
    }
    if (!focusItem && keyFocus && it.node == keyFocus &&
        (dynamic_cast<Button*>(c) || dynamic_cast<TapArea*>(c) || dynamic_cast<TextInput*>(c)))
      focusItem = &it;
    if (dynamic_cast<Sprite*>(c))
      target.DrawSprite(it, frame);
    else if (auto* l = dynamic_cast<TextLabel*>(c))
      DrawLabel(it, *l, target);
    else if (dynamic_cast<TextInput*>(c))
      target.DrawInput(it, frame);
    else if (dynamic_cast<ParticleEffect*>(c))
      target.DrawParticles(it, frame);
  }
  if (focusItem && !focusDrawn) drawFocus();
}

}  // namespace tav
