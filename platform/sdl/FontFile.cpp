// Font lookup through fontconfig, with a fixed-folder fallback.
#include "platform/sdl/FontFile.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <cstring>

namespace tav::sdl {
namespace {

bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Matches the family with fontconfig; `exact` tells whether the match is of that family at all
// (FcFontMatch always answers with something when any font is installed).
std::string Match(FcConfig* config, const FontQuery& q, bool& exact) {
  exact = false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return {};
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(q.family.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!font) return {};
  std::string path;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  if (result == FcResultMatch && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
    path = reinterpret_cast<const char*>(file);
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
      exact = FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(q.family.c_str())) == 0;
    // A bold face asked for and a regular one offered (the family has no bold) is no exact match:
    // the fallback folder may hold the real one.
    int weight = 0;
    if (exact && q.bold && FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
      exact = weight >= FC_WEIGHT_DEMIBOLD;
  }
  FcPatternDestroy(font);
  return IsFile(path) ? path : std::string();
}

}  // namespace

FontFile FindFontFile(const FontQuery& q) {
  // A configuration of our own, freed after the one look-up: fontconfig's process-wide one would
  // stay allocated until exit (and is reported as a leak by the sanitizers).
  FcConfig* config = nullptr;
  if (q.configFile.empty()) {
    config = FcInitLoadConfigAndFonts();
  } else if ((config = FcConfigCreate())) {
    if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(q.configFile.c_str()), FcTrue) ||
        !FcConfigBuildFonts(config)) {
      FcConfigDestroy(config);
      config = nullptr;
    }
  }
  bool exact = false;
  const std::string matched = config ? Match(config, q, exact) : std::string();
  if (config) FcConfigDestroy(config);

  if (exact) return {matched, "fontconfig"};
  const std::string fixed = q.fallbackDir + q.fallbackFile;
  if (IsFile(fixed)) return {fixed, "fallback"};
  if (!matched.empty()) return {matched, "fontconfig substitute"};
  return {};
}

}  // namespace tav::sdl
