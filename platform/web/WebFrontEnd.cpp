// The page's loop and input, after the desktop's.
#include "platform/web/WebFrontEnd.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "platform/Presentation.h"
#include "platform/web/WebCalls.h"

namespace tav::web {

WebFrontEnd* WebFrontEnd::current_ = nullptr;

WebFrontEnd::WebFrontEnd(RenderAssets assets) : renderer_(std::move(assets)) { current_ = this; }

WebFrontEnd::~WebFrontEnd() {
  if (current_ == this) current_ = nullptr;
}

void WebFrontEnd::Resize(int pixelW, int pixelH, float cssW, float cssH) {
  pixelW_ = std::max(pixelW, 1);
  pixelH_ = std::max(pixelH, 1);
  cssW_ = std::max(cssW, 1.f);
  cssH_ = std::max(cssH, 1.f);
  dirty_ = true;
}

Letterbox WebFrontEnd::Box() const {
  return FitReference(pixelW_, pixelH_, scene_ ? scene_->shapes : ScreenShapes{});
}

void WebFrontEnd::SyncScreen() {
  if (scene_) scene_->SetScreenSize(Box().screen);
}

Vector2 WebFrontEnd::PageToReference(float cssX, float cssY) const {
  return WindowToReference(Box(), cssX, cssY, cssW_, cssH_);
}

Vector2 WebFrontEnd::ReferenceToPage(Vector2 ref) const { return ReferenceToWindow(Box(), ref, cssW_, cssH_); }

void WebFrontEnd::PointerDown(float cssX, float cssY) {
  if (!scene_) return;
  // The scene is laid out for the page's present size before a tap is mapped onto it; outside the
  // letterboxed screen, no tap.
  SyncScreen();
  const Vector2 ref = PageToReference(cssX, cssY);
  if (OnReferenceScreen(ref, scene_->ScreenSize())) scene_->TapAt(ref);
  ++scene_->changeCounter;
  Worked();
}

bool WebFrontEnd::Key(KeyName key, bool shift) {
  if (!scene_) return false;
  SyncScreen();
  const bool taken = HandleKeyPress(key, shift, *scene_, *input_, onPlayKey);
  ++scene_->changeCounter;
  Worked();
  return taken;
}

const std::string& WebFrontEnd::TextChanged(const std::string& value) {
  TextInput* in = scene_ ? scene_->FocusedInput() : nullptr;
  if (!in) {
    text_.clear();
    return text_;
  }
  // Keep what both share, take back what the field no longer has, then type the rest: the same
  // edits a keyboard makes, so the input's own limits hold.
  const std::string& now = in->text;
  size_t common = 0;
  while (common < now.size() && common < value.size() && now[common] == value[common]) ++common;
  while (common > 0 && (static_cast<unsigned char>(now[common]) & 0xC0) == 0x80) --common;  // whole characters
  while (in->text.size() > common) scene_->Backspace();
  if (common < value.size()) scene_->TypeText(std::string_view(value).substr(common));
  text_ = in->text;
  ++scene_->changeCounter;
  Worked();
  return text_;
}

void WebFrontEnd::Worked() {
  dirty_ = true;
  if (afterWork) afterWork();
  // The page's text field follows the focused input, so that a phone shows its keyboard.
  const TextInput* f = scene_ ? scene_->FocusedInput() : nullptr;
  if (f != focused_) {
    focused_ = f;
    Vector2 c{0, 0};
    Vector2 half{0, 0};
    if (f) {
      const Vector2 centre = scene_->ScreenCentre(f->node);
      const Affine m = scene_->ScreenTransform(f->node);
      half = {f->size.x * m.ScaleX() / 2, f->size.y * m.ScaleY() / 2};
      c = ReferenceToPage({centre.x - half.x, centre.y - half.y});
      const Vector2 far = ReferenceToPage({centre.x + half.x, centre.y + half.y});
      half = {far.x - c.x, far.y - c.y};
    }
    tavw_focus_text(f ? 1 : 0, f ? f->text.c_str() : "", c.x, c.y, half.x, half.y);
  }
}

void WebFrontEnd::Draw(double seconds) {
  const FrameInfo info = Info(seconds - start_);
  const double t0 = emscripten_get_now();
  SyncScreen();
  wantFrame_ = renderer_.Draw(*scene_, info, pixelW_, pixelH_);
  lastDrawMs_ = emscripten_get_now() - t0;
  if (renderer_.FramesDrawn() == 1) tavw_first_frame();
}

double WebFrontEnd::DrawNow() {
  if (!scene_ || !loop_) return 0;
  Draw(last_);
  return lastDrawMs_;
}

double WebFrontEnd::Frame(double seconds) {
  if (!scene_ || !loop_) return 1.0;
  if (!started_) {
    started_ = true;
    last_ = start_ = seconds;
  }
  const bool moving = Animating() || wantFrame_;
  const double dt = std::clamp(seconds - last_, 0.0, 0.25) * speed;
  last_ = seconds;
  if (Advance(dt, dirty_, moving)) {
    Draw(seconds);
    dirty_ = false;
  }
  // Timed steps and posted work (a finished transfer) may have written settings or moved the focus.
  Worked();
  dirty_ = false;
  if (Animating() || wantFrame_) return 0;
  // Idle: nothing to draw until input arrives or the next timed step is due.
  double wait = (loop_->NextEventTime() - loop_->Now()) / std::max(speed, 1e-3);
  if (scene_->FocusedInput()) wait = std::min(wait, 0.5 - std::fmod(seconds - start_, 0.5));
  return std::clamp(wait, 0.0, 1.0);
}

}  // namespace tav::web
