// Keyboard play through the real SDL event queue: typing names on the pass-and-play screen (Enter,
// Tab and Shift+Tab between the fields, Escape ending the typing before it is the back key), and
// the keyboard frame, which only sits on what takes a tap now (a dialog over it takes the frame to
// its first button and gives it back when it goes; the frame is never drawn over a dialog), and the
// hint reached and played from the keyboard.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Presentation.h"
#include "core/Levels.h"
#include "rules/GamePlayManager.h"
#include "rules/MoveHint.h"
#include "setup/LocalMode.h"
#include "shell/StatisticsManager.h"
#include "shell/UiManager.h"

namespace {

struct WindowShape {
  const char* name;
  int width, height;
};

// Each case in a portrait window and in a landscape one, where the dice and plates stand beside the
// board and the menus in the middle.
struct Keyboard : ::testing::TestWithParam<WindowShape> {
  DesktopApp app{[] {
    DesktopOptions o;
    o.window.offscreen = o.window.software = o.window.hidden = true;
    o.window.width = GetParam().width;
    o.window.height = GetParam().height;
    o.audio = false;
    o.terminalLog = false;
    return o;
  }()};

  void Push(SDL_Event& e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    ASSERT_TRUE(app.Front().PumpEvents());
    // One frame, as the window loop runs after its events: the back key is polled there.
    app.Platform().loop.Frame(1.0 / 60);
  }
  void Click(const tav::Node* n) {
    ASSERT_NE(n, nullptr);
    const tav::Vector2 w = app.Front().ReferenceToWindow(app.Scene().ScreenCentre(n));
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(w.x);
    e.button.y = static_cast<int>(w.y);
    Push(e);
  }
  void Key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    Push(e);
  }
  void Type(const std::string& text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, text.c_str(), sizeof e.text.text - 1);
    Push(e);
  }

  tav::Node* Local() const { return LocalMode::instince->localSelection; }
  tav::Node* Field(const char* row) const { return Local()->Find(std::string("BG/InPutFild/") + row + "/InputField"); }
  std::string Text(const char* row) const { return Field(row)->GetComponent<tav::TextInput>()->text; }
  const tav::Node* Typing() { return app.Scene().FocusedInput() ? app.Scene().FocusedInput()->node : nullptr; }
  void OpenLocal() {
    Click(UiManager::instance->main_Menu->FindChild("Local_Button"));
    app.Settle(1.0);
    ASSERT_TRUE(Local()->ActiveInHierarchy());
  }
  std::string FramedName() {
    const tav::Node* f = app.KeyFocus();
    return f ? f->name : "(none)";
  }
};

void PrintTo(const WindowShape& w, std::ostream* os) { *os << w.name << " " << w.width << "x" << w.height; }

INSTANTIATE_TEST_SUITE_P(Windows, Keyboard,
                         ::testing::Values(WindowShape{"Portrait", 480, 854}, WindowShape{"Landscape", 1280, 700}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

TEST_P(Keyboard, EnterAndTabMoveBetweenTheNameFieldsAndNeverTapTheFramedButton) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  OpenLocal();
  // As reported: one Tab frames the back button, then a click starts typing a name.
  Key(SDLK_TAB);
  ASSERT_EQ(FramedName(), "Back_Button");
  Click(Field("ONE"));
  ASSERT_EQ(Typing(), Field("ONE"));
  EXPECT_EQ(app.KeyFocus(), nullptr) << "no frame while a name is typed";
  Type("Ana");

  // Enter ends this name and goes on to the next field (with two people, row THREE stands second).
  Key(SDLK_RETURN);
  EXPECT_TRUE(Local()->ActiveInHierarchy()) << "Enter tapped the back button";
  EXPECT_FALSE(UiManager::instance->main_Menu->ActiveInHierarchy());
  ASSERT_EQ(Typing(), Field("THREE"));
  Type("Bo");
  // Tab and Shift+Tab go round the fields in use; the ones not in use are stepped over.
  Key(SDLK_TAB);
  EXPECT_EQ(Typing(), Field("ONE"));
  Key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Typing(), Field("THREE"));
  Key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Typing(), Field("ONE"));
  Key(SDLK_TAB);
  ASSERT_EQ(Typing(), Field("THREE"));
  EXPECT_EQ(Text("ONE"), "Ana");
  EXPECT_EQ(Text("THREE"), "Bo");
  EXPECT_EQ(Text("TWO"), "");

  // Enter on the last name ends the typing and frames what follows, the start button; the next
  // Enter starts the match with both names.
  Key(SDLK_RETURN);
  EXPECT_EQ(Typing(), nullptr);
  ASSERT_EQ(FramedName(), "Start_Button");
  EXPECT_TRUE(Local()->ActiveInHierarchy());
  Key(SDLK_RETURN);
  app.Settle(0.5);
  ASSERT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  const auto& sides = GamePlayManager::instance->playPlayerOnBoard;
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_EQ(sides[0]->GetComponent<PlayerController>()->playerName, "Ana");
  EXPECT_EQ(sides[1]->GetComponent<PlayerController>()->playerName, "Bo");
}

