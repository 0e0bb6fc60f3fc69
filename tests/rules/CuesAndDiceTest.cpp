// What a person sees and taps: the turn arrow and tappable dice, the roll animation and dimmed dice,
// offered tokens with their values and spinning ring, and the die-choice panel.
#include "MatchFixture.h"

// With every token in the nest a 1 and a 2 free nothing, so the turn passes without a tap on a
// token and the last checks can look at side 1.
TEST(TurnCues, ArrowAndDiceFollowTheTurn) {
  Match m;
  m.Start(2);
  tav::Node* arrow0 = m.Profile(0)->FindChild("Arrow_Turn_Indicator");
  EXPECT_TRUE(arrow0->ActiveSelf());
  EXPECT_TRUE(m.DiceTappable(0));
  EXPECT_FALSE(m.Dices(1)->ActiveSelf());
  EXPECT_FALSE(m.game.Tap(m.Dices(1)));
  ASSERT_TRUE(m.Roll(1, 2));
  EXPECT_FALSE(arrow0->ActiveSelf()) << "the roll switches the arrow off";
  EXPECT_FALSE(m.DiceTappable(0));
  EXPECT_TRUE(m.Dices(0)->ActiveSelf()) << "the dice stay visible while they roll";
  EXPECT_FALSE(m.Roll(4, 4)) << "a second tap does not roll again";
  // The refused roll leaves its forced 4 and 4 undrawn; they are cleared so that no later draw
  // takes them.
  m.game.platform->random.ClearForced();
  m.Settle();
  EXPECT_EQ(m.out.rolls, 1);
  EXPECT_FALSE(m.Dices(0)->ActiveSelf()) << "the turn has ended";
  EXPECT_TRUE(m.DiceTappable(1));
  EXPECT_TRUE(m.Profile(1)->FindChild("Arrow_Turn_Indicator")->ActiveSelf());
}

TEST(Dice, TheRollShowsEveryFrameOnBothDiceThenTheFaces) {
  Match m;
  m.Start(2);
  DiceController* dice = m.gm->Dice(0);
  ASSERT_TRUE(m.Roll(2, 6));
  // The values are set as soon as the dice are tapped; only the pictures wait for the animation.
  EXPECT_EQ(dice->FIRST_DICE, 2);
  EXPECT_EQ(dice->SECOND_DICE, 6);
  // Each frame is checked before its 0.05 s passes, so frame 0 must show at the tap itself and the
  // faces after 8 * 0.05 = 0.4 s.
  for (int f = 0; f < 8; ++f) {
    EXPECT_EQ(dice->dices[0]->picture, "dice_roll_" + std::to_string(f));
    EXPECT_EQ(dice->dices[1]->picture, "dice_roll_" + std::to_string(f));
    m.game.Advance(0.05);
  }
  EXPECT_EQ(dice->dices[0]->picture, "dice_face_2");
  EXPECT_EQ(dice->dices[1]->picture, "dice_face_6");
}

TEST(Dice, DimmingKeepsTheFirstDiesColourAndTriesTheFirstDieFirst) {
  Match m;
  m.Start(2);
  DiceController* dice = m.gm->Dice(0);
  // Only the first die is tinted. The second is later expected to carry the same tint at half
  // opacity, which shows that dimming copies the first die's colour and changes the alpha alone.
  dice->dices[0]->color = {0.9f, 0.8f, 0.7f, 1};
  // A double makes both dice match the 3, so the second call has to pass over the die already
  // dimmed.
  dice->PlayDiceAnimation(3, 3);
  dice->DecreaseAlphaOfUsedDice(20);  // a bonus matches no die
  EXPECT_FLOAT_EQ(dice->dices[0]->Opacity(), 1.f);
  dice->DecreaseAlphaOfUsedDice(3);
  EXPECT_FLOAT_EQ(dice->dices[0]->Opacity(), 0.5f);
  EXPECT_FLOAT_EQ(dice->dices[1]->Opacity(), 1.f);
  dice->DecreaseAlphaOfUsedDice(3);
  EXPECT_FLOAT_EQ(dice->dices[1]->Opacity(), 0.5f);
  EXPECT_EQ(dice->dices[1]->color, (tav::Color{0.9f, 0.8f, 0.7f, 0.5f}));
  dice->IncreaseAlphaOfUsedDice();
  EXPECT_FLOAT_EQ(dice->dices[0]->Opacity(), 1.f);
  EXPECT_FLOAT_EQ(dice->dices[1]->Opacity(), 1.f);
  // Restoring the opacity also forgets the rolled values, so a late call with an old value dims
  // nothing.
  EXPECT_EQ(dice->FIRST_DICE, -1);
  dice->DecreaseAlphaOfUsedDice(3);  // neither die shows 3 any longer
  EXPECT_FLOAT_EQ(dice->dices[0]->Opacity(), 1.f);
  EXPECT_FLOAT_EQ(dice->dices[1]->Opacity(), 1.f);
}

