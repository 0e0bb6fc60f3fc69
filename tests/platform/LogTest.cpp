// Where a run's log lines go: every line to the log file, only the errors a person can act on to
// the terminal (every line with verbose), and a log file that stays bounded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/Log.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary, so sizes and positions in the result match the bytes on disk. A
// file that cannot be opened gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each test gets its own new folder, removed with all it holds afterwards, so no log lines pass
// from one test to another.
class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place with the name it picked.
    char name[] = "/tmp/tavolani-log-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// One line of each kind: plain information, an error for the person at the terminal, and a quiet
// error, which the file marks as [error] but the terminal hears only when verbose.
void WriteEachKind(Log& log) {
  log.Info("TURN CHEANG");
  log.Error("Settings file is damaged");
  log.QuietError("Interstitial ad is not ready yet.");
}

}  // namespace

TEST_F(LogFile, EveryLineToTheFileOnlyWhatAPersonCanMendToTheTerminal) {
  const fs::path path = dir / "state" / "tavolani" / "tavolani.log";  // folders made as needed
  CaptureSink terminal;
  {
    RunLog run(path.string(), /*verbose=*/false, &terminal);
    ASSERT_EQ(run.FileError(), "");
    Log log;
    // Both sinks come from the run, so the log is declared after it and is destroyed first.
    log.SetSink(run.Sink());
    log.SetUserSink(run.UserSink());
    WriteEachKind(log);
  }
  EXPECT_EQ(terminal.Texts(), std::vector<std::string>{"Settings file is damaged"});
  const std::string text = Slurp(path);
  // Searching for the three lines as one string checks their order and that nothing stands between
  // them.
  EXPECT_NE(text.find("[info] TURN CHEANG\n[error] Settings file is damaged\n"
                      "[error] Interstitial ad is not ready yet.\n"),
            std::string::npos)
      << text;

  // Verbose: the terminal hears every line, once, and the file still gets them after the first run's.
  terminal.Clear();
  {
    RunLog run(path.string(), /*verbose=*/true, &terminal);
    Log log;
    log.SetSink(run.Sink());
    log.SetUserSink(run.UserSink());
    WriteEachKind(log);
  }
  // Comparing the whole list also catches a line that arrives twice.
  EXPECT_EQ(terminal.Texts(), (std::vector<std::string>{"TURN CHEANG", "Settings file is damaged",
                                                        "Interstitial ad is not ready yet."}));
  EXPECT_EQ(terminal.Lines()[2].level, LogLevel::Error);
  const std::string both = Slurp(path);
  // rfind from position 0 can match only at the start, so this asks whether the second run kept
  // the first run's text and added after it.
  EXPECT_EQ(both.rfind(text, 0), 0u);
  EXPECT_NE(both.find("[error] Interstitial ad is not ready yet.\n", text.size()), std::string::npos);
}

TEST_F(LogFile, AFileThatCannotBeWrittenLeavesTheTerminalErrors) {
  // A plain file stands where the log's folder would have to be, so the path cannot be opened.
  std::ofstream(dir / "plain") << "a file, not a folder";
  CaptureSink terminal;
  RunLog run((dir / "plain" / "tavolani.log").string(), false, &terminal);
  EXPECT_NE(run.FileError(), "");
  Log log;
  log.SetSink(run.Sink());
  log.SetUserSink(run.UserSink());
  WriteEachKind(log);
  EXPECT_EQ(terminal.Texts(), std::vector<std::string>{"Settings file is damaged"});
}

TEST_F(LogFile, StaysBoundedByMovingTheOldLinesAside) {
  const fs::path path = dir / "tavolani.log";
  const size_t cap = 2000;
  {
    FileSink file;
    ASSERT_TRUE(file.Open(path.string(), cap));
    // About 16000 bytes in all against a bound of 2000, so lines are moved aside several times and
    // the earliest drop out of both files.
    for (int i = 0; i < 500; ++i) file.Write(LogLevel::Info, "line " + std::to_string(i) + " of a long match");
  }
  const fs::path older = dir / "tavolani.log.1";
  ASSERT_TRUE(fs::exists(older));
  EXPECT_LE(fs::file_size(path), cap);
  EXPECT_LE(fs::file_size(older), cap);
  EXPECT_NE(Slurp(path).find("[info] line 499 of a long match\n"), std::string::npos);
  EXPECT_EQ(Slurp(path).find("line 0 of"), std::string::npos);
  EXPECT_EQ(Slurp(older).find("line 0 of"), std::string::npos);  // gone for good

  // A file already past the bound is moved aside when a run opens it.
  std::ofstream(path, std::ios::app) << std::string(3000, 'x') << "\n";
  FileSink again;
  ASSERT_TRUE(again.Open(path.string(), cap));
  again.Write(LogLevel::Info, "next run");
  EXPECT_LT(fs::file_size(path), 100u);
  // Over 3000 bytes means the oversized file was moved whole and took the place of the earlier
  // one, which held at most 2000.
  EXPECT_GT(fs::file_size(older), 3000u);
}

TEST(LogFilePlace, StateFolderOfTheUser) {
  // Copies the value, since a later setenv may invalidate getenv's pointer, and keeps unset apart
  // from empty.
  auto get = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto oldXdg = get("XDG_STATE_HOME"), oldHome = get("HOME");
  ::setenv("HOME", "/home/player", 1);
  ::setenv("XDG_STATE_HOME", "/var/state/player", 1);
  EXPECT_EQ(FileSink::DefaultPath(), "/var/state/player/tavolani/tavolani.log");
  ::setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored
  EXPECT_EQ(FileSink::DefaultPath(), "/home/player/.local/state/tavolani/tavolani.log");
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(FileSink::DefaultPath(), "/home/player/.local/state/tavolani/tavolani.log");
  // The environment belongs to the whole process, so later tests would see these changes. A
  // variable that was unset is unset again, not left empty.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  restore("XDG_STATE_HOME", oldXdg);
  restore("HOME", oldHome);
}
