// Consent and the house interstitial: asked once, ads only after agreement, shown at a match start
// only when loaded, reloaded after every show attempt and close, nothing more after a failed first
// load; unit identifiers and banner operations.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BuildSettings.h"
#include "platform/Presentation.h"
#include "services/AdManager.h"
#include "services/ServiceNodes.h"
#include "tests/services/ServiceFixture.h"

namespace {

// These lines are counted as well as searched for: the count of kLoading is the number of loads
// started, that of kLoaded the number that succeeded.
constexpr const char* kLoading = "Loading the interstitial ad.";
constexpr const char* kLoaded = "Interstitial ad loaded with response : house interstitial";
constexpr const char* kNotReady = "Interstitial ad is not ready yet.";

// Builds the game without starting it, so that tweak can set flags on the AdManager before
// app->Start() begins the consent update. Two calls with the same settingsPath act as two runs of
// one installation: the second starts with the answer the first stored.
std::unique_ptr<HeadlessGame> AdGame(const std::string& settingsPath = {},
                                     std::function<void(AdManager&)> tweak = {}) {
  HeadlessOptions o;
  o.start = false;
  o.settingsPath = settingsPath;
  auto g = std::make_unique<HeadlessGame>(o);
  if (tweak) tweak(*g->Find("Managers")->GetComponent<AdManager>());
  g->app->Start();
  g->Advance(0);  // the consent service answers
  return g;
}

// Looks the card up through UiManager::instance, so a game must have been built first. The node is
// returned while the card is hidden too, which lets tests check that it is inactive.
tav::Node* Consent() { return UiManager::instance->main_Menu->FindChild(kConsentPanelName); }

// Needs the consent card to be open. When it returns, one load has been started and finished, so
// later counts of kLoading begin from 1. A failed ASSERT here leaves this helper but not the
// calling test.
void Agree(HeadlessGame& g) {
  ASSERT_TRUE(Consent()->ActiveInHierarchy());
  ASSERT_TRUE(g.Tap(Consent()->Find("BG/Agree")));
  g.Advance(0.2);  // initialisation and the first load
}

// Opens the versus-computer screen and presses Start, as a person does.
void StartMatch(HeadlessGame& g) {
  // No time passes after the second tap, so callers see the state right at the match start: the ad
  // is up, and the load started by showing it has not finished yet.
  ASSERT_TRUE(g.Tap("UI_Canvas/Main_Menu/Computer_Button"));
  g.Advance(0.5);
  ASSERT_TRUE(g.Tap("UI_Canvas/Computer_Selection/BG/Start_Button"));
}

// Gives each test its own directory for settings, named after the test, so a stored consent answer
// cannot reach another test.
class Ads : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tav_ads_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run may have left, since an old answer in the settings would keep
    // the consent card from appearing.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    // The handlers belong to the class rather than to one game, so they are cleared before the
    // next test builds its own.
    PluginWrapper::ClearInternetStatusChanged();
  }
  std::string Settings() const { return (dir_ / "settings").string(); }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(Ads, ConsentIsAskedOnceAndTheInterstitialCycles) {
  {
    // Each block is one run of the game: the pointer ends the run at the closing brace, before the
    // next block opens the same settings. This run leaves the card unanswered, so the next one
    // must ask again.
    auto g = AdGame(Settings());
    EXPECT_TRUE(g->log.Contains("ConsentInformation.ConsentStatus => Required"));
    // Before any answer there is no ad, and a match starts normally.
    StartMatch(*g);
    EXPECT_TRUE(g->log.Contains(kNotReady));
    // Without consent, the show attempt at the match start reports that no ad is ready and starts
    // no load either.
    EXPECT_EQ(g->log.Count(kLoading), 0);
    EXPECT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  }
  {
    auto g = AdGame(Settings());
    Agree(*g);
    // Agreement is stored as 1 and refusal as 0. The default of -1 differs from both, so a missing
    // entry fails the check.
    EXPECT_EQ(g->platform->Settings().GetInt(AdManager::PREF_AD_CONSENT, -1), 1);
    EXPECT_FALSE(Consent()->ActiveInHierarchy());
    for (const char* line : {"LoadAndShowConsentFormIfRequired", "CanRequestAds", "Initialization complete",
                             "Into RequestInterstitial", kLoaded})
      EXPECT_TRUE(g->log.Contains(line)) << line;

    tav::Node* panel = g->Find(kInterstitialPanelPath);
    StartMatch(*g);
    EXPECT_TRUE(panel->ActiveInHierarchy());
    EXPECT_TRUE(g->log.Contains("Showing interstitial ad."));
    EXPECT_TRUE(g->log.Contains("Interstitial ad full screen content opened."));
    EXPECT_EQ(g->log.Count(kLoading), 2);  // the show attempt started the next load
    // The ad covers the match until it is closed.
    tav::Node* settingButton = UiManager::instance->gamePlay->Find("Game_Play_Canvas/SettingButton");
    ASSERT_NE(settingButton, nullptr);
    // Tap returns false because the ad lies over the button. The same tap succeeds at the end of
    // the block, once the ad is closed.
    EXPECT_FALSE(g->Tap(settingButton));
    g->Advance(0.2);
    // The replacement finishes loading while the first ad is still on screen.
    EXPECT_EQ(g->log.Count(kLoaded), 2);
    ASSERT_TRUE(g->Tap(panel->Find("BG/Close")));
    EXPECT_FALSE(panel->ActiveInHierarchy());
    EXPECT_TRUE(g->log.Contains("Interstitial ad full screen content closed."));
    // One load after consent, one at the show attempt and one at the close make three.
    EXPECT_EQ(g->log.Count(kLoading), 3);
    EXPECT_TRUE(g->Tap(settingButton));
  }
  {
    // The answer is kept: no card, ads at once.
    auto g = AdGame(Settings());
    EXPECT_TRUE(g->log.Contains("ConsentInformation.ConsentStatus => Obtained"));
    EXPECT_FALSE(Consent()->ActiveInHierarchy());
    g->Advance(0.2);
    EXPECT_TRUE(g->log.Contains(kLoaded));
  }
}

