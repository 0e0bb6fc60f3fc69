// Move generation and execution as a person plays them: nest exits on a five, walls and their
// forced break, exact landing, bonuses, captures, pairs in the home lane, blocked squares.
#include "MatchFixture.h"

namespace {
tav::Vector2 PictureOffset(Match& m, int i, int t) {
  return {m.Tok(i, t)->node->localPosition.x, m.Tok(i, t)->node->localPosition.y};
}
}  // namespace

TEST(NestExit, AFiveOrTwoDiceSummingToFiveBringTheLowestNestTokenOut) {
  {  // 5 and 3: the token leaves, then the 3 is played on its own
    Match m;
    m.Start(2);
    m.PlaceSide(0, {-1, -1, -1, -1});
    ASSERT_TRUE(m.Roll(5, 3));
    m.game.Advance(1.2);
    EXPECT_EQ(m.Local(0, 0), 0);
    EXPECT_TRUE(m.game.log.Contains("diceStoreInList.Remove(5)"));
    EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{3}));
    EXPECT_FLOAT_EQ(m.gm->Dice(0)->dices[0]->Opacity(), 0.5f);
    m.Settle();
    EXPECT_TRUE(m.game.log.Contains("Singal Dise Token move"));
    EXPECT_EQ(m.Local(0, 0), 3);
    EXPECT_EQ(m.Local(0, 1), -1);
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
  }
  {  // 2 and 3: both dice are spent on the exit and the turn passes after its second
    Match m;
    m.Start(2);
    ASSERT_TRUE(m.Roll(2, 3));
    m.game.Advance(1.2);
    EXPECT_TRUE(m.game.log.Contains("Check Single Dice Five OR Double Dice Five ??"));
    EXPECT_TRUE(m.gm->diceStoreInList.empty());
    m.game.Advance(0.99);
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
    m.game.Advance(0.02);
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
    EXPECT_EQ(m.Local(0, 0), 0);
  }
}

TEST(NestExit, DoubleFivesFormAWallOnTheStartSquareWhichKeepsTheNestShut) {
  Match m;
  m.Start(2);
  ASSERT_TRUE(m.Roll(5, 5));
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 0);
  EXPECT_EQ(m.Local(0, 1), 0);
  EXPECT_EQ(m.gm->wallPositionList, (std::vector<int32_t>{0}));
  EXPECT_TRUE(m.gm->tilesWallHighLighter->Child(0)->ActiveSelf());
  EXPECT_EQ(m.out.walls, 1);
  // Square 0 is a row square: the pair sits below and above its centre, at 0.3.
  EXPECT_FLOAT_EQ(PictureOffset(m, 0, 0).y, -0.13f);
  EXPECT_FLOAT_EQ(PictureOffset(m, 0, 1).y, 0.13f);
  EXPECT_FLOAT_EQ(m.Tok(0, 1)->node->localScale.x, 0.3f);
  ASSERT_EQ(GamePlayManager::TURN_INDEX, 0) << "doubles: the same side again";

  // A five with the own wall on the start square is an ordinary value; both wall tokens stand on
  // one square, so the lower id moves with the first value without a choice.
  ASSERT_TRUE(m.Roll(5, 1));
  m.Settle();
  EXPECT_TRUE(m.game.log.Contains("isAllSameSquare"));
  EXPECT_EQ(m.Local(0, 2), -1);
  EXPECT_EQ(m.Local(0, 3), -1);
  EXPECT_TRUE(m.Traced(R"({"ev":"move","side":0,"token":0,"value":5,"from":0,"to":5})"));
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  EXPECT_FALSE(m.gm->tilesWallHighLighter->Child(0)->ActiveSelf());
  m.CheckBoard();
}

TEST(NestExit, AFiveWithEveryTokenOutOfTheNestIsAnOrdinaryValue) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {20, 71, 71, 71});
  ASSERT_TRUE(m.Roll(5, 6));
  m.game.Advance(1.2);
  EXPECT_FALSE(m.game.log.Contains("diceStoreInList.Remove(5)"));
  EXPECT_TRUE(m.gm->choiceDiceInMove->ActiveSelf()) << "one token, two values: the die-choice panel";
}

