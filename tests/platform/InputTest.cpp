// Taps and typing: which item a tap reaches (topmost, blockers, disabled items, world plane under
// screen canvases, anchored rectangles, canvases on screens of other shapes and how a window fits
// the screen), button listeners, and the limits of a text input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

using namespace tav;

namespace {

struct TapFixture : ::testing::Test {
  Platform platform;
  Scene scene{platform};
  std::vector<std::string> taps;
  Node* canvas = nullptr;

  void SetUp() override {
    canvas = scene.Root()->AddChild("Canvas");
    canvas->AddComponent<Canvas>();
  }
  Button* AddButton(Node* parent, const std::string& name, Vector3 pos, Vector2 size = {160, 56}) {
    Node* n = parent->AddChild(name);
    n->localPosition = pos;
    auto* b = n->AddComponent<Button>();
    b->size = size;
    b->AddPersistentListener([this, name] { taps.push_back(name); });
    return b;
  }
  TapArea* AddTapArea(Node* parent, const std::string& name, Vector3 pos, const char* layer = "Player") {
    Node* n = parent->AddChild(name);
    n->localPosition = pos;
    auto* s = n->AddComponent<Sprite>();
    s->layer = layer;
    s->size = {0.5f, 0.5f};
    auto* t = n->AddComponent<TapArea>();
    t->enabled = true;
    t->onTap = [this, name] { taps.push_back(name); };
    return t;
  }
};

}  // namespace

TEST_F(TapFixture, TopmostItemTakesTheTapAndBlockersSwallowIt) {
  Button* play = AddButton(canvas, "Play", {0, 0, 0});
  AddButton(canvas, "Over", {40, 0, 0});  // later in the tree: drawn on top where they overlap
  scene.Start();
  EXPECT_EQ(scene.ScreenCentre(play->node), (Vector2{240, 427}));
  EXPECT_EQ(scene.TapAt({170, 427}), play->node);
  EXPECT_NE(scene.TapAt({250, 427}), play->node);
  EXPECT_FALSE(scene.Tap(play->node));  // its centre lies under "Over"
  EXPECT_EQ(taps, (std::vector<std::string>{"Play", "Over", "Over"}));

  // A panel body marked as a blocker swallows taps on everything below it.
  taps.clear();
  Node* panel = canvas->AddChild("Panel");
  auto* body = panel->AddComponent<Sprite>();
  body->size = {300, 300};
  body->blocksTaps = true;
  Button* ok = AddButton(panel, "Ok", {0, -100, 0});
  EXPECT_EQ(scene.TapAt({170, 427}), panel);
  EXPECT_TRUE(scene.Tap(ok->node));
  EXPECT_EQ(scene.TapAt({20, 20}), nullptr);  // outside the panel: nothing there
  EXPECT_EQ(taps, (std::vector<std::string>{"Ok"}));

  // Hidden, shrunk to nothing (a closed pop-up's body) or switched off: not there for taps.
  taps.clear();
  panel->SetActive(false);
  EXPECT_EQ(scene.TapAt({170, 427}), play->node);
  panel->SetActive(true);
  panel->localScale = {0, 0, 0};
  EXPECT_EQ(scene.TapAt({170, 427}), play->node);
  EXPECT_EQ(scene.TapAt({5, 5}), nullptr);
  play->interactable = false;
  EXPECT_EQ(scene.TapAt({170, 427}), nullptr);
  EXPECT_EQ(taps, (std::vector<std::string>{"Play", "Play"}));
}

TEST_F(TapFixture, DisabledTapAreasAndNonInteractableButtonsLetTheTapThrough) {
  Node* board = scene.Root()->AddChild("Board");
  TapArea* lower = AddTapArea(board, "Token_0", {1, 1, 0});
  TapArea* upper = AddTapArea(board, "Token_1", {1, 1, 0});
  Button* under = AddButton(canvas, "Under", {0, 0, 0});
  Button* top = AddButton(canvas, "Top", {0, 0, 0});
  scene.Start();
  // Board plane: screen = (240, 400) + 80 * (x, -y).
  EXPECT_EQ(scene.ScreenCentre(lower->node), (Vector2{320, 320}));
  upper->enabled = false;
  EXPECT_EQ(scene.TapAt({320, 320}), lower->node);
  EXPECT_EQ(scene.TapAt({338, 320}), lower->node);  // 0.5 units wide: 20 px either side
  EXPECT_EQ(scene.TapAt({342, 320}), nullptr);
  lower->enabled = false;
  EXPECT_EQ(scene.TapAt({320, 320}), nullptr);
  top->interactable = false;
  EXPECT_EQ(scene.TapAt({240, 427}), under->node);
  EXPECT_EQ(taps, (std::vector<std::string>{"Token_0", "Token_0", "Under"}));
}

