// Binding a function of a shared library opened with dlopen: the libraries the game loads only
// when first needed (libcurl, fontconfig, SDL_ttf, libpng) are reached through these.
#pragma once
#include <dlfcn.h>

namespace tav {

// Sets fn to the library's function of that name; false when it has none.
template <class F>
bool BindSymbol(void* lib, const char* name, F& fn) {
  fn = reinterpret_cast<F>(dlsym(lib, name));
  return fn != nullptr;
}

}  // namespace tav
