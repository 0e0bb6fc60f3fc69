// The saved-match text form; see SavedMatch.h and docs/saved-match.md. One line per item, in a fixed
// order, fields parted by single spaces, every line ended by a line feed; the last line holds the
// check value of everything before it. The reader refuses anything the writer would not have
// written: a save that reads is written again byte for byte.
#include "core/SavedMatch.h"

#include <charconv>
#include <sstream>
#include <vector>

#include "core/Board.h"
#include "core/Check.h"

namespace core {

namespace {

// First word of the first line. ReadSavedMatch compares it before anything else, to tell a foreign
// file from a damaged save.
constexpr std::string_view kMagic = "tavolani-match";

// Indexed by the numeric value of Level, both in writing and in reading, so the order here must
// stay that of the enum or saves change their meaning.
const char* const kLevelNames[3] = {"normal", "easy", "hard"};

// Messages built piece by piece: `"..." + std::to_string(...)` makes GCC 12 at -O3 report a false
// -Wrestrict inside std::string.
template <class... A>
std::string Say(const A&... parts) {
  // Parts go through the stream's <<, which prints an int8_t as a character, not a number. Callers
  // therefore cast such values to int first.
  std::ostringstream out;
  (out << ... << parts);
  return out.str();
}

void AppendInt(std::string& s, int64_t v) {
  // The longest int64_t takes 20 characters with its sign, so the conversion can't run out of
  // room. to_chars writes no terminator, hence the append by pointer range.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, r.ptr);
}

// Highest four bits first and zeros kept, so the result is always 16 digits: 255 becomes fourteen
// zeros and then ff. ReadHex relies on that fixed width.
void AppendHex(std::string& s, uint64_t v) {
  static const char* kHex = "0123456789abcdef";
  for (int shift = 60; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 0xF];
}

// Names are one field: spaces, line ends and the other control bytes are escaped, as the settings
// file escapes its texts, and the empty name is "\e".
void AppendName(std::string& s, const std::string& name) {
  // Without the mark the line would end in an empty field, which ReadName refuses.
  if (name.empty()) {
    s += "\\e";
    return;
  }
  static const char* kHex = "0123456789abcdef";
  for (char ch : name) {
    // Where char is signed, a byte from 0x80 up would be negative and pass the test for control
    // bytes below. As unsigned it is copied as it stands, which keeps UTF-8 names whole.
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': s += "\\\\"; break;
      case ' ': s += "\\s"; break;
      case '\n': s += "\\n"; break;
      case '\t': s += "\\t"; break;
      case '\r': s += "\\r"; break;
      default:
        // Control bytes without a letter of their own become two hex digits: 0x1B is written as
        // \x1b.
        if (c < 0x20 || c == 0x7F) {
          s += "\\x";
          s += kHex[c >> 4];
          s += kHex[c & 0xF];
        } else {
          s += ch;
        }
    }
  }
}

// Each value is preceded by its space, so an empty list is the bare key with no trailing space,
// and 3 and 5 under "pending" give "pending 3 5". ReadList takes the same form back.
template <int N>
void AppendList(std::string& s, const char* key, const SmallList<N>& list) {
  s += key;
  for (int8_t v : list) {
    s += ' ';
    AppendInt(s, v);
  }
  s += '\n';
}

void AppendRandom(std::string& s, const char* key, const Random& r) {
  s += key;
  for (uint64_t v : r.s) {
    s += ' ';
    AppendHex(s, v);
  }
  s += '\n';
}

// The lines of a save, one at a time, split into their fields.
class Lines {
 public:
  // Keeps a view and no copy: the text must outlive this object, and the fields point into that
  // text. Next replaces the fields, so use them before the following call.
  explicit Lines(std::string_view text) : text_(text) {}

