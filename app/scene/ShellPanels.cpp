// Scene content of the shell's panels: the match screen's buttons, message line, hint button and
// settings strip, the rules panel, the leave and quit confirmations, the settings panel and the
// winner board.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "app/scene/SceneContext.h"
#include "app/scene/ShellWidgets.h"
#include "platform/Presentation.h"
#include "rules/MoveHint.h"
#include "shell/MatchResume.h"
#include "shell/UiManager.h"
#include "shell/WinnerListSet.h"

using namespace shellui;
using tav::Node;

namespace {
// The rules, section by section; four of them have a picture of the board beside them.
struct RulesSection {
  const char* name;     // node name
  const char* title;
  const char* text;
  const char* picture;  // empty: text across the whole width
};
constexpr RulesSection kRules[] = {
    {"Goal", "GOAL",
     "Bring your four tokens from your nest to the goal in the centre. Sides finish one after another; the "
     "match ends when one side is left on the board.",
     ""},
    {"Nest", "LEAVING THE NEST",
     "A token comes out of its nest onto your start square only on a five: a die showing 5, or both dice "
     "adding up to 5. With a five and a token in the nest, it must come out.",
     ""},
    {"Lane", "MOVING AND THE HOME LANE",
     "Each die is a move of its own, for one token or two. A token runs once round the board, then up the "
     "home lane of your colour to the goal, which it must reach by exact count. A square holds at most two "
     "tokens; the goal holds all four.",
     "rules_lane"},
    {"Walls", "WALLS",
     "Two tokens of one side on a square of the circuit form a wall: no token may pass it or land on it, "
     "yours included. After doubles you must break your own wall if it can move.",
     "rules_wall"},
    {"Safe", "SAFE SQUARES",
     "Squares marked with a star are safe: nobody is captured there, and you cannot land on one an opponent "
     "holds. The one exception: a token leaving its nest captures a lone opponent on its start square.",
     "rules_safe"},
    {"Captures", "CAPTURES AND BONUSES",
     "End a move on a lone opposing token and it goes back to its nest, and you move 20 squares with one of "
     "your tokens. A token reaching the goal earns 10 squares, unless it is your fourth.",
     "rules_capture"},
    {"Doubles", "DOUBLES",
     "Doubles give another roll. The third doubles in a row are not played: your most advanced token still "
     "on its way goes back to its nest and the turn passes.",
     ""},
    {"Computer", "THE COMPUTER: EASY, NORMAL OR HARD",
     "Easy moves at random. Normal captures, else builds a wall, else runs ahead. Hard tries each move in "
     "quick trial games and plays the one that wins most.",
     ""},
};

// A toggle button with its two images "Button/On" and "Button/Off".
Node* Toggle(Node* parent, const char* name, const char* iconOn, const char* iconOff, float d,
             tav::Vector2 pos, std::function<void()> onClick) {
  Node* t = parent->AddChild(name);
  t->localPosition = {pos.x, pos.y, 0};
  auto* b = t->AddComponent<tav::Button>();
  b->size = {d, d};
  b->AddPersistentListener(std::move(onClick));
  Node* face = Picture(t, "Button", "button_round", {d, d});
  Picture(face, "On", iconOn, {d * 0.62f, d * 0.62f});
  Picture(face, "Off", iconOff, {d * 0.62f, d * 0.62f})->SetActive(false);
  return t;
}

// A pop-up: hidden, with a full-screen body "BG" closed at scale 0 that swallows taps. The body
// grows when the panel opens, so under it lies an unscaled, undrawn "Blocker" over the whole screen:
// from the moment the panel shows, no tap reaches what is below, not only once the shade is grown.
Node* PopUp(Node* canvas, const char* name, tav::Vector2 frame) {
  Node* panel = canvas->AddChild(name);
  panel->SetActive(false);
  Picture(panel, "Blocker", "", {480, 854}, {}, true);
  Node* bg = Picture(panel, "BG", "shade", {480, 854}, {}, true);
  bg->localScale = {0, 0, 0};
  Picture(bg, "Frame", "panel", frame);
  return panel;
}

void Confirmation(Node* canvas, const char* name, const char* title, const char* text, const char* yes,
                  std::function<void()> onYes, const char* no, std::function<void()> onNo) {
  Node* bg = PopUp(canvas, name, {400, 290})->FindChild("BG");
  Label(bg, "Title", title, 27, {360, 40}, {0, 90}, kInk, true);
  Label(bg, "Text", text, 19, {340, 64}, {0, 30}, kInk, false, true);
  ButtonNode(bg, "Yes_Button", "button_red", {168, 62}, {-92, -70}, yes, std::move(onYes), 19);
  ButtonNode(bg, "No_Button", "button_green", {168, 62}, {92, -70}, no, std::move(onNo), 19);
}

// Lines a text of 14-pixel DejaVu Sans takes when wrapped at word ends to a width, from the font's
// hinted advances in pixels for the characters the rules use.
int RulesLines(std::string_view text, float width) {
  auto advance = [](char c) -> float {
    static const int kLower[26] = {9, 9, 8, 9, 9, 5, 9, 9, 4, 4, 8, 4, 14, 9, 9, 9, 9, 6, 7, 5, 9, 8, 11, 8, 8, 7};
    static const int kUpper[26] = {10, 10, 10, 11, 9, 8, 11, 11, 4, 4, 9, 8, 12, 10, 11, 8, 11, 10, 9, 9, 10, 10, 14, 10, 9, 10};
    if (c >= 'a' && c <= 'z') return static_cast<float>(kLower[c - 'a']);
    if (c >= 'A' && c <= 'Z') return static_cast<float>(kUpper[c - 'A']);
    if (c >= '0' && c <= '9') return 9;
    if (c == ' ' || c == '.' || c == ',' || c == '\'') return 4;
    return 5;
  };
  width -= 6;  // kerning: a line that only just fits is taken as too long
  int lines = 1;
  float x = 0;
  for (size_t i = 0; i < text.size();) {
    size_t j = text.find(' ', i);
    if (j == std::string_view::npos) j = text.size();
    float word = 0;
    for (size_t k = i; k < j; ++k) word += advance(text[k]);
    const float space = x > 0 ? advance(' ') : 0;
    if (x > 0 && x + space + word > width) {
      ++lines;
      x = word;
    } else {
      x += space + word;
    }
    i = j + 1;
  }
  return lines;
}

void BuildRules(Node* canvas, UiManager* ui) {
  // Nearly the height of the screen, for the pictures beside the text.
  Node* bg = PopUp(canvas, "Rules_Panel", {460, 836})->FindChild("BG");
  Label(bg, "Title", "How to Play", 30, {320, 44}, {0, 384}, kInk, true);
  IconButton(bg, "Close_Button", "icon_close", 56, {190, 386}, [ui] { ui->CencelQustion(); });
  constexpr float kTop = 356, kHeight = 766, kWidth = 400;
  Node* scroll = bg->AddChild("Scroll View");
  scroll->localPosition = {0, kTop - kHeight / 2, 0};
  scroll->AddComponent<tav::RectAnchor>()->size = {kWidth, kHeight};
  Node* viewport = scroll->AddChild("Viewport");
  viewport->AddComponent<tav::RectAnchor>()->size = {kWidth, kHeight};
  Node* content = viewport->AddChild("Content");
  content->AddComponent<tav::RectAnchor>()->size = {kWidth, kHeight};
  // Sections from the top down; a picture stands at the left of its section's text.
  constexpr float kPicture = 70, kGap = 10, kLine = 17, kTitleHeight = 18, kSpacing = 7;
  float y = kHeight / 2;
  for (const RulesSection& r : kRules) {
    const bool pictured = r.picture[0] != 0;
    const float textX = pictured ? -kWidth / 2 + kPicture + kGap : -kWidth / 2;
    const float textW = kWidth / 2 - textX;
    const float textH = static_cast<float>(RulesLines(r.text, textW)) * kLine;
    const float height = std::max(kTitleHeight + textH, pictured ? kPicture : 0.f);
    Node* section = content->AddChild(r.name);
    section->localPosition = {0, y - height / 2, 0};
    Label(section, "Title", r.title, 14, {textW, kTitleHeight}, {textX + textW / 2, height / 2 - kTitleHeight / 2}, kInk,
          true, false, tav::TextAlign::Left);
    Label(section, "Text", r.text, 14, {textW, textH}, {textX + textW / 2, height / 2 - kTitleHeight - textH / 2}, kInk,
          false, true, tav::TextAlign::Left);
    if (pictured)
      Picture(section, "Picture", r.picture, {kPicture, kPicture}, {-kWidth / 2 + kPicture / 2, height / 2 - kPicture / 2});
    y -= height + kSpacing;
  }
}

void BuildSettingsPanel(Node* canvas, UiManager* ui) {
  Node* panel = canvas->AddChild("Setting_Panel");
  panel->SetActive(false);
  // Tapping beside the card closes the panel too; both close handlers are bound when it opens.
  Node* bg = Picture(panel, "BG", "shade", {480, 854}, {}, true);
  bg->AddComponent<tav::Button>()->size = {480, 854};
  Picture(panel, "Frame", "panel", {400, 310}, {0, 0}, true);
  Label(panel, "Title", "Settings", 28, {300, 40}, {0, 110}, kInk, true);
  // The switches in one row; opening the panel spreads them out (UiManager::Setting).
  Node* music = Toggle(panel, "Music", "icon_music_on", "icon_music_off", 110, {0, -10},
                       [ui] { ui->MusicOnOffButton(); });
  Label(music, "Caption", "Sound", 19, {124, 28}, {0, -78}, kInk, true);
  Node* vibration = Toggle(panel, "Vibration", "icon_vibration_on", "icon_vibration_off", 110, {0, -10},
                           [ui] { ui->VibrateOnOffButton(); });
  Label(vibration, "Caption", "Vibration", 19, {124, 28}, {0, -78}, kInk, true);
  Node* fast = Toggle(panel, "Fast_Moves", "icon_fast_on", "icon_fast_off", 110, {0, -10},
                      [ui] { ui->FastMovesOnOffButton(); });
  Label(fast, "Caption", "Fast moves", 19, {124, 28}, {0, -78}, kInk, true);
  ButtonNode(panel, "Cancel_Setting", "button_round", {56, 56}, {172, 128}, {}, {});
  Picture(panel->FindChild("Cancel_Setting"), "Icon", "icon_close", {34, 34});
}

// Fits the winner board's card, title and button round the rows that are shown, wherever they
// stand, so that a board of two or three sides has no empty rows. Each row tells it when it is
// shown or hidden.
class WinnerCardFit : public tav::ComponentOf<WinnerCardFit> {
 public:
  static constexpr float kAboveRows = 115, kBelowRows = 135, kTitleAbove = 75, kButtonBelow = 85;
  void Fit() {
    float top = -1e9f, bottom = 1e9f;
    for (int i = 0; i < 4; ++i) {
      const Node* row = node->FindChild(std::to_string(i));
      if (!row || !row->ActiveSelf()) continue;
      top = std::max(top, row->localPosition.y);
      bottom = std::min(bottom, row->localPosition.y);
    }
    if (top < bottom) return;  // no row shown
    Node* frame = node->FindChild("Frame");
    Node* title = node->FindChild("Title");
    Node* home = node->FindChild("Home_Button");
    Node* again = node->FindChild("Play_Again_Button");
    if (!frame || !title || !home) return;
    const float cardTop = top + kAboveRows, cardBottom = bottom - kBelowRows;
    frame->localPosition.y = (cardTop + cardBottom) / 2;
    frame->GetComponent<tav::Sprite>()->size.y = cardTop - cardBottom;
    title->localPosition.y = top + kTitleAbove;
    home->localPosition.y = bottom - kButtonBelow;
    if (again) again->localPosition.y = bottom - kButtonBelow;
    ++GetScene().changeCounter;
  }
};

class WinnerRowWatch : public tav::ComponentOf<WinnerRowWatch> {
 public:
  void OnEnabled() override { Tell(); }
  void OnDisabled() override { Tell(); }

