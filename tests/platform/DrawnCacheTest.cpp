// The renderers' cache of drawn things: what it lets go and when, what stands in for a growing
// picture, and its count of bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/DrawnCache.h"

namespace tav {
namespace {

// A key made of a letter and a number. Built by appending: `"p" + std::to_string(i)` makes GCC 12 at
// -O3 report a false -Wrestrict inside std::string.
std::string Key(char letter, uint64_t n) {
  std::string k(1, letter);
  k += std::to_string(n);
  return k;
}

struct Entry {
  int id = 0;
  int w = 0, h = 0;
  uint64_t used = 0;
};

struct DrawnCacheTest : ::testing::Test {
  DrawnCache<Entry> cache;
  std::vector<int> released;
  int next = 1;
  auto Release() {
    return [this](Entry& e) { released.push_back(e.id); };
  }
  void Add(const std::string& name, int w, int h, uint64_t frame) {
    cache.Put(PictureKey(name, w, h), name, {next++, w, h, frame}, Release());
  }
};

TEST_F(DrawnCacheTest, KeepRecentLetsTheLeastRecentlyDrawnGoDownToItsLimitsButNeverOneOfThisFrame) {
  // Five 10x10 pictures (400 bytes each) drawn in frames 5, 1, 3, 9 and 9 (this frame).
  const uint64_t frames[] = {5, 1, 3, 9, 9};
  for (int i = 0; i < 5; ++i) Add(Key('p', static_cast<uint64_t>(i)), 10, 10, frames[i]);
  EXPECT_EQ(cache.Bytes(), 2000u);

  cache.KeepRecent(9, 5, 2000, 2, 2000, Release());  // at its limits: nothing goes
  EXPECT_TRUE(released.empty());

  cache.KeepRecent(9, 4, 2000, 2, 2000, Release());  // over the count: down to two
  EXPECT_EQ(released, (std::vector<int>{2, 3, 1}));  // frames 1, 3, 5
  EXPECT_EQ(cache.Size(), 2u);
  EXPECT_EQ(cache.Bytes(), 800u);

  released.clear();
  cache.KeepRecent(9, 0, 0, 0, 0, Release());  // both left were drawn in this frame
  EXPECT_TRUE(released.empty());
  EXPECT_NE(cache.Peek(PictureKey("p3", 10, 10)), nullptr);
}

TEST_F(DrawnCacheTest, KeepRecentHeedsTheByteBudgetAndWhatIsGoneStandsInNoMore) {
  Add("big", 100, 100, 1);  // 40000 bytes
  Add("big", 50, 50, 2);    // 10000 bytes
  Add("small", 10, 10, 3);
  cache.KeepRecent(4, 10, 20000, 10, 20000, Release());
  EXPECT_EQ(released, (std::vector<int>{1}));
  EXPECT_EQ(cache.Bytes(), 10400u);

  // The size gone stands in no more: a growing "big" gets the one left.
  bool standIn = false;
  const void* panel = &standIn;
  EXPECT_EQ(cache.Ask(PictureKey("big", 200, 200), "big", 200, 200, panel, 5, standIn), nullptr);  // first ask
  const Entry* e = cache.Ask(PictureKey("big", 210, 210), "big", 210, 210, panel, 6, standIn);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(standIn);
  EXPECT_EQ(e->id, 2);
  EXPECT_EQ(e->used, 6u);
}

TEST_F(DrawnCacheTest, AskStandsInOnlyForALargePictureThatChangesSize) {
  Add("panel", 300, 300, 1);
  Add("panel", 400, 400, 1);
  int sprite = 0, other = 0;
  struct Case {
    const void* who;
    int w, h;
    bool found, standIn;
  } cases[] = {
      {&sprite, 300, 300, true, false},   // made at that size
      {&sprite, 350, 350, true, true},    // growing: the largest made stands in
      {&sprite, 350, 350, false, false},  // holding still at a new size: to be painted
      {&other, 120, 120, false, false},   // first ask of another
      {&other, 150, 150, false, false},   // growing, but small: painted each size
  };
  for (const Case& c : cases) {
    bool standIn = false;
    const Entry* e = cache.Ask(PictureKey("panel", c.w, c.h), "panel", c.w, c.h, c.who, 2, standIn);
    EXPECT_EQ(e != nullptr, c.found) << c.w;
    EXPECT_EQ(standIn, c.standIn) << c.w;
    if (c.standIn && e) {
      EXPECT_EQ(e->w, 400);
    }
  }
  EXPECT_TRUE(cache.SizeHolds(&sprite, 350, 350));
  EXPECT_FALSE(cache.SizeHolds(&sprite, 300, 300));
  EXPECT_TRUE(cache.SizeHolds(nullptr, 1, 1));  // never asked
}

TEST_F(DrawnCacheTest, PutInPlaceOfAnEntryReleasesItAndCountsItsBytesOnce) {
  Add("p", 10, 10, 1);
  Add("p", 10, 10, 2);
  EXPECT_EQ(released, (std::vector<int>{1}));
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(cache.Bytes(), 400u);
  EXPECT_EQ(cache.Use(PictureKey("p", 10, 10), 7)->used, 7u);
  EXPECT_EQ(cache.Use(PictureKey("p", 20, 20), 7), nullptr);
}

TEST_F(DrawnCacheTest, DropUnusedLetsGoOfWhatWasNotDrawnWithinTheHorizonOncePastTheCount) {
  for (uint64_t f : {10u, 100u, 250u, 260u}) Add(Key('t', f), 1, 1, f);
  cache.DropUnused(300, 100, 4, Release());  // not past the count
  EXPECT_TRUE(released.empty());
  cache.DropUnused(300, 100, 3, Release());
  EXPECT_EQ(cache.Size(), 2u);  // frames 250 and 260 are within 100 of 300
  EXPECT_EQ(released.size(), 2u);
  EXPECT_EQ(cache.Bytes(), 8u);
}

}  // namespace
}  // namespace tav
