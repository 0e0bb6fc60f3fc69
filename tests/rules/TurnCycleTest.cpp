// The turn cycle on the virtual clock: the idle match that two unusable bonuses used to leave, the
// third-doubles penalty, the end of a match, finished sides skipped, the computer's delayed roll and
// leaving a match mid-move.
#include "MatchFixture.h"

// Both fives are forced: one breaks the wall, the other brings token 2 out, and each captures for
// a bonus of 20. Neither 20 can be played: 60 + 20 and 55 + 20 overshoot the goal at 71, and token
// 2 on square 0 would have to pass the wall on square 10. With the list empty the turn must still
// go on.
TEST(TurnCycle, TwoUnusableBonusesAreDroppedAndTheDoublesRollAgain) {
  Match m;
  m.Start(2);
  // Side 1 (seat 2) on squares 60 and 0 and a wall on square 10; side 0 with a wall on local 55.
  m.PlaceSide(1, {26, 34, 44, 44});
  m.PlaceSide(0, {55, 55, -1, -1});
  // Walls are listed by board square in the order they were formed, so side 1's wall comes first.
  // Its local 44 is square 10, because seat 2 starts on square 34 and the ring has 68 squares: 44
  // + 34 - 68 = 10.
  ASSERT_EQ(m.gm->wallPositionList, (std::vector<int32_t>{10, 55}));
  ASSERT_TRUE(m.Roll(5, 5));
  m.Settle();

  EXPECT_TRUE(m.Traced(R"({"ev":"capture","side":0,"victim":1,"token":0,"square":60})"));  // the forced wall break 55 -> 60
  EXPECT_TRUE(m.Traced(R"({"ev":"capture","side":0,"victim":1,"token":1,"square":0})"));   // the forced nest exit onto square 0
  // Zero shows that both bonuses were gone before the remaining values were counted.
  EXPECT_TRUE(m.game.log.Contains("DICE LIST COUNT => 0"));
  EXPECT_TRUE(m.gm->diceStoreInList.empty());
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_TRUE(m.DiceTappable(0)) << "the side rolls again after its doubles";
  EXPECT_EQ(m.Local(0, 0), 60);
  EXPECT_EQ(m.Local(0, 1), 55);
  EXPECT_EQ(m.Local(0, 2), 0);
  EXPECT_EQ(m.Local(1, 0), -1);
  EXPECT_EQ(m.Local(1, 1), -1);
  m.CheckBoard();
  // And the match goes on.
  ASSERT_TRUE(m.Roll(1, 2));
  m.Settle();
  EXPECT_EQ(m.out.rolls, 2);
}

