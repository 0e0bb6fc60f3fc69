// The address check shared by every opener, and the headless application's opener.
#include "platform/Services.h"

#include <algorithm>
#include <cctype>

#include "platform/Presentation.h"

namespace tav {

// Opening an address in the headless application only records it: IsOpenableAddress decides first,
// and what passes may still be turned down by opensAddresses. Whether a windowed build is a debug
// build is fixed at compile time by NDEBUG.
bool WindowedApp::IsDebugBuild() const {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

bool IsOpenableAddress(const std::string& address) {
  if (address.empty() || address.size() > 2048) return false;
  for (size_t i = 0; i < address.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(address[i]);
    if (c <= 0x20 || c == 0x7F) return false;
    // C1 controls U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < address.size() && static_cast<unsigned char>(address[i + 1]) <= 0x9F) return false;
  }
  if (!TextInput::IsValidUtf8(address)) return false;
  std::string lower = address.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  auto starts = [&](const char* p) { return lower.rfind(p, 0) == 0; };
  if (starts("https://")) return address.size() > 8;
  if (starts("http://")) return address.size() > 7;
  if (starts("mailto:")) return address.size() > 7;
  return false;
}

bool HeadlessApp::OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) {
    refused.push_back(address);
    return false;
  }
  // An address that passed the check but cannot be opened goes into neither list.
  if (!opensAddresses) return false;
  opened.push_back(address);
  return true;
}

}  // namespace tav
