// The page's side of the browser back end (web.js): what C++ asks of the page. Only platform/web
// calls these; the page calls back into the functions of WebEntry.cpp.
#pragma once
#include <cstdint>

extern "C" {
// Drawing: bitmaps made once from RGBA pixels or from a line of text, and one list of commands a
// frame (see WebRenderer.cpp for its layout).
void tavw_bitmap_new(int id, const uint8_t* rgba, int w, int h);
void tavw_bitmap_free(int id);
// Renders text in white-on-nothing baked in the given colour; writes width, height and the margin
// of its outline into out[0..2].
void tavw_text_new(int id, const char* text, int px, int bold, int wrapWidth, int align, int r, int g, int b,
                   int outline, int* out);
float tavw_text_width(const char* text, int px, int bold);
void tavw_draw(const float* commands, int count);
// The first frame is on the page (a mark on the page's timeline).
void tavw_first_frame();

// Sound: clips as mono 16-bit PCM, played through one gain.
int tavw_audio_rate();
int tavw_audio_has(const char* name);
int tavw_audio_clips();  // how many clips the page holds
void tavw_audio_clip(const char* name, const int16_t* pcm, int samples, int rate);
void tavw_audio_play(const char* name, float volume);
void tavw_audio_volume(float volume);
void tavw_audio_stop();

// Device and application.
void tavw_vibrate(int ms);
int tavw_can_vibrate();  // the browser has the vibration call (a phone's; desktop browsers often too)
void tavw_keep_awake(int on);
int tavw_online();
void tavw_locale(char* out, int size);
void tavw_open(const char* address);
int tavw_share(const char* title, const char* text);
void tavw_clipboard(const char* text);
void tavw_quit();
void tavw_focus_text(int on, const char* text, float x, float y, float w, float h);

// Transfers: the answer comes back through tavw_fetch_done.
void tavw_fetch(int id, const char* url, double timeoutMs, int maxBytes);
void tavw_fetch_cancel(int id);

// Settings folder: files of `dir` kept in the page's local storage.
void tavw_storage_restore(const char* dir);
void tavw_storage_flush(const char* dir);
}
