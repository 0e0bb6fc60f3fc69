// Device, application, audio and transfer services in a browser: vibration through the page's
// vibration call where there is one, a screen wake lock, the letterboxed screen's size, addresses
// opened in a new tab (after the same check as everywhere), share through the page's share sheet
// else the clipboard, reachability from the browser's online flag, one Web Audio gain for every
// clip, the browser's fetch with the same limits and answers as the desktop's transfers, and the
// settings folder kept in local storage.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/Services.h"
#include "platform/net/HttpGet.h"

namespace tav::web {

class WebDevice : public WindowedDevice {
 public:
  // screenSize tells the size of the letterboxed reference screen in canvas pixels.
  explicit WebDevice(std::function<ScreenSize()> screenSize) : WindowedDevice(std::move(screenSize)) {}
  void Vibrate() override;
  bool CanVibrate() const override;
  void SetKeepAwake(bool on) override;
};

class WebApp : public WindowedApp {
 public:
  explicit WebApp(std::string version) : WindowedApp(std::move(version)) {}
  void Quit() override;
  bool OpenAddress(const std::string& address) override;
  NetworkReachability Reachability() const override;
  void SetClipboard(const std::string& text) override;
  bool ShareText(const std::string& title, const std::string& text) override;
  void Minimize() override {}  // a page cannot minimise its browser
  std::string Locale() const override;
};

// One source: clips made on first use by the maker at the page's audio rate, all through one gain.
// Until the first tap the page has no running audio, and clips asked for meanwhile are not played.
class WebAudio : public AudioDevice {
 public:
  using ClipMaker = std::function<std::vector<int16_t>(const std::string& name, int rate)>;
  explicit WebAudio(ClipMaker maker) : maker_(std::move(maker)) {}
  void PlayOneShot(const std::string& clip, float volume) override;
  void SetVolume(float volume) override;
  void StopAll() override;

 private:
  ClipMaker maker_;
};

// Transfers through the browser's fetch: the same address check as HttpGet; a total time-out; the
// body read piece by piece and the transfer aborted once it passes the cap; a status outside
// 200..299 an error. The browser follows redirects itself, and only to http and https.
class WebHttpTransport : public net::HttpTransport {
 public:
  explicit WebHttpTransport(MainLoop& loop) : loop_(loop) {}
  ~WebHttpTransport() override;
  uint64_t Get(const std::string& url, const net::HttpLimits& limits,
               std::function<void(net::HttpResult)> done) override;
  void Cancel(uint64_t transfer) override;

  // The page's answer (see WebEntry.cpp); kind is an HttpError.
  static void Finished(int id, int kind, int status, const uint8_t* body, int length, const char* message);

 private:
  struct Pending {
    WebHttpTransport* owner;
    net::HttpLimits limits;
    std::function<void(net::HttpResult)> done;
  };
  static std::map<int, Pending>& InFlight();
  MainLoop& loop_;
  std::vector<int> mine_;
};

// The settings folder lives in the browser's memory file system, where the settings store reads and
// writes it by its own rules (damage set aside, atomic replacement); its files are kept in local
// storage. Restore fills the folder from there before the store opens it; Flush writes back what
// changed and forgets what went, and is cheap when nothing did.
void RestoreFolder(const std::string& dir);
void FlushFolder(const std::string& dir);

}  // namespace tav::web