TEST_F(TapFixture, ScreenCanvasLiesOverTheBoardAndDrawLayersOrderTheBoard) {
  // The board node comes after the canvas in the tree; the canvas is still on top.
  Button* menu = AddButton(canvas, "Menu", {0, 27, 0}, {100, 100});  // screen (240, 400)
  Node* board = scene.Root()->AddChild("Board");
  AddTapArea(board, "Centre", {0, 0, 0});
  AddTapArea(board, "Moving", {1, 0, 0}, "PlayerMoving");
  AddTapArea(board, "Resting", {1, 0, 0}, "Player");  // later in the tree, lower layer
  scene.Start();
  EXPECT_EQ(scene.TapAt({240, 400}), menu->node);
  menu->node->SetActive(false);
  EXPECT_EQ(scene.TapAt({240, 400})->name, "Centre");
  EXPECT_EQ(scene.TapAt({320, 400})->name, "Moving");

  // Of two screen canvases the one with the higher sort order lies on top, wherever it stands.
  menu->node->SetActive(true);
  Node* overlay = scene.Root()->AddChild("AdCanvas");
  overlay->AddComponent<Canvas>()->sortOrder = 10;
  Button* closeAd = AddButton(overlay, "CloseAd", {0, 27, 0});
  EXPECT_EQ(scene.TapAt({240, 400}), closeAd->node);
  overlay->GetComponent<Canvas>()->sortOrder = -1;
  EXPECT_EQ(scene.TapAt({240, 400}), menu->node);
  overlay->SetActive(false);
  menu->node->SetActive(false);

  // A board scaled to the screen maps taps through its scale.
  board->localScale = {2, 2, 1};
  EXPECT_EQ(scene.TapAt({400, 400})->name, "Moving");
  EXPECT_EQ(scene.TapAt({320, 400}), nullptr);
}

TEST_F(TapFixture, AnchoredRectanglesSitAtTheirAnchor) {
  // Top right corner of the screen, then a child anchored at the bottom of its 200 x 100 parent.
  Node* corner = canvas->AddChild("SettingButton");
  auto* ra = corner->AddComponent<RectAnchor>();
  ra->anchor = {0.5f, 0.5f};
  ra->size = {200, 100};
  corner->localPosition = {-100, -50, 0};
  Node* inner = corner->AddChild("Inner");
  inner->AddComponent<RectAnchor>()->anchor = {0, -0.5f};
  inner->localPosition = {0, 20, 0};
  auto* b = inner->AddComponent<Button>();
  b->size = {40, 40};
  b->AddPersistentListener([this] { taps.push_back("Inner"); });
  scene.Start();
  // corner centre: canvas (240 - 100, 427 - 50) = screen (380, 50); inner: 50 below it, 20 up.
  EXPECT_EQ(scene.ScreenCentre(corner), (Vector2{380, 50}));
  EXPECT_EQ(scene.ScreenCentre(inner), (Vector2{380, 80}));
  EXPECT_EQ(scene.TapAt({395, 95}), inner);
  EXPECT_EQ(scene.TapAt({380, 110}), nullptr);
  EXPECT_TRUE(scene.Tap(inner));
  EXPECT_EQ(taps.size(), 2u);
}

