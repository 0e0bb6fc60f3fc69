// Where the nodes the service clients show are found: the consent card on the main menu (by
// name), and from the scene root the house interstitial and the banner strip, on the services' own
// canvas above everything, and the toast, on the interface canvas above the screens and under the
// panels and dialogs.
#pragma once

inline constexpr const char* kConsentPanelName = "Consent_Panel";

inline constexpr const char* kServiceCanvasPath = "Service_Canvas";
inline constexpr const char* kInterstitialPanelPath = "Service_Canvas/Interstitial_Panel";
inline constexpr const char* kBannerViewPath = "Service_Canvas/Banner_View";
inline constexpr const char* kToastPath = "UI_Canvas/Toast";
