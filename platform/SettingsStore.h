// Persistent key-value settings (integers and strings) in one small text file.
// Every change is written at once and atomically (a new temporary file, flush, rename), so a crash
// leaves either the old or the new file. Writers take a lock beside the file and merge their own
// changes into what is on disk at that moment, so two copies of the game keep each other's keys.
// A settings file that is a link is written where the link points. A missing file starts empty. A
// damaged file is kept aside whole ("<file>.corrupt", then ".corrupt.1", ...), every entry that
// still reads is kept and the dropped lines are logged. A file that cannot be read, or damaged
// one that cannot be kept aside, is left alone: the settings then live in memory for that run.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/FileIo.h"
#include "platform/Log.h"

namespace tav {

using SettingsValues = std::map<std::string, std::variant<int, std::string>>;

// What a settings file's text holds: the entries that read, and the lines that did not.
struct SettingsText {
  bool knownHeader = false;  // false: not a settings file of this version, nothing was read
  SettingsValues values;
  std::vector<std::pair<int, std::string>> dropped;  // line number (the header is line 1), why
  bool Damaged() const { return !knownHeader || !dropped.empty(); }
};
SettingsText ParseSettingsText(std::string_view text);
std::string FormatSettingsText(const SettingsValues& values);

class SettingsStore {
 public:
  // Larger files are kept aside unread.
  static constexpr size_t kMaxFileBytes = 1 << 20;

  // An empty path keeps the settings in memory only (tests, simulator).
  explicit SettingsStore(std::string path = {}, Log* log = nullptr);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);
  // Several changes in one write: integers set, then keys deleted.
  void Change(const std::vector<std::pair<std::string, int>>& ints, const std::vector<std::string>& deleted = {});

  const std::string& Path() const { return path_; }
  // False when the last write could not be completed; the previous file then stays as it was.
  bool LastWriteOk() const { return lastWriteOk_; }
  // True when this run never writes the file (it cannot be read, is no file, or is damaged and
  // could not be kept aside).
  bool MemoryOnly() const { return memoryOnly_; }

  // Where the settings live by default: $TAVOLANI_SETTINGS, else $XDG_CONFIG_HOME/tavolani/settings,
  // else ~/.config/tavolani/settings.
  static std::string DefaultPath();

  // Test hook: a write stops after the temporary file is written, before the rename.
  void FailNextWriteBeforeRename() { failBeforeRename_ = true; }

 private:
  void Load();
  void Save();
  // Sets a damaged (or too large) file aside under the lock and writes back what still reads;
  // first is what the unlocked look found.
  void Repair(const FileContents& first);
  // Keeps the damaged file at target aside and logs it; the entries that read, or nullopt when
  // it could not be kept aside.
  // text is null for a file too large to read.
  std::optional<SettingsValues> SetAside(const std::string& target, const SettingsText* text, bool atStart);
  void LogSetAside(const std::string* aside, const std::string& wanted, const std::string& error,
                   const SettingsText* text, bool atStart) const;

  std::string path_;
  Log* log_;
  SettingsValues values_;
  // Changes of this run not yet on disk: a value, or nullopt for a deleted key.
  std::map<std::string, std::optional<std::variant<int, std::string>>> pending_;
  bool lastWriteOk_ = true;
  bool failBeforeRename_ = false;
  bool memoryOnly_ = false;
};

}  // namespace tav
