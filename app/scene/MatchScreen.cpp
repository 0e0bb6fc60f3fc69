// The match screen: the board plane with the board picture, the four sides (profile and dice at the
// four corners outside the board), the token parents, the wall markers, the die-choice panel and the
// developer tiles, plus the templates of a token, of the tiles and of the celebration effect. Wires
// the rules engine and the setup controller to them.
#include <string>

#include "app/scene/BoardSquares.h"
#include "app/scene/MoveTrail.h"
#include "app/scene/SceneContext.h"
#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "dice/DiceOption.h"
#include "platform/Presentation.h"
#include "rules/GamePlayManager.h"
#include "setup/BoardSetUP.h"
#include "shell/SoundsManager.h"

using tav::Node;

namespace {

// Board units (the board spans about +-2.85); interface pieces under world canvases in pixels.
constexpr float kPixelsPerUnit = 80.f;

tav::Sprite* AddSprite(Node* n, const char* picture, tav::Vector2 size, const char* layer, int order = 0) {
  auto* s = n->AddComponent<tav::Sprite>();
  s->picture = picture;
  s->size = size;
  s->layer = layer;
  s->order = order;
  return s;
}

void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

// Shows a side's turn frame while its dice show: from the start of its turn to its end.
class PlateFrame : public tav::ComponentOf<PlateFrame> {
 public:
  Node* frame = nullptr;
  void OnEnabled() override {
    if (frame) frame->SetActive(true);
  }
  void OnDisabled() override {
    if (frame) frame->SetActive(false);
  }
};

Node* BuildTokenTemplate(Node* templates) {
  Node* token = templates->AddChild("Token");
  Node* pic = token->AddChild("Token_Sprites");
  pic->localScale = {0.46f, 0.46f, 0};
  pic->AddComponent<TokenController>();
  AddSprite(pic, "token_0", {1, 1}, "Player", 1);
  auto* tap = pic->AddComponent<tav::TapArea>();
  tap->size = {1, 1};
  tap->enabled = false;
  Node* ring = pic->AddChild("AnimChip");
  AddSprite(ring, "token_ring", {1.35f, 1.35f}, "Player", 0);
  ring->SetActive(false);
  Node* plus = pic->AddChild("IconPlus");
  AddSprite(plus, "token_plus", {0.4f, 0.4f}, "Player", 2);
  // The hint's frame round the token, as large as the desktop's keyboard frame round its tap area.
  Node* hint = pic->AddChild("Hint_Frame");
  AddSprite(hint, "focus_frame", {1.56f, 1.56f}, "Player", 3);
  hint->SetActive(false);
  Node* text = pic->AddChild("DiceText");
  auto* label = text->AddComponent<tav::TextLabel>();
  label->size = {1.4f, 0.6f};
  label->fontSize = 0.55f;
  label->bold = true;
  label->layer = "UI";
  return token;
}

// One side: child 0 the profile (a world canvas in pixels), child 1 the dice "Dices".
Node* BuildSide(Node* parent, int seat, const std::string& name) {
  const bool left = seat == 0 || seat == 3;
  const bool lower = seat == 0 || seat == 1;
  Node* side = parent->AddChild(name);
  side->localPosition = {left ? -1.5f : 1.5f, lower ? -3.45f : 3.45f, 0};
  auto* pc = side->AddComponent<PlayerController>();

  Node* profile = side->AddChild("Profile");
  profile->localPosition = {left ? -0.5f : 0.5f, 0, 0};
  auto* canvas = profile->AddComponent<tav::Canvas>();
  canvas->screenSpace = false;
  canvas->pixelsPerUnit = kPixelsPerUnit;
  profile->AddComponent<tav::Sprite>()->picture = "profile";
  // Narrow enough to leave the dice beside it clear.
  profile->GetComponent<tav::Sprite>()->size = {138, 44};
  Node* text = profile->AddChild("Text");
  auto* label = text->AddComponent<tav::TextLabel>();
  label->size = {118, 34};
  label->fontSize = 20;
  // The turn cue stands on the open side of the plate, away from the board, pointing at the name.
  // It leans towards the middle of the screen to keep clear of the corner buttons above the upper
  // plates.
  constexpr float kArrowGap = 50.f, kArrowSize = 46.f;
  Node* arrow = profile->AddChild("Arrow_Turn_Indicator");
  arrow->localPosition = {left ? 28.f : -28.f, lower ? -kArrowGap : kArrowGap, 0};
  arrow->localTurn = lower ? 90.f : -90.f;
  arrow->AddComponent<tav::Sprite>()->picture = "turn_arrow";
  arrow->GetComponent<tav::Sprite>()->size = {kArrowSize, kArrowSize};
  arrow->SetActive(false);
  // A gold frame round the plate while the side plays, computer or person: shown with its dice.
  Node* glow = profile->AddChild("Turn_Frame");
  glow->AddComponent<tav::Sprite>()->picture = "highlight_frame";
  glow->GetComponent<tav::Sprite>()->size = {146, 54};
  glow->SetActive(false);
  // The crown sits on the plate's top edge at the end nearer the middle of the screen.
  Node* win = profile->AddChild("Win_Image");
  win->localPosition = {left ? 50.f : -50.f, 25.f, 0};
  win->localTurn = left ? -15.f : 15.f;
  win->AddComponent<tav::Sprite>()->picture = "win_badge";
  win->GetComponent<tav::Sprite>()->size = {38, 38};
  win->SetActive(false);
  pc->myProfile = profile;

  // Large enough to hit at a glance: each die 56 pixels, the pair's tap area larger still. Only
  // the side to roll shows its dice, so a pair may reach across to the other plate's half.
  Node* dicesNode = side->AddChild("Dices");
  dicesNode->localPosition = {left ? 1.24f : -1.24f, 0, 0};
  auto* dice = dicesNode->AddComponent<DiceController>();
  auto* tap = dicesNode->AddComponent<tav::TapArea>();
  tap->size = {1.7f, 0.95f};
  tap->enabled = false;
  dicesNode->AddComponent<PlateFrame>()->frame = glow;
  Node* bg = dicesNode->AddChild("Dice_Bg");
  AddSprite(bg, "dice_bg_0", {1.6f, 0.85f}, "Default", 0);
  for (int i = 0; i < 2; ++i) {
    Node* d = dicesNode->AddChild(i == 0 ? "Dice_1" : "Dice_2");
    d->localPosition = {i == 0 ? -0.4f : 0.4f, 0, 0};
    dice->dices[static_cast<size_t>(i)] = AddSprite(d, "dice_face_1", {0.7f, 0.7f}, "Default", 1);
  }
  for (int f = 0; f < 8; ++f) dice->diceAnimationSprites.push_back("dice_roll_" + std::to_string(f));
  for (int v = 1; v <= 6; ++v) dice->normalDiceSprites[static_cast<size_t>(v - 1)] = "dice_face_" + std::to_string(v);
  dicesNode->SetActive(false);
  side->SetActive(false);
  return side;
}

// One card: the two die buttons on a light panel and a round close button on its corner. Where the
// card stands round the token is chosen each time it opens (ChoiceCardPlacement).
Node* BuildDiceOption(Node* parent, GamePlayManager* gm) {
  Node* panelNode = parent->AddChild("Dice_Option");
  auto* option = panelNode->AddComponent<DiceOption>();
  Node* canvasNode = panelNode->AddChild("Canvas");
  canvasNode->localPosition = {0, 0.62f, 0};  // above the token it serves
  auto* canvas = canvasNode->AddComponent<tav::Canvas>();
  canvas->screenSpace = false;
  canvas->pixelsPerUnit = kPixelsPerUnit;
  canvas->sortOrder = 5;

  constexpr tav::Vector2 kCard{184, 92};
  Node* box = canvasNode->AddChild("Panel");
  box->AddComponent<tav::RectAnchor>()->size = kCard;
  box->AddComponent<tav::Sprite>()->picture = "panel";
  box->GetComponent<tav::Sprite>()->size = kCard;
  const char* names[2] = {"Dice_One", "Dice_Two"};
  for (int i = 0; i < 2; ++i) {
    Node* b = box->AddChild(names[i]);
    b->localPosition = {i == 0 ? -44.f : 44.f, 0, 0};
    b->AddComponent<tav::Sprite>()->picture = "button";
    b->GetComponent<tav::Sprite>()->size = {72, 72};
    auto* btn = b->AddComponent<tav::Button>();
    btn->size = {72, 72};
    if (i == 0)
      btn->AddPersistentListener([option] {
        Click();
        option->DiceOneButtonClick();
      });
    else
      btn->AddPersistentListener([option] {
        Click();
        option->DiceTwoButtonClick();
      });
    // The hint's frame round the button, as the keyboard frame is drawn round it.
    Node* frame = b->AddChild("Hint_Frame");
    AddSprite(frame, "focus_frame", {90, 90}, "UI");
    frame->SetActive(false);
    Node* t = b->AddChild("Text");
    auto* label = t->AddComponent<tav::TextLabel>();
    label->size = {62, 50};
    label->fontSize = 30;
    label->bold = true;
    label->color = {1, 1, 1, 1};  // white reads best on the blue button
    (i == 0 ? option->diceOneText : option->diceTwoText) = label;
  }

  // After the box, so that it lies on the card's corner above it.
  constexpr float kClose = 40;
  Node* close = canvasNode->AddChild("Button");
  close->localPosition = {kCard.x / 2 - kClose * 0.3f, kCard.y / 2 - kClose * 0.3f, 0};
  auto* closeBtn = close->AddComponent<tav::Button>();
  closeBtn->size = {kClose, kClose};
  AddSprite(close, "button_round", {kClose, kClose}, "UI");
  AddSprite(close->AddChild("Icon"), "icon_close", {kClose * 0.6f, kClose * 0.6f}, "UI");
  closeBtn->AddPersistentListener([gm] {
    Click();
    gm->DisableChoice();
  });
  panelNode->SetActive(false);
  return panelNode;
}

}  // namespace

