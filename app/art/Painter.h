// The game's pictures, particle effects and sounds, all made by our own drawing and synthesis code
// (no image or sound files). Pictures come as straight-alpha RGBA pixels painted for the pixel size
// they are shown at, so they stay sharp at any window size.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace art {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // row by row from the top, bytes R, G, B, A, straight alpha
  tav::Color At(int x, int y) const;
};

// The hue of colour number 0..3 (tokens, dice backgrounds, the board's corners and lanes).
tav::Color SideColour(int colour);

// Every name of kPictureNames, plus the renderer's own "spark" (a soft dot for particles),
// "input_field" and "focus_frame" (the keyboard focus).
bool IsKnownPicture(std::string_view name);
// Paints a picture at the given size in pixels; an unknown name gives a magenta check so that a
// missing picture shows at once. The board picture covers the square -2.85..2.85 board units on
// both axes (size the board sprite 5.7 x 5.7); pictures stretch to the size asked.
// A soft picture (nothing sharp in it, as the menu background) is painted at PictureResolution of
// the size asked and smoothed up, unless smoothUp is off: then it is painted at exactly the size
// asked, for a caller that keeps it small and stretches it as it draws.
Image PaintPicture(std::string_view name, int width, int height, bool smoothUp = true);
// The fraction of its drawn size at which a picture is worth keeping: 1, or less for soft ones.
float PictureResolution(std::string_view name);

// The game's icon, size x size pixels: the title picture on a rounded tile, transparent around it.
Image PaintAppIcon(int size);

// The board's extent in board units: the board picture spans -kBoardHalf..kBoardHalf.
inline constexpr float kBoardHalf = 2.85f;

// One particle of an effect at a moment: position as a fraction of the effect's size (-0.5..0.5,
// y up), radius as a fraction of the smaller side, colour with opacity.
struct Particle {
  float x, y, radius;
  tav::Color color;
};
// The particles of effect kind "fork" (a burst where a token reaches home) or "roket" (rockets that
// rise and burst over the winner board) at t seconds after it started; duration is the effect's
// length, loop repeats it; aspect is the effect's height over its width, so that bursts stay round.
// Nothing for an unknown kind or after a non-looping effect ended.
void ParticlesAt(std::string_view kind, double t, double duration, bool loop, std::vector<Particle>& out,
                 float aspect = 1.f);

// A sound clip as mono 16-bit PCM at the given rate, for each name of kClipNames (also "unused",
// which no event plays); an unknown name gives a short silence.
std::vector<int16_t> SynthesizeClip(std::string_view name, int sampleRate);

}  // namespace art
