// Opening addresses safely, and making outside texts fit for the log.
#include "services/OpenAddress.h"

#include <cstdio>

bool OpenExternalAddress(tav::Platform& platform, const std::string& address) {
  if (!tav::IsOpenableAddress(address)) {
    platform.log.Error("Refused to open an address that is not http, https or mailto: ", LogSafe(address));
    return false;
  }
  // What the system does with an address it cannot open is left to it.
  return platform.app->OpenAddress(address);
}

std::string LogSafe(const std::string& text, size_t maxLength) {
  std::string out;
  for (unsigned char c : text) {
    if (out.size() >= maxLength) {
      out += "...";
      break;
    }
    if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}
