// The address check every opener goes through, and the headless opener's record of it.
#include <gtest/gtest.h>

#include "platform/Services.h"

using namespace tav;

// Runs one table of addresses through both IsOpenableAddress and the headless app's OpenAddress,
// so that the opener and the check cannot drift apart, then counts what the opener recorded.
TEST(OpenAddress, OnlyWebAndMailAddressesWithoutControlsOrSpaces) {
  struct Case {
    std::string address;
    bool openable;
  };
  const Case cases[] = {
      {"https://play.google.com/store/apps/details?id=com.tavolani.game", true},
      {"http://example.test", true},
      {"HTTPS://EXAMPLE.TEST/", true},
      {"mailto:someone@example.test?subject=Hi", true},
      {"https://", false},
      {"mailto:", false},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.test", false},
      {"example.test", false},
      {"https://a b.test", false},
      {"https://a.test/\n", false},
      {"https://a.test/\x7f", false},
      {"", false},
      {"https://" + std::string(3000, 'a'), false},
  };
  HeadlessApp app;
  for (const Case& c : cases) {
    EXPECT_EQ(IsOpenableAddress(c.address), c.openable) << c.address;
    EXPECT_EQ(app.OpenAddress(c.address), c.openable) << c.address;
  }
  // One app serves the whole loop, so its lists add up: four of the fifteen rows open and eleven
  // are refused. A new row that opens changes both fours.
  EXPECT_EQ(app.opened.size(), 4u);
  EXPECT_EQ(app.refused.size(), std::size(cases) - 4);
}
