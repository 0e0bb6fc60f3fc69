// Keyboard play and the simulated person's next tap, shared by the desktop and the browser.
#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/sim/SimPerson.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/MainLoop.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "shell/UiManager.h"

using tav::Node;

namespace {

bool Uncovered(const tav::Scene& scene, const Node* n) { return scene.HitTest(scene.ScreenCentre(n)) == n; }

// An item that takes a tap as it stands: an interactable button or text input, an enabled tap area.
bool TakesTaps(const tav::Component* c) {
  if (auto* b = dynamic_cast<const tav::Button*>(c)) return b->interactable;
  if (auto* t = dynamic_cast<const tav::TapArea*>(c)) return t->enabled;
  if (auto* in = dynamic_cast<const tav::TextInput*>(c)) return in->interactable;
  return false;
}

bool IsUnder(const Node* n, const Node* ancestor) {
  for (; n; n = n->Parent())
    if (n == ancestor) return true;
  return false;
}

const Node* CanvasOf(const Node* n) {
  for (; n; n = n->Parent())
    if (n->GetComponent<tav::Canvas>()) return n;
  return nullptr;
}

// Reading order: top to bottom, then left to right within a row.
void SortReading(const tav::Scene& scene, std::vector<Node*>& nodes) {
  std::stable_sort(nodes.begin(), nodes.end(), [&](Node* a, Node* b) {
    const tav::Vector2 pa = scene.ScreenCentre(a), pb = scene.ScreenCentre(b);
    if (std::fabs(pa.y - pb.y) > 12) return pa.y < pb.y;
    return pa.x < pb.x;
  });
}

// Everything that takes a tap now (shown, enabled, on top at its centre), in reading order.
std::vector<Node*> Tappables(const tav::Scene& scene) {
  std::vector<Node*> all;
  for (const tav::DrawItem& it : scene.DrawList())
    if (TakesTaps(it.component) && std::find(all.begin(), all.end(), it.node) == all.end() && Uncovered(scene, it.node))
      all.push_back(it.node);
  SortReading(scene, all);
  return all;
}

enum class Reach { Gone, Covered, Takes };

// Whether a node that may have gone still takes a tap; it is followed only once found among what
// is drawn. A covered node tells what lies over it.
Reach ReachOf(const tav::Scene& scene, const Node* n, Node*& over) {
  over = nullptr;
  if (!n) return Reach::Gone;
  bool shown = false;
  for (const tav::DrawItem& it : scene.DrawList())
    if (it.node == n && TakesTaps(it.component)) {
      shown = true;
      break;
    }
  if (!shown) return Reach::Gone;
  over = scene.HitTest(scene.ScreenCentre(n));
  if (over == n) return Reach::Takes;
  return over ? Reach::Covered : Reach::Gone;
}

// The first button of what came over a framed item: among what takes part now, then among all
// that takes taps, the first under the covering node, else under its parents up to its canvas (a
// dialog or panel of its own), else anywhere.
Node* FirstOver(const tav::Scene& scene, const std::vector<Node*>& focusables, const Node* over) {
  const Node* canvas = CanvasOf(over);
  const std::vector<Node*> all = Tappables(scene);
  for (const std::vector<Node*>* list : {&focusables, &all})
    for (const Node* a = over; a; a = a->Parent()) {
      for (Node* n : *list)
        if (IsUnder(n, a)) return n;
      if (a == canvas) break;
    }
  return all.empty() ? nullptr : all.front();
}

bool IsTokenTap(const Node* n) { return n->GetComponent<TokenController>() != nullptr; }

bool IsHintButton(const Node* n) { return MoveHint::instance && n == MoveHint::instance->button; }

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
  std::vector<Node*> all = Tappables(scene_);
  // In a match with a choice open, only the offered tokens, die buttons and the hint button take part.
  std::vector<Node*> choice;
  bool moves = false;
  for (Node* n : all)
    if (IsTokenTap(n) || IsDieButton(n)) {
      choice.push_back(n);
      moves = true;
    } else if (IsHintButton(n)) {
      choice.push_back(n);
    }
  return moves ? choice : all;
}

