// Where the nodes the service clients show are found: the consent card on the main menu (by
// name), and from the scene root the house interstitial, the banner strip and the toast, on the
// services' own canvas above every screen.
#pragma once

inline constexpr const char* kConsentPanelName = "Consent_Panel";

inline constexpr const char* kServiceCanvasPath = "Service_Canvas";
inline constexpr const char* kInterstitialPanelPath = "Service_Canvas/Interstitial_Panel";
inline constexpr const char* kBannerViewPath = "Service_Canvas/Banner_View";
inline constexpr const char* kToastPath = "Service_Canvas/Toast";