TEST_F(Ads, TheConsentCardSaysWhenPromotionsReallyAppear) {
  auto g = AdGame();
  // The card's wording is checked first, then the rest of the test plays out both promised
  // moments, the start of a match and the leaving of it.
  const std::string words = Consent()->Find("BG/Text")->GetComponent<tav::TextLabel>()->text;
  EXPECT_NE(words.find("when a match starts"), std::string::npos) << words;
  EXPECT_NE(words.find("when you leave"), std::string::npos) << words;
  EXPECT_EQ(words.find("between matches"), std::string::npos) << words;
  Agree(*g);
  tav::Node* panel = g->Find(kInterstitialPanelPath);
  // As a match starts: over the match screen, before the first roll.
  StartMatch(*g);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  for (const auto& played : g->Audio().played) EXPECT_NE(played.clip, "dice_throw") << "no side has rolled yet";
  ASSERT_TRUE(g->Tap(panel->Find("BG/Close")));
  // Lets a fresh ad finish loading. An ad that has been shown is not shown again, so without this
  // wait leaving the match would have nothing to show.
  g->Advance(0.2);
  // And as the match is left.
  UiManager::instance->BackToLobbyPanel();
  g->Advance(0.5);
  ASSERT_TRUE(g->Tap(UiManager::instance->askForConfirmation->Find("BG/Yes_Button")));
  EXPECT_TRUE(UiManager::instance->main_Menu->ActiveInHierarchy());
  EXPECT_TRUE(panel->ActiveInHierarchy());
  // One ad at the start and one on leaving, with no further one in between.
  EXPECT_EQ(g->log.Count("Showing interstitial ad."), 2);
}

