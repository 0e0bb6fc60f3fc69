// Update notices, the online panel with its back-key rows, rating and sharing, as a person meets
// them on the main menu.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/Presentation.h"
#include "services/OpenAddress.h"
#include "services/ServiceNodes.h"
#include "shell/StackManager.h"
#include "tests/services/ServiceFixture.h"

namespace {

// The helpers reach the screens through UiManager::instance, so a test must build its game before
// it calls ui(), At or Panel. Paths given to At start at the main menu, those given to Panel at
// the online panel.
class Menu : public ::testing::Test {
 protected:
  void TearDown() override { PluginWrapper::ClearInternetStatusChanged(); }
  UiManager& ui() { return *UiManager::instance; }
  tav::Node* At(const char* path) { return ui().main_Menu->Find(path); }
  tav::Node* Panel(const char* path) { return ui().onlinePanel->Find(path); }
  std::string Text(tav::Node* n) { return n->GetComponent<tav::TextLabel>()->text; }
  // Counts the clicks since the game was built, so tests that check a single action take the count
  // before it and compare with one more.
  int Clicks(HeadlessGame& g) {
    int n = 0;
    for (auto& p : g.Audio().played) n += p.clip == "button_click" ? 1 : 0;
    return n;
  }
};

const char* kNotConnected = "You are not connected \n Please check your internet connection !";

}  // namespace

TEST_F(Menu, ForcedNoticeHasOneCentredButtonAndStays) {
  HeadlessGame g;
  ui().ForceGameUpDateNote("Force Update", "Get the new rules");
  ui().ForceGameUpDateNote("Force Update", "Get the new rules");  // raised twice: still one handler
  EXPECT_TRUE(At("UpDate_Panel")->ActiveInHierarchy());
  EXPECT_FALSE(At("UpDate_Panel/BG/No")->ActiveInHierarchy());
  EXPECT_EQ(Text(At("UpDate_Panel/BG/Title_Image/Text")), "Force Update");
  EXPECT_EQ(Text(At("UpDate_Panel/BG/Text")), "Get the new rules");
  // Centred at x = 0 because the No button is hidden; the optional notice puts Yes at x = -70 to
  // leave room for No.
  EXPECT_EQ(At("UpDate_Panel/BG/Yes")->localPosition, (tav::Vector3{0, -55, 0}));
  ASSERT_TRUE(g.Tap(At("UpDate_Panel/BG/Yes")));
  // Exactly one address opened by one tap shows that raising the notice twice did not attach the
  // handler twice.
  EXPECT_EQ(g.AppServices().opened, std::vector<std::string>{UiManager::PLAYSTORE_URL});
  EXPECT_TRUE(At("UpDate_Panel")->ActiveInHierarchy());
  // The menu below cannot be used, and the back key clicks but leaves the notice.
  EXPECT_FALSE(g.Tap("UI_Canvas/Main_Menu/Computer_Button"));
  const int clicks = Clicks(g);
  g.Back();
  EXPECT_EQ(Clicks(g), clicks + 1);
  EXPECT_TRUE(At("UpDate_Panel")->ActiveInHierarchy());
  // An optional notice after it still has no dismiss button.
  ui().GameUpdatePanel("Update", "Optional");
  EXPECT_FALSE(At("UpDate_Panel/BG/No")->ActiveInHierarchy());
  // The optional notice moves Yes to the left as usual, although the No button hidden by the
  // forced notice does not come back.
  EXPECT_EQ(At("UpDate_Panel/BG/Yes")->localPosition, (tav::Vector3{-70, -55, 0}));
}

