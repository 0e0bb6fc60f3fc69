// Laying out one line of text for display: which font draws each character (the first of a list
// that has it), which script it is in (for shaping), and the order in which the pieces stand on
// screen when right-to-left writing (Hebrew, Arabic) is in it. The reordering is the bidirectional
// algorithm's for a single line without explicit embeddings: enough for a name or a short label.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tav::text {

// Code points of valid UTF-8 (an invalid byte becomes U+FFFD); and back.
std::u32string Decode(std::string_view utf8);
std::string Encode(std::u32string_view text);

// True when the first character with a strong direction writes right to left.
bool IsRightToLeft(std::string_view utf8);

// Embedding level of each character after resolving (0, 1 or 2; odd means right to left).
std::vector<int> ResolveLevels(std::u32string_view text);

// The characters in the order they stand on screen, left to right (each right-to-left stretch
// reversed, digits inside it kept in reading order).
std::u32string VisualOrder(std::u32string_view text);

// ISO 15924 code of a character's script ("Latn", "Arab", "Hani"...), "Zyyy" for characters common
// to all scripts (spaces, digits, punctuation).
const char* ScriptOf(char32_t c);

// A piece of the line drawn with one font, in one direction and one script. text is in reading
// (logical) order; a right-to-left piece is shaped right to left.
struct Run {
  std::string text;
  int font = 0;
  bool rightToLeft = false;
  const char* script = "Zyyy";
};

// Splits a line into runs, in the order they stand on screen. hasGlyph(font, c) tells whether font
// number font (0..fonts-1, in order of preference) draws c; a character no font draws goes to font
// 0. Spaces, digits and punctuation stay with the font and script of the text before them when
// that font has them, so that a name is not cut up at every space.
std::vector<Run> LayoutLine(std::string_view utf8, int fonts, const std::function<bool(int, char32_t)>& hasGlyph);

}  // namespace tav::text
