// Small builders for interface nodes of the app shell: pictures, labels and buttons in reference
// pixels under a screen-space canvas, with the picture names the painter knows.
#pragma once
#include <functional>
#include <string>

#include "app/scene/SceneContext.h"
#include "platform/Node.h"
#include "platform/Presentation.h"

namespace shellui {

inline const tav::Color kInk{0.12f, 0.13f, 0.17f, 1};     // text on light panels
inline const tav::Color kPaper{1, 1, 1, 1};               // text on dark panels and buttons
inline const tav::Color kHint{0.45f, 0.47f, 0.52f, 1};    // placeholder text
inline const tav::Color kGold{1.f, 0.84f, 0.35f, 1};      // titles on dark panels

inline tav::Node* Picture(tav::Node* parent, std::string name, std::string picture, tav::Vector2 size,
                          tav::Vector2 pos = {}, bool blocksTaps = false) {
  tav::Node* n = parent->AddChild(std::move(name));
  n->localPosition = {pos.x, pos.y, 0};
  auto* s = n->AddComponent<tav::Sprite>();
  s->picture = std::move(picture);
  s->size = size;
  s->layer = "UI";
  s->blocksTaps = blocksTaps;
  return n;
}

inline tav::Node* Label(tav::Node* parent, std::string name, std::string text, float fontSize,
                        tav::Vector2 size, tav::Vector2 pos = {}, tav::Color color = kPaper, bool bold = false,
                        bool wrap = false, tav::TextAlign align = tav::TextAlign::Center) {
  tav::Node* n = parent->AddChild(std::move(name));
  n->localPosition = {pos.x, pos.y, 0};
  auto* l = n->AddComponent<tav::TextLabel>();
  l->text = std::move(text);
  l->fontSize = fontSize;
  l->size = size;
  l->color = color;
  l->bold = bold;
  l->wrap = wrap;
  l->align = align;
  return n;
}

// A button: its picture, a tap size equal to the picture, an optional label "Text" and a handler
// bound for the life of the scene.
inline tav::Node* ButtonNode(tav::Node* parent, std::string name, std::string picture, tav::Vector2 size,
                             tav::Vector2 pos, std::string text, std::function<void()> onClick,
                             float fontSize = 22, tav::Color textColor = kPaper) {
  tav::Node* n = Picture(parent, std::move(name), std::move(picture), size, pos);
  auto* b = n->AddComponent<tav::Button>();
  b->size = size;
  if (onClick) b->AddPersistentListener(std::move(onClick));
  if (!text.empty()) Label(n, "Text", std::move(text), fontSize, size, {}, textColor, true);
  return n;
}

// A round icon button.
inline tav::Node* IconButton(tav::Node* parent, std::string name, std::string icon, float diameter,
                             tav::Vector2 pos, std::function<void()> onClick) {
  tav::Node* n = ButtonNode(parent, std::move(name), "button_round", {diameter, diameter}, pos, {},
                            std::move(onClick));
  Picture(n, "Icon", std::move(icon), {diameter * 0.6f, diameter * 0.6f});
  return n;
}

}  // namespace shellui

// The parts of the shell's scene, called by BuildShellScreens in this order.
void BuildShellSelectionScreens(SceneContext& ctx);
void BuildShellMatchCanvas(SceneContext& ctx);
void BuildShellPanels(SceneContext& ctx);
void BuildStatisticsScreen(SceneContext& ctx);  // the statistics screen and its reset's confirmation