const Node* KeyboardPlay::KeyFocus() {
  // While a name is typed Enter ends the typing, so no frame suggests it taps something.
  if (scene_.FocusedInput()) {
    keyFocus_ = coveredFocus_ = nullptr;
    return nullptr;
  }
  // At most: back to the item a dialog came over, which another dialog covers, to its first button.
  for (int step = 0; step < 4 && keyFocus_; ++step) {
    Node* over = nullptr;
    switch (ReachOf(scene_, keyFocus_, over)) {
      case Reach::Takes:
        return keyFocus_;
      case Reach::Covered:
        if (!coveredFocus_) coveredFocus_ = keyFocus_;
        keyFocus_ = FirstOver(scene_, Focusables(), over);
        if (!keyFocus_) coveredFocus_ = nullptr;
        ++scene_.changeCounter;
        break;
      case Reach::Gone:
        keyFocus_ = coveredFocus_;
        coveredFocus_ = nullptr;
        ++scene_.changeCounter;
        break;
    }
  }
  keyFocus_ = coveredFocus_ = nullptr;
  return nullptr;
}

bool KeyboardPlay::OnTypingKey(tav::PlayKey key) {
  using tav::PlayKey;
  Node* field = scene_.FocusedInput()->node;
  ++scene_.changeCounter;
  if (key == PlayKey::EndTyping) {
    // The frame stays on the field: Enter types on in it, a second Escape is the back key.
    scene_.Focus(nullptr);
    keyFocus_ = field;
    return true;
  }
  if (key != PlayKey::Enter && key != PlayKey::Tab && key != PlayKey::ShiftTab) return false;
  const std::vector<Node*> all = Tappables(scene_);
  std::vector<Node*> fields;
  for (Node* n : all)
    if (n->GetComponent<tav::TextInput>()) fields.push_back(n);
  const auto at = std::find(fields.begin(), fields.end(), field);
  const int n = static_cast<int>(fields.size());
  const int i = at == fields.end() ? -1 : static_cast<int>(at - fields.begin());
  if (key == PlayKey::Enter) {
    if (i >= 0 && i + 1 < n) {
      scene_.Focus(fields[static_cast<size_t>(i + 1)]->GetComponent<tav::TextInput>());
      return true;
    }
    // After the last name the typing ends and the frame goes to what follows it (the start button).
    scene_.Focus(nullptr);
    const auto self = std::find(all.begin(), all.end(), field);
    keyFocus_ = self != all.end() && self + 1 != all.end() ? *(self + 1) : nullptr;
    return true;
  }
  if (n == 0) return true;
  const int next = key == PlayKey::Tab ? (i + 1) % n : (i <= 0 ? n - 1 : i - 1);
  scene_.Focus(fields[static_cast<size_t>(next)]->GetComponent<tav::TextInput>());
  return true;
}

bool KeyboardPlay::OnPlayKey(tav::PlayKey key) {
  if (scene_.FocusedInput()) return OnTypingKey(key);
  const Node* framed = KeyFocus();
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
    if (!framed) return false;
    scene_.Tap(framed);
    keyFocus_ = coveredFocus_ = nullptr;
    // The hint frames a move: the keyboard frame goes there too, so that Enter plays it.
    if (IsHintButton(framed)) keyFocus_ = MoveHint::instance->Target();
    return true;
  }
  if (key == PlayKey::EndTyping) return false;
  if (items.empty()) {
    keyFocus_ = coveredFocus_ = nullptr;
    return false;
  }
  auto it = std::find(items.begin(), items.end(), framed);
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

Node* NextPersonTap(SimPerson& person) {
  GamePlayManager* g = GamePlayManager::instance;
  UiManager* ui = UiManager::instance;
  if (!g || !ui) return nullptr;
  const int32_t turn = GamePlayManager::TURN_INDEX;
  if (g->IsCpuSide(turn)) return nullptr;  // the computer plays this side
  if (g->choiceDiceInMove && g->choiceDiceInMove->ActiveInHierarchy())
    return g->choiceDiceInMove->Find(person.ChooseDie() == 0 ? "Canvas/Panel/Dice_One" : "Canvas/Panel/Dice_Two");
  std::vector<Node*> offered;
  for (int t = 0; t < 4; ++t)
    if (TokenController* tc = g->Token(turn, t))
      if (auto* tap = tc->Tap(); tc->isEligibleToRoted && tap && tap->enabled) offered.push_back(tc->node);
  if (!offered.empty()) return offered[static_cast<size_t>(person.ChooseToken(static_cast<int>(offered.size())))];
  if (turn < 0 || static_cast<size_t>(turn) >= g->playPlayerOnBoard.size()) return nullptr;
  Node* dices = g->playPlayerOnBoard[static_cast<size_t>(turn)]->FindChild("Dices");
  auto* tap = dices ? dices->GetComponent<tav::TapArea>() : nullptr;
  return tap && tap->enabled && dices->ActiveInHierarchy() ? dices : nullptr;
}
