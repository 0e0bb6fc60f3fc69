// The statistics of this install: counting from the rules engine's events, the counters in the
// settings store, the dice's fairness in words, and the Statistics screen with its reset.
#include "shell/StatisticsManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "core/Fairness.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"
#include "shell/MatchResume.h"
#include "shell/NodeLookup.h"
#include "shell/SoundsManager.h"
#include "shell/StackManager.h"
#include "shell/UiManager.h"

using shellnodes::At;
using shellnodes::ScaleTo;
using shellnodes::SetText;
using shellnodes::Show;
using shellnodes::Visible;

// Counts pass through three stages: Count adds what it takes from the engine's events to turn_,
// TurnBegins moves turn_ into pending_, and Flush adds pending_ to the settings store. Keeping
// turn_ apart lets DropTurn discard an unfinished turn that a resumed match will play again. The
// getters sum the stored value and both stages in memory, so a figure doesn't depend on when the
// last Flush ran. Refresh writes those sums to the screen, with JudgeDice putting the face counts
// into words.
StatisticsManager* StatisticsManager::instance = nullptr;

namespace {

const char* ModeWord(PlayerModeSelection mode) { return mode == PlayerModeSelection::cpu ? "cpu" : "local"; }
size_t ModeIndex(PlayerModeSelection mode) { return mode == PlayerModeSelection::cpu ? 1 : 0; }
// Keeps a side count inside the five slots (0 to 4) of a Counts row before it is used as an index,
// and equal to the range that Flush and AllKeys loop over.
bool CountedSides(int32_t sides) { return sides >= 2 && sides <= 4; }

std::string PlayedKey(PlayerModeSelection mode, int32_t sides) {
  // A four-sided match against the computer gives "stats_played_cpu_4". A changed spelling would
  // leave the counts stored so far behind under the old key.
  return std::string("stats_played_") + ModeWord(mode) + "_" + std::to_string(sides);
}
std::string WonKey(PlayerModeSelection mode, int32_t sides) {
  return std::string("stats_won_") + ModeWord(mode) + "_" + std::to_string(sides);
}
std::string FaceKey(int face) { return "stats_dice_" + std::to_string(face); }
constexpr const char* kCapturesKey = "stats_captures";
constexpr const char* kPersonSentHomeKey = "stats_person_sent_home";
constexpr const char* kSentHomeByPersonKey = "stats_sent_home_by_person";

// Every key the statistics use, for the reset.
std::vector<std::string> AllKeys() {
  // Must name each key that Flush can write: 3 here, 2 modes x 3 side counts x 2 below, and 6
  // faces, 21 in total. A counter missing from this list would survive a reset.
  std::vector<std::string> keys = {kCapturesKey, kPersonSentHomeKey, kSentHomeByPersonKey};
  for (PlayerModeSelection mode : {PlayerModeSelection::local, PlayerModeSelection::cpu})
    for (int32_t sides = 2; sides <= 4; ++sides) {
      keys.push_back(PlayedKey(mode, sides));
      keys.push_back(WonKey(mode, sides));
    }
  for (int f = 1; f <= 6; ++f) keys.push_back(FaceKey(f));
  return keys;
}

void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}

// Shown and pushed on the back stack, its body grown with the spring ease as every pop-up's is.
void OpenPanel(tav::Platform& p, tav::Node* panel) {
  if (!panel) return;
  Show(panel, true);
  if (StackManager::instance) StackManager::instance->Push(panel);
  // The tween starts from the body's current scale, which is 0 after ClosePanel.
  if (tav::Node* body = At(panel, "BG")) p.loop.TweenTo(body, tav::TweenKind::Scale, {1, 1, 1}, 0.4, tav::Ease::Spring);
}

// Hidden with its body closed, and off the back stack when it is on top.
void ClosePanel(tav::Node* panel) {
  if (!panel) return;
  Show(panel, false);
  ScaleTo(At(panel, "BG"), 0);
  // A panel with another entry above it stays on the stack, hidden; StackManager::ClosePopUp
  // passes over hidden entries when it looks for one to close.
  if (StackManager* s = StackManager::instance; s && !s->stack.empty() && s->stack.back() == panel) s->stack.pop_back();
}

std::string Percent(double p) {
  const double pc = 100.0 * p;
  // Rounding alone would print 0.004 as "0 %" and 0.996 as "100 %", which claim certainty. These
  // two bounds leave "100 %" to a p of exactly 1.
  if (pc < 0.5) return "less than 1 %";
  if (pc >= 99.5 && p < 1.0) return "more than 99 %";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f %%", pc);
  return buf;
}

}  // namespace

