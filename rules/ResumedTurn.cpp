// A saved match put back on the board at the start of its turn: the state written into the fields
// and records as an operation's changes are, every token shown where it stands (nest, square, wall
// or pair side by side, goal), the walls' markers and the finished sides' pictures, and the turn
// begun again as the turn check leaves it: the side's dice shown, a computer's roll a second later.
#include <algorithm>

#include "board/GlobalPositions.h"
#include "board/PlayerController.h"
#include "board/TokenController.h"
#include "platform/Platform.h"
#include "rules/GamePlayManager.h"

void GamePlayManager::ResumeTurn(const core::Match& saved) {
  if (saved.sideCount != SideCount() || saved.TURN_INDEX < 0 || saved.TURN_INDEX >= SideCount()) return;
  GetPlatform().loop.StopAll(this);
  WriteBack(Snap(), saved);
  last_ = Snap();

  for (int32_t i = 0; i < SideCount(); ++i) {
    PlayerController* pc = Side(i);
    if (!pc) continue;
    for (int32_t t = 0; t < 4; ++t) {
      TokenController* tc = Token(i, t);
      tav::Node* n = TokenNode(i, t);
      if (!tc || !n) continue;
      tc->node->localPosition = {0, 0, 0};
      const int32_t l = tc->tokenLocalIndex;
      if (l < 0) {
        const tav::Vector2 p = pc->playerTokenNestPosition[static_cast<size_t>(t)];
        n->localPosition = {p.x, p.y, 0};
        TokenScaleManagedOnKillTime(i, t);
        continue;
      }
      const tav::Vector2 p = GlobalPositions::globalPositionsList[static_cast<size_t>(tc->tokenGlobalIndex)];
      n->localPosition = {p.x, p.y, 0};
      if (l == LAST_TOKEN_HOME_POSITION) {
        const tav::Vector2 off = pc->playerTokenLastPosition[static_cast<size_t>(t)];
        tc->node->localScale = {0.25f, 0.25f, 0};
        tc->node->localPosition = {off.x, off.y, 0};
      } else {
        TokenScaleMangedToOutOfNest(i, t);
      }
    }
    // Two of the side's tokens on one square: a wall on the circuit, a pair in the home lane.
    for (int32_t a = 0; a < 4; ++a)
      for (int32_t b = a + 1; b < 4; ++b) {
        const TokenController* ta = Token(i, a);
        const TokenController* tb = Token(i, b);
        if (!ta || !tb || ta->tokenLocalIndex != tb->tokenLocalIndex) continue;
        const int32_t g = ta->tokenGlobalIndex;
        const bool listed = std::find(wallPositionList.begin(), wallPositionList.end(), g) != wallPositionList.end() ||
                            std::find(NotWallToken.begin(), NotWallToken.end(), g) != NotWallToken.end();
        if (listed) SetTokenPositionInSamePosition(g, i, {a, b});
      }
    PlayerTurnDiceFalse(i);
    if (pc->isWin) {
      if (tav::Node* win = WinImage(i)) win->SetActive(true);
      if (tav::TapArea* tap = DiceTap(i)) tap->enabled = false;
      if (tav::Node* arrow = Arrow(i)) arrow->SetActive(false);
    }
  }
  for (int32_t g : wallPositionList) WallHighlighterOn(g);
  LayerResetOnAllToken();

  DiceColliderTrue(TURN_INDEX);
  if (IsCpuSide(TURN_INDEX)) {
    DiceColliderFalse();
    if (turnInvokCall_) GetPlatform().loop.Cancel(turnInvokCall_);
    turnInvokCall_ = GetPlatform().loop.Delay(TurnWait(1.0), [this] { TurnInvok(); }, this);
  }
}
