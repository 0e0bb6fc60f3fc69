// What every front end shares: the key table (the back key, editing a name, keyboard play) and the
// letterbox that places the reference screen in an output and maps pointer positions back.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Keys.h"
#include "platform/Letterbox.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"

using namespace tav;

TEST(KeyTable, EachKeyDoesWhatItDoesOnEveryFrontEnd) {
  struct Case {
    KeyName key;
    bool shift, typing;
    bool back;                          // the platform back key is pressed
    std::vector<PlayKey> play;          // what keyboard play hears
    const char* text;                   // the input's text afterwards
  };
  const Case cases[] = {
      {KeyName::Escape, false, true, false, {PlayKey::EndTyping}, "Ann"},  // ends the typing first
      {KeyName::Escape, false, false, true, {}, "Ann"},
      {KeyName::SystemBack, false, true, false, {PlayKey::EndTyping}, "Ann"},
      {KeyName::SystemBack, false, false, true, {}, "Ann"},
      {KeyName::Backspace, false, true, false, {}, "An"},  // deletes while a name is typed
      {KeyName::Backspace, false, false, true, {}, "Ann"},
      {KeyName::Space, false, false, false, {PlayKey::Space}, "Ann"},
      {KeyName::Space, false, true, false, {}, "Ann"},  // a space of the name, not a roll
      {KeyName::Tab, false, false, false, {PlayKey::Tab}, "Ann"},
      {KeyName::Tab, true, false, false, {PlayKey::ShiftTab}, "Ann"},
      {KeyName::Enter, false, false, false, {PlayKey::Enter}, "Ann"},
      {KeyName::Other, false, false, false, {}, "Ann"},
  };
  for (const Case& c : cases) {
    Platform platform;
    Scene scene(platform);
    auto* input = scene.Root()->AddChild("Name")->AddComponent<TextInput>();
    input->SetText("Ann");
    if (c.typing) scene.Focus(input);
    std::vector<PlayKey> heard;
    HandleKeyPress(c.key, c.shift, scene, platform.input, [&](PlayKey k) {
      heard.push_back(k);
      return true;
    });
    const int i = static_cast<int>(&c - cases);
    EXPECT_EQ(platform.input.BackKeyDown(), c.back) << "case " << i;
    EXPECT_EQ(heard, c.play) << "case " << i;
    EXPECT_EQ(input->text, c.text) << "case " << i;
  }
  // Escape while typing, with no keyboard play to take it: the typing ends, nothing goes back.
  Platform platform;
  Scene scene(platform);
  auto* input = scene.Root()->AddChild("Name")->AddComponent<TextInput>();
  scene.Focus(input);
  HandleKeyPress(KeyName::Escape, false, scene, platform.input, nullptr);
  EXPECT_EQ(scene.FocusedInput(), nullptr);
  EXPECT_FALSE(platform.input.BackKeyDown());
  HandleKeyPress(KeyName::Escape, false, scene, platform.input, nullptr);
  EXPECT_TRUE(platform.input.BackKeyDown()) << "the second press is the back key";
}

TEST(Letterbox, TheScreenFitsWholeCentredAndPointsMapBackAtAnyPixelRatio) {
  // A phone in portrait (390 x 844 CSS pixels at three device pixels each): bars above and below.
  const Letterbox phone = FitReference(1170, 2532);
  EXPECT_FLOAT_EQ(phone.scale, 1170 / 480.f);
  EXPECT_EQ(phone.offsetX, 0);
  EXPECT_GT(phone.offsetY, 0);
  EXPECT_EQ(ReferenceAreaPixels(phone).width, 1170);
  // A wide window: bars left and right.
  const Letterbox wide = FitReference(1280, 800);
  EXPECT_GT(wide.offsetX, 0);
  EXPECT_EQ(wide.offsetY, 0);
  EXPECT_EQ(ReferenceAreaPixels(wide).height, 800);

  for (const Letterbox& b : {phone, wide}) {
    const float ww = b.outW / 3.f, wh = b.outH / 3.f;  // window units of a ratio of three
    for (Vector2 ref : {Vector2{0, 0}, Vector2{240, 427}, Vector2{480, 854}, Vector2{13.5f, 700}}) {
      const Vector2 w = ReferenceToWindow(b, ref, ww, wh);
      const Vector2 back = WindowToReference(b, w.x, w.y, ww, wh);
      EXPECT_NEAR(back.x, ref.x, 1e-3);
      EXPECT_NEAR(back.y, ref.y, 1e-3);
      EXPECT_TRUE(OnReferenceScreen(back));
    }
  }
  EXPECT_FALSE(OnReferenceScreen(WindowToReference(wide, 5, 400, 1280, 800))) << "on the bar";
  EXPECT_FALSE(OnReferenceScreen(WindowToReference(FitReference(0, 0), 1, 1, 0, 0))) << "a window with no area";

  // A game with a landscape screen: the wide window shows one of its own shape, with no bars, and
  // the portrait phone keeps the letterboxed reference.
  ScreenShapes shapes;
  shapes.landscape = {1000, 560};
  const Letterbox land = FitReference(1280, 800, shapes);
  EXPECT_EQ(land.offsetX, 0);
  EXPECT_EQ(land.offsetY, 0);
  EXPECT_FLOAT_EQ(land.screen.x, 1000);  // the minimum's width; taller, as the window is
  EXPECT_NEAR(land.screen.x / land.screen.y, 1280 / 800.f, 1e-4);
  EXPECT_EQ(ReferenceAreaPixels(land).width, 1280);
  EXPECT_EQ(ReferenceAreaPixels(land).height, 800);
  const Vector2 corner = WindowToReference(land, 1279, 799, 1280, 800);
  EXPECT_TRUE(OnReferenceScreen(corner, land.screen)) << "the whole window is the screen";
  EXPECT_FALSE(OnReferenceScreen(corner)) << "beyond the portrait reference";
  EXPECT_EQ(FitReference(1170, 2532, shapes).screen, (Vector2{480, 854}));
}
