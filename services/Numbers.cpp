// Number reading for versions and remote values.
#include "services/Numbers.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>

namespace {
// Reads decimal text into a double under a given set of separators. NumberFormatOfLocale picks the
// separators for a locale name, ParseNumber copies the text into a plain form with those
// separators resolved and converts that, and ParseInstalledVersion tries several readings in turn
// until one succeeds. ParseNumber gives no value for a text it can't read whole, which is what
// moves ParseInstalledVersion on to its next reading.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

NumberFormat NumberFormatOfLocale(const std::string& locale) {
  std::string lang, region;
  size_t i = 0;
  while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
    lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(locale[i++]))));
  if (i < locale.size() && (locale[i] == '_' || locale[i] == '-')) {
    ++i;
    while (i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])))
      region.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i++]))));
  }
  static const char* kCommaPoint[] = {"de", "es", "it", "nl", "pt", "id", "tr", "da", "el", "ro",
                                      "hr", "sl", "sr", "is", "vi"};
  static const char* kCommaSpace[] = {"fr", "ru", "pl", "cs", "sk", "sv", "fi", "nb", "nn", "no",
                                      "uk", "bg", "hu", "et", "lv", "lt", "be", "kk"};
  // These regions must be tested before the tables, where "de" and "it" would give comma and
  // point: "de_CH" reads 1'234.5, "de_DE" reads 1.234,5.
  if ((lang == "de" || lang == "it") && (region == "CH" || region == "LI")) return {'.', "'"};
  for (const char* l : kCommaPoint)
    if (lang == l) return {',', "."};
  for (const char* l : kCommaSpace)
    if (lang == l) return {',', " "};
  return {};
}

std::optional<double> ParseNumber(std::string_view text, const NumberFormat& format, bool strictGroups) {
  size_t b = 0, e = text.size();
  while (b < e && IsSpace(text[b])) ++b;
  while (e > b && IsSpace(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  std::string clean;
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') clean.push_back('-');
    ++i;
  }
  const std::string_view group = format.groupSeparator;
  int digits = 0, sinceGroup = 0;
  bool grouped = false;
  while (i < s.size()) {
    if (IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++digits;
      ++sinceGroup;
    } else if (!group.empty() && digits > 0 && s.substr(i, group.size()) == group) {
      // Strict grouping allows one to three digits before the first separator and exactly three
      // between later ones, so "1234.567" fails where the point groups.
      if (strictGroups && ((grouped && sinceGroup != 3) || (!grouped && sinceGroup > 3))) return std::nullopt;
      grouped = true;
      sinceGroup = 0;
      i += group.size();
    } else {
      break;
    }
  }
  // The last group has no separator after it to trigger the check above, so it is tested here:
  // with a grouping point, "1.5" ends in a group of one digit and fails if strict. A trailing
  // separator fails either way.
  if (grouped && (sinceGroup == 0 || (strictGroups && sinceGroup != 3))) return std::nullopt;
  if (i < s.size() && s[i] == format.decimalSeparator) {
    clean.push_back('.');
    ++i;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++digits;
    }
  }
  // Digits on both sides of the decimal separator count, so ".5" passes while "." and "-" fail;
  // past this point clean is never empty.
  if (digits == 0) return std::nullopt;
  if (clean.back() == '.') clean.pop_back();
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    clean.push_back('e');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean.push_back(s[i++]);
    int expDigits = 0;
    while (i < s.size() && IsDigit(s[i])) {
      clean.push_back(s[i++]);
      ++expDigits;
    }
    if (expDigits == 0) return std::nullopt;
  }
  // Leftover text, such as the "b" in "1.5b", rejects the whole number rather than returning its
  // start.
  if (i != s.size()) return std::nullopt;
  double value = 0;
  const char* first = clean.data();
  if (*first == '-') ++first;  // from_chars takes no leading '+', and '-' is handled below
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
  // This standard library reads no floating point with from_chars (the browser toolchain's libc++);
  // strtod reads the same plain decimal the same way in the C locale, which such a build never leaves.
  errno = 0;
  char* end = nullptr;
  value = std::strtod(first, &end);
  if (errno == ERANGE || end != clean.data() + clean.size() || !std::isfinite(value)) return std::nullopt;
#else
  auto [ptr, ec] = std::from_chars(first, clean.data() + clean.size(), value);
  if (ec != std::errc() || ptr != clean.data() + clean.size() || !std::isfinite(value)) return std::nullopt;
#endif
  return clean[0] == '-' ? -value : value;
}

double ParseInstalledVersion(const std::string& version, const std::string& locale) {
  // For "1.5.2" in "de_DE" the second point follows a group of one digit, so this reading fails;
  // the invariant one stops at that point and fails too, which leaves the prefix "1.5" for the
  // step below.
  if (auto v = ParseNumber(version, NumberFormatOfLocale(locale), /*strictGroups=*/true)) return *v;
  if (auto v = ParseInvariantNumber(version)) return *v;
  // A dotted form: the first two parts.
  size_t end = 0;
  while (end < version.size() && IsDigit(version[end])) ++end;
  if (end > 0 && end < version.size() && version[end] == '.') {
    size_t frac = end + 1;
    while (frac < version.size() && IsDigit(version[frac])) ++frac;
    if (auto v = ParseInvariantNumber(version.substr(0, frac))) return *v;
  }
  // Reached by forms like "2-beta", which gives 2; a text with no leading digit, such as "v2",
  // ends as NaN.
  if (end > 0)
    if (auto v = ParseInvariantNumber(version.substr(0, end))) return *v;
  return std::numeric_limits<double>::quiet_NaN();
}
