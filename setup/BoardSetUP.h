// Lays out a match: turns the board picture for the chosen colour, colours every seat's dice
// background, brings the sides into play in turn order with path, nest spots, finishing offsets,
// name, colour and four tokens in the nest, then starts the turn cycle. Two developer aids lay
// tiles on the squares.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Match.h"
#include "platform/Node.h"
#include "platform/Presentation.h"
#include "platform/Sequence.h"

class BoardSetUP : public tav::ComponentOf<BoardSetUP> {
 public:
  static BoardSetUP* instance;
  tav::Node* GreadPrifebRow = nullptr;
  tav::Node* GreadPrifebColumn = nullptr;
  tav::Node* tilesParent = nullptr;
  static int32_t playerSize;
  int32_t playerTokenColorValue = 0;
  tav::Node* Board = nullptr;
  tav::Node* playerTokenPrifeb = nullptr;
  std::array<tav::Node*, 4> playerTokenParentTransform{};
  std::array<std::string, 4> tokenColorTypeSprites;
  std::array<std::string, 4> diceBgSprites;
  std::array<tav::Sprite*, 4> playerDiceBgSpriteRenderer{};
  std::vector<tav::TextInput*> playerNameListInPutFilds;
  // The computer's level on each side of the next match, by turn-order index: the versus-computer
  // screen gives them all its choice (the simulator one by one). A side a person plays takes none.
  std::array<core::Level, 4> computerLevels{};

  ~BoardSetUP() override;
  void OnCreated() override;
  void BoardRotate();
  void GamePlaySetUp();
  void GeneratePlayer();
  void PlayerTokenGenerateWithColorSet(int32_t _playersize);
  // The pieces of the above for a match laid out again (resumed, or played again): the board
  // turned and the dice coloured for the colour; the sides brought into play; the turn cycle
  // started for a new match.
  void TurnBoard();
  void LayOutSides(int32_t _playersize);
  void StartTurns();
  void GlobalCheck();
  tav::Sequence PlayerCheck(std::vector<int32_t> squares);
};
