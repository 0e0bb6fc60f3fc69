// The arrangement of the screens for the shape of the screen, the die-choice card's place round its
// token, and the offered tokens' values kept apart. See ScreenLayout.h.
#include "app/scene/ScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/art/Painter.h"
#include "app/scene/SceneContext.h"
#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceOption.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"

using tav::Node;
using tav::Vector2;
using tav::Vector3;

namespace {

constexpr Vector2 kPortrait{tav::Scene::kReferenceWidth, tav::Scene::kReferenceHeight};
constexpr float kBoardSize = 2 * art::kBoardHalf;
// A side's pieces in its own units (board units at the portrait view, 80 pixels each), and in the
// plate's canvas pixels: the plate, the gap to its turn arrow and the arrow.
constexpr float kUnitPixels = 80;
constexpr float kPlateWidth = 138, kArrowGap = 6, kArrowSize = 46;

// A rectangle in reference pixels (x right, y down).
struct Box {
  float x0, y0, x1, y1;
  static Box Around(Vector2 c, Vector2 size) {
    return {c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2};
  }
  bool Meets(const Box& o, float gap = 0) const {
    return x0 < o.x1 + gap && o.x0 < x1 + gap && y0 < o.y1 + gap && o.y0 < y1 + gap;
  }
  bool Holds(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
  bool Inside(Vector2 screen, float margin) const {
    return x0 >= margin && y0 >= margin && x1 <= screen.x - margin && y1 <= screen.y - margin;
  }
  Box Joined(const Box& o) const {
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
  }
};

// Where a node's item of the given local size shows on the screen (unturned nodes).
Box ScreenBox(const tav::Scene& scene, const Node* n, Vector2 size) {
  const tav::Affine m = scene.ScreenTransform(n);
  return Box::Around(m.Apply(0, 0), {size.x * m.ScaleX(), size.y * m.ScaleY()});
}

const tav::Canvas* ScreenCanvasOf(const Node* n) {
  for (; n; n = n->Parent())
    if (auto* c = n->GetComponent<tav::Canvas>()) return c->screenSpace ? c : nullptr;
  return nullptr;
}

// Measures a node's position from an anchor of its canvas instead of the canvas's centre, so that
// it keeps its place on the portrait screen and follows that edge or corner on any other.
void AnchorTo(Node* n, Vector2 anchor) {
  if (!n) return;
  auto* r = n->GetComponent<tav::RectAnchor>();
  if (!r) r = n->AddComponent<tav::RectAnchor>();
  n->localPosition.x -= (anchor.x - r->anchor.x) * kPortrait.x;
  n->localPosition.y -= (anchor.y - r->anchor.y) * kPortrait.y;
  r->anchor = anchor;
}

void CollectCovers(Node* n, const tav::Canvas* canvas, std::vector<ScreenLayout::Cover>& out) {
  if (auto* c = n->GetComponent<tav::Canvas>()) canvas = c->screenSpace ? c : nullptr;
  if (canvas) {
    for (auto& comp : n->Components()) {
      Vector2* size = nullptr;
      if (auto* s = dynamic_cast<tav::Sprite*>(comp.get())) size = &s->size;
      if (auto* b = dynamic_cast<tav::Button*>(comp.get())) size = &b->size;
      if (auto* e = dynamic_cast<tav::ParticleEffect*>(comp.get())) size = &e->size;
      if (size && *size == kPortrait) out.push_back({n, canvas, size});
    }
  }
  for (auto& ch : n->Children()) CollectCovers(ch.get(), canvas, out);
}

}  // namespace

void ScreenLayout::Kept::Keep(Node* n) {
  node = n;
  if (!n) return;
  position = n->localPosition;
  scale = n->localScale;
  turn = n->localTurn;
}

void ScreenLayout::Kept::Restore() const {
  if (!node) return;
  node->localPosition = position;
  node->localScale = scale;
  node->localTurn = turn;
}

void ScreenLayout::OnEnabled() {
  GetScene().ListenToScreen(this, [this] { Apply(); });
  Apply();
}

void ScreenLayout::OnDisabled() { GetScene().StopListeningToScreen(this); }

void ScreenLayout::Apply() {
  tav::Scene& scene = GetScene();
  const Vector2 screen = scene.ScreenSize();
  for (const Side& s : sides) {
    s.side.Restore();
    s.profile.Restore();
    s.dices.Restore();
    s.arrow.Restore();
  }
  choiceCanvas.Restore();
  winnerPanel.Restore();
  message.Restore();
  hintButton.Restore();
  if (message.node)
    if (auto* l = message.node->GetComponent<tav::TextLabel>()) l->size = messageSize;
  scene.pixelsPerUnit = viewPixelsPerUnit;
  scene.viewOrigin = viewOrigin;
  if (screen.x > screen.y) Landscape(screen);
  FitCovers();
  // An open die-choice card finds its place again on the new screen.
  if (Node* option = choiceCanvas.node ? choiceCanvas.node->Parent() : nullptr; option && option->ActiveInHierarchy())
    if (auto* card = option->GetComponent<ChoiceCardPlacement>()) card->Place();
  ++scene.changeCounter;
}

void ScreenLayout::Landscape(Vector2 screen) {
  tav::Scene& scene = GetScene();
  using M = LandscapeMetrics;
  // The board as tall as the screen allows, leaving each column its least width.
  const float ppu = std::min((screen.y - 2 * M::kBoardMargin) / kBoardSize, (screen.x - 2 * M::kColumnMin) / kBoardSize);
  scene.pixelsPerUnit = ppu;
  scene.viewOrigin = {screen.x / 2, screen.y / 2};

  // The columns, in board units from the board's centre; a side's own units are scaled so that its
  // pieces look as on the portrait screen, a little larger.
  const float k = M::kLook * kUnitPixels / ppu;
  const float px = M::kLook * kUnitPixels;  // reference pixels per unit of a side
  const float inner = art::kBoardHalf + M::kColumnGap / ppu, outer = (screen.x / 2 - M::kEdgeGap) / ppu;
  const float centre = (inner + outer) / 2;
  // The plate and its arrow are centred together, the plate toward the board.
  const float plateShift = (kArrowGap + kArrowSize) / 2 / kUnitPixels * k;
  const float plateY = std::min(screen.y / 2 - M::kPlateFromTop, art::kBoardHalf * ppu - M::kPlateInsideBoard);
  for (const Side& s : sides) {
    if (!s.side.node) continue;
    const bool left = s.seat == 0 || s.seat == 3, upper = s.seat == 2 || s.seat == 3;
    const float out = left ? -1.f : 1.f, up = upper ? 1.f : -1.f;
    s.side.node->localPosition = {out * (centre - plateShift), up * (plateY - 0.5f * px) / ppu, 0};
    s.side.node->localScale = {k, k, k};
    if (s.profile.node) s.profile.node->localPosition = {0, up * 0.5f, 0};
    if (s.dices.node) s.dices.node->localPosition = {0, -up * 0.45f, 0};
    if (s.arrow.node) {
      // On the plate's outer side, pointing at the name.
      s.arrow.node->localPosition = {out * (kPlateWidth / 2 + kArrowGap + kArrowSize / 2), 0, 0};
      s.arrow.node->localTurn = left ? 0.f : 180.f;
    }
  }
  if (choiceCanvas.node) choiceCanvas.node->localScale = {k, k, k};
  // The winner board's card was centred on the board of the portrait screen; here the board is
  // at the screen's centre.
  if (winnerPanel.node) winnerPanel.node->localPosition.y -= kPortrait.y / 2 - viewOrigin.y;
  // The message line in the middle of the left column, between the two sides' dice.
  if (message.node)
    if (const tav::Canvas* canvas = ScreenCanvasOf(message.node)) {
      const float kc = scene.CanvasScale(*canvas);
      message.node->localPosition = {-centre * ppu / kc, -scene.CanvasSize(*canvas).y / 2, 0};
      if (auto* l = message.node->GetComponent<tav::TextLabel>())
        l->size.x = std::min(messageSize.x, (outer - inner) * ppu / kc - 10);
    }
  // The hint button at the foot of the left column, under the lower side's plate.
  if (hintButton.node)
    if (const tav::Canvas* canvas = ScreenCanvasOf(hintButton.node))
      hintButton.node->localPosition.x = -(centre - plateShift) * ppu / scene.CanvasScale(*canvas);
}

void ScreenLayout::FitCovers() {
  const tav::Scene& scene = GetScene();
  for (const Cover& c : covers) {
    // The screen round the cover's centre: as large as the canvas, more where the cover does not
    // stand at the canvas's centre.
    Vector2 offset{};
    for (const Node* n = c.node; n && !n->GetComponent<tav::Canvas>(); n = n->Parent()) {
      offset.x += n->localPosition.x;
      offset.y += n->localPosition.y;
    }
    const Vector2 rect = scene.CanvasSize(*c.canvas);
    *c.size = {rect.x + 2 * std::fabs(offset.x), rect.y + 2 * std::fabs(offset.y)};
  }
}

// --- The die-choice card ---

void ChoiceCardPlacement::Place() {
  GamePlayManager* gm = GamePlayManager::instance;
  Node* canvas = node->FindChild("Canvas");
  Node* box = canvas ? canvas->FindChild("Panel") : nullptr;
  Node* close = canvas ? canvas->FindChild("Button") : nullptr;
  auto* card = box ? box->GetComponent<tav::Sprite>() : nullptr;
  if (!gm || !card) return;
  const tav::Scene& scene = GetScene();
  const auto* option = node->GetComponent<DiceOption>();

  // The token the panel was opened for: an offered token of the side to move, where the panel stands.
  const int32_t side = GamePlayManager::TURN_INDEX;
  TokenController* token = nullptr;
  for (int32_t t = 0; t < 4 && !token; ++t)
    if (TokenController* tc = gm->Token(side, t); tc && tc->isEligibleToRoted && tc->node->Parent()) {
      const Vector3 at = tc->node->Parent()->localPosition;
      if (std::fabs(at.x - node->localPosition.x) < 1e-3f && std::fabs(at.y - node->localPosition.y) < 1e-3f)
        token = tc;
    }

  // The squares the token would move over, the two it could end on counting most.
  struct Mark {
    Vector2 at;
    float weight;
  };
  std::vector<Mark> marks;
  Vector2 tokenAt = scene.ScreenCentre(node);
  float tokenRadius = 0.25f * scene.pixelsPerUnit;
  if (token) {
    tokenAt = scene.ScreenCentre(token->node);
    tokenRadius = 0.5f * scene.ScreenTransform(token->node).ScaleX();
    auto* pc = gm->playPlayerOnBoard[static_cast<size_t>(side)]->GetComponent<PlayerController>();
    const tav::Affine squares = scene.ScreenTransform(token->node->Parent()->Parent());
    const int32_t one = option ? option->diceOneInt : 0, two = option ? option->diceTwoInt : 0;
    for (int32_t step = 1; pc && step <= std::max(one, two); ++step) {
      const int32_t local = token->tokenLocalIndex + step;
      if (token->tokenLocalIndex < 0 || local > GamePlayManager::LAST_TOKEN_HOME_POSITION) break;
      const Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(pc->myGlobalPath[static_cast<size_t>(local)])];
      marks.push_back({squares.Apply(p.x, p.y), step == one || step == two ? 8.f : 1.f});
    }
    for (int32_t t = 0; t < 4; ++t)
      if (TokenController* other = gm->Token(side, t); other && other != token && other->isEligibleToRoted)
        marks.push_back({scene.ScreenCentre(other->node), 3.f});
  }

