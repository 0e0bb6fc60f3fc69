// SDL2 and POSIX implementations of the platform services.
#include "platform/sdl/SdlServices.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

// Puts the program's device, application and sound requests onto SDL and POSIX calls. The costly
// devices, haptic and audio, are looked for on first use, and a failed attempt is remembered
// rather than repeated. Sound crosses two threads: the caller's side finds or makes a clip and
// queues a voice, and SDL's audio thread calls back to mix the queued voices into its buffer. One
// mutex guards the clips, voices and volume they share.
extern char** environ;

namespace tav::sdl {

SdlDevice::SdlDevice(std::function<ScreenSize()> screenSize) : WindowedDevice(std::move(screenSize)) {}

SdlDevice::~SdlDevice() {
  if (haptic_) SDL_HapticClose(haptic_);
}

// Looked for when first asked (the settings panel, or a vibration): looking goes through every
// input device, a tenth of the time to the first frame when it was done at start.
bool SdlDevice::Rumbles() const {
  // Set before the attempt, so a machine without a working haptic device pays for the search once
  // and gets false from then on.
  if (!hapticLooked_) {
    hapticLooked_ = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic_ = SDL_HapticOpen(0);
      rumble_ = haptic_ && SDL_HapticRumbleSupported(haptic_) == SDL_TRUE && SDL_HapticRumbleInit(haptic_) == 0;
    }
  }
  return rumble_;
}

void SdlDevice::Vibrate() {
  ++vibrations_;
  // The count rises even when nothing can rumble.
  if (Rumbles()) SDL_HapticRumblePlay(haptic_, 0.6f, 250);
}

void SdlDevice::SetKeepAwake(bool on) {
  keepAwake_ = on;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

SdlApp::SdlApp(SDL_Window* window, std::string version) : WindowedApp(std::move(version)), window_(window) {}

bool SdlApp::OpenAddress(const std::string& address) {
  if (!IsOpenableAddress(address)) return false;
  if (dryRun) {
    opened.push_back(address);
    return true;
  }
  // Started directly, never through a shell, and reaped on a side thread.
  std::string prog = "xdg-open", arg = address;
  // The argument array takes writable char pointers, hence the two local strings; the null ends
  // the list.
  char* argv[] = {prog.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // True means only that the program started: its exit status is collected below but not looked
  // at.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  opened.push_back(address);
  return true;
}

NetworkReachability SdlApp::Reachability() const {
  // An interface that is up, not loopback, with an address: as close as we get without traffic.
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  bool up = false;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // Entries without an address are skipped first, because the family is read through that
    // pointer below.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING) || (i->ifa_flags & IFF_LOOPBACK))
      continue;
    if (i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6) up = true;
  }
  freeifaddrs(list);
  return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void SdlApp::SetClipboard(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlApp::Minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

std::string SdlApp::Locale() const {
  // The usual POSIX order of precedence. A variable set to nothing counts as unset, so an empty
  // LC_ALL with LANG=de_DE.UTF-8 gives de_DE.UTF-8.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) return v;
  }
  return "C";
}

SdlAudio::SdlAudio(ClipMaker maker) : maker_(std::move(maker)) {}

bool SdlAudio::Open() {
  if (tried_) return device_ != 0;
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudio::Callback;
  want.userdata = this;
  // Only the frequency may differ from what was asked; SDL converts the rest, so Mix can count on
  // mono 16-bit samples. The rate obtained is kept for the clip maker.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) return false;
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

SdlAudio::~SdlAudio() {
  if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::Release() {
  // With the handle zeroed below, the destructor skips closing, and Open, already tried, reports
  // false.
  if (!device_) return;
  // Pausing takes the device's lock, so a mix under way has ended when this returns.
  SDL_PauseAudioDevice(device_, 1);
  device_ = 0;
}

void SdlAudio::PlayOneShot(const std::string& clip, float volume) {
  // Comes before any clip is made, since opening may change the rate clips are made at.
  Open();
  std::shared_ptr<const std::vector<int16_t>> pcm;
  {
    std::lock_guard lock(mutex_);
    auto it = clips_.find(clip);
    if (it != clips_.end()) pcm = it->second;
  }
  if (!pcm) {
    // Made once, outside the lock the mixer takes.
    pcm = std::make_shared<const std::vector<int16_t>>(maker_ ? maker_(clip, rate_) : std::vector<int16_t>{});
    std::lock_guard lock(mutex_);
    clips_[clip] = pcm;
  }
  std::lock_guard lock(mutex_);
  // The volume is shared, so a new clip also changes those already sounding, even when 16 voices
  // are playing and the clip itself is dropped.
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (voices_.size() < 16) voices_.push_back({pcm, 0});
}

void SdlAudio::SetVolume(float volume) {
  std::lock_guard lock(mutex_);
  volume_ = std::clamp(volume, 0.f, 1.f);
}

void SdlAudio::StopAll() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

int SdlAudio::Playing() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void SdlAudio::Callback(void* self, uint8_t* stream, int len) {
  // SDL gives the length in bytes: 2048 bytes are 1024 samples.
  static_cast<SdlAudio*>(self)->Mix(reinterpret_cast<int16_t*>(stream), len / 2);
}

void SdlAudio::Mix(int16_t* out, int samples) {
  std::lock_guard lock(mutex_);
  // Sums are 32-bit, as 16 full-scale voices reach about 524,000. Starting from zero also writes
  // silence when no voice plays.
  acc_.assign(static_cast<size_t>(samples), 0);
  for (Voice& v : voices_) {
    const auto& pcm = *v.pcm;
    for (int i = 0; i < samples && v.pos < pcm.size(); ++i) acc_[static_cast<size_t>(i)] += pcm[v.pos++];
  }
  std::erase_if(voices_, [](const Voice& v) { return v.pos >= v.pcm->size(); });
  for (int i = 0; i < samples; ++i) {
    // Two voices at 30000 with volume 1 sum to 60000, become 48000 here and are clamped to 32767
    // instead of wrapping round.
    const float s = static_cast<float>(acc_[static_cast<size_t>(i)]) * volume_ * 0.8f;
    out[i] = static_cast<int16_t>(std::clamp(s, -32767.f, 32767.f));
  }
}

}  // namespace tav::sdl
