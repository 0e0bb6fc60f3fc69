// Font lookup through fontconfig (loaded when first asked), with a fixed-folder fallback and a cache
// of the answers.
#include "platform/sdl/FontFile.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/LoadedLibrary.h"

namespace tav::sdl {
namespace {

// Resolves font queries to files on disk, asking fontconfig only for those that a small text cache
// cannot answer. A look-up hashes the state of the configuration files and font folders into a
// stamp, takes the cached answers if the cache carries the same stamp, sends the remaining queries
// in one batch through fontconfig and the fallback choice, and rewrites the cache with old and new
// answers together. A second, quicker way in reads the cache without computing the stamp and
// writes nothing. Answers stand at the same index as their queries throughout.
bool IsFile(const std::string& path) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The functions of fontconfig the look-up uses. The library is opened on the first look-up that
// the cache cannot answer and stays loaded for the life of the process.
struct FcApi {
  // Each pointer takes its type from fontconfig's header; decltype does not evaluate the name, so
  // the program needs no link to the library.
  decltype(&FcInitLoadConfigAndFonts) initLoadConfigAndFonts;
  decltype(&FcConfigCreate) configCreate;
  decltype(&FcConfigParseAndLoad) configParseAndLoad;
  decltype(&FcConfigBuildFonts) configBuildFonts;
  decltype(&FcConfigDestroy) configDestroy;
  decltype(&FcPatternCreate) patternCreate;
  decltype(&FcPatternAddString) patternAddString;
  decltype(&FcPatternAddInteger) patternAddInteger;
  decltype(&FcPatternAddBool) patternAddBool;
  decltype(&FcConfigSubstitute) configSubstitute;
  decltype(&FcDefaultSubstitute) defaultSubstitute;
  decltype(&FcFontMatch) fontMatch;
  decltype(&FcPatternDestroy) patternDestroy;
  decltype(&FcPatternGetString) patternGetString;
  decltype(&FcPatternGetInteger) patternGetInteger;
  decltype(&FcStrCmpIgnoreCase) strCmpIgnoreCase;
};

// Gives null when the library cannot be opened or lacks a function, so callers must test the
// result. The first outcome is kept, failure included; later calls do not try again.
const FcApi* Fc() {
  static std::once_flag once;
  static FcApi api;
  static bool ok = false;
  std::call_once(once, [] {
    // The handle is not closed, since the pointers in the table lead into the library.
    void* lib = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    // The chain stops at the first missing function and leaves ok false, so a partly filled table
    // is never handed out.
    ok = BindSymbol(lib, "FcInitLoadConfigAndFonts", api.initLoadConfigAndFonts) &&
         BindSymbol(lib, "FcConfigCreate", api.configCreate) && BindSymbol(lib, "FcConfigParseAndLoad", api.configParseAndLoad) &&
         BindSymbol(lib, "FcConfigBuildFonts", api.configBuildFonts) && BindSymbol(lib, "FcConfigDestroy", api.configDestroy) &&
         BindSymbol(lib, "FcPatternCreate", api.patternCreate) && BindSymbol(lib, "FcPatternAddString", api.patternAddString) &&
         BindSymbol(lib, "FcPatternAddInteger", api.patternAddInteger) && BindSymbol(lib, "FcPatternAddBool", api.patternAddBool) &&
         BindSymbol(lib, "FcConfigSubstitute", api.configSubstitute) &&
         BindSymbol(lib, "FcDefaultSubstitute", api.defaultSubstitute) && BindSymbol(lib, "FcFontMatch", api.fontMatch) &&
         BindSymbol(lib, "FcPatternDestroy", api.patternDestroy) && BindSymbol(lib, "FcPatternGetString", api.patternGetString) &&
         BindSymbol(lib, "FcPatternGetInteger", api.patternGetInteger) &&
         BindSymbol(lib, "FcStrCmpIgnoreCase", api.strCmpIgnoreCase);
  });
  return ok ? &api : nullptr;
}

// Matches the family with fontconfig; `exact` tells whether the match is of that family at all
// (FcFontMatch always answers with something when any font is installed).
std::string Match(const FcApi& fc, FcConfig* config, const FontQuery& q, bool& exact) {
  // Set before the early returns, so that the caller reads a definite value on failure too.
  exact = false;
  FcPattern* pattern = fc.patternCreate();
  if (!pattern) return {};
  fc.patternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(q.family.c_str()));
  fc.patternAddInteger(pattern, FC_WEIGHT, q.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.patternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  fc.patternAddBool(pattern, FC_SCALABLE, FcTrue);
  // The match needs both substitutions first: this one applies the configuration's rules, such as
  // aliases, and the next fills in what the pattern still leaves open.
  fc.configSubstitute(config, pattern, FcMatchPattern);
  fc.defaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = fc.fontMatch(config, pattern, &result);
  fc.patternDestroy(pattern);
  if (!font) return {};
  std::string path;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  // The strings fetched here belong to the font pattern, so the path is copied out before the
  // pattern is destroyed.
  if (result == FcResultMatch && fc.patternGetString(font, FC_FILE, 0, &file) == FcResultMatch && file) {
    path = reinterpret_cast<const char*>(file);
    if (fc.patternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch && family)
      exact = fc.strCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(q.family.c_str())) == 0;
    // A bold face asked for and a regular one offered (the family has no bold) is no exact match:
    // the fallback folder may hold the real one.
    int weight = 0;
    // A regular face lies below demibold and clears the flag; a true bold lies above it and keeps
    // it.
    if (exact && q.bold && fc.patternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
      exact = weight >= FC_WEIGHT_DEMIBOLD;
  }
  fc.patternDestroy(font);
  return IsFile(path) ? path : std::string();
}

// When a bold face is asked for and only a regular one matched, exact is false: the fallback file
// wins if it exists, and otherwise the regular face is still used, marked as a substitute.
FontFile Decide(const FontQuery& q, const std::string& matched, bool exact) {
  if (exact) return {matched, "fontconfig"};
  // Joined without a separator, so fallbackDir must end in a slash.
  const std::string fixed = q.fallbackDir + q.fallbackFile;
  if (IsFile(fixed)) return {fixed, "fallback"};
  if (!matched.empty()) return {matched, "fontconfig substitute"};
  return {};
}

// Asks fontconfig, one configuration for all the queries that share its file.
std::vector<FontFile> AskFontconfig(const std::vector<FontQuery>& queries) {
  std::vector<FontFile> out(queries.size());
  std::vector<bool> done(queries.size(), false);
  const FcApi* fc = Fc();
  // Each pass answers all open queries that share one configuration file. With files A, B, A the
  // first pass answers queries 0 and 2, the second answers 1, and the third finds nothing left to
  // do.
  for (size_t i = 0; i < queries.size(); ++i) {
    if (done[i]) continue;
    const std::string& configFile = queries[i].configFile;
    // A configuration of our own, freed after the look-ups: fontconfig's process-wide one would
    // stay allocated until exit (and is reported as a leak by the sanitizers).
    FcConfig* config = nullptr;
    // Without the library config stays null, and the queries still reach Decide with an empty
    // match, which leaves them the fallback file.
    if (!fc) {
    } else if (configFile.empty()) {
      config = fc->initLoadConfigAndFonts();
    } else if ((config = fc->configCreate())) {
      // FcTrue makes a missing file count as a failure; the half-built configuration is then
      // dropped and its queries go to the fallback.
      if (!fc->configParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
          !fc->configBuildFonts(config)) {
        fc->configDestroy(config);
        config = nullptr;
      }
    }
    for (size_t j = i; j < queries.size(); ++j) {
      if (done[j] || queries[j].configFile != configFile) continue;
      bool exact = false;
      const std::string matched = config ? Match(*fc, config, queries[j], exact) : std::string();
      out[j] = Decide(queries[j], matched, exact);
      done[j] = true;
    }
    if (config) fc->configDestroy(config);
  }
  return out;
}

// --- The cache ---

std::string Home() {
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : "";
}

// A relative value of the variable is ignored like an unset one. With HOME=/home/me and no
// variable, ".cache" gives /home/me/.cache; with no usable home either, the result is empty.
std::string XdgDir(const char* variable, const char* underHome) {
  const char* v = std::getenv(variable);
  if (v && v[0] == '/') return v;
  const std::string home = Home();
  return home.empty() ? std::string() : home + "/" + underHome;
}

// A file changed 12 s and 5 ns after the epoch, 300 bytes long, adds "/a 12.000000005 300;" and a
// missing one "/a -;", so appearing and vanishing alter the stamp as well. stat follows links, so
// an edit to a link's target shows.
void StampOf(const std::string& path, std::string& stamp) {
  struct stat st {};
  stamp += path;
  if (::stat(path.c_str(), &st) == 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %lld.%09ld %lld;", static_cast<long long>(st.st_mtim.tv_sec),
                  static_cast<long>(st.st_mtim.tv_nsec), static_cast<long long>(st.st_size));
    stamp += buf;
  } else {
    stamp += " -;";
  }
}

// A folder and each entry in it (configuration folders hold links to files edited elsewhere).
void StampOfFolder(const std::string& dir, std::string& stamp) {
  // Goes one level deep: a change further down shows only if it alters the time or size of a
  // direct entry.
  StampOf(dir, stamp);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d))
    if (e->d_name[0] != '.') names.push_back(e->d_name);
  ::closedir(d);
  // readdir promises no order; without sorting, an unchanged folder could give another stamp.
  std::sort(names.begin(), names.end());
  for (const std::string& n : names) StampOf(dir + "/" + n, stamp);
}

