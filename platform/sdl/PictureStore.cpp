// Painted pictures kept as files between runs (see PictureStore.h). A file is a small header (a
// mark, the width and the height) followed by the pixels; it is written under a passing name and
// renamed into place, so a reader never sees half a picture, even from another process.
#include "platform/sdl/PictureStore.h"

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ctime>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace tav::sdl {

namespace {

// Keeps the pixels of painted pictures, texts and first frames as files, and maps them back
// read-only instead of copying them. A save checks its arguments, builds a header and goes through
// one shared writer, which clears out other builds' folders before the first write, puts the file
// in place by renaming and then trims the folder. A load maps the whole file, checks the header
// against what was asked for and points the caller's object at the pixels behind it; that object
// holds the mapping. The files lie in a folder named after the program's build, and without one
// nothing is loaded or saved.
constexpr char kMark[4] = {'T', 'V', 'P', '2'};

// Written to the file as it lies in memory, 16 bytes, so a change of layout needs a new mark. A 2
// by 3 picture makes a file of 16 + 24 = 40 bytes, and Load accepts no other length.
struct Header {
  char mark[4];
  uint32_t w, h, opaque;
};

constexpr char kTextMark[4] = {'T', 'V', 'T', '2'};

// Followed by the key, padded to a whole number of words so that the pixels after it are aligned.
struct TextHeader {
  // keyBytes holds the key's own length without the padding; the reader works out the padding
  // again.
  char mark[4];
  uint32_t w, h, keyBytes;
};

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8.
size_t Padded(size_t n) { return (n + 3) & ~size_t{3}; }

// Picture names are the painter's own words; anything else is not kept (no path is made of it).
bool PlainName(std::string_view name) {
  // The '@' is refused too, which keeps the name apart from the size that PathOf puts after it.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Called by dl_iterate_phdr, which stops at the first non-zero return. Walks the program's note
// segments and appends its build id as hex digits; without such a note the text stays empty.
int NoteOfMain(dl_phdr_info* info, size_t, void* out) {
  auto& build = *static_cast<std::string*>(out);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    const auto* p = reinterpret_cast<const uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      const auto* n = reinterpret_cast<const ElfW(Nhdr)*>(p);
      const uint8_t* name = p + sizeof(ElfW(Nhdr));
      // Name and description are each padded to four bytes, though their stored lengths leave the
      // padding out: a name of 5 bytes takes up 8.
      const uint8_t* desc = name + ((n->n_namesz + 3) & ~3u);
      // A note that would run past its segment ends the walk of that segment only; later segments
      // are still searched.
      if (desc + n->n_descsz > end) break;
      // The length 4 counts the closing zero of "GNU", and the comparison covers it.
      if (n->n_type == NT_GNU_BUILD_ID && n->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char* hex = "0123456789abcdef";
        for (uint32_t k = 0; k < n->n_descsz; ++k) {
          build += hex[desc[k] >> 4];
          build += hex[desc[k] & 15];
        }
        return 1;
      }
      p = desc + ((n->n_descsz + 3) & ~3u);
    }
  }
  return 1;  // the first object is the program itself; the libraries do not say what it paints
}

}  // namespace

// With either part missing dir_ stays empty, which the loads and saves take as the store being
// off.
PictureStore::PictureStore(std::string folder, std::string build) : folder_(std::move(folder)) {
  if (!folder_.empty() && !build.empty()) dir_ = folder_ + "/" + build;
}

std::string PictureStore::DefaultFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  if (cache && cache[0] == '/') return std::string(cache) + "/tavolani/pictures";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/tavolani/pictures";
  return {};
}

std::string PictureStore::ProgramBuild() {
  std::string build;
  dl_iterate_phdr(NoteOfMain, &build);
  return build;
}

// "tree" at 64 by 32 becomes tree@64x32, so each size of a picture has its own file.
std::string PictureStore::PathOf(std::string_view name, int w, int h) const {
  return dir_ + "/" + std::string(name) + "@" + std::to_string(w) + "x" + std::to_string(h);
}

