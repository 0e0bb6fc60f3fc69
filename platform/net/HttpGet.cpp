// libcurl behind the bounded GET. Signals are off (threads), protocols are limited on the first
// request and on redirects, and the body is cut off as soon as it passes the cap.
#include "platform/net/HttpGet.h"

#if TAV_HAVE_CURL
#include <curl/curl.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>

namespace tav::net {

#if TAV_HAVE_CURL
namespace {

bool GlobalInit() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

struct Transfer {
  std::string body;
  size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->body.size() + n > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return (t->cancel && t->cancel->load()) ? 1 : 0;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  HttpResult r;
  if (!IsFetchableAddress(url)) {
    r.error = HttpError::BadAddress;
    r.message = "not an http or https address";
    return r;
  }
  if (!GlobalInit()) {
    r.error = HttpError::Transport;
    r.message = "network library could not start";
    return r;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = HttpError::Transport;
    r.message = "network library could not start";
    return r;
  }
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.cancel = cancel;
  char errorText[CURL_ERROR_SIZE] = {0};
  const long timeoutMs = std::max(1L, static_cast<long>(limits.timeoutSeconds * 1000.0));
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "tavolani");
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);

  if (code != CURLE_OK) {
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = HttpError::TooLarge;
      r.message = "answer larger than " + std::to_string(limits.maxBytes) + " bytes";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
      r.error = HttpError::Cancelled;
      r.message = "cancelled";
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      r.error = HttpError::TimedOut;
      r.message = "no answer in time";
    } else {
      r.error = HttpError::Transport;
      r.message = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    return r;
  }
  if (r.status < 200 || r.status > 299) {
    r.error = HttpError::Status;
    r.message = "HTTP status " + std::to_string(r.status);
    return r;
  }
  r.body = std::move(t.body);
  return r;
}

#else
HttpResult HttpGet(const std::string& url, const HttpLimits&, const std::atomic<bool>*) {
  HttpResult r;
  r.error = IsFetchableAddress(url) ? HttpError::Transport : HttpError::BadAddress;
  r.message = IsFetchableAddress(url) ? "this build has no network library" : "not an http or https address";
  return r;
}
#endif

bool IsFetchableAddress(const std::string& url) {
  if (url.size() > 2048) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  std::string lower = url.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t hostAt = 0;
  if (lower.rfind("https://", 0) == 0) hostAt = 8;
  else if (lower.rfind("http://", 0) == 0) hostAt = 7;
  else return false;
  return url.size() > hostAt && url[hostAt] != '/';
}

}  // namespace tav::net
