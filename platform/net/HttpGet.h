// A bounded HTTP(S) GET: only http and https addresses, a total time-out, a cap on the body size,
// and a flag that aborts a transfer in flight. Blocking, meant for worker threads; or asynchronous
// through a platform's transport.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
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
// error. cancel may be null. A build without a network library answers every call with a transport
// error.
HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel);

// Transfers that complete later instead of blocking: how a platform without threads (a browser)
// fetches, with the same address check, limits and answers as HttpGet.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Starts a GET; done runs exactly once, on the main loop, after Get has returned, unless the
  // transfer is cancelled first. Returns the transfer's number for Cancel.
  virtual uint64_t Get(const std::string& url, const HttpLimits& limits, std::function<void(HttpResult)> done) = 0;
  // Aborts a transfer in flight; its done never runs. Unknown or finished numbers are ignored.
  virtual void Cancel(uint64_t transfer) = 0;
};

}  // namespace tav::net
