// Small lookups the interface code shares: nodes found by path under a field, shown, hidden or
// scaled, tolerating a missing node (a scene without it simply shows nothing there).
#pragma once
#include <string_view>

#include "platform/Node.h"
#include "platform/Presentation.h"

namespace shellnodes {

inline tav::Node* At(const tav::Node* base, std::string_view path) {
  return base ? base->Find(path) : nullptr;
}

inline void Show(tav::Node* n, bool on) {
  if (n) n->SetActive(on);
}

inline void Show(const tav::Node* base, std::string_view path, bool on) { Show(At(base, path), on); }

inline bool Visible(const tav::Node* n) { return n && n->ActiveSelf(); }

inline bool Visible(const tav::Node* base, std::string_view path) { return Visible(At(base, path)); }

inline void ScaleTo(tav::Node* n, float s) {
  if (n) n->localScale = {s, s, s};
}

inline tav::TextLabel* Label(const tav::Node* base, std::string_view path) {
  tav::Node* n = At(base, path);
  return n ? n->GetComponent<tav::TextLabel>() : nullptr;
}

inline void SetText(const tav::Node* base, std::string_view path, const std::string& text) {
  if (auto* l = Label(base, path)) l->text = text;
}

inline tav::Button* ButtonAt(const tav::Node* base, std::string_view path) {
  tav::Node* n = At(base, path);
  return n ? n->GetComponent<tav::Button>() : nullptr;
}

}  // namespace shellnodes
