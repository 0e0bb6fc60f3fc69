// Device, application and audio services on SDL2 and POSIX: vibration through a haptic device when
// one exists, keep-awake, screen size, opening addresses with xdg-open (no shell), clipboard, quit,
// minimise, locale, a reachability probe that sends no traffic, and one mixing audio source.
#pragma once
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Services.h"

struct SDL_Window;
typedef struct _SDL_Haptic SDL_Haptic;

namespace tav::sdl {

class SdlDevice : public WindowedDevice {
 public:
  // screenSize tells the size of the letterboxed reference screen in output pixels.
  explicit SdlDevice(std::function<ScreenSize()> screenSize);
  ~SdlDevice() override;
  void Vibrate() override;
  bool CanVibrate() const override { return Rumbles(); }
  void SetKeepAwake(bool on) override;
  bool KeepAwake() const { return keepAwake_; }

 private:
  bool Rumbles() const;
  mutable bool hapticLooked_ = false;
  mutable SDL_Haptic* haptic_ = nullptr;
  mutable bool rumble_ = false;
  bool keepAwake_ = false;
};

class SdlApp : public WindowedApp {
 public:
  SdlApp(SDL_Window* window, std::string version);
  bool OpenAddress(const std::string& address) override;
  NetworkReachability Reachability() const override;
  void SetClipboard(const std::string& text) override;
  void Minimize() override;
  std::string Locale() const override;

  // Tests: record addresses instead of starting a program.
  bool dryRun = false;
  std::vector<std::string> opened;

 private:
  SDL_Window* window_;
};

// One source: one-shot clips mixed together, all following one volume; Stop silences them all.
class SdlAudio : public AudioDevice {
 public:
  using ClipMaker = std::function<std::vector<int16_t>(const std::string& name, int rate)>;
  explicit SdlAudio(ClipMaker maker);
  ~SdlAudio() override;
  void PlayOneShot(const std::string& clip, float volume) override;
  void SetVolume(float volume) override;
  void StopAll() override;
  // The device opens with the first clip played (opening it at start delayed the first frame);
  // true when it is open.
  bool Open();
  int Playing() const;
  // For a program about to end: silences the device and lets it go without closing it. Closing
  // waits for SDL's audio thread, which may sleep in the sound server until it wants samples again
  // (half a second or more with PulseAudio); paused, that thread never calls into this object again,
  // and the system reclaims the device with the process.
  void Release();

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  void Mix(int16_t* out, int samples);
  struct Voice {
    std::shared_ptr<const std::vector<int16_t>> pcm;
    size_t pos = 0;
  };
  ClipMaker maker_;
  uint32_t device_ = 0;
  bool tried_ = false;
  int rate_ = 48000;
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<const std::vector<int16_t>>> clips_;
  std::vector<Voice> voices_;
  std::vector<int32_t> acc_;
  float volume_ = 1.f;
};

}  // namespace tav::sdl
