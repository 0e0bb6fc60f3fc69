// Scene content of the Statistics screen, opened from the main menu: the matches, captures and
// tokens sent home, the dice chart with its expected line and the fairness test in words, the reset
// button, and the reset's confirmation. The statistics manager fills in the figures when it opens.
#include <string>

#include "app/scene/SceneContext.h"
#include "app/scene/ShellWidgets.h"
#include "platform/Presentation.h"
#include "shell/StatisticsManager.h"

using namespace shellui;
using tav::Node;

namespace {

constexpr float kLeft = -205, kRight = 205;  // the text's edges inside the card
constexpr float kPlayedX = 120, kWonX = 180;  // the matches' two columns
constexpr float kRow = 26;

// A hidden pop-up: a full-screen body "BG" closed at scale 0 that swallows taps, with its card; under
// it, as under the other pop-ups, an undrawn "Blocker" that swallows taps while the body grows.
Node* PopUp(Node* canvas, const char* name, tav::Vector2 card) {
  Node* panel = canvas->AddChild(name);
  panel->SetActive(false);
  Picture(panel, "Blocker", "", {480, 854}, {}, true);
  Node* bg = Picture(panel, "BG", "shade", {480, 854}, {}, true);
  bg->localScale = {0, 0, 0};
  Picture(bg, "Frame", "panel", card);
  return panel;
}

void SectionTitle(Node* parent, const char* text, float y) {
  Label(parent, "Title", text, 15, {kRight - kLeft, 22}, {0, y}, kInk, true, false, tav::TextAlign::Left);
}

void Note(Node* parent, const char* text, float y) {
  Label(parent, "Note", text, 14, {kRight - kLeft, 20}, {0, y}, kHint, false, false, tav::TextAlign::Left);
}

// A row: its words at the left, a figure in a right-aligned column.
Node* Row(Node* parent, const char* name, const char* words, float y) {
  Node* row = parent->AddChild(name);
  row->localPosition = {0, y, 0};
  Label(row, "Name", words, 15, {320, kRow}, {kLeft + 160, 0}, kInk, false, false, tav::TextAlign::Left);
  return row;
}

void Figure(Node* row, const char* name, float x, bool bold = true) {
  Label(row, name, "0", 15, {70, kRow}, {x - 35, 0}, kInk, bold, false, tav::TextAlign::Right);
}

void BuildMatches(Node* bg) {
  Node* m = bg->AddChild("Matches");
  m->localPosition = {0, 330, 0};
  SectionTitle(m, "MATCHES", 0);
  Label(m, "Played_Head", "Played", 14, {70, 20}, {kPlayedX - 35, -22}, kHint, true, false, tav::TextAlign::Right);
  Label(m, "Won_Head", "Won", 14, {70, 20}, {kWonX - 35, -22}, kHint, true, false, tav::TextAlign::Right);
  const struct {
    const char* name;
    const char* words;
  } rows[] = {{"Computer_2", "vs Computer, 2 sides"},
              {"Computer_4", "vs Computer, 4 sides"},
              {"Local_2", "Pass and Play, 2 sides"},
              {"Local_3", "Pass and Play, 3 sides"},
              {"Local_4", "Pass and Play, 4 sides"}};
  float y = -46;
  for (const auto& r : rows) {
    Node* row = Row(m, r.name, r.words, y);
    Figure(row, "Played", kPlayedX);
    Figure(row, "Won", kWonX);
    y -= kRow;
  }
  Note(m, "Counted when a match ends. Won: you finished first.", y - 2);
}

void BuildCaptures(Node* bg) {
  Node* c = bg->AddChild("Captures");
  c->localPosition = {0, 132, 0};
  SectionTitle(c, "CAPTURES", 0);
  const struct {
    const char* name;
    const char* words;
  } rows[] = {{"All", "Captures in all matches"},
              {"Lost", "Your tokens the computer sent home"},
              {"Sent", "Computer tokens you sent home"}};
  float y = -24;
  for (const auto& r : rows) {
    Figure(Row(c, r.name, r.words, y), "Value", kWonX);
    y -= kRow;
  }
  Note(c, "By captures, in matches against the computer.", y - 2);
}

void BuildDice(Node* bg) {
  Node* d = bg->AddChild("Dice");
  d->localPosition = {0, -4, 0};
  SectionTitle(d, "DICE", 0);
  // The chart stands on its baseline, each face and its count below its bar; the bars and the
  // expected line are placed when the screen opens.
  Node* chart = d->AddChild("Chart");
  chart->localPosition = {0, -146, 0};
  constexpr float kFirstBar = -150, kBarGap = 60, kBarWidth = 34;
  Picture(chart, "Baseline", "chart_bar", {kBarGap * 6, 2}, {kFirstBar + 2.5f * kBarGap, -1});
  for (int f = 1; f <= 6; ++f) {
    const float x = kFirstBar + static_cast<float>(f - 1) * kBarGap;
    Picture(chart, "Bar_" + std::to_string(f), "chart_bar", {kBarWidth, 0}, {x, 0})->SetActive(false);
    Picture(chart, "Face_" + std::to_string(f), "dice_face_" + std::to_string(f), {26, 26}, {x, -19});
    Label(chart, "Count_" + std::to_string(f), "0", 14, {kBarGap, 20}, {x, -43}, kInk, true);
  }
  // Where every bar would stand with a perfectly even die, told in the legend beside the title.
  Picture(chart, "Expected", "chart_line", {kBarGap * 6, 4}, {kFirstBar + 2.5f * kBarGap, 0})->SetActive(false);
  Node* legend = d->AddChild("Legend");
  Picture(legend, "Swatch", "chart_line", {26, 4}, {0, 0});
  Label(legend, "Text", "", 14, {kRight - 22, 22}, {22 + (kRight - 22) / 2, 0}, kInk, false, false, tav::TextAlign::Left);
  legend->SetActive(false);
  Label(d, "Words", "", 15, {kRight - kLeft, 44}, {0, -220}, kInk, false, true, tav::TextAlign::Left);
  Label(d, "Figure", "", 14, {kRight - kLeft, 20}, {0, -256}, kHint, false, false, tav::TextAlign::Left);
}

void BuildResetConfirmation(Node* canvas, StatisticsManager* stats) {
  Node* bg = PopUp(canvas, "Statistics_Reset_Panel", {400, 290})->FindChild("BG");
  Label(bg, "Title", "Reset the statistics?", 27, {360, 40}, {0, 90}, kInk, true);
  Label(bg, "Text", "Every count on the screen goes back to zero. This cannot be undone.", 19, {340, 64}, {0, 30},
        kInk, false, true);
  ButtonNode(bg, "Yes_Button", "button_red", {168, 62}, {-92, -70}, "Reset", [stats] { stats->ConfirmReset(); }, 19);
  ButtonNode(bg, "No_Button", "button_green", {168, 62}, {92, -70}, "Keep", [stats] { stats->CancelReset(); }, 19);
}

}  // namespace

void BuildStatisticsScreen(SceneContext& ctx) {
  auto* stats = ctx.managers->GetComponent<StatisticsManager>();
  Node* canvas = ctx.uiCanvas;
  Node* panel = PopUp(canvas, "Statistics_Panel", {460, 836});
  Node* bg = panel->FindChild("BG");
  Label(bg, "Title", "Statistics", 30, {320, 44}, {0, 384}, kInk, true);
  IconButton(bg, "Close_Button", "icon_close", 56, {190, 386}, [stats] { stats->Close(); });
  BuildMatches(bg);
  BuildCaptures(bg);
  BuildDice(bg);
  ButtonNode(bg, "Reset_Button", "button_red", {250, 58}, {0, -352}, "Reset statistics", [stats] { stats->AskReset(); },
             19);
  BuildResetConfirmation(canvas, stats);
  stats->statisticsPanel = panel;
  stats->resetPanel = canvas->FindChild("Statistics_Reset_Panel");
}
