// The log: information and error lines written to a sink (the log file, capture for tests, or
// none), and the errors a person can act on also to a second sink, the terminal. Lines are only
// formatted when a sink listens, so a silent log costs a branch per call.
#pragma once
#include <cstdio>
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

 private:
  std::mutex mutex_;  // lines come from the main loop and from network workers
};

// Appends every line to a file, creating its folder as needed. Bounded: when the file would pass
// maxBytes it is moved to "<file>.1" (replacing an older one) and a new file is begun, so the two
// together never hold much more than twice maxBytes.
class FileSink : public LogSink {
 public:
  static constexpr size_t kDefaultMaxBytes = 1 << 20;

  FileSink() = default;
  ~FileSink() override;
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  // Opens the file for appending and writes a line that marks the start of a run. False, with the
  // reason in Error(), when it cannot be written.
  bool Open(const std::string& path, size_t maxBytes = kDefaultMaxBytes);
  const std::string& Error() const { return error_; }
  const std::string& Path() const { return path_; }
  void Write(LogLevel level, std::string_view text) override;

  // $XDG_STATE_HOME/tavolani/tavolani.log, else ~/.local/state/tavolani/tavolani.log; empty when
  // neither folder can be named.
  static std::string DefaultPath();

 private:
  bool Reopen(const char* mode);
  std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::string path_, error_;
  size_t maxBytes_ = kDefaultMaxBytes;
  size_t size_ = 0;
};

// Writes each line to two sinks (the log file and, when asked for every line, the terminal).
class TeeSink : public LogSink {
 public:
  TeeSink(LogSink* first, LogSink* second) : first_(first), second_(second) {}
  void Write(LogLevel level, std::string_view text) override {
    if (first_) first_->Write(level, text);
    if (second_) second_->Write(level, text);
  }

 private:
  LogSink* first_;
  LogSink* second_;
};

// How a run of the game logs: every line to the log file; on the terminal only the errors a
// person can act on, or every line when verbose.
class RunLog {
 public:
  // An empty filePath writes no file.
  RunLog(const std::string& filePath, bool verbose, LogSink* terminal);
  LogSink* Sink() { return sink_; }
  LogSink* UserSink() { return userSink_; }
  // Why the log file could not be opened; empty when it was, or when none was asked for.
  const std::string& FileError() const { return fileError_; }

 private:
  FileSink file_;
  TeeSink tee_{nullptr, nullptr};
  LogSink* sink_ = nullptr;
  LogSink* userSink_ = nullptr;
  std::string fileError_;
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
  // Every line goes to the sink; errors written with Error() also go to the user's sink.
  void SetSink(LogSink* sink) { sink_ = sink; }
  void SetUserSink(LogSink* sink) { userSink_ = sink; }
  LogSink* Sink() const { return sink_; }
  LogSink* UserSink() const { return userSink_; }
  bool Enabled() const { return sink_ != nullptr || userSink_ != nullptr; }

  template <class... A>
  void Info(const A&... parts) {
    if (sink_) sink_->Write(LogLevel::Info, Concat(parts...));
  }
  // An error the person can act on (a damaged settings file, a configuration address that cannot
  // be used): in the log and on the terminal.
  template <class... A>
  void Error(const A&... parts) {
    if (!sink_ && !userSink_) return;
    const std::string text = Concat(parts...);
    if (sink_) sink_->Write(LogLevel::Error, text);
    if (userSink_) userSink_->Write(LogLevel::Error, text);
  }
  // An error-level line that nobody at the terminal could do anything about (a promotion that did
  // not load): in the log only.
  template <class... A>
  void QuietError(const A&... parts) {
    if (sink_) sink_->Write(LogLevel::Error, Concat(parts...));
  }

 private:
  LogSink* sink_ = nullptr;
  LogSink* userSink_ = nullptr;
};

}  // namespace tav
