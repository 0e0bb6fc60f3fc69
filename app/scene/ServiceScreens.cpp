// Scene content of the services: the update notice on the main menu, the online panel and its
// buttons, the consent card, the toast over the screens, and on a canvas above everything the house
// interstitial and the banner strip. Also wires the remote-configuration manager to the main menu's
// online-game button and adds the reachability monitor to the controllers.
#include <algorithm>

#include "BuildSettings.h"
#include "app/scene/SceneContext.h"
#include "platform/Presentation.h"
#include "services/ReachabilityMonitor.h"
#include "services/RemoteConfigManager.h"
#include "services/ServiceNodes.h"
#include "shell/UiManager.h"

using tav::Node;

namespace {

Node* Child(Node* parent, const char* name) {
  if (Node* n = parent->FindChild(name)) return n;
  return parent->AddChild(name);
}

tav::Sprite* Picture(Node* n, const char* picture, float w, float h, bool blocksTaps = false) {
  auto* s = n->GetComponent<tav::Sprite>();
  if (!s) s = n->AddComponent<tav::Sprite>();
  s->picture = picture;
  s->size = {w, h};
  s->blocksTaps = blocksTaps;
  s->layer = "UI";
  return s;
}

tav::TextLabel* Label(Node* n, const std::string& text, float w, float h, float fontSize = 22,
                      tav::Color color = {1, 1, 1, 1}) {
  auto* l = n->GetComponent<tav::TextLabel>();
  if (!l) l = n->AddComponent<tav::TextLabel>();
  l->text = text;
  l->size = {w, h};
  l->fontSize = fontSize;
  l->color = color;
  l->wrap = true;
  return l;
}

tav::Button* MakeButton(Node* n, const char* picture, float w, float h, const std::string& caption = {}) {
  Picture(n, picture, w, h);
  auto* b = n->GetComponent<tav::Button>();
  if (!b) b = n->AddComponent<tav::Button>();
  b->size = {w, h};
  if (!caption.empty()) Label(Child(n, "Text"), caption, w - 10, h - 8, 20);
  return b;
}

constexpr tav::Color kDarkText{0.12f, 0.12f, 0.16f, 1};

void BuildUpdateNotice(Node* mainMenu) {
  Node* panel = Child(mainMenu, "UpDate_Panel");
  Picture(panel, "shade", 480, 854, /*blocksTaps=*/true);
  Node* bg = Child(panel, "BG");
  Picture(bg, "panel", 400, 300);
  Node* title = Child(bg, "Title_Image");
  title->localPosition = {0, 115, 0};
  Picture(title, "panel_dark", 400, 64);
  Label(Child(title, "Text"), "Update", 380, 50, 26);
  Node* note = Child(bg, "Text");
  note->localPosition = {0, 25, 0};
  Label(note, "", 360, 110, 20, kDarkText);
  Node* yes = Child(bg, "Yes");
  yes->localPosition = {-70, -55, 0};
  MakeButton(yes, "button_green", 120, 56, "Update");
  Node* no = Child(bg, "No");
  no->localPosition = {70, -55, 0};
  MakeButton(no, "button_red", 120, 56, "Later");
  panel->SetActive(false);
}

Node* BuildOnlinePanel(Node* uiCanvas, Node* existing, UiManager* ui) {
  Node* panel = existing ? existing : Child(uiCanvas, "Online_Panel");
  Picture(panel, "shade", 480, 854, /*blocksTaps=*/true);
  Node* bg = Child(panel, "BG");
  Picture(bg, "panel", 400, 320);
  bg->localScale = {0, 0, 0};
  Node* title = Child(bg, "Title");
  title->localPosition = {0, 120, 0};
  Label(title, "Online Game", 300, 44, 26, kDarkText)->bold = true;
  Node* download = Child(bg, "Text_Download");
  download->localPosition = {0, 10, 0};
  Label(download, "The online game is ready.\nTap Play Online on the menu to play.", 360, 120, 21, kDarkText);
  Node* status = Child(bg, "Text_NotConnectedMessage");
  status->localPosition = {0, 10, 0};
  Label(status, "", 360, 120, 21, kDarkText);
  status->SetActive(false);
  Node* close = Child(bg, "Close");
  close->localPosition = {170, 130, 0};
  auto* closeButton = MakeButton(close, "button_round", 56, 56);
  Picture(Child(close, "Icon"), "icon_close", 34, 34);
  if (ui) closeButton->AddPersistentListener([ui] { ui->OnlinePanelOnOff(false); });
  panel->SetActive(false);
  return panel;
}

// The consent card, asked on the main menu over the logo, where nothing takes taps.
void BuildConsentCard(Node* mainMenu) {
  Node* consent = Child(mainMenu, kConsentPanelName);
  consent->localPosition = {0, 265, 0};
  Node* cbg = Child(consent, "BG");
  Picture(cbg, "panel_dark", 460, 150);
  Node* ctext = Child(cbg, "Text");
  ctext->localPosition = {0, 28, 0};
  // Said as it happens: a promotion comes as a match starts and as one is left (the winner board's
  // button or the leave confirmation).
  Label(ctext, "Tavolani shows its own full-screen promotions when a match starts and when you leave one. Is that all right?",
        430, 70, 18);
  Node* agree = Child(cbg, "Agree");
  agree->localPosition = {-85, -40, 0};
  MakeButton(agree, "button_green", 150, 48, "Agree");
  Node* decline = Child(cbg, "Decline");
  decline->localPosition = {85, -40, 0};
  MakeButton(decline, "button", 150, 48, "No thanks");
  consent->SetActive(false);

}

void BuildOverlays(SceneContext& ctx) {
  Node* canvasNode = Child(ctx.root, kServiceCanvasPath);
  auto* canvas = canvasNode->AddComponent<tav::Canvas>();
  canvas->screenSpace = true;
  canvas->sortOrder = 100;  // above every screen, the match included

  Node* banner = Child(canvasNode, "Banner_View");
  banner->localPosition = {0, -402, 0};
  MakeButton(banner, "panel_dark", 320, 50);
  Label(Child(banner, "Text"), "Enjoying Tavolani? Rate it on the store", 310, 44, 16);
  banner->SetActive(false);

  Node* ad = Child(canvasNode, "Interstitial_Panel");
  Picture(ad, "shade", 480, 854, /*blocksTaps=*/true);
  Node* abg = Child(ad, "BG");
  Picture(abg, "panel", 420, 540);
  Node* logo = Child(abg, "Logo");
  logo->localPosition = {0, 140, 0};
  Picture(logo, "logo", 300, 150);
  Node* atitle = Child(abg, "Title");
  atitle->localPosition = {0, 20, 0};
  Label(atitle, "Enjoying Tavolani?", 380, 44, 28, kDarkText)->bold = true;
  Node* atext = Child(abg, "Text");
  atext->localPosition = {0, -50, 0};
  Label(atext, "A rating on the store helps other players find the game.", 360, 80, 20, kDarkText);
  Node* rate = Child(abg, "Rate");
  rate->localPosition = {0, -170, 0};
  MakeButton(rate, "button_green", 220, 60, "Rate Tavolani");
  Node* close = Child(abg, "Close");
  close->localPosition = {180, 240, 0};
  // A white cross alone would vanish on the light panel: it stands on a round button.
  MakeButton(close, "button_round", 56, 56);
  Picture(Child(close, "Icon"), "icon_close", 34, 34);
  ad->SetActive(false);
}

// Toasts lie above the screens (the main menu and the selection screens on this canvas, the match
// below it) and under every panel and dialog opened over them, along the bottom edge where no
// screen has a button.
void BuildToast(SceneContext& ctx) {
  Node* toast = Child(ctx.uiCanvas, "Toast");
  toast->localPosition = {0, -396, 0};
  Picture(toast, "panel_dark", 420, 52);
  Label(Child(toast, "Text"), "", 404, 48, 18);
  toast->SetActive(false);
  int lastScreen = -1;
  for (const char* screen : {"Main_Menu", "Computer_Selection", "Local_Selection"})
    if (Node* n = ctx.uiCanvas->FindChild(screen)) lastScreen = std::max(lastScreen, n->SiblingIndex());
  toast->SetSiblingIndex(lastScreen + 1);
}

}  // namespace

