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

Node* MoveTrail::SideNode(int32_t side) {
  const std::string name = "Side_" + std::to_string(side);
  if (Node* n = holder->FindChild(name)) return n;
  return holder->AddChild(name);
}

void MoveTrail::ClearSide(int32_t side) {
  SideTrail& t = sides_[static_cast<size_t>(side)];
  t.squares.clear();
  if (Node* n = holder ? holder->FindChild("Side_" + std::to_string(side)) : nullptr)
    for (int i = 0; i < n->ChildCount(); ++i) n->Child(i)->SetActive(false);
}

void MoveTrail::Mark(int32_t side, int32_t square, bool stop) {
  if (!holder || square < 0 || square >= core::kSquares) return;
  SideTrail& t = sides_[static_cast<size_t>(side)];
  Node* holder = SideNode(side);
  // A square marked already (where the turn's previous move stopped) is marked once.
  if (const auto at = std::find(t.squares.begin(), t.squares.end(), square); at != t.squares.end()) {
    if (stop)
      if (auto* s = holder->Child(static_cast<int>(at - t.squares.begin()))->GetComponent<tav::Sprite>())
        s->color.a = kStopOpacity;
    return;
  }
  // Marks are kept for reuse: the one after the marks in use, or a new one.
  const int used = static_cast<int>(t.squares.size());
  Node* mark = used < holder->ChildCount() ? holder->Child(used) : nullptr;
  if (!mark) {
    mark = holder->AddChild("Mark_" + std::to_string(used));
    auto* s = mark->AddComponent<tav::Sprite>();
    s->picture = "trail_mark";
    s->layer = "Board";
    s->order = 2;  // over the board and its developer tiles, under walls and tokens
  }
  t.squares.push_back(square);
  const tav::Vector2 at = GlobalPositions::globalPositionsList[static_cast<size_t>(square)];
  mark->localPosition = {at.x, at.y, 0};
  auto* s = mark->GetComponent<tav::Sprite>();
  const tav::Vector2 size = SquareSize(square);
  s->size = {size.x - 0.03f, size.y - 0.03f};
  const GamePlayManager* g = watched_;
  const PlayerController* pc = g ? g->Side(side) : nullptr;
  tav::Color c = art::SideColour(pc ? pc->playerColorNumber : side);
  c.a = stop ? kStopOpacity : kCrossedOpacity;
  s->color = c;
  mark->SetActive(true);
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
      if (t.fresh) {
        ClearSide(e.side);
        t.fresh = false;
      }
      if (!pc) break;
      if (e.code == EventCode::Exit) {
        Mark(e.side, pc->myGlobalPath[0], true);
        break;
      }
      // From the square it left to the one it stops on; the goal itself is marked by its bonus.
      const int32_t from = std::max<int32_t>(e.c, 0), to = std::min<int32_t>(e.d, core::LAST_TOKEN_HOME_POSITION - 1);
      for (int32_t local = from; local <= to; ++local)
        Mark(e.side, pc->myGlobalPath[static_cast<size_t>(local)], local == e.d);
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
