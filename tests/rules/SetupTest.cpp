// Laying out a match: seat plans, colours, board turns, names from the name inputs and their
// placeholders, tokens in their nests, and the first turn.
#include "MatchFixture.h"

namespace {
// Fills the placeholders row by row, starting at row 0, and leaves any further rows as they are.
// It indexes the input list unchecked, so it must run before that list is shortened, and before
// Start, which takes its names from the rows.
void SetPlaceholders(Match& m, std::vector<std::string> names) {
  for (size_t k = 0; k < names.size(); ++k) m.setup->playerNameListInPutFilds[k]->Placeholder()->text = names[k];
}
}  // namespace

TEST(Setup, SeatPlansColoursBoardTurnsAndNames) {
  // Two kinds of index meet here. The placeholders, typed names and backgrounds have four entries,
  // one per row or seat, while seats, colours and names have one entry per side in turn order.
  struct Case {
    int sides;
    PlayerModeSelection mode;
    int colour;
    std::vector<std::string> placeholders;
    std::vector<std::string> typed;  // per row ONE..FOUR
    std::vector<int> seats, colours;
    std::vector<std::string> names;
    float turn;
    std::vector<std::string> backgrounds;
  };
  const std::vector<std::string> cpuNames = {"You", "Computer 1", "Computer 2", "Computer 3"};
  const std::vector<std::string> localNames = {"Player 1", "Player 2", "Player 3", "Player 4"};
  // Seat k gets colour (chosen colour + k) mod 4, and the board turns by -90 degrees per colour
  // step. Colour 3 thus gives seats 0 to 3 the colours 3, 0, 1, 2 and a turn of -270. Two sides
  // sit opposite each other on seats 0 and 2, so with colour 1 they get colours 1 and 3.
  const Case cases[] = {
      {2, PlayerModeSelection::cpu, 1, {"You", "Computer", "Computer", "Computer"}, {"", "", "", ""}, {0, 2}, {1, 3},
       {"You", "Computer"}, -90.f, {"dice_bg_1", "dice_bg_2", "dice_bg_3", "dice_bg_0"}},
      {4, PlayerModeSelection::cpu, 3, cpuNames, {"", "", "", ""}, {0, 1, 2, 3}, {3, 0, 1, 2}, cpuNames, -270.f,
       {"dice_bg_3", "dice_bg_0", "dice_bg_1", "dice_bg_2"}},
      {3, PlayerModeSelection::local, 0, localNames, {"", "Ana", "", ""}, {0, 1, 2}, {0, 1, 2},
       {"Player 1", "Ana", "Player 3"}, 0.f, {"dice_bg_0", "dice_bg_1", "dice_bg_2", "dice_bg_3"}},
      {2, PlayerModeSelection::cpu, 0, {"You", "Computer 1", "Computer 2", "Computer 3"}, {"Zoe", "", "", ""},
       {0, 2}, {0, 2}, {"Zoe", "Computer"}, 0.f, {"dice_bg_0", "dice_bg_1", "dice_bg_2", "dice_bg_3"}},
  };
  for (const Case& c : cases) {
    Match m;
    SetPlaceholders(m, c.placeholders);
    // A typed name wins over the placeholder and an empty row falls back to it: in the third case
    // row 1 gives "Ana" while its neighbours stay "Player 1" and "Player 3".
    for (size_t k = 0; k < 4; ++k) m.setup->playerNameListInPutFilds[k]->text = c.typed[k];
    m.Start(c.sides, c.mode, c.colour);
    SCOPED_TRACE(testing::Message() << c.sides << " sides, colour " << c.colour);
    EXPECT_FLOAT_EQ(m.setup->Board->localTurn, c.turn);
    // The backgrounds follow the seats, not the sides, so all four are checked even when fewer
    // sides play.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.setup->playerDiceBgSpriteRenderer[static_cast<size_t>(k)]->picture, c.backgrounds[static_cast<size_t>(k)]);
    ASSERT_EQ(m.gm->playPlayerOnBoard.size(), static_cast<size_t>(c.sides));
    for (int i = 0; i < c.sides; ++i) {
      // From here on, i is the place in the turn order and seat is the place on the board. They
      // differ in a two-side match, where side 1 sits on seat 2: ids follow i, while path, nest
      // and token parent follow the seat.
      const int seat = c.seats[static_cast<size_t>(i)];
      tav::Node* sideNode = m.gm->allPlayer[static_cast<size_t>(seat)];
      EXPECT_EQ(m.gm->playPlayerOnBoard[static_cast<size_t>(i)], sideNode);
      PlayerController* pc = m.Side(i);
      EXPECT_EQ(pc->playerId, i);
      EXPECT_EQ(pc->playerColorNumber, c.colours[static_cast<size_t>(i)]);
      EXPECT_EQ(pc->playerName, c.names[static_cast<size_t>(i)]);
      EXPECT_EQ(pc->myProfile->FindChild("Text")->GetComponent<tav::TextLabel>()->text, c.names[static_cast<size_t>(i)]);
      EXPECT_EQ(pc->myGlobalPath, GlobalPositions::PathOfSeat(seat));
      EXPECT_EQ(pc->playerTokenNestPosition, GlobalPositions::playerNestPosition[static_cast<size_t>(seat)]);
      ASSERT_EQ(pc->playerTokenList.size(), 4u);
      for (int t = 0; t < 4; ++t) {
        tav::Node* token = pc->playerTokenList[static_cast<size_t>(t)];
        EXPECT_EQ(token->name, "Token_" + std::to_string(t));
        EXPECT_EQ(token->Parent(), m.setup->playerTokenParentTransform[static_cast<size_t>(seat)]);
        const tav::Vector2 spot = GlobalPositions::playerNestPosition[static_cast<size_t>(seat)][static_cast<size_t>(t)];
        EXPECT_EQ(token->localPosition, (tav::Vector3{spot.x, spot.y, 0}));
        TokenController* tc = m.Tok(i, t);
        EXPECT_EQ(tc->tokenId, t);
        EXPECT_EQ(tc->myPlayerId, i);
        // An index of -1, local and global alike, means the token is still in its nest.
        EXPECT_EQ(tc->tokenLocalIndex, -1);
        EXPECT_EQ(tc->tokenGlobalIndex, -1);
        EXPECT_FALSE(tc->RingNode()->ActiveSelf());
        EXPECT_EQ(token->FindChild("Token_Sprites")->GetComponent<tav::Sprite>()->picture,
                  "token_" + std::to_string(c.colours[static_cast<size_t>(i)]));
      }
    }
    // Seats outside the plan must be switched off, such as seats 1 and 3 when two sides play.
    for (int seat = 0; seat < 4; ++seat) {
      const bool inPlay = std::find(c.seats.begin(), c.seats.end(), seat) != c.seats.end();
      EXPECT_EQ(m.gm->allPlayer[static_cast<size_t>(seat)]->ActiveSelf(), inPlay) << "seat " << seat;
    }
    // With a single computer opponent the number is dropped from its name. The last case starts
    // with "Computer 2" in row 2, so there the setup has to have rewritten the placeholder itself.
    if (c.mode == PlayerModeSelection::cpu && c.sides == 2) {
      EXPECT_EQ(m.setup->playerNameListInPutFilds[2]->Placeholder()->text, "Computer");
    }
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 0) << "the first turn is turn-order index 0";
    EXPECT_TRUE(m.DiceTappable(0));
  }
}

