// Small files read with a limit and replaced atomically under an advisory lock (POSIX calls, since
// exclusive creation, no-follow opens, flock and no-replace renames have no portable C++ form).
#include "platform/FileIo.h"

#include <fcntl.h>
#include <sys/file.h>
#ifndef __EMSCRIPTEN__
#include <sys/random.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace tav {

namespace {
namespace fs = std::filesystem;

std::string ErrorText(int e) { return std::strerror(e); }

std::string ParentOf(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return file.substr(0, slash);
}

bool WriteAll(int fd, std::string_view data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Sixteen hex digits for a temporary's name. Only uniqueness matters (the name is created
// exclusively and retried on a clash), so without the kernel's random source a mix of the
// process, the time and a counter does.
std::string RandomSuffix() {
  uint64_t v = 0;
  bool random = false;
#ifndef __EMSCRIPTEN__  // the browser's C library has no getrandom
  random = ::getrandom(&v, sizeof v, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof v);
#endif
  if (!random) {
    static uint64_t counter = 0;
    v = static_cast<uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ull ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^ ++counter;
    v ^= v >> 31;
    v *= 0xBF58476D1CE4E5B9ull;
    v ^= v >> 29;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
  return buf;
}

std::string FileName(const std::string& file) {
  const size_t slash = file.find_last_of('/');
  return slash == std::string::npos ? file : file.substr(slash + 1);
}

const char* kTemporaryInfix = ".tmp-";
}  // namespace

FileContents ReadSmallFile(const std::string& path, size_t maxBytes) {
  FileContents out;
  // Non-blocking, so that a pipe placed under the name cannot hold the game; a regular file
  // reads the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    out.error = errno;
    out.status = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::Missing : ReadStatus::Unreadable;
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.error = errno;
    out.status = ReadStatus::Unreadable;
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode)) {
    out.status = ReadStatus::NotAFile;
    out.error = EINVAL;
    ::close(fd);
    return out;
  }
  if (static_cast<uint64_t>(st.st_size) > maxBytes) {
    out.status = ReadStatus::TooLarge;
    out.size = static_cast<uint64_t>(st.st_size);
    ::close(fd);
    return out;
  }
  // The size is only a hint: read until the end, but never more than one byte past the limit.
  std::string data;
  data.resize(std::min<size_t>(static_cast<size_t>(st.st_size), maxBytes) + 1);
  size_t got = 0;
  for (;;) {
    if (got == data.size()) {
      if (data.size() > maxBytes) break;
      data.resize(std::min(maxBytes + 1, data.size() * 2 + 4096));
    }
    const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.error = errno;
      out.status = ReadStatus::Unreadable;
      ::close(fd);
      return out;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    out.status = ReadStatus::TooLarge;
    out.size = got;
    return out;
  }
  data.resize(got);
  out.status = ReadStatus::Ok;
  out.size = got;
  out.data = std::move(data);
  return out;
}

std::optional<std::string> ResolveLinks(const std::string& path, int* error) {
  std::string current = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat st {};
    // Anything but a link, and anything lstat cannot see (missing: a new file; a bad folder on the
    // way: the write fails with its own reason), is the file itself.
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(current.c_str(), target.data(), target.size());
      if (n < 0) {
        if (error) *error = errno;
        return std::nullopt;
      }
      if (static_cast<size_t>(n) < target.size()) {
        target.resize(static_cast<size_t>(n));
        break;
      }
      target.resize(target.size() * 2);  // the link changed while it was read
    }
    if (target.empty()) {
      if (error) *error = ENOENT;
      return std::nullopt;
    }
    // A relative target is relative to the folder holding the link, as the kernel reads it; the
    // path is not tidied, so ".." goes where the kernel would go.
    if (target[0] == '/' || current.find('/') == std::string::npos)
      current = target;
    else
      current = current.substr(0, current.find_last_of('/') + 1) + target;
  }
  if (error) *error = ELOOP;
  return std::nullopt;
}

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

FileLock& FileLock::operator=(FileLock&& o) noexcept {
  if (this != &o) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = o.fd_;
    o.fd_ = -1;
  }
  return *this;
}

