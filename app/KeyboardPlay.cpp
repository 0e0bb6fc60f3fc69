// Keyboard play and the scripted person's next tap, shared by the desktop and the browser.
#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/MainLoop.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"

using tav::Node;

namespace {

bool Uncovered(const tav::Scene& scene, const Node* n) { return scene.HitTest(scene.ScreenCentre(n)) == n; }

bool IsTokenTap(const Node* n) { return n->GetComponent<TokenController>() != nullptr; }

bool IsDieButton(const Node* n) {
  const GamePlayManager* g = GamePlayManager::instance;
  if (!g || !g->choiceDiceInMove || !n->GetComponent<tav::Button>()) return false;
  const Node* panel = g->choiceDiceInMove->Find("Canvas/Panel");
  for (const Node* p = n->Parent(); p; p = p->Parent())
    if (p == panel) return true;
  return false;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool TextUnder(const Node* n, const std::string& word) {
  if (Lower(n->name).find(word) != std::string::npos) return true;
  if (auto* l = n->GetComponent<tav::TextLabel>(); l && Lower(l->text).find(word) != std::string::npos) return true;
  for (auto& c : n->Children())
    if (c->ActiveSelf() && TextUnder(c.get(), word)) return true;
  return false;
}

void CollectButtons(const Node* n, std::vector<const Node*>& out) {
  if (!n->ActiveSelf()) return;
  if (auto* b = n->GetComponent<tav::Button>(); b && b->interactable) out.push_back(n);
  for (auto& c : n->Children()) CollectButtons(c.get(), out);
}

}  // namespace

std::vector<Node*> KeyboardPlay::Focusables() const {
  std::vector<Node*> all;
  for (const tav::DrawItem& it : scene_.DrawList()) {
    bool tappable = false;
    if (auto* b = dynamic_cast<tav::Button*>(it.component)) tappable = b->interactable;
    if (auto* t = dynamic_cast<tav::TapArea*>(it.component)) tappable = t->enabled;
    if (tappable && std::find(all.begin(), all.end(), it.node) == all.end() && Uncovered(scene_, it.node))
      all.push_back(it.node);
  }
  // In a match with a choice open, only the offered tokens and die buttons take part.
  std::vector<Node*> choice;
  for (Node* n : all)
    if (IsTokenTap(n) || IsDieButton(n)) choice.push_back(n);
  std::vector<Node*>& use = choice.empty() ? all : choice;
  std::stable_sort(use.begin(), use.end(), [&](Node* a, Node* b) {
    const tav::Vector2 pa = scene_.ScreenCentre(a), pb = scene_.ScreenCentre(b);
    if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
    return pa.x < pb.x;
  });
  return use;
}

const Node* KeyboardPlay::KeyFocus() const {
  // Asked every frame: one pass over what is drawn tells whether the marked item still takes taps
  // (nodes may have gone; the pointer is only compared, never followed, until it is found).
  if (!keyFocus_) return nullptr;
  for (const tav::DrawItem& it : scene_.DrawList()) {
    if (it.node != keyFocus_) continue;
    if (auto* b = dynamic_cast<tav::Button*>(it.component); b && b->interactable) return it.node;
    if (auto* t = dynamic_cast<tav::TapArea*>(it.component); t && t->enabled) return it.node;
  }
  return nullptr;
}

bool KeyboardPlay::OnPlayKey(tav::PlayKey key) {
  const std::vector<Node*> items = Focusables();
  using tav::PlayKey;
  if (key == PlayKey::Space) {
    for (Node* n : items) {
      auto* t = n->GetComponent<tav::TapArea>();
      if (t && t->enabled && n->name == "Dices") {
        scene_.Tap(n);
        return true;
      }
    }
    return false;
  }
  if (key == PlayKey::Enter) {
    const Node* f = KeyFocus();
    if (!f) return false;
    scene_.Tap(f);
    keyFocus_ = nullptr;
    return true;
  }
  if (items.empty()) {
    keyFocus_ = nullptr;
    return false;
  }
  auto it = std::find(items.begin(), items.end(), KeyFocus());
  int i = it == items.end() ? -1 : static_cast<int>(it - items.begin());
  const int n = static_cast<int>(items.size());
  if (key == PlayKey::Tab)
    i = (i + 1) % n;
  else
    i = i < 0 ? n - 1 : (i - 1 + n) % n;
  keyFocus_ = items[static_cast<size_t>(i)];
  ++scene_.changeCounter;
  return true;
}

bool SelfAnimating(const tav::Scene& scene, const tav::MainLoop& loop) {
  if (const GamePlayManager* g = GamePlayManager::instance) {
    for (Node* side : g->playPlayerOnBoard) {
      auto* pc = side ? side->GetComponent<PlayerController>() : nullptr;
      if (!pc) continue;
      for (Node* tok : pc->playerTokenList) {
        if (!tok || tok->IsDestroyed() || tok->ChildCount() == 0) continue;
        auto* tc = tok->Child(0)->GetComponent<TokenController>();
        if (tc && tc->isEligibleToRoted && tok->ActiveInHierarchy()) return true;
      }
    }
  }
  const double now = loop.Now();
  for (const tav::DrawItem& it : scene.DrawList())
    if (auto* e = dynamic_cast<tav::ParticleEffect*>(it.component))
      if (e->IsPlaying() && (e->loop || now - e->StartedAt() < e->duration * 1.7)) return true;
  return false;
}

const Node* FindButton(const Node* under, const std::vector<std::string>& words) {
  if (!under || !under->ActiveInHierarchy()) return nullptr;
  std::vector<const Node*> buttons;
  CollectButtons(under, buttons);
  for (const std::string& w : words)
    for (const Node* b : buttons)
      if (TextUnder(b, Lower(w))) return b;
  return nullptr;
}

const Node* NextPersonTap() {
  GamePlayManager* g = GamePlayManager::instance;
  if (!g) return nullptr;
  // A die button of an open die-choice panel.
  if (g->choiceDiceInMove && g->choiceDiceInMove->ActiveInHierarchy()) {
    if (Node* panel = g->choiceDiceInMove->Find("Canvas/Panel")) {
      std::vector<const Node*> buttons;
      CollectButtons(panel, buttons);
      if (!buttons.empty()) return buttons.front();
    }
  }
  // The first offered token.
  for (Node* side : g->playPlayerOnBoard) {
    auto* pc = side ? side->GetComponent<PlayerController>() : nullptr;
    if (!pc) continue;
    for (Node* tok : pc->playerTokenList) {
      if (!tok || tok->ChildCount() == 0) continue;
      Node* sprites = tok->Child(0);
      auto* tc = sprites->GetComponent<TokenController>();
      auto* tap = sprites->GetComponent<tav::TapArea>();
      if (tc && tc->isEligibleToRoted && tap && tap->enabled) return sprites;
    }
  }
  // The dice of a side that may roll.
  for (Node* side : g->playPlayerOnBoard) {
    Node* dices = side ? side->FindChild("Dices") : nullptr;
    auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
    if (tap && tap->enabled && dices->ActiveInHierarchy()) return dices;
  }
  return nullptr;
}