void BuildServiceScreens(SceneContext& ctx) {
  UiManager* ui = ctx.managers ? ctx.managers->GetComponent<UiManager>() : nullptr;
  RemoteConfigManager* remote = ctx.managers ? ctx.managers->GetComponent<RemoteConfigManager>() : nullptr;
  UiManager::PLAYSTORE_URL = tav::build::kPlayStoreUrl;
  UiManager::appStoreLink = tav::build::kAppStoreUrl;

  if (!ctx.uiCanvas) {
    ctx.uiCanvas = ctx.root->AddChild("UI_Canvas");
    ctx.uiCanvas->AddComponent<tav::Canvas>();
  }
  if (!ctx.mainMenu) ctx.mainMenu = ctx.uiCanvas->AddChild("Main_Menu");
  if (ui && !ui->main_Menu) ui->main_Menu = ctx.mainMenu;

  // The update notice lies over the consent card: a forced update covers everything.
  BuildConsentCard(ctx.mainMenu);
  BuildUpdateNotice(ctx.mainMenu);

  // The button that opens the online panel, in the menu's top left corner.
  Node* open = Child(ctx.mainMenu, "Online_Panel_Button");
  open->localPosition = {-200, 385, 0};
  auto* openButton = MakeButton(open, "button_round", 64, 64);
  Picture(Child(open, "Icon"), "icon_online", 38, 38);
  if (ui) openButton->AddPersistentListener([ui] { ui->OnlinePanelOnOff(true); });
  if (remote) remote->onlinePanelButton = open;

  Node* panel = BuildOnlinePanel(ctx.uiCanvas, ui ? ui->onlinePanel : nullptr, ui);
  if (ui) ui->onlinePanel = panel;

  // The online-game button belongs to the menu; a bare one stands in until the menu has its own.
  Node* online = ctx.mainMenu->Find("Online_Game");
  if (!online) {
    online = ctx.mainMenu->AddChild("Online_Game");
    online->localPosition = {0, -300, 0};
    MakeButton(online, "button_green", 220, 60, "Online Game");
  }
  if (remote) remote->onlineGame_Button = online;

  BuildOverlays(ctx);
  BuildToast(ctx);
  if (ctx.managers && !ctx.managers->GetComponent<ReachabilityMonitor>())
    ctx.managers->AddComponent<ReachabilityMonitor>();
}