TEST(DieChoice, TheSecondDieButtonMovesByItsValueAndLeavesTheOther) {
  Match m;
  m.Start(2);
  // Tokens on 71 are home, which leaves token 0 as the only one to move: the panel opens for it
  // without a tap.
  m.PlaceSide(0, {10, 71, 71, 71});
  ASSERT_TRUE(m.Roll(2, 6));
  m.game.Advance(1.2);
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_EQ(m.Panel()->playerId, 0);
  EXPECT_EQ(m.Panel()->tokenId, 0);
  ASSERT_TRUE(m.TapDieButton(1));
  EXPECT_EQ(m.gm->diceStoreInList, (std::vector<int32_t>{2}));
  EXPECT_FLOAT_EQ(m.gm->Dice(0)->dices[1]->Opacity(), 0.5f);
  EXPECT_FLOAT_EQ(m.gm->Dice(0)->dices[0]->Opacity(), 1.f);
  // The token takes 0.15 s a square, so the 6 needs 0.9 s and ends on 10 + 6 = 16.
  m.game.Advance(6 * 0.15);
  EXPECT_EQ(m.Local(0, 0), 16);
}

TEST(DieChoice, ThePanelShiftsAwayFromTheBoardsEdges) {
  struct Case {
    int local;  // of seat 0: squares 27 (x 2.295), 61 (x -2.295), 24 (x 1.485)
    float shift;
  };
  // The shift starts beyond 2.1 either side of the centre and points back towards it: 2.295 gives
  // -90, -2.295 gives 90, and 1.485 stays at 0.
  for (const Case& c : {Case{27, -90.f}, Case{61, 90.f}, Case{24, 0.f}}) {
    Match m;
    m.Start(2);
    m.PlaceSide(0, {c.local, 71, 71, 71});
    ASSERT_TRUE(m.Roll(1, 2));
    m.game.Advance(1.2);
    ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveSelf());
    EXPECT_FLOAT_EQ(m.gm->choiceDiceInMove->Find("Canvas/Panel")->localPosition.x, c.shift) << c.local;
    // The panel's root stands on the token; the shift is applied to the card inside it.
    EXPECT_EQ(m.gm->choiceDiceInMove->localPosition, m.TokNode(0, 0)->localPosition);
  }
}

TEST(DieChoice, ClosingThePanelKeepsTheOffersAndAnotherTokenCanBeChosen) {
  Match m;
  m.Start(2);
  // Token 2 cannot leave the nest without a five and token 3 is home, so just the first two are
  // offered.
  m.PlaceSide(0, {10, 30, -1, 71});
  ASSERT_TRUE(m.Roll(1, 3));
  m.game.Advance(1.2);
  ASSERT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1}));
  EXPECT_EQ(m.Tok(0, 1)->DiceText->text, "1,3");
  EXPECT_FALSE(m.Tok(0, 1)->node->FindChild("IconPlus")->ActiveSelf());
  EXPECT_TRUE(m.Tok(0, 2)->node->FindChild("IconPlus")->ActiveSelf());
  EXPECT_FALSE(m.TapToken(0, 2)) << "a token that is not offered takes no tap";
  EXPECT_FALSE(m.gm->choiceDiceInMove->ActiveSelf());

  ASSERT_TRUE(m.TapToken(0, 0));
  ASSERT_TRUE(m.gm->choiceDiceInMove->ActiveSelf());
  ASSERT_TRUE(m.game.Tap(m.gm->choiceDiceInMove->Find("Canvas/Button")));
  EXPECT_FALSE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1}));
  // Closing the panel uses up no value, and the match waits however long the person takes.
  m.game.Advance(5);
  EXPECT_EQ(m.Local(0, 0), 10) << "nothing moved";

  ASSERT_TRUE(m.TapToken(0, 1));
  EXPECT_EQ(m.Panel()->tokenId, 1);
  ASSERT_TRUE(m.TapDieButton(1));
  // The 1 is still unplayed here, yet both tokens lose their offers until the 3 has been walked.
  EXPECT_TRUE(m.OfferedTokens(0).empty()) << "a move withdraws every offer";
  EXPECT_EQ(m.Tok(0, 0)->DiceText->text, "");
  EXPECT_TRUE(m.Tok(0, 0)->node->FindChild("IconPlus")->ActiveSelf());
  EXPECT_FALSE(m.Tok(0, 0)->Tap()->enabled);
  m.game.Advance(0.45);
  EXPECT_EQ(m.Local(0, 1), 33);
}

