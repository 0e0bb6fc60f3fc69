// The marks of each side's last moves and the bonuses shown over tokens (see MoveTrail.h).
#include "app/scene/MoveTrail.h"

#include <algorithm>
#include <string>

#include "app/art/Painter.h"
#include "app/scene/BoardSquares.h"
#include "board/PlayerController.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "rules/GamePlayManager.h"

using tav::Node;

// It lives on the controllers' node, which shows for the life of the app: it hears every match
// whether the match screen shows or not.
void MoveTrail::OnFirstEnabled() { Watch(); }

void MoveTrail::OnDisabled() { StopWatching(); }

void MoveTrail::Watch() {
  GamePlayManager* g = GamePlayManager::instance;
  if (!g || g == watched_) return;
  StopWatching();
  watched_ = g;
  g->Listen(this, [this](const core::Event& e) { Show(e); }, [this] { Clear(); });
}

void MoveTrail::StopWatching() {
  if (watched_ && GamePlayManager::instance == watched_) watched_->StopListening(this);
  watched_ = nullptr;
}

void MoveTrail::ClearSide(int32_t side) {
  SideTrail& t = sides_[static_cast<size_t>(side)];
  t.squares.clear();
  Trim(t);
}

// A mark out of use turns transparent rather than hidden: marks come and go with every turn, and
// showing or hiding a node tells every component under it.
void MoveTrail::Trim(SideTrail& t) {
  for (size_t i = t.squares.size(); i < t.shown; ++i) t.marks[i]->color.a = 0;
  t.shown = t.squares.size();
}

void MoveTrail::Mark(SideTrail& t, int32_t square, bool stop, tav::Color colour) {
  if (!holder || square < 0 || square >= core::kSquares) return;
  // A square marked already (where the turn's previous move stopped) is marked once.
  if (const auto at = std::find(t.squares.begin(), t.squares.end(), square); at != t.squares.end()) {
    if (stop) t.marks[static_cast<size_t>(at - t.squares.begin())]->color.a = kStopOpacity;
    return;
  }
  // Marks are kept for reuse, moved to their new squares rather than hidden and shown again.
  const size_t used = t.squares.size();
  if (used == t.marks.size()) {
    if (!t.node) t.node = holder->AddChild("Side_" + std::to_string(&t - sides_.data()));
    Node* mark = t.node->AddChild("Mark_" + std::to_string(used));
    auto* s = mark->AddComponent<tav::Sprite>();
    s->picture = "trail_mark";
    s->layer = "Board";
    s->order = 2;  // over the board and its developer tiles, under walls and tokens
    t.marks.push_back(s);
  }
  t.squares.push_back(square);
  tav::Sprite* s = t.marks[used];
  const tav::Vector2 at = GlobalPositions::globalPositionsList[static_cast<size_t>(square)];
  s->node->localPosition = {at.x, at.y, 0};
  const tav::Vector2 size = SquareSize(square);
  s->size = {size.x - 0.03f, size.y - 0.03f};
  colour.a = stop ? kStopOpacity : kCrossedOpacity;
  s->color = colour;
  t.shown = std::max(t.shown, used + 1);
}

Node* MoveTrail::Bonus(const char* text, float x, float y) {
  if (!holder) return nullptr;
  Node* bonuses = holder->FindChild("Bonuses");
  if (!bonuses) bonuses = holder->AddChild("Bonuses");
  Node* label = nullptr;
  for (int i = 0; i < bonuses->ChildCount() && !label; ++i)
    if (!bonuses->Child(i)->ActiveSelf()) label = bonuses->Child(i);
  if (!label) {
    label = bonuses->AddChild("Bonus_" + std::to_string(bonuses->ChildCount()));
    auto* l = label->AddComponent<tav::TextLabel>();
    l->size = {1.2f, 0.55f};
    l->fontSize = 0.5f;
    l->bold = true;
    l->color = {1.f, 0.84f, 0.35f, 1};  // gold, with the dark rim of light text on the board
    l->layer = "UI";
  }
  label->GetComponent<tav::TextLabel>()->text = text;
  label->localPosition = {x, y + 0.25f, 0};
  label->SetActive(true);
  tav::MainLoop& loop = GetPlatform().loop;
  loop.KillTweens(label);
  loop.TweenTo(label, tav::TweenKind::LocalPosition, {x, y + 0.25f + kBonusRise, 0}, kBonusSeconds, tav::Ease::Linear,
               [label] { label->SetActive(false); });
  return label;
}

void MoveTrail::Show(const core::Event& e) {
  using core::EventCode;
  // A "+10" stays only when the goal earned the bonus, which the side's fourth token does not.
  if (e.code == EventCode::Finish && e.side == goalSide_ && goalBonus_) {
    GetPlatform().loop.KillTweens(goalBonus_);
    goalBonus_->SetActive(false);
  }
  goalSide_ = -1;
  goalBonus_ = nullptr;
  if (e.side < 0 || e.side >= 4) return;
  const GamePlayManager* g = watched_;
  const PlayerController* pc = g ? g->Side(e.side) : nullptr;
  switch (e.code) {
    case EventCode::Turn:
      if (e.side != turnSide_) sides_[static_cast<size_t>(e.side)].fresh = true;  // not a repeat after doubles
      turnSide_ = e.side;
      break;
    case EventCode::Exit:
    case EventCode::Move: {
      SideTrail& t = sides_[static_cast<size_t>(e.side)];
      if (t.fresh) t.squares.clear();  // the marks in use are moved to the new squares
      t.fresh = false;
      if (pc) {
        const tav::Color colour = art::SideColour(pc->playerColorNumber);
        if (e.code == EventCode::Exit) {
          Mark(t, pc->myGlobalPath[0], true, colour);
        } else {
          // From the square it left to the one it stops on; the goal itself shows its bonus.
          const int32_t from = std::max<int32_t>(e.c, 0), to = std::min<int32_t>(e.d, core::LAST_TOKEN_HOME_POSITION - 1);
          for (int32_t local = from; local <= to; ++local)
            Mark(t, pc->myGlobalPath[static_cast<size_t>(local)], local == e.d, colour);
        }
      }
      Trim(t);
      break;
    }
    case EventCode::Capture: {
      const tav::Vector2 at = GlobalPositions::globalPositionsList[static_cast<size_t>(std::clamp<int32_t>(e.c, 0, 99))];
      Bonus("+20", at.x, at.y);
      break;
    }
    case EventCode::Goal: {
      if (!pc || e.a < 0 || e.a >= 4) break;
      // A token on the goal stands on the last square of its path, its picture set off to its place.
      const tav::Vector2 at =
          GlobalPositions::globalPositionsList[static_cast<size_t>(pc->myGlobalPath[core::LAST_TOKEN_HOME_POSITION])];
      const tav::Vector2 off = pc->playerTokenLastPosition[static_cast<size_t>(e.a)];
      goalBonus_ = Bonus("+10", at.x + off.x, at.y + off.y);
      goalSide_ = e.side;
      break;
    }
    default:
      break;
  }
}

void MoveTrail::Clear() {
  for (int32_t side = 0; side < 4; ++side) {
    ClearSide(side);
    sides_[static_cast<size_t>(side)].fresh = true;
  }
  if (Node* bonuses = holder ? holder->FindChild("Bonuses") : nullptr)
    for (int i = 0; i < bonuses->ChildCount(); ++i) {
      GetPlatform().loop.KillTweens(bonuses->Child(i));
      bonuses->Child(i)->SetActive(false);
    }
  turnSide_ = goalSide_ = -1;
  goalBonus_ = nullptr;
}