// What the answers depend on: fontconfig's configuration files and folders, the folders fonts are
// installed in, and the fixed fallback files. Any change there and fontconfig is asked again.
uint64_t SetUpStamp(const std::vector<FontQuery>& queries) {
  // The leading number is hashed too, so changing it makes existing caches stale.
  std::string stamp = "1;";
  for (const char* v : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    const char* value = std::getenv(v);
    stamp += std::string(v) + "=" + (value ? value : "") + ";";
  }
  const std::string config = XdgDir("XDG_CONFIG_HOME", ".config"), data = XdgDir("XDG_DATA_HOME", ".local/share");
  std::vector<std::string> files = {"/etc/fonts/fonts.conf", "/etc/fonts/local.conf"};
  std::vector<std::string> folders = {"/etc/fonts/conf.d", "/usr/share/fonts", "/usr/share/fonts/truetype",
                                      "/usr/share/fonts/opentype", "/usr/local/share/fonts"};
  if (!config.empty()) {
    files.push_back(config + "/fontconfig/fonts.conf");
    folders.push_back(config + "/fontconfig/conf.d");
  }
  if (!data.empty()) folders.push_back(data + "/fonts");
  if (const std::string home = Home(); !home.empty()) {
    files.push_back(home + "/.fonts.conf");
    folders.push_back(home + "/.fonts.conf.d");
    folders.push_back(home + "/.fonts");
  }
  for (const FontQuery& q : queries) {
    if (!q.configFile.empty()) files.push_back(q.configFile);
    // Added even if the file does not exist, so that installing it later changes the stamp and the
    // question is asked anew.
    files.push_back(q.fallbackDir + q.fallbackFile);
  }
  // Sorted and without repeats, so the order of the queries does not alter the stamp.
  std::sort(files.begin(), files.end());
  files.erase(std::unique(files.begin(), files.end()), files.end());
  for (const std::string& f : files) StampOf(f, stamp);
  for (const std::string& d : folders) StampOfFolder(d, stamp);
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  // The bytes are taken as unsigned, since a negative char would flip the high bits of the hash.
  // The result goes into a file, so it has to come out the same in every run.
  for (unsigned char c : stamp) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The fields are joined by a control character and not a tab, because a tab ends the key in a line
// of the cache.
std::string KeyOf(const FontQuery& q) {
  return q.family + '\x1f' + (q.bold ? "b" : "r") + '\x1f' + q.fallbackDir + q.fallbackFile + '\x1f' + q.configFile;
}

// A file with another first line reads as empty, so this text has to change along with the layout
// of the lines.
constexpr const char* kCacheHeader = "tavolani font cache 1";

// The cache's lines: key, source, path, separated by tabs. Empty when the stamp differs (or, with
// no stamp given, whatever the stamp).
std::vector<std::array<std::string, 3>> ReadCache(const std::string& file, const uint64_t* stamp) {
  std::vector<std::array<std::string, 3>> entries;
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line) || line != kCacheHeader) return entries;
  // The stamp line is consumed even when it is not compared, so the entries start at the third
  // line either way.
  if (!std::getline(in, line) || (stamp && line != "stamp " + std::to_string(*stamp))) return entries;
  while (std::getline(in, line)) {
    // A line with fewer than two tabs leaves b at npos and is skipped. For key k, source fallback
    // and path /f.ttf, a is 1 and b is 10, and the pieces start at 0, 2 and 11.
    const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    entries.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
  }
  return entries;
}

