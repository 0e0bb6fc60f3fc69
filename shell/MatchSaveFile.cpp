// The saved match's file; see MatchSaveFile.h.
#include "shell/MatchSaveFile.h"

#include <cstring>
#include <filesystem>

#include "platform/FileIo.h"

namespace {
// Keeps a single match on disk, with reading, writing and removal each done inside a
// tav::UpdateFile callback. The callback sees what lies at the path and returns the new text, or
// nullopt when there is nothing to write. Load comes first: it moves unusable content aside, or
// clears usable_ when it cannot, and from then on Write and Remove do nothing. Write itself does
// not look at what it replaces.
const char* ReadWhy(core::SaveRead status) {
  switch (status) {
    case core::SaveRead::NotASave: return " is not a saved match";
    case core::SaveRead::NewerVersion: return " was written by a newer version of the game";
    default: return " is damaged";
  }
}
}  // namespace

// "prefs" gives "prefs.match"; an empty path stays empty, which makes Usable() false.
std::string MatchSaveFile::PathBeside(const std::string& settingsPath) {
  return settingsPath.empty() ? std::string() : settingsPath + ".match";
}

std::optional<core::SavedMatch> MatchSaveFile::Load() {
  if (!Usable()) return std::nullopt;
  // Most starts find nothing there; only a file that is there is looked at under the lock.
  std::error_code ec;
  // symlink_status does not follow links, so a link whose target is gone still counts as present
  // and is examined below.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return std::nullopt;

  std::optional<core::SavedMatch> found;
  // Tells whether the callback ran at all; if not, the switch judged nothing and the file's state
  // is unknown.
  bool reached = false;
  std::string error;
  // One error line: what was there and where it went.
  auto keepAside = [&](const std::string& target, const std::string& what) {
    std::string why;
    // After a successful move usable_ stays true, so this run can still save at the freed path.
    if (const std::optional<std::string> aside = tav::KeepAside(target, ".corrupt", &why)) {
      if (log_) log_->Error("Saved match ", path_, what, "; kept aside as ", *aside, " and not resumed");
      return;
    }
    usable_ = false;  // writing over it would lose it
    if (log_)
      log_->Error("Saved match ", path_, what, " and could not be kept aside (", why,
                  "); no match is saved in this run");
  };
  tav::UpdateFile(
      path_, core::kSavedMatchMaxBytes,
      [&](const std::string& target, const tav::FileContents& now, std::string*) -> std::optional<std::string> {
        reached = true;
        switch (now.status) {
          // The file can vanish between the check above and the lock; that counts as no save, not
          // as an error.
          case tav::ReadStatus::Missing: break;
          case tav::ReadStatus::NotAFile:
            usable_ = false;
            if (log_) log_->Error("Saved match ", path_, " is not a file; no match is saved in this run");
            break;
          case tav::ReadStatus::Unreadable:
            keepAside(target, tav::Concat(" cannot be read (", std::strerror(now.error), ")"));
            break;
          case tav::ReadStatus::TooLarge:
            keepAside(target, tav::Concat(" is larger than any save (more than ", core::kSavedMatchMaxBytes, " bytes)"));
            break;
          case tav::ReadStatus::Ok: {
            core::SavedMatch save;
            const core::SaveReadResult r = core::ReadSavedMatch(now.data, save);
            // Only a complete read reaches found; anything else leaves it empty and moves the file
            // aside.
            if (r.status == core::SaveRead::Ok)
              found = std::move(save);
            else
              keepAside(target, tav::Concat(ReadWhy(r.status), " (", r.why, ")"));
            break;
          }
        }
        return std::nullopt;
      },
      &error);
  if (!reached) {
    usable_ = false;
    if (log_) log_->Error("Saved match ", path_, " cannot be looked at (", error, "); no match is saved in this run");
  }
  return found;
}

bool MatchSaveFile::Write(const core::SavedMatch& save) {
  if (!Usable()) return false;
  const std::string text = core::WriteSavedMatch(save);
  std::string error;
  // The current contents are ignored, so this relies on Load having set aside anything worth
  // keeping.
  const bool ok = tav::UpdateFile(
      path_, core::kSavedMatchMaxBytes,
      [&](const std::string&, const tav::FileContents&, std::string*) -> std::optional<std::string> { return text; },
      &error);
  // A later success does not clear the flag; repeated failures show only in the return value.
  if (!ok && !writeFailureLogged_) {
    writeFailureLogged_ = true;  // it is tried again at every turn; once is enough to say so
    if (log_) log_->Error("The match could not be saved to ", path_, ": ", error);
  }
  return ok;
}

void MatchSaveFile::Remove() {
  if (!Usable()) return;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path_, ec))) return;
  std::string error;
  tav::UpdateFile(
      path_, core::kSavedMatchMaxBytes,
      [&](const std::string& target, const tav::FileContents& now, std::string*) -> std::optional<std::string> {
        // Unreadable and oversized files are removed too. A non-file is left alone, since
        // filesystem::remove would also delete an empty directory.
        if (now.status != tav::ReadStatus::Missing && now.status != tav::ReadStatus::NotAFile) {
          std::error_code rec;
          // The error_code overload keeps a failed removal from throwing out of the callback.
          std::filesystem::remove(target, rec);
        }
        return std::nullopt;
      },
      &error);
}
