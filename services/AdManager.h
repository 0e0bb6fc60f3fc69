// Consent and advertising: gathers consent, keeps one interstitial loaded and shows it at the
// moments the app asks for one; banner operations for any caller. Consent is asked once on an
// in-app card of the main menu and the answer kept in the settings; interstitials are
// our own full-screen panel, the banner a strip at the bottom.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Node.h"
#include "services/HouseAds.h"

class AdManager : public tav::ComponentOf<AdManager> {
 public:
  static AdManager* instance;
  // Settings key of the consent answer: 1 agreed, 0 declined, absent when never asked.
  static constexpr const char* PREF_AD_CONSENT = "AdConsent";

  std::shared_ptr<HouseBanner> _bannerView;              // the current banner, none when null
  std::shared_ptr<HouseInterstitial> _interstitialAd;    // the most recently loaded interstitial
  std::string adUnitIdBanner;
  std::string adUnitIdInterstitial;

  // Test hooks: the consent update ends with an error; ad loads end with an error; load time.
  bool failConsentUpdate = false;
  bool failAdLoads = false;
  double adLoadSeconds = 0.1;

  AdManager() = default;
  AdManager(const AdManager& o);
  ~AdManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  void ShowInterstitial();
  void RequestInterstitial();
  void RegisterEventHandlers(const std::shared_ptr<HouseInterstitial>& interstitial);
  void OnConsentInfoUpdated(const std::string* error);
  void CreateBannerView();
  void LoadBannerAd();
  void ShowBanner();
  void HideBanner();
  void DestroyBannerView();
  void ListenToAdEvents();

  // The back key closes a house interstitial on screen, as it closes a full-screen ad on a
  // phone; true when there was one (the key is then used up).
  bool CloseShownInterstitial();

  ConsentStatus CurrentConsentStatus() const;
  bool CanRequestAds() const;
  bool PauseAppInBackground() const { return pauseAppInBackground_; }

 private:
  void LoadAndShowConsentFormIfRequired();
  void OnConsentFormDone(const std::string* formError);
  void AnswerConsent(bool agreed);
  void ShowHouseInterstitial(const std::shared_ptr<HouseInterstitial>& ad);
  void CloseHouseInterstitial();
  void UpdateBannerNode();
  tav::Node* ConsentCard() const;

  bool pauseAppInBackground_ = false;
  bool consentFormOpen_ = false;
  std::shared_ptr<HouseInterstitial> showing_;
};
