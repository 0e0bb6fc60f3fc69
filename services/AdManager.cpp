// Consent flow, house interstitial and banner. Every answer of the consent card and every load
// completes on the main loop (delayed calls owned by this component, so they end with it).
// Their error lines are quiet ones: nobody at the terminal can mend a promotion that did not load.
#include "services/AdManager.h"

#include "BuildSettings.h"
#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "services/OpenAddress.h"
#include "services/ServiceNodes.h"
#include "shell/SoundsManager.h"
#include "shell/UiManager.h"

// Asks for consent to ads, then keeps a house interstitial loaded and manages a banner. The start
// is a chain of steps on the loop: the consent update, the consent card if no answer is stored,
// OnConsentFormDone, and the first RequestInterstitial only if the stored answer is yes.
// ShowInterstitial puts the loaded ad on a scene panel and asks for the next one, and closing the
// panel asks again. The banner stands apart from that chain: its methods change _bannerView, and
// UpdateBannerNode turns that state into what the scene shows.
AdManager* AdManager::instance = nullptr;

const char* ConsentStatusName(ConsentStatus s) {
  switch (s) {
    case ConsentStatus::Unknown: return "Unknown";
    case ConsentStatus::Required: return "Required";
    case ConsentStatus::NotRequired: return "NotRequired";
    case ConsentStatus::Obtained: return "Obtained";
  }
  return "Unknown";
}

namespace {
// Gives null when the root, the path or the button is absent, so callers need a single test for
// all three.
tav::Button* ButtonAt(tav::Node* root, const char* path) {
  tav::Node* n = root ? root->Find(path) : nullptr;
  return n ? n->GetComponent<tav::Button>() : nullptr;
}
void Click() {
  if (SoundsManager::instance) SoundsManager::instance->UIButtonClickSound();
}
}  // namespace

// Copies the settings only. Loaded ads, the banner and the open-form flag start fresh, because the
// ads' handlers capture the this pointer of the manager that registered them.
AdManager::AdManager(const AdManager& o)
    : ComponentOf<AdManager>(o),
      adUnitIdBanner(o.adUnitIdBanner),
      adUnitIdInterstitial(o.adUnitIdInterstitial),
      failConsentUpdate(o.failConsentUpdate),
      failAdLoads(o.failAdLoads),
      adLoadSeconds(o.adLoadSeconds) {}

// The test keeps a manager that goes away late from unhooking a newer one that has already taken
// its place.
AdManager::~AdManager() {
  if (instance == this) instance = nullptr;
}

tav::Node* AdManager::ConsentCard() const {
  UiManager* ui = UiManager::instance;
  return ui && ui->main_Menu ? ui->main_Menu->FindChild(kConsentPanelName) : nullptr;
}

void AdManager::OnCreated() {
  instance = this;
  const auto kind = GetPlatform().app->Kind();
  const bool debug = GetPlatform().app->IsDebugBuild();
  if (kind == tav::PlatformKind::Android) {
    adUnitIdBanner = debug ? tav::build::kAdAndroidTestBanner : tav::build::kAdAndroidBanner;
    adUnitIdInterstitial = debug ? tav::build::kAdAndroidTestInterstitial : tav::build::kAdAndroidInterstitial;
  } else if (kind == tav::PlatformKind::IPhone) {
    adUnitIdBanner = debug ? tav::build::kAdIosTestBanner : tav::build::kAdIosBanner;
    adUnitIdInterstitial = debug ? tav::build::kAdIosTestInterstitial : tav::build::kAdIosInterstitial;
  }
  // Any other platform: left unset.
}

void AdManager::OnFirstEnabled() {
  GetPlatform().device->SetTargetFrameRate(60);
  if (GetPlatform().app->Kind() == tav::PlatformKind::IPhone) pauseAppInBackground_ = true;
  // The consent information is brought up to date, and the answer comes back on the loop.
  const bool fail = failConsentUpdate;
  GetPlatform().loop.Delay(0.0, [this, fail] {
    if (fail) {
      const std::string error = "Consent information could not be updated.";
      OnConsentInfoUpdated(&error);
    } else {
      OnConsentInfoUpdated(nullptr);
    }
  }, this);
}

