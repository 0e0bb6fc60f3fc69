// The rules engine's instance, its lookups of sides, tokens and dice, and the bridge to the rules
// core shared by the files that hold its operations (TurnCycle, MoveGeneration, MoveExecution, Walls,
// ComputerPlayer, TurnCues): the match snapped from the fields, the core's events played on the
// nodes, and what an operation changed written back.
#include "rules/GamePlayManager.h"

#include <algorithm>
#include <cstring>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "dice/DiceController.h"
#include "platform/Platform.h"
#include "shell/SoundsManager.h"
#include "shell/UiManager.h"

// Carries each rules operation between the game's fields and the rules core. Snap copies the
// fields into a compact match, the core changes a match and records events, and Played shows those
// events on the nodes before WriteBack stores what differs between the match before and after.
// While events play, the lists, dice and counters therefore still hold their old values, though
// some token and win records are already updated by the event itself. ToCore and FromCore convert
// the movable lists, and listeners get the events that are not log lines.
GamePlayManager* GamePlayManager::instance = nullptr;
// Static, so it outlives any one manager; OnCreated puts it back to -1, which is no side's index.
int32_t GamePlayManager::TURN_INDEX = -1;

GamePlayManager::~GamePlayManager() {
  // Cleared only if it still points here, so destroying an older manager does not unregister a
  // newer one.
  if (instance == this) instance = nullptr;
}

void GamePlayManager::OnCreated() {
  instance = this;
  TURN_INDEX = -1;
  fastMoves = GetPlatform().Settings().GetInt("FastMoves", 0) == 1;
}

// --- Lookups ------------------------------------------------------------------------------------

DiceController* GamePlayManager::Dice(int32_t turnIndex) const {
  tav::Node* dices = Dices(turnIndex);
  return dices ? dices->GetComponent<DiceController>() : nullptr;
}

bool GamePlayManager::IsCpuSide(int32_t turnIndex) const {
  // A computerSides of 0 or more is a bit mask, one bit per side: 10 (binary 1010) makes sides 1
  // and 3 computers. A negative value leaves it to the selected mode, where side 0 is never a
  // computer.
  if (computerSides >= 0) return turnIndex >= 0 && turnIndex < 4 && ((computerSides >> turnIndex) & 1) != 0;
  return turnIndex != 0 && UiManager::instance && UiManager::instance->myMode == PlayerModeSelection::cpu;
}

// --- The bridge to the rules core -----------------------------------------------------------------

namespace {
template <int N>
void Fill(core::SmallList<N>& to, const std::vector<int32_t>& from) {
  to.clear();
  for (int32_t v : from) to.PushBack(v);
}
template <int N>
void Fill(std::vector<int32_t>& to, const core::SmallList<N>& from) {
  to.assign(from.begin(), from.end());
}
// The core's fields are 8 bits wide, so values are clamped rather than wrapped: 300 becomes 127,
// and -1 stays -1.
int8_t Narrow(int32_t v) { return static_cast<int8_t>(std::clamp(v, -128, 127)); }
}  // namespace

