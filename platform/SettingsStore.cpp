// File format: a first line "tavolani-settings 1", then one entry per line:
// "i <key> <int>" or "s <key> <escaped text>", with keys and texts escaped (\\, \n, \t, \r, \s for
// space, \xHH for other control bytes, \e for the empty text).
#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tav {

namespace {
const char* kHeader = "tavolani-settings 1";

// Every field is one token without white space: spaces, tabs, line ends and the other control
// bytes are escaped, and the empty text is written as "\e" so that no field is ever missing.
std::string Escape(const std::string& s) {
  if (s.empty()) return "\\e";
  static const char* kHex = "0123456789abcdef";
  std::string out;
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case ' ': out += "\\s"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xF];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(const std::string& s, std::string& out) {
  out.clear();
  if (s == "\\e") return true;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 's': out += ' '; break;
      case 'r': out += '\r'; break;
      case 'x': {
        if (i + 2 >= s.size()) return false;
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

bool WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

SettingsStore::SettingsStore(std::string path, Log* log) : path_(std::move(path)), log_(log) {
  if (!path_.empty()) Load();
}

std::string SettingsStore::DefaultPath() {
  if (const char* p = std::getenv("TAVOLANI_SETTINGS"); p && *p) return p;
  // Each case builds its own string: assigning the one-letter literal "." to a std::string makes
  // GCC 12 at -O3 report a false -Wrestrict inside the library (GCC bug 105329).
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/tavolani/settings";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/tavolani/settings";
  return "./tavolani/settings";
}

int SettingsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<int>(&it->second)) return *v;
  return fallback;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (auto* v = std::get_if<std::string>(&it->second)) return *v;
  return fallback;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  Save();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key)) Save();
}

void SettingsStore::Load() {
  std::error_code statEc;
  const auto st = std::filesystem::status(path_, statEc);
  if (!statEc && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
    // A directory (or device) given by mistake is neither read, set aside nor written over.
    unusable_ = true;
    if (log_) log_->Error("Settings path ", path_, " is not a file; settings are kept in memory only");
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // a missing file starts empty
  std::string line;
  bool ok = static_cast<bool>(std::getline(in, line)) && line == kHeader;
  std::map<std::string, std::variant<int, std::string>> loaded;
  while (ok && std::getline(in, line)) {
    if (line.empty()) continue;
    // Raw control bytes are never written (they are escaped), so they mean damage, such as the
    // zero-filled blocks a crash can leave behind.
    if (std::any_of(line.begin(), line.end(), [](char ch) {
          const unsigned char c = static_cast<unsigned char>(ch);
          return c < 0x20 || c == 0x7F;
        })) {
      ok = false;
      break;
    }
    std::istringstream ls(line);
    std::string kind, rawKey, rawValue, key;
    if (!(ls >> kind >> rawKey) || !Unescape(rawKey, key)) {
      ok = false;
      break;
    }
    ls >> rawValue;  // older files wrote an empty string as no value field at all
    std::string extra;
    if (ls >> extra) {
      ok = false;
      break;
    }
    if (kind == "i") {
      char* end = nullptr;
      errno = 0;
      long v = std::strtol(rawValue.c_str(), &end, 10);
      if (rawValue.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) {
        ok = false;
        break;
      }
      loaded[key] = static_cast<int>(v);
    } else if (kind == "s") {
      std::string v;
      if (!Unescape(rawValue, v)) {
        ok = false;
        break;
      }
      loaded[key] = v;
    } else {
      ok = false;
      break;
    }
  }
  if (ok) {
    values_ = std::move(loaded);
    return;
  }
  in.close();
  const std::string aside = path_ + ".corrupt";
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::rename(path_, aside, ec);
  if (log_) {
    if (!ec)
      log_->Error("Settings file ", path_, " is damaged; kept aside as ", aside,
                  " and starting with empty settings");
    else
      log_->Error("Settings file ", path_, " is damaged and could not be kept aside as ", aside, " (",
                  ec.message(), "); starting with empty settings");
  }
  values_.clear();
}

void SettingsStore::Save() {
  if (path_.empty()) return;
  if (unusable_) {
    lastWriteOk_ = false;
    return;
  }
  std::ostringstream out;
  out << kHeader << '\n';
  for (auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value))
      out << "i " << Escape(key) << ' ' << *i << '\n';
    else
      out << "s " << Escape(key) << ' ' << Escape(std::get<std::string>(value)) << '\n';
  }
  namespace fs = std::filesystem;
  const fs::path target(path_);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  const std::string tmp = path_ + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  lastWriteOk_ = fd >= 0 && WriteAll(fd, out.str()) && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (lastWriteOk_ && failBeforeRename_) {
    failBeforeRename_ = false;
    lastWriteOk_ = false;
    return;  // as if the process died here: the old file is untouched
  }
  if (lastWriteOk_) lastWriteOk_ = ::rename(tmp.c_str(), path_.c_str()) == 0;
  if (lastWriteOk_) {
    const std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  } else {
    ::unlink(tmp.c_str());
    if (log_) log_->Error("Settings could not be written to ", path_, ": ", std::strerror(errno));
  }
}

}  // namespace tav
