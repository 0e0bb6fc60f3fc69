// Persistent key-value settings (integers and strings) in one small text file.
// Every change is written at once and atomically (temporary file, flush, rename), so a crash leaves
// either the old or the new file. A missing file starts empty; a damaged one is kept aside as
// "<file>.corrupt", one error line is logged and the store starts empty.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "platform/Log.h"

namespace tav {

class SettingsStore {
 public:
  // An empty path keeps the settings in memory only (tests, simulator).
  explicit SettingsStore(std::string path = {}, Log* log = nullptr);

  bool HasKey(const std::string& key) const { return values_.count(key) != 0; }
  int GetInt(const std::string& key, int fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = {}) const;
  void SetInt(const std::string& key, int value);
  void SetString(const std::string& key, const std::string& value);
  void DeleteKey(const std::string& key);

  const std::string& Path() const { return path_; }
  // False when the last write could not be completed; the previous file then stays as it was.
  bool LastWriteOk() const { return lastWriteOk_; }

  // Where the settings live by default: $TAVOLANI_SETTINGS, else $XDG_CONFIG_HOME/tavolani/settings,
  // else ~/.config/tavolani/settings.
  static std::string DefaultPath();

  // Test hook: a write stops after the temporary file is written, before the rename.
  void FailNextWriteBeforeRename() { failBeforeRename_ = true; }

 private:
  void Load();
  void Save();

  std::string path_;
  Log* log_;
  std::map<std::string, std::variant<int, std::string>> values_;
  bool lastWriteOk_ = true;
  bool failBeforeRename_ = false;
  bool unusable_ = false;  // the path names something that is not a file
};

}  // namespace tav
