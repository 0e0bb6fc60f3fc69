// The file of the saved match, beside the settings file ("<settings>.match"): read with a size
// limit, replaced atomically under the same kind of lock as the settings, removed under it. What
// lies there and is not a save this game can resume (damaged, cut short, of a newer version,
// unreadable) is kept aside whole ("<file>.corrupt", then ".corrupt.1", ...) with one error line,
// and nothing of it is used.
#pragma once
#include <optional>
#include <string>

#include "core/SavedMatch.h"
#include "platform/Log.h"

class MatchSaveFile {
 public:
  // An empty settings path (settings in memory) means no file: nothing is saved.
  static std::string PathBeside(const std::string& settingsPath);

  MatchSaveFile(std::string path, tav::Log* log) : path_(std::move(path)), log_(log) {}

  const std::string& Path() const { return path_; }
  // False when there is no file to write, or one in the way could not be judged or kept aside.
  bool Usable() const { return !path_.empty() && usable_; }

  // The save found there, when it is one that can be resumed.
  std::optional<core::SavedMatch> Load();
  // True when the save is on disk. A failure says so in one error line per run.
  bool Write(const core::SavedMatch& save);
  void Remove();

 private:
  std::string path_;
  tav::Log* log_;
  bool usable_ = true;
  bool writeFailureLogged_ = false;
};