  // The close button rides on the card's upper right corner.
  auto placeClose = [&] {
    if (!close) return;
    auto* b = close->GetComponent<tav::Button>();
    const float d = b ? b->size.x : 0;
    close->localPosition = {box->localPosition.x + card->size.x / 2 - d * 0.3f,
                            box->localPosition.y + card->size.y / 2 - d * 0.3f, 0};
  };
  auto cardBox = [&] {
    Box b = ScreenBox(scene, box, card->size);
    if (close)
      if (auto* cb = close->GetComponent<tav::Button>()) b = b.Joined(ScreenBox(scene, close, cb->size));
    return b;
  };

  // Candidates in the panel's own units: above and below the token, centred on it or leaning to
  // either side, and beside it when the card is not shifted sideways (beside a shifted card would
  // cover the token). Each is slid back onto the screen where it would stand off an edge.
  const float unitPx = scene.ScreenTransform(node).ScaleX();
  placeClose();
  canvas->localPosition = {0, 0, 0};
  const Box base = cardBox();
  const Vector2 half{(base.x1 - base.x0) / 2, (base.y1 - base.y0) / 2};
  const float gap = 0.12f * unitPx;
  const float upDown = (tokenRadius + gap + half.y) / unitPx, aside = (tokenRadius + gap + half.x) / unitPx;
  const float lean = 0.7f * half.x / unitPx;
  std::vector<Vector3> candidates;
  for (float y : {upDown, -upDown})
    for (float x : {0.f, lean, -lean}) candidates.push_back({x, y, 0});
  if (std::fabs(box->localPosition.x) < 1e-3f) {
    candidates.push_back({aside, 0, 0});
    candidates.push_back({-aside, 0, 0});
  }
  const Vector2 screen = scene.ScreenSize();
  constexpr float kEdge = 4;
  float best = 1e30f;
  Vector3 chosen = candidates.front();
  for (Vector3 c : candidates) {
    canvas->localPosition = c;
    Box b = cardBox();
    const float dx = std::max(0.f, kEdge - b.x0) - std::max(0.f, b.x1 - (screen.x - kEdge));
    const float dy = std::max(0.f, kEdge - b.y0) - std::max(0.f, b.y1 - (screen.y - kEdge));
    if (dx != 0 || dy != 0) {
      c = c + Vector3{dx / unitPx, -dy / unitPx, 0};
      canvas->localPosition = c;
      b = cardBox();
    }
    float cost = 0;
    if (!b.Inside(screen, 1)) cost += 1000;
    if (b.Meets(Box::Around(tokenAt, {2 * tokenRadius, 2 * tokenRadius}))) cost += 500;
    const Box hidden{b.x0 - 0.15f * unitPx, b.y0 - 0.15f * unitPx, b.x1 + 0.15f * unitPx, b.y1 + 0.15f * unitPx};
    for (const Mark& m : marks)
      if (hidden.Holds(m.at)) cost += m.weight;
    if (cost < best) {
      best = cost;
      chosen = c;
    }
  }
  canvas->localPosition = chosen;
}