// Hot: every operation starts here, several thousand times a match.
core::Match GamePlayManager::Snap() const {
  core::Match m;
  const int32_t sides = std::min(SideCount(), 4);
  m.sideCount = static_cast<int8_t>(sides);
  // Asked once for side 1, because without a mask the answer is the same for every side but 0; the
  // loop below leaves side 0 out itself.
  const bool cpuMode = computerSides < 0 && IsCpuSide(1);
  for (int32_t i = 0; i < sides; ++i) {
    const PlayerController* pc = Side(i);
    // A missing side keeps its default record, so the others stay at their own indices.
    if (!pc) continue;
    core::Side& s = m.sides[i];
    // The seat comes from the first square of the side's path, 17 squares to a seat: a path
    // starting at 39 gives 39 / 17 = 2.
    s.seat = static_cast<int8_t>(std::clamp(pc->myGlobalPath[0] / 17, 0, 3));
    s.cpu = computerSides >= 0 ? ((computerSides >> i) & 1) != 0 : cpuMode && i != 0;
    s.isWin = pc->isWin;
    m.SetLevel(i, sideLevels[static_cast<size_t>(i)]);
    const size_t tokens = std::min<size_t>(pc->playerTokenList.size(), 4);
    for (size_t t = 0; t < tokens; ++t) {
      const TokenController* tc = TokenOf(pc->playerTokenList[t]);
      if (!tc) continue;
      // Indices outside -1..99 are a broken record, which the consistency check reports either way.
      s.tokens[t].tokenLocalIndex = static_cast<int8_t>(tc->tokenLocalIndex);
      s.tokens[t].tokenGlobalIndex = static_cast<int8_t>(tc->tokenGlobalIndex);
    }
  }
  Fill(m.wallPositionList, wallPositionList);
  Fill(m.NotWallToken, NotWallToken);
  Fill(m.diceStoreInList, diceStoreInList);
  Fill(m.winnerPlayerIndex, winnerPlayerIndex);
  m.TURN_INDEX = Narrow(TURN_INDEX);
  m.turnCounter = Narrow(turnCounter);
  m.isTurnRepet = isTurnRepet;
  m.gameOver = gameOver;
  m.DICE_ONE = Narrow(DICE_ONE);
  m.DICE_TWO = Narrow(DICE_TWO);
  m.last_wall_broken_token_pos = Narrow(last_wall_broken_token_pos);
  // The core draws from this copy; WriteBack stores the advanced state, so the next operation goes
  // on from there and does not repeat the draws.
  m.random = matchRandom;
  // A transit whose side is not in this match is left out, and the match keeps its default transit
  // fields.
  if (transit_.side >= 0 && transit_.side < sides) {
    m.transitSide = transit_.side;
    m.transitToken = transit_.token;
    m.transitStop = transit_.stop;
  }
  return m;
}

// The order matters: PlayEvent checks the wall list as it was before the operation, so the events
// must play before WriteBack replaces it.
void GamePlayManager::Played(const core::Match& before, const core::Match& after) {
  for (const core::Event& e : events_) PlayEvent(e);
  WriteBack(before, after);
  last_ = after;
}

void GamePlayManager::WriteToken(int32_t side, int32_t token, const core::Token& t) {
  if (TokenController* tc = Token(side, token)) {
    tc->tokenLocalIndex = t.tokenLocalIndex;
    tc->tokenGlobalIndex = t.tokenGlobalIndex;
  }
}

// Only what the operation changed: a field another caller set stays as it was set.
void GamePlayManager::WriteBack(const core::Match& before, const core::Match& after) {
  // Stored ahead of the comparison below, so the transit is taken over whatever that comparison
  // finds.
  transit_ = Transit{after.transitSide, after.transitToken, after.transitStop};
  // Equal bytes mean equal fields. Should the bytes differ without a field differing, this only
  // costs the longer way, since each field is compared again before it is written.
  if (std::memcmp(&before, &after, sizeof after) == 0) return;  // a query, or nothing to do
  for (int32_t i = 0; i < after.sideCount; ++i) {
    const core::Side& was = before.sides[i];
    const core::Side& now = after.sides[i];
    if (std::memcmp(&was, &now, sizeof now) == 0) continue;
    for (int32_t t = 0; t < 4; ++t)
      if (!(now.tokens[t] == was.tokens[t])) WriteToken(i, t, now.tokens[t]);
    if (now.isWin != was.isWin)
      if (PlayerController* pc = Side(i)) pc->isWin = now.isWin;
  }
  if (!(after.wallPositionList == before.wallPositionList)) Fill(wallPositionList, after.wallPositionList);
  if (!(after.NotWallToken == before.NotWallToken)) Fill(NotWallToken, after.NotWallToken);
  if (!(after.diceStoreInList == before.diceStoreInList)) Fill(diceStoreInList, after.diceStoreInList);
  if (!(after.winnerPlayerIndex == before.winnerPlayerIndex)) Fill(winnerPlayerIndex, after.winnerPlayerIndex);
  // Because only differences are stored, a value Narrow had to clamp keeps its full size here
  // unless the operation itself changed it.
  if (after.TURN_INDEX != before.TURN_INDEX) TURN_INDEX = after.TURN_INDEX;
  if (after.turnCounter != before.turnCounter) turnCounter = after.turnCounter;
  if (after.isTurnRepet != before.isTurnRepet) isTurnRepet = after.isTurnRepet;
  if (after.gameOver != before.gameOver) gameOver = after.gameOver;
  if (after.DICE_ONE != before.DICE_ONE) DICE_ONE = after.DICE_ONE;
  if (after.DICE_TWO != before.DICE_TWO) DICE_TWO = after.DICE_TWO;
  if (after.last_wall_broken_token_pos != before.last_wall_broken_token_pos)
    last_wall_broken_token_pos = after.last_wall_broken_token_pos;
  if (!(after.random == before.random)) matchRandom = after.random;  // Easy or Hard drew from it
  if (after.levels != before.levels)  // a saved match put back
    for (int32_t i = 0; i < 4; ++i) sideLevels[static_cast<size_t>(i)] = after.LevelOf(i);
}

