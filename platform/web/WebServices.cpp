// The browser's platform services: thin calls into the page (web.js).
#include "platform/web/WebServices.h"

#include <algorithm>

#include "platform/web/WebCalls.h"

namespace tav::web {

// Turns the engine's device, application, sound and transfer requests into calls on the page,
// converting strings, flags and ranges on the way. The transfers carry the state: Get files an
// entry under a new id and starts the fetch, and whichever of Finished or Cancel comes first takes
// the entry out, so a late answer finds nothing. Results go back through the main loop. Clips are
// made only once the page reports an audio rate.
void WebDevice::Vibrate() {
  ++vibrations_;
  tavw_vibrate(250);
}

bool WebDevice::CanVibrate() const { return tavw_can_vibrate() != 0; }

void WebDevice::SetKeepAwake(bool on) { tavw_keep_awake(on ? 1 : 0); }

void WebApp::Quit() {
  WindowedApp::Quit();
  tavw_quit();
}

bool WebApp::OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) return false;
  tavw_open(address.c_str());
  return true;
}

NetworkReachability WebApp::Reachability() const {
  return tavw_online() ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void WebApp::SetClipboard(const std::string& text) { tavw_clipboard(text.c_str()); }

bool WebApp::ShareText(const std::string& title, const std::string& text) {
  return tavw_share(title.c_str(), text.c_str()) != 0;
}

// The buffer starts zeroed, so a page that writes nothing into it gives "C".
std::string WebApp::Locale() const {
  char buf[64] = {0};
  tavw_locale(buf, sizeof buf);
  return buf[0] ? buf : "C";
}

void WebAudio::PlayOneShot(const std::string& clip, float volume) {
  const int rate = tavw_audio_rate();
  if (rate <= 0) return;  // no tap yet: the page may not start sound
  if (!tavw_audio_has(clip.c_str())) {
    // Samples are made only when the page does not hold the clip yet, at the page's own rate.
    // Without a maker the clip handed over is empty.
    const std::vector<int16_t> pcm = maker_ ? maker_(clip, rate) : std::vector<int16_t>{};
    tavw_audio_clip(clip.c_str(), pcm.data(), static_cast<int>(pcm.size()), rate);
  }
  tavw_audio_play(clip.c_str(), std::clamp(volume, 0.f, 1.f));
}

void WebAudio::SetVolume(float volume) { tavw_audio_volume(std::clamp(volume, 0.f, 1.f)); }

void WebAudio::StopAll() { tavw_audio_stop(); }

// One table for all transports, since Finished is static and gets only an id; the entry's owner
// leads back to the right transport.
std::map<int, WebHttpTransport::Pending>& WebHttpTransport::InFlight() {
  static std::map<int, Pending> inFlight;
  return inFlight;
}

WebHttpTransport::~WebHttpTransport() {
  for (int id : mine_) Cancel(static_cast<uint64_t>(id));
}

uint64_t WebHttpTransport::Get(const std::string& url, const net::HttpLimits& limits,
                               std::function<void(net::HttpResult)> done) {
  static int nextId = 1;
  const int id = nextId++;
  if (!net::IsFetchableAddress(url)) {
    net::HttpResult r;
    r.error = net::HttpError::BadAddress;
    r.message = "not an http or https address";
    // A refused address is answered through the loop as well, the same way as a finished transfer.
    loop_.Post([done = std::move(done), r] { done(r); });
    return static_cast<uint64_t>(id);
  }
  // Filed before the fetch starts, so the answer finds its entry however soon it comes.
  InFlight()[id] = Pending{this, limits, std::move(done)};
  mine_.push_back(id);
  // Seconds become milliseconds, at least 1: 2.5 gives 2500, and 0 gives 1.
  tavw_fetch(id, url.c_str(), std::max(1.0, limits.timeoutSeconds * 1000.0), static_cast<int>(limits.maxBytes));
  return static_cast<uint64_t>(id);
}

void WebHttpTransport::Cancel(uint64_t transfer) {
  const int id = static_cast<int>(transfer);
  std::erase(mine_, id);
  // The page is told only about a transfer still in flight; its done is dropped uncalled.
  if (InFlight().erase(id)) tavw_fetch_cancel(id);
}

void WebHttpTransport::Finished(int id, int kind, int status, const uint8_t* body, int length, const char* message) {
  auto it = InFlight().find(id);
  if (it == InFlight().end()) return;  // cancelled meanwhile
  // Moved out first, because erasing destroys the entry and its owner, limits and done are still
  // needed below.
  Pending p = std::move(it->second);
  InFlight().erase(it);
  std::erase(p.owner->mine_, id);
  net::HttpResult r;
  r.status = status;
  r.error = static_cast<net::HttpError>(std::clamp(kind, 0, static_cast<int>(net::HttpError::Cancelled)));
  switch (r.error) {
    case net::HttpError::None: r.body.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(std::max(length, 0))); break;
    case net::HttpError::TooLarge: r.message = "answer larger than " + std::to_string(p.limits.maxBytes) + " bytes"; break;
    case net::HttpError::TimedOut: r.message = "no answer in time"; break;
    case net::HttpError::Status: r.message = "HTTP status " + std::to_string(status); break;
    case net::HttpError::Cancelled: r.message = "cancelled"; break;
    default: r.message = message && *message ? message : "the transfer failed"; break;
  }
  p.owner->loop_.Post([done = std::move(p.done), r = std::move(r)] { done(r); });
}

void RestoreFolder(const std::string& dir) { tavw_storage_restore(dir.c_str()); }

void FlushFolder(const std::string& dir) { tavw_storage_flush(dir.c_str()); }

}  // namespace tav::web