// --- Values on offered tokens ---

void OfferLabelLayout::Arrange() {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;
  const tav::Scene& scene = GetScene();
  const Vector2 screen = scene.ScreenSize();
  std::vector<Box> placed;
  for (int32_t side = 0; side < static_cast<int32_t>(gm->playPlayerOnBoard.size()); ++side)
    for (int32_t t = 0; t < 4; ++t) {
      TokenController* tc = gm->Token(side, t);
      if (!tc || !tc->DiceText || tc->DiceText->text.empty() || !tc->node->ActiveInHierarchy()) continue;
      tav::TextLabel* label = tc->DiceText;
      Node* text = label->node;
      // The same size of writing on a token of any size.
      const float tokenScale = std::max(0.05f, tc->node->localScale.x);
      const float keep = 0.4f / tokenScale;
      text->localScale = {keep, keep, 1};
      // The box the text fills: digits and commas of the bold face, with room for the dark rim.
      float ems = 0.3f;
      for (char ch : label->text) ems += ch == ',' ? 0.4f : 0.7f;
      label->size = {ems * label->fontSize, 1.25f * label->fontSize};

      const tav::Affine onToken = scene.ScreenTransform(tc->node);
      const Vector2 at = onToken.Apply(0, 0);
      const float radius = 0.5f * onToken.ScaleX();
      text->localPosition = {0, 0, 0};
      const Box here = ScreenBox(scene, text, label->size);
      const Vector2 half{(here.x1 - here.x0) / 2, (here.y1 - here.y0) / 2};
      // On the token, then ever further round it: above, below, right, left and the corners.
      Vector2 chosen{0, 0};
      bool found = false;
      for (int ring = 0; ring < 6 && !found; ++ring) {
        // How far the box's near edge stands from the token's centre.
        const float d = radius * (0.5f + 0.7f * static_cast<float>(ring - 1));
        const float c = 0.7f * d;
        const Vector2 offsets[8] = {{0, -(d + half.y)},        {0, d + half.y},          {d + half.x, 0},
                                    {-(d + half.x), 0},        {c + half.x, -(c + half.y)}, {-(c + half.x), -(c + half.y)},
                                    {c + half.x, c + half.y},  {-(c + half.x), c + half.y}};
        for (int k = 0; k < (ring == 0 ? 1 : 8) && !found; ++k) {
          const Vector2 off = ring == 0 ? Vector2{0, 0} : offsets[k];
          const Box b = Box::Around({at.x + off.x, at.y + off.y}, {2 * half.x, 2 * half.y});
          if (!b.Inside(screen, 0)) continue;
          bool clear = true;
          for (const Box& o : placed) clear = clear && !b.Meets(o, 1);
          if (clear) {
            chosen = off;
            found = true;
          }
        }
      }
      // Back from screen pixels to the token's own units (y up).
      const float perUnit = onToken.ScaleX();
      text->localPosition = {chosen.x / perUnit, -chosen.y / perUnit, 0};
      placed.push_back(ScreenBox(scene, text, label->size));
    }
}

