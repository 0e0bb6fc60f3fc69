// What the page calls: its events, its animation frames and the answers of its transfers, handed to
// the front end in use.
#include <emscripten.h>

#include <cstring>
#include <string>

#include "platform/web/WebFrontEnd.h"
#include "platform/web/WebServices.h"

using tav::KeyName;
using tav::web::WebFrontEnd;

namespace {
// DOM key names onto the shared key table.
KeyName KeyOf(const char* key) {
  const std::string k = key ? key : "";
  if (k == "Escape") return KeyName::Escape;
  if (k == "GoBack" || k == "BrowserBack") return KeyName::SystemBack;
  if (k == "Backspace") return KeyName::Backspace;
  if (k == " " || k == "Spacebar") return KeyName::Space;
  if (k == "Tab") return KeyName::Tab;
  if (k == "Enter") return KeyName::Enter;
  return KeyName::Other;
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void tavw_resize(int pixelW, int pixelH, float cssW, float cssH) {
  if (WebFrontEnd* f = WebFrontEnd::Current()) f->Resize(pixelW, pixelH, cssW, cssH);
}

EMSCRIPTEN_KEEPALIVE void tavw_pointer(float cssX, float cssY) {
  if (WebFrontEnd* f = WebFrontEnd::Current()) f->PointerDown(cssX, cssY);
}

// 1 when the key was taken (the page then keeps the browser from acting on it as well).
EMSCRIPTEN_KEEPALIVE int tavw_key(const char* key, int shift) {
  WebFrontEnd* f = WebFrontEnd::Current();
  const KeyName k = KeyOf(key);
  if (!f || k == KeyName::Other) return 0;
  return f->Key(k, shift != 0) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* tavw_text(const char* value) {
  static std::string none;
  WebFrontEnd* f = WebFrontEnd::Current();
  return f ? f->TextChanged(value ? value : "").c_str() : none.c_str();
}

EMSCRIPTEN_KEEPALIVE double tavw_frame(double nowMs) {
  WebFrontEnd* f = WebFrontEnd::Current();
  return f ? f->Frame(nowMs / 1000.0) * 1000.0 : 1000.0;
}

EMSCRIPTEN_KEEPALIVE double tavw_bench_draw() {
  WebFrontEnd* f = WebFrontEnd::Current();
  return f ? f->DrawNow() : 0;
}

EMSCRIPTEN_KEEPALIVE void tavw_wake() {
  if (WebFrontEnd* f = WebFrontEnd::Current()) f->Wake();
}

EMSCRIPTEN_KEEPALIVE void tavw_fetch_done(int id, int kind, int status, const uint8_t* body, int length,
                                          const char* message) {
  tav::web::WebHttpTransport::Finished(id, kind, status, body, length, message);
}

}  // extern "C"
