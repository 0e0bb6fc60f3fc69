// Names in the scripts people type: every letter is drawn by a font that has it (no placeholder
// boxes), in the name field and on the name plate, and right-to-left names stand in their order.
// Needs the SDL front end and the fonts scripts/deps.sh installs.
#ifdef TAV_HAVE_SDL
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "platform/Presentation.h"
#include "platform/TextLayout.h"
#include "shell/UiManager.h"

namespace {

DesktopOptions OffscreenOptions() {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  return o;
}

struct Name {
  const char* script;
  const char* text;
};
const Name kNames[] = {
    {"Japanese", "さくら"},  {"Chinese", "王小明"}, {"Korean", "김민준"},  {"Arabic", "علي"},
    {"Hebrew", "דנה"},       {"Greek", "Ελένη"},    {"Russian", "Анна"},   {"Hindi", "अनीता"},
    {"Thai", "สมชาย"},       {"Armenian", "Արամ"},  {"Mixed", "Ana 花子 2"}, {"Spanish", "Iñaki"},
};

std::string Hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

// The pixels of the first name field on the pass-and-play screen, drawn with the given text.
std::vector<uint8_t> FieldPixels(DesktopApp& app, tav::TextInput* input, const std::string& text) {
  input->text = text;
  ++app.Scene().changeCounter;
  app.Front().RenderOnly();
  app.Front().RenderOnly();
  int w = 0, h = 0;
  std::vector<uint8_t> px = app.Front().ReadPixels(w, h);
  const tav::Vector2 c = app.Scene().ScreenCentre(input->node);
  std::vector<uint8_t> field;
  for (int y = static_cast<int>(c.y) - 22; y < static_cast<int>(c.y) + 22; ++y)
    for (int x = static_cast<int>(c.x) - 130; x < static_cast<int>(c.x) + 130; ++x)
      for (int k = 0; k < 3; ++k) field.push_back(px[(static_cast<size_t>(y) * w + x) * 4 + k]);
  return field;
}

}  // namespace

TEST(NameScripts, EveryLetterIsDrawnByAFontThatHasIt) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  for (const Name& n : kNames) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(std::string(n.script) + (bold ? " bold" : ""));
      const auto pieces = app.Front().Painter().LayOutLine(n.text, 22, bold);
      ASSERT_FALSE(pieces.empty());
      std::string joined;
      for (const auto& p : pieces) {
        ASSERT_NE(p.font, nullptr);
        for (char32_t c : tav::text::Decode(p.text))
          EXPECT_TRUE(TTF_GlyphIsProvided32(p.font, c)) << Hex(c) << " has no glyph in its font";
        joined += p.text;
      }
      EXPECT_EQ(tav::text::Decode(joined).size(), tav::text::Decode(n.text).size()) << "no letter lost";
    }
  }
  // Right to left: the number of "דנה 2" stands at the left, the name drawn right to left after it.
  const auto pieces = app.Front().Painter().LayOutLine("דנה 2", 22, false);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "2");
  EXPECT_FALSE(pieces[0].rightToLeft);
  EXPECT_TRUE(pieces[1].rightToLeft);
}

// Drawn, a name differs from as many placeholder boxes (what a font without its letters shows).
TEST(NameScripts, TheFieldShowsLettersNotBoxes) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "local"), "");
  tav::Node* field = app.Scene().Find("UI_Canvas/Local_Selection/BG/InPutFild/ONE/InputField");
  ASSERT_NE(field, nullptr);
  auto* input = field->GetComponent<tav::TextInput>();
  for (const Name& n : kNames) {
    SCOPED_TRACE(n.script);
    // U+0378 is not a character at all: every font draws its box for it.
    std::string boxes;
    for (size_t i = 0; i < tav::text::Decode(n.text).size(); ++i) boxes += "\u0378";
    const std::vector<uint8_t> named = FieldPixels(app, input, n.text), boxed = FieldPixels(app, input, boxes);
    size_t differing = 0;
    for (size_t i = 0; i < named.size(); ++i) differing += std::abs(named[i] - boxed[i]) > 60;
    EXPECT_GT(differing, 150u) << "the name looks like placeholder boxes";
  }
}

// A right-to-left name starts at the field's right edge; a left-to-right one at its left edge.
TEST(NameScripts, ARightToLeftNameStartsAtTheRightOfItsField) {
  DesktopApp app(OffscreenOptions());
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "local"), "");
  auto* input = app.Scene().Find("UI_Canvas/Local_Selection/BG/InPutFild/ONE/InputField")->GetComponent<tav::TextInput>();
  auto inkCentre = [&](const std::string& text) {
    const std::vector<uint8_t> with = FieldPixels(app, input, text), without = FieldPixels(app, input, " ");
    double sum = 0, count = 0;
    for (size_t i = 0; i < with.size(); i += 3) {
      if (std::abs(with[i] - without[i]) + std::abs(with[i + 1] - without[i + 1]) < 80) continue;
      sum += static_cast<double>((i / 3) % 260);
      ++count;
    }
    return count > 0 ? sum / count / 260 : -1;
  };
  EXPECT_GT(inkCentre("דנה"), 0.75);
  EXPECT_LT(inkCentre("Dana"), 0.25);
}

#endif  // TAV_HAVE_SDL
