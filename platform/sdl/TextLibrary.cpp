// SDL_ttf loaded when first needed; see TextLibrary.h.
#include "platform/sdl/TextLibrary.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/LoadedLibrary.h"

namespace tav::sdl {

namespace {

// Binds SDL_ttf at run time and describes which text libraries are in use. Ttf runs Load once and
// hands out the shared function table only if every step of it succeeded. TextLibraryStamp first
// tries to describe the library files on disk, and goes through Ttf, loading the library, only
// when that falls short.
constexpr const char* kLibrary = "libSDL2_ttf-2.0.so.0";

std::once_flag once;
TextLibrary api;
bool loaded = false;

void Load() {
  // RTLD_NOW makes unresolved functions fail here rather than at a later call. The handle is not
  // closed, because the table's pointers lead into the library.
  void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "tavolani: cannot load %s, so no text is drawn: %s\n", kLibrary, dlerror());
    return;
  }
  // Binding stops at the first missing name and may leave the table half filled; loaded then stays
  // false, so Ttf does not hand it out.
  const bool bound =
      BindSymbol(lib, "TTF_Init", api.Init) && BindSymbol(lib, "TTF_WasInit", api.WasInit) &&
      BindSymbol(lib, "TTF_Linked_Version", api.LinkedVersion) &&
      BindSymbol(lib, "TTF_GetFreeTypeVersion", api.GetFreeTypeVersion) &&
      BindSymbol(lib, "TTF_GetHarfBuzzVersion", api.GetHarfBuzzVersion) &&
      BindSymbol(lib, "TTF_OpenFontIndex", api.OpenFontIndex) && BindSymbol(lib, "TTF_OpenFontIndexRW", api.OpenFontIndexRW) &&
      BindSymbol(lib, "TTF_CloseFont", api.CloseFont) && BindSymbol(lib, "TTF_SetFontSize", api.SetFontSize) &&
      BindSymbol(lib, "TTF_SetFontStyle", api.SetFontStyle) && BindSymbol(lib, "TTF_GlyphIsProvided32", api.GlyphIsProvided32) &&
      BindSymbol(lib, "TTF_FontAscent", api.FontAscent) && BindSymbol(lib, "TTF_SetFontDirection", api.SetFontDirection) &&
      BindSymbol(lib, "TTF_SetFontScriptName", api.SetFontScriptName) &&
      BindSymbol(lib, "TTF_SetFontWrappedAlign", api.SetFontWrappedAlign) &&
      BindSymbol(lib, "TTF_RenderUTF8_Blended", api.RenderUTF8Blended) &&
      BindSymbol(lib, "TTF_RenderUTF8_Blended_Wrapped", api.RenderUTF8BlendedWrapped);
  if (!bound) {
    std::fprintf(stderr, "tavolani: %s lacks what the game needs (it wants version 2.20 or later)\n", kLibrary);
    return;
  }
  if (!api.WasInit() && api.Init() != 0) {
    std::fprintf(stderr, "tavolani: cannot start %s: %s\n", kLibrary, SDL_GetError());
    return;
  }
  loaded = true;
}

// Called for each loaded object until it returns nonzero. For /usr/lib/libSDL2-2.0.so.0 the 14
// characters after the last slash match, and /usr/lib is stored. Names without a slash are passed
// over.
int FolderOfSdl(dl_phdr_info* info, size_t, void* out) {
  const char* name = info->dlpi_name;
  const char* slash = name ? std::strrchr(name, '/') : nullptr;
  if (!slash || std::strncmp(slash + 1, "libSDL2-2.0.so", 14) != 0) return 0;
  static_cast<std::string*>(out)->assign(name, static_cast<size_t>(slash - name));
  return 1;
}

}  // namespace

const TextLibrary* Ttf() {
  // Callers arriving during the load wait for it. A failed load is not tried again, so its message
  // appears once.
  std::call_once(once, Load);
  return loaded ? &api : nullptr;
}

bool TtfLoaded() { return loaded; }

std::string TextLibraryStamp() {
  SDL_version sdl{};
  SDL_GetVersion(&sdl);
  char buf[200];
  std::snprintf(buf, sizeof buf, "sdl %d.%d.%d ttf %d.%d.%d;", sdl.major, sdl.minor, sdl.patch, SDL_TTF_MAJOR_VERSION,
                SDL_TTF_MINOR_VERSION, SDL_TTF_PATCHLEVEL);
  std::string stamp = buf;
  // A library search path that holds another SDL_ttf may load that one.
  bool elsewhere = false;
  if (const char* searched = std::getenv("LD_LIBRARY_PATH")) {
    std::string dirs = searched;
    // Walks the colon-separated entries, skipping empty ones: "/a::/b" tests /a, then /b, and ends
    // when the position passes the length.
    for (size_t at = 0; at <= dirs.size() && !elsewhere;) {
      const size_t end = std::min(dirs.find(':', at), dirs.size());
      struct stat st {};
      elsewhere = end > at && ::stat((dirs.substr(at, end - at) + "/" + kLibrary).c_str(), &st) == 0;
      at = end + 1;
    }
  }
  std::string folder;
  // When skipped, the folder stays empty, which sends the code below to the loaded library's
  // versions.
  if (!elsewhere) dl_iterate_phdr(FolderOfSdl, &folder);
  bool found = !folder.empty();
  for (const char* file : {kLibrary, "libfreetype.so.6", "libharfbuzz.so.0"}) {
    struct stat st {};
    // All three files must be there; one missing ends the search. Since stat follows links, size
    // and time are those of the real file, so replacing it changes the stamp.
    if (!found || ::stat((folder + "/" + file).c_str(), &st) != 0) {
      found = false;
      break;
    }
    std::snprintf(buf, sizeof buf, " %s %lld %lld.%09ld;", file, static_cast<long long>(st.st_size),
                  static_cast<long long>(st.st_mtim.tv_sec), static_cast<long>(st.st_mtim.tv_nsec));
    stamp += buf;
  }
  if (found) return stamp;
  // Not where SDL is: the versions the library itself reports.
  const TextLibrary* ttf = Ttf();
  // Without the library the stamp still differs from any made with it.
  if (!ttf) return stamp + " none;";
  int f[3] = {}, h[3] = {};
  ttf->GetFreeTypeVersion(&f[0], &f[1], &f[2]);
  ttf->GetHarfBuzzVersion(&h[0], &h[1], &h[2]);
  const SDL_version* linked = ttf->LinkedVersion();
  // Replaces the earlier stamp entirely, with SDL_ttf's version now taken from the loaded library
  // instead of the headers.
  std::snprintf(buf, sizeof buf, "sdl %d.%d.%d ttf %d.%d.%d ft %d.%d.%d hb %d.%d.%d;", sdl.major, sdl.minor, sdl.patch,
                linked->major, linked->minor, linked->patch, f[0], f[1], f[2], h[0], h[1], h[2]);
  return buf;
}

}  // namespace tav::sdl
