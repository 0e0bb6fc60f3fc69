// Fuzz target: the settings file as the game reads it. Any bytes as the file's text; the reader on
// its own (what reads, written out, reads back the same and sound), then the store opening a real
// file with those bytes (a sound file is read as it is; a damaged one is kept aside whole, one
// error line says so, and what read is written back so that the next start reads it without a
// word), then a change written over it.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzCheck.h"
#include "FuzzFiles.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() { return fuzz::ScratchFolder("tav-fuzz-settings"); }

void CheckHolds(const tav::SettingsStore& store, const tav::SettingsValues& values) {
  for (auto& [key, value] : values) {
    TAV_FUZZ_CHECK(store.HasKey(key));
    if (auto* i = std::get_if<int>(&value))
      TAV_FUZZ_CHECK(store.GetInt(key, *i == 0 ? 1 : 0) == *i);
    else
      TAV_FUZZ_CHECK(store.GetString(key, "\x01") == std::get<std::string>(value));
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const tav::SettingsText parsed = tav::ParseSettingsText(text);

  TAV_FUZZ_CHECK(parsed.knownHeader || (parsed.values.empty() && parsed.dropped.empty()));
  int previous = 1;
  for (auto& [line, why] : parsed.dropped) {
    TAV_FUZZ_CHECK(line > previous);  // each line once, in order, never the header
    TAV_FUZZ_CHECK(!why.empty());
    previous = line;
  }
  const std::string written = tav::FormatSettingsText(parsed.values);
  const tav::SettingsText reread = tav::ParseSettingsText(written);
  TAV_FUZZ_CHECK(!reread.Damaged());
  TAV_FUZZ_CHECK(reread.values == parsed.values);
  TAV_FUZZ_CHECK(tav::FormatSettingsText(reread.values) == written);

  const fs::path file = Folder() / "settings";
  std::error_code ec;
  for (auto& e : fs::directory_iterator(Folder(), ec)) fs::remove_all(e.path(), ec);
  std::ofstream(file, std::ios::binary) << text;
  tav::CaptureSink sink;
  tav::Log log;
  log.SetSink(&sink);
  {
    tav::SettingsStore store(file.string(), &log);
    CheckHolds(store, parsed.values);
    TAV_FUZZ_CHECK(!store.MemoryOnly());
    int errors = 0;
    for (auto& l : sink.Lines()) errors += l.level == tav::LogLevel::Error ? 1 : 0;
    if (!parsed.Damaged()) {
      TAV_FUZZ_CHECK(sink.Lines().empty());
      TAV_FUZZ_CHECK(fuzz::ReadFile(file) == text);
      TAV_FUZZ_CHECK(!fs::exists(file.string() + ".corrupt"));
    } else {
      TAV_FUZZ_CHECK(errors == 1);
      TAV_FUZZ_CHECK(fuzz::ReadFile(file.string() + ".corrupt") == text);
      TAV_FUZZ_CHECK(parsed.values.empty() ? !fs::exists(file) : fuzz::ReadFile(file) == written);
    }
  }
  sink.Clear();
  tav::SettingsStore again(file.string(), &log);
  TAV_FUZZ_CHECK(sink.Lines().empty());
  CheckHolds(again, parsed.values);
  // A change merges into the file and keeps everything else; any bytes make a value.
  tav::SettingsValues changed = parsed.values;
  const std::string key = text.substr(0, 8), value = text.substr(text.size() / 2);
  changed[key] = value;
  again.SetString(key, value);
  TAV_FUZZ_CHECK(again.LastWriteOk());
  TAV_FUZZ_CHECK(fuzz::ReadFile(file) == tav::FormatSettingsText(changed));
  tav::SettingsStore third(file.string(), &log);
  TAV_FUZZ_CHECK(sink.Lines().empty());
  CheckHolds(third, changed);
  return 0;
}