  // The next line: false when there is none, or it has no line end (the save was cut short).
  bool Next() {
    fields.clear();
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) return false;
    start_ = pos_;
    const std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++number;
    // Every space separates, so two in a row or one at the line's end yield an empty field, which
    // the readers refuse. Even an empty line yields one field, so fields[0] exists whenever Next
    // returns true.
    for (size_t i = 0;;) {
      const size_t space = line.find(' ', i);
      fields.push_back(line.substr(i, space == std::string_view::npos ? std::string_view::npos : space - i));
      if (space == std::string_view::npos) break;
      i = space + 1;
    }
    return true;
  }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // Offset of the line Next read last. For the check line this is the length of the text that the
  // check value covers.
  size_t LineStart() const { return start_; }

  std::vector<std::string_view> fields;
  int number = 0;

 private:
  std::string_view text_;
  size_t pos_ = 0, start_ = 0;
};

// The number must fill the whole field and lie within lo and hi, both included. from_chars takes
// no plus sign or blanks but does take leading zeros, so "007" passes here and is caught by the
// rewrite at the end of ReadSavedMatch.
bool ReadInt(std::string_view f, int64_t lo, int64_t hi, int64_t& v) {
  if (f.empty()) return false;
  const auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  return ec == std::errc() && ptr == f.data() + f.size() && v >= lo && v <= hi;
}

