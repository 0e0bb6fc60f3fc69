// What a rules operation reports: the things that happened, in the order they happened, as small
// records in a buffer the caller reuses (no allocation once it has grown). The log lines the rules
// write are events too, with their texts in one table; a flag turns them off, and another turns off
// recording altogether for playouts that only want the resulting state.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace core {

enum class EventCode : uint8_t {
  // What happened to the match. side is a turn-order index; the fields a..d are listed per code.
  Turn,         // a turn begins (or repeats after doubles)
  Roll,         // a: first die, b: second die
  Exit,         // a: token, leaves its nest onto its start square
  Move,         // a: token, b: value, c: from local index, d: to local index
  Capture,      // side: the mover; a: victim side, b: victim token, c: global square; the victim goes home
  Penalty,      // a: token sent home by the third doubles, b: its local index before
  WallFormed,   // a: global square 0..67, b and c: the two token ids in id order
  PairFormed,   // the same on a home-lane square (68..99): a pair that blocks nothing
  WallRemoved,  // a: square, b and c: the two token ids; the wall is dissolved
  PairRemoved,  // the same for a home-lane pair
  Goal,         // a: token, now on the goal (the celebration; a bonus of 10 unless the side finished)
  Finish,       // the side has all four tokens on the goal
  Listed,       // the turn check records a newly finished side (its win picture, its dice put away)
  ValueUsed,    // a: the pending value taken for a move (the die that shows it is dimmed)
  End,          // the finishing order: side = count, a..d = turn-order indices, last the side left
  // Log lines: side, a and b carry their numbers; LogText writes them out.
  LogGameOverFound,    // "GAME _ OUVER find winner player"
  LogTurnChange,       // "TURN CHEANG"
  LogPlayerWin,        // "PLAYER WIN"
  LogGameOver,         // "GAME _ OUVER"
  LogWinTurnCall,      // "WIN_TURN_CALL"
  LogTurnAgain,        // "TURN AGAIN"
  LogPunishedWall,     // "Remove Wall When Token Punished => " a
  LogBothDiceFive,     // "Check Single Dice Five OR Double Dice Five ??"
  LogRemoveFive,       // "diceStoreInList.Remove(5)"
  LogLastWallBroken,   // "last_wall_broken_token_pos => " a
  LogDiceListCount,    // "DICE LIST COUNT => " a
  LogReturnLocalIndex, // "RETURN LOCAL INDEX => " a
  LogSafeOccupied,     // "2 global_pos => " a " , token_GlobalPosition => " b
  LogTwoOnSquare,      // "IsSamePostionTwoToken"
  LogSingleValue,      // "Singal Dise Token move"
  LogAllSameSquare,    // "isAllSameSquare"
  LogExitCapture,      // "CheckTokenMoveOutOfNestAndKillOpponentToken"
  LogExitBothDice,     // "D[0] + D[1] == 5"
  LogExitNotBothDice,  // "D[0] + D[1] != 5 "
  LogKillToken,        // "KILL TOKEN"
  LogPlayerOne,        // "PLAYER ONE => " a
  LogPlayerIsWin,      // "Player " a " is WIN"
  LogSingleDiceKill,   // "Single Dice Kill"
  LogMovebleDice,      // "movebleDice=> " a
  LogWall,             // "Wall"
  LogNotSafeToken,     // "Not Safe Token=>" a
  LogOppStart,         // "OppStartLocalPosFind"
  LogAdvanceToken,     // "Advance Token"
  LogChoseKill,        // "Token Kill = >" a
  LogChoseWall,        // "Token Wall = >" a
  LogChoseNotSafe,     // "Not Safe  Token => " a
  LogChoseAdvance,     // "Advance Token=> " a
  Count
};

inline constexpr EventCode kFirstLog = EventCode::LogGameOverFound;
constexpr bool IsLog(EventCode c) { return c >= kFirstLog && c < EventCode::Count; }

struct Event {
  EventCode code;
  int8_t side = -1;
  int8_t a = 0, b = 0, c = 0, d = 0;
  bool operator==(const Event&) const = default;
};
static_assert(sizeof(Event) == 6);

// The text of a log event, as the rules write it; and the text a log line of that code begins with.
std::string LogText(const Event& e);
const char* LogPrefix(EventCode code);
// A short readable form of any event, for test messages.
std::string Describe(const Event& e);

class Events {
 public:
  bool record = true;  // false: nothing is kept (a playout that needs only the state)
  bool logs = false;   // true: log lines are kept too

  Events() = default;
  Events(const Events&) = default;
  Events& operator=(const Events&) = default;
  // A buffer moved from is left empty, with no room, and may be used again.
  Events(Events&& o) noexcept { *this = std::move(o); }
  Events& operator=(Events&& o) noexcept {
    record = o.record;
    logs = o.logs;
    room_ = std::move(o.room_);
    size_ = std::exchange(o.size_, 0);
    capacity_ = std::exchange(o.capacity_, 0);
    o.room_.clear();
    return *this;
  }

  void Push(EventCode code, int32_t side = -1, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0) {
    if (record)
      Put(Event{code, static_cast<int8_t>(side), static_cast<int8_t>(a), static_cast<int8_t>(b), static_cast<int8_t>(c),
                static_cast<int8_t>(d)});
  }
  void Log(EventCode code, int32_t a = 0, int32_t b = 0) {
    if (logs && record) Put(Event{code, -1, static_cast<int8_t>(a), static_cast<int8_t>(b), 0, 0});
  }
  void clear() { size_ = 0; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const Event& operator[](size_t i) const { return room_[i]; }
  const Event* begin() const { return room_.data(); }
  const Event* end() const { return room_.data() + size_; }

 private:
  // The room grows out of line, so that an operation that reports needs no more than a store.
  void Put(const Event& e) {
    if (size_ == capacity_) [[unlikely]]
      Grow();
    room_.data()[size_++] = e;
  }
  [[gnu::cold, gnu::noinline]] void Grow() {
    room_.resize(room_.empty() ? 64 : 2 * room_.size());
    capacity_ = room_.size();
  }
  std::vector<Event> room_;  // the events are the first size_ of it
  size_t size_ = 0;
  size_t capacity_ = 0;  // room_.size(), at hand
};

}  // namespace core