TEST(TurnCues, AnOfferedTokenSpinsItsRingAndASingleValueMovesAtOnce) {
  Match m;
  m.Start(2);
  // From 70 the 4 would run past 71, so token 0 is offered the 1 alone, while token 1 can use
  // either value.
  m.PlaceSide(0, {70, 60, 71, 71});
  ASSERT_TRUE(m.Roll(1, 4));
  m.game.Advance(1.2);
  tav::Node* ring = m.Tok(0, 0)->RingNode();
  ASSERT_TRUE(ring->ActiveSelf());
  const float before = ring->localTurn;
  m.game.Frame(0.1);
  // The ring turns by 500 a second: 50 in a frame of 0.1 s.
  EXPECT_NEAR(ring->localTurn - before, 50.f, 1e-3f);
  EXPECT_FALSE(m.Tok(0, 2)->RingNode()->ActiveSelf());
  ASSERT_TRUE(m.TapToken(0, 0));  // its one value, 1: no panel
  EXPECT_FALSE(m.gm->choiceDiceInMove->ActiveSelf());
  EXPECT_FALSE(ring->ActiveSelf());
  // The sprite changes layer for the length of the move and returns to its own on arrival.
  EXPECT_EQ(m.Tok(0, 0)->token_Sp->layer, "PlayerMoving");
  m.game.Advance(0.15);
  EXPECT_EQ(m.Local(0, 0), 71);
  EXPECT_EQ(m.Tok(0, 0)->token_Sp->layer, "Player");
}

TEST(TurnCues, InAComputerMatchThePersonChoosesAndTheComputerDoesNotWait) {
  Match m;
  m.Start(2, PlayerModeSelection::cpu);
  m.PlaceSide(0, {10, 30, -1, 71});
  // Both sides get the same squares and later the same roll, so what differs is who makes the
  // choice.
  m.PlaceSide(1, {10, 30, 71, 71});
  ASSERT_TRUE(m.Roll(1, 3));
  m.game.Advance(1.2);
  EXPECT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1})) << "side 0 is a person even in a cpu match";
  m.game.Advance(30);
  EXPECT_EQ(m.out.rolls, 1);
  ASSERT_TRUE(m.TapToken(0, 0));
  ASSERT_TRUE(m.TapDieButton(0));
  m.game.Advance(0.3);
  ASSERT_EQ(m.OfferedTokens(0), (std::vector<int>{0, 1})) << "the 3 is offered again";
  // Only the 3 is left, so the tap moves the token at once with no panel.
  ASSERT_TRUE(m.TapToken(0, 1));
  // The values must be forced before time runs on, because the computer rolls by itself once the
  // turn reaches it.
  m.game.platform->random.Force({1, 3});  // the computer's roll
  m.game.Advance(30);
  EXPECT_EQ(m.out.rolls, 2);
  EXPECT_TRUE(m.OfferedTokens(1).empty());
  // The sum is compared so that the test does not depend on which token the computer picks.
  EXPECT_NE(m.Local(1, 0) + m.Local(1, 1), 10 + 30) << "the computer moved on its own";
  EXPECT_EQ(GamePlayManager::TURN_INDEX, 0);
}
