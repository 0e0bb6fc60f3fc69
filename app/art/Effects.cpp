// Particle effects and sound clips, computed rather than stored: the particles of an effect follow
// from its start time alone (nothing to step per frame), and the clips are synthesized PCM.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/art/Painter.h"
#include "app/art/Raster.h"

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A fixed hash to a value in 0..1, so every particle has stable properties.
float Hash01(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

tav::Color Bright(uint32_t i) {
  static const tav::Color kPalette[6] = {SideColour(0), SideColour(1), SideColour(2), SideColour(3),
                                         {1.f, 0.85f, 0.3f, 1}, {1, 1, 1, 1}};
  return kPalette[i % 6];
}

// A burst of sparks from (cx, cy) at age t out of life seconds. Vertical distances are divided by
// the effect's aspect, so that the burst is round on screen.
void Burst(float cx, float cy, double t, double life, uint32_t seed, int count, float speed, float aspect,
           float size, float gravity, std::vector<Particle>& out) {
  if (t < 0 || t > life) return;
  const float k = static_cast<float>(t / life);
  for (int i = 0; i < count; ++i) {
    const float a = static_cast<float>(2 * kPi) * (i + Hash01(seed, static_cast<uint32_t>(i))) / count;
    const float v = speed * (0.55f + 0.45f * Hash01(seed + 1, static_cast<uint32_t>(i)));
    const float tt = static_cast<float>(t);
    const float reach = v * tt * (1 - 0.35f * k);
    const float x = cx + reach * std::cos(a);
    const float y = cy + (reach * std::sin(a) - gravity * tt * tt) / aspect;
    tav::Color c = Bright(seed + static_cast<uint32_t>(i));
    c.a = 0.9f * std::clamp(1.f - k * k, 0.f, 1.f);
    out.push_back({x, y, size * (1.f - 0.6f * k), c});
  }
}

}  // namespace

void ParticlesAt(std::string_view kind, double t, double duration, bool loop, std::vector<Particle>& out,
                 float aspect) {
  if (duration <= 0) duration = 2.0;
  if (t < 0) return;
  if (!(aspect > 0.05f)) aspect = 1.f;
  if (kind == "fork") {
    double local = loop ? std::fmod(t, duration) : t;
    if (local > duration) return;
    Burst(0, 0, local, duration, 7u, 44, 0.55f / static_cast<float>(duration), aspect, 0.028f, 0.18f, out);
    Burst(0, 0, local - 0.12 * duration, duration * 0.8, 19u, 24, 0.35f / static_cast<float>(duration), aspect,
          0.028f, 0.18f, out);
    return;
  }
  if (kind == "roket") {
    // Rockets rise from the bottom edge and burst in turn in the band above the winner board's card
    // and in the band below it, where nothing covers them; each burst is about two fifths of the
    // width across.
    if (!loop && t > duration * 1.6) return;
    const int rockets = 6;
    const double life = duration * 0.55;
    const float spread = 0.2f / (0.65f * static_cast<float>(life));
    for (int i = 0; i < rockets; ++i) {
      const double offset = duration * i / rockets;
      double lt = t - offset;
      if (loop && t >= offset) lt = std::fmod(t - offset, duration);
      if (lt < 0) continue;
      const bool high = i % 2 == 0;
      const auto n = static_cast<uint32_t>(i);
      const float x0 = -0.3f + 0.6f * Hash01(31u + n, 3u);
      const float peak = high ? 0.33f + 0.06f * Hash01(41u + n, 5u) : -0.29f - 0.08f * Hash01(41u + n, 5u);
      const double rise = duration * (high ? 0.3 : 0.16);
      if (lt < rise) {
        const float k = static_cast<float>(lt / rise);
        const float y = -0.5f + (peak + 0.5f) * (1 - (1 - k) * (1 - k));
        out.push_back({x0, y, 0.016f, {1.f, 0.95f, 0.7f, 1.f}});
        for (int s = 1; s <= 4; ++s)
          out.push_back({x0 + 0.003f * s * (s % 2 ? 1 : -1), y - 0.014f * s, 0.013f - 0.0025f * s,
                         {1.f, 0.6f, 0.2f, 0.8f - 0.18f * s}});
      } else {
        Burst(x0, peak, lt - rise, life, 101u + n * 13u, 48, spread, aspect, 0.024f, 0.06f, out);
      }
    }
  }
}

