// Window, events and the drawing loop on SDL2.
#include "platform/sdl/SdlFrontEnd.h"

#include <SDL.h>
#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/LoadedLibrary.h"
#include "platform/Presentation.h"

namespace tav::sdl {

double RealSeconds() {
  static const Uint64 freq = SDL_GetPerformanceFrequency();
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(freq);
}

SdlFrontEnd::~SdlFrontEnd() {
  renderer_.reset();
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdlInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlFrontEnd::Open(const WindowOptions& o, RenderAssets assets) {
  if (o.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, o.framebufferAcceleration ? "1" : "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = SDL_GetError();
    return false;
  }
  sdlInitialised_ = true;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.hidden || o.offscreen) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window_) {
    error_ = SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, std::max(1, o.minWidth), std::max(1, o.minHeight));
  if (!o.software) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!sdlRenderer_) {
    error_ = SDL_GetError();
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, std::move(assets));
  SDL_StopTextInput();
  realStart_ = RealSeconds();
  return true;
}

Letterbox SdlFrontEnd::Box() const {
  int w = 0, h = 0;
  if (sdlRenderer_) SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  return FitReference(w, h, scene_ ? scene_->shapes : ScreenShapes{});
}

ScreenFit SdlFrontEnd::Fit() const {
  const Letterbox b = Box();
  return {b.screen, b.scale, b.offsetX, b.offsetY};
}

void SdlFrontEnd::SyncScreen() {
  if (scene_ && sdlRenderer_) scene_->SetScreenSize(Box().screen);
}

ScreenSize SdlFrontEnd::ReferenceAreaPixels() const {
  if (!renderer_) return {};
  return tav::ReferenceAreaPixels(Box());
}

Vector2 SdlFrontEnd::WindowToReference(float wx, float wy) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return tav::WindowToReference(Box(), wx, wy, static_cast<float>(ww), static_cast<float>(wh));
}

Vector2 SdlFrontEnd::ReferenceToWindow(Vector2 ref) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  return tav::ReferenceToWindow(Box(), ref, static_cast<float>(ww), static_cast<float>(wh));
}

bool SdlFrontEnd::HandleEvent(const SDL_Event& e) {
  if (!scene_) return false;
  auto tap = [&](Vector2 ref) {
    // Outside the letterboxed screen (or a window with no area, while minimised): no tap.
    if (OnReferenceScreen(ref, scene_->ScreenSize())) scene_->TapAt(ref);
  };
  // The scene is laid out for the window's present size before a tap is mapped onto it.
  SyncScreen();
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Touches arrive as finger events; their mouse copies are ignored so a touch taps once.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        tap(WindowToReference(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_FINGERDOWN: {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      tap(WindowToReference(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh)));
      break;
    }
    case SDL_TEXTINPUT:
      if (scene_->FocusedInput()) scene_->TypeText(e.text.text);
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode k = e.key.keysym.sym;
      KeyName key = KeyName::Other;
      if (k == SDLK_ESCAPE) key = KeyName::Escape;
      if (k == SDLK_AC_BACK) key = KeyName::SystemBack;
      if (k == SDLK_BACKSPACE) key = KeyName::Backspace;
      if (k == SDLK_SPACE) key = KeyName::Space;
      if (k == SDLK_TAB) key = KeyName::Tab;
      if (k == SDLK_RETURN || k == SDLK_KP_ENTER) key = KeyName::Enter;
      HandleKeyPress(key, (e.key.keysym.mod & KMOD_SHIFT) != 0, *scene_, *input_, onPlayKey);
      break;
    }
    default:
      break;
  }
  ++scene_->changeCounter;
  // Typing needs SDL's text input only while an input has focus.
  const bool wantText = scene_->FocusedInput() != nullptr;
  if (wantText != textInputOn_) {
    textInputOn_ = wantText;
    if (wantText)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
  return true;
}

bool SdlFrontEnd::PumpEvents() {
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) any = HandleEvent(e) || any;
  return any;
}

