// Fuzz target: the saved match as the game reads it. Any bytes as the file's text, read as they are
// and once more with their last line's check value made right (so that the reader's later checks
// are reached too): a save that reads is written back byte for byte and holds a state the rules can
// play on (a few turns on the core, every step consistent); one that does not read is refused with a
// reason. Then the file beside the settings as the game opens it: a save that reads is kept, and
// anything else is kept aside whole with one error line.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "core/Check.h"
#include "core/Driver.h"
#include "core/SavedMatch.h"
#include "platform/Log.h"
#include "shell/MatchSaveFile.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() { return fuzz::ScratchFolder("tav-fuzz-match"); }

// The text with its last line's check value recomputed, when it has one.
std::string Sealed(const std::string& text) {
  const size_t at = text.rfind("check ");
  if (at == std::string::npos || (at != 0 && text[at - 1] != '\n')) return text;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(core::SaveChecksum(text.substr(0, at))));
  return text.substr(0, at) + "check " + hex + "\n";
}

struct Dice {
  core::Random random{42};
  int Die() { return random.Range(1, 7); }
};
struct Person {
  int ChooseToken(int) { return 0; }
  int ChooseDie() { return 1; }
};

void CheckOne(const std::string& text) {
  core::SavedMatch save;
  save.names[0] = "\x01untouched";
  const core::SaveReadResult r = core::ReadSavedMatch(text, save);
  if (r.status != core::SaveRead::Ok) {
    TAV_FUZZ_CHECK(!r.why.empty());
    TAV_FUZZ_CHECK(save.names[0] == "\x01untouched");  // nothing of a refused save is handed out
    return;
  }
  TAV_FUZZ_CHECK(core::CheckSavedMatch(save).empty());
  TAV_FUZZ_CHECK(core::WriteSavedMatch(save) == text);
  // The rules play on from the saved turn: a few turns, every step consistent.
  core::Match m = save.match;
  core::Events ev;
  Dice dice;
  Person person;
  int turns = 0;
  const auto sink = [](const core::Match& now, const core::Events&) {
    TAV_FUZZ_CHECK(core::CheckMatch(now).empty());
    return true;
  };
  const core::Next next = m.sides[m.TURN_INDEX].cpu ? core::Next::ComputerRoll : core::Next::PersonRoll;
  const core::Outcome o =
      core::PlayFrom(m, ev, next, dice, person, sink, [&](const core::Match&) { return ++turns > 12; }, 20000);
  TAV_FUZZ_CHECK(o != core::Outcome::TooLong);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckOne(text);
  const std::string sealed = Sealed(text);
  if (sealed != text) CheckOne(sealed);

  // The file as the game opens it.
  const fs::path file = Folder() / "settings.match";
  std::error_code ec;
  for (auto& e : fs::directory_iterator(Folder(), ec)) fs::remove_all(e.path(), ec);
  std::ofstream(file, std::ios::binary) << sealed;
  core::SavedMatch expected;
  const bool reads = core::ReadSavedMatch(sealed, expected).status == core::SaveRead::Ok;
  tav::CaptureSink sink;
  tav::Log log;
  log.SetSink(&sink);
  MatchSaveFile saved(file.string(), &log);
  const std::optional<core::SavedMatch> found = saved.Load();
  TAV_FUZZ_CHECK(saved.Usable());
  TAV_FUZZ_CHECK(found.has_value() == reads);
  if (reads) {
    TAV_FUZZ_CHECK(*found == expected);
    TAV_FUZZ_CHECK(sink.Lines().empty());
    TAV_FUZZ_CHECK(fuzz::ReadFile(file) == sealed);
  } else {
    TAV_FUZZ_CHECK(sink.Lines().size() == 1 && sink.Lines()[0].level == tav::LogLevel::Error);
    TAV_FUZZ_CHECK(!fs::exists(file));
    TAV_FUZZ_CHECK(fuzz::ReadFile(file.string() + ".corrupt") == sealed);
  }
  return 0;
}
