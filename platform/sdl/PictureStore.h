// Painted pictures and drawn texts kept as files between runs, so that a start shows its first frame
// without painting it again (painting the menu's pictures was most of the work before its first
// frame, its texts a fifth).
// The folder is the program's own build: a program built anew paints anew and removes what older
// builds kept. It stays within a number of files and bytes, the least recently used going first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace tav::sdl {

// A kept picture or text as the store gives it back: its pixels read straight from a mapping of
// its file, which lasts as long as this does (a start copies each into its texture once, where
// reading it into a buffer first touched every page twice).
class KeptPixels {
 public:
  KeptPixels() = default;
  ~KeptPixels() { Release(); }
  KeptPixels(KeptPixels&& o) noexcept { *this = std::move(o); }
  KeptPixels& operator=(KeptPixels&& o) noexcept;
  KeptPixels(const KeptPixels&) = delete;
  KeptPixels& operator=(const KeptPixels&) = delete;

  // Rows of w 32-bit words (4-byte aligned), packed; null when nothing is held.
  const uint8_t* Data() const { return data_; }
  size_t Bytes() const { return static_cast<size_t>(w) * h * 4; }
  int w = 0, h = 0;
  bool opaque = false;  // as the picture's keeper said

 private:
  friend class PictureStore;
  void Release();
  void* map_ = nullptr;
  size_t mapBytes_ = 0;
  const uint8_t* data_ = nullptr;
};

class PictureStore {
 public:
  static constexpr size_t kFilesKept = 200;
  static constexpr size_t kBytesKept = 48u << 20;
  static constexpr size_t kLargestKept = 8u << 20;  // a larger picture is painted each time

  // Keeps the pictures in folder/<build> (created when first needed); an empty folder or build
  // keeps nothing.
  PictureStore(std::string folder, std::string build);

  // Picture `name` as kept at w x h (its w * h 32-bit pixels, in whatever layout they were given,
  // and whether they were said to be opaque); false when none is.
  bool Load(std::string_view name, int w, int h, KeptPixels& out);
  // Keeps a picture of w x h 32-bit pixels. Both may be called from several threads at once.
  void Save(std::string_view name, int w, int h, const uint8_t* pixels, bool opaque);

  // Drawn texts, in the renderer's own pixel layout, by a key that names everything they are
  // drawn from (the text, its size and style, the font files and the libraries that shape them).
  bool LoadText(std::string_view key, KeptPixels& out);
  void SaveText(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch);
  // The first frame a window of w x h pixels showed, by a key that names everything it was drawn
  // from. One is kept for each window size: a start that shows another frame replaces it.
  bool LoadFrame(std::string_view key, int w, int h, KeptPixels& out);
  void SaveFrame(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch);

  const std::string& Dir() const { return dir_; }

  // $XDG_CACHE_HOME/tavolani/pictures, else ~/.cache/tavolani/pictures; empty when neither is set.
  static std::string DefaultFolder();
  // The GNU build id of the running program, in hex; empty when it has none.
  static std::string ProgramBuild();

 private:
  std::string PathOf(std::string_view name, int w, int h) const;
  // Maps the file at path when it is `bytes` long (0: any length up to `largest`); false when it is
  // not there or of another length.
  static bool Map(const std::string& path, size_t bytes, size_t largest, KeptPixels& out);
  void Prepare();
  bool WriteFile(const std::string& path, const void* head, size_t headBytes, const uint8_t* rows, size_t rowBytes,
                 size_t pitch, int h);
  std::string TextPath(std::string_view key) const;
  std::string FramePath(int w, int h) const;
  // Files of pixels that hold the key they were kept by (texts, frames).
  bool LoadKeyed(const std::string& path, std::string_view key, KeptPixels& out);
  void SaveKeyed(const std::string& path, std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch);
  // Keeps within the limits; the folder is read again only when the files known to it pass them.
  void Trim(size_t added);

  std::string folder_, dir_;
  std::mutex mutex_;
  bool prepared_ = false;
  bool counted_ = false;
  size_t files_ = 0, bytes_ = 0;  // in the folder, as last read and written since
};

}  // namespace tav::sdl