// The status tells whether an answer is stored, not which one: a refusal counts as Obtained too.
ConsentStatus AdManager::CurrentConsentStatus() const {
  if (failConsentUpdate) return ConsentStatus::Unknown;
  return GetPlatform().Settings().HasKey(PREF_AD_CONSENT) ? ConsentStatus::Obtained : ConsentStatus::Required;
}

// Three cases: no key gives Required and no ads; a stored 0 gives Obtained but still no ads; a
// stored 1 gives Obtained and ads.
bool AdManager::CanRequestAds() const {
  return CurrentConsentStatus() == ConsentStatus::Obtained && GetPlatform().Settings().GetInt(PREF_AD_CONSENT, 0) == 1;
}

void AdManager::OnConsentInfoUpdated(const std::string* error) {
  auto& log = GetPlatform().log;
  log.Info("ConsentInformation.ConsentStatus => ", ConsentStatusName(CurrentConsentStatus()));
  // An error ends the chain here: the card is not shown and no interstitial is requested.
  if (error) {
    log.QuietError("consentError => ", "ConsentInfoUpdateError: ", *error);
    log.QuietError("consentError.Message => ", *error);
    return;
  }
  LoadAndShowConsentFormIfRequired();
}

void AdManager::LoadAndShowConsentFormIfRequired() {
  if (CurrentConsentStatus() != ConsentStatus::Required) {
    // The answer is already known, so the card is skipped, but the outcome still arrives through
    // the loop as it would after a failed form.
    GetPlatform().loop.Delay(0.0, [this] { OnConsentFormDone(nullptr); }, this);
    return;
  }
  tav::Node* card = ConsentCard();
  auto* agree = ButtonAt(card, "BG/Agree");
  auto* decline = ButtonAt(card, "BG/Decline");
  // Nothing is stored in this case, so the status stays Required and the question comes up again
  // at the next start.
  if (!card || !agree || !decline) {
    GetPlatform().loop.Delay(0.0, [this] {
      const std::string formError = "The consent form could not be shown.";
      OnConsentFormDone(&formError);
    }, this);
    return;
  }
  // Old listeners are removed first, so showing the card again does not make one tap answer
  // several times.
  agree->RemoveAllListeners();
  decline->RemoveAllListeners();
  agree->AddListener([this] { AnswerConsent(true); });
  decline->AddListener([this] { AnswerConsent(false); });
  card->SetActive(true);
  consentFormOpen_ = true;
  ++GetScene().changeCounter;
}

void AdManager::AnswerConsent(bool agreed) {
  // Just the first tap counts; a second one on either button finds the flag cleared and cannot
  // overwrite the stored answer.
  if (!consentFormOpen_) return;
  consentFormOpen_ = false;
  Click();
  // Has to be stored before OnConsentFormDone, which reads it back through CanRequestAds.
  GetPlatform().Settings().SetInt(PREF_AD_CONSENT, agreed ? 1 : 0);
  if (tav::Node* card = ConsentCard()) card->SetActive(false);
  ++GetScene().changeCounter;
  OnConsentFormDone(nullptr);
}

// All ways through the form end here, with a null formError on success. A refusal is a success as
// well, and it stops at the CanRequestAds test.
void AdManager::OnConsentFormDone(const std::string* formError) {
  auto& log = GetPlatform().log;
  log.Info("LoadAndShowConsentFormIfRequired");
  if (formError) {
    log.QuietError("formError => ", *formError);
    return;
  }
  if (!CanRequestAds()) return;
  log.Info("CanRequestAds");
  // The house advertising service has nothing to set up beyond answering on the loop.
  GetPlatform().loop.Delay(0.0, [this] {
    GetPlatform().log.Info("Initialization complete");
    RequestInterstitial();
  }, this);
}