TEST_P(Keyboard, EscapeFirstEndsTheTypingAndOnlyTheSecondIsTheBackKey) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  OpenLocal();
  Click(Field("ONE"));
  Type("Ana");
  Key(SDLK_BACKSPACE);  // deletes while typing, never the back key
  EXPECT_EQ(Text("ONE"), "An");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Typing(), nullptr);
  EXPECT_TRUE(Local()->ActiveInHierarchy()) << "the first Escape went back";
  EXPECT_EQ(Text("ONE"), "An");
  // The frame stays on the field: Enter types on in it.
  ASSERT_EQ(app.KeyFocus(), Field("ONE"));
  Key(SDLK_RETURN);
  EXPECT_EQ(Typing(), Field("ONE"));
  Type("a");
  Key(SDLK_ESCAPE);
  EXPECT_EQ(Text("ONE"), "Ana");
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(Local()->ActiveInHierarchy()) << "the second Escape is the back key";
  EXPECT_TRUE(UiManager::instance->main_Menu->ActiveInHierarchy());
}

namespace {
struct Pixels {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};
Pixels Grab(DesktopApp& app) {
  Pixels p;
  app.Front().RenderOnly();
  app.Front().RenderOnly();
  p.px = app.Front().ReadPixels(p.w, p.h);
  return p;
}
// Pixels that differ between two frames inside a rectangle of reference pixels around a node (where
// the window shows the screen: letterboxed, or a landscape screen scaled to the window).
int Differing(DesktopApp& app, const Pixels& a, const Pixels& b, const tav::Node* n, tav::Vector2 size) {
  const tav::Vector2 c = app.Scene().ScreenCentre(n);
  const tav::ScreenFit fit = app.Front().Fit();
  auto outX = [&](float x) { return static_cast<int>(fit.offsetX + x * fit.scale); };
  auto outY = [&](float y) { return static_cast<int>(fit.offsetY + y * fit.scale); };
  int count = 0;
  for (int y = outY(c.y - size.y / 2); y < outY(c.y + size.y / 2); ++y)
    for (int x = outX(c.x - size.x / 2); x < outX(c.x + size.x / 2); ++x) {
      if (x < 0 || y < 0 || x >= a.w || y >= a.h) continue;
      const size_t i = (static_cast<size_t>(y) * a.w + x) * 4;
      for (int k = 0; k < 3; ++k)
        if (a.px[i + k] != b.px[i + k]) {
          ++count;
          break;
        }
    }
  return count;
}
}  // namespace

