// Fuzz target: what the configuration server sends and how its version is compared, without a
// network. The input is "<locale>\n<installed version>\n<answer body>". The body goes through the
// client's reader (a JSON object of texts, numbers and booleans, or refused); the values it keeps
// are valid UTF-8 and read back the same when served again as texts. The versions go through the
// readers the manager compares them with: whatever they accept is a finite number, a plain
// decimal reads as the C library reads it, and "1.5" stays 1.5 in every locale.
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/net/RemoteConfigClient.h"
#include "services/Numbers.h"

namespace {

// Optional white space, a sign, digits, an optional fraction and exponent: the form in which
// ParseInvariantNumber must agree with strtod in the C locale.
bool PlainDecimal(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  size_t i = 0, e = s.size();
  while (i < e && space(s[i])) ++i;
  while (e > i && space(s[e - 1])) --e;
  if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t intStart = i;
  while (i < e && digit(s[i])) ++i;
  if (i == intStart) return false;
  if (i < e && s[i] == '.') {
    const size_t f = ++i;
    while (i < e && digit(s[i])) ++i;
    if (i == f) return false;
  }
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < e && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t x = i;
    while (i < e && digit(s[i])) ++i;
    if (i == x) return false;
  }
  return i == e;
}

void CheckNumberText(const std::string& text, const std::string& locale) {
  const std::optional<double> invariant = ParseInvariantNumber(text);
  if (invariant) TAV_FUZZ_CHECK(std::isfinite(*invariant));
  if (PlainDecimal(text) && text.find('\0') == std::string::npos) {
    errno = 0;
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    if (errno == 0 && std::isfinite(expected)) {
      TAV_FUZZ_CHECK(invariant.has_value());
      TAV_FUZZ_CHECK(*invariant == expected);
    }
  }
  const NumberFormat format = NumberFormatOfLocale(locale);
  for (bool strict : {false, true}) {
    if (auto v = ParseNumber(text, format, strict)) TAV_FUZZ_CHECK(std::isfinite(*v));
  }
  const double installed = ParseInstalledVersion(text, locale);
  TAV_FUZZ_CHECK(!std::isinf(installed));
  // A version with one or two decimals can never be read as thousands, whatever the locale groups
  // with: "1.5" stays 1.5.
  size_t dot = text.find('.');
  bool shortDecimal = dot != std::string::npos && dot > 0 && text.size() - dot - 1 >= 1 && text.size() - dot - 1 <= 2;
  for (size_t k = 0; shortDecimal && k < text.size(); ++k)
    shortDecimal = k == dot || (text[k] >= '0' && text[k] <= '9');
  if (shortDecimal) {
    const double expected = std::strtod(text.c_str(), nullptr);
    if (std::isfinite(expected)) TAV_FUZZ_CHECK(installed == expected);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool cLocale = std::setlocale(LC_ALL, "C") != nullptr;  // strtod reads '.' as the point
  (void)cLocale;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t a = input.find('\n');
  const size_t b = a == std::string::npos ? std::string::npos : input.find('\n', a + 1);
  const std::string locale = input.substr(0, a);
  const std::string installed = a == std::string::npos ? std::string() : input.substr(a + 1, b - a - 1);
  const std::string body = b == std::string::npos ? input : input.substr(b + 1);

  CheckNumberText(installed, locale);

  const auto values = tav::net::RemoteConfigClient::ParseValues(body);
  if (!values) return 0;
  nlohmann::json served = nlohmann::json::object();
  for (auto& [key, value] : *values) {
    TAV_FUZZ_CHECK(fuzz::DecodeUtf8(key).has_value());
    TAV_FUZZ_CHECK(fuzz::DecodeUtf8(value).has_value());
    served[key] = value;
  }
  const auto again = tav::net::RemoteConfigClient::ParseValues(served.dump());
  TAV_FUZZ_CHECK(again.has_value());
  TAV_FUZZ_CHECK(*again == *values);
  // The manager reads the newest version from these keys and compares it with the installed one.
  const double local = ParseInstalledVersion(installed, locale);
  for (const char* key : {"android_version", "ios_version"}) {
    auto it = values->find(key);
    if (it == values->end()) continue;
    CheckNumberText(it->second, locale);
    if (auto remote = ParseInvariantNumber(it->second); remote && std::isnan(local))
      TAV_FUZZ_CHECK(!(*remote > local));  // a version that does not read is never outdated
  }
  return 0;
}