TEST(Walls, DoublesForceTheWallBreakAndBarThePartner) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {10, 10, -1, -1});
  ASSERT_TRUE(m.Roll(2, 2));
  m.Settle();
  EXPECT_TRUE(m.game.log.Contains("RETURN LOCAL INDEX => 0"));
  EXPECT_TRUE(m.game.log.Contains("last_wall_broken_token_pos => 10"));
  EXPECT_EQ(m.Local(0, 0), 14);
  EXPECT_EQ(m.Local(0, 1), 10) << "the partner may not follow with the second die";
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  EXPECT_FALSE(m.gm->tilesWallHighLighter->Child(10)->ActiveSelf());
  EXPECT_FLOAT_EQ(m.Tok(0, 1)->node->localScale.x, 0.4f);
  EXPECT_FLOAT_EQ(PictureOffset(m, 0, 1).x, 0.f);
  EXPECT_FLOAT_EQ(PictureOffset(m, 0, 1).y, 0.f);
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
  EXPECT_TRUE(m.DiceTappable(0));
}

TEST(Walls, DoubleFivesBreakTheWallThenBringATokenOut) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {10, 10, -1, -1});
  ASSERT_TRUE(m.Roll(5, 5));
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 15);
  EXPECT_EQ(m.Local(0, 1), 10);
  EXPECT_EQ(m.Local(0, 2), 0);
  EXPECT_EQ(m.Local(0, 3), -1);
}

TEST(Walls, AWallStopsEverySideFromPassingOrLanding) {
  {  // side 1's wall (seat 2, local 44) on square 10
    Match m;
    m.Start(2);
    m.PlaceSide(0, {8, 71, 71, 71});
    m.PlaceSide(1, {44, 44, -1, -1});
    ASSERT_TRUE(m.Roll(1, 3));
    m.Settle();
    EXPECT_TRUE(m.Traced(R"({"ev":"move","side":0,"token":0,"value":1,"from":8,"to":9})"));
    EXPECT_EQ(m.Local(0, 0), 9) << "the 3 would pass the wall, then land on it";
    EXPECT_TRUE(m.game.log.Contains("DICE LIST COUNT => 1"));
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
  }
  {  // the owner's own wall on square 10 stops its other token just the same
    Match m;
    m.Start(2);
    m.PlaceSide(0, {8, 71, 10, 10});
    ASSERT_TRUE(m.Roll(1, 3));
    m.game.Advance(1.2);
    EXPECT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(m.Tok(0, 0)->DiceText->text, "1");
    EXPECT_EQ(m.Tok(0, 2)->DiceText->text, "1,3");
  }
}

TEST(Walls, PairsSitSideBySideAcrossTheSquare) {
  struct Case {
    int local;
    float firstX, firstY;
  };
  // Local 12 of seat 0 is square 12 (a column square), local 29 is square 29 (a row square).
  for (const Case& c : {Case{12, -0.13f, 0.f}, Case{29, 0.f, -0.13f}}) {
    Match m;
    m.Start(2);
    m.PlaceSide(0, {c.local, c.local, -1, -1});
    EXPECT_FLOAT_EQ(PictureOffset(m, 0, 0).x, c.firstX);
    EXPECT_FLOAT_EQ(PictureOffset(m, 0, 0).y, c.firstY);
    EXPECT_FLOAT_EQ(PictureOffset(m, 0, 1).x, -c.firstX);
    EXPECT_FLOAT_EQ(PictureOffset(m, 0, 1).y, -c.firstY);
    EXPECT_TRUE(m.gm->tilesWallHighLighter->Child(c.local)->ActiveSelf());
  }
}