TEST_F(Ads, TheBackKeyClosesTheAdBeforeAnythingElse) {
  auto g = AdGame();
  Agree(*g);
  StartMatch(*g);
  tav::Node* panel = g->Find(kInterstitialPanelPath);
  ASSERT_TRUE(panel->ActiveInHierarchy());
  // The first press goes to the ad alone: the leave confirmation of the match below must stay
  // closed.
  g->Back();
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_TRUE(g->log.Contains("Interstitial ad full screen content closed."));
  EXPECT_FALSE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
  g->Back();  // now the match's own back: the leave confirmation
  EXPECT_TRUE(UiManager::instance->askForConfirmation->ActiveInHierarchy());
}

TEST_F(Ads, AShownAdIsNotShownAgainButEachAttemptLoads) {
  auto g = AdGame();
  Agree(*g);
  AdManager::instance->ShowInterstitial();
  AdManager::instance->ShowInterstitial();  // before the next load completes: same, shown ad
  EXPECT_EQ(g->log.Count("Showing interstitial ad."), 1);
  // One load from Agree and one from each of the two attempts. The second attempt finds an ad that
  // was already shown, so it neither shows it again nor reports that none is ready.
  EXPECT_EQ(g->log.Count(kLoading), 3);
  EXPECT_FALSE(g->log.Contains(kNotReady));
}

TEST_F(Ads, AFailedFirstLoadMeansNoAdsForTheRun) {
  // The flag has to be set before the start, so that the very first load already fails.
  auto g = AdGame({}, [](AdManager& a) { a.failAdLoads = true; });
  Agree(*g);
  EXPECT_TRUE(g->log.Contains("interstitial ad failed to load an ad with error : No fill."));
  AdManager::instance->ShowInterstitial();
  AdManager::instance->ShowInterstitial();
  g->Advance(1);
  EXPECT_EQ(g->log.Count(kNotReady), 2);
  // With no ad ever loaded, a show attempt ends at the not-ready line and does not start another
  // load, so the count stays at 1 after two attempts.
  EXPECT_EQ(g->log.Count(kLoading), 1);
}

TEST_F(Ads, AFailedLaterLoadKeepsThePreviousAd) {
  auto g = AdGame();
  Agree(*g);
  auto first = AdManager::instance->_interstitialAd;
  // Failure is switched on after the first load has succeeded, so it hits the load started by the
  // show attempt.
  AdManager::instance->failAdLoads = true;
  AdManager::instance->ShowInterstitial();
  g->Advance(0.2);
  // The held ad is replaced only by a successful load; a failed one leaves the same object in
  // place.
  EXPECT_EQ(AdManager::instance->_interstitialAd, first);
  EXPECT_EQ(g->log.Count("interstitial ad failed to load an ad with error : No fill."), 1);
}

TEST_F(Ads, NoConsentNoAds) {
  {
    // When the consent update fails the card does not open, so nobody can agree and no ad is
    // loaded, yet the match must still start.
    auto g = AdGame({}, [](AdManager& a) { a.failConsentUpdate = true; });
    EXPECT_TRUE(g->log.Contains("consentError => ConsentInfoUpdateError: Consent information could not be updated."));
    EXPECT_TRUE(g->log.Contains("consentError.Message => Consent information could not be updated."));
    EXPECT_FALSE(Consent()->ActiveInHierarchy());
    StartMatch(*g);
    EXPECT_TRUE(g->log.Contains(kNotReady));
    EXPECT_TRUE(UiManager::instance->gamePlay->ActiveInHierarchy());
  }
  {
    auto g = AdGame(Settings());
    ASSERT_TRUE(g->Tap(Consent()->Find("BG/Decline")));
    g->Advance(1);
    EXPECT_EQ(g->platform->Settings().GetInt(AdManager::PREF_AD_CONSENT, -1), 0);
    EXPECT_TRUE(g->log.Contains("LoadAndShowConsentFormIfRequired"));
    // Refusing ends the sequence after the form: the step that asks whether ads may be requested
    // is not reached.
    EXPECT_FALSE(g->log.Contains("CanRequestAds"));
    EXPECT_EQ(g->log.Count(kLoading), 0);
  }
  {
    auto g = AdGame(Settings());  // declined before: not asked again, still no ads
    g->Advance(1);
    EXPECT_FALSE(Consent()->ActiveInHierarchy());
    EXPECT_EQ(g->log.Count(kLoading), 0);
  }
}

