// Desktop services and the window mapping: synthesized clips, the mixing source, the address opener's
// refusals and the rate button's toast with no opener, the locale, and taps mapped through the
// letterbox of a resized window.
// Needs the SDL front end; a build without it has nothing here to run.
#ifdef TAV_HAVE_SDL
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "app/art/Painter.h"
#include "app/desktop/DesktopApp.h"
#include "platform/sdl/SdlServices.h"
#include "platform/Presentation.h"
#include "services/ServiceNodes.h"
#include "shell/SoundsManager.h"
#include "shell/UiManager.h"

TEST(Clips, EveryClipIsAudibleDistinctAndEndsQuietlyAnUnknownOneSilent) {
  std::vector<std::vector<int16_t>> clips;
  for (const char* name : kClipNames) {
    const auto pcm = art::SynthesizeClip(name, 48000);
    int peak = 0;
    for (int16_t v : pcm) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 8000) << name;  // louder than -12 dB
    EXPECT_GT(pcm.size(), 48000u / 50) << name;    // at least 20 ms
    EXPECT_LT(pcm.size(), 48000u * 2) << name;     // at most 2 s
    EXPECT_LT(std::abs(pcm.back()), 200) << name;  // no click at the end
    for (const auto& other : clips) EXPECT_NE(other, pcm) << name;
    clips.push_back(pcm);
  }
  for (int16_t v : art::SynthesizeClip("no_such_clip", 48000)) ASSERT_EQ(v, 0);
}

TEST(Audio, OneSourceMixesOneShotsAndStopSilencesAll) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // a device that needs no sound card
  tav::sdl::SdlAudio audio([](const std::string& name, int rate) { return art::SynthesizeClip(name, rate); });
  if (!audio.Open()) GTEST_SKIP() << "no audio device";
  audio.PlayOneShot("dice_throw", 1.f);
  audio.PlayOneShot("button_click", 1.f);
  EXPECT_EQ(audio.Playing(), 2);
  audio.SetVolume(0.f);
  audio.StopAll();
  EXPECT_EQ(audio.Playing(), 0);
  audio.PlayOneShot("token_move", 0.f);
  EXPECT_EQ(audio.Playing(), 1) << "a muted source still plays, silently";
}

TEST(AppServices, OnlyWebAndMailAddressesAreOpenedAndTheLocaleComesFromTheEnvironment) {
  tav::sdl::SdlApp app(nullptr, "1.5");
  app.dryRun = true;
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://x\n-y", "", "xdg-open"})
    EXPECT_FALSE(app.OpenAddress(bad)) << bad;
  EXPECT_TRUE(app.OpenAddress("https://example.org/page?q=1"));
  EXPECT_TRUE(app.OpenAddress("mailto:someone@example.org"));
  EXPECT_EQ(app.opened.size(), 2u);

  const char* lcAll = std::getenv("LC_ALL");
  const std::string saved = lcAll ? lcAll : "";
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(app.Locale(), "de_DE.UTF-8");
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "pt_BR.UTF-8", 1);
  EXPECT_EQ(app.Locale(), "pt_BR.UTF-8");
  if (!saved.empty()) setenv("LC_ALL", saved.c_str(), 1);
}

TEST(AppServices, RateWithNoProgramToOpenAddressesSaysSoInAToast) {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  DesktopApp app(o);
  ASSERT_TRUE(app.Ok()) << app.Error();
  // A machine with no xdg-open: nothing on the search path.
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  setenv("PATH", "/nonexistent-tavolani-path", 1);
  const bool tapped = app.TapButton(UiManager::instance->main_Menu, {"ratus"});
  setenv("PATH", saved.c_str(), 1);
  ASSERT_TRUE(tapped);
  const tav::Node* toast = app.Scene().Find(kToastPath);
  ASSERT_TRUE(toast->ActiveInHierarchy());
  EXPECT_EQ(toast->FindChild("Text")->GetComponent<tav::TextLabel>()->text, UiManager::kRateNotOpened);
}

TEST(Window, TapsMapThroughTheLetterboxOfAWideWindow) {
  DesktopOptions o;
  o.window.offscreen = o.window.software = o.window.hidden = true;
  o.audio = false;
  o.terminalLog = false;
  DesktopApp app(o);
  ASSERT_TRUE(app.Ok()) << app.Error();
  SDL_SetWindowSize(app.Front().Window(), 960, 854);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.Front().Window(), &w, &h);
  if (w != 960) GTEST_SKIP() << "this video driver keeps the window size";
  const tav::Vector2 centre = app.Front().WindowToReference(480, 427);
  EXPECT_NEAR(centre.x, 240, 1);
  EXPECT_NEAR(centre.y, 427, 1);
  EXPECT_LT(app.Front().WindowToReference(100, 427).x, 0) << "the bar left of the screen is outside it";
  EXPECT_EQ(app.Platform().device->GetScreenSize().width, 480) << "the game sees the letterboxed screen";

  // Each size paints the pictures anew; the cache of painted pictures stays bounded all the same.
  size_t most = 0;
  for (int i = 0; i < 6; ++i) {
    SDL_SetWindowSize(app.Front().Window(), 1300 + 90 * i, 2300 + 160 * i);
    app.Front().RenderOnly();
    app.Front().RenderOnly();  // the frame after a resize paints at the new size
    most = std::max(most, app.Front().Painter().PictureBytes());
  }
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(app.Front().Renderer(), &ow, &oh);
  ASSERT_GT(ow, 1500) << "the window grew";
  EXPECT_LE(most, tav::sdl::SdlRenderer::kPictureBudget + static_cast<size_t>(ow) * oh * 4 * 2);
}

#endif  // TAV_HAVE_SDL
