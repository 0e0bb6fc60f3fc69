// Desktop plug-in object.
#include "services/DesktopPlugin.h"

#include <cctype>
#include <cstdlib>

#include "platform/Platform.h"
#include "platform/Presentation.h"
#include "platform/Scene.h"
#include "services/OpenAddress.h"
#include "services/ServiceNodes.h"

// Turns plug-in calls named by strings into platform services. Call runs actions and ignores a
// name it doesn't know, while CallString and CallBool answer queries, with an empty string or
// false for an unknown one. The mail action builds its address through MailtoAddress and
// PercentEncode before OpenExternalAddress checks it. ShowToast keeps one pending hide call in
// toastCall_, so a new toast replaces the timer of the one before.
std::string DesktopPlugin::CountryOfLocale(const std::string& locale) {
  // language[_TERRITORY][.codeset][@modifier]
  const size_t sep = locale.find_first_of("_-");
  if (sep == std::string::npos) return {};
  std::string country;
  for (size_t i = sep + 1; i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
    country.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i]))));
  // Only two letters count: "en_US.UTF-8" gives "US", while "zh-Hans-CN" stops at "HANS" and
  // "C.UTF-8" has no letters after its hyphen, so both give an empty string.
  return country.size() == 2 ? country : std::string{};
}

std::string DesktopPlugin::PercentEncode(const std::string& text, const char* keep) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
    bool kept = false;
    for (const char* k = keep; *k; ++k) kept = kept || c == static_cast<unsigned char>(*k);
    if (unreserved || kept) {
      out.push_back(static_cast<char>(c));
    } else {
      // The byte becomes two hex digits, high half first: a space, 0x20, gives "%20".
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::string DesktopPlugin::MailtoAddress(const std::string& mailAddress, const std::string& subject,
                                         const std::string& body) {
  // Everything but the address's own '@' is encoded, so no text can add headers or recipients.
  return "mailto:" + PercentEncode(mailAddress, "@") + "?subject=" + PercentEncode(subject) +
         "&body=" + PercentEncode(body);
}

void DesktopPlugin::Call(const std::string& method, const std::vector<std::string>& args) {
  tav::Platform& p = owner_.GetPlatform();
  // A missing argument reads as empty, so showToast without a length gets 0 from atoi, the short
  // duration.
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : std::string{}; };
  if (method == "init") {
    initialised = true;
  } else if (method == "showToast") {
    ShowToast(arg(0), std::atoi(arg(1).c_str()));
  } else if (method == "minimizeApp") {
    p.app->Minimize();
  } else if (method == "quiteApp") {
    p.app->Quit();
  } else if (method == "shareTex") {
    if (!p.app->ShareText(arg(0), arg(1))) ShowToast("Copied to the clipboard, ready to share", 1);
  } else if (method == "sendEmail") {
    OpenExternalAddress(p, MailtoAddress(arg(0), arg(1), arg(2)));
  }
}

std::string DesktopPlugin::CallString(const std::string& method) {
  if (method == "getCountry") return CountryOfLocale(owner_.GetPlatform().app->Locale());
  return {};
}

bool DesktopPlugin::CallBool(const std::string& method) {
  if (method == "isInternetConnected")
    return owner_.GetPlatform().app->Reachability() != tav::NetworkReachability::NotReachable;
  return false;
}

void DesktopPlugin::ShowToast(const std::string& message, int length) {
  tav::Scene& scene = owner_.GetScene();
  tav::Node* toast = scene.Find(kToastPath);
  if (!toast) return;
  if (auto* label = toast->GetComponentInChildren<tav::TextLabel>()) label->text = message;
  toast->SetActive(true);
  ++scene.changeCounter;
  auto& loop = owner_.GetPlatform().loop;
  // Without this the earlier timer would hide the new toast: a long one shown at 0 s hides at 3.5
  // s, cutting short another shown at 3 s.
  if (toastCall_) loop.Cancel(toastCall_);
  toastCall_ = loop.Delay(
      ToastSeconds(length),
      [this, toast] {
        // Zero means no hide call is pending, so the next toast won't cancel one that already ran.
        toastCall_ = 0;
        toast->SetActive(false);
        ++owner_.GetScene().changeCounter;
      },
      &owner_);
}