TEST(Walls, AHomeLanePairBlocksNothingAndTakesNoThird) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {66, 68, 67, 71});
  ASSERT_TRUE(m.Roll(2, 6));
  m.game.Advance(1.2);
  EXPECT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(m.TapToken(0, 0));  // 66 + 2 = 68, onto token 1
  m.game.Advance(0.3);
  EXPECT_EQ(m.Local(0, 0), 68);
  EXPECT_EQ(m.gm->NotWallToken, (std::vector<int32_t>{72}));
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  EXPECT_FLOAT_EQ(m.Tok(0, 0)->node->localScale.x, 0.3f);
  EXPECT_FLOAT_EQ(PictureOffset(m, 0, 0).y, -0.13f);
  // The 6 is left: token 2 at 67 + 6 = 73 overshoots; so do the pair's. The turn passes.
  m.Settle();
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);

  // A third own token cannot join the pair: token 2 at 67 is refused the 1 onto 68, so only the
  // pair's tokens can move, and they stand on one square: the lower id moves without a choice.
  ASSERT_TRUE(m.Roll(1, 2));  // side 1: nothing to move
  m.Settle();
  ASSERT_TRUE(m.Roll(1, 1));
  m.game.Advance(1.2);
  EXPECT_TRUE(m.game.log.Contains("IsSamePostionTwoToken"));
  EXPECT_TRUE(m.Traced(R"({"ev":"move","side":0,"token":0,"value":1,"from":68,"to":69})"));
  EXPECT_EQ(m.Local(0, 2), 67);
  EXPECT_TRUE(m.gm->NotWallToken.empty()) << "the pair dissolved when token 0 left it";
}

TEST(Moves, ExactLandingOnTheGoalAndTheOvershootingValueLeft) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {68, 71, 71, 71});
  ASSERT_TRUE(m.Roll(2, 5));
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 70);
  EXPECT_TRUE(m.game.log.Contains("DICE LIST COUNT => 1"));
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
}

TEST(Moves, NoUsableValueEmptiesTheListAndPassesOrRepeatsTheTurn) {
  for (bool doubles : {false, true}) {
    Match m;
    m.Start(3);
    ASSERT_TRUE(doubles ? m.Roll(3, 3) : m.Roll(1, 2));
    m.Settle();
    EXPECT_TRUE(m.game.log.Contains("DICE LIST COUNT => 2"));
    EXPECT_TRUE(m.gm->diceStoreInList.empty());
    EXPECT_EQ(GamePlayManager::TURN_INDEX, doubles ? 0 : 1);
    EXPECT_FALSE(m.Dices(doubles ? 1 : 0)->ActiveSelf());
  }
}

TEST(Moves, CaptureEarnsTwentyAndAnUnusableTwentyIsDroppedBeforeTheDice) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {58, 71, 71, 71});
  m.PlaceSide(1, {26, -1, -1, -1});  // seat 2's local 26 is square 60
  ASSERT_TRUE(m.Roll(2, 1));
  m.game.Advance(1.2);
  // One token with two values: the panel opens beside it without a tap on the token.
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_EQ(m.Panel()->diceOneText->text, "2");
  EXPECT_EQ(m.Panel()->diceTwoText->text, "1");
  EXPECT_EQ(m.Tok(0, 0)->DiceText->text, "2,1");
  ASSERT_TRUE(m.TapDieButton(0));
  EXPECT_FALSE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{1}));
  EXPECT_FLOAT_EQ(m.gm->Dice(0)->dices[0]->Opacity(), 0.5f);
  m.game.Advance(0.3);
  EXPECT_TRUE(m.Traced(R"({"ev":"capture","side":0,"victim":1,"token":0,"square":60})"));
  EXPECT_TRUE(m.game.log.Contains("KILL TOKEN"));
  EXPECT_EQ(m.Local(1, 0), -1);
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{20, 1}));
  m.game.Advance(0.5);
  const tav::Vector2 nest = GlobalPositions::playerNestPosition[2][0];
  EXPECT_FLOAT_EQ(m.TokNode(1, 0)->localPosition.x, nest.x);
  EXPECT_FLOAT_EQ(m.TokNode(1, 0)->localPosition.y, nest.y);
  EXPECT_FLOAT_EQ(m.Tok(1, 0)->node->localScale.x, 0.46f);
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 61) << "60 + 20 overshoots: the 20 is dropped and the 1 is played";
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
}

TEST(Moves, LeavingTheNestWithTwoAndThreeOntoAnOpponentCapturesAndLeavesOnlyTheTwenty) {
  Match m;
  m.Start(2);
  m.PlaceSide(1, {34, -1, -1, -1});  // square 0, side 0's start square
  ASSERT_TRUE(m.Roll(2, 3));
  m.game.Advance(1.2);
  EXPECT_TRUE(m.game.log.Contains("CheckTokenMoveOutOfNestAndKillOpponentToken"));
  EXPECT_TRUE(m.game.log.Contains("D[0] + D[1] == 5"));
  EXPECT_EQ(m.Local(1, 0), -1);
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{20}));
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 20) << "the bonus is played from the start square";
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 1);
}

