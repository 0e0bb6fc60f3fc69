// SDL_ttf, with FreeType and HarfBuzz under it, loaded the first time a text has to be drawn: a
// start whose texts were all kept from an earlier run (see PictureStore) shows its first frame
// without loading them, where loading and binding them took a tenth of the time to that frame.
// Only SDL_ttf's declarations are used here; the program does not link it.
#pragma once
#include <SDL_ttf.h>

#include <string>

namespace tav::sdl {

// The functions of SDL_ttf the renderer uses, bound from the library.
struct TextLibrary {
  decltype(&TTF_Init) Init;
  decltype(&TTF_WasInit) WasInit;
  decltype(&TTF_Linked_Version) LinkedVersion;
  decltype(&TTF_GetFreeTypeVersion) GetFreeTypeVersion;
  decltype(&TTF_GetHarfBuzzVersion) GetHarfBuzzVersion;
  decltype(&TTF_OpenFontIndex) OpenFontIndex;
  decltype(&TTF_OpenFontIndexRW) OpenFontIndexRW;
  decltype(&TTF_CloseFont) CloseFont;
  decltype(&TTF_SetFontSize) SetFontSize;
  decltype(&TTF_SetFontStyle) SetFontStyle;
  decltype(&TTF_GlyphIsProvided32) GlyphIsProvided32;
  decltype(&TTF_FontAscent) FontAscent;
  decltype(&TTF_SetFontDirection) SetFontDirection;
  decltype(&TTF_SetFontScriptName) SetFontScriptName;
  decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign;
  decltype(&TTF_RenderUTF8_Blended) RenderUTF8Blended;
  decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8BlendedWrapped;
};

// The library, loaded and initialised on the first call (from any thread); null when it cannot be,
// after one line on the standard error saying why.
const TextLibrary* Ttf();
// Whether an earlier call loaded it.
bool TtfLoaded();

// What the pixels of a drawn text depend on besides the text and its fonts: the versions of SDL,
// SDL_ttf, FreeType and HarfBuzz. Told from the library files next to the SDL the program runs with
// (their sizes and times), so the library need not be loaded for it; from the loaded library's own
// versions where those files are not there or the library search path holds another SDL_ttf.
std::string TextLibraryStamp();

}  // namespace tav::sdl
