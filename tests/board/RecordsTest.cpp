// The side record's name and the movable-token record, which need no rules engine to check.
#include <gtest/gtest.h>

#include "board/MovebleToken.h"
#include "board/PlayerController.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

using tav::Node;
using tav::TextLabel;

// Builds just enough of a scene for a side: a profile with its arrow, text and win image. The
// profile is assigned before the scene starts.
TEST(PlayerControllerName, EmptyNameFallsBackToThePlaceholderOnTheProfile) {
  tav::Platform platform;
  tav::Scene scene(platform);
  Node* side = scene.Root()->AddChild("Player_1");
  Node* profile = scene.Root()->AddChild("Profile_1");
  profile->AddChild("Arrow_Turn_Indicator");
  auto* label = profile->AddChild("Text")->AddComponent<TextLabel>();
  profile->AddChild("Win_Image");
  auto* pc = side->AddComponent<PlayerController>();
  pc->myProfile = profile;
  scene.Start();
  EXPECT_TRUE(pc->playerTokenList.empty());
  EXPECT_FALSE(pc->isWin);

  struct Case {
    std::string name, placeholder, shown;
  };
  // A given name wins, an empty one gives way to the placeholder, and two empty ones leave an
  // empty name.
  const Case cases[] = {
      {"", "Player 2", "Player 2"},
      {"Ana", "Player 2", "Ana"},
      {"Zoë", "", "Zoë"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Reset each time, so that a label SetName did not write cannot pass with the previous text,
    // nor in the last case by being empty already.
    label->text = "stale";
    pc->SetName(c.name, c.placeholder);
    EXPECT_EQ(pc->playerName, c.shown) << "name '" << c.name << "'";
    EXPECT_EQ(label->text, c.shown) << "name '" << c.name << "'";
  }

  PlayerController bare;  // no profile yet: the name is still kept
  bare.SetName("", "Player 1");
  EXPECT_EQ(bare.playerName, "Player 1");
}

TEST(MovebleTokenRecord, KeepsItsOwnCopyOfTheValues) {
  std::vector<int32_t> values{5, 3};
  MovebleToken withValues(2, values);
  // The source is changed after construction. A record that referred to it would now read 1, 3, 20
  // rather than 5, 3.
  values.push_back(20);
  values[0] = 1;
  EXPECT_EQ(withValues.id, 2);
  EXPECT_EQ(withValues.MovebleDiceList, (std::vector<int32_t>{5, 3}));

  MovebleToken copy = withValues;  // records handed on are values too
  copy.MovebleDiceList.push_back(10);
  EXPECT_EQ(withValues.MovebleDiceList.size(), 2u);

  // Without arguments the id is 0, and both short forms start with no dice values.
  const MovebleToken none, idOnly(3);
  EXPECT_EQ(none.id, 0);
  EXPECT_TRUE(none.MovebleDiceList.empty());
  EXPECT_EQ(idOnly.id, 3);
  EXPECT_TRUE(idOnly.MovebleDiceList.empty());
}
