// Scaling the board's holder to the screen's aspect ratio.
#include <cmath>

#include "ShellFixture.h"
#include "shell/ScreenAdaption.h"

// Each case runs a fresh headless game at one screen size and reads the holder's scale and the log
// once a match has shown the board.
TEST(ScreenAdaption, ScalesNarrowScreensAndKeepsWiderOnesAtOne) {
  struct Case {
    int w, h;
    float scale;
    const char* logged;
  };
  // The scale is w/h over 480/854, capped at 1: 1080/2340 gives 0.8212, while 1536/2048 gives
  // 1.3344, logged uncapped.
  const Case cases[] = {
      {1080, 2340, 0.8211538f, "Scale X =>0.8211538"},
      {1536, 2048, 1.f, "Scale X =>1.334375"},
      {720, 1280, 1.f, "Scale X =>1.000781"},
      {480, 854, 1.f, "RATIO =>0.5620609"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    HeadlessOptions o;
    o.screen = {c.w, c.h};
    ShellGame g(o);
    tav::Node* holder = g.Ctx().boardParent;
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->GetComponent<ScreenAdaption>(), nullptr);
    g.StartLocalMatch();  // the board is first shown with the match
    EXPECT_NEAR(holder->localScale.x, c.scale, 1e-5);
    EXPECT_FLOAT_EQ(holder->localScale.y, holder->localScale.x);
    EXPECT_TRUE(g.log.Contains(c.logged)) << g.log.Texts().front();
  }
}