KeptPixels& KeptPixels::operator=(KeptPixels&& o) noexcept {
  if (this != &o) {
    // Its own mapping goes first, or it would be lost; the exchanges then leave the source empty,
    // so that a mapping is released only once.
    Release();
    map_ = std::exchange(o.map_, nullptr);
    mapBytes_ = std::exchange(o.mapBytes_, 0);
    data_ = std::exchange(o.data_, nullptr);
    w = std::exchange(o.w, 0);
    h = std::exchange(o.h, 0);
    opaque = std::exchange(o.opaque, false);
  }
  return *this;
}

// May be called repeatedly. Pixel pointers taken from the object earlier are invalid afterwards.
void KeptPixels::Release() {
  if (map_) ::munmap(map_, mapBytes_);
  map_ = nullptr;
  mapBytes_ = 0;
  data_ = nullptr;
  w = h = 0;
  opaque = false;
}

// With bytes at 0 a file of any length up to largest will do; otherwise the length must be exactly
// bytes. An empty file is refused, since a mapping of no length fails.
bool PictureStore::Map(const std::string& path, size_t bytes, size_t largest, KeptPixels& out) {
  out.Release();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  void* at = MAP_FAILED;
  if (::fstat(fd, &st) == 0 && st.st_size > 0 && (bytes == 0 || static_cast<size_t>(st.st_size) == bytes) &&
      static_cast<size_t>(st.st_size) <= largest) {
    bytes = static_cast<size_t>(st.st_size);
    // Every page is read at once (into a texture), so all are mapped in this one call.
    at = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    // Its time of use, for trimming the least recently used first; to the hour is enough, and
    // most starts then write nothing.
    timespec times[2];
    if (at != MAP_FAILED && ::clock_gettime(CLOCK_REALTIME, &times[1]) == 0 &&
        times[1].tv_sec - st.st_mtim.tv_sec > 3600) {
      // The modification time is set as well as the access time, because Trim sorts by it. A file
      // stamped 50 minutes ago is left alone, one stamped 70 minutes ago is touched.
      times[0] = times[1];
      ::futimens(fd, times);
    }
  }
  ::close(fd);
  if (at == MAP_FAILED) return false;
  // The mapping outlasts the closed descriptor, and the pixels stay readable even if the file is
  // replaced by a rename or removed by Trim.
  out.map_ = at;
  out.mapBytes_ = bytes;
  return true;
}

bool PictureStore::Load(std::string_view name, int w, int h, KeptPixels& out) {
  out.Release();
  if (dir_.empty() || w <= 0 || h <= 0 || !PlainName(name)) return false;
  // The cast comes first so that the product is computed in size_t and does not overflow int.
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  const size_t fileBytes = sizeof(Header) + bytes;
  // The exact length is settled here, so the header and pixels read below lie within the mapping.
  if (bytes > kLargestKept || !Map(PathOf(name, w, h), fileBytes, fileBytes, out)) return false;
  Header head{};
  std::memcpy(&head, out.map_, sizeof head);
  if (std::memcmp(head.mark, kMark, 4) != 0 || head.w != static_cast<uint32_t>(w) ||
      head.h != static_cast<uint32_t>(h) || head.opaque > 1) {
    out.Release();
    return false;
  }
  out.data_ = static_cast<const uint8_t*>(out.map_) + sizeof head;
  out.w = w;
  out.h = h;
  out.opaque = head.opaque == 1;
  return true;
}

void PictureStore::Prepare() {
  std::lock_guard<std::mutex> lock(mutex_);
  // Done at the first write and not on construction, so a run that only loads deletes nothing.
  if (prepared_) return;
  prepared_ = true;
  // What other builds kept is of no use to this one.
  std::error_code ec;
  // Removes everything in the folder but this build's own, so the folder must be used for nothing
  // else. If it does not exist yet, the loop has no entries.
  for (const auto& e : fs::directory_iterator(folder_, ec))
    if (e.path().string() != dir_) fs::remove_all(e.path(), ec);
  fs::create_directories(dir_, ec);
}

