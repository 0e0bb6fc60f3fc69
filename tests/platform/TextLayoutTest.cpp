// Laying out a line of text: right-to-left writing in screen order (digits and brackets inside it
// included), the line's own direction, and which font draws each piece.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/TextLayout.h"

using tav::text::Decode;
using tav::text::Encode;

namespace {
std::string Visual(const std::string& logical) { return Encode(tav::text::VisualOrder(Decode(logical))); }
}  // namespace

TEST(TextLayout, RightToLeftWritingStandsInScreenOrder) {
  struct Case {
    const char* logical;
    const char* screen;  // left to right
  };
  const Case cases[] = {
      {"Ann", "Ann"},
      {"דנה", "הנד"},                    // Hebrew reversed
      {"علي", "يلع"},                    // Arabic reversed (shaping joins the letters when drawn)
      {"Ann דנה", "Ann הנד"},            // a Hebrew word in a left-to-right line
      {"דנה Ann", "Ann הנד"},            // and a Latin word in a right-to-left line
      {"דנה 12", "12 הנד"},              // digits keep their reading order
      {"דנה (12)", "(12) הנד"},          // brackets turn round with the writing
      {"علي ٢٣", "٢٣ يلع"},              // Arabic digits too
      {"שרה בת 3", "3 תב הרש"},          // two words and a number
      {"Bo 2 דנה", "Bo 2 הנד"},          // a number after left-to-right text stays with it
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Visual(c.logical), c.screen) << c.logical;
}

TEST(TextLayout, TheFirstStrongLetterSetsTheLinesDirection) {
  EXPECT_FALSE(tav::text::IsRightToLeft("Ann"));
  EXPECT_FALSE(tav::text::IsRightToLeft("12 Ann דנה"));
  EXPECT_TRUE(tav::text::IsRightToLeft("12 דנה Ann"));
  EXPECT_TRUE(tav::text::IsRightToLeft("علي"));
  EXPECT_FALSE(tav::text::IsRightToLeft("さくら"));
  EXPECT_FALSE(tav::text::IsRightToLeft(""));
}

TEST(TextLayout, EachPieceGoesToTheFirstFontThatHasItsLetters) {
  // Font 0 draws Latin, Hebrew, digits and spaces; font 1 Chinese and Japanese; font 2 Korean.
  auto has = [](int font, char32_t c) {
    const bool cjk = (c >= 0x3040 && c <= 0x30FF) || (c >= 0x4E00 && c <= 0x9FFF);
    const bool hangul = c >= 0xAC00 && c <= 0xD7AF;
    if (font == 1) return cjk || c == ' ';
    if (font == 2) return hangul || c == ' ';
    return !cjk && !hangul;
  };
  struct Piece {
    std::string text;
    int font;
    bool rtl;
    std::string script;
  };
  struct Case {
    const char* line;
    std::vector<Piece> pieces;  // in screen order
  };
  const Case cases[] = {
      {"Ann", {{"Ann", 0, false, "Latn"}}},
      {"さくら 王", {{"さくら ", 1, false, "Hira"}, {"王", 1, false, "Hani"}}},
      {"Ana 김민준", {{"Ana ", 0, false, "Latn"}, {"김민준", 2, false, "Hang"}}},
      {"김 2", {{"김 ", 2, false, "Hang"}, {"2", 0, false, "Hang"}}},
      {"Ann דנה", {{"Ann ", 0, false, "Latn"}, {"דנה", 0, true, "Hebr"}}},
      {"דנה 12", {{"12", 0, false, "Hebr"}, {"דנה ", 0, true, "Hebr"}}},
      {"12 Bo", {{"12 Bo", 0, false, "Latn"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<tav::text::Run> runs = tav::text::LayoutLine(c.line, 3, has);
    ASSERT_EQ(runs.size(), c.pieces.size());
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.pieces[i].text) << i;
      EXPECT_EQ(runs[i].font, c.pieces[i].font) << i;
      EXPECT_EQ(runs[i].rightToLeft, c.pieces[i].rtl) << i;
      EXPECT_EQ(runs[i].script, c.pieces[i].script) << i;
    }
  }
  // A letter no font has goes to the first font (which draws its placeholder), not lost.
  const auto none = tav::text::LayoutLine("a\U0001F600", 3, [](int f, char32_t c) { return f == 0 && c < 0x80; });
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].text, "a\U0001F600");
}

TEST(TextLayout, DecodingKeepsValidTextAndMarksBrokenBytes) {
  const std::string mixed = "Añ王😀דנה";
  EXPECT_EQ(Encode(Decode(mixed)), mixed);
  EXPECT_EQ(Decode(mixed).size(), 7u);
  EXPECT_EQ(Decode("a\xC3"), U"a\uFFFD");
  EXPECT_EQ(Decode("\xFF" "b"), U"\uFFFDb");
}
