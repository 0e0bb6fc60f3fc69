// Consent and advertising: gathers consent, keeps one interstitial loaded and shows it at the
// moments the app asks for one; banner operations for any caller.
#pragma once
#include <string>

#include "platform/Node.h"

class AdManager : public tav::ComponentOf<AdManager> {
 public:
  static AdManager* instance;
  void* _bannerView = nullptr;       // handle of the current banner, none when null
  void* _interstitialAd = nullptr;   // handle of the most recently loaded interstitial
  std::string adUnitIdBanner;
  std::string adUnitIdInterstitial;

  ~AdManager() override;
  void OnCreated() override;
  void OnFirstEnabled() override;

  void ShowInterstitial();
  void RequestInterstitial();
  void OnConsentInfoUpdated(const std::string* error);
  void CreateBannerView();
  void LoadBannerAd();
  void ShowBanner();
  void HideBanner();
  void DestroyBannerView();
  void ListenToAdEvents();
};