void BuildMatchScreen(SceneContext& ctx) {
  auto* gm = ctx.managers->GetComponent<GamePlayManager>();
  auto* setup = ctx.managers->GetComponent<BoardSetUP>();

  Node* gamePlay = ctx.root->AddChild("Game_Play");
  ctx.gamePlay = gamePlay;
  Node* boardParent = gamePlay->AddChild("Board_Parent");
  ctx.boardParent = boardParent;

  Node* board = boardParent->AddChild("Board");
  AddSprite(board, "board", {5.7f, 5.7f}, "Board");

  // Developer tiles and their templates.
  Node* tiles = boardParent->AddChild("Tiles");
  Node* tileRow = ctx.templates->AddChild("Tile_Row");
  AddSprite(tileRow, "tile_row", {kSquareShort, kSquareLong}, "Board", 1);
  Node* tileColumn = ctx.templates->AddChild("Tile_Column");
  AddSprite(tileColumn, "tile_column", {kSquareLong, kSquareShort}, "Board", 1);

  // Wall markers, child g on square g.
  Node* walls = boardParent->AddChild("Wall_HighLighter");
  for (int g = 0; g < 100; ++g) {
    Node* marker = walls->AddChild("Wall_" + std::to_string(g));
    const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
    marker->localPosition = {p.x, p.y, 0};
    // A little larger than its square, so that the frame shows around the pair standing on it.
    const tav::Vector2 sq = SquareSize(g);
    AddSprite(marker, "wall_highlight", {sq.x + 0.2f, sq.y + 0.2f}, "Highlight");
    marker->SetActive(false);
  }

  // Under the tokens: the marks of each side's last moves, and the bonuses shown over tokens.
  ctx.managers->AddComponent<MoveTrail>()->holder = boardParent->AddChild("Move_Trail");

  std::array<Node*, 4> tokenParents{};
  for (int s = 0; s < 4; ++s) tokenParents[static_cast<size_t>(s)] = boardParent->AddChild("Player_" + std::to_string(s + 1) + "_Tokens");

  std::vector<Node*> sides;
  for (int s = 0; s < 4; ++s) sides.push_back(BuildSide(boardParent, s, "Player_" + std::to_string(s + 1)));

  Node* option = BuildDiceOption(boardParent, gm);

  Node* tokenTemplate = BuildTokenTemplate(ctx.templates);
  Node* fork = ctx.templates->AddChild("Fork_Partical");
  auto* effect = fork->AddComponent<tav::ParticleEffect>();
  effect->kind = "fork";
  effect->duration = 2.f;

  gm->allPlayer = sides;
  gm->choiceDiceInMove = option;
  gm->tilesWallHighLighter = walls;
  gm->Forkpartical = fork;

  setup->GreadPrifebRow = tileRow;
  setup->GreadPrifebColumn = tileColumn;
  setup->tilesParent = tiles;
  setup->Board = board;
  setup->playerTokenPrifeb = tokenTemplate;
  for (int k = 0; k < 4; ++k) {
    setup->playerTokenParentTransform[static_cast<size_t>(k)] = tokenParents[static_cast<size_t>(k)];
    setup->tokenColorTypeSprites[static_cast<size_t>(k)] = "token_" + std::to_string(k);
    setup->diceBgSprites[static_cast<size_t>(k)] = "dice_bg_" + std::to_string(k);
    setup->playerDiceBgSpriteRenderer[static_cast<size_t>(k)] =
        sides[static_cast<size_t>(k)]->Find("Dices/Dice_Bg")->GetComponent<tav::Sprite>();
  }

  gamePlay->SetActive(false);
}