TEST(TurnCycle, ThirdDoublesSendTheMostAdvancedUnfinishedTokenHome) {
  // punished is the id of the token named in the penalty, and wall says whether that token was
  // half of a wall that has to dissolve with it.
  struct Case {
    std::vector<int> locals;
    int punished;
    bool wall;
  };
  // The highest local index below the goal at 71 is chosen. In the second row 71 is passed over
  // and 66 is taken, which leaves the wall on 20 standing. In the last row all four tie at -1, so
  // token 0 is still named in the trace, with from -1, though nothing moves.
  const Case cases[] = {
      {{30, 40, 40, -1}, 1, true},   // ties keep the lower id; its wall dissolves
      {{66, 20, 20, 71}, 0, false},  // from the home lane; the finished token never counts
      {{-1, -1, -1, -1}, 0, false},  // nothing on the board: nothing changes
  };
  for (const Case& c : cases) {
    Match m;
    m.Start(2);
    m.PlaceSide(0, c.locals);
    // Set by hand so that a single roll of doubles is already the third.
    m.gm->turnCounter = 2;  // two doubles already rolled this turn
    ASSERT_TRUE(m.Roll(3, 3));
    m.game.Advance(1.2);
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1) << "the next side is up";
    EXPECT_TRUE(m.TraceLines("move").empty()) << "the third roll is not played";
    // For the first case this builds a penalty line with token 1 and from 40.
    EXPECT_TRUE(m.Traced(R"({"ev":"penalty","side":0,"token":)" + std::to_string(c.punished) + R"(,"from":)" +
                         std::to_string(c.locals[static_cast<size_t>(c.punished)]) + "}"));
    EXPECT_EQ(m.Local(0, c.punished), -1);
    for (int t = 0; t < 4; ++t)
      if (t != c.punished) {
        EXPECT_EQ(m.Local(0, t), c.locals[static_cast<size_t>(t)]);
      }
    // The token's index is back at -1 before its picture arrives, so the slide home needs this
    // extra time before position and scale can be compared.
    m.game.Advance(0.5);
    const tav::Vector2 nest = GlobalPositions::playerNestPosition[0][static_cast<size_t>(c.punished)];
    EXPECT_FLOAT_EQ(m.TokNode(0, c.punished)->localPosition.x, nest.x);
    EXPECT_FLOAT_EQ(m.TokNode(0, c.punished)->localPosition.y, nest.y);
    EXPECT_FLOAT_EQ(m.Tok(0, c.punished)->node->localScale.x, 0.46f);
    // The partner left behind stands alone again: it grows from the pair's 0.3 to 0.4 and moves
    // back to the centre of the square.
    if (c.wall) {
      EXPECT_TRUE(m.game.log.Contains("Remove Wall When Token Punished => 40"));
      EXPECT_TRUE(m.gm->wallPositionList.empty());
      EXPECT_FALSE(m.gm->tilesWallHighLighter->Child(40)->ActiveSelf());
      EXPECT_FLOAT_EQ(m.Tok(0, 2)->node->localScale.x, 0.4f);
      EXPECT_FLOAT_EQ(m.Tok(0, 2)->node->localPosition.y, 0.f);
    }
    m.CheckBoard();
  }
}

TEST(TurnCycle, TwoSideMatchEndsWhenTheFirstSideFinishes) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {71, 71, 71, 70});
  // The 1 takes the last token from 70 to the goal at 71. The 2 would overshoot, so no choice is
  // offered and the move starts by itself.
  ASSERT_TRUE(m.Roll(1, 2));
  // The sum is 1.2 s for the dice, 0.15 s for one square and 0.49 s of the half second between the
  // win and the end of the match. The 0.02 s further down crosses that limit.
  m.game.Advance(1.2 + 0.15 + 0.49);
  EXPECT_TRUE(m.game.log.Contains("Player 0 is WIN"));
  EXPECT_TRUE(m.game.log.Contains("GAME _ OUVER find winner player"));
  // Contains has to match whole entries here, because the line logged just before begins with the
  // same words.
  EXPECT_FALSE(m.game.log.Contains("GAME _ OUVER"));
  m.game.Advance(0.02);
  EXPECT_TRUE(m.game.log.Contains("GAME _ OUVER"));
  EXPECT_EQ(m.gm->winnerPlayerIndex, (std::vector<int32_t>{0}));
  // The winner list holds just the side that finished, while the reported order also places the
  // side that did not.
  EXPECT_EQ(m.out.order, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(UiManager::instance->winnerPanel->ActiveSelf()) << "the winner board has the finishing order";
  EXPECT_TRUE(m.Profile(0)->FindChild("Win_Image")->ActiveSelf());
  EXPECT_FALSE(m.DiceTappable(0));
  EXPECT_FALSE(m.DiceTappable(1));
  // The count is taken after the end, and the long wait then shows that no timer is left to pass
  // the turn.
  const int turns = m.game.log.Count("TURN CHEANG");
  m.game.Advance(30);
  EXPECT_EQ(m.game.log.Count("TURN CHEANG"), turns) << "the match is over";
}

