// A match saved when a side is readied to roll, so that it can be resumed in another run: its text
// form (docs/saved-match.md, versioned), written and read here, and the check a save must pass
// before anything of it is used. The file, where it lives and when it is written belong to the app.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Match.h"
#include "core/Random.h"

namespace core {

inline constexpr int kSavedMatchVersion = 1;
// A save is about a kilobyte; anything larger is not one and is refused unread.
inline constexpr size_t kSavedMatchMaxBytes = 8192;
// A name as typed is at most twelve characters; this leaves room for any script.
inline constexpr size_t kSavedNameMaxBytes = 64;

struct SavedMatch {
  bool againstComputer = false;
  int8_t colour = 0;                 // the colour number chosen for the first seat, 0..3
  int32_t boardTurn = 0;             // the board picture's turn in degrees, as the colour sets it
  std::array<std::string, 4> names;  // by turn-order index
  std::array<int8_t, 4> colours{};   // colour numbers by turn-order index, as the colour sets them
  Random dice;                       // the dice source as the turn began: the same rolls come again
  // The rules' state as the side was readied to roll, with the computer's levels and the match's
  // own generator.
  Match match;
  bool operator==(const SavedMatch&) const = default;
};

// The colour number of the side at a turn-order index, from the colour of the first seat.
int8_t SideColour(int32_t sides, int32_t firstColour, int32_t turnIndex);

enum class SaveRead : uint8_t {
  Ok,
  NotASave,      // some other file, or empty
  NewerVersion,  // written by a newer version of the game
  Damaged,       // cut short, changed, or a state that cannot be played on
};
struct SaveReadResult {
  SaveRead status = SaveRead::Damaged;
  std::string why;  // what was wrong, with the line, for the log
};

std::string WriteSavedMatch(const SavedMatch& save);
// Reads a whole save. out is written only when the result is Ok, and then the save has passed
// CheckSavedMatch: nothing of a damaged save is ever used.
SaveReadResult ReadSavedMatch(std::string_view text, SavedMatch& out);

// Empty when the save holds a match that can be played on from a turn's start (the rules' own
// consistency check, then what a turn's start and the setup imply), else what is wrong.
std::string CheckSavedMatch(const SavedMatch& save);

// The save's check value: FNV-1a, 64 bits, over the bytes before its last line.
uint64_t SaveChecksum(std::string_view bytes);

}  // namespace core
