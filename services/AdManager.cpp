// AdManager: placeholder definitions until the owner of this file lands the real ones.
#include "services/AdManager.h"

AdManager* AdManager::instance = nullptr;
AdManager::~AdManager() { if (instance == this) instance = nullptr; }
void AdManager::OnCreated() { instance = this; }

void AdManager::OnFirstEnabled() {}
void AdManager::ShowInterstitial() {}
void AdManager::RequestInterstitial() {}
void AdManager::OnConsentInfoUpdated(const std::string*) {}
void AdManager::CreateBannerView() {}
void AdManager::LoadBannerAd() {}
void AdManager::ShowBanner() {}
void AdManager::HideBanner() {}
void AdManager::DestroyBannerView() {}
void AdManager::ListenToAdEvents() {}
