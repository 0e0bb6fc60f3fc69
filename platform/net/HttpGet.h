// A bounded HTTP(S) GET: only http and https addresses, a total time-out, a cap on the body size,
// and a flag that aborts a transfer in flight. Blocking; meant for worker threads.
#pragma once
#include <atomic>
#include <cstddef>
#include <string>

namespace tav::net {

struct HttpLimits {
  double timeoutSeconds = 10.0;
  size_t maxBytes = 64 * 1024;
};

enum class HttpError { None, BadAddress, Transport, TimedOut, TooLarge, Status, Cancelled };

struct HttpResult {
  HttpError error = HttpError::None;
  long status = 0;       // HTTP status when an answer arrived
  std::string body;      // only when error is None
  std::string message;   // what went wrong, for the log
  bool Ok() const { return error == HttpError::None; }
};

// http:// or https:// with a host, no spaces or control characters.
bool IsFetchableAddress(const std::string& url);

// Follows at most three redirects, and only to http or https. A status outside 200..299 is an
// error. cancel may be null.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel);

}  // namespace tav::net
