// libcurl behind the bounded GET (a build without it, such as the browser's, answers with an error).
// Signals are off (threads), protocols are limited on the first request and on redirects, and the
// body is cut off as soon as it passes the cap. libcurl is loaded on the first request, not at
// process start: with its TLS, Kerberos and LDAP libraries it is about thirty shared objects, whose
// loading took longer than everything else before the game's first frame, and a game with no
// configuration address never needs it.
#include "platform/net/HttpGet.h"

#if TAV_HAVE_CURL
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/LoadedLibrary.h"

namespace tav::net {

#if TAV_HAVE_CURL
namespace {

struct CurlApi {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*perform)(CURL*) = nullptr;
  CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*cleanup)(CURL*) = nullptr;
  const char* (*strerror)(CURLcode) = nullptr;
  CURLM* (*multiInit)() = nullptr;
  CURLMcode (*multiAdd)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiPerform)(CURLM*, int*) = nullptr;
  CURLMsg* (*multiInfoRead)(CURLM*, int*) = nullptr;
  CURLMcode (*multiPoll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*) = nullptr;
  CURLMcode (*multiRemove)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multiCleanup)(CURLM*) = nullptr;
};

// The library, started once; null when it cannot be loaded or started. It stays loaded for the
// life of the process.
const CurlApi* Curl() {
  static std::once_flag once;
  static CurlApi api;
  static bool ok = false;
  std::call_once(once, [] {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    ok = BindSymbol(lib, "curl_global_init", api.globalInit) && BindSymbol(lib, "curl_easy_init", api.easyInit) &&
         BindSymbol(lib, "curl_easy_setopt", api.setopt) && BindSymbol(lib, "curl_easy_perform", api.perform) &&
         BindSymbol(lib, "curl_easy_getinfo", api.getinfo) && BindSymbol(lib, "curl_easy_cleanup", api.cleanup) &&
         BindSymbol(lib, "curl_easy_strerror", api.strerror) && BindSymbol(lib, "curl_multi_init", api.multiInit) &&
         BindSymbol(lib, "curl_multi_add_handle", api.multiAdd) && BindSymbol(lib, "curl_multi_perform", api.multiPerform) &&
         BindSymbol(lib, "curl_multi_info_read", api.multiInfoRead) && BindSymbol(lib, "curl_multi_poll", api.multiPoll) &&
         BindSymbol(lib, "curl_multi_remove_handle", api.multiRemove) &&
         BindSymbol(lib, "curl_multi_cleanup", api.multiCleanup) && api.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return ok ? &api : nullptr;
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

// Runs the transfer through a multi handle, looking at the cancel flag at least every
// kCancelLookMs: the blocking easy call asks its progress callback only about once a second while
// the server is silent, so closing the game during a fetch would wait that long.
constexpr int kCancelLookMs = 20;

CURLcode Perform(const CurlApi& api, CURL* curl, const std::atomic<bool>* cancel) {
  CURLM* multi = api.multiInit();
  if (!multi) return api.perform(curl);
  if (api.multiAdd(multi, curl) != CURLM_OK) {
    api.multiCleanup(multi);
    return api.perform(curl);
  }
  CURLcode result = CURLE_OK;
  for (;;) {
    int running = 0;
    if (api.multiPerform(multi, &running) != CURLM_OK) {
      result = CURLE_OUT_OF_MEMORY;
      break;
    }
    if (running == 0) {
      int left = 0;
      while (CURLMsg* m = api.multiInfoRead(multi, &left))
        if (m->msg == CURLMSG_DONE) result = m->data.result;
      break;
    }
    if (cancel && cancel->load()) {
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    api.multiPoll(multi, nullptr, 0, kCancelLookMs, nullptr);
  }
  api.multiRemove(multi, curl);
  api.multiCleanup(multi);
  return result;
}

}  // namespace

HttpResult HttpGet(const std::string& url, const HttpLimits& limits, const std::atomic<bool>* cancel) {
  HttpResult r;
  if (!IsFetchableAddress(url)) {
    r.error = HttpError::BadAddress;
    r.message = "not an http or https address";
    return r;
  }
  const CurlApi* api = Curl();
  if (!api) {
    r.error = HttpError::Transport;
    r.message = "network library could not start";
    return r;
  }
  CURL* curl = api->easyInit();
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
  api->setopt(curl, CURLOPT_URL, url.c_str());
  api->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->setopt(curl, CURLOPT_MAXREDIRS, 3L);
  api->setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api->setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  api->setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  api->setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  api->setopt(curl, CURLOPT_WRITEFUNCTION, &OnData);
  api->setopt(curl, CURLOPT_WRITEDATA, &t);
  api->setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
  api->setopt(curl, CURLOPT_XFERINFODATA, &t);
  api->setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  api->setopt(curl, CURLOPT_USERAGENT, "tavolani");
  api->setopt(curl, CURLOPT_ACCEPT_ENCODING, "");

  const CURLcode code = Perform(*api, curl, cancel);
  api->getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  api->cleanup(curl);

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
      r.message = errorText[0] ? errorText : api->strerror(code);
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