TEST(TurnCycle, AFinishedSideNeverRollsAgainAndIsSkipped) {
  Match m;
  // Three sides, because with two the match would end at the first finish and there would be no
  // turn left to skip.
  m.Start(3);
  m.PlaceSide(0, {71, 71, 71, 69});
  // Both ones are needed, 69 to 70 to 71. Doubles would normally give the same side another roll,
  // but a finished side must hand the turn on.
  ASSERT_TRUE(m.Roll(1, 1));  // doubles, yet the side finishes with them
  m.Settle();
  EXPECT_TRUE(m.Side(0)->isWin);
  EXPECT_TRUE(m.game.log.Contains("PLAYER WIN"));
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
  EXPECT_TRUE(m.DiceTappable(1));
  EXPECT_FALSE(m.Dices(0)->ActiveSelf());
  ASSERT_TRUE(m.Roll(1, 2));  // nothing to move: the turn passes
  m.Settle();
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 2);
  ASSERT_TRUE(m.Roll(1, 2));
  m.Settle();
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1) << "side 0 has finished and is passed over";
  EXPECT_EQ(m.game.log.Count("WIN_TURN_CALL"), 2);
  // Passed on at the setup (-1 to 0), 0 to 1, 1 to 2 and again 0 to 1; the wrap from 2 to 0 is silent.
  EXPECT_EQ(m.game.log.Count("TURN CHEANG"), 4);
  EXPECT_EQ(m.gm->winnerPlayerIndex, (std::vector<int32_t>{0}));
}

TEST(TurnCycle, TheComputerRollsOneSecondAfterItsTurnBeginsAndThePersonWaits) {
  Match m;
  m.game.platform->Settings().SetInt("Vibrate", 1);
  m.Start(2, PlayerModeSelection::cpu);
  // Read after the start, so that anything the opening turn adds is not counted below.
  const int vibrationsAtStart = m.game.Device().vibrations;
  // Four values cover two rolls, the person's and then the computer's. With all tokens in their
  // nests, 1 and 2 make no five, so both turns pass without a move.
  m.game.platform->random.Force({1, 2, 1, 2});
  ASSERT_TRUE(m.game.Tap(m.Dices(0)));
  m.game.Advance(1.2);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  EXPECT_TRUE(m.Dices(1)->ActiveSelf()) << "the computer's dice are shown";
  EXPECT_FALSE(m.DiceTappable(1)) << "but cannot be tapped";
  EXPECT_FALSE(m.Profile(1)->FindChild("Arrow_Turn_Indicator")->ActiveSelf());
  EXPECT_FALSE(m.game.Tap(m.Dices(1)));
  // These two steps bracket the one-second delay: no second roll at 0.99 s, a roll by 1.01 s.
  m.game.Advance(0.99);
  EXPECT_EQ(m.out.rolls, 1);
  m.game.Advance(0.02);
  EXPECT_EQ(m.out.rolls, 2);
  m.game.Advance(60);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_EQ(m.out.rolls, 2) << "the person's side waits for a tap";
  // The one extra vibration comes from the turn returning to side 0. The computer's turn in
  // between adds none.
  EXPECT_EQ(m.game.Device().vibrations, vibrationsAtStart + 1) << "only the person's turns vibrate";
  EXPECT_TRUE(m.DiceTappable(0));
  EXPECT_TRUE(m.Profile(0)->FindChild("Arrow_Turn_Indicator")->ActiveSelf());
}