void SdlFrontEnd::DrawNow() {
  if (!scene_ || !renderer_) return;
  SyncScreen();
  wantFrame_ = renderer_->Draw(*scene_, Info());
  if (presented) presented(!wantFrame_);
  // Once a frame is on the screen, the font answers it was drawn with are checked.
  if (renderer_->CheckFaces()) wantFrame_ = true;
}

bool SdlFrontEnd::RenderOnly() {
  if (!scene_ || !renderer_) return false;
  SyncScreen();
  wantFrame_ = renderer_->Render(*scene_, Info());
  return true;
}

void SdlFrontEnd::Run() {
  // Work posted by other threads (a finished network fetch) wakes the idle wait below.
  loop_->SetWakeHook([] {
    SDL_Event wake{};
    wake.type = SDL_USEREVENT;
    SDL_PushEvent(&wake);
  });
  double last = RealSeconds();
  drawnCounter_ = ~0ull;
  bool dirty = true;
  while (!closed_ && !(quitRequested && quitRequested())) {
    const bool moving = Animating() || wantFrame_;
    if (!dirty && !moving) {
      // Idle: sleep in the queue until an event or the next due timed step.
      double wait = loop_->NextEventTime() - loop_->Now();
      if (scene_->FocusedInput()) wait = std::min(wait, 0.5 - std::fmod(RealSeconds() - realStart_, 0.5));
      // At least one frame a second, so per-frame watchers (network reachability) keep looking.
      wait = std::min(wait, 1.0);
      SDL_Event e;
      int got;
      if (std::isinf(wait)) {
        got = SDL_WaitEvent(&e);
      } else {
        got = SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp(std::ceil(wait * 1000.0), 1.0, 1e7)));
      }
      if (got) dirty = HandleEvent(e) || dirty;
    }
    dirty = PumpEvents() || dirty;
    const double now = RealSeconds();
    const double dt = std::clamp(now - last, 0.0, 0.25);
    last = now;
    if (Advance(dt, dirty, moving)) {
      DrawNow();
      dirty = false;
      if (Animating()) {
        // Pace moving frames to the target rate (a frame that only shows a picture sharp comes at
        // once).
        const int fps = std::clamp(frameRate ? frameRate() : 60, 10, 240);
        const double spent = RealSeconds() - now;
        const double budget = 1.0 / fps - spent;
        if (budget > 0.001) SDL_Delay(static_cast<Uint32>(budget * 1000.0));
      }
    }
  }
  loop_->SetWakeHook({});
}

std::vector<uint8_t> SdlFrontEnd::ReadPixels(int& w, int& h) {
  w = h = 0;
  std::vector<uint8_t> px;
  if (!sdlRenderer_) return px;
  SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
  px.resize(static_cast<size_t>(w) * h * 4);
  if (SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w * 4) != 0) px.clear();
  return px;
}

namespace {
// libpng's own writer, loaded for the first picture written (SDL_image would bring seven more
// shared libraries to every start for this one call, and libpng itself is not needed to play).
struct PngWriter {
  decltype(&png_image_write_to_file) writeToFile = nullptr;
  decltype(&png_image_free) free = nullptr;
};

const PngWriter* Png() {
  static const PngWriter* const writer = []() -> const PngWriter* {
    static PngWriter w;
    void* lib = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    const bool bound =
        BindSymbol(lib, "png_image_write_to_file", w.writeToFile) && BindSymbol(lib, "png_image_free", w.free);
    return bound ? &w : nullptr;
  }();
  return writer;
}
}  // namespace

bool SdlFrontEnd::SavePng(const std::string& path) {
  const PngWriter* png = Png();
  if (!png) {
    SDL_SetError("cannot load libpng16.so.16: %s", dlerror());
    return false;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> px = ReadPixels(w, h);
  if (px.empty()) return false;
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;  // opaque: the frame has no meaningful alpha
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  const bool ok = png->writeToFile(&image, path.c_str(), 0, px.data(), w * 4, nullptr) != 0;
  png->free(&image);
  return ok;
}

}  // namespace tav::sdl
