// The texts of the rules' log lines, and readable forms of events for test messages.
#include "core/Events.h"

#include <array>

namespace core {

namespace {
// One log line cut at its numbers: parts[0], a, parts[1], b, parts[2]. Unused parts are empty
// strings, not null, because LogText appends them as C strings.
struct LogForm {
  const char* parts[3];
  int args;  // 0, 1 or 2 numbers, written between the parts
};

constexpr int kLogs = static_cast<int>(EventCode::Count) - static_cast<int>(kFirstLog);

// Rows are found by position, so they must stay in the order of the Log codes in EventCode. An
// extra row fails to compile, but a missing one leaves null parts at the end.
constexpr std::array<LogForm, kLogs> kLogForms = {{
    {{"GAME _ OUVER find winner player", "", ""}, 0},
    {{"TURN CHEANG", "", ""}, 0},
    {{"PLAYER WIN", "", ""}, 0},
    {{"GAME _ OUVER", "", ""}, 0},
    {{"WIN_TURN_CALL", "", ""}, 0},
    {{"TURN AGAIN", "", ""}, 0},
    {{"Remove Wall When Token Punished => ", "", ""}, 1},
    {{"Check Single Dice Five OR Double Dice Five ??", "", ""}, 0},
    {{"diceStoreInList.Remove(5)", "", ""}, 0},
    {{"last_wall_broken_token_pos => ", "", ""}, 1},
    {{"DICE LIST COUNT => ", "", ""}, 1},
    {{"RETURN LOCAL INDEX => ", "", ""}, 1},
    {{"2 global_pos => ", " , token_GlobalPosition => ", ""}, 2},
    {{"IsSamePostionTwoToken", "", ""}, 0},
    {{"Singal Dise Token move", "", ""}, 0},
    {{"isAllSameSquare", "", ""}, 0},
    {{"CheckTokenMoveOutOfNestAndKillOpponentToken", "", ""}, 0},
    {{"D[0] + D[1] == 5", "", ""}, 0},
    {{"D[0] + D[1] != 5 ", "", ""}, 0},
    {{"KILL TOKEN", "", ""}, 0},
    {{"PLAYER ONE => ", "", ""}, 1},
    {{"Player ", " is WIN", ""}, 1},
    {{"Single Dice Kill", "", ""}, 0},
    {{"movebleDice=> ", "", ""}, 1},
    {{"Wall", "", ""}, 0},
    {{"Not Safe Token=>", "", ""}, 1},
    {{"OppStartLocalPosFind", "", ""}, 0},
    {{"Advance Token", "", ""}, 0},
    {{"Token Kill = >", "", ""}, 1},
    {{"Token Wall = >", "", ""}, 1},
    {{"Not Safe  Token => ", "", ""}, 1},
    {{"Advance Token=> ", "", ""}, 1},
}};

// Indexed directly by the code, which works because the codes before kFirstLog count up from 0.
constexpr std::array<const char*, static_cast<size_t>(kFirstLog)> kNames = {
    "Turn",        "Roll",        "Exit", "Move",   "Capture", "Penalty",   "WallFormed", "PairFormed",
    "WallRemoved", "PairRemoved", "Goal", "Finish", "Listed",  "ValueUsed", "End"};
}  // namespace

std::string LogText(const Event& e) {
  // Also guards the subtraction below: Roll is 1 and kFirstLog is 15, which would give row -14.
  if (!IsLog(e.code)) return {};
  const LogForm& f = kLogForms[static_cast<size_t>(static_cast<int>(e.code) - static_cast<int>(kFirstLog))];
  std::string s = f.parts[0];
  // LogPlayerIsWin with a = 2 gives "Player 2 is WIN".
  if (f.args >= 1) s += std::to_string(e.a) + f.parts[1];
  if (f.args >= 2) s += std::to_string(e.b) + f.parts[2];
  return s;
}

// Returns a pointer into the static table, so the caller frees nothing. A prefix need not be
// unique: "GAME _ OUVER" also begins the text of LogGameOverFound.
const char* LogPrefix(EventCode code) {
  if (!IsLog(code)) return "";
  return kLogForms[static_cast<size_t>(static_cast<int>(code) - static_cast<int>(kFirstLog))].parts[0];
}

// A Move of token 2 by 5 from local 10 reads "Move side 0 2 5 10 15".
std::string Describe(const Event& e) {
  if (IsLog(e.code)) return "log \"" + LogText(e) + "\"";
  std::string s = kNames[static_cast<size_t>(e.code)];
  // Appended piece by piece: `" " + std::to_string(...)` makes GCC 12 at -O3 report a false
  // -Wrestrict inside std::string.
  s += " side ";
  s += std::to_string(e.side);
  // All four fields are written whatever the code, so unused ones show as 0.
  for (int v : {e.a, e.b, e.c, e.d}) {
    s += ' ';
    s += std::to_string(v);
  }
  return s;
}

}  // namespace core