TEST_F(Menu, OptionalNoticeIsDismissedWithNo) {
  HeadlessGame g;
  ui().GameUpdatePanel("Update", "A new version is out");
  ui().GameUpdatePanel("Update", "A new version is out");
  EXPECT_EQ(At("UpDate_Panel/BG/Yes")->localPosition, (tav::Vector3{-70, -55, 0}));
  ASSERT_TRUE(At("UpDate_Panel/BG/No")->ActiveInHierarchy());
  ASSERT_TRUE(g.Tap(At("UpDate_Panel/BG/Yes")));
  // The notice was raised twice, but one tap opens the store page once. Yes also leaves the panel
  // open, which is why No can still be tapped below.
  EXPECT_EQ(g.AppServices().opened.size(), 1u);
  ASSERT_TRUE(g.Tap(At("UpDate_Panel/BG/No")));
  EXPECT_FALSE(At("UpDate_Panel")->ActiveInHierarchy());
}

TEST_F(Menu, ShareSendsTheInvitationHalfASecondLater) {
  HeadlessGame g;
  ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/Share"));
  // The two steps stand on either side of the half-second delay: nothing at 0.49 s, sent by 0.51
  // s.
  g.Advance(0.49);
  EXPECT_FALSE(g.log.Contains("Into ShareText"));
  g.Advance(0.02);
  EXPECT_TRUE(g.log.Contains("Into ShareText"));
  std::vector<std::string> lines;
  std::stringstream in(g.AppServices().clipboard);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The first, empty entry comes from a line break at the very start of the text. Trailing spaces
  // count in the comparison, as does the line holding a single space.
  const std::vector<std::string> expected = {"",       "Enjoy the Tavolani board game.", " ", "Download And Play. ", "",
                                             "For Android : ", UiManager::PLAYSTORE_URL + " ", "", "For iOS : ",
                                             UiManager::appStoreLink};
  EXPECT_EQ(lines, expected);
  // The two addresses also build the expected lines, so the comparison would hold even if they
  // were empty.
  EXPECT_FALSE(UiManager::PLAYSTORE_URL.empty());
  EXPECT_FALSE(UiManager::appStoreLink.empty());

  ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/RatUs"));
  // The list holds this one address, so sharing itself opened nothing.
  EXPECT_EQ(g.AppServices().opened, std::vector<std::string>{UiManager::PLAYSTORE_URL});
}

TEST_F(Menu, RateWithNothingToOpenTheStorePageSaysSoInAToast) {
  // The click is heard in both runs; the toast and its log line appear only when the address could
  // not be opened.
  for (const bool opens : {true, false}) {
    SCOPED_TRACE(opens ? "a browser" : "nothing to open addresses");
    HeadlessGame g;
    g.AppServices().opensAddresses = opens;
    tav::Node* toast = g.Find(kToastPath);
    ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/RatUs"));
    EXPECT_EQ(Clicks(g), 1);
    EXPECT_EQ(toast->ActiveInHierarchy(), !opens);
    EXPECT_EQ(g.log.Contains(std::string("SHOW TOAST =>") + UiManager::kRateNotOpened), !opens);
    if (!opens) {
      EXPECT_EQ(Text(toast->FindChild("Text")), UiManager::kRateNotOpened);
    }
    EXPECT_EQ(g.AppServices().opened.size(), opens ? 1u : 0u);
  }
}

