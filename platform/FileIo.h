// Small files that the game keeps beside each other (the settings, a saved match): read with a size
// limit, replaced atomically, changed by one process at a time, and never written through a link
// that someone else placed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tav {

enum class ReadStatus { Ok, Missing, NotAFile, Unreadable, TooLarge };

struct FileContents {
  ReadStatus status = ReadStatus::Missing;
  std::string data;   // the whole file, when Ok
  uint64_t size = 0;  // bytes read (Ok), or at least this many on disk (TooLarge)
  int error = 0;      // errno, when Unreadable or NotAFile
};

// Reads a regular file of at most maxBytes. Never holds more than maxBytes + 1 bytes of it, also
// when the file grows while it is read or claims a wrong size; a longer file is TooLarge. A
// missing file (or a missing folder on the way) is Missing; a folder, device or pipe is NotAFile.
FileContents ReadSmallFile(const std::string& path, size_t maxBytes);

// The file that a write to path really replaces: path itself, or the end of its chain of symbolic
// links (which need not exist yet). nullopt, with errno in *error, for a loop or a link that
// cannot be read.
std::optional<std::string> ResolveLinks(const std::string& path, int* error);

// An exclusive advisory lock on "<file>.lock" beside file (flock, so it also serialises two
// holders in one process). Released when destroyed, or by the kernel when the process dies.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  FileLock& operator=(FileLock&& o) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Waits for the lock. The lock file is never opened through a link.
  static FileLock Acquire(const std::string& file, std::string* error);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Replaces file with data: written to a new temporary "<file>.tmp-<random>" beside it (created
// exclusively, so never through a link), flushed, renamed over file, and the folder flushed. The
// new file takes the old one's permission bits (0600 for a new file). On any failure the old file
// is as it was. file must not be a link (see ResolveLinks); writers that may race hold a FileLock.
// stopBeforeRename is a test hook: the write ends after the temporary is flushed, as if the
// process died there, and reports failure with no error text.
bool WriteFileAtomic(const std::string& file, std::string_view data, std::string* error,
                     bool stopBeforeRename = false);

// Moves file aside under the first free one of "<file><suffix>", "<file><suffix>.1",
// "<file><suffix>.2", ...: an older copy kept aside is never replaced. The name used, or nullopt.
std::optional<std::string> KeepAside(const std::string& file, const std::string& suffix, std::string* error);

// Removes the temporaries of writers that died before their rename. Only safe under the lock.
void RemoveStaleTemporaries(const std::string& file);

// A change to a file that other processes may change too. UpdateFile resolves links, makes the
// folder, takes the lock, reads the file as it is now (at most maxBytes), removes stale
// temporaries, and calls change with the file really written (target) and what it holds now.
// change returns what to write in its place, or nullopt to write nothing; it sets *error to say
// why it refused. True when the write (or the decision to write nothing) went through.
using FileChange =
    std::function<std::optional<std::string>(const std::string& target, const FileContents& now, std::string* error)>;
bool UpdateFile(const std::string& path, size_t maxBytes, const FileChange& change, std::string* error,
                bool stopBeforeRename = false);

}  // namespace tav