void AdManager::RequestInterstitial() {
  auto& log = GetPlatform().log;
  log.Info("Into RequestInterstitial");
  log.Info("Loading the interstitial ad.");
  // Taken when the request is made, so changing failAdLoads during the load affects the next
  // request, not this one.
  const bool fail = failAdLoads;
  GetPlatform().loop.Delay(adLoadSeconds, [this, fail] {
    std::shared_ptr<HouseInterstitial> ad;
    std::string error;
    if (fail) error = "No fill.";
    else ad = std::make_shared<HouseInterstitial>();
    if (!ad || !error.empty()) {
      GetPlatform().log.QuietError("interstitial ad failed to load an ad with error : ", error);
      return;
    }
    GetPlatform().log.Info("Interstitial ad loaded with response : ", ad->responseInfo);
    // Replaced only on success: while a load runs, and after one that fails, the previous ad stays
    // in place.
    _interstitialAd = ad;
    RegisterEventHandlers(ad);
  }, this);
}

void AdManager::RegisterEventHandlers(const std::shared_ptr<HouseInterstitial>& ad) {
  ad->OnAdPaid = [this](int64_t value, const std::string& currency) {
    GetPlatform().log.Info("Interstitial ad paid ", value, " ", currency, ".");
  };
  ad->OnAdImpressionRecorded = [this] { GetPlatform().log.Info("Interstitial ad recorded an impression."); };
  ad->OnAdClicked = [this] { GetPlatform().log.Info("Interstitial ad was clicked."); };
  ad->OnAdFullScreenContentOpened = [this] { GetPlatform().log.Info("Interstitial ad full screen content opened."); };
  // Closing brings the next load, so an ad shown once is followed by a new one.
  ad->OnAdFullScreenContentClosed = [this] {
    GetPlatform().log.Info("Interstitial ad full screen content closed.");
    RequestInterstitial();
  };
  ad->OnAdFullScreenContentFailed = [this](const std::string& error) {
    GetPlatform().log.QuietError("Interstitial ad failed to open full screen content with error : ", error);
  };
}

void AdManager::ShowInterstitial() {
  if (!_interstitialAd) {
    GetPlatform().log.QuietError("Interstitial ad is not ready yet.");
    return;
  }
  if (_interstitialAd->CanShowAd()) {
    GetPlatform().log.Info("Showing interstitial ad.");
    ShowHouseInterstitial(_interstitialAd);
  }
  // Runs whether or not the ad could be shown. The ad on screen is held by showing_, so a load
  // that finishes meanwhile can replace _interstitialAd without destroying it.
  RequestInterstitial();
}

