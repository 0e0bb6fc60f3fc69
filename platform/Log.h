// The log: information and error lines written to a sink (terminal, capture for tests, or none).
// Lines are only formatted when a sink listens, so a silent log costs a branch per call.
#pragma once
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tav {

enum class LogLevel { Info, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
};

class TerminalSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
};

// Keeps every line for tests to inspect.
class CaptureSink : public LogSink {
 public:
  void Write(LogLevel level, std::string_view text) override;
  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view exact) const;
  int Count(std::string_view exact) const;
  bool AnyStartsWith(std::string_view prefix) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

// Numbers as the game writes them: integers in decimal, floats with up to seven significant digits
// and an exponent such as "E-07" for very small values (the usual general format of a float).
std::string FormatG7(float value);
std::string FormatG7(double value);

namespace detail {
inline void Append(std::string& out, std::string_view s) { out.append(s); }
inline void Append(std::string& out, const char* s) { out.append(s); }
inline void Append(std::string& out, const std::string& s) { out.append(s); }
inline void Append(std::string& out, char c) { out.push_back(c); }
inline void Append(std::string& out, bool b) { out.append(b ? "True" : "False"); }
inline void Append(std::string& out, float f) { out.append(FormatG7(f)); }
inline void Append(std::string& out, double f) { out.append(FormatG7(f)); }
template <class T>
  requires std::is_integral_v<T>
inline void Append(std::string& out, T v) {
  out.append(std::to_string(v));
}
}  // namespace detail

template <class... A>
std::string Concat(const A&... parts) {
  std::string out;
  (detail::Append(out, parts), ...);
  return out;
}

class Log {
 public:
  void SetSink(LogSink* sink) { sink_ = sink; }
  LogSink* Sink() const { return sink_; }
  bool Enabled() const { return sink_ != nullptr; }

  template <class... A>
  void Info(const A&... parts) {
    if (sink_) sink_->Write(LogLevel::Info, Concat(parts...));
  }
  template <class... A>
  void Error(const A&... parts) {
    if (sink_) sink_->Write(LogLevel::Error, Concat(parts...));
  }

 private:
  LogSink* sink_ = nullptr;
};

}  // namespace tav