void WriteCache(const std::string& file, uint64_t stamp, const std::vector<std::array<std::string, 3>>& entries) {
  namespace fs = std::filesystem;
  // Errors are passed over here: without the folder the file below does not open, and the only
  // cost is asking fontconfig again next time.
  std::error_code ec;
  fs::create_directories(fs::path(file).parent_path(), ec);
  const std::string temp = file + ".new." + std::to_string(::getpid());  // games starting at once
  {
    // The inner block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return;
    out << kCacheHeader << "\nstamp " << stamp << "\n";
    for (const auto& e : entries) out << e[0] << '\t' << e[1] << '\t' << e[2] << '\n';
    if (!out.flush()) return;
  }
  // The new file lies in the same folder, so the rename replaces the cache in one step and a
  // reader sees either the old or the whole new one.
  fs::rename(temp, file, ec);
  if (ec) fs::remove(temp, ec);
}

// A tab would shift the fields of a line and a newline would split it. The source needs no test,
// being one of the fixed words from Decide.
bool Storable(const std::string& s) { return s.find_first_of("\t\n") == std::string::npos; }

}  // namespace

std::vector<FontFile> FindFontFiles(const std::vector<FontQuery>& queries, const std::string& cacheFile) {
  if (cacheFile.empty()) return AskFontconfig(queries);
  // Taken before fontconfig is asked: if the set-up changes meanwhile, the stored stamp is already
  // out of date and the next call asks again. Queries naming other fallback or configuration files
  // give another stamp, and so start from an empty cache.
  const uint64_t stamp = SetUpStamp(queries);
  std::vector<std::array<std::string, 3>> entries = ReadCache(cacheFile, &stamp);
  std::vector<FontFile> out(queries.size());
  std::vector<FontQuery> ask;
  // Maps the shortened list back: if only query 1 is cached, askedFor is {0, 2} and fresh[1] goes
  // to out[2].
  std::vector<size_t> askedFor;
  for (size_t i = 0; i < queries.size(); ++i) {
    const std::string key = KeyOf(queries[i]);
    const auto hit = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e[0] == key; });
    // The file is tested as well, since a font deeper in the folders can vanish without altering
    // the stamp.
    if (hit != entries.end() && IsFile((*hit)[2])) {
      out[i] = {(*hit)[2], (*hit)[1], true};
    } else {
      ask.push_back(queries[i]);
      askedFor.push_back(i);
    }
  }
  if (ask.empty()) return out;
  const std::vector<FontFile> fresh = AskFontconfig(ask);
  for (size_t k = 0; k < ask.size(); ++k) {
    out[askedFor[k]] = fresh[k];
    const std::string key = KeyOf(ask[k]);
    // The old entry goes first, so a key stands in the cache once even if the same query was given
    // twice.
    std::erase_if(entries, [&](const auto& e) { return e[0] == key; });
    // A font that was not found is not stored, so it is looked for again on the next call.
    if (!fresh[k].path.empty() && Storable(key) && Storable(fresh[k].path))
      entries.push_back({key, fresh[k].source, fresh[k].path});
  }
  WriteCache(cacheFile, stamp, entries);
  return out;
}

std::vector<FontFile> KeptFontFiles(const std::vector<FontQuery>& queries, const std::string& cacheFile) {
  std::vector<FontFile> out(queries.size());
  if (cacheFile.empty()) return out;
  const std::vector<std::array<std::string, 3>> entries = ReadCache(cacheFile, nullptr);
  for (size_t i = 0; i < queries.size(); ++i) {
    const std::string key = KeyOf(queries[i]);
    const auto hit = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e[0] == key; });
    if (hit != entries.end() && IsFile((*hit)[2])) out[i] = {(*hit)[2], (*hit)[1], true};
  }
  return out;
}

// Passes no cache file, so fontconfig is asked on each call.
FontFile FindFontFile(const FontQuery& q) { return FindFontFiles({q}).front(); }

// An empty result, handed to FindFontFiles, turns caching off.
std::string DefaultFontCacheFile() {
  const std::string cache = XdgDir("XDG_CACHE_HOME", ".cache");
  return cache.empty() ? std::string() : cache + "/tavolani/fonts";
}

}  // namespace tav::sdl
