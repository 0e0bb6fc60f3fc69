// The log lines as the rules write them, from their events' numbers; and a buffer that keeps
// nothing it was not asked to keep.
#include <gtest/gtest.h>

#include "core/Events.h"

namespace {

// Pins down the wording of log lines and the storage of the event buffer. LogText is called on
// events built by hand, while the buffer tests push through Push and Log and read back by size,
// index and iteration. They cover the two switches, growth, reuse after clear, copying and moving.
TEST(Events, LogLinesReadAsTheRulesWriteThem) {
  using core::EventCode;
  // Only a and b vary, as the numbers a line may print; side stays -1 and the last two fields 0.
  const auto text = [](EventCode c, int a = 0, int b = 0) { return core::LogText(core::Event{c, -1, static_cast<int8_t>(a), static_cast<int8_t>(b), 0, 0}); };
  // Texts are compared character for character, so spelling, spacing and the trailing blank of the
  // dice line all count.
  EXPECT_EQ(text(EventCode::LogTurnChange), "TURN CHEANG");
  EXPECT_EQ(text(EventCode::LogSafeOccupied, 12, 12), "2 global_pos => 12 , token_GlobalPosition => 12");
  EXPECT_EQ(text(EventCode::LogPlayerIsWin, 2), "Player 2 is WIN");
  EXPECT_EQ(text(EventCode::LogPunishedWall, 30), "Remove Wall When Token Punished => 30");
  EXPECT_EQ(text(EventCode::LogChoseNotSafe, 1), "Not Safe  Token => 1");
  EXPECT_EQ(text(EventCode::LogChoseKill, 0), "Token Kill = >0");
  EXPECT_EQ(text(EventCode::LogNotSafeToken, 22), "Not Safe Token=>22");
  EXPECT_EQ(text(EventCode::LogExitNotBothDice), "D[0] + D[1] != 5 ");
  EXPECT_EQ(text(EventCode::LogChoseAdvance, 3), "Advance Token=> 3");
  EXPECT_EQ(core::LogText(core::Event{EventCode::Move, 0, 1, 2, 3, 4}), "") << "not a log line";
}

TEST(Events, TheBufferKeepsOnlyWhatItIsAskedFor) {
  core::Events ev;
  ev.Push(core::EventCode::Turn, 1);
  ev.Log(core::EventCode::LogTurnChange);
  EXPECT_EQ(ev.size(), 1u) << "log lines are off by default";
  ev.logs = true;
  ev.Log(core::EventCode::LogTurnChange);
  EXPECT_EQ(ev.size(), 2u);
  ev.clear();
  // logs is still true here, so the empty buffer shows that record switched off holds back log
  // lines as well as plain events.
  ev.record = false;
  ev.Push(core::EventCode::Turn, 1);
  ev.Log(core::EventCode::LogTurnChange);
  EXPECT_TRUE(ev.empty());
}

TEST(Events, TheBufferKeepsEveryEventInOrderAsItGrowsAndAfterItIsCleared) {
  const auto event = [](int k) {
    // a and b together encode k as a + 128 * b, so all 1000 events differ and a lost or swapped
    // one shows; k = 999 gives a = 103, b = 7. The remainders also keep each field within int8_t.
    return core::Event{core::EventCode::Move, static_cast<int8_t>(k % 4), static_cast<int8_t>(k % 128),
                       static_cast<int8_t>(k / 128), static_cast<int8_t>(k % 7), static_cast<int8_t>(k % 11)};
  };
  core::Events ev;
  for (int round = 0; round < 2; ++round) {  // the second round reuses the room the first made
    for (int k = 0; k < 1000; ++k) {
      const core::Event e = event(k);
      ev.Push(e.code, e.side, e.a, e.b, e.c, e.d);
    }
    ASSERT_EQ(ev.size(), 1000u);
    int k = 0;
    for (const core::Event& e : ev) ASSERT_EQ(e, event(k++)) << "round " << round;
    ev.clear();
    EXPECT_TRUE(ev.empty());
    EXPECT_EQ(ev.begin(), ev.end());
  }
  ev.Push(core::EventCode::Turn, 2);
  core::Events copy = ev;  // a copy keeps its own events
  copy.Push(core::EventCode::Turn, 3);
  // The push into the copy must leave the source at one event, which shared storage could break.
  ASSERT_EQ(ev.size(), 1u);
  ASSERT_EQ(copy.size(), 2u);
  EXPECT_EQ(copy[0], ev[0]);
  EXPECT_EQ(copy[1].side, 3);
  core::Events moved = std::move(copy);
  EXPECT_EQ(moved.size(), 2u);
  EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a buffer moved from may be used again
  copy.Push(core::EventCode::Turn, 1);
  ASSERT_EQ(copy.size(), 1u);
  EXPECT_EQ(copy[0].side, 1);
}

}  // namespace
