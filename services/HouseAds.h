// What the consent and advertising clients hand to the game: an interstitial and a banner of our
// own ("house" advertisements promoting the game itself), with the events a caller can attach to.
// They are shown on panels of our scene; nothing here reaches a network.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct HouseInterstitial {
  std::string responseInfo = "house interstitial";
  bool shown = false;  // an interstitial can be shown once
  bool CanShowAd() const { return !shown; }

  std::function<void(int64_t value, const std::string& currencyCode)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
  std::function<void(const std::string& error)> OnAdFullScreenContentFailed;
};

struct HouseBanner {
  std::string adUnitId;
  bool loaded = false;
  bool visible = false;
  std::string responseInfo = "house banner";

  std::function<void()> OnBannerAdLoaded;
  std::function<void(const std::string& error)> OnBannerAdLoadFailed;
  std::function<void(int64_t value, const std::string& currencyCode)> OnAdPaid;
  std::function<void()> OnAdImpressionRecorded;
  std::function<void()> OnAdClicked;
  std::function<void()> OnAdFullScreenContentOpened;
  std::function<void()> OnAdFullScreenContentClosed;
};

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ConsentStatusName(ConsentStatus s);
