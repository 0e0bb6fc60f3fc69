// The address check shared by every opener, and the headless application's opener.
#include "platform/Services.h"

#include <algorithm>
#include <cctype>

namespace tav {

bool IsOpenableAddress(const std::string& address) {
  if (address.empty() || address.size() > 2048) return false;
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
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
  if (!opensAddresses) return false;
  opened.push_back(address);
  return true;
}

}  // namespace tav
