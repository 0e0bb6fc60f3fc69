// PluginWrapper: placeholder definitions until the owner of this file lands the real ones.
#include "services/PluginWrapper.h"

PluginWrapper* PluginWrapper::instance = nullptr;
PluginWrapper::~PluginWrapper() { if (instance == this) instance = nullptr; }
void PluginWrapper::OnCreated() { instance = this; }
void PluginWrapper::SubscribeInternetStatusChanged(OnInternetStatusChanged) {}
void PluginWrapper::UnsubscribeInternetStatusChanged(OnInternetStatusChanged) {}
int PluginWrapper::InternetStatusChangedCount() { return 0; }
void PluginWrapper::ClearInternetStatusChanged() {}
void PluginWrapper::Raise(bool) {}

void PluginWrapper::OnFirstEnabled() {}
void PluginWrapper::ShowToast(const std::string&, int) {}
std::string PluginWrapper::GetCountry() { return {}; }
bool PluginWrapper::IsInternetAvailable() { return {}; }
void PluginWrapper::MinimizeApp() {}
void PluginWrapper::QuiteApp() {}
void PluginWrapper::ShareText(const std::string&, const std::string&) {}
void PluginWrapper::sendEmail(const std::string&, const std::string&, const std::string&) {}
void PluginWrapper::networkStatusCallback(const std::string&) {}
