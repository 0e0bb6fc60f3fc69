// Scene content of the shell's panels: the match screen's buttons, message line and settings strip,
// the rules panel, the leave and quit confirmations, the settings panel and the winner board.
#include "app/scene/SceneContext.h"
#include "app/scene/ShellWidgets.h"
#include "platform/Presentation.h"
#include "shell/UiManager.h"
#include "shell/WinnerListSet.h"

using namespace shellui;
using tav::Node;

namespace {
constexpr const char* kRulesText =
    "GOAL\n"
    "Bring your four tokens from your nest to the goal in the centre. Sides finish one after "
    "another; the match ends when one side is left on the board.\n\n"
    "LEAVING THE NEST\n"
    "A token comes out onto your start square only on a five: one die showing 5, or both dice "
    "adding up to 5. With a five and a token at home, it must come out.\n\n"
    "MOVING\n"
    "Each die is a move of its own: one token may use both, or two tokens one each. A token runs "
    "once round the board and then up your home lane, and must reach the goal by exact count. A "
    "square holds at most two tokens; only the goal takes all four.\n\n"
    "WALLS\n"
    "Two tokens of one side on a square of the circuit form a wall: no token may pass it or land "
    "on it, yours included. After doubles you must break your own wall if it can move.\n\n"
    "SAFE SQUARES\n"
    "The marked squares are safe: nobody is captured there, and you cannot land on one that an "
    "opponent holds. The one exception: a token leaving its nest captures a lone opponent on its "
    "start square.\n\n"
    "CAPTURES AND BONUSES\n"
    "End a move on a lone opposing token and it goes back to its nest, and you move 20 squares "
    "with one of your tokens. A token reaching the goal earns 10 squares, unless it is your "
    "fourth.\n\n"
    "DOUBLES\n"
    "Doubles give another roll. The third doubles in a row are not played: your most advanced "
    "token still on its way goes back to its nest and the turn passes.\n\n"
    "THE COMPUTER\n"
    "It captures when it can, else builds a wall, else moves a token off an opponent's start "
    "square, and otherwise advances its leading token.";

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

// A pop-up: hidden, with a full-screen body "BG" closed at scale 0 that swallows taps.
Node* PopUp(Node* canvas, const char* name, tav::Vector2 frame) {
  Node* panel = canvas->AddChild(name);
  panel->SetActive(false);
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

void BuildRules(Node* canvas, UiManager* ui) {
  Node* bg = PopUp(canvas, "Rules_Panel", {460, 800})->FindChild("BG");
  Label(bg, "Title", "How to Play", 30, {320, 44}, {0, 350}, kInk, true);
  IconButton(bg, "Close_Button", "icon_close", 56, {190, 352}, [ui] { ui->CencelQustion(); });
  Node* scroll = bg->AddChild("Scroll View");
  scroll->localPosition = {0, -30, 0};
  scroll->AddComponent<tav::RectAnchor>()->size = {420, 680};
  Node* viewport = scroll->AddChild("Viewport");
  viewport->AddComponent<tav::RectAnchor>()->size = {420, 680};
  Node* content = viewport->AddChild("Content");
  content->AddComponent<tav::RectAnchor>()->size = {420, 680};
  // Narrower than the content, for a margin inside the panel's frame.
  Label(content, "Text", kRulesText, 14, {394, 680}, {}, kInk, false, true, tav::TextAlign::Left);
}

void BuildSettingsPanel(Node* canvas, UiManager* ui) {
  Node* panel = canvas->AddChild("Setting_Panel");
  panel->SetActive(false);
  // Tapping beside the card closes the panel too; both close handlers are bound when it opens.
  Node* bg = Picture(panel, "BG", "shade", {480, 854}, {}, true);
  bg->AddComponent<tav::Button>()->size = {480, 854};
  Picture(panel, "Frame", "panel", {400, 310}, {0, 0}, true);
  Label(panel, "Title", "Settings", 28, {300, 40}, {0, 110}, kInk, true);
  Node* music = Toggle(panel, "Music", "icon_music_on", "icon_music_off", 110, {0, -10},
                       [ui] { ui->MusicOnOffButton(); });
  Label(music, "Caption", "Sound", 19, {140, 28}, {0, -78}, kInk, true);
  Node* vibration = Toggle(panel, "Vibration", "icon_vibration_on", "icon_vibration_off", 110, {0, -10},
                           [ui] { ui->VibrateOnOffButton(); });
  Label(vibration, "Caption", "Vibration", 19, {140, 28}, {0, -78}, kInk, true);
  ButtonNode(panel, "Cancel_Setting", "button_round", {56, 56}, {172, 128}, {}, {});
  Picture(panel->FindChild("Cancel_Setting"), "Icon", "icon_close", {34, 34});
}

void BuildWinnerBoard(Node* canvas, UiManager* ui, const tav::Scene& scene) {
  Node* board = canvas->AddChild("Winner_Panel");
  board->SetActive(false);
  Picture(board, "Shade", "shade", {480, 854}, {}, true);
  // The celebration rises behind the board's card, so that it never hides a name.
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
    Node* circle = Picture(row, "Circle", "place_circle", {64, 64}, {-140, 0});
    Label(circle, "Text", std::to_string(i + 1), 28, {64, 64}, {}, kInk, true);
    Node* plate = Picture(row, "Eclips", "name_plate", {270, 64}, {45, 0});
    Label(plate, "Text", "", 24, {250, 60}, {}, kInk, true);
  }
  ButtonNode(board, "Home_Button", "button_green", {260, 72}, {0, y - 195}, "Main Menu", [ui] { ui->Home(); }, 26);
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