 private:
  void Tell() {
    if (auto* fit = node->Parent() ? node->Parent()->GetComponent<WinnerCardFit>() : nullptr) fit->Fit();
  }
};

void BuildWinnerBoard(Node* canvas, UiManager* ui, const tav::Scene& scene) {
  Node* board = canvas->AddChild("Winner_Panel");
  board->SetActive(false);
  Picture(board, "Shade", "shade", {480, 854}, {}, true);
  // The celebration rises behind the board's card, so that it never hides a name, and bursts in
  // the free bands above and below the card.
  Node* fire = board->AddChild("Fire_Partical");
  fire->SetActive(false);
  auto* fx = fire->AddChild("Roket")->AddComponent<tav::ParticleEffect>();
  fx->kind = "roket";
  fx->loop = true;
  fx->duration = 2.5f;
  fx->size = {480, 854};
  // The card is centred on the board, not on the screen: the sides' name plates stand in a row
  // above and below the board, and the card fits between the two rows so it covers neither.
  const float y = tav::Scene::kReferenceHeight / 2 - scene.viewOrigin.y;
  Picture(board, "Frame", "panel_dark", {400, 500}, {0, y});
  Label(board, "Title", "Results", 36, {320, 50}, {0, y + 210}, kGold, true);
  const float rowY[4] = {135, 55, -25, -105};
  for (int i = 0; i < 4; ++i) {
    Node* row = board->AddChild(std::to_string(i));
    row->localPosition = {0, y + rowY[i], 0};
    row->SetActive(false);
    row->AddComponent<WinnerListSet>()->colorId = i;
    row->AddComponent<WinnerRowWatch>();
    Node* circle = Picture(row, "Circle", "place_circle", {64, 64}, {-140, 0});
    Label(circle, "Text", std::to_string(i + 1), 28, {64, 64}, {}, kInk, true);
    Node* plate = Picture(row, "Eclips", "name_plate", {270, 64}, {45, 0});
    Label(plate, "Text", "", 24, {250, 60}, {}, kInk, true);
  }
  // The same match again, beside the way back to the menu.
  ButtonNode(board, "Play_Again_Button", "button_green", {176, 68}, {-92, y - 195}, "Play again", [] {
    if (MatchResume::instance) MatchResume::instance->PlayAgain();
  }, 21);
  ButtonNode(board, "Home_Button", "button", {176, 68}, {92, y - 195}, "Main Menu", [ui] { ui->Home(); }, 21);
  board->AddComponent<WinnerCardFit>();
}
}  // namespace

