// Reading decimal numbers as the services need them: with a locale's separators (the installed
// version) or culture-independent (values from the server), whatever the process's C locale is.
#pragma once
#include <optional>
#include <string>
#include <string_view>

struct NumberFormat {
  char decimalSeparator = '.';
  std::string groupSeparator = ",";
};

// Separators of a locale name such as "de_DE.UTF-8", "fr_FR" or "C"; unknown ones read as "C".
NumberFormat NumberFormatOfLocale(const std::string& locale);

// Optional white space and sign, digits, an optional fraction and exponent; the group separator
// is ignored in the integer part (anywhere, or only between groups of three when strictGroups).
std::optional<double> ParseNumber(std::string_view text, const NumberFormat& format, bool strictGroups = false);
inline std::optional<double> ParseInvariantNumber(std::string_view text) { return ParseNumber(text, NumberFormat{}); }

// The installed version: read with the locale's format, where a group separator counts only in
// three-digit groups, so "1.5" stays 1.5 in a locale that groups with points; otherwise
// culture-independent; otherwise the leading number of a dotted form ("1.5.2" reads 1.5);
// otherwise not a number (NaN), which no remote version exceeds.
double ParseInstalledVersion(const std::string& version, const std::string& locale);