// Each platform has one pair of identifiers for debug builds and another for release builds; the
// desktop has none.
TEST_F(Ads, UnitIdentifiersByPlatformAndBuild) {
  struct Case {
    tav::PlatformKind kind;
    bool debug;
    std::string banner, interstitial;
  } cases[] = {
      {tav::PlatformKind::Android, true, tav::build::kAdAndroidTestBanner, tav::build::kAdAndroidTestInterstitial},
      {tav::PlatformKind::Android, false, tav::build::kAdAndroidBanner, tav::build::kAdAndroidInterstitial},
      {tav::PlatformKind::IPhone, true, tav::build::kAdIosTestBanner, tav::build::kAdIosTestInterstitial},
      {tav::PlatformKind::IPhone, false, tav::build::kAdIosBanner, tav::build::kAdIosInterstitial},
      {tav::PlatformKind::Desktop, true, "", ""},
  };
  for (const auto& c : cases) {
    HeadlessOptions o;
    o.start = false;
    HeadlessGame g(o);
    // Platform and build kind are set before Start, because the identifiers are chosen while the
    // game starts.
    g.AppServices().kind = c.kind;
    g.AppServices().debugBuild = c.debug;
    g.app->Start();
    EXPECT_EQ(AdManager::instance->adUnitIdBanner, c.banner);
    EXPECT_EQ(AdManager::instance->adUnitIdInterstitial, c.interstitial);
    EXPECT_EQ(g.Device().TargetFrameRate(), 60);
  }
  // Keeps the comparison above from passing merely because both sides are empty.
  EXPECT_FALSE(std::string(tav::build::kAdAndroidTestBanner).empty());
}

TEST_F(Ads, BannerOperations) {
  auto g = AdGame();
  tav::Node* strip = g->Find(kBannerViewPath);
  AdManager::instance->ShowBanner();  // no banner: nothing
  EXPECT_FALSE(strip->ActiveInHierarchy());
  // Creates the view itself when there is none; the strip becomes visible once the load has
  // finished.
  AdManager::instance->LoadBannerAd();
  EXPECT_TRUE(g->log.Contains("Creating banner view"));
  EXPECT_TRUE(g->log.Contains("Loading banner ad."));
  g->Advance(0.2);
  EXPECT_TRUE(g->log.Contains("Banner view loaded an ad with response : house banner"));
  EXPECT_TRUE(g->log.Contains("Banner view recorded an impression."));
  EXPECT_TRUE(strip->ActiveInHierarchy());
  AdManager::instance->HideBanner();
  EXPECT_FALSE(strip->ActiveInHierarchy());
  AdManager::instance->ShowBanner();
  ASSERT_TRUE(g->Tap(strip));
  EXPECT_TRUE(g->log.Contains("Banner view was clicked."));
  AdManager::instance->CreateBannerView();  // replaces the banner
  EXPECT_TRUE(g->log.Contains("Destroying banner view."));
  // The new view has loaded nothing yet, so the strip is hidden again.
  EXPECT_FALSE(strip->ActiveInHierarchy());
  AdManager::instance->DestroyBannerView();
  EXPECT_EQ(AdManager::instance->_bannerView, nullptr);
  // The first line came from CreateBannerView, which destroys the old view before making its own,
  // the second from the explicit call.
  EXPECT_EQ(g->log.Count("Destroying banner view."), 2);
}
