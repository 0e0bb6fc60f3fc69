// Scene content of the app shell: the interface canvas, the main menu, and the wiring of the
// interface manager, the selection screens and the setup's name inputs to the nodes built here
// and in the other Shell*.cpp builders.
#include "app/scene/SceneContext.h"
#include "app/scene/ShellWidgets.h"
#include "platform/Presentation.h"
#include "setup/BoardSetUP.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"
#include "shell/MatchResume.h"
#include "shell/ScreenAdaption.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"
#include "shell/WinnerListSet.h"

using namespace shellui;
using tav::Node;

namespace {
void BuildMainMenu(SceneContext& ctx, UiManager* ui) {
  Node* menu = ctx.uiCanvas->AddChild("Main_Menu");
  ctx.mainMenu = menu;
  // Not a tap blocker: nothing lies below the menu while it shows (the match screen is hidden).
  Picture(menu, "Background", "menu_background", {480, 854});
  // The name stands above the logo, clear of the consent card that may cover the logo.
  Label(menu, "Title", "Tavolani", 44, {300, 56}, {0, 372}, kGold, true);
  Picture(menu, "Logo", "logo", {320, 150}, {0, 262});
  Label(menu, "Tagline", "Four tokens each. Two dice. One way home.", 18, {440, 30}, {0, 160}, kPaper);
  // In the tagline's place while a match can be resumed: who plays and whose turn it is.
  Node* resume = ButtonNode(menu, "Resume_Button", "button", {380, 62}, {0, 153}, {}, [] {
    if (MatchResume::instance) MatchResume::instance->Resume();
  });
  Label(resume, "Text", "Resume", 21, {300, 28}, {0, 12}, kGold, true);
  Label(resume, "Detail", "", 15, {350, 20}, {0, -13}, kPaper);
  resume->SetActive(false);

  ButtonNode(menu, "Computer_Button", "button_green", {320, 68}, {0, 75}, "Play vs Computer",
             [ui] { ui->Computer(); }, 24);
  ButtonNode(menu, "Local_Button", "button", {320, 68}, {0, -10}, "Pass and Play", [ui] { ui->Local(); }, 24);
  ButtonNode(menu, "Rules_Button", "button", {320, 68}, {0, -95}, "How to Play",
             [ui] { ui->QustionPanelOpen(); }, 24);
  // Shown by remote configuration when an online game exists; its handler is bound there.
  Node* online = ButtonNode(menu, "Online_Game", "button", {320, 68}, {0, -180}, "Play Online", {}, 24);
  Picture(online, "Icon", "icon_online", {36, 36}, {-128, 0});
  online->SetActive(false);

  struct Small {
    const char* name;
    const char* icon;
    const char* caption;
    float x;
    std::function<void()> onClick;
  };
  StatisticsManager* stats = ctx.managers->GetComponent<StatisticsManager>();
  const Small smalls[] = {{"RatUs", "icon_star", "Rate", -165, [ui] { ui->RateUs(); }},
                          {"Share", "icon_share", "Share", -55, [ui] { ui->ShareApp(); }},
                          {"Statistics", "icon_stats", "Statistics", 55, [stats] { stats->Open(); }},
                          {"Setting", "icon_gear", "Settings", 165, [ui] { ui->Setting(); }}};
  for (const Small& s : smalls) {
    // High enough that the captions stay clear of the banner strip along the bottom edge.
    Node* b = IconButton(menu, s.name, s.icon, 76, {s.x, -298}, s.onClick);
    Label(b, "Caption", s.caption, 17, {110, 24}, {0, -54}, kPaper);
  }
}
}  // namespace

void BuildShellScreens(SceneContext& ctx) {
  auto* ui = ctx.managers->GetComponent<UiManager>();

  ctx.uiCanvas = ctx.root->AddChild("UI_Canvas");
  auto* canvas = ctx.uiCanvas->AddComponent<tav::Canvas>();
  canvas->screenSpace = true;
  canvas->sortOrder = 10;

  if (!ctx.gamePlay) ctx.gamePlay = ctx.root->AddChild("Game_Play");

  BuildMainMenu(ctx, ui);
  BuildShellSelectionScreens(ctx);
  BuildShellMatchCanvas(ctx);
  BuildShellPanels(ctx);
  BuildStatisticsScreen(ctx);

  Node* canvasNode = ctx.uiCanvas;
  ui->main_Menu = ctx.mainMenu;
  ui->gamePlay = ctx.gamePlay;
  ui->winnerPanel = canvasNode->FindChild("Winner_Panel");
  ui->setting_panel = canvasNode->FindChild("Setting_Panel");
  ui->setting_game_play = ctx.gamePlay->Find("Game_Play_Canvas/Setting_Game_Play");
  ui->Game_Rules_Panel = canvasNode->FindChild("Rules_Panel");
  ui->askForConfirmation = canvasNode->FindChild("Leave_Panel");
  ui->QuitPanelObject = canvasNode->FindChild("Quit_Panel");
  ui->firePartical = ui->winnerPanel->FindChild("Fire_Partical");
  ui->winnerDots.clear();
  ui->yPos.clear();
  for (int i = 0; i < 4; ++i) {
    Node* row = ui->winnerPanel->FindChild(std::to_string(i));
    ui->winnerDots.push_back(row);
    ui->yPos.push_back(row->localPosition.y);
  }

  auto* resume = ctx.managers->GetComponent<MatchResume>();
  resume->resumeButton = ctx.mainMenu->FindChild("Resume_Button");
  resume->tagline = ctx.mainMenu->FindChild("Tagline");
  resume->leaveText = canvasNode->Find("Leave_Panel/BG/Text");

  auto* computer = ctx.managers->GetComponent<ComputerMode>();
  computer->compureSelection = canvasNode->FindChild("Computer_Selection");
  computer->gamePlay = ctx.gamePlay;
  auto* local = ctx.managers->GetComponent<LocalMode>();
  local->localSelection = canvasNode->FindChild("Local_Selection");
  local->gamePlay = ctx.gamePlay;

  // Every match takes its names from the four rows of the pass-and-play screen.
  auto* setup = ctx.managers->GetComponent<BoardSetUP>();
  setup->playerNameListInPutFilds.clear();
  for (const char* row : {"ONE", "TWO", "THREE", "FOUR"})
    setup->playerNameListInPutFilds.push_back(
        local->localSelection->Find(std::string("BG/InPutFild/") + row + "/InputField")->GetComponent<tav::TextInput>());

  if (ctx.boardParent) ctx.boardParent->AddComponent<ScreenAdaption>()->parent = ctx.boardParent;

  // The app opens on the main menu; the match screen waits for a start button.
  ctx.gamePlay->SetActive(false);
}