// --- Builder ---

void BuildScreenLayout(SceneContext& ctx) {
  tav::Scene& scene = ctx.scene;
  scene.shapes.landscape = {LandscapeMetrics::kMinWidth, LandscapeMetrics::kHeight};
  auto* layout = ctx.managers->AddComponent<ScreenLayout>();
  layout->viewPixelsPerUnit = scene.pixelsPerUnit;
  layout->viewOrigin = scene.viewOrigin;

  auto* gm = ctx.managers->GetComponent<GamePlayManager>();
  for (size_t i = 0; i < gm->allPlayer.size() && i < layout->sides.size(); ++i) {
    Node* sideNode = gm->allPlayer[i];
    ScreenLayout::Side& s = layout->sides[i];
    s.seat = static_cast<int>(i);
    s.side.Keep(sideNode);
    Node* profile = sideNode->FindChild("Profile");
    s.profile.Keep(profile);
    s.dices.Keep(sideNode->FindChild("Dices"));
    s.arrow.Keep(profile ? profile->FindChild("Arrow_Turn_Indicator") : nullptr);
  }
  if (Node* option = gm->choiceDiceInMove) {
    layout->choiceCanvas.Keep(option->FindChild("Canvas"));
    option->AddComponent<ChoiceCardPlacement>();
  }
  if (ctx.boardParent) ctx.boardParent->AddComponent<OfferLabelLayout>();

  // The match screen's corner buttons and the settings strip keep to their corners.
  if (Node* canvas = ctx.gamePlay ? ctx.gamePlay->FindChild("Game_Play_Canvas") : nullptr) {
    AnchorTo(canvas->FindChild("Back_Button"), {-0.5f, 0.5f});
    AnchorTo(canvas->FindChild("SettingButton"), {0.5f, 0.5f});
    AnchorTo(canvas->FindChild("Setting_Game_Play"), {0.5f, 0.5f});
    Node* message = canvas->FindChild("DiseAdd_Text");
    AnchorTo(message, {0, 0.5f});
    layout->message.Keep(message);
    // The hint button keeps to the foot of the screen.
    Node* hint = canvas->FindChild("Hint_Button");
    AnchorTo(hint, {0, -0.5f});
    layout->hintButton.Keep(hint);
    if (auto* l = message ? message->GetComponent<tav::TextLabel>() : nullptr) layout->messageSize = l->size;
  }
  if (ctx.uiCanvas) layout->winnerPanel.Keep(ctx.uiCanvas->FindChild("Winner_Panel"));

  for (auto& ch : ctx.root->Children())
    if (ch.get() != ctx.templates) CollectCovers(ch.get(), nullptr, layout->covers);
}
