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

class PictureStore {
 public:
  static constexpr size_t kFilesKept = 200;
  static constexpr size_t kBytesKept = 48u << 20;
  static constexpr size_t kLargestKept = 8u << 20;  // a larger picture is painted each time

  // Keeps the pictures in folder/<build> (created when first needed); an empty folder or build
  // keeps nothing.
  PictureStore(std::string folder, std::string build);

  // The straight-alpha RGBA bytes of picture `name` as kept at w x h; false when none is.
  bool Load(std::string_view name, int w, int h, std::vector<uint8_t>& rgba);
  // Keeps a picture painted at w x h. Both may be called from several threads at once.
  void Save(std::string_view name, int w, int h, const std::vector<uint8_t>& rgba);

  // Drawn texts, in the renderer's own pixel layout, by a key that names everything they are
  // drawn from (the text, its size and style, the font files and the libraries that shape them).
  bool LoadText(std::string_view key, int& w, int& h, std::vector<uint8_t>& pixels);
  void SaveText(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch);

  const std::string& Dir() const { return dir_; }

  // $XDG_CACHE_HOME/tavolani/pictures, else ~/.cache/tavolani/pictures; empty when neither is set.
  static std::string DefaultFolder();
  // The GNU build id of the running program, in hex; empty when it has none.
  static std::string ProgramBuild();

 private:
  std::string PathOf(std::string_view name, int w, int h) const;
  void Prepare();
  bool WriteFile(const std::string& path, const void* head, size_t headBytes, const uint8_t* rows, size_t rowBytes,
                 size_t pitch, int h);
  std::string TextPath(std::string_view key) const;
  // Keeps within the limits; the folder is read again only when the files known to it pass them.
  void Trim(size_t added);

  std::string folder_, dir_;
  std::mutex mutex_;
  bool prepared_ = false;
  bool counted_ = false;
  size_t files_ = 0, bytes_ = 0;  // in the folder, as last read and written since
};

}  // namespace tav::sdl