bool PictureStore::WriteFile(const std::string& path, const void* head, size_t headBytes, const uint8_t* rows,
                             size_t rowBytes, size_t pitch, int h) {
  // Must come before the open, as it creates the folder. It gives up the mutex on return, and Trim
  // below takes it again.
  Prepare();
  char suffix[64];
  // Process and thread are both in the name, so two writers of the same picture do not mix their
  // bytes in one part file.
  std::snprintf(suffix, sizeof suffix, ".%ld.%zu.part", static_cast<long>(::getpid()),
                std::hash<std::thread::id>{}(std::this_thread::get_id()));
  const std::string part = path + suffix;
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  auto put = [fd](const uint8_t* p, size_t bytes) {
    // write may take fewer bytes than offered, so it is repeated for the remainder.
    while (bytes > 0) {
      const ssize_t n = ::write(fd, p, bytes);
      if (n <= 0) return false;
      p += n;
      bytes -= static_cast<size_t>(n);
    }
    return true;
  };
  bool ok = put(static_cast<const uint8_t*>(head), headBytes);
  // Rows without gaps go out in one piece. Otherwise each row is written without its padding: at
  // width 3 and pitch 16, 12 bytes are written and 4 skipped, so the file is packed either way.
  if (pitch == rowBytes)
    ok = ok && put(rows, rowBytes * static_cast<size_t>(h));
  else
    for (int y = 0; ok && y < h; ++y) ok = put(rows + pitch * static_cast<size_t>(y), rowBytes);
  // close stands first so that it runs even after a failed write; it can also report a write error
  // that came late.
  ok = ::close(fd) == 0 && ok;
  if (!ok || ::rename(part.c_str(), path.c_str()) != 0) {
    ::unlink(part.c_str());
    return false;
  }
  Trim(headBytes + rowBytes * static_cast<size_t>(h));
  return true;
}

void PictureStore::Save(std::string_view name, int w, int h, const uint8_t* pixels, bool opaque) {
  if (dir_.empty() || w <= 0 || h <= 0 || !pixels || !PlainName(name)) return;
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  if (bytes > kLargestKept) return;
  Header head{};
  std::memcpy(head.mark, kMark, 4);
  head.w = static_cast<uint32_t>(w);
  head.h = static_cast<uint32_t>(h);
  head.opaque = opaque ? 1 : 0;
  // The pixels are packed, so the whole picture is passed as a single row.
  WriteFile(PathOf(name, w, h), &head, sizeof head, pixels, bytes, bytes, 1);
}

// A text's file is named by a hash of its key and holds the key itself, so that two keys of one
// hash never stand for each other.
std::string PictureStore::TextPath(std::string_view key) const {
  uint64_t hash = 1469598103934665603ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  // Sixteen digits hold the full 64 bits; with "/text-" and the closing zero that makes 23
  // characters of the 32.
  std::snprintf(name, sizeof name, "/text-%016llx", static_cast<unsigned long long>(hash));
  return dir_ + name;
}

bool PictureStore::LoadText(std::string_view key, KeptPixels& out) {
  // The empty path lets LoadKeyed clear out and return false when the store is off.
  return LoadKeyed(dir_.empty() ? std::string() : TextPath(key), key, out);
}

void PictureStore::SaveText(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch) {
  if (!dir_.empty()) SaveKeyed(TextPath(key), key, w, h, pixels, pitch);
}

// The key is not part of the name, so there is one frame per size, and saving one under another
// key replaces it.
std::string PictureStore::FramePath(int w, int h) const {
  return dir_ + "/first-frame@" + std::to_string(w) + "x" + std::to_string(h);
}

bool PictureStore::LoadFrame(std::string_view key, int w, int h, KeptPixels& out) {
  if (w <= 0 || h <= 0) return false;
  return LoadKeyed(dir_.empty() ? std::string() : FramePath(w, h), key, out) && out.w == w && out.h == h;
}

void PictureStore::SaveFrame(std::string_view key, int w, int h, const uint8_t* pixels, size_t pitch) {
  if (!dir_.empty() && w > 0 && h > 0) SaveKeyed(FramePath(w, h), key, w, h, pixels, pitch);
}