FileLock FileLock::Acquire(const std::string& file, std::string* error) {
  const std::string name = file + ".lock";
  FileLock lock;
  const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0600);
  if (fd < 0) {
    if (error) *error = "cannot open the lock file " + name + ": " + ErrorText(errno);
    return lock;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = "the lock file " + name + " is not a file";
    ::close(fd);
    return lock;
  }
  // A blocking wait: the kernel hands the lock over as soon as it is free, where polling would
  // let a busy writer take it again and again before the waiter looks. A holder keeps it for one
  // write, and the kernel drops it when the holder dies.
  for (;;) {
    if (::flock(fd, LOCK_EX) == 0) {
      lock.fd_ = fd;
      return lock;
    }
    if (errno != EINTR) break;
  }
  if (error) *error = "cannot lock " + name + ": " + ErrorText(errno);
  ::close(fd);
  return lock;
}

bool WriteFileAtomic(const std::string& file, std::string_view data, std::string* error, bool stopBeforeRename) {
  std::string local;
  if (!error) error = &local;
  // The new file keeps the permissions someone gave the old one.
  mode_t mode = 0600;
  if (struct stat st {}; ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 0777;
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = file + kTemporaryInfix + RandomSuffix();
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0 && errno != EEXIST) {
      *error = ErrorText(errno);
      return false;
    }
  }
  if (fd < 0) {
    *error = "no free temporary name beside " + file;
    return false;
  }
  bool ok = (mode == 0600 || ::fchmod(fd, mode) == 0) && WriteAll(fd, data) && ::fsync(fd) == 0;
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && stopBeforeRename) {
    error->clear();
    return false;  // as if the process died here: the old file is untouched, the temporary stays
  }
  if (ok && ::rename(tmp.c_str(), file.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    *error = ErrorText(e);
    return false;
  }
  const int dfd = ::open(ParentOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);  // the rename itself reaches the disk
    ::close(dfd);
  }
  return true;
}

std::optional<std::string> KeepAside(const std::string& file, const std::string& suffix, std::string* error) {
  for (int n = 0; n < 1000; ++n) {
    std::string name = file + suffix;
    if (n > 0) name.append(".").append(std::to_string(n));
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return name;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) {
      if (error) *error = ErrorText(errno);
      return std::nullopt;
    }
#endif
    // A file system (or a C library, as the browser's) without no-replace renames: a second name,
    // then the first one goes.
    if (::link(file.c_str(), name.c_str()) != 0) {
      if (errno == EEXIST) continue;
      if (errno != EMLINK && errno != EPERM && errno != ENOSYS && errno != EOPNOTSUPP) {
        if (error) *error = ErrorText(errno);
        return std::nullopt;
      }
      // No hard links either (the browser's file system): the name is taken by creating it
      // exclusively, then the file is renamed over that empty placeholder of our own.
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        if (error) *error = ErrorText(errno);
        return std::nullopt;
      }
      ::close(fd);
      if (::rename(file.c_str(), name.c_str()) != 0) {
        if (error) *error = ErrorText(errno);
        ::unlink(name.c_str());
        return std::nullopt;
      }
      return name;
    }
    if (::unlink(file.c_str()) != 0) {
      if (error) *error = ErrorText(errno);
      ::unlink(name.c_str());
      return std::nullopt;
    }
    return name;
  }
  if (error) *error = "no free name";
  return std::nullopt;
}

void RemoveStaleTemporaries(const std::string& file) {
  const std::string prefix = FileName(file) + kTemporaryInfix;
  std::error_code ec;
  for (fs::directory_iterator it(ParentOf(file), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) {
      std::error_code rec;
      fs::remove(it->path(), rec);  // a link placed under such a name goes, never its target
    }
  }
}

bool UpdateFile(const std::string& path, size_t maxBytes, const FileChange& change, std::string* error,
                bool stopBeforeRename) {
  std::string local;
  if (!error) error = &local;
  error->clear();
  int e = 0;
  const std::optional<std::string> target = ResolveLinks(path, &e);
  if (!target) {
    *error = ErrorText(e);
    return false;
  }
  std::error_code ec;
  fs::create_directories(ParentOf(*target), ec);  // a failure shows in the lock's own reason
  FileLock lock = FileLock::Acquire(*target, error);
  if (!lock.Held()) return false;
  RemoveStaleTemporaries(*target);
  const FileContents now = ReadSmallFile(*target, maxBytes);
  const std::optional<std::string> data = change(*target, now, error);
  if (!data) return error->empty();
  return WriteFileAtomic(*target, *data, error, stopBeforeRename);
}

}  // namespace tav
