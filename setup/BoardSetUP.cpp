// Match setup: turns the board picture for the chosen colour, gives every seat's dice a background
// in that seat's colour, brings the sides into play in turn order (path, nest spots, finishing
// offsets, name, colour, four tokens in the nest), gives the computer's sides their level and
// starts the turn cycle. Two developer aids lay tiles on the squares.
#include "setup/BoardSetUP.h"

#include <string>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "core/Board.h"
#include "platform/Platform.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/MatchResume.h"
#include "shell/UiManager.h"

BoardSetUP* BoardSetUP::instance = nullptr;
int32_t BoardSetUP::playerSize = 2;

BoardSetUP::~BoardSetUP() {
  if (instance == this) instance = nullptr;
}

void BoardSetUP::OnCreated() {
  instance = this;
  playerSize = 2;  // a static: a new app must not inherit the last app's match size
  GlobalCheck();
}

void BoardSetUP::BoardRotate() {
  TurnBoard();
  GeneratePlayer();
}

void BoardSetUP::TurnBoard() {
  const int32_t c = playerTokenColorValue;
  if (Board) Board->localTurn += -90.f * static_cast<float>(c);
  for (int k = 0; k < 4; ++k)
    if (tav::Sprite* bg = playerDiceBgSpriteRenderer[static_cast<size_t>(k)])
      bg->picture = diceBgSprites[static_cast<size_t>(((c + k) % 4 + 4) % 4)];
}

void BoardSetUP::GamePlaySetUp() { BoardRotate(); }

void BoardSetUP::GeneratePlayer() { PlayerTokenGenerateWithColorSet(playerSize); }

void BoardSetUP::PlayerTokenGenerateWithColorSet(int32_t _playersize) {
  LayOutSides(_playersize);
  StartTurns();
}

void BoardSetUP::StartTurns() {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;
  if (MatchResume::instance) MatchResume::instance->MatchStarted();
  GamePlayManager::TURN_INDEX = -1;
  gm->TurnManager();
}

void BoardSetUP::LayOutSides(int32_t _playersize) {
  GamePlayManager* gm = GamePlayManager::instance;
  if (!gm) return;
  const bool cpu = UiManager::instance && UiManager::instance->myMode == PlayerModeSelection::cpu;
  int32_t colour = playerTokenColorValue;
  for (int32_t i = 0; i < _playersize; ++i) {
    const int32_t s = core::SeatOfTurn(_playersize, i);
    if (s < 0 || s >= static_cast<int32_t>(gm->allPlayer.size())) break;
    tav::Node* sideNode = gm->allPlayer[static_cast<size_t>(s)];
    PlayerController* pc = sideNode ? sideNode->GetComponent<PlayerController>() : nullptr;
    if (!pc) continue;
    pc->SetPlayerTokenNestPosition(GlobalPositions::playerNestPosition[static_cast<size_t>(s)]);
    pc->SetPlayerTokenLastPosition(GlobalPositions::TogetherAdjustmentPosition[static_cast<size_t>(s)]);
    if (_playersize == 2 && i == 1) colour = colour + 1;
    const int32_t shown = ((colour % 4) + 4) % 4;

    sideNode->SetActive(true);
    // The name: typed text first, else the placeholder; a missing input counts as empty.
    tav::TextInput* input = static_cast<size_t>(s) < playerNameListInPutFilds.size()
                                ? playerNameListInPutFilds[static_cast<size_t>(s)]
                                : nullptr;
    tav::TextLabel* placeholder = input ? input->Placeholder() : nullptr;
    std::string placeholderName = placeholder ? placeholder->text : std::string();
    if (cpu && _playersize == 2 && i == 1) {
      if (placeholder) placeholder->text = "Computer";
      placeholderName = "Computer";
    }
    pc->SetName(input ? input->text : std::string(), placeholderName);
    pc->PlayerSetMyId(i);
    pc->ColorNumberSet(shown);

    tav::Node* parent = playerTokenParentTransform[static_cast<size_t>(s)];
    for (int32_t j = 0; j < 4; ++j) {
      const tav::Vector2 spot = pc->playerTokenNestPosition[static_cast<size_t>(j)];
      tav::Node* token = GetScene().Instantiate(playerTokenPrifeb, parent, {spot.x, spot.y, 0}, 0);
      if (!token) continue;
      token->name = "Token_" + std::to_string(j);
      pc->playerTokenList.push_back(token);
      if (tav::Node* pic = token->Child(0)) {
        if (auto* tc = pic->GetComponent<TokenController>()) {
          tc->SetMyID(j);
          tc->myPlayerId = i;
        }
      }
      if (tav::Node* pic = token->FindChild("Token_Sprites"))
        if (auto* sprite = pic->GetComponent<tav::Sprite>()) sprite->picture = tokenColorTypeSprites[static_cast<size_t>(shown)];
    }
    gm->playPlayerOnBoard.push_back(sideNode);
    pc->SetPlayerGlobalPathSet(GlobalPositions::PathOfSeat(s));
    colour = colour + 1;
  }
  // The computer's levels, and the match's own generator, seeded from the random source without
  // drawing from it: the dice of a seeded match stay as they were, and its levels draw the same.
  for (int32_t i = 0; i < 4; ++i)
    gm->sideLevels[static_cast<size_t>(i)] =
        i < _playersize && gm->IsCpuSide(i) ? computerLevels[static_cast<size_t>(i)] : core::Level::Normal;
  gm->matchRandom.Seed(GetPlatform().random.SeedAside());
  ++gm->matchesLaidOut;
}

void BoardSetUP::GlobalCheck() {
  if (!tilesParent || !GreadPrifebRow || !GreadPrifebColumn) return;
  for (int g = 0; g < 100; ++g) {
    const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
    const tav::Node* templ = GlobalPositions::isRowOrColumn[static_cast<size_t>(g)] == 1 ? GreadPrifebColumn : GreadPrifebRow;
    if (tav::Node* tile = GetScene().Instantiate(templ, tilesParent, {p.x, p.y, 0}, 0)) tile->SetActive(false);
  }
}

tav::Sequence BoardSetUP::PlayerCheck(std::vector<int32_t> squares) {
  for (int32_t g : squares) {
    if (g < 0 || g > 99) continue;
    const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
    const tav::Node* templ = GlobalPositions::isRowOrColumn[static_cast<size_t>(g)] == 1 ? GreadPrifebColumn : GreadPrifebRow;
    GetScene().Instantiate(templ, GetScene().Root(), {p.x, p.y, 0}, 0);
    co_await tav::Wait(0.2);
  }
}