TEST(Setup, MissingNameInputsCountAsEmpty) {
  Match m;
  SetPlaceholders(m, {"Player 1"});
  // Shortened after the placeholder is set, leaving row 0 alone. Side 3 then has no row to read:
  // its name is empty, yet it still gets its four tokens.
  m.setup->playerNameListInPutFilds.resize(1);
  m.Start(4);
  EXPECT_EQ(m.Side(0)->playerName, "Player 1");
  EXPECT_EQ(m.Side(3)->playerName, "");
  EXPECT_EQ(m.Side(3)->playerTokenList.size(), 4u);
}

// The number of sides is static and so outlives a Match. The inner block destroys the first Match
// after changing the number to 4, and building the second must bring it back to 2.
TEST(Setup, EveryAppStartsWithTwoSidesAndHiddenTiles) {
  {
    Match m;
    BoardSetUP::playerSize = 4;
  }
  Match m;
  EXPECT_EQ(BoardSetUP::playerSize, 2);
  tav::Node* tiles = m.setup->tilesParent;
  // One hidden tile per board square, with the child index equal to the square number. Square 4
  // lies in a column and square 0 in a row, which decides the picture.
  ASSERT_EQ(tiles->ChildCount(), 100);
  EXPECT_FALSE(tiles->Child(4)->ActiveSelf());
  EXPECT_EQ(tiles->Child(4)->GetComponent<tav::Sprite>()->picture, "tile_column");
  EXPECT_EQ(tiles->Child(0)->GetComponent<tav::Sprite>()->picture, "tile_row");
  EXPECT_EQ(tiles->Child(29)->localPosition.x, GlobalPositions::globalPositionsList[29].x);
}

TEST(Setup, PlayerCheckLaysOneTileEveryFifthOfASecond) {
  Match m;
  // Counts direct children of the root, so the tiles already lying under tilesParent stay out of
  // it. Comparing rfind from position 0 with 0 matches the prefix alone.
  auto tilesUnderRoot = [&] {
    int n = 0;
    for (auto& c : m.game.Scene().Root()->Children()) n += c->name.rfind("Tile_", 0) == 0 ? 1 : 0;
    return n;
  };
  // The first tile appears as soon as the coroutine starts and the others follow 0.2 s apart. The
  // checks at 0.19 and 0.21 s bracket the second; by 0.61 s the third, due at 0.4 s, is there too.
  m.game.Loop().Start(m.setup, m.setup->PlayerCheck({4, 29, 99}));
  EXPECT_EQ(tilesUnderRoot(), 1);
  m.game.Advance(0.19);
  EXPECT_EQ(tilesUnderRoot(), 1);
  m.game.Advance(0.02);
  EXPECT_EQ(tilesUnderRoot(), 2);
  m.game.Advance(0.4);
  EXPECT_EQ(tilesUnderRoot(), 3);
  // New tiles are appended to the root, so its last child is the tile for the last square in the
  // list.
  tav::Node* last = m.game.Scene().Root()->Children().back().get();
  EXPECT_EQ(last->GetComponent<tav::Sprite>()->picture, "tile_column");  // square 99 lies in a column
  EXPECT_FLOAT_EQ(last->localPosition.y, GlobalPositions::globalPositionsList[99].y);
}
