// Log sinks and number formatting.
#include "platform/Log.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>

namespace tav {

namespace {
const char* Prefix(LogLevel level) { return level == LogLevel::Error ? "[error] " : "[info] "; }
}  // namespace

void TerminalSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  auto& out = level == LogLevel::Error ? std::cerr : std::cout;
  out << Prefix(level) << text << '\n';
}

FileSink::~FileSink() {
  if (file_) std::fclose(file_);
}

std::string FileSink::DefaultPath() {
  // A relative XDG_STATE_HOME is to be ignored, as the base directory rules say.
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/tavolani/tavolani.log";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/tavolani/tavolani.log";
  return {};
}

bool FileSink::Reopen(const char* mode) {
  if (file_) std::fclose(file_);
  file_ = std::fopen(path_.c_str(), mode);
  if (!file_) {
    error_ = std::strerror(errno);
    return false;
  }
  std::fseek(file_, 0, SEEK_END);
  const long at = std::ftell(file_);
  size_ = at > 0 ? static_cast<size_t>(at) : 0;
  return true;
}

bool FileSink::Open(const std::string& path, size_t maxBytes) {
  std::lock_guard lock(mutex_);
  path_ = path;
  maxBytes_ = maxBytes;
  error_.clear();
  if (path.empty()) {
    error_ = "no folder for it (neither XDG_STATE_HOME nor HOME is set)";
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::path(path).parent_path();
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) {
    error_ = ec.message();
    return false;
  }
  if (fs::file_size(path, ec) >= maxBytes && !ec) fs::rename(path, path + ".1", ec);
  if (!Reopen("a")) return false;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
  const int n = std::fprintf(file_, "----- %s -----\n", stamp);
  if (n > 0) size_ += static_cast<size_t>(n);
  std::fflush(file_);
  return true;
}

void FileSink::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  if (!file_) return;
  const size_t length = std::strlen(Prefix(level)) + text.size() + 1;
  if (size_ > 0 && size_ + length > maxBytes_) {
    std::fclose(file_);
    file_ = nullptr;
    // Where the file cannot be moved aside it is begun anew: bounded either way.
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".1", ec);
    if (!Reopen("w")) return;
  }
  std::fputs(Prefix(level), file_);
  std::fwrite(text.data(), 1, text.size(), file_);
  std::fputc('\n', file_);
  // Each line reaches the file at once, so a run that ends abruptly keeps what it wrote.
  std::fflush(file_);
  size_ += length;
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

RunLog::RunLog(const std::string& filePath, bool verbose, LogSink* terminal) {
  LogSink* file = nullptr;
  if (!filePath.empty()) {
    if (file_.Open(filePath))
      file = &file_;
    else
      fileError_ = file_.Error();
  }
  if (verbose) {
    tee_ = TeeSink(file, terminal);
    sink_ = &tee_;
  } else {
    sink_ = file;
    userSink_ = terminal;
  }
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