TEST_P(Keyboard, ADialogOverTheFramedDieButtonTakesTheFrameToItsFirstButtonAndGivesItBack) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "choice"), "");
  GamePlayManager* g = GamePlayManager::instance;
  const tav::Node* panel = g->choiceDiceInMove->Find("Canvas/Panel");
  const tav::Node* die = nullptr;
  for (int i = 0; i < 8 && !die; ++i) {
    Key(SDLK_TAB);
    const tav::Node* f = app.KeyFocus();
    if (f && f->Parent() == panel) die = f;
  }
  ASSERT_NE(die, nullptr) << "Tab never framed a die button";

  // Escape asks whether to leave: the frame goes to the dialog's first button, not over its text.
  Key(SDLK_ESCAPE);
  const tav::Node* dialog = UiManager::instance->askForConfirmation;
  ASSERT_TRUE(dialog->ActiveInHierarchy());
  app.Settle(0.5);
  EXPECT_EQ(app.KeyFocus(), dialog->Find("BG/Yes_Button"));

  // Drawn: the frame shows around that button, and the dialog's text reads as with no frame.
  const Pixels framed = Grab(app);
  app.Front().keyFocus = [] { return nullptr; };
  const Pixels bare = Grab(app);
  EXPECT_GT(Differing(app, framed, bare, dialog->Find("BG/Yes_Button"), {200, 90}), 50);
  EXPECT_EQ(Differing(app, framed, bare, dialog->Find("BG/Title"), {360, 40}), 0);
  EXPECT_EQ(Differing(app, framed, bare, dialog->Find("BG/Text"), {340, 64}), 0);
  // Even a frame asked for on the covered die button lies under the dialog, never over its card
  // (inside the card's rounded edge).
  app.Front().keyFocus = [die] { return die; };
  const Pixels under = Grab(app);
  EXPECT_EQ(Differing(app, under, bare, dialog->Find("BG/Frame"), {370, 260}), 0);
  app.Front().keyFocus = [this] { return app.KeyFocus(); };

  // Tab stays within the dialog; the second Escape closes it and the frame is back on the die.
  Key(SDLK_TAB);
  EXPECT_EQ(app.KeyFocus(), dialog->Find("BG/No_Button"));
  Key(SDLK_ESCAPE);
  ASSERT_FALSE(dialog->ActiveInHierarchy());
  EXPECT_EQ(app.KeyFocus(), die);

  // A die chosen by a click closes the panel: the frame has nothing left to sit on and hides.
  Click(panel->FindChild(die->name == "Dice_One" ? "Dice_Two" : "Dice_One"));
  ASSERT_FALSE(g->choiceDiceInMove->ActiveInHierarchy());
  EXPECT_EQ(app.KeyFocus(), nullptr);
}

TEST_P(Keyboard, TheStatisticsScreenAndItsResetByTabEnterAndEscape) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  for (int i = 0; i < 20 && FramedName() != "Statistics"; ++i) Key(SDLK_TAB);
  ASSERT_EQ(FramedName(), "Statistics");
  Key(SDLK_RETURN);
  app.Settle(0.5);
  const tav::Node* panel = StatisticsManager::instance->statisticsPanel;
  ASSERT_TRUE(panel->ActiveInHierarchy());
  // Tab goes round the screen's own two buttons, nothing of the menu under it.
  std::set<std::string> framed;
  for (int i = 0; i < 4; ++i) {
    Key(SDLK_TAB);
    framed.insert(FramedName());
  }
  EXPECT_EQ(framed, (std::set<std::string>{"Close_Button", "Reset_Button"}));
  for (int i = 0; i < 2 && FramedName() != "Reset_Button"; ++i) Key(SDLK_TAB);
  ASSERT_EQ(FramedName(), "Reset_Button");

  // The confirmation: Tab goes round its two buttons, Keep closes it and nothing is reset.
  Key(SDLK_RETURN);
  app.Settle(0.5);
  const tav::Node* confirm = StatisticsManager::instance->resetPanel;
  ASSERT_TRUE(confirm->ActiveInHierarchy());
  Key(SDLK_TAB);
  EXPECT_EQ(app.KeyFocus(), confirm->Find("BG/Yes_Button"));
  Key(SDLK_TAB);
  ASSERT_EQ(app.KeyFocus(), confirm->Find("BG/No_Button"));
  Key(SDLK_TAB);
  EXPECT_EQ(app.KeyFocus(), confirm->Find("BG/Yes_Button"));
  Key(SDLK_TAB);
  Key(SDLK_RETURN);
  EXPECT_FALSE(confirm->ActiveInHierarchy());
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_FALSE(app.Captured().Contains("Statistics reset"));

  // Escape closes the screen, and only the screen.
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_TRUE(UiManager::instance->main_Menu->ActiveInHierarchy());
  EXPECT_FALSE(UiManager::instance->QuitPanelObject->ActiveInHierarchy());
}

TEST_P(Keyboard, TheFrameLeavesAButtonThatStopsTakingTaps) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  Key(SDLK_TAB);
  tav::Node* framed = const_cast<tav::Node*>(app.KeyFocus());
  ASSERT_NE(framed, nullptr);
  auto* button = framed->GetComponent<tav::Button>();
  ASSERT_NE(button, nullptr);
  button->interactable = false;
  EXPECT_EQ(app.KeyFocus(), nullptr);
  button->interactable = true;
  EXPECT_EQ(app.KeyFocus(), nullptr) << "a frame that hid stays hidden until the next Tab";
  Key(SDLK_TAB);
  EXPECT_NE(app.KeyFocus(), nullptr);
}

