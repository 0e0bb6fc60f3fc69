// File format: a first line "tavolani-settings 1", then one entry per line:
// "i <key> <int>" or "s <key> <escaped text>", with keys and texts escaped (\\, \n, \t, \r, \s for
// space, \xHH for other control bytes, \e for the empty text).
#include "platform/SettingsStore.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tav {

namespace {
constexpr std::string_view kHeader = "tavolani-settings 1";
// At most this many dropped lines are named one by one in the log.
constexpr size_t kDroppedLinesLogged = 20;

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

bool Unescape(std::string_view s, std::string& out) {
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

// One entry line (without its line end) into values; false, with the reason, when it does not read.
bool ReadEntry(std::string_view line, SettingsValues& values, std::string& why) {
  // Raw control bytes are never written (they are escaped), so they mean damage, such as the
  // zero-filled blocks a crash can leave behind.
  for (char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      why = c == 0 ? "NUL byte" : "control byte";
      return false;
    }
  }
  std::vector<std::string_view> fields;
  for (size_t i = 0; i < line.size();) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    const size_t end = std::min(line.find(' ', i), line.size());
    fields.push_back(line.substr(i, end - i));
    i = end;
  }
  if (fields.size() < 2) {
    why = "not an entry";
    return false;
  }
  if (fields.size() > 3) {
    why = "extra field";
    return false;
  }
  std::string key;
  if (!Unescape(fields[1], key)) {
    why = "bad escape in the key";
    return false;
  }
  // Older files wrote an empty string as no value field at all.
  const std::string_view raw = fields.size() == 3 ? fields[2] : std::string_view();
  if (fields[0] == "i") {
    const char* first = raw.data();
    const char* last = raw.data() + raw.size();
    if (first != last && *first == '+') ++first;  // as strtol read it in older versions
    int v = 0;
    const auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec == std::errc::result_out_of_range) {
      why = "integer out of range";
      return false;
    }
    if (raw.empty() || ec != std::errc() || ptr != last) {
      why = "not an integer";
      return false;
    }
    values[key] = v;
  } else if (fields[0] == "s") {
    std::string v;
    if (!Unescape(raw, v)) {
      why = "bad escape in the value";
      return false;
    }
    values[key] = std::move(v);
  } else {
    why = "unknown kind of entry";
    return false;
  }
  return true;
}

}  // namespace

SettingsText ParseSettingsText(std::string_view text) {
  SettingsText out;
  int number = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t newline = text.find('\n', pos);
    const bool ended = newline != std::string_view::npos;
    std::string_view line = text.substr(pos, ended ? newline - pos : std::string_view::npos);
    pos = ended ? newline + 1 : text.size();
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on Windows
    if (number == 1) {
      if (line != kHeader) return out;  // not ours, or of another version: nothing is read
      out.knownHeader = true;
      continue;
    }
    if (line.empty()) continue;
    // Every entry is written with its line end, so one without was cut short: its value may be
    // the beginning of a longer one.
    if (!ended) {
      out.dropped.emplace_back(number, "cut short");
      break;
    }
    std::string why;
    if (!ReadEntry(line, out.values, why)) out.dropped.emplace_back(number, std::move(why));
  }
  return out;
}

std::string FormatSettingsText(const SettingsValues& values) {
  std::string out(kHeader);
  out += '\n';
  for (auto& [key, value] : values) {
    if (auto* i = std::get_if<int>(&value))
      out += Concat("i ", Escape(key), ' ', *i, '\n');
    else
      out += Concat("s ", Escape(key), ' ', Escape(std::get<std::string>(value)), '\n');
  }
  return out;
}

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
  pending_[key] = value;
  Save();
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_[key] = value;
  Save();
}

void SettingsStore::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  pending_[key] = std::nullopt;
  Save();
}

void SettingsStore::Change(const std::vector<std::pair<std::string, int>>& ints,
                           const std::vector<std::string>& deleted) {
  bool changed = false;
  for (const auto& [key, value] : ints) {
    values_[key] = value;
    pending_[key] = value;
    changed = true;
  }
  for (const std::string& key : deleted)
    if (values_.erase(key)) {
      pending_[key] = std::nullopt;
      changed = true;
    }
  if (changed) Save();
}

void SettingsStore::Load() {
  const FileContents first = ReadSmallFile(path_, kMaxFileBytes);
  switch (first.status) {
    case ReadStatus::Missing: return;  // a missing file starts empty
    case ReadStatus::NotAFile:
      // A directory (or device) given by mistake is neither read, set aside nor written over.
      memoryOnly_ = true;
      if (log_) log_->Error("Settings path ", path_, " is not a file; settings are kept in memory only");
      return;
    case ReadStatus::Unreadable:
      // Treating it as missing would replace it at the first write, and with it everything it holds.
      memoryOnly_ = true;
      if (log_)
        log_->Error("Settings file ", path_, " cannot be read (", std::strerror(first.error),
                    "); settings are kept in memory only");
      return;
    case ReadStatus::Ok: {
      SettingsText text = ParseSettingsText(first.data);
      if (!text.Damaged()) {
        values_ = std::move(text.values);
        return;
      }
      break;
    }
    case ReadStatus::TooLarge: break;
  }
  Repair(first);
}