std::string GroupThousands(int64_t n) {
  const bool negative = n < 0;
  // Converted to unsigned before the negation, because the lowest int64_t has no positive
  // counterpart and negating it as signed would overflow.
  std::string digits = std::to_string(negative ? -static_cast<uint64_t>(n) : static_cast<uint64_t>(n));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in "6012" that is at
    // i = 1 with 3 left, giving "6,012". The i > 0 test keeps "123" from becoming ",123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

DiceVerdict JudgeDice(const std::array<int64_t, 6>& faces) {
  int64_t n = 0;
  for (int64_t c : faces) n += c;
  DiceVerdict v;
  // With no dice the expected count of a face would be zero, which the test would have to divide
  // by.
  if (n == 0) {
    v.words = "No dice rolled yet.";
    return v;
  }
  const std::string rolled = GroupThousands(n) + (n == 1 ? " die rolled" : " dice rolled");
  // 29 dice get this message and 30 are judged. The figure stays empty, so Refresh blanks its
  // label.
  if (n < StatisticsManager::kFewestDiceJudged) {
    v.words = rolled + "; too few yet to judge the dice (the test needs " +
              std::to_string(StatisticsManager::kFewestDiceJudged) + " or more).";
    return v;
  }
  const double x = core::ChiSquareFair(faces);
  // Six faces with a known total leave five free counts, hence five degrees of freedom. The more
  // uneven the faces, the larger x and the smaller p; six equal counts give x = 0 and p = 1.
  const double p = core::ChiSquareTail5(x);
  v.words = rolled + "; a fair die would show results this uneven or more " + Percent(p) + " of the time.";
  char buf[96];
  std::snprintf(buf, sizeof buf, "chi-square %.2f with 5 degrees of freedom (p = %.2f)", x, p);
  v.figure = buf;
  return v;
}

StatisticsManager::~StatisticsManager() {
  // OnCreated lets a newer component take the pointer over, so this clears it only while it still
  // points here.
  if (instance == this) instance = nullptr;
}

void StatisticsManager::OnCreated() { instance = this; }

void StatisticsManager::OnEnabled() { Watch(); }

void StatisticsManager::OnDisabled() {
  // The app closes: a match that can be resumed plays its turn again from the turn's start, and
  // counts what it rolls then; a match that cannot keeps what this turn counted.
  if (MatchResume::instance && MatchResume::instance->HasSave())
    DropTurn();
  else
    TurnBegins();
  // Flush reads pending_ alone, so the choice above has to come first. When the turn is dropped,
  // earlier turns still waiting in pending_ are written all the same.
  Flush();
  StopWatching();
}

void StatisticsManager::Watch() {
  GamePlayManager* g = GamePlayManager::instance;
  // Nothing is registered without an engine, so its instance has to exist before this component is
  // enabled. Enabling again with the same engine doesn't add a second listener, which would double
  // the counts.
  if (!g || g == watched_) return;
  StopWatching();
  watched_ = g;
  // The listener holds this, so it must be removed before the object goes; OnDisabled does so
  // through StopWatching. The mode is read at each event, not when the listener is added.
  g->Listen(this, [this](const core::Event& e) {
    Count(e, UiManager::instance ? UiManager::instance->myMode : PlayerModeSelection::local);
  });
}

void StatisticsManager::StopWatching() {
  // The old pointer is used only while it is still the current engine; one that has been replaced
  // is forgotten without a call through it.
  if (watched_ && GamePlayManager::instance == watched_) watched_->StopListening(this);
  watched_ = nullptr;
}

void StatisticsManager::Count(const core::Event& e, PlayerModeSelection mode) {
  using core::EventCode;
  const bool cpu = mode == PlayerModeSelection::cpu;
  switch (e.code) {
    case EventCode::Roll:
      // The event carries two die values. One outside 1 to 6 is passed over; a 6 goes to index 5.
      for (int v : {static_cast<int>(e.a), static_cast<int>(e.b)})
        if (v >= 1 && v <= 6) ++turn_.faces[static_cast<size_t>(v - 1)];
      break;
    case EventCode::Capture:
      // Against the computer the person plays turn-order index 0.
      ++turn_.captures;
      // Here e.a is the side that lost the token and e.side the one that took it. If side 0
      // captures from side 2 against the computer, captures and sentHomeByPerson each rise by one;
      // in a local match only captures does.
      if (cpu && e.a == 0) ++turn_.personSentHome;
      if (cpu && e.side == 0) ++turn_.sentHomeByPerson;
      break;
    case EventCode::End:
      // For this event e.side holds the number of sides in the match and e.a the winner's
      // turn-order index. With 4 and 0 against the computer, both played[1][4] and won[1][4] rise.
      // Local wins are not counted.
      if (CountedSides(e.side)) {
        ++turn_.played[ModeIndex(mode)][static_cast<size_t>(e.side)];
        if (cpu && e.a == 0) ++turn_.won[ModeIndex(mode)][static_cast<size_t>(e.side)];
      }
      TurnBegins();  // a finished match is never played again
      Flush();
      break;
    case EventCode::Turn:
      // Closes the turn before this one. When the computer is next, the counts wait in pending_
      // until side 0 is readied.
      TurnBegins();
      // What the turns before counted, once a person is to play (the computer's turns pass quickly).
      if (!cpu || e.side == 0) Flush();
      break;
    default:
      break;
  }
}

int64_t StatisticsManager::Stored(const std::string& key) const {
  // A missing key and a negative stored value both read as zero.
  return std::max(0, GetPlatform().Settings().GetInt(key, 0));
}

void StatisticsManager::Flush() {
  std::vector<std::pair<std::string, int>> changes;
  // Added to what the store holds now, which another copy of the game may have added to as well.
  // Keys are spelled out only for the counters that moved (most turns: a few faces).
  auto add = [&](int64_t& delta, auto key) {
    if (delta == 0) return;
    std::string k = key();
    // Summed in 64 bits and capped, since the store takes an int: a counter at 2147483647 stays
    // there instead of wrapping to a negative number.
    const int64_t total = std::min<int64_t>(Stored(k) + delta, INT_MAX);
    changes.emplace_back(std::move(k), static_cast<int>(total));
    // Cleared once taken, so a second Flush doesn't add the same counts again.
    delta = 0;
  };
  for (PlayerModeSelection mode : {PlayerModeSelection::local, PlayerModeSelection::cpu})
    for (int32_t sides = 2; sides <= 4; ++sides) {
      add(pending_.played[ModeIndex(mode)][static_cast<size_t>(sides)], [&] { return PlayedKey(mode, sides); });
      add(pending_.won[ModeIndex(mode)][static_cast<size_t>(sides)], [&] { return WonKey(mode, sides); });
    }
  add(pending_.captures, [] { return std::string(kCapturesKey); });
  add(pending_.personSentHome, [] { return std::string(kPersonSentHomeKey); });
  add(pending_.sentHomeByPerson, [] { return std::string(kSentHomeByPersonKey); });
  for (int f = 1; f <= 6; ++f) add(pending_.faces[static_cast<size_t>(f - 1)], [f] { return FaceKey(f); });
  // The changes go to the store in one call, and a Flush with nothing new doesn't touch it.
  if (!changes.empty()) GetPlatform().Settings().Change(changes);
}

void StatisticsManager::TurnBegins() {
  // Added rather than assigned, because several turns can gather here before the next Flush.
  pending_.Add(turn_);
  turn_ = Counts{};
}

void StatisticsManager::DropTurn() { turn_ = Counts{}; }

void StatisticsManager::ResetAll() {
  // The counts in memory go too; otherwise the next Flush would write them back under the keys
  // removed below.
  pending_ = Counts{};
  turn_ = Counts{};
  GetPlatform().Settings().Change({}, AllKeys());
  GetPlatform().log.Info("Statistics reset");
}

int64_t StatisticsManager::Played(PlayerModeSelection mode, int32_t sides) const {
  if (!CountedSides(sides)) return 0;
  // With 10 stored, 1 pending and 0 in this turn the answer is 11. TurnBegins and Flush only move
  // counts from one term to the next, so the sum holds across them.
  return Stored(PlayedKey(mode, sides)) + pending_.played[ModeIndex(mode)][static_cast<size_t>(sides)] +
         turn_.played[ModeIndex(mode)][static_cast<size_t>(sides)];
}

int64_t StatisticsManager::Won(PlayerModeSelection mode, int32_t sides) const {
  if (!CountedSides(sides)) return 0;
  return Stored(WonKey(mode, sides)) + pending_.won[ModeIndex(mode)][static_cast<size_t>(sides)] +
         turn_.won[ModeIndex(mode)][static_cast<size_t>(sides)];
}

int64_t StatisticsManager::Captures() const { return Stored(kCapturesKey) + pending_.captures + turn_.captures; }
int64_t StatisticsManager::PersonSentHome() const { return Stored(kPersonSentHomeKey) + pending_.personSentHome + turn_.personSentHome; }
int64_t StatisticsManager::SentHomeByPerson() const {
  return Stored(kSentHomeByPersonKey) + pending_.sentHomeByPerson + turn_.sentHomeByPerson;
}

std::array<int64_t, 6> StatisticsManager::Faces() const {
  std::array<int64_t, 6> faces{};
  for (int f = 1; f <= 6; ++f)
    faces[static_cast<size_t>(f - 1)] = Stored(FaceKey(f)) + pending_.faces[static_cast<size_t>(f - 1)] +
                                         turn_.faces[static_cast<size_t>(f - 1)];
  return faces;
}

// --- The screen ---

void StatisticsManager::Open() {
  Click();
  // The turn in progress is not written here, but Refresh still shows it because the getters
  // include turn_.
  Flush();
  Refresh();
  OpenPanel(GetPlatform(), statisticsPanel);
}

void StatisticsManager::Close() {
  Click();
  // The confirmation opens over the statistics, so it has to leave the stack first; in the other
  // order the statistics panel would not be on top and its entry would remain.
  ClosePanel(resetPanel);
  ClosePanel(statisticsPanel);
}

void StatisticsManager::AskReset() {
  Click();
  OpenPanel(GetPlatform(), resetPanel);
}

void StatisticsManager::ConfirmReset() {
  Click();
  // Reset before Refresh, so that the screen behind the confirmation shows zeros as it closes.
  ResetAll();
  Refresh();
  ClosePanel(resetPanel);
}

void StatisticsManager::CancelReset() {
  Click();
  ClosePanel(resetPanel);
}

bool StatisticsManager::HandleBackKey() {
  // The back stack's handler has played the click already.
  if (Visible(resetPanel)) {
    // One layer closes per key press. Returning true tells StackManager that the key is used up.
    ClosePanel(resetPanel);
    return true;
  }
  if (Visible(statisticsPanel)) {
    ClosePanel(statisticsPanel);
    return true;
  }
  return false;
}

void StatisticsManager::CloseForMatch() {
  ClosePanel(resetPanel);
  ClosePanel(statisticsPanel);
}

void StatisticsManager::Refresh() {
  tav::Node* bg = At(statisticsPanel, "BG");
  if (!bg) return;
  const struct {
    const char* row;
    PlayerModeSelection mode;
    int32_t sides;
  } rows[] = {{"Computer_2", PlayerModeSelection::cpu, 2},  {"Computer_4", PlayerModeSelection::cpu, 4},
              {"Local_2", PlayerModeSelection::local, 2}, {"Local_3", PlayerModeSelection::local, 3},
              {"Local_4", PlayerModeSelection::local, 4}};
  for (const auto& r : rows) {
    const std::string path = std::string("Matches/") + r.row;
    SetText(bg, path + "/Played", GroupThousands(Played(r.mode, r.sides)));
    // Pass and play is won by one of several people at the device, none of them the install's own.
    SetText(bg, path + "/Won", r.mode == PlayerModeSelection::cpu ? GroupThousands(Won(r.mode, r.sides)) : "-");
  }
  SetText(bg, "Captures/All/Value", GroupThousands(Captures()));
  SetText(bg, "Captures/Lost/Value", GroupThousands(PersonSentHome()));
  SetText(bg, "Captures/Sent/Value", GroupThousands(SentHomeByPerson()));

  // The chart: bars to the same scale as the expected line, the taller of the two reaching the top.
  const std::array<int64_t, 6> faces = Faces();
  int64_t n = 0, most = 0;
  for (int64_t c : faces) {
    n += c;
    most = std::max(most, c);
  }
  const double expected = static_cast<double>(n) / 6.0;
  // With 60 dice and a highest count of 12, expected is 10 and top is 12: the tallest bar gets
  // 120, the line sits at 100 and a count of 6 gets 60. Without dice top is 0, and height returns
  // 0 instead of dividing by it.
  const double top = std::max(static_cast<double>(most), expected);
  auto height = [&](double count) {
    return top > 0 ? static_cast<float>(kChartHeight * count / top) : 0.f;
  };
  tav::Node* chart = At(bg, "Dice/Chart");
  for (int f = 1; f <= 6 && chart; ++f) {
    const int64_t c = faces[static_cast<size_t>(f - 1)];
    const float h = height(static_cast<double>(c));
    if (tav::Node* bar = At(chart, "Bar_" + std::to_string(f))) {
      // A bar less than one pixel high is hidden. The others are placed by their middle, so half
      // the height as y keeps the foot on the baseline.
      bar->SetActive(h >= 1);
      bar->localPosition.y = h / 2;
      if (auto* s = bar->GetComponent<tav::Sprite>()) s->size.y = h;
    }
    SetText(chart, "Count_" + std::to_string(f), GroupThousands(c));
  }
  if (tav::Node* line = At(chart, "Expected")) {
    line->SetActive(n > 0);
    line->localPosition.y = height(expected);
  }
  Show(bg, "Dice/Legend", n > 0);
  // Rounded to whole dice: 100 dice give 16.67, shown as 17.
  SetText(bg, "Dice/Legend/Text", "a fair die: " + GroupThousands(std::llround(expected)) + " each");
  const DiceVerdict v = JudgeDice(faces);
  SetText(bg, "Dice/Words", v.words);
  SetText(bg, "Dice/Figure", v.figure);
  ++GetScene().changeCounter;
}