TEST(TurnCycle, LeavingMidMoveStopsEverythingAndTheNextMatchStartsClean) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {10, 71, 71, 71});
  m.PlaceSide(1, {60, 60, -1, -1});  // a wall of side 1 on square 26
  ASSERT_TRUE(m.gm->tilesWallHighLighter->Child(26)->ActiveSelf());
  ASSERT_TRUE(m.Roll(6, 4));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveSelf());
  // Plays the 6, from 10 towards 16. At 0.15 s per square that takes 0.9 s, so 0.3 s later the
  // token is on its way, and the two assertions make sure the reset really falls inside a move.
  ASSERT_TRUE(m.TapDieButton(0));
  m.game.Advance(0.3);
  ASSERT_GT(m.Local(0, 0), 10);
  ASSERT_LT(m.Local(0, 0), 16);
  m.gm->GameReset();
  EXPECT_EQ(GamePlayManager::TURN_INDEX, -1);
  // The running move is a coroutine on this object. If it outlived the reset, it would go on
  // working with tokens that have been removed.
  EXPECT_EQ(m.game.Loop().RunningCount(m.gm), 0);
  EXPECT_TRUE(m.gm->playPlayerOnBoard.empty());
  EXPECT_TRUE(m.gm->diceStoreInList.empty());
  for (tav::Node* side : m.gm->allPlayer) EXPECT_FALSE(side->ActiveSelf());
  for (tav::Node* parent : m.setup->playerTokenParentTransform) EXPECT_EQ(parent->ChildCount(), 0);
  EXPECT_FALSE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_FALSE(m.gm->tilesWallHighLighter->Child(26)->ActiveSelf());
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  const int turns = m.game.log.Count("TURN CHEANG");
  m.game.Advance(10);
  EXPECT_EQ(m.game.log.Count("TURN CHEANG"), turns) << "nothing of the old match runs on";

  // The same Match is started again with another number of sides, so anything the reset left
  // behind, such as side 1's wall, would show up here.
  m.Start(3);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_EQ(m.gm->playPlayerOnBoard.size(), 3u);
  for (int i = 0; i < 3; ++i)
    for (int t = 0; t < 4; ++t) EXPECT_EQ(m.Local(i, t), -1);
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  ASSERT_TRUE(m.Roll(1, 2));
  m.Settle();
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
}

TEST(TurnCycle, LeavingCancelsAPendingComputerRoll) {
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  ASSERT_TRUE(m.Roll(1, 2));
  // The turn passes to the computer at 1.2 s, so this stops halfway through its one-second delay,
  // with the roll still pending.
  m.game.Advance(1.2 + 0.5);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 1);
  m.gm->GameReset();
  m.game.Advance(5);
  EXPECT_EQ(m.out.rolls, 1);
}

TEST(TurnCycle, TheTestEntryRollsPresetValuesAndPassAndPlayVibratesEveryTurn) {
  Match m;
  m.game.platform->Settings().SetInt("Vibrate", 1);
  m.Start(3);
  const int vibrations = m.game.Device().vibrations;
  // A leftover value that entering the preset dice must clear, or it would be played along with
  // the two fours.
  m.gm->diceStoreInList = {6};
  m.gm->DiceOne(4);
  m.gm->DiceTwo(4);
  EXPECT_TRUE(m.gm->diceStoreInList.empty());
  // Rolls the preset values without a tap. The dice stop being tappable at once, so a second roll
  // cannot start while this one is being played.
  m.gm->GameStart();
  EXPECT_FALSE(m.DiceTappable(0));
  EXPECT_TRUE(m.Traced(R"({"ev":"roll","side":0,"dice":[4,4]})"));
  m.Settle();
  EXPECT_TRUE(m.game.log.Contains("TURN AGAIN"));
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  // No token can leave on 4 and 4, so both values are dropped and the doubles give side 0 a new
  // turn. That repeated turn vibrates as well.
  EXPECT_EQ(m.game.Device().vibrations, vibrations + 1);
  // Switched off in the middle of the match: the turn passing to side 1 must no longer vibrate, so
  // the setting has to be read as turns begin and not once at the start.
  m.game.platform->Settings().SetInt("Vibrate", 0);
  ASSERT_TRUE(m.Roll(1, 2));
  m.Settle();
  EXPECT_EQ(m.game.Device().vibrations, vibrations + 1);
}