TEST_F(TapFixture, OnAnotherScreenACanvasFitsItsReferenceAndAnchorsFollowTheEdges) {
  // A corner button, a centred one, and a listener that hears the screen change.
  Node* corner = canvas->AddChild("Back");
  corner->AddComponent<RectAnchor>()->anchor = {-0.5f, 0.5f};
  corner->localPosition = {48, -39, 0};
  corner->AddComponent<Button>()->size = {60, 60};
  Button* centre = AddButton(canvas, "Centre", {0, 0, 0}, {100, 100});
  int heard = 0;
  scene.ListenToScreen(this, [&] { ++heard; });
  scene.Start();
  EXPECT_EQ(scene.ScreenCentre(corner), (Vector2{48, 39}));

  // Wider than the reference and as tall: the canvas keeps its pixels; its rectangle grows.
  scene.SetScreenSize({1500, 854});
  EXPECT_EQ(heard, 1);
  EXPECT_FLOAT_EQ(scene.CanvasScale(*canvas->GetComponent<Canvas>()), 1.f);
  EXPECT_EQ(scene.ScreenCentre(corner), (Vector2{48, 39}));
  EXPECT_EQ(scene.ScreenCentre(centre->node), (Vector2{750, 427}));
  EXPECT_EQ(scene.TapAt({40, 30}), corner);
  // Taller still: the reference box fits the width, so a canvas pixel is larger.
  scene.SetScreenSize({1500, 1708});
  EXPECT_FLOAT_EQ(scene.CanvasScale(*canvas->GetComponent<Canvas>()), 2.f);
  EXPECT_EQ(scene.CanvasSize(*canvas->GetComponent<Canvas>()), (Vector2{750, 854}));
  EXPECT_EQ(scene.ScreenCentre(corner), (Vector2{96, 78}));
  EXPECT_EQ(scene.TapAt({750 + 95, 854 - 95}), centre->node) << "the button is twice as large";
  EXPECT_EQ(scene.TapAt({750 + 105, 854 - 105}), nullptr);
  scene.SetScreenSize({1500, 1708});
  EXPECT_EQ(heard, 2) << "no change, nothing heard";
  scene.StopListeningToScreen(this);
  scene.SetScreenSize({480, 854});
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(scene.ScreenCentre(corner), (Vector2{48, 39}));
}