// Entries keep their order, so a position the core returns also fits the caller's list. At most
// four entries and two dice values per entry are carried over; the rest is dropped.
core::MovableList GamePlayManager::ToCore(const std::vector<MovebleToken>& list) {
  core::MovableList out;
  for (const MovebleToken& entry : list) {
    if (out.n == 4) break;
    core::MovebleToken& e = out.entries[out.n++];
    e.id = Narrow(entry.id);
    for (int32_t v : entry.MovebleDiceList)
      if (e.MovebleDiceList.size() < 2) e.MovebleDiceList.PushBack(v);
  }
  return out;
}

std::vector<MovebleToken> GamePlayManager::FromCore(const core::MovableList& list) {
  std::vector<MovebleToken> out;
  out.reserve(static_cast<size_t>(list.n));
  for (int i = 0; i < list.n; ++i) {
    out.emplace_back(list[i].id);
    out.back().MovebleDiceList.assign(list[i].MovebleDiceList.begin(), list[i].MovebleDiceList.end());
  }
  return out;
}

namespace {
// The index is not checked here, so g must be a valid position in globalPositionsList.
tav::Vector3 SquarePoint(int32_t g) {
  const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(g)];
  return {p.x, p.y, 0};
}
}  // namespace

// What each event shows; the token records it names change here, at the moment they did before the
// rules moved into the core. The lists and counters follow once the operation is played (WriteBack).
void GamePlayManager::PlayEvent(const core::Event& e) {
  using core::EventCode;
  // Log events end here: they reach neither the listeners nor eventSink, and their text is built
  // only when the log is enabled.
  if (core::IsLog(e.code)) {
    if (GetPlatform().log.Enabled()) GetPlatform().log.Info(core::LogText(e));
    return;
  }
  SoundsManager* sounds = SoundsManager::instance;
  switch (e.code) {
    case EventCode::Turn:
      DiceColliderTrue(e.side);
      break;
    case EventCode::Roll:
      if (DiceController* dice = Dice(e.side)) dice->PlayDiceAnimation(e.a, e.b);
      break;
    case EventCode::Exit: {
      DisableChoice();
      TokenColliderDeseble(e.side);
      TokenScaleMangedToOutOfNest(e.side, e.a);
      const PlayerController* pc = Side(e.side);
      const int32_t g = pc ? pc->myGlobalPath[0] : 0;
      // The record jumps to the start of the path (local index 0) at once, while the node takes
      // StepSeconds to glide there. Anything reading the record during the tween sees the
      // destination.
      WriteToken(e.side, e.a, core::Token{0, static_cast<int8_t>(g)});
      if (sounds) sounds->TokrenMoveSound();
      GetPlatform().loop.TweenTo(TokenNode(e.side, e.a), tav::TweenKind::LocalPosition, SquarePoint(g),
                                 StepSeconds(), tav::Ease::Linear);
      break;
    }
    // Only prepares the token's looks; no record is written here, so changed indices arrive with
    // WriteBack.
    case EventCode::Move:
      TokenScaleMangedToOutOfNest(e.side, e.a);
      if (TokenController* tc = Token(e.side, e.a)) tc->SetTokenLayerToMoving();
      TokenScaleManagedOnKillTime(e.side, e.a);
      DisableRotation(e.side);
      break;
    // Here e.a is the captured side and e.b its token; e.side is not the victim. Mixing them up
    // would send the wrong token to its nest.
    case EventCode::Capture: {
      TokenScaleManagedOnKillTime(e.a, e.b);
      if (sounds) sounds->TokenKillSound();
      if (const PlayerController* victim = Side(e.a)) {
        const tav::Vector2 nest = victim->playerTokenNestPosition[static_cast<size_t>(e.b)];
        GetPlatform().loop.TweenTo(TokenNode(e.a, e.b), tav::TweenKind::LocalPosition, {nest.x, nest.y, 0}, 0.5,
                                   tav::Ease::OutBounce);
      }
      // A default core token is the record of one back in its nest; the node is still bouncing
      // there for half a second.
      WriteToken(e.a, e.b, core::Token{});
      break;
    }
    // Unlike a capture, the token sent back belongs to e.side itself, and e.a is the token.
    case EventCode::Penalty: {
      PlayerTurnDiceFalse(e.side);
      if (const PlayerController* pc = Side(e.side)) {
        const tav::Vector2 nest = pc->playerTokenNestPosition[static_cast<size_t>(e.a)];
        GetPlatform().loop.TweenTo(TokenNode(e.side, e.a), tav::TweenKind::LocalPosition, {nest.x, nest.y, 0}, 0.5,
                                   tav::Ease::OutBounce);
      }
      // An e.b of -1 means the token goes back without the sound.
      if (e.b != -1 && sounds) sounds->TokenKillSound();
      TokenScaleManagedOnKillTime(e.side, e.a);
      DiceColliderFalse();
      WriteToken(e.side, e.a, core::Token{});
      break;
    }
    // e.a is the square and e.b and e.c are the two tokens sharing it. A pair that is no wall gets
    // the same arrangement without the highlight.
    case EventCode::WallFormed:
      WallHighlighterOn(e.a);
      SetTokenPositionInSamePosition(e.a, e.side, {e.b, e.c});
      break;
    case EventCode::PairFormed:
      SetTokenPositionInSamePosition(e.a, e.side, {e.b, e.c});
      break;
    case EventCode::WallRemoved:
      // The fields still hold the state before the operation: the marker goes only with a listed wall.
      if (std::find(wallPositionList.begin(), wallPositionList.end(), e.a) != wallPositionList.end())
        WallHighlighterOff(e.a);
      // The two tokens are set apart again whether or not the wall was listed.
      ResetTokenPositionInSamePosition(e.side, {e.b, e.c});
      break;
    case EventCode::PairRemoved:
      NotWallPositionResetTokenPositionInSamePosition(e.side, {e.b, e.c});
      break;
    case EventCode::Goal: {
      if (sounds) sounds->ForkParticalSound();
      CelebrationEffect();
      const PlayerController* pc = Side(e.side);
      // Needs both the token and its side, since the final resting place is kept per token on the
      // side. The node is placed there directly, without a tween.
      if (TokenController* tc = Token(e.side, e.a); tc && pc) {
        const tav::Vector2 off = pc->playerTokenLastPosition[static_cast<size_t>(e.a)];
        tc->node->localScale = {0.25f, 0.25f, 0};
        tc->node->localPosition = {off.x, off.y, 0};
      }
      break;
    }
    case EventCode::Finish:
      // Set at once, so listeners called for this event already see the win; WriteBack later
      // stores the same value.
      if (PlayerController* pc = Side(e.side)) pc->isWin = true;
      break;
    case EventCode::Listed:
      PlayerTurnDiceFalse(e.side);
      if (tav::Node* win = WinImage(e.side)) win->SetActive(true);
      if (tav::TapArea* tap = DiceTap(e.side)) tap->enabled = false;
      if (tav::Node* arrow = Arrow(e.side)) arrow->SetActive(false);
      break;
    case EventCode::ValueUsed:
      PlayerDiceAlphLow(e.side, e.a);
      break;
    default:
      break;  // the end: the winner board opens once the operation is played
  }
  // Listeners run after the event has been shown, in the order they registered, and eventSink
  // comes last. A listener must not call Listen or StopListening from its handler, as that would
  // change the list being walked.
  for (const Listener& l : listeners_) l.onEvent(e);
  if (eventSink) eventSink(e);
}

void GamePlayManager::Listen(const void* owner, std::function<void(const core::Event&)> onEvent,
                             std::function<void()> onReset) {
  // An owner has at most one entry: registering again replaces its callbacks and moves it to the
  // end of the order.
  StopListening(owner);
  listeners_.push_back(Listener{owner, std::move(onEvent), std::move(onReset)});
}

void GamePlayManager::StopListening(const void* owner) {
  // The owner pointer is only compared, never followed, and an owner that is not registered
  // changes nothing.
  std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
}
