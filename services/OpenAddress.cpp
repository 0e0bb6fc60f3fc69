// Opening addresses safely, and making outside texts fit for the log and the screen.
#include "services/OpenAddress.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "platform/Utf8.h"

namespace {
// Decides which addresses go to the system and filters outside texts for output.
// OpenExternalAddress asks WouldOpen first and logs a refusal through LogSafe, so control
// characters in the rejected text can't break the log line. LogSafe and ScreenSafe both walk the
// text one UTF-8 character at a time; LogSafe writes as escapes what ScreenSafe drops or replaces.
bool IsControl(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }
}  // namespace

bool WouldOpen(const std::string& address, AddressUse use) {
  if (!tav::IsOpenableAddress(address)) return false;
  if (use == AddressUse::WebOrMail) return true;
  std::string scheme = address.substr(0, 8);
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme.rfind("http://", 0) == 0 || scheme.rfind("https://", 0) == 0;
}

bool OpenExternalAddress(tav::Platform& platform, const std::string& address, AddressUse use) {
  if (!WouldOpen(address, use)) {
    platform.log.Error(use == AddressUse::Web ? "Refused to open an address that is not http or https: "
                                              : "Refused to open an address that is not http, https or mailto: ",
                       LogSafe(address));
    return false;
  }
  // What the system does with an address it cannot open is left to it.
  return platform.app->OpenAddress(address);
}

std::string LogSafe(const std::string& text, size_t maxLength) {
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    // The length is tested before each character is added, so the last whole character or escape
    // may run past maxLength, and the dots come on top of it.
    if (out.size() >= maxLength) {
      out += "...";
      break;
    }
    uint32_t cp = 0;
    const size_t len = tav::NextUtf8Character(text, i, cp);
    char buf[12];
    if (len == 0) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i]));
      out += buf;
      // Moving on by a single byte lets decoding resume at the next valid character.
      ++i;
      continue;
    }
    if (cp == '\n') out += "\\n";
    else if (cp == '\r') out += "\\r";
    else if (cp == '\t') out += "\\t";
    else if (cp < 0x80 && IsControl(cp)) {
      std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
      out += buf;
    } else if (IsControl(cp)) {
      std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(cp));
      out += buf;
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

std::string ScreenSafe(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    uint32_t cp = 0;
    const size_t len = tav::NextUtf8Character(text, i, cp);
    if (len == 0) {
      ++i;
      continue;
    }
    if (cp == '\r') {
      out.push_back('\n');
      // Steps onto the LF, which the advance at the end of the loop then passes, so a CR LF pair
      // gives one break, not two.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (cp == '\n') {
      out.push_back('\n');
    } else if (cp == '\t') {
      out.push_back(' ');
    } else if (!IsControl(cp)) {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}
