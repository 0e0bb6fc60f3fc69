// The board grid generator's operations. Grid values are accumulated by repeated single-precision
// addition on purpose: that is how the stored path's odd middle values (-0.008000016, 1.192093E-07)
// came about, and the converter prints them back in the same form.
#include "tools/BoardGread.h"

#include "platform/MainLoop.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

using tav::Node;

// Columns are 0.573 apart and rows 0.575, so the two tables are not interchangeable: the last
// column is 2.284, the last row 2.3.
const std::array<float, 9> BoardGread::kPathColumns = {-2.3f,  -1.727f, -1.154f, -0.581f, -0.008000016f,
                                                       0.565f, 1.138f,  1.711f,  2.284f};
const std::array<float, 9> BoardGread::kPathRows = {-2.3f,         -1.725f,    -1.15f, -0.5749999f, 1.192093E-07f,
                                                    0.5750001f,    1.15f,      1.725f, 2.3f};

BoardGread::BoardGread() {
  for (int i = 0; i < 81; ++i) {
    const int j = i / 9;
    // Odd rows run right to left, so consecutive points stay neighbours: i = 8 gives row 0, column
    // 8, and i = 9 gives row 1, column 8, straight above it.
    const int k = (j % 2 == 0) ? i % 9 : 8 - i % 9;
    vectorePathPositionBoard[static_cast<size_t>(i)] = {kPathColumns[static_cast<size_t>(k)],
                                                        kPathRows[static_cast<size_t>(j)]};
  }
}

Node* BoardGread::NewBox(float x, float y, const std::string& name) {
  // Callers raise count before this check, so a box that can't be made still uses up its number.
  if (!boxTemplate || !node || !node->GetScene()) return nullptr;
  tav::Scene& scene = GetScene();
  // Made at the world point first, then moved under the parent keeping that world point.
  Node* box = scene.Instantiate(boxTemplate, scene.Root(), tav::Vector3(x, y, 0), 0.f);
  box->name = name;
  if (boardParent) box->SetParent(boardParent, true);
  box->SetActive(true);
  ++scene.changeCounter;
  return box;
}

void BoardGread::GenarateGreed() {
  // The bound 2.5 lies between the ninth value and the next (2.3 and 2.875 for y, 2.284 and 2.857
  // for x), so rounding in the sums can't change the 9 by 9 result. count carries on between runs:
  // after S_81 comes S_82.
  for (float y = -2.3f; y <= 2.5f; y += 0.575f) {
    for (float x = -2.3f; x <= 2.5f; x += 0.573f) {
      ++count;
      NewBox(x, y, "S_" + std::to_string(count));
    }
  }
}

void BoardGread::DebugPosition() { ConvartString(); }

void BoardGread::ConvartString() {
  for (Node* n : globalPosition2) {
    if (!n) continue;
    const tav::Vector3 p = n->WorldPosition();
    // Appends to the text of earlier runs; a node at (-2.3, -1.725) adds new
    // Vector2(-2.3F,-1.725F), with the trailing comma.
    vectorPositionString += "new Vector2";
    vectorPositionString += "(";
    vectorPositionString += tav::FormatG7(p.x);
    vectorPositionString += "F,";
    vectorPositionString += tav::FormatG7(p.y);
    vectorPositionString += "F)";
    vectorPositionString += ",";
  }
  GetPlatform().log.Info("String =>", vectorPositionString);
}

void BoardGread::ClickDrowBorad() { GetPlatform().loop.Start(this, DrowBoard()); }

void BoardGread::ClickMoveToken() { GetPlatform().loop.Start(this, MoveOutTokenFromNest()); }

// A coroutine that reads members again after each wait, so the component must outlive it. It
// shares count with GenarateGreed.
tav::Sequence BoardGread::DrowBoard() {
  for (int i = 0; i <= 80; ++i) {
    ++count;
    const tav::Vector2 pt = vectorePathPositionBoard[static_cast<size_t>(i)];
    if (Node* box = NewBox(pt.x, pt.y, "s_" + std::to_string(count))) {
      if (auto* sprite = box->GetComponent<tav::Sprite>()) {
        tav::Color c = GetPlatform().random.ColorHSV(0.f, 1.f, 1.f, 1.f, 0.5f, 1.f);
        c.a = 1.f;
        sprite->color = c;
      }
    }
    co_await tav::Wait(0.1);
  }
}

tav::Sequence BoardGread::MoveOutTokenFromNest() {
  for (int i = 0; i <= 80; ++i) {
    const tav::Vector2 pt = vectorePathPositionBoard[static_cast<size_t>(i)];
    // The tween lasts as long as the wait below, so one leg ends as the next is due. The target is
    // a local position while boxes are placed in world space; the two agree only if the token's
    // parent has no offset.
    if (token) GetPlatform().loop.TweenTo(token, tav::TweenKind::LocalPosition, tav::Vector3(pt.x, pt.y, 0), 0.5, tav::Ease::Linear);
    co_await tav::Wait(0.5);
  }
}