void AdManager::ShowHouseInterstitial(const std::shared_ptr<HouseInterstitial>& ad) {
  tav::Node* panel = GetScene().Find(kInterstitialPanelPath);
  auto* close = ButtonAt(panel, "BG/Close");
  // One ad at a time, and none without a close button, since a person could then not leave the
  // panel. A refused ad is not marked as shown.
  if (!panel || !close || showing_) {
    if (ad->OnAdFullScreenContentFailed)
      ad->OnAdFullScreenContentFailed(showing_ ? "Another ad is on screen." : "No place to show the ad.");
    return;
  }
  ad->shown = true;
  showing_ = ad;
  close->RemoveAllListeners();
  close->AddListener([this] { CloseHouseInterstitial(); });
  if (auto* rate = ButtonAt(panel, "BG/Rate")) {
    rate->RemoveAllListeners();
    rate->AddListener([this] {
      // showing_ is looked up at the tap, not captured, so the click goes to the ad on screen at
      // that moment.
      if (showing_ && showing_->OnAdClicked) showing_->OnAdClicked();
      OpenExternalAddress(GetPlatform(), UiManager::PLAYSTORE_URL);
    });
  }
  panel->SetActive(true);
  ++GetScene().changeCounter;
  if (ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
  if (ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
}

void AdManager::CloseHouseInterstitial() {
  // Moved to a local first: the ad stays alive through its closed handler, and showing_ is already
  // empty if that handler leads to another showing.
  auto ad = std::move(showing_);
  showing_.reset();
  Click();
  if (tav::Node* panel = GetScene().Find(kInterstitialPanelPath)) panel->SetActive(false);
  ++GetScene().changeCounter;
  if (ad && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
}

// The result tells the caller whether there was an ad to close.
bool AdManager::CloseShownInterstitial() {
  if (!showing_) return false;
  CloseHouseInterstitial();
  return true;
}

void AdManager::CreateBannerView() {
  GetPlatform().log.Info("Creating banner view");
  if (_bannerView) DestroyBannerView();
  _bannerView = std::make_shared<HouseBanner>();
  _bannerView->adUnitId = adUnitIdBanner;
  _bannerView->visible = true;  // a new banner shows at the bottom once it has loaded
  UpdateBannerNode();
}

// The view is dropped before the node is updated, so UpdateBannerNode finds no banner and hides
// it.
void AdManager::DestroyBannerView() {
  if (!_bannerView) return;
  GetPlatform().log.Info("Destroying banner view.");
  _bannerView.reset();
  UpdateBannerNode();
}

void AdManager::LoadBannerAd() {
  if (!_bannerView) CreateBannerView();
  GetPlatform().log.Info("Loading banner ad.");
  // A weak reference, so a load does not keep its banner alive. If the banner is destroyed or
  // replaced before the load ends, lock() gives null and the late result is dropped instead of
  // marking the new banner as loaded.
  std::weak_ptr<HouseBanner> target = _bannerView;
  const bool fail = failAdLoads;
  GetPlatform().loop.Delay(adLoadSeconds, [this, target, fail] {
    auto banner = target.lock();
    if (!banner) return;
    if (fail) {
      if (banner->OnBannerAdLoadFailed) banner->OnBannerAdLoadFailed("No fill.");
      return;
    }
    banner->loaded = true;
    UpdateBannerNode();
    if (banner->OnBannerAdLoaded) banner->OnBannerAdLoaded();
    // A banner hidden while it was loading counts as loaded but records no impression here.
    if (banner->visible && banner->OnAdImpressionRecorded) banner->OnAdImpressionRecorded();
  }, this);
  // The handlers are set after the load is queued, yet in time for it, because the result is
  // delivered later by the loop.
  ListenToAdEvents();
}

void AdManager::ShowBanner() {
  if (!_bannerView) return;
  _bannerView->visible = true;
  UpdateBannerNode();
}

// The loaded flag is kept, so ShowBanner can bring the same banner back without another load.
void AdManager::HideBanner() {
  if (!_bannerView) return;
  _bannerView->visible = false;
  UpdateBannerNode();
}

// Each handler is assigned, not added, so calling this on every load replaces the old ones and
// events are logged once.
void AdManager::ListenToAdEvents() {
  if (!_bannerView) return;
  auto& b = *_bannerView;
  b.OnBannerAdLoaded = [this] {
    GetPlatform().log.Info("Banner view loaded an ad with response : ", _bannerView ? _bannerView->responseInfo : "");
  };
  b.OnBannerAdLoadFailed = [this](const std::string& error) {
    GetPlatform().log.QuietError("Banner view failed to load an ad with error : ", error);
  };
  b.OnAdPaid = [this](int64_t value, const std::string& currency) {
    GetPlatform().log.Info("Banner view paid ", value, " ", currency, ".");
  };
  b.OnAdImpressionRecorded = [this] { GetPlatform().log.Info("Banner view recorded an impression."); };
  b.OnAdClicked = [this] { GetPlatform().log.Info("Banner view was clicked."); };
  b.OnAdFullScreenContentOpened = [this] { GetPlatform().log.Info("Banner view full screen content opened."); };
  b.OnAdFullScreenContentClosed = [this] { GetPlatform().log.Info("Banner view full screen content closed."); };
}

// Works out the node's state afresh from _bannerView, so it must be called after each change to
// the banner's existence, its loaded flag or its visible flag. A banner that is visible but not
// yet loaded stays off.
void AdManager::UpdateBannerNode() {
  tav::Node* node = GetScene().Find(kBannerViewPath);
  if (!node) return;
  const bool on = _bannerView && _bannerView->loaded && _bannerView->visible;
  node->SetActive(on);
  if (auto* button = node->GetComponent<tav::Button>()) {
    // Cleared on each update, so repeated updates leave one listener and a tap opens the address
    // once; a banner that is off has none.
    button->RemoveAllListeners();
    if (on)
      button->AddListener([this] {
        if (_bannerView && _bannerView->OnAdClicked) _bannerView->OnAdClicked();
        OpenExternalAddress(GetPlatform(), UiManager::PLAYSTORE_URL);
      });
  }
  ++GetScene().changeCounter;
}