TEST(Moves, TheFirstThreeTokensHomeEarnTenTheFourthEndsThePlay) {
  {
    Match m;
    m.Start(2);
    m.PlaceSide(0, {70, 60, 71, 71});
    ASSERT_TRUE(m.Roll(1, 4));
    m.game.Advance(1.2);
    ASSERT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(m.Tok(0, 0)->DiceText->text, "1");
    EXPECT_EQ(m.Tok(0, 1)->DiceText->text, "1,4");
    ASSERT_TRUE(m.TapToken(0, 0));
    m.game.Advance(0.15);
    EXPECT_EQ(m.Local(0, 0), 71);
    EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{10, 4}));
    EXPECT_FLOAT_EQ(m.Tok(0, 0)->node->localScale.x, 0.25f);
    EXPECT_FLOAT_EQ(PictureOffset(m, 0, 0).x, GlobalPositions::TogetherAdjustmentPosition[0][0].x);
    EXPECT_NE(m.game.Ctx().boardParent->FindChild("Fork_Partical"), nullptr) << "the celebration plays";
    m.Settle();
    EXPECT_EQ(m.Local(0, 1), 70) << "the 10 is played first";
    m.game.Advance(3);
    EXPECT_EQ(m.game.Ctx().boardParent->FindChild("Fork_Partical"), nullptr) << "and is removed once played";
  }
  {
    Match m;
    m.Start(3);
    m.PlaceSide(0, {71, 71, 71, 69});
    ASSERT_TRUE(m.Roll(2, 3));
    m.game.Advance(1.2 + 0.3);
    EXPECT_TRUE(m.game.log.Contains("Player 0 is WIN"));
    EXPECT_TRUE(m.Traced(R"({"ev":"finish","side":0})"));
    EXPECT_EQ(GamePlayManager::TURN_INDEX, 1) << "the side's play ends at once, the 3 unplayed";
    EXPECT_TRUE(m.gm->diceStoreInList.empty());
  }
}

TEST(Moves, AnOpponentOnASafeSquareBarsLandingButNotPassing) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {5, 71, 71, 71});
  m.PlaceSide(1, {41, -1, -1, -1});  // seat 2's local 41 is square 7, a safe square
  ASSERT_TRUE(m.Roll(2, 1));
  m.Settle();
  EXPECT_TRUE(m.game.log.Contains("2 global_pos => 7 , token_GlobalPosition => 7"));
  EXPECT_TRUE(m.Traced(R"({"ev":"move","side":0,"token":0,"value":1,"from":5,"to":6})"));
  EXPECT_TRUE(m.Traced(R"({"ev":"move","side":0,"token":0,"value":2,"from":6,"to":8})")) << "passing over the safe square is allowed";
  EXPECT_EQ(m.Local(1, 0), 41);
}

TEST(Moves, AMoveHandedAValueBeyondTheGoalStopsOnTheGoal) {
  // The developer entry takes any value; the path has 72 squares and nothing is read beyond them.
  Match m;
  m.Start(2);
  m.PlaceSide(0, {68, 71, 71, 71});
  m.gm->MoveTokenInDiceOptionData(0, 0, 6);
  m.game.Advance(2);
  EXPECT_EQ(m.Local(0, 0), 71);
  EXPECT_TRUE(m.Side(0)->isWin);
}

TEST(Walls, AForcedWallBreakMayBringAThirdOwnTokenOntoAHomeLaneSquare) {
  Match m;
  m.Start(2);
  m.PlaceSide(0, {60, 60, 66, 66});  // a wall on square 60 and a pair on home-lane square 70
  ASSERT_EQ(m.gm->NotWallToken, (std::vector<int32_t>{70}));
  ASSERT_TRUE(m.Roll(6, 6));
  m.Settle();
  EXPECT_EQ(m.Local(0, 0), 66) << "the pair limit does not apply to the forced break";
  EXPECT_EQ(m.Local(0, 1), 60);
  EXPECT_EQ(m.gm->NotWallToken, (std::vector<int32_t>{70}));
  EXPECT_TRUE(m.gm->wallPositionList.empty());
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
}