void BuildShellMatchCanvas(SceneContext& ctx) {
  auto* ui = ctx.managers->GetComponent<UiManager>();
  Node* canvasNode = ctx.gamePlay->AddChild("Game_Play_Canvas");
  auto* canvas = canvasNode->AddComponent<tav::Canvas>();
  canvas->screenSpace = true;
  canvas->sortOrder = 5;

  IconButton(canvasNode, "Back_Button", "icon_back", 60, {-192, 388}, [ui] { ui->BackToLobbyPanel(); });
  // Shown when a selection screen has finished opening.
  IconButton(canvasNode, "SettingButton", "icon_gear", 60, {192, 388}, [ui] { ui->GamePlaySetting(); })
      ->SetActive(false);
  // Between the two turn arrows that may show above the upper plates.
  Label(canvasNode, "DiseAdd_Text", "", 20, {210, 34}, {0, 388}, kPaper, true);
  // Below the lower plates, shown while a person chooses a move.
  if (auto* hint = ctx.managers->GetComponent<MoveHint>())
    hint->button = ButtonNode(canvasNode, "Hint_Button", "button", {150, 56}, {0, -380}, "Hint",
                              [hint] { hint->ShowHint(); }, 22);

  // The strip's toggles rest behind its close button and slide out to the left of it.
  Node* strip = canvasNode->AddChild("Setting_Game_Play");
  strip->localPosition = {232, 456, 0};
  strip->SetActive(false);
  Toggle(strip, "Music", "icon_music_on", "icon_music_off", 52, {-40, -68}, [ui] { ui->MusicOnOffButton(); });
  Toggle(strip, "Vibration", "icon_vibration_on", "icon_vibration_off", 52, {-40, -68},
         [ui] { ui->VibrateOnOffButton(); });
  IconButton(strip, "Cencel", "icon_close", 60, {-40, -68}, [ui] { ui->settingOff(); });
}

void BuildShellPanels(SceneContext& ctx) {
  auto* ui = ctx.managers->GetComponent<UiManager>();
  Node* canvas = ctx.uiCanvas;
  BuildRules(canvas, ui);
  BuildSettingsPanel(canvas, ui);
  Confirmation(canvas, "Leave_Panel", "Leave the match?", "The match ends here and cannot be resumed.",
               "Leave", [ui] { ui->BackButtonOk(); }, "Keep playing", [ui] { ui->CancelLobby(); });
  Confirmation(canvas, "Quit_Panel", "Quit Tavolani?", "See you at the next match.", "Quit",
               [ui] { ui->Quit(); }, "Stay", [ui] { ui->CancelQuit(); });
  BuildWinnerBoard(canvas, ui, ctx.scene);
}
