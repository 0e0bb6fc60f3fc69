// The monkey: a long seeded stream of random input into the whole desktop game, on SDL's offscreen
// video driver and a virtual clock. Clicks and touches anywhere and on what takes taps right now,
// the back key, Tab / Shift+Tab / Enter / Space and other keys, typed text (invalid UTF-8, control
// characters and very long strings among it), the settings toggles, leaving and starting matches,
// window resizes and the network coming and going, with the clock moved on by random amounts in
// between. After every event it checks the match (the rules core's check on the snapped state and
// the scene's own invariants), the screens and the name fields, that no work piles up on the loop,
// and that nothing is stuck: when a match has not moved for a while, or no match has started for a
// while, the monkey makes the right taps itself and the game must move on within a bounded game
// time. The first failure ends the run with its event number and the events before it; the same
// seed and number of events replay it exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/MainLoop.h"

class DesktopApp;

struct MonkeyOptions {
  uint64_t seed = 1;
  int64_t events = 10000;
  int tail = 25;                       // events and log lines kept for the report of a failure
  std::ostream* everyEvent = nullptr;  // when set, every event is written there as it runs
  std::string settingsPath;            // empty: settings in memory
  // Tests: called after each event, before the checks, to put a fault in and see it found.
  std::function<void(int64_t event, DesktopApp& app)> afterEvent;
};

struct MonkeyFigures {
  int64_t events = 0;
  double gameSeconds = 0;
  int64_t taps = 0, tapsOnTargets = 0, keys = 0, texts = 0, textBytes = 0, toggles = 0, navigations = 0;
  int64_t resizes = 0, networkChanges = 0, framesDrawn = 0, waits = 0, helps = 0;
  int64_t keyFramed = 0, keyTaps = 0;  // Tabs that framed something, Enters that tapped the framed item
  int64_t matchesStarted = 0, cpuMatches = 0, localMatches = 0, matchesFinished = 0, matchesLeft = 0;
  int64_t rolls = 0, moves = 0, captures = 0;
  int64_t resumed = 0, playedAgain = 0;  // matches resumed from the menu, played again from the winner board
  int64_t rescues = 0;              // times the game stood still and the monkey made the right taps
  double longestRescue = 0;         // game seconds until the game moved again, at most
  int64_t restarts = 0;             // the game quit and was opened again
  int64_t opened = 0, refused = 0;  // addresses the game asked to open
  tav::MainLoop::Load most;         // the most that ever waited on the loop, field by field
  size_t mostNodes = 0;
  size_t mostPictureBytes = 0;  // pictures painted for the renderer
  size_t backStack = 0;         // entries on the back stack at the end
  uint64_t digest = 0;          // of every event and the state after it: equal runs, equal digests
};

struct MonkeyResult {
  MonkeyFigures figures;
  bool failed = false;
  int64_t failedAt = 0;  // 1-based number of the event after which the check failed
  std::string failure;
  std::vector<std::string> lastEvents;  // the events up to the failure, the last one last
  std::vector<std::string> lastLog;     // the game's last log lines
};

// Runs the stream; stops at the first failure.
MonkeyResult PlayMonkey(const MonkeyOptions& options);
// The figures, or the failure with the events before it and the command that replays it.
void WriteMonkeyReport(const MonkeyOptions& options, const MonkeyResult& result, std::ostream& out);
