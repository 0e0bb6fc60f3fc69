// The board grid generator: box numbering shared by both generators, the stored path against the
// grid it came from, the converter's text, and the timed drawing and walking.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "tools/DevGridScene.h"

namespace {

struct GridFixture : ::testing::Test {
  tav::CaptureSink log;
  tav::Platform platform{[this] {
    tav::PlatformOptions o;
    o.logSink = &log;
    return o;
  }()};
  tav::Scene scene{platform};
  DevGridNodes nodes = BuildDevGridScene(scene);
  BoardGread& grid = *nodes.grid;
  void SetUp() override { scene.Start(); }
  tav::Node* Box(int i) const { return nodes.boardParent->Child(i); }
};

}  // namespace

TEST_F(GridFixture, TwoGridsMakeNumberedBoxesInRowOrderAndAgreeWithTheStoredPath) {
  grid.GenarateGreed();
  grid.GenarateGreed();
  ASSERT_EQ(nodes.boardParent->ChildCount(), 162);
  EXPECT_EQ(grid.count, 162);
  EXPECT_EQ(Box(0)->name, "S_1");
  EXPECT_EQ(Box(80)->name, "S_81");
  EXPECT_EQ(Box(81)->name, "S_82");
  EXPECT_EQ(Box(161)->name, "S_162");
  for (int i = 0; i < 162; ++i) ASSERT_TRUE(Box(i)->ActiveInHierarchy());
  // Repeated addition leaves the middle column and row just off zero, as the stored path has them.
  EXPECT_EQ(tav::FormatG7(Box(4)->WorldPosition().x), "-0.008000016");
  EXPECT_EQ(tav::FormatG7(Box(36)->WorldPosition().y), "1.192093E-07");
  // Path point i is the grid box of row i/9 in serpentine order, to the converter's seven digits.
  for (int i = 0; i < 81; ++i) {
    const int row = i / 9, col = row % 2 == 0 ? i % 9 : 8 - i % 9;
    const tav::Vector3 box = Box(row * 9 + col)->WorldPosition();
    const tav::Vector2 pt = grid.vectorePathPositionBoard[static_cast<size_t>(i)];
    ASSERT_EQ(tav::FormatG7(box.x), tav::FormatG7(pt.x)) << "point " << i;
    ASSERT_EQ(tav::FormatG7(box.y), tav::FormatG7(pt.y)) << "point " << i;
  }
}

TEST_F(GridFixture, DrawnPathContinuesTheNumberingOneBoxATenthOfASecond) {
  grid.GenarateGreed();
  grid.ClickDrowBorad();
  ASSERT_EQ(nodes.boardParent->ChildCount(), 82);
  EXPECT_EQ(Box(81)->name, "s_82");
  EXPECT_EQ(Box(81)->WorldPosition(), tav::Vector3(-2.3f, -2.3f, 0));
  platform.loop.Advance(0.35);
  EXPECT_EQ(nodes.boardParent->ChildCount(), 85);
  platform.loop.Advance(10);
  ASSERT_EQ(nodes.boardParent->ChildCount(), 162);
  EXPECT_EQ(Box(161)->name, "s_162");
  EXPECT_EQ(Box(161)->WorldPosition(), tav::Vector3(2.284f, 2.3f, 0));
  EXPECT_EQ(Box(90)->WorldPosition().x, 2.284f);  // the second row runs back from the right
  for (int i = 81; i < 162; ++i) {
    const tav::Color c = Box(i)->GetComponent<tav::Sprite>()->color;
    ASSERT_EQ(c.a, 1.f);
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    ASSERT_GE(hi, 0.5f - 1e-4f);  // brightness 0.5..1
    ASSERT_NEAR(lo, 0.f, 1e-4f);  // full saturation
  }
}

TEST_F(GridFixture, ConverterAccumulatesAndLogsEverythingSoFar) {
  std::vector<tav::Node*> picked = grid.globalPosition2;
  grid.globalPosition2.clear();
  grid.ConvartString();
  EXPECT_TRUE(log.Contains("String =>"));

  grid.globalPosition2 = {picked[0], picked[4]};
  const std::string once = "new Vector2(-2.3F,-2.3F),new Vector2(-0.008000016F,-2.3F),";
  grid.ConvartString();
  EXPECT_TRUE(log.Contains("String =>" + once));
  grid.DebugPosition();
  EXPECT_TRUE(log.Contains("String =>" + once + once));
  EXPECT_EQ(grid.vectorPositionString, once + once);
}

TEST_F(GridFixture, TokenGlidesThroughAllPointsInFortySeconds) {
  grid.ClickMoveToken();
  platform.loop.Advance(0.25);
  const tav::Vector3 mid = nodes.token->localPosition;
  EXPECT_EQ(mid, tav::Vector3(-2.3f, -2.3f, 0));  // it starts on point 0, so the first glide stays put
  platform.loop.Advance(0.75);  // the second glide ends on point 1 at one second
  EXPECT_EQ(nodes.token->localPosition, tav::Vector3(-1.727f, -2.3f, 0));
  platform.loop.Advance(39.5);
  EXPECT_EQ(nodes.token->localPosition, tav::Vector3(2.284f, 2.3f, 0)) << "all 81 points in 40.5 s";
  platform.loop.Advance(1.0);
  EXPECT_EQ(nodes.token->localPosition, tav::Vector3(2.284f, 2.3f, 0));
  EXPECT_FALSE(platform.loop.HasEvents());
}