namespace {
struct Rect {
  float x0, y0, x1, y1;
  // The comparisons are strict, so rectangles that merely share an edge do not meet: one ending at
  // x = 10 and one starting at x = 10 are clear of each other.
  bool Meets(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
// Takes the node's origin as the middle of its area and applies the scale but no rotation. A size
// of 100 by 40 at scale 2 around (300, 200) gives (200, 160) to (400, 240).
Rect RectOf(const tav::Scene& scene, const tav::Node* n, tav::Vector2 size) {
  const tav::Affine m = scene.ScreenTransform(n);
  const tav::Vector2 c = m.Apply(0, 0);
  const float hw = size.x * m.ScaleX() / 2, hh = size.y * m.ScaleY() / 2;
  return {c.x - hw, c.y - hh, c.x + hw, c.y + hh};
}
// A node counts as under itself, so the items drawn by top are included.
bool Under(const tav::Node* n, const tav::Node* top) {
  for (; n; n = n->Parent())
    if (n == top) return true;
  return false;
}
// Where the items of a subtree stand in drawing order: the first and the last.
std::pair<int, int> DrawnAt(const tav::Scene& scene, const tav::Node* top) {
  // The whole list is walked, so last is the final item even when items of other subtrees lie
  // between. A subtree that draws nothing gives {-1, -1}.
  int first = -1, last = -1, i = 0;
  for (const tav::DrawItem& it : scene.DrawList()) {
    if (Under(it.node, top)) {
      if (first < 0) first = i;
      last = i;
    }
    ++i;
  }
  return {first, last};
}
}  // namespace

TEST_F(Menu, ToastsSitAboveTheScreensUnderTheDialogsAndClearOfButtons) {
  // In a portrait window, the smallest one, and landscape windows, where the screens stand in the middle.
  using Size = tav::ScreenSize;
  for (Size window : {Size{480, 854}, Size{360, 640}, Size{1280, 700}, Size{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    HeadlessOptions o;
    o.screen = window;
    HeadlessGame g(o);
    tav::Scene& scene = g.Scene();
    tav::Node* toast = g.Find(kToastPath);
    ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/Share"));
    // Passes the half-second delay of sharing, after which the toast is up and can be measured.
    g.Advance(0.6);
    ASSERT_TRUE(toast->ActiveInHierarchy());
    // Measured once per window size; the toasts raised later on other screens are compared with
    // this same rectangle.
    const Rect card = RectOf(scene, toast, toast->GetComponent<tav::Sprite>()->size);

    // On every screen a toast may come over: no button, nor the caption beside it, meets it.
    auto clearOfButtons = [&](const char* screen) {
      SCOPED_TRACE(screen);
      // Raised anew for each screen, so that the toast is in the drawing list when its place is
      // checked.
      PluginWrapper::instance->ShowToast("Hi", 1);
      int buttons = 0;
      for (const tav::DrawItem& it : scene.DrawList()) {
        auto* b = dynamic_cast<tav::Button*>(it.component);
        // Buttons that cannot be pressed are skipped, and so is anything inside the toast, which
        // would meet its own rectangle.
        if (!b || !b->interactable || Under(it.node, toast)) continue;
        ++buttons;
        EXPECT_FALSE(RectOf(scene, it.node, b->size).Meets(card)) << it.node->name;
        if (tav::Node* caption = it.node->FindChild("Caption")) {
          EXPECT_FALSE(RectOf(scene, caption, caption->GetComponent<tav::TextLabel>()->size).Meets(card))
              << it.node->name;
        }
      }
      // Without a single button found, the loop above would pass without having checked anything.
      EXPECT_GT(buttons, 0);
      // Above the screen.
      EXPECT_GT(DrawnAt(scene, toast).first, DrawnAt(scene, g.Find("UI_Canvas/Main_Menu")).second);
    };
    clearOfButtons("main menu");

    // Under each panel and dialog opened over the menu while it shows.
    const std::vector<std::pair<const char*, std::function<void()>>> dialogs = {
        {"settings panel", [&] { ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/Setting")); }},
        {"rules panel", [&] { ui().QustionPanelOpen(); }},
        {"quit confirmation", [&] { ui().QuitPanel(); }},
        {"online panel", [&] { ui().OnlinePanelOnOff(true); }},
        {"house interstitial", [&] { g.Find(kInterstitialPanelPath)->SetActive(true); }},
    };
    for (const auto& [name, open] : dialogs) {
      SCOPED_TRACE(name);
      // The toast comes first and the dialog opens over it, as when a person goes on tapping while
      // a toast is showing.
      PluginWrapper::instance->ShowToast("Hi", 1);
      open();
      g.Advance(0.5);
      ASSERT_TRUE(toast->ActiveInHierarchy());
      // Finds whichever panel the entry has opened. Every turn hides its panel again at the end,
      // so the next turn does not pick up an earlier one.
      tav::Node* top = nullptr;
      for (tav::Node* n : {ui().setting_panel, ui().Game_Rules_Panel, ui().QuitPanelObject, ui().onlinePanel,
                           g.Find(kInterstitialPanelPath)})
        if (n->ActiveInHierarchy()) top = n;
      ASSERT_NE(top, nullptr);
      // Later items are drawn on top, so the toast's last item must come before the dialog's
      // first. The check for screens is the other way round.
      EXPECT_LT(DrawnAt(scene, toast).second, DrawnAt(scene, top).first) << "the toast lies over the dialog";
      top->SetActive(false);
    }
    g.Advance(0.5);

    // The selection screens and the match screen.
    ui().Computer();
    g.Advance(0.5);
    clearOfButtons("versus computer");
    // The helper compares the toast's drawing order with the main menu alone, so the selection
    // screen is checked here.
    EXPECT_GT(DrawnAt(scene, toast).first, DrawnAt(scene, g.Find("UI_Canvas/Computer_Selection")).second);
    ASSERT_TRUE(g.Tap("UI_Canvas/Computer_Selection/BG/Start_Button"));
    g.Advance(0.5);
    clearOfButtons("match");
    // Back in a running match asks for confirmation, one more dialog the toast must stay under.
    g.Back();
    g.Advance(0.5);
    ASSERT_TRUE(ui().askForConfirmation->ActiveInHierarchy());
    PluginWrapper::instance->ShowToast("Hi", 1);
    EXPECT_LT(DrawnAt(scene, toast).second, DrawnAt(scene, ui().askForConfirmation).first);
  }
}

TEST_F(Menu, ShareKitRoutes) {
  HeadlessGame g;
  // The second argument picks the route: 0 copies the text to the clipboard, 1 opens a message
  // address with the text in it, and 2 does nothing.
  ui().ShareTextUseOfShareKit("hello & bye", 0);
  EXPECT_EQ(g.AppServices().clipboard, "hello & bye");
  EXPECT_TRUE(g.log.Contains("Share Sheet was closed. Result code: Done"));
  ui().ShareTextUseOfShareKit("hello & bye", 1);
  // The text is percent-encoded, a space as %20 and the ampersand as %26; a bare ampersand would
  // end the text parameter early.
  EXPECT_EQ(g.AppServices().opened, std::vector<std::string>{"https://wa.me/?text=hello%20%26%20bye"});
  EXPECT_TRUE(g.log.Contains("Social Share Composer was closed. Result code: Done"));
  const size_t lines = g.log.Texts().size();
  ui().ShareTextUseOfShareKit("x", 2);
  // An unknown route must not even log, so the number of lines stays the same.
  EXPECT_EQ(g.log.Texts().size(), lines);
}

TEST_F(Menu, OnlinePanelWithACachedAddressIsPushedAndClosedByTheBackKey) {
  // The network is reported as off here, so the cached address alone makes the panel offer the
  // game.
  auto g = MakeGame(GameSetup("", false, "https://play.example/game"));
  ASSERT_TRUE(g->Tap("UI_Canvas/Main_Menu/Online_Panel_Button"));
  g->Advance(0.3);
  EXPECT_TRUE(g->log.Contains("Online Panel True"));
  EXPECT_TRUE(ui().onlinePanel->ActiveInHierarchy());
  EXPECT_TRUE(Panel("BG/Text_Download")->ActiveInHierarchy());
  EXPECT_FALSE(Panel("BG/Text_NotConnectedMessage")->ActiveInHierarchy());
  EXPECT_EQ(Panel("BG")->localScale, (tav::Vector3{1, 1, 1}));
  // Being on top of the stack is what lets the back key close the panel below.
  EXPECT_EQ(StackManager::instance->Peek(), ui().onlinePanel);
  const int clicks = Clicks(*g);
  g->Back();
  EXPECT_EQ(Clicks(*g), clicks + 1);
  EXPECT_FALSE(ui().onlinePanel->ActiveInHierarchy());
}

TEST_F(Menu, OnlinePanelWithoutAnAddressStaysOnTheBackKeyAndItsCloseButtonPops) {
  // A configuration address is set, so an online game may come once the network is back.
  auto g = MakeGame(GameSetup("http://127.0.0.1:9/config", false));
  // Opening and closing the rules panel leaves an entry on the stack, which later shows whether
  // the online panel pushes or pops.
  ASSERT_TRUE(g->Tap("UI_Canvas/Main_Menu/Rules_Button"));
  g->Advance(0.5);
  ASSERT_EQ(StackManager::instance->Peek(), ui().Game_Rules_Panel);
  g->Back();  // closes the rules panel; its entry stays
  ASSERT_FALSE(ui().Game_Rules_Panel->ActiveInHierarchy());

  ASSERT_TRUE(g->Tap("UI_Canvas/Main_Menu/Online_Panel_Button"));
  g->Advance(0.3);
  EXPECT_TRUE(g->log.Contains("Online Panel Is Net not connected"));
  EXPECT_TRUE(g->log.Contains("Is Net Connected => False"));
  EXPECT_FALSE(Panel("BG/Text_Download")->ActiveInHierarchy());
  ASSERT_TRUE(Panel("BG/Text_NotConnectedMessage")->ActiveInHierarchy());
  EXPECT_EQ(Text(Panel("BG/Text_NotConnectedMessage")), kNotConnected);
  g->Back();
  // Without an address the panel was not pushed, so the back key finds no entry for it and leaves
  // it open.
  EXPECT_TRUE(ui().onlinePanel->ActiveInHierarchy());
  ASSERT_TRUE(g->Tap(Panel("BG/Close")));
  EXPECT_FALSE(ui().onlinePanel->ActiveInHierarchy());
  // Closing popped the rules panel's entry although the online panel was never pushed.
  EXPECT_TRUE(StackManager::instance->stack.empty());
  // Closing again with nothing on the stack only logs.
  ui().OnlinePanelOnOff(false);
  EXPECT_TRUE(g->log.Contains("Pool is empty!"));
}

TEST_F(Menu, OnlineButtonsShowOnlyForAnAddressThatWouldOpen) {
  // Each case is the cached address and whether both online buttons show for it. The case with a
  // zero byte passes its length, 26, because a plain literal would end at that byte and leave a
  // valid 21-character address. The literal before "2J" is split so that the 2 is not read as part
  // of the hexadecimal escape. Accented letters in valid UTF-8 are accepted, while control
  // characters, spaces and the byte FF, which UTF-8 does not use, are refused.
  struct Case {
    std::string cached;
    bool shown;
  } cases[] = {
      {"", false},
      {"https://play.example/game", true},
      {"http://play.example/game?room=1", true},
      {"HTTPS://PLAY.EXAMPLE/", true},
      {"https://play.example/partie-\xC3\xA9t\xC3\xA9", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"--help", false},
      {"mailto:games@example.org", false},  // the opener takes mail addresses; a game needs a web page
      {"https://", false},
      {std::string("https://play.example/\0evil", 26), false},
      {"https://play.example/a b", false},
      {"https://play.example/\x1B[2J", false},
      {"https://play.example/\xC2\x9B" "2J", false},
      {"https://play.example/\xFF", false},
  };
  for (const auto& c : cases) {
    // Some of the addresses hold control characters, so the trace prints them through LogSafe.
    SCOPED_TRACE(LogSafe(c.cached));
    // No configuration address: only the cache can offer a game.
    auto g = MakeGame(GameSetup("", true, c.cached));
    tav::Node* play = At("Online_Game");
    tav::Node* globe = At("Online_Panel_Button");
    EXPECT_EQ(play->ActiveInHierarchy(), c.shown);
    EXPECT_EQ(globe->ActiveInHierarchy(), c.shown);
    if (c.shown) {
      ASSERT_TRUE(g->Tap(play));
      // The address is handed on exactly as cached, with upper-case letters and accents unchanged.
      EXPECT_EQ(g->AppServices().opened, std::vector<std::string>{c.cached});
      ASSERT_TRUE(g->Tap(globe));
      EXPECT_TRUE(Panel("BG/Text_Download")->ActiveInHierarchy());
    } else {
      EXPECT_FALSE(g->Tap(play));
      EXPECT_FALSE(g->Tap(globe));
      // Were the button tapped all the same, nothing would open.
      RemoteConfigManager::instance->OnlineGameButton(c.cached);
      EXPECT_TRUE(g->AppServices().opened.empty());
    }
    // A new game is built on every turn, so the handlers are cleared here and not just once in
    // TearDown.
    PluginWrapper::ClearInternetStatusChanged();
  }
}

TEST_F(Menu, TheGlobeWaitsForAConfiguredAddressOnlyUntilItsFetchHasEnded) {
  // The configuration address answers nothing (connection refused): once that is known, no game
  // can come in this run, and the globe goes rather than say "Connecting..." for ever.
  auto g = MakeGame(GameSetup("http://127.0.0.1:9/config", true));
  tav::Node* globe = At("Online_Panel_Button");
  // While the fetch is still running an address may arrive, so the globe is shown although nothing
  // is cached.
  EXPECT_TRUE(globe->ActiveInHierarchy());
  // The fetch ends with a real refused connection, so the test waits for its log line rather than
  // advancing by a fixed time.
  ASSERT_TRUE(WaitForLine(*g, "FetchComplete called"));
  EXPECT_FALSE(globe->ActiveInHierarchy());
  EXPECT_FALSE(At("Online_Game")->ActiveInHierarchy());

  // An address that is not http or https configures nothing: no globe from the start.
  PluginWrapper::ClearInternetStatusChanged();
  // The first game still exists at this point, which is why the handlers are cleared before the
  // second one is built.
  auto h = MakeGame(GameSetup("ftp://127.0.0.1/config", false));
  EXPECT_FALSE(At("Online_Panel_Button")->ActiveInHierarchy());
}

TEST_F(Menu, OnlinePanelWaitingForAnAddressSwitchesWhenItArrives) {
  auto g = MakeGame(GameSetup("", true));
  ui().OnlinePanelOnOff(true);
  // With a network but no address yet, the panel says it is connecting instead of showing the
  // not-connected message.
  EXPECT_EQ(Text(Panel("BG/Text_NotConnectedMessage")), "Connecting...");
  EXPECT_TRUE(Panel("BG/Text_NotConnectedMessage")->ActiveInHierarchy());
  // A panel that is only waiting gets no entry on the stack, unlike one opened with an address.
  EXPECT_TRUE(StackManager::instance->stack.empty());
  // What the remote configuration does once it has cached an address.
  g->platform->Settings().SetString(RemoteConfigManager::PREF_ONLINE_GAME_URL, "https://play.example/game");
  // Reads the stored address again and updates the button and the panel that is already open, so
  // nobody has to close and reopen it.
  RemoteConfigManager::instance->OnlineButtonTrueFalse();
  EXPECT_TRUE(Panel("BG/Text_Download")->ActiveInHierarchy());
  EXPECT_FALSE(Panel("BG/Text_NotConnectedMessage")->ActiveInHierarchy());
  EXPECT_TRUE(RemoteConfigManager::instance->onlineGame_Button->ActiveInHierarchy());
}

TEST_F(Menu, LostConnectionChangesNothing) {
  auto g = MakeGame(GameSetup("", false));
  // Removes the lines from the start of the game, so the whole log can be compared with the single
  // line expected.
  g->log.Clear();
  // The status arrives as text, not as a boolean. Any reaction that logs something more would
  // break the comparison below.
  PluginWrapper::instance->networkStatusCallback("false");
  EXPECT_EQ(g->log.Texts(), std::vector<std::string>{"NET STATUS => Internet Disconnected"});
}
