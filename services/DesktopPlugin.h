// The plug-in object of the desktop: what the app's native plug-in does on a phone, done with the
// platform's services. Toasts are a label on the interface canvas (see ServiceNodes.h),
// the country comes from the locale, connectivity from the platform's reachability, sharing puts
// the text on the clipboard and says so in a toast, and e-mail opens a mailto address.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "services/PluginWrapper.h"

class DesktopPlugin : public PluginObject {
 public:
  // owner: the bridge component; its scene and platform serve the calls, its calls are cancelled
  // with it.
  explicit DesktopPlugin(tav::Component& owner) : owner_(owner) {}

  void Call(const std::string& method, const std::vector<std::string>& args) override;
  std::string CallString(const std::string& method) override;
  bool CallBool(const std::string& method) override;

  // Seconds a toast stays for the plug-in's duration code (0 short, 1 long).
  static double ToastSeconds(int length) { return length == 1 ? 3.5 : 2.0; }
  static std::string CountryOfLocale(const std::string& locale);
  static std::string PercentEncode(const std::string& text, const char* keep = "");
  static std::string MailtoAddress(const std::string& mailAddress, const std::string& subject,
                                   const std::string& body);

  bool initialised = false;

 private:
  void ShowToast(const std::string& message, int length);

  tav::Component& owner_;
  uint64_t toastCall_ = 0;
};
