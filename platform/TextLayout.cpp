// Fonts, scripts and direction for one line of text.
#include "platform/TextLayout.h"

#include <algorithm>

namespace tav::text {

namespace {

// Turns a line of UTF-8 into pieces ready to draw from left to right, each with one font, script
// and direction. The text is decoded to code points, these are classed, and the classes become
// levels, even for left to right and odd for right to left. LayoutLine cuts the line where level,
// font or script changes and then reorders the runs, while VisualOrder reorders single characters.
// Both share the same levels and reordering step, and no state is kept between calls.
bool In(char32_t c, char32_t a, char32_t b) { return c >= a && c <= b; }

// Bidirectional classes, reduced to what a single line without embeddings needs.
enum class Bidi { L, R, AL, EN, AN, NSM, N };

bool IsMark(char32_t c) {
  return In(c, 0x0300, 0x036F) || In(c, 0x0591, 0x05BD) || c == 0x05BF || In(c, 0x05C1, 0x05C2) ||
         In(c, 0x05C4, 0x05C5) || c == 0x05C7 || In(c, 0x0610, 0x061A) || In(c, 0x064B, 0x065F) || c == 0x0670 ||
         In(c, 0x06D6, 0x06DC) || In(c, 0x06DF, 0x06E4) || In(c, 0x06E7, 0x06E8) || In(c, 0x06EA, 0x06ED) ||
         In(c, 0xFE00, 0xFE0F) || In(c, 0x20D0, 0x20FF);
}

bool IsNeutral(char32_t c) {
  if (c < 0x80) return !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
  return In(c, 0x00A0, 0x00BF) || c == 0x00D7 || c == 0x00F7 || In(c, 0x2000, 0x206F) || In(c, 0x2190, 0x2BFF) ||
         In(c, 0x3000, 0x303F) || In(c, 0xFF01, 0xFF0F) || In(c, 0xFF1A, 0xFF20) || c == 0x060C || c == 0x061B ||
         c == 0x061F || c == 0x066A || In(c, 0x066D, 0x066D) || c == 0x06D4 || In(c, 0xFE50, 0xFE6F) ||
         In(c, 0x1F000, 0x1FAFF);
}

// The order of the tests matters because the block ranges at the end are wide. Marks and
// punctuation inside the Hebrew and Arabic blocks, such as the comma U+060C, must be picked out
// first or they would count as letters.
Bidi ClassOf(char32_t c) {
  if (c >= '0' && c <= '9') return Bidi::EN;
  if (In(c, 0x06F0, 0x06F9) || In(c, 0xFF10, 0xFF19)) return Bidi::EN;
  if (In(c, 0x0660, 0x0669) || In(c, 0x066B, 0x066C)) return Bidi::AN;
  if (IsMark(c)) return Bidi::NSM;
  if (IsNeutral(c)) return Bidi::N;
  if (In(c, 0x0590, 0x05FF) || In(c, 0x07C0, 0x089F) || In(c, 0xFB1D, 0xFB4F) || In(c, 0x10800, 0x10FFF) ||
      In(c, 0x1E800, 0x1EFFF))
    return Bidi::R;
  if (In(c, 0x0600, 0x07BF) || In(c, 0x08A0, 0x08FF) || In(c, 0xFB50, 0xFDFF) || In(c, 0xFE70, 0xFEFF))
    return Bidi::AL;
  return Bidi::L;
}

char32_t Mirrored(char32_t c) {
  switch (c) {
    case '(': return ')';
    case ')': return '(';
    case '[': return ']';
    case ']': return '[';
    case '{': return '}';
    case '}': return '{';
    case '<': return '>';
    case '>': return '<';
    case 0x00AB: return 0x00BB;
    case 0x00BB: return 0x00AB;
    default: return c;
  }
}

// Covers both Zyyy and Zinh, since no other script code used here begins with Z.
bool IsCommonScript(const char* s) { return s[0] == 'Z'; }

// Reverses, from the highest level down to 1, every stretch of items at that level or above.
template <class T>
void ReorderByLevels(std::vector<T>& items, const std::vector<int>& levels) {
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  const int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
  // Levels are looked up by original index, so they follow their items. With a B 1 2 C at levels 0
  // 1 2 2 1, the pass for 2 gives a B 2 1 C and the pass for 1 gives a C 1 2 B: the digits are
  // turned twice and read forwards again.
  for (int lv = top; lv >= 1; --lv) {
    for (size_t i = 0; i < order.size();) {
      if (levels[order[i]] < lv) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < order.size() && levels[order[j]] >= lv) ++j;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(j));
      i = j;
    }
  }
  std::vector<T> out;
  out.reserve(items.size());
  for (size_t k : order) out.push_back(std::move(items[k]));
  items = std::move(out);
}

}  // namespace

