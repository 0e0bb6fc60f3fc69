// Layout of the grid generator's development scene.
#include "tools/DevGridScene.h"

#include <functional>
#include <string>

#include "platform/Presentation.h"

using tav::Node;

namespace {

// Shows the converter's text and the box count on the label each frame.
class DevGridLabel : public tav::ComponentOf<DevGridLabel> {
 public:
  BoardGread* grid = nullptr;
  // Asks for the per-frame Update call, which this component relies on to notice changes in the
  // grid.
  DevGridLabel() { wantsUpdate = true; }
  void Update(double) override {
    auto* label = node->GetComponent<tav::TextLabel>();
    // grid is assigned only after the component has been added, so it can still be null here.
    if (!label || !grid) return;
    std::string text = "boxes: " + std::to_string(grid->count) + "\n" +
                       (grid->vectorPositionString.empty() ? std::string("(press Convert)") : grid->vectorPositionString);
    // The text is rebuilt on each call, but the label and the scene's change counter are touched
    // only when it differs, so an idle grid causes no changes.
    if (text != label->text) {
      label->text = text;
      ++GetScene().changeCounter;
    }
  }
};

Node* AddButton(Node* parent, const std::string& name, const std::string& caption, float x, float y,
                std::function<void()> onClick) {
  Node* b = parent->AddChild(name);
  b->localPosition = {x, y, 0};
  auto* sprite = b->AddComponent<tav::Sprite>();
  sprite->picture = "button";
  sprite->size = {210, 54};
  auto* button = b->AddComponent<tav::Button>();
  // Same size as the sprite, so the clickable area matches the picture; the caption's 190 by 40
  // box is smaller and stays within it.
  button->size = {210, 54};
  button->AddPersistentListener(std::move(onClick));
  Node* t = b->AddChild("Text");
  auto* label = t->AddComponent<tav::TextLabel>();
  label->text = caption;
  label->fontSize = 20;
  label->bold = true;
  label->size = {190, 40};
  return b;
}

}  // namespace

DevGridNodes BuildDevGridScene(tav::Scene& scene) {
  DevGridNodes out;
  Node* root = scene.Root();
  Node* bg = root->AddChild("Background");
  auto* bgs = bg->AddComponent<tav::Sprite>();
  bgs->picture = "menu_background";
  bgs->layer = "Background";
  bgs->size = {6.f, 10.7f};
  bg->localPosition = {0, -0.34f, 0};

  // Kept under Templates() instead of the root, as it is only a source for NewBox to copy. At 0.5
  // wide, boxes 0.573 apart leave a gap of 0.073.
  Node* templ = scene.Templates()->AddChild("Box");
  auto* boxSprite = templ->AddComponent<tav::Sprite>();
  boxSprite->picture = "box";
  boxSprite->size = {0.5f, 0.5f};
  boxSprite->layer = "Board";

  out.boardParent = root->AddChild("BoardParent");
  // Nine markers along the bottom row of the grid, hand-picked for the converter.
  Node* markers = root->AddChild("Markers");
  std::vector<Node*> picked;
  float x = -2.3f;
  // x grows by the same repeated float addition as in GenarateGreed, so the converter prints the
  // stored column values, odd middle one included; computing -2.3f + i * 0.573f could round
  // differently.
  for (int i = 0; i < 9; ++i, x += 0.573f) {
    Node* m = markers->AddChild("Marker_" + std::to_string(i));
    m->localPosition = {x, -2.3f, 0};
    picked.push_back(m);
  }
  out.token = root->AddChild("Token");
  // Starts on the first path point, so the first leg of the first walk covers no distance.
  out.token->localPosition = {BoardGread::kPathColumns[0], BoardGread::kPathRows[0], 0};
  auto* ts = out.token->AddComponent<tav::Sprite>();
  ts->picture = "token_0";
  ts->size = {0.5f, 0.5f};
  ts->layer = "Player";

  Node* holder = root->AddChild("BoardGread");
  out.grid = holder->AddComponent<BoardGread>();
  // NewBox makes nothing without the template, so these links must be set before a button is
  // pressed.
  out.grid->boxTemplate = templ;
  out.grid->boardParent = out.boardParent;
  out.grid->token = out.token;
  out.grid->globalPosition2 = picked;

  out.canvas = root->AddChild("DevCanvas");
  out.canvas->AddComponent<tav::Canvas>();
  Node* text = out.canvas->AddChild("Text");
  text->localPosition = {0, 330, 0};
  auto* label = text->AddComponent<tav::TextLabel>();
  label->fontSize = 13;
  // The converter writes one long line with no breaks, so the label has to wrap it.
  label->wrap = true;
  label->size = {460, 180};
  label->align = tav::TextAlign::Left;
  // Must sit on the same node as the TextLabel, because Update looks the label up on its own node.
  auto* lc = text->AddComponent<DevGridLabel>();
  lc->grid = out.grid;
  out.text = text;

  // The lambdas copy this pointer; capturing out by reference would leave them with a dead local
  // once the function returns.
  BoardGread* g = out.grid;
  // Buttons are 210 by 54, so centres 224 apart across and 68 apart down leave a gap of 14 both
  // ways.
  AddButton(out.canvas, "Grid", "Grid", -112, -262, [g] { g->GenarateGreed(); });
  AddButton(out.canvas, "Convert", "Convert", 112, -262, [g] { g->ConvartString(); });
  AddButton(out.canvas, "DrawPath", "Draw path", -112, -330, [g] { g->ClickDrowBorad(); });
  AddButton(out.canvas, "WalkToken", "Walk token", 112, -330, [g] { g->ClickMoveToken(); });
  return out;
}