bool PictureStore::LoadKeyed(const std::string& path, std::string_view key, KeptPixels& out) {
  out.Release();
  if (path.empty() || key.empty()) return false;
  // The length is not known beforehand, as it depends on the header. The extra 4096 bytes leave
  // room for header and key, and SaveKeyed keeps to the same limit.
  if (!Map(path, 0, kLargestKept + 4096, out)) return false;
  TextHeader head{};
  const auto* base = static_cast<const uint8_t*>(out.map_);
  bool ok = out.mapBytes_ >= sizeof head;
  if (ok) std::memcpy(&head, base, sizeof head);
  const size_t at = sizeof head + Padded(head.keyBytes);
  // The lengths are compared before the key, so that its bytes are known to lie within the
  // mapping. A key of 5 bytes with 2 by 3 pixels needs 16 + 8 + 24 = 48 bytes.
  ok = ok && std::memcmp(head.mark, kTextMark, 4) == 0 && head.w > 0 && head.h > 0 && head.keyBytes == key.size() &&
       head.w <= kLargestKept / 4 && head.h <= kLargestKept / 4 &&
       out.mapBytes_ == at + static_cast<size_t>(head.w) * head.h * 4 &&
       std::memcmp(base + sizeof head, key.data(), key.size()) == 0;
  if (!ok) {
    out.Release();
    return false;
  }
  // opaque stays false from the release above, since this header has no field for it.
  out.data_ = base + at;
  out.w = static_cast<int>(head.w);
  out.h = static_cast<int>(head.h);
  return true;
}

void PictureStore::SaveKeyed(const std::string& path, std::string_view key, int w, int h, const uint8_t* pixels,
                             size_t pitch) {
  const size_t row = static_cast<size_t>(w) * 4;
  // A key may have 4080 bytes, which with the 16 of the header fills the 4096 that LoadKeyed
  // allows for.
  if (key.empty() || key.size() > 4096 - sizeof(TextHeader) || w <= 0 || h <= 0 || !pixels || pitch < row ||
      row * static_cast<size_t>(h) > kLargestKept)
    return;
  // Filled with zeros, so the padding after the key has a fixed value.
  std::vector<uint8_t> head(sizeof(TextHeader) + Padded(key.size()), 0);
  TextHeader th{};
  std::memcpy(th.mark, kTextMark, 4);
  th.w = static_cast<uint32_t>(w);
  th.h = static_cast<uint32_t>(h);
  th.keyBytes = static_cast<uint32_t>(key.size());
  std::memcpy(head.data(), &th, sizeof th);
  std::memcpy(head.data() + sizeof th, key.data(), key.size());
  WriteFile(path, head.data(), head.size(), pixels, row, pitch, h);
}

// Reads the folder on the first call, then keeps a running count and reads again only when that
// count passes a limit.
void PictureStore::Trim(size_t added) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (counted_) {
    ++files_;  // a file written over counts twice until the folder is read again: it errs early
    bytes_ += added;
    if (files_ <= kFilesKept && bytes_ <= kBytesKept) return;
  }
  struct Entry {
    fs::path path;
    fs::file_time_type used;
    uintmax_t size;
  };
  std::vector<Entry> entries;
  uintmax_t total = 0;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec)) {
    // Errors of single files are kept apart, so one that another process has just removed is
    // skipped without ending the listing.
    std::error_code one;
    const uintmax_t size = e.file_size(one);
    if (one) continue;
    const auto used = e.last_write_time(one);
    if (one) continue;
    entries.push_back({e.path(), used, size});
    total += size;
  }
  counted_ = true;
  files_ = entries.size();
  bytes_ = static_cast<size_t>(total);
  if (entries.size() <= kFilesKept && total <= kBytesKept) return;
  // Least recently used first, by the time that Map renews on loading.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
  size_t count = entries.size();
  for (const Entry& e : entries) {
    if (count <= kFilesKept && total <= kBytesKept) break;
    // Only files this call really removed are subtracted; one already gone, or one that cannot be
    // removed, leaves the counts as they are.
    if (fs::remove(e.path, ec)) {
      --count;
      total -= e.size;
    }
  }
  files_ = count;
  bytes_ = static_cast<size_t>(total);
}

}  // namespace tav::sdl