std::u32string Decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte gives 0 and counts as an error.
    int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
    bool ok = n > 0 && i + static_cast<size_t>(n) <= s.size();
    for (int k = 1; ok && k < n; ++k) {
      const unsigned char cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (cb & 0xC0) == 0x80;
      c = (c << 6) | (cb & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so that a good character after a broken one survives: C3 41
      // becomes U+FFFD followed by A.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The first letter with a direction decides; digits, marks and neutrals are passed over.
// ResolveLevels picks the line's direction by the same rule.
bool IsRightToLeft(std::string_view utf8) {
  for (char32_t c : Decode(utf8)) {
    const Bidi b = ClassOf(c);
    if (b == Bidi::L) return false;
    if (b == Bidi::R || b == Bidi::AL) return true;
  }
  return false;
}

std::vector<int> ResolveLevels(std::u32string_view text) {
  const size_t n = text.size();
  std::vector<Bidi> t(n);
  int para = 0;
  bool found = false;
  for (size_t i = 0; i < n; ++i) {
    t[i] = ClassOf(text[i]);
    if (!found && (t[i] == Bidi::L || t[i] == Bidi::R || t[i] == Bidi::AL)) {
      para = t[i] == Bidi::L ? 0 : 1;
      found = true;
    }
  }
  // Stands in for the missing neighbour at both ends of the line, so leading and trailing neutrals
  // take the line's direction.
  const Bidi sos = para ? Bidi::R : Bidi::L;
  // A mark takes the class of what it sits on.
  for (size_t i = 0; i < n; ++i)
    if (t[i] == Bidi::NSM) t[i] = i == 0 ? sos : t[i - 1];
  // European digits after Arabic letters are Arabic digits; Arabic letters are right to left;
  // European digits after left-to-right text are left to right.
  Bidi lastStrong = sos;
  // Arabic letters keep their own class until this loop is done, because European digits become AN
  // after them but stay EN after Hebrew. Neutrals in between do not reset lastStrong.
  for (size_t i = 0; i < n; ++i) {
    if (t[i] == Bidi::L || t[i] == Bidi::R || t[i] == Bidi::AL) lastStrong = t[i];
    if (t[i] == Bidi::EN && lastStrong == Bidi::AL) t[i] = Bidi::AN;
    if (t[i] == Bidi::EN && lastStrong == Bidi::L) t[i] = Bidi::L;
  }
  for (Bidi& b : t)
    if (b == Bidi::AL) b = Bidi::R;
  // Neutrals between two sides of one direction take it (digits count as right to left);
  // otherwise the line's own direction.
  auto side = [](Bidi b) { return b == Bidi::L ? Bidi::L : Bidi::R; };
  for (size_t i = 0; i < n;) {
    if (t[i] != Bidi::N) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && t[j] == Bidi::N) ++j;
    // In a right-to-left line of a Hebrew letter, a space and a 5, the space sees R on both sides
    // and becomes R, giving levels 1 1 2.
    const Bidi before = i == 0 ? sos : side(t[i - 1]);
    const Bidi after = j == n ? sos : side(t[j]);
    const Bidi fill = before == after ? before : sos;
    for (size_t k = i; k < j; ++k) t[k] = fill;
    i = j;
  }
  std::vector<int> levels(n);
  // Only L, R, EN and AN are left by now. Digits get level 2 in either kind of line, except those
  // already turned into L in a left-to-right line, which stay at 0.
  for (size_t i = 0; i < n; ++i) {
    if (para == 0)
      levels[i] = t[i] == Bidi::L ? 0 : (t[i] == Bidi::R ? 1 : 2);
    else
      levels[i] = t[i] == Bidi::R ? 1 : 2;
  }
  return levels;
}

std::u32string VisualOrder(std::u32string_view text) {
  const std::vector<int> levels = ResolveLevels(text);
  std::vector<char32_t> chars(text.begin(), text.end());
  // Mirroring comes before reordering, while chars and levels still share indexes. An opening
  // bracket at an odd level is read from right to left, so it has to be drawn in its closing
  // shape.
  for (size_t i = 0; i < chars.size(); ++i)
    if (levels[i] % 2) chars[i] = Mirrored(chars[i]);
  ReorderByLevels(chars, levels);
  return std::u32string(chars.begin(), chars.end());
}

const char* ScriptOf(char32_t c) {
  struct Range {
    char32_t a, b;
    const char* script;
  };
  static constexpr Range kRanges[] = {
      {0x0041, 0x005A, "Latn"},   {0x0061, 0x007A, "Latn"},   {0x00C0, 0x00D6, "Latn"},   {0x00D8, 0x00F6, "Latn"},
      {0x00F8, 0x024F, "Latn"},   {0x0300, 0x036F, "Zinh"},   {0x0370, 0x03FF, "Grek"},   {0x0400, 0x052F, "Cyrl"},
      {0x0530, 0x058F, "Armn"},   {0x0590, 0x05FF, "Hebr"},   {0x0600, 0x06FF, "Arab"},   {0x0700, 0x074F, "Syrc"},
      {0x0750, 0x077F, "Arab"},   {0x0780, 0x07BF, "Thaa"},   {0x08A0, 0x08FF, "Arab"},   {0x0900, 0x097F, "Deva"},
      {0x0980, 0x09FF, "Beng"},   {0x0A00, 0x0A7F, "Guru"},   {0x0A80, 0x0AFF, "Gujr"},   {0x0B00, 0x0B7F, "Orya"},
      {0x0B80, 0x0BFF, "Taml"},   {0x0C00, 0x0C7F, "Telu"},   {0x0C80, 0x0CFF, "Knda"},   {0x0D00, 0x0D7F, "Mlym"},
      {0x0D80, 0x0DFF, "Sinh"},   {0x0E00, 0x0E7F, "Thai"},   {0x0E80, 0x0EFF, "Laoo"},   {0x0F00, 0x0FFF, "Tibt"},
      {0x1000, 0x109F, "Mymr"},   {0x10A0, 0x10FF, "Geor"},   {0x1100, 0x11FF, "Hang"},   {0x1200, 0x139F, "Ethi"},
      {0x1780, 0x17FF, "Khmr"},   {0x1E00, 0x1EFF, "Latn"},   {0x1F00, 0x1FFF, "Grek"},   {0x2E80, 0x2FDF, "Hani"},
      {0x3040, 0x309F, "Hira"},   {0x30A0, 0x30FF, "Kana"},   {0x3100, 0x312F, "Bopo"},   {0x3130, 0x318F, "Hang"},
      {0x31F0, 0x31FF, "Kana"},   {0x3400, 0x4DBF, "Hani"},   {0x4E00, 0x9FFF, "Hani"},   {0xAC00, 0xD7AF, "Hang"},
      {0xF900, 0xFAFF, "Hani"},   {0xFB1D, 0xFB4F, "Hebr"},   {0xFB50, 0xFDFF, "Arab"},   {0xFE70, 0xFEFF, "Arab"},
      {0xFF21, 0xFF3A, "Latn"},   {0xFF41, 0xFF5A, "Latn"},   {0xFF66, 0xFF9F, "Kana"},   {0x20000, 0x3FFFF, "Hani"},
  };
  // The class is asked before the table because the table's blocks also contain shared characters:
  // U+060C lies in an Arab range but is neutral, hence common.
  const Bidi b = ClassOf(c);
  if (b == Bidi::N || b == Bidi::EN) return "Zyyy";
  if (b == Bidi::AN) return "Arab";
  for (const Range& r : kRanges)
    if (c >= r.a && c <= r.b) return r.script;
  return "Zyyy";
}

std::vector<Run> LayoutLine(std::string_view utf8, int fonts, const std::function<bool(int, char32_t)>& hasGlyph) {
  const std::u32string cps = Decode(utf8);
  const size_t n = cps.size();
  if (n == 0) return {};
  const std::vector<int> levels = ResolveLevels(cps);
  std::vector<int> font(n, 0);
  std::vector<const char*> script(n, "Zyyy");
  auto firstWith = [&](char32_t c) {
    for (int f = 0; f < fonts; ++f)
      if (hasGlyph(f, c)) return f;
    return 0;
  };
  for (size_t i = 0; i < n; ++i) {
    const char* s = ScriptOf(cps[i]);
    const bool common = IsCommonScript(s);
    // A common character stays in the font before it when that font has it, so that spaces and
    // punctuation do not split a run needlessly.
    if (common && i > 0 && hasGlyph(font[i - 1], cps[i]))
      font[i] = font[i - 1];
    else
      font[i] = firstWith(cps[i]);
    script[i] = common && i > 0 ? script[i - 1] : s;
  }
  // Leading common characters read in the script of what follows them.
  size_t lead = 0;
  while (lead < n && IsCommonScript(script[lead])) ++lead;
  // Does nothing when the whole line is common, as there is then no script to borrow.
  for (size_t i = 0; i < lead && lead < n; ++i) script[i] = script[lead];

  std::vector<Run> runs;
  std::vector<int> runLevels;
  for (size_t i = 0; i < n;) {
    // A Latin word, a space and a Hebrew word in a left-to-right line make two runs if one font
    // covers them: the space has level 0 and the script Latn, so it stays with the first word.
    size_t j = i + 1;
    while (j < n && levels[j] == levels[i] && font[j] == font[i] && std::string_view(script[j]) == script[i]) ++j;
    // The text of a run keeps its logical order even when it runs right to left; the reordering
    // below moves whole runs.
    runs.push_back({Encode(std::u32string_view(cps).substr(i, j - i)), font[i], levels[i] % 2 == 1, script[i]});
    runLevels.push_back(levels[i]);
    i = j;
  }
  ReorderByLevels(runs, runLevels);
  return runs;
}

}  // namespace tav::text
