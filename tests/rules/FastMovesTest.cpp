// The setting "Fast moves" on the virtual clock: off, every wait is as it always was (a computer
// rolls 1 s after its turn begins, a roll is played 1.2 s after it, a nest exit waits 1 s, a square
// takes 0.15 s); on, the squares take half as long for everyone, and the waits of the computer's
// turns half as long, while a person's waits stay.
#include <vector>

#include "MatchFixture.h"

namespace {

struct Timed {
  core::EventCode code;
  int side;
  double at;
};

// A two-side match against the computer: the person brings a token out with 5 and moves it 4, the
// computer does the same, and the person's turn comes again.
std::vector<Timed> PlayScripted(bool fast) {
  Match m;
  std::vector<Timed> seen;
  m.gm->eventSink = [&](const core::Event& e) {
    m.rec.Consume(e);
    seen.push_back({e.code, e.side, m.game.Loop().Now()});
  };
  if (fast) {
    UiManager::instance->CheckSettings();
    UiManager::instance->FastMovesOnOffButton();
  }
  EXPECT_EQ(m.gm->fastMoves, fast);
  m.Start(2, PlayerModeSelection::cpu);
  m.game.platform->random.Force({5, 4, 5, 4});
  EXPECT_TRUE(m.game.Tap(m.Dices(0)));
  // Halfway through the person's first square the token is on its way, at its end it is there.
  while (m.out.moves == 0 && m.game.Loop().RunNextEvent()) {
  }
  const double moveAt = m.game.Loop().Now();
  const double step = fast ? 0.075 : 0.15;
  tav::Node* token = m.TokNode(0, 0);
  const tav::Vector2 from = GlobalPositions::globalPositionsList[static_cast<size_t>(m.Side(0)->myGlobalPath[0])];
  const tav::Vector2 to = GlobalPositions::globalPositionsList[static_cast<size_t>(m.Side(0)->myGlobalPath[1])];
  m.game.Advance(step / 2);
  EXPECT_NEAR(token->localPosition.x, (from.x + to.x) / 2, 1e-3);
  EXPECT_NEAR(token->localPosition.y, (from.y + to.y) / 2, 1e-3);
  m.game.Advance(step / 2 + 1e-6);
  EXPECT_NEAR(token->localPosition.x, to.x, 1e-4);
  EXPECT_NEAR(token->localPosition.y, to.y, 1e-4);
  EXPECT_NEAR(m.game.Loop().Now() - moveAt, step, 1e-5);
  while (!(GamePlayManager::TURN_INDEX == 0 && m.out.rolls == 2 && m.DiceTappable(0)) && m.game.Loop().RunNextEvent()) {
  }
  return seen;
}

// The time of the n-th event of a code (of a side).
double At(const std::vector<Timed>& seen, core::EventCode code, int side, int n = 0) {
  for (const Timed& t : seen)
    if (t.code == code && t.side == side && n-- == 0) return t.at;
  ADD_FAILURE() << "no such event";
  return 0;
}

TEST(FastMoves, OffKeepsEveryWaitAndOnHalvesTheStepsAndTheComputersWaits) {
  using core::EventCode;
  for (bool fast : {false, true}) {
    SCOPED_TRACE(fast ? "fast moves on" : "fast moves off");
    const std::vector<Timed> seen = PlayScripted(fast);
    const double half = fast ? 0.5 : 1.0;
    // The person's turn: its waits stay; its squares take the step.
    const double personRoll = At(seen, EventCode::Roll, 0), personExit = At(seen, EventCode::Exit, 0);
    const double personMove = At(seen, EventCode::Move, 0);
    EXPECT_NEAR(personExit - personRoll, 1.2, 1e-6);
    EXPECT_NEAR(personMove - personExit, 1.0, 1e-6);
    const double computerTurn = At(seen, EventCode::Turn, 1);
    EXPECT_NEAR(computerTurn - personMove, 4 * 0.15 * half, 1e-6);
    // The computer's turn: every wait and every square at the pace.
    const double computerRoll = At(seen, EventCode::Roll, 1), computerExit = At(seen, EventCode::Exit, 1);
    const double computerMove = At(seen, EventCode::Move, 1);
    EXPECT_NEAR(computerRoll - computerTurn, 1.0 * half, 1e-6);
    EXPECT_NEAR(computerExit - computerRoll, 1.2 * half, 1e-6);
    EXPECT_NEAR(computerMove - computerExit, 1.0 * half, 1e-6);
    EXPECT_NEAR(At(seen, EventCode::Turn, 0, 1) - computerMove, 4 * 0.15 * half, 1e-6);
  }
}

TEST(FastMoves, TheComputersWaitBetweenTwoValuesIsHalvedToo) {
  for (bool fast : {false, true}) {
    Match m;
    if (fast) {
      UiManager::instance->CheckSettings();
      UiManager::instance->FastMovesOnOffButton();
    }
    m.Start(2, PlayerModeSelection::cpu);
    m.PlaceSide(1, {10, 30, -1, -1});
    m.game.platform->random.Force({1, 2, 3, 4});  // the person passes; the computer moves twice
    ASSERT_TRUE(m.game.Tap(m.Dices(0)));
    std::vector<double> moves;
    m.gm->eventSink = [&](const core::Event& e) {
      m.rec.Consume(e);
      if (e.code == core::EventCode::Move) moves.push_back(m.game.Loop().Now());
    };
    while (moves.size() < 2 && m.game.Loop().RunNextEvent()) {
    }
    ASSERT_EQ(moves.size(), 2u);
    const double step = fast ? 0.075 : 0.15, wait = fast ? 0.075 : 0.15;
    const double first = moves[1] - moves[0];  // the first move's squares, then the wait
    EXPECT_TRUE(std::abs(first - (3 * step + wait)) < 1e-6 || std::abs(first - (4 * step + wait)) < 1e-6) << first;
  }
}

}  // namespace