void SettingsStore::Repair(const FileContents& first) {
  bool reached = false;
  std::string error;
  const bool ok = UpdateFile(
      path_, kMaxFileBytes,
      [&](const std::string& target, const FileContents& now, std::string*) -> std::optional<std::string> {
        reached = true;
        // Looked at again under the lock: another copy of the game may have mended it meanwhile.
        switch (now.status) {
          case ReadStatus::Missing: return std::nullopt;
          case ReadStatus::NotAFile:
          case ReadStatus::Unreadable:
            memoryOnly_ = true;
            if (log_) log_->Error("Settings file ", path_, " cannot be read; settings are kept in memory only");
            return std::nullopt;
          case ReadStatus::Ok: {
            SettingsText text = ParseSettingsText(now.data);
            if (!text.Damaged()) {
              values_ = std::move(text.values);
              return std::nullopt;
            }
            std::optional<SettingsValues> kept = SetAside(target, &text, true);
            values_ = kept ? std::move(*kept) : std::move(text.values);
            if (!kept) memoryOnly_ = true;
            // What still reads is written back at once, so the next start finds a sound file.
            if (!kept || values_.empty()) return std::nullopt;
            return FormatSettingsText(values_);
          }
          case ReadStatus::TooLarge:
            if (!SetAside(target, nullptr, true)) memoryOnly_ = true;
            return std::nullopt;
        }
        return std::nullopt;
      },
      &error);
  if (!reached) {
    // Not even the lock could be had (a read-only place): nothing can be kept aside, so nothing
    // is ever written over the damaged file in this run.
    memoryOnly_ = true;
    SettingsText text;
    if (first.status == ReadStatus::Ok) text = ParseSettingsText(first.data);
    values_ = text.values;
    LogSetAside(nullptr, path_ + ".corrupt", error, first.status == ReadStatus::TooLarge ? nullptr : &text, true);
    return;
  }
  if (!ok) {
    // Kept aside, but what still reads could not be written back: the next write brings it back.
    for (auto& [key, value] : values_) pending_[key] = value;
    if (log_) log_->Error("Settings could not be written to ", path_, ": ", error);
  }
}

std::optional<SettingsValues> SettingsStore::SetAside(const std::string& target, const SettingsText* text,
                                                      bool atStart) {
  std::string error;
  const std::optional<std::string> aside = KeepAside(target, ".corrupt", &error);
  LogSetAside(aside ? &*aside : nullptr, target + ".corrupt", error, text, atStart);
  if (!aside) return std::nullopt;
  return text ? text->values : SettingsValues{};
}

void SettingsStore::LogSetAside(const std::string* aside, const std::string& wanted, const std::string& error,
                                const SettingsText* text, bool atStart) const {
  if (!log_) return;
  const size_t kept = text ? text->values.size() : 0;
  const std::string what =
      text ? std::string(" is damaged") : Concat(" is too large (more than ", kMaxFileBytes, " bytes)");
  const std::string rest = kept == 0 && atStart ? std::string("starting with empty settings")
                                                : Concat("keeping the ", kept, " entries that read");
  if (aside)
    log_->Error("Settings file ", path_, what, "; kept aside as ", *aside, " and ", rest);
  else
    log_->Error("Settings file ", path_, what, " and could not be kept aside as ", wanted, " (", error, "); ",
                rest, " in memory only");
  if (!text) return;
  size_t named = 0;
  for (auto& [line, why] : text->dropped) {
    if (named++ == kDroppedLinesLogged) break;
    log_->Info("Settings file ", path_, " line ", line, " dropped: ", why);
  }
  if (text->dropped.size() > kDroppedLinesLogged)
    log_->Info("Settings file ", path_, ": ", text->dropped.size() - kDroppedLinesLogged, " more lines dropped");
}

void SettingsStore::Save() {
  if (path_.empty()) return;
  if (memoryOnly_) {
    lastWriteOk_ = false;
    return;
  }
  const bool stop = std::exchange(failBeforeRename_, false);
  SettingsValues merged;
  std::string error;
  const bool ok = UpdateFile(
      path_, kMaxFileBytes,
      [&](const std::string& target, const FileContents& now, std::string* why) -> std::optional<std::string> {
        // What is on disk now, with this run's changes over it: another copy's keys stay.
        switch (now.status) {
          case ReadStatus::Missing: break;
          case ReadStatus::NotAFile: *why = "something that is not a file is in the way"; return std::nullopt;
          case ReadStatus::Unreadable:
            *why = Concat("the file there cannot be read (", std::strerror(now.error), ")");
            return std::nullopt;
          case ReadStatus::Ok: {
            SettingsText text = ParseSettingsText(now.data);
            if (!text.Damaged()) {
              merged = std::move(text.values);
              break;
            }
            std::optional<SettingsValues> kept = SetAside(target, &text, false);
            if (!kept) {
              *why = "the damaged file there could not be kept aside";
              return std::nullopt;
            }
            merged = std::move(*kept);
            break;
          }
          case ReadStatus::TooLarge:
            if (!SetAside(target, nullptr, false)) {
              *why = "the file there is too large and could not be kept aside";
              return std::nullopt;
            }
            break;
        }
        for (auto& [key, value] : pending_) {
          if (value)
            merged[key] = *value;
          else
            merged.erase(key);
        }
        return FormatSettingsText(merged);
      },
      &error, stop);
  lastWriteOk_ = ok;
  if (ok) {
    values_ = std::move(merged);
    pending_.clear();
    return;
  }
  if (stop && error.empty()) return;  // the test hook: as if the process died before the rename
  if (log_) log_->Error("Settings could not be written to ", path_, ": ", error);
}

}  // namespace tav