namespace {

struct Synth {
  int rate;
  std::vector<float> buf;
  uint32_t noiseState = 0x1234567u;
  explicit Synth(int r, double seconds) : rate(r), buf(static_cast<size_t>(seconds * r), 0.f) {}
  float Noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>(noiseState >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
  }
  // A tone from start for len seconds sliding from f0 to f1 with an exponential decay.
  void Tone(double start, double len, double f0, double f1, float amp, double decay, float harmonics = 0.f) {
    double phase = 0;
    const size_t s0 = static_cast<size_t>(start * rate);
    const size_t n = static_cast<size_t>(len * rate);
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
      const double t = static_cast<double>(i) / rate;
      const double f = f0 + (f1 - f0) * (t / len);
      phase += 2 * kPi * f / rate;
      const double env = std::exp(-t * decay) * std::min(1.0, t * 2000.0);
      double v = std::sin(phase) + harmonics * 0.5 * std::sin(2 * phase) + harmonics * 0.25 * std::sin(3 * phase);
      buf[s0 + i] += static_cast<float>(amp * env * v);
    }
  }
  // Filtered noise: lowpass by a one-pole filter, amplitude shaped by env(t in 0..1).
  template <class Env>
  void NoiseBand(double start, double len, float amp, float smooth, Env env) {
    const size_t s0 = static_cast<size_t>(start * rate);
    const size_t n = static_cast<size_t>(len * rate);
    float lp = 0, prev = 0;
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
      const float x = Noise();
      lp += smooth * (x - lp);
      const float hp = lp - prev * 0.6f;
      prev = lp;
      buf[s0 + i] += amp * env(static_cast<float>(i) / static_cast<float>(n)) * hp;
    }
  }
  std::vector<int16_t> Out() const {
    float peak = 0.0001f;
    for (float v : buf) peak = std::max(peak, std::fabs(v));
    const float gain = std::min(1.f, 0.85f / peak);
    std::vector<int16_t> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) {
      // Short fade at the end so no clip ends in a click.
      const size_t left = buf.size() - i;
      const float fade = left < 256 ? static_cast<float>(left) / 256.f : 1.f;
      out[i] = static_cast<int16_t>(std::clamp(buf[i] * gain * fade, -1.f, 1.f) * 32767.f);
    }
    return out;
  }
};

}  // namespace

std::vector<int16_t> SynthesizeClip(std::string_view name, int rate) {
  if (rate < 8000) rate = 8000;
  if (name == "dice_throw") {
    Synth s(rate, 0.55);
    double t = 0.0, gap = 0.045;
    for (int i = 0; i < 9; ++i) {
      const float amp = 0.9f - 0.08f * i;
      s.NoiseBand(t, 0.03, amp, 0.5f, [](float k) { return std::exp(-k * 6.f); });
      s.Tone(t, 0.04, 1900 + 300 * (i % 3), 1500, amp * 0.35f, 90);
      t += gap;
      gap *= 1.12;
    }
    return s.Out();
  }
  if (name == "token_move") {
    Synth s(rate, 0.12);
    s.Tone(0, 0.12, 720, 430, 0.8f, 38, 0.6f);
    s.NoiseBand(0, 0.012, 0.4f, 0.7f, [](float k) { return 1 - k; });
    return s.Out();
  }
  if (name == "token_kill") {
    Synth s(rate, 0.5);
    s.Tone(0, 0.42, 620, 110, 0.8f, 5, 1.0f);
    s.Tone(0.3, 0.2, 90, 55, 0.9f, 14);
    s.NoiseBand(0.3, 0.15, 0.5f, 0.2f, [](float k) { return 1 - k; });
    return s.Out();
  }
  if (name == "button_click") {
    Synth s(rate, 0.06);
    s.NoiseBand(0, 0.004, 0.6f, 0.9f, [](float k) { return 1 - k; });
    s.Tone(0, 0.06, 1800, 1500, 0.6f, 110);
    return s.Out();
  }
  if (name == "token_home") {
    Synth s(rate, 0.75);
    const double notes[4] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) s.Tone(i * 0.09, 0.45, notes[i], notes[i], 0.5f, 7, 0.5f);
    s.NoiseBand(0.3, 0.4, 0.15f, 0.9f, [](float k) { return (1 - k) * 0.5f; });
    return s.Out();
  }
  if (name == "winner_rocket") {
    Synth s(rate, 1.6);
    s.NoiseBand(0, 0.6, 0.5f, 0.08f, [](float k) { return k * k; });
    s.Tone(0, 0.6, 300, 1400, 0.2f, 0.5);
    s.NoiseBand(0.6, 0.9, 0.9f, 0.35f, [](float k) { return std::exp(-k * 5.f); });
    const double fanfare[3] = {783.99, 987.77, 1174.66};
    for (int i = 0; i < 3; ++i) s.Tone(0.65 + i * 0.12, 0.8, fanfare[i], fanfare[i], 0.35f, 3.5, 0.7f);
    return s.Out();
  }
  if (name == "unused") {
    // No event plays this slot; it still holds a clip, a soft two-note chime.
    Synth s(rate, 0.5);
    s.Tone(0, 0.45, 880, 880, 0.4f, 8, 0.3f);
    s.Tone(0.12, 0.38, 1318.5, 1318.5, 0.3f, 9, 0.3f);
    return s.Out();
  }
  return std::vector<int16_t>(static_cast<size_t>(rate / 20), 0);
}

}  // namespace art