// Exactly 16 lower-case digits, four bits each, fill the 64 bits without pushing any out. Capitals
// are refused because AppendHex never writes them.
bool ReadHex(std::string_view f, uint64_t& v) {
  if (f.size() != 16) return false;
  v = 0;
  for (char c : f) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (d < 0) return false;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes AppendName. It accepts some needless escapes, such as \x41 for a plain A; those fail
// later, when the rewritten save is compared with the text.
bool ReadName(std::string_view f, std::string& out) {
  out.clear();
  if (f == "\\e") return true;
  if (f.empty()) return false;
  for (size_t i = 0; i < f.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(f[i]);
    if (c < 0x20 || c == 0x7F) return false;  // written escaped, never raw
    if (c != '\\') {
      out += f[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash that ends the field has none.
    if (++i >= f.size()) return false;
    switch (f[i]) {
      case '\\': out += '\\'; break;
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'x': {
        // Both digits must lie inside the field: with i on the x, the last one is at i + 2.
        if (i + 2 >= f.size()) return false;
        const int hi = HexDigit(f[i + 1]), lo = HexDigit(f[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  // The limit counts the decoded bytes, since one byte may take up to four characters when
  // escaped.
  return out.size() <= kSavedNameMaxBytes;
}

SaveReadResult Damaged(int line, const std::string& why) {
  SaveReadResult r;
  r.status = SaveRead::Damaged;
  r.why = line > 0 ? Say("line ", line, ": ", why) : why;
  return r;
}

// The fields of one line read into a save; empty when they read, else what is wrong.
using Fields = std::vector<std::string_view>;

// Field 0 is the key, hence count + 1 fields. The caller's array must have room for count values,
// and after a failure it may be partly filled.
std::string ReadValues(const Fields& f, size_t count, int64_t lo, int64_t hi, int64_t* out) {
  if (f.size() != count + 1) return Say("expected ", count, " value(s)");
  for (size_t i = 0; i < count; ++i)
    if (!ReadInt(f[i + 1], lo, hi, out[i]))
      return Say("'", f[i + 1], "' is not a whole number from ", lo, " to ", hi);
  return {};
}

// The length is tested before anything is stored, so PushBack never gets more than the list's N
// values. Repeats and order are not judged here.
template <int N>
std::string ReadList(const Fields& f, int64_t lo, int64_t hi, SmallList<N>& list) {
  list.clear();
  if (f.size() - 1 > static_cast<size_t>(N)) return Say("more than ", N, " values");
  for (size_t i = 1; i < f.size(); ++i) {
    int64_t v = 0;
    if (!ReadInt(f[i], lo, hi, v))
      return Say("'", f[i], "' is not a whole number from ", lo, " to ", hi);
    list.PushBack(static_cast<int32_t>(v));
  }
  return {};
}

std::string ReadRandom(const Fields& f, Random& r) {
  if (f.size() != 5) return "expected 4 values";
  for (size_t i = 0; i < 4; ++i)
    if (!ReadHex(f[i + 1], r.s[i])) return Say("'", f[i + 1], "' is not 16 hex digits");
  return {};
}

// Reads one side's line and fills in what the save leaves out: global squares from the seat's
// path, isWin from the four places, cpu from the mode. The mode must therefore have been read into
// s first.
std::string ReadSide(const Fields& f, int32_t index, SavedMatch& s) {
  // side I seat S colour C level L tokens A B C D name N
  if (f.size() != 15) return "expected 14 fields";
  const char* keys[6] = {"seat", "colour", "level", "tokens", nullptr, "name"};
  if (f[2] != keys[0] || f[4] != keys[1] || f[6] != keys[2] || f[8] != keys[3] || f[13] != keys[5])
    return "not a side as written";
  int64_t i = 0, seat = 0, colour = 0;
  // The same index as both bounds accepts only that number, so sides must come in order without
  // gaps.
  if (!ReadInt(f[1], index, index, i)) return Say("expected side ", index);
  if (!ReadInt(f[3], 0, 3, seat)) return "the seat is not 0 to 3";
  if (!ReadInt(f[5], 0, 3, colour)) return "the colour is not 0 to 3";
  int level = -1;
  for (int k = 0; k < 3; ++k)
    if (f[7] == kLevelNames[k]) level = k;
  if (level < 0) return "the level is not normal, easy or hard";
  Side& side = s.match.sides[index];
  side.seat = static_cast<int8_t>(seat);
  s.colours[static_cast<size_t>(index)] = static_cast<int8_t>(colour);
  s.match.SetLevel(index, static_cast<Level>(level));
  int atGoal = 0;
  for (int t = 0; t < 4; ++t) {
    int64_t l = 0;
    if (!ReadInt(f[static_cast<size_t>(9 + t)], -1, LAST_TOKEN_HOME_POSITION, l))
      return "a token's place is not -1 to 71";
    side.tokens[t].tokenLocalIndex = static_cast<int8_t>(l);
    // A place of -1 has no square on the path, so it must not be used as an index and the global
    // square is -1 too.
    side.tokens[t].tokenGlobalIndex =
        static_cast<int8_t>(l < 0 ? -1 : kSeatPaths[static_cast<size_t>(seat)][static_cast<size_t>(l)]);
    atGoal += l == LAST_TOKEN_HOME_POSITION;
  }
  // A side has finished exactly when all four tokens stand on place 71; three there and one on 70
  // leave it playing.
  side.isWin = atGoal == 4;
  side.cpu = s.againstComputer && index != 0;
  if (!ReadName(f[14], s.names[static_cast<size_t>(index)])) return "the name does not read";
  return {};
}

}  // namespace

// Colours go round in fours from the first side's: first colour 3 at a seat of 2 gives 5 % 4 = 1.
// Adding 4 before the second remainder keeps a negative sum in 0 to 3, as % alone would give -1
// for -1.
int8_t SideColour(int32_t sides, int32_t firstColour, int32_t turnIndex) {
  return static_cast<int8_t>(((firstColour + SeatOfTurn(sides, turnIndex)) % 4 + 4) % 4);
}

// This is 64-bit FNV-1a: xor in a byte, then multiply, with overflow wrapping. The cast makes
// bytes from 0x80 up count the same whether char is signed or not. Changing any of it makes
// existing saves fail their check.
uint64_t SaveChecksum(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

// The order of the lines is the format: ReadSavedMatch expects the same sequence, and also calls
// this to compare its result with the text. Any change here needs its match in the reader.
std::string WriteSavedMatch(const SavedMatch& s) {
  const Match& m = s.match;
  std::string out(kMagic);
  out += ' ';
  AppendInt(out, kSavedMatchVersion);
  out += "\nmode ";
  out += s.againstComputer ? "cpu" : "local";
  out += "\nsides ";
  AppendInt(out, m.sideCount);
  out += "\ncolour ";
  AppendInt(out, s.colour);
  out += "\nboard-turn ";
  AppendInt(out, s.boardTurn);
  out += "\nturn ";
  AppendInt(out, m.TURN_INDEX);
  out += "\ndoubles ";
  AppendInt(out, m.turnCounter);
  out += "\nlast-roll ";
  AppendInt(out, m.DICE_ONE);
  out += ' ';
  AppendInt(out, m.DICE_TWO);
  out += "\nbroken-wall ";
  AppendInt(out, m.last_wall_broken_token_pos);
  out += '\n';
  AppendList(out, "pending", m.diceStoreInList);
  AppendList(out, "walls", m.wallPositionList);
  AppendList(out, "pairs", m.NotWallToken);
  AppendList(out, "finished", m.winnerPlayerIndex);
  // The bound of 4 keeps a wrong side count from running past the arrays.
  for (int32_t i = 0; i < m.sideCount && i < 4; ++i) {
    const Side& side = m.sides[i];
    out += "side ";
    AppendInt(out, i);
    out += " seat ";
    AppendInt(out, side.seat);
    out += " colour ";
    AppendInt(out, s.colours[static_cast<size_t>(i)]);
    out += " level ";
    const int level = static_cast<int>(m.LevelOf(i));
    // A level outside the table is written as "?", which ReadSide refuses, instead of indexing
    // past the names.
    out += level < 3 ? kLevelNames[level] : "?";
    out += " tokens";
    for (const Token& t : side.tokens) {
      out += ' ';
      AppendInt(out, t.tokenLocalIndex);
    }
    out += " name ";
    AppendName(out, s.names[static_cast<size_t>(i)]);
    out += '\n';
  }
  AppendRandom(out, "dice-source", s.dice);
  AppendRandom(out, "match-source", m.random);
  // Taken before "check " is appended, so it covers everything up to and including the line feed
  // of the match-source line.
  const uint64_t check = SaveChecksum(out);
  out += "check ";
  AppendHex(out, check);
  out += '\n';
  return out;
}

// Refuses at the first fault found, working on a local save, so the caller's out changes only on
// success. Form comes first, then the check value, then the sense of the match, and last the
// comparison with a fresh writing.
SaveReadResult ReadSavedMatch(std::string_view text, SavedMatch& out) {
  if (text.empty()) return Damaged(0, "the file is empty");
  if (text.size() > kSavedMatchMaxBytes) return Damaged(0, "larger than any save");
  // Only as many characters as the text has are compared, so a save cut down to "tavo" counts as
  // damaged and not as some other file.
  Lines lines(text);
  // The first line says what the file is and which version wrote it, whatever follows.
  if (text.substr(0, std::min(text.size(), kMagic.size())) != kMagic.substr(0, std::min(text.size(), kMagic.size()))) {
    SaveReadResult r;
    r.status = SaveRead::NotASave;
    r.why = "not a saved match";
    return r;
  }
  if (!lines.Next()) return Damaged(1, "cut short");
  {
    const Fields& f = lines.fields;
    int64_t version = 0;
    if (f.size() != 2 || f[0] != kMagic || !ReadInt(f[1], 1, INT64_MAX, version))
      return Damaged(1, "not a saved match's first line");
    // Decided before any further line is read, since a newer version may have other lines and
    // would otherwise be reported as damage.
    if (version > kSavedMatchVersion) {
      SaveReadResult r;
      r.status = SaveRead::NewerVersion;
      r.why = Say("version ", version, ", newer than this game's ", kSavedMatchVersion);
      return r;
    }
  }

  SavedMatch s;
  Match& m = s.match;
  std::string why;
  // Each line in its order: its key, then its values.
  auto expect = [&](const char* key) -> bool {
    if (!lines.Next()) {
      why = "cut short";
      return false;
    }
    if (lines.fields[0] != key) {
      why = Say("expected '", key, "'");
      return false;
    }
    return true;
  };
  int64_t v[2] = {};
  if (!expect("mode")) return Damaged(lines.number, why);
  if (lines.fields.size() != 2 || (lines.fields[1] != "cpu" && lines.fields[1] != "local"))
    return Damaged(lines.number, "the mode is not cpu or local");
  s.againstComputer = lines.fields[1] == "cpu";

  struct Plain {
    const char* key;
    size_t count;
    int64_t lo, hi;
  };
  // Rows stand in the order the writer uses. Both values of last-roll share one range, and no
  // count may exceed the two places of v. Except for board-turn, the ranges fit the int8_t the
  // values are cast to.
  const Plain plain[] = {{"sides", 1, 2, 4},       {"colour", 1, 0, 3},  {"board-turn", 1, -360, 360},
                         {"turn", 1, 0, 3},        {"doubles", 1, 0, 2}, {"last-roll", 2, 0, 6},
                         {"broken-wall", 1, -1, 63}};
  for (const Plain& p : plain) {
    if (!expect(p.key)) return Damaged(lines.number, why);
    if (why = ReadValues(lines.fields, p.count, p.lo, p.hi, v); !why.empty()) return Damaged(lines.number, why);
    // As a string_view the key is compared by its characters; comparing the plain pointers would
    // compare addresses.
    const std::string_view key = p.key;
    if (key == "sides") m.sideCount = static_cast<int8_t>(v[0]);
    if (key == "colour") s.colour = static_cast<int8_t>(v[0]);
    if (key == "board-turn") s.boardTurn = static_cast<int32_t>(v[0]);
    if (key == "turn") m.TURN_INDEX = static_cast<int8_t>(v[0]);
    if (key == "doubles") m.turnCounter = static_cast<int8_t>(v[0]);
    if (key == "last-roll") {
      m.DICE_ONE = static_cast<int8_t>(v[0]);
      m.DICE_TWO = static_cast<int8_t>(v[1]);
    }
    if (key == "broken-wall") m.last_wall_broken_token_pos = static_cast<int8_t>(v[0]);
  }
  if (!expect("pending")) return Damaged(lines.number, why);
  if (why = ReadList(lines.fields, 1, 20, m.diceStoreInList); !why.empty()) return Damaged(lines.number, why);
  if (!expect("walls")) return Damaged(lines.number, why);
  if (why = ReadList(lines.fields, 0, kCircuitSquares - 1, m.wallPositionList); !why.empty())
    return Damaged(lines.number, why);
  if (!expect("pairs")) return Damaged(lines.number, why);
  if (why = ReadList(lines.fields, kCircuitSquares, kSquares - 1, m.NotWallToken); !why.empty())
    return Damaged(lines.number, why);
  if (!expect("finished")) return Damaged(lines.number, why);
  if (why = ReadList(lines.fields, 0, 3, m.winnerPlayerIndex); !why.empty()) return Damaged(lines.number, why);
  // The count was read from its own line and lies in 2 to 4, so the index stays inside the side
  // arrays.
  for (int32_t i = 0; i < m.sideCount; ++i) {
    if (!expect("side")) return Damaged(lines.number, why);
    if (why = ReadSide(lines.fields, i, s); !why.empty()) return Damaged(lines.number, why);
  }
  if (!expect("dice-source")) return Damaged(lines.number, why);
  if (why = ReadRandom(lines.fields, s.dice); !why.empty()) return Damaged(lines.number, why);
  if (!expect("match-source")) return Damaged(lines.number, why);
  if (why = ReadRandom(lines.fields, m.random); !why.empty()) return Damaged(lines.number, why);
  if (!expect("check")) return Damaged(lines.number, why);
  uint64_t check = 0;
  if (lines.fields.size() != 2 || !ReadHex(lines.fields[1], check)) return Damaged(lines.number, "no check value");
  if (!lines.AtEnd()) return Damaged(lines.number + 1, "more after the last line");
  // The check line is the last one read, so LineStart cuts the text just before it, the same bytes
  // the writer summed.
  if (check != SaveChecksum(text.substr(0, lines.LineStart())))
    return Damaged(lines.number, "the check value does not match: the save was changed or damaged");

  if (why = CheckSavedMatch(s); !why.empty()) return Damaged(0, why);
  // A number written another way (a sign, leading zeros) reads the same but is not what was written.
  if (WriteSavedMatch(s) != text) return Damaged(0, "not written as this game writes it");
  out = std::move(s);
  SaveReadResult r;
  r.status = SaveRead::Ok;
  return r;
}

// Tests whether a match can be saved and resumed; returns an empty string if so, else the first
// problem. CheckMatch goes first, and the tests after it add what a save demands: sides, seats,
// colours and a turn about to start.
std::string CheckSavedMatch(const SavedMatch& s) {
  const Match& m = s.match;
  if (std::string problem = CheckMatch(m); !problem.empty()) return problem;
  const int32_t sides = m.sideCount;
  if (s.againstComputer && sides != 2 && sides != 4) return Say("a match against the computer of ", sides, " sides");
  if (s.colour < 0 || s.colour > 3) return Say("the colour is ", int(s.colour));
  // The save holds both values although one follows from the other: colour 3 requires a turn of
  // -270. The reader's range of -360 to 360 is only a first sieve.
  if (s.boardTurn != -90 * s.colour) return "the board's turn does not go with the colour";
  int32_t finished = 0;
  for (int32_t i = 0; i < 4; ++i) {
    const Side& side = m.sides[i];
    if (i >= sides) {
      // The writer gives such a side no line, so anything set here would be lost in the save.
      if (!(side == Side{}) || m.LevelOf(i) != Level::Normal || !s.names[static_cast<size_t>(i)].empty() ||
          s.colours[static_cast<size_t>(i)] != 0)
        return Say("side ", i, " is not in play but has a record");
      continue;
    }
    if (side.seat != SeatOfTurn(sides, i)) return Say("side ", i, " sits at the wrong seat");
    if (side.cpu != (s.againstComputer && i != 0)) return Say("side ", i, " has the wrong player");
    if (s.colours[static_cast<size_t>(i)] != SideColour(sides, s.colour, i))
      return Say("side ", i, " has the wrong colour");
    if (static_cast<int>(m.LevelOf(i)) > 2) return Say("side ", i, " has no level");
    if (s.names[static_cast<size_t>(i)].size() > kSavedNameMaxBytes) return "a name is too long";
    if (side.isWin) {
      ++finished;
      if (!m.winnerPlayerIndex.Holds(i)) return "a finished side is not in the finishing order";
    }
  }
  // A turn's start: a side still playing is to roll, nothing under way, the match not decided.
  if (m.TURN_INDEX < 0 || m.TURN_INDEX >= sides) return "no side is to roll";
  if (m.sides[m.TURN_INDEX].isWin) return "the side to roll has finished";
  // One side left playing is enough to decide the match: with four sides, three finished.
  if (finished >= sides - 1 || m.gameOver) return "the match is already decided";
  if (m.isTurnRepet) return "a roll is still to be counted";
  // The save has no line for a token in transit, so a match in the middle of a move could not be
  // resumed from it.
  if (m.transitSide != -1 || m.transitToken != -1 || m.transitStop != -1) return "a token is under way";
  // Either both dice are 0 or both are 1 to 6. A roll of 0 and 3 passes the reader's range and is
  // refused here.
  if ((m.DICE_ONE == 0) != (m.DICE_TWO == 0) || m.DICE_ONE < 0 || m.DICE_ONE > 6 || m.DICE_TWO < 0 || m.DICE_TWO > 6)
    return "the last roll is not two dice";
  if (m.turnCounter < 0 || m.turnCounter > 2) return Say("the doubles count is ", int(m.turnCounter));
  // ReadRandom accepts any digits, so a source whose four words are all zero is stopped here; a
  // single zero word is fine.
  auto zero = [](const Random& r) { return (r.s[0] | r.s[1] | r.s[2] | r.s[3]) == 0; };
  if (zero(s.dice) || zero(m.random)) return "a random source has no state";
  return {};
}

}  // namespace core
