// Scene content of the two selection screens: sides and colour against the computer, people and
// names for pass-and-play. Both bodies ("BG") start at scale 0 and grow when a screen opens.
#include "app/scene/SceneContext.h"
#include "app/scene/ShellWidgets.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "setup/ComputerMode.h"
#include "setup/LocalMode.h"

using namespace shellui;
using tav::Node;

namespace {
// Shows the row's "Limit_Hint" for a moment when its field refuses a character over the limit, so
// that a letter typed too many is not lost unseen.
class LimitHint : public tav::ComponentOf<LimitHint> {
 public:
  static constexpr double kShownSeconds = 2.5;
  void OnCreated() override {
    tav::Node* field = node->Find("InputField");
    auto* input = field ? field->GetComponent<tav::TextInput>() : nullptr;
    if (input) input->onOverLimit = [this] { Show(); };
  }
  void OnDisabled() override {
    GetPlatform().loop.CancelAll(this);
    if (tav::Node* hint = node->FindChild("Limit_Hint")) hint->SetActive(false);
  }

 private:
  void Show() {
    tav::Node* hint = node->FindChild("Limit_Hint");
    if (!hint) return;
    hint->SetActive(true);
    ++GetScene().changeCounter;
    GetPlatform().loop.CancelAll(this);
    GetPlatform().loop.Delay(kShownSeconds, [this, hint] {
      hint->SetActive(false);
      ++GetScene().changeCounter;
    }, this);
  }
};

// A full-screen body over everything below it, closed (scale 0) until its screen opens.
Node* ScreenBody(Node* screen, const char* title) {
  Node* bg = Picture(screen, "BG", "menu_background", {480, 854}, {}, true);
  bg->localScale = {0, 0, 0};
  Picture(bg, "Card", "panel_dark", {440, 660}, {0, -15});
  // Small enough that the longest title stays clear of the back button at its left.
  Label(bg, "Title", title, 29, {300, 48}, {0, 365}, kGold, true);
  return bg;
}

void BuildComputerScreen(SceneContext& ctx, ComputerMode* c) {
  Node* screen = ctx.uiCanvas->AddChild("Computer_Selection");
  screen->SetActive(false);
  Node* bg = ScreenBody(screen, "Play vs Computer");
  IconButton(bg, "Back_Button", "icon_back", 64, {-190, 368}, [c] { c->Back(); });

  Label(bg, "Sides_Label", "Number of sides", 22, {360, 34}, {0, 268}, kPaper, true);
  ButtonNode(bg, "Two_Button", "button", {150, 64}, {-90, 208}, "2 Sides", [c] { c->TwoPlayer(); }, 24);
  Picture(bg, "HighLighter_1", "highlight_frame", {168, 82}, {-90, 208});
  ButtonNode(bg, "Four_Button", "button", {150, 64}, {90, 208}, "4 Sides", [c] { c->FourPlayer(); }, 24);
  Picture(bg, "HighLighter_2", "highlight_frame", {168, 82}, {90, 208})->SetActive(false);

  Label(bg, "Colour_Label", "Your colour", 22, {360, 34}, {0, 128}, kPaper, true);
  for (int k = 0; k < 4; ++k) {
    const float x = -150.f + 100.f * static_cast<float>(k);
    const std::string n = std::to_string(k + 1);
    ButtonNode(bg, "Color_" + n, "swatch_" + std::to_string(k), {84, 84}, {x, 58}, {},
               [c, k] { c->ColorSelect(k); });
    Picture(bg, "Color_HighLighter_" + n, "highlight_frame", {102, 102}, {x, 58})->SetActive(k == 0);
    Picture(bg, "Color_Selecter_" + n, "select_mark", {34, 34}, {x + 28, 30})->SetActive(k == 0);
  }

  // The computer's level, Easy to Hard from left to right, with what the chosen one does.
  Label(bg, "Level_Label", "Computer level", 22, {360, 34}, {0, -26}, kPaper, true);
  const struct {
    const char* button;
    const char* text;
    core::Level level;
  } levels[] = {{"Level_Easy", "Easy", core::Level::Easy},
                {"Level_Normal", "Normal", core::Level::Normal},
                {"Level_Hard", "Hard", core::Level::Hard}};
  for (int k = 0; k < 3; ++k) {
    const float x = -130.f + 130.f * static_cast<float>(k);
    const core::Level level = levels[k].level;
    ButtonNode(bg, levels[k].button, "button", {118, 60}, {x, -86}, levels[k].text, [c, level] { c->LevelSelect(level); },
               22);
    Picture(bg, "Level_HighLighter_" + std::to_string(k + 1), "highlight_frame", {134, 78}, {x, -86})
        ->SetActive(level == core::Level::Normal);
  }
  Label(bg, "Level_Text", ComputerMode::LevelText(core::Level::Normal), 17, {400, 46}, {0, -150}, kPaper, false,
        true);
  Label(bg, "Hint", "You play the first seat, the computer the others.", 16, {380, 24}, {0, -202}, kPaper);
  ButtonNode(bg, "Start_Button", "button_green", {260, 72}, {0, -268}, "Start", [c] { c->StartGame(); }, 28);
}

void BuildNameRow(Node* rows, const char* name, float y, int seat) {
  Node* row = rows->AddChild(name);
  row->localPosition = {50, y, 0};
  Picture(row, "Select_Image", "select_mark", {40, 40}, {-160, 0});
  Node* field = Picture(row, "InputField", "panel", {280, 54}, {30, 0});
  auto* input = field->AddComponent<tav::TextInput>();
  input->size = {280, 54};
  input->fontSize = 22;
  input->characterLimit = 12;
  input->textColor = kInk;
  // The placeholder starts where typed text starts (the input keeps a 10 px margin).
  Label(field, "Placeholder", "Player " + std::to_string(seat + 1), 22, {260, 54}, {}, kHint, false, false,
        tav::TextAlign::Left);
  // In the gap below the field, clear of the next row.
  Label(row, "Limit_Hint", "A name has at most " + std::to_string(input->characterLimit) + " characters", 14,
        {280, 20}, {30, -38}, kGold, true)
      ->SetActive(false);
  row->AddComponent<LimitHint>();
}

void BuildLocalScreen(SceneContext& ctx, LocalMode* l) {
  Node* screen = ctx.uiCanvas->AddChild("Local_Selection");
  screen->SetActive(false);
  Node* bg = ScreenBody(screen, "Pass and Play");
  IconButton(bg, "Back_Button", "icon_back", 64, {-190, 368}, [l] { l->Back(); });

  Label(bg, "Count_Label", "How many players?", 22, {360, 34}, {0, 262}, kPaper, true);
  const struct {
    const char* button;
    const char* mark;
    const char* text;
    float x;
    std::function<void()> onClick;
  } counts[] = {{"Two_Button", "HighLighter_1", "2", -125, [l] { l->TwoPlayer(); }},
                {"Three_Button", "HighLighter_2", "3", 0, [l] { l->ThreePlayer(); }},
                {"Four_Button", "HighLighter_3", "4", 125, [l] { l->FourPlayer(); }}};
  for (const auto& c : counts) {
    ButtonNode(bg, c.button, "button", {110, 60}, {c.x, 198}, c.text, c.onClick, 28);
    Picture(bg, c.mark, "highlight_frame", {128, 78}, {c.x, 198})->SetActive(c.x < 0);
  }

  Label(bg, "Names_Label", "Tap a row to type a name", 18, {360, 28}, {0, 150}, kPaper);
  Node* rows = bg->AddChild("InPutFild");
  rows->localPosition = {-50, -68, 0};
  BuildNameRow(rows, "ONE", 160, 0);
  BuildNameRow(rows, "TWO", 0, 2);     // two people: row TWO stands third...
  BuildNameRow(rows, "THREE", 80, 1);  // ...and row THREE, seat 2's name, second
  BuildNameRow(rows, "FOUR", -80, 3);
  for (const char* unused : {"TWO", "FOUR"}) {
    Node* row = rows->FindChild(unused);
    row->FindChild("Select_Image")->SetActive(false);
    row->Find("InputField")->GetComponent<tav::TextInput>()->interactable = false;
  }

  ButtonNode(bg, "Start_Button", "button_green", {260, 72}, {0, -262}, "Start", [l] { l->StartGame(); }, 28);
}
}  // namespace

void BuildShellSelectionScreens(SceneContext& ctx) {
  BuildComputerScreen(ctx, ctx.managers->GetComponent<ComputerMode>());
  BuildLocalScreen(ctx, ctx.managers->GetComponent<LocalMode>());
}