TEST(ScreenFit, PortraitIsLetterboxedAndAWideEnoughWindowShowsALandscapeScreen) {
  ScreenShapes shapes;
  shapes.landscape = {1340, 854};
  struct Case {
    int w, h;
    Vector2 size;
    float scale, offsetX, offsetY;
  };
  const Case cases[] = {
      {480, 854, {480, 854}, 1, 0, 0},          // the reference itself
      {960, 1708, {480, 854}, 2, 0, 0},         // twice as large
      {960, 854, {480, 854}, 1, 240, 0},        // wider, not enough for landscape: bars beside
      {360, 800, {480, 854}, 0.75f, 0, 79},     // narrower: bars above and below
      {1708, 854, {1708, 854}, 1, 0, 0},        // landscape, as tall as the minimum
      {3840, 2160, {1518.2222f, 854}, 2.529274f, 0, 0},
      {1340, 1000, {1340, 1000}, 1, 0, 0},      // landscape, as wide as the minimum and taller
      {1199, 1000, {480, 854}, 1000.f / 854, 318, 0},  // just short of landscape's shape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const ScreenFit f = shapes.Fit(c.w, c.h);
    EXPECT_NEAR(f.size.x, c.size.x, 0.01f);
    EXPECT_NEAR(f.size.y, c.size.y, 0.01f);
    EXPECT_NEAR(f.scale, c.scale, 1e-4f);
    EXPECT_FLOAT_EQ(f.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(f.offsetY, c.offsetY);
    // The screen, scaled, fits the window and fills it along one side at least.
    EXPECT_LE(f.size.x * f.scale, c.w + 0.01f);
    EXPECT_LE(f.size.y * f.scale, c.h + 0.01f);
    EXPECT_TRUE(std::fabs(f.size.x * f.scale - c.w) < 0.5f || std::fabs(f.size.y * f.scale - c.h) < 0.5f);
  }
  EXPECT_EQ(ScreenShapes{}.Fit(1708, 854).size, (Vector2{480, 854})) << "no landscape screen: always portrait";
  EXPECT_EQ(shapes.Fit(0, 0).scale, 0.f) << "a window with no area shows nothing";
}

TEST_F(TapFixture, AButtonThatClosesItsOwnPanelByDestroyingIt) {
  Node* panel = canvas->AddChild("Panel");
  Node* bg = panel->AddChild("BG");
  Button* close = AddButton(bg, "Cencel", {0, 0, 0});
  close->AddListener([&] { scene.Destroy(panel); });
  scene.Start();
  EXPECT_TRUE(scene.Tap(panel));  // the tap reached a child of the panel, which is gone by now
  EXPECT_EQ(taps, (std::vector<std::string>{"Cencel"}));
  EXPECT_EQ(canvas->ChildCount(), 0);
  Node* hit = nullptr;
  Node* again = canvas->AddChild("Again");
  auto* b = again->AddComponent<Button>();
  b->AddListener([&] { scene.Destroy(again); });
  hit = scene.TapAt({240, 427});
  EXPECT_EQ(hit, again);
  EXPECT_TRUE(hit->IsDestroyed());  // still readable: freed when the loop settles
  EXPECT_FALSE(hit->ActiveInHierarchy());
  platform.loop.Advance(0);
}

TEST(ButtonListeners, PersistentStayRunTimeOnesCanBeRemoved) {
  Platform platform;
  Scene scene(platform);
  Node* n = scene.Root()->AddChild("Start");
  auto* b = n->AddComponent<Button>();
  std::vector<std::string> out;
  b->AddPersistentListener([&] { out.push_back("click sound"); });
  const int first = b->AddListener([&] { out.push_back("first"); });
  int selfId = 0;
  selfId = b->AddListener([&] {
    out.push_back("once");
    b->RemoveListener(selfId);  // a handler may remove itself while the click runs
  });
  b->AddListener([&] { out.push_back("last"); });
  EXPECT_EQ(b->ListenerCount(), 4);
  b->Click();
  EXPECT_EQ(out, (std::vector<std::string>{"click sound", "first", "once", "last"}));
  out.clear();
  b->RemoveListener(first);
  b->Click();
  EXPECT_EQ(out, (std::vector<std::string>{"click sound", "last"}));
  out.clear();
  b->RemoveAllListeners();
  EXPECT_EQ(b->RuntimeListenerCount(), 0);
  b->Click();
  EXPECT_EQ(out, (std::vector<std::string>{"click sound"}));
  out.clear();
  b->interactable = false;
  b->Click();
  EXPECT_TRUE(out.empty());
  b->interactable = true;

  // A handler that destroys its own button: the click ends safely, the node goes.
  b->AddListener([&] { scene.Destroy(n); });
  b->AddListener([&] { out.push_back("after destroy"); });
  scene.Start();
  b->size = {1000, 1000};
  n->AddComponent<Canvas>();
  EXPECT_TRUE(scene.Tap(n));
  EXPECT_EQ(out, (std::vector<std::string>{"click sound", "after destroy"}));
  EXPECT_EQ(scene.Find("Start"), nullptr);
}

TEST(TextInputLimits, CodePointsControlsInvalidTextAndBackspace) {
  Platform platform;
  Scene scene(platform);
  Node* field = scene.Root()->AddChild("InputField");
  auto* in = field->AddComponent<TextInput>();
  auto* ph = field->AddChild("Placeholder")->AddComponent<TextLabel>();
  EXPECT_EQ(in->Placeholder(), ph);
  EXPECT_EQ(in->characterLimit, 12);

  const std::string twelve = "ÁÉÍÓÚÑáéíóúñ";  // 12 characters, 24 bytes
  EXPECT_TRUE(in->Insert(twelve));
  EXPECT_EQ(TextInput::CountCodePoints(in->text), 12);
  EXPECT_FALSE(in->Insert("a"));  // the 13th is refused
  EXPECT_EQ(in->text, twelve);
  in->Backspace();  // removes the whole two-byte "ñ"
  EXPECT_EQ(in->text, "ÁÉÍÓÚÑáéíóú");
  EXPECT_TRUE(in->Insert("😀"));  // one character of four bytes
  EXPECT_FALSE(in->Insert("b"));
  in->Backspace();
  EXPECT_EQ(in->text, "ÁÉÍÓÚÑáéíóú");
  EXPECT_TRUE(TextInput::IsValidUtf8(in->text));

  struct Refused {
    const char* what;
    std::string text;
  };
  const Refused refused[] = {
      {"newline", "a\nb"},         {"tab", "\t"},           {"escape", "\x1b"},
      {"delete", "\x7f"},          {"C1 control", "\xc2\x85"}, {"stray byte", "\xff"},
      {"cut short", "\xc3"},       {"lone continuation", "\x80"}, {"overlong", "\xc0\xaf"},
      {"surrogate", "\xed\xa0\x80"}, {"past U+10FFFF", "\xf4\x90\x80\x80"},
      {"nul", std::string("a\0b", 3)},
  };
  in->text = "Ana";
  for (const Refused& r : refused) {
    EXPECT_FALSE(in->Insert(r.text)) << r.what;
    in->SetText(r.text);
    EXPECT_EQ(in->text, "Ana") << r.what;
  }
  in->SetText("ThirteenChars");
  EXPECT_EQ(in->text, "Ana");
  in->SetText("Zoë");
  EXPECT_EQ(in->text, "Zoë");
  for (int i = 0; i < 5; ++i) in->Backspace();
  EXPECT_EQ(in->text, "");

  // Typing reaches the focused, interactable input only.
  field->AddComponent<Canvas>();
  scene.Start();
  EXPECT_TRUE(scene.Tap(field));
  EXPECT_EQ(scene.FocusedInput(), in);
  EXPECT_TRUE(scene.TypeText("Bo"));
  scene.Backspace();
  EXPECT_EQ(in->text, "B");
  in->interactable = false;
  EXPECT_FALSE(scene.TypeText("x"));
  EXPECT_TRUE(scene.Tap(field));
  EXPECT_EQ(scene.FocusedInput(), nullptr);
  in->interactable = true;
  scene.Tap(field);
  field->SetActive(false);  // hiding the field ends its focus
  EXPECT_EQ(scene.FocusedInput(), nullptr);
  in->characterLimit = 0;  // no limit
  EXPECT_TRUE(in->Insert(std::string(40, 'x')));
}

// Hit testing steps over subtrees where nothing can take a tap; each way such a subtree can come
// to hold something tappable must be seen at the very next tap, after a tap has passed over it.
TEST_F(TapFixture, PicturesThatBecomeTappableTakeTheNextTap) {
  Button* under = AddButton(canvas, "Under", {0, 0, 0}, {400, 400});
  Node* pictures = canvas->AddChild("Pictures");
  Node* leaf = pictures->AddChild("Leaf");
  auto* picture = leaf->AddComponent<Sprite>();
  picture->size = {100, 100};
  Node* elsewhere = canvas->AddChild("Elsewhere");  // hidden: what lies there takes no tap
  Node* stray = AddButton(elsewhere, "Stray", {0, 0, 0})->node;
  elsewhere->SetActive(false);
  scene.Start();
  const Vector2 centre{240, 427};

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<const Node*()> expected;
  };
  Node* grown = nullptr;
  const std::vector<Case> cases = {
      {"a picture made a blocker", [&] { picture->blocksTaps = true; }, [&] { return leaf; }},
      {"no longer a blocker", [&] { picture->blocksTaps = false; }, [&] { return under->node; }},
      {"a tap area attached to the picture",
       [&] {
         auto* t = leaf->AddComponent<TapArea>();
         t->size = {100, 100};
         t->enabled = true;
       },
       [&] { return leaf; }},
      {"the picture's node destroyed", [&] { scene.Destroy(leaf); }, [&] { return under->node; }},
      {"a child with a button grown under the group",
       [&] { grown = AddButton(pictures, "Grown", {0, 0, 0})->node; }, [&] { return grown; }},
      {"that child moved away", [&] { grown->SetParent(elsewhere); }, [&] { return under->node; }},
      {"a button moved into the group", [&] { stray->SetParent(pictures); }, [&] { return stray; }},
  };
  EXPECT_EQ(scene.HitTest(centre), under->node);  // the group is learnt to be tap-free here
  for (const Case& c : cases) {
    c.change();
    scene.CollectGarbage();
    const Node* got = scene.HitTest(centre);
    EXPECT_EQ(got, c.expected()) << c.what << ": " << (got ? got->name : "nothing");
    // The same answer again once what was learnt has been kept.
    EXPECT_EQ(scene.HitTest(centre), c.expected()) << c.what;
  }
}
