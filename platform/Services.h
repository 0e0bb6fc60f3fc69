// Device and application services the game relies on, as small interfaces. Headless versions record
// what was asked of them (tests, simulator); the desktop's SDL versions and the browser's build on the
// windowed ones.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tav {

enum class PlatformKind { Desktop, Android, IPhone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct ScreenSize {
  int width = 480, height = 854;
};

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void Vibrate() = 0;
  // Whether Vibrate does anything here (a phone's motor, a rumbling controller); a desktop has none.
  virtual bool CanVibrate() const = 0;
  virtual void SetKeepAwake(bool on) = 0;
  virtual ScreenSize GetScreenSize() const = 0;
  virtual void SetTargetFrameRate(int fps) = 0;
  virtual int TargetFrameRate() const = 0;
};

class AppServices {
 public:
  virtual ~AppServices() = default;
  virtual void Quit() = 0;
  // Opens an address in the system's browser or mail program; false when refused or impossible.
  virtual bool OpenAddress(const std::string& address) = 0;
  virtual std::string Version() const = 0;
  virtual PlatformKind Kind() const = 0;
  virtual bool IsDebugBuild() const = 0;
  virtual NetworkReachability Reachability() const = 0;
  virtual void SetClipboard(const std::string& text) = 0;
  // Hands text to the system's share sheet; true when there is one. Where there is none the text
  // goes to the clipboard and the answer is false.
  virtual bool ShareText(const std::string& title, const std::string& text) {
    (void)title;
    SetClipboard(text);
    return false;
  }
  virtual void Minimize() = 0;
  virtual std::string Locale() const = 0;  // e.g. "de_DE.UTF-8"
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual void PlayOneShot(const std::string& clip, float volume) = 0;
  virtual void SetVolume(float volume) = 0;
  virtual void StopAll() = 0;
};

// Addresses we are willing to hand to the system: http, https and mailto, nothing with control
// characters (C0, DEL, C1, NUL) or spaces, nothing that is not UTF-8. Everything that opens an
// address goes through this check.
bool IsOpenableAddress(const std::string& address);

// The device of a game in a window or a page: its screen is the letterboxed reference screen (its
// size in output pixels told by the front end), and the frame rate asked for is kept for the front
// end's loop. The desktop's and the browser's devices build on it.
class WindowedDevice : public DeviceServices {
 public:
  explicit WindowedDevice(std::function<ScreenSize()> screenSize) : screenSize_(std::move(screenSize)) {}
  ScreenSize GetScreenSize() const override { return screenSize_ ? screenSize_() : ScreenSize{}; }
  void SetTargetFrameRate(int fps) override { frameRate_ = fps > 0 ? fps : 60; }
  int TargetFrameRate() const override { return frameRate_; }
  int Vibrations() const { return vibrations_; }

 protected:
  int vibrations_ = 0;  // Vibrate calls

 private:
  std::function<ScreenSize()> screenSize_;
  int frameRate_ = 60;
};

// The application of a game in a window or a page: a desktop kind of platform, of this build's
// version, asked to quit (what quitting does is the front end's).
class WindowedApp : public AppServices {
 public:
  explicit WindowedApp(std::string version) : version_(std::move(version)) {}
  void Quit() override { quit_ = true; }
  std::string Version() const override { return version_; }
  PlatformKind Kind() const override { return PlatformKind::Desktop; }
  bool IsDebugBuild() const override;
  bool QuitRequested() const { return quit_; }

 private:
  std::string version_;
  bool quit_ = false;
};

class HeadlessDevice : public DeviceServices {
 public:
  void Vibrate() override { ++vibrations; }
  bool CanVibrate() const override { return canVibrate; }
  void SetKeepAwake(bool on) override { keepAwake = on; }
  ScreenSize GetScreenSize() const override { return screen; }
  void SetTargetFrameRate(int fps) override { frameRate = fps; }
  int TargetFrameRate() const override { return frameRate; }

  int vibrations = 0;
  bool canVibrate = true;  // as a phone; tests may say either
  bool keepAwake = false;
  ScreenSize screen{};
  int frameRate = 30;
};

class HeadlessApp : public AppServices {
 public:
  void Quit() override { quitRequested = true; }
  bool OpenAddress(const std::string& address) override;
  std::string Version() const override { return version; }
  PlatformKind Kind() const override { return kind; }
  bool IsDebugBuild() const override { return debugBuild; }
  NetworkReachability Reachability() const override { return reachability; }
  void SetClipboard(const std::string& text) override { clipboard = text; }
  void Minimize() override { ++minimized; }
  std::string Locale() const override { return locale; }

  bool quitRequested = false;
  std::vector<std::string> opened;   // addresses that passed the check
  std::vector<std::string> refused;  // addresses that did not
  bool opensAddresses = true;        // false: as a machine with no program to open them
  std::string version = "1.5";
  PlatformKind kind = PlatformKind::Desktop;
  bool debugBuild = false;
  NetworkReachability reachability = NetworkReachability::NotReachable;
  std::string clipboard;
  int minimized = 0;
  std::string locale = "C";
};

class HeadlessAudio : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume;
  };
  void PlayOneShot(const std::string& clip, float volume) override { played.push_back({clip, volume}); }
  void SetVolume(float v) override { volume = v; }
  void StopAll() override { ++stops; }

  std::vector<Played> played;
  float volume = 1.f;
  int stops = 0;
};

}  // namespace tav
