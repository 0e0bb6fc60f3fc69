// Log sinks and number formatting.
#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace tav {

void TerminalSink::Write(LogLevel level, std::string_view text) {
  auto& out = level == LogLevel::Error ? std::cerr : std::cout;
  out << (level == LogLevel::Error ? "[error] " : "[info] ") << text << '\n';
}

void CaptureSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> CaptureSink::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> CaptureSink::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (auto& l : lines_) out.push_back(l.text);
  return out;
}

bool CaptureSink::Contains(std::string_view exact) const { return Count(exact) > 0; }

int CaptureSink::Count(std::string_view exact) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_) n += l.text == exact ? 1 : 0;
  return n;
}

bool CaptureSink::AnyStartsWith(std::string_view prefix) const {
  std::lock_guard lock(mutex_);
  for (auto& l : lines_)
    if (std::string_view(l.text).substr(0, prefix.size()) == prefix) return true;
  return false;
}

void CaptureSink::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

static std::string FormatGeneral(double value) {
  // The C library spells these "NAN" and "INF"; the game's log spells them as its runtime does.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.7G", value);
  std::string s(buf);
  // "%G" writes 1.192093E-07 already; only a lone exponent digit needs widening (E-7 never occurs
  // with glibc, which prints two digits), so the text is used as it stands.
  return s;
}

std::string FormatG7(float value) { return FormatGeneral(static_cast<double>(value)); }
std::string FormatG7(double value) { return FormatGeneral(value); }

}  // namespace tav
