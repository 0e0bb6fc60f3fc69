// Finds the file of a font family through fontconfig, so that the game finds its font wherever the
// system keeps it, and falls back to a fixed folder where fontconfig has no such family. Reading
// fontconfig's configuration is most of the work of a start, so the answers are kept in a small
// cache file and used again while fontconfig's configuration and the font folders are unchanged;
// fontconfig itself is loaded only when it has to be asked.
#pragma once
#include <string>
#include <vector>

namespace tav::sdl {

struct FontQuery {
  std::string family = "DejaVu Sans";
  bool bold = false;
  // Tried when fontconfig knows no font of the family (or is not set up): fallbackDir + fallbackFile.
  std::string fallbackDir = "/usr/share/fonts/truetype/dejavu/";
  std::string fallbackFile = "DejaVuSans.ttf";
  // A fontconfig configuration file to read instead of the system's (tests); empty: the system's.
  std::string configFile;
};

struct FontFile {
  std::string path;    // empty when nothing was found
  std::string source;  // "fontconfig", "fallback", or "fontconfig substitute" (another family)
  bool cached = false; // taken from the cache file, fontconfig not asked
};

// In order: the family's own file as fontconfig matches it; the fallback file when it exists; the
// closest font fontconfig offers in place of the family (text in another face beats no text).
FontFile FindFontFile(const FontQuery& query);
// The same for several queries, with one reading of fontconfig's configuration for all of them.
// With a cache file, answers it holds for an unchanged set-up are used as they are (when their
// files are still there), and fresh answers are written to it.
std::vector<FontFile> FindFontFiles(const std::vector<FontQuery>& queries, const std::string& cacheFile = {});
// The answers the cache file holds, as they stand: not checked against fontconfig's set-up, which
// takes a look at every file of it (a start draws its first frame with these and checks after).
// An empty path where the cache holds no answer or the file is gone.
std::vector<FontFile> KeptFontFiles(const std::vector<FontQuery>& queries, const std::string& cacheFile);

// Where the game keeps the cache: $XDG_CACHE_HOME/tavolani/fonts, else ~/.cache/tavolani/fonts;
// empty when neither is set.
std::string DefaultFontCacheFile();

}  // namespace tav::sdl