// The hint button is among what Tab reaches while a person chooses; Enter on it shows Hard's move and
// takes the keyboard frame there, Enter plays it (through the die-choice panel when the token has two
// values: Enter on the hint again frames Hard's die button). Played on until both kinds have come.
TEST_P(Keyboard, TabReachesTheHintAndEnterPlaysTheMoveItFrames) {
  ASSERT_TRUE(app.Ok()) << app.Error();
  ASSERT_EQ(DriveToScreen(app, "match"), "");
  GamePlayManager* g = GamePlayManager::instance;
  MoveHint* hint = MoveHint::instance;
  auto tabTo = [&](const tav::Node* target) {
    for (int i = 0; i < 8 && app.KeyFocus() != target; ++i) Key(SDLK_TAB);
    return app.KeyFocus() == target;
  };
  bool drawn = false, oneValue = false, twoValues = false;
  for (int choice = 0; choice < 40 && !(oneValue && twoValues); ++choice) {
    if (choice > 0 && !PlayUntilChoice(app)) break;
    ASSERT_TRUE(g->PersonChoiceOffered());
    ASSERT_TRUE(hint->button->ActiveInHierarchy());
    const core::MovableList offered = g->OfferedList();
    const core::ComputerPick pick = core::Hint(g->Snap(), offered);
    const int token = offered[pick.entry].id;
    const bool two = offered[pick.entry].MovebleDiceList.size() == 2;
    if (two ? twoValues : oneValue) {  // this kind is done: play on by the hint's button alone
      ASSERT_TRUE(app.TapButton(UiManager::instance->gamePlay, {"hint_button"}));
      continue;
    }
    SCOPED_TRACE(two ? "a token with two values" : "a token with one value");

    ASSERT_TRUE(tabTo(hint->button)) << "Tab never framed the hint button";
    tav::Node* tokenPic = g->Token(0, token)->node;
    Key(SDLK_RETURN);
    ASSERT_TRUE(hint->Shown());
    EXPECT_EQ(app.KeyFocus(), tokenPic);
    tav::Node* frame = tokenPic->FindChild(MoveHint::kFrame);
    if (!drawn) {
      // The hint's own frame is drawn round the token, keyboard frame or not.
      app.Front().keyFocus = [] { return nullptr; };
      const Pixels framed = Grab(app);
      frame->SetActive(false);
      const Pixels bare = Grab(app);
      frame->SetActive(true);
      app.Front().keyFocus = [this] { return app.KeyFocus(); };
      const float side = 1.7f * app.Scene().ScreenTransform(tokenPic).ScaleX();  // the frame and a margin
      EXPECT_GT(Differing(app, framed, bare, tokenPic, {side, side}), 30);
      drawn = true;
    }

    int movedToken = -1, movedValue = -1;
    g->eventSink = [&](const core::Event& e) {
      if (e.code == core::EventCode::Move && movedToken < 0) {
        movedToken = e.a;
        movedValue = e.b;
      }
    };
    Key(SDLK_RETURN);  // the token
    if (two) {
      ASSERT_TRUE(g->choiceDiceInMove->ActiveInHierarchy());
      ASSERT_TRUE(tabTo(hint->button));
      Key(SDLK_RETURN);
      const tav::Node* die = app.KeyFocus();
      ASSERT_NE(die, nullptr);
      EXPECT_EQ(die->Parent(), g->choiceDiceInMove->Find("Canvas/Panel"));
      EXPECT_TRUE(die->FindChild(MoveHint::kFrame)->ActiveInHierarchy());
      Key(SDLK_RETURN);  // the die button
    }
    g->eventSink = nullptr;
    EXPECT_EQ(movedToken, token);
    EXPECT_EQ(movedValue, pick.value);
    EXPECT_FALSE(hint->button->ActiveInHierarchy());
    EXPECT_FALSE(frame->ActiveInHierarchy());
    (two ? twoValues : oneValue) = true;
  }
  EXPECT_TRUE(oneValue);
  EXPECT_TRUE(twoValues);
}

#endif  // TAV_HAVE_SDL
