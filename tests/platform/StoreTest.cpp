// The settings store on disk (round trip across a restart, damaged, missing, unreadable and too
// large files, links, interrupted writes, two writers at once), the log and its number format, and
// the seeded random source.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

// Gives each store test a temporary folder of its own and a log that is captured, then judges the
// store from outside: by what a second store reads back, by the bytes and names on disk, and by
// the lines logged. Opening a store is already a step under test, since the constructor reads the
// file, sets a damaged one aside and writes back what it could keep. Tests that need a weaker user
// or a writer that dies fork child processes, which share the disk with the parent but not its
// memory. The tests of the default path, the log and the random source at the end do without the
// fixture.
struct StoreFixture : ::testing::Test {
  fs::path dir;
  std::string file;
  CaptureSink sink;
  Log log;

  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tav-settings-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so the template must be a string
    // that can be modified, and dir can be taken from it only afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    // The subfolder is not made here, so in a test that does not call Write or make it, the store
    // has to create the folder itself on its first write.
    file = (dir / "tavolani" / "settings").string();
    log.SetSink(&sink);
  }
  void TearDown() override { fs::remove_all(dir); }

  // A file that is missing or cannot be opened reads as empty text, not as a failure. The link
  // test relies on this when it looks into a target that does not exist yet.
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Replaces the whole content. The stream is a temporary, closed at the end of the statement, so
  // the bytes are in the file before a test opens a store on it.
  void Write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  // A set, because a folder is listed in no fixed order. Comparing it whole also catches a
  // leftover temporary, lock or copy that a test did not expect.
  static std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
  int Errors() const {
    int n = 0;
    for (auto& l : sink.Lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }
};

}  // namespace

TEST_F(StoreFixture, ValuesSurviveARestart) {
  struct Str {
    std::string key, value;
  };
  // Texts that would break a format of one entry per line with fields parted by spaces: spaces,
  // tabs, line ends, an empty key and an empty value. The "escapes" value holds a real backslash
  // followed by s, which must come back as those two characters and not as the space that \s
  // stands for in the file.
  const Str strings[] = {
      {"OnlineGameUrl", "https://example.test/play?room=a b&x=1"},
      {"spaces and\ttabs", "line one\nline two\r\n"},
      {"escapes", "back\\slash \\s not an escape"},
      {"other white space", "a\vb\fc"},
      {"empty value", ""},
      {"", "the empty key"},
      {"unicode", "Zoë 😀"},
  };
  {
    // The block ends this store before the next one opens, so what is read below comes from the
    // file and not from a store still in use.
    SettingsStore store(file, &log);
    EXPECT_FALSE(store.HasKey("Music"));
    store.SetInt("Music", 0);
    store.SetInt("Vibrate", 1);
    store.SetInt("min", INT_MIN);
    store.SetInt("max", INT_MAX);
    store.SetInt("gone", 5);
    store.DeleteKey("gone");
    for (auto& s : strings) store.SetString(s.key, s.value);
    EXPECT_TRUE(store.LastWriteOk());
  }
  SettingsStore again(file, &log);
  EXPECT_EQ(again.GetInt("Music", 1), 0);
  EXPECT_EQ(again.GetInt("Vibrate"), 1);
  EXPECT_EQ(again.GetInt("min"), INT_MIN);
  EXPECT_EQ(again.GetInt("max"), INT_MAX);
  EXPECT_FALSE(again.HasKey("gone"));
  EXPECT_EQ(again.GetInt("absent", 1), 1);  // "Music" absent counts as on
  for (auto& s : strings) {
    EXPECT_TRUE(again.HasKey(s.key)) << "'" << s.key << "'";
    EXPECT_EQ(again.GetString(s.key, "fallback"), s.value) << "'" << s.key << "'";
  }
  EXPECT_EQ(again.GetString("Music", "text"), "text");  // a number is not a string
  EXPECT_TRUE(sink.Lines().empty());
  EXPECT_FALSE(fs::exists(file + ".corrupt"));
}

TEST_F(StoreFixture, MissingFileStartsEmptyWithoutAWord) {
  SettingsStore store(file, &log);
  EXPECT_FALSE(store.HasKey("Music"));
  EXPECT_FALSE(fs::exists(file));  // nothing written until something is set
  EXPECT_TRUE(sink.Lines().empty());
  store.SetInt("Vibrate", 0);
  EXPECT_TRUE(fs::exists(file));
  // The fallback 7 differs from the stored 0, so a 0 here can only have been read from the file.
  EXPECT_EQ(SettingsStore(file).GetInt("Vibrate", 7), 0);
}

// Each damaged file keeps the entries that read, is kept aside whole, names its dropped lines in
// the log, and is written back sound, so the next start reads it without a word.
TEST_F(StoreFixture, DamagedFilesKeepEveryEntryThatReads) {
  const std::string H = "tavolani-settings 1\n";
  struct Case {
    const char* what;
    std::string content;
    SettingsValues kept;
    std::vector<int> dropped;  // line numbers, the header being line 1
    bool damaged = true;
  };
  const Case cases[] = {
      {"not a settings file", "not a settings file\ni Music 0\n", {}, {}},
      {"empty", "", {}, {}},
      {"another version", "tavolani-settings 2\ni Music 1\n", {}, {}},
      {"header cut short", "tavolani-sett", {}, {}},
      {"integer overflow", H + "i Music 0\ni Big 99999999999\ns Url https://x.test\n",
       {{"Music", 0}, {"Url", "https://x.test"}}, {3}},
      {"no value, not a number", H + "i Music\ni Vibrate one\ni Ok 1\n", {{"Ok", 1}}, {2, 3}},
      {"integer limits", H + "i a +5\ni b -2147483648\ni c 2147483648\ni d 2147483647\n",
       {{"a", 5}, {"b", INT_MIN}, {"d", INT_MAX}}, {4}},
      {"control byte", H + "i Music 0\ns Url a\x01" "b\ni Vibrate 1\n", {{"Music", 0}, {"Vibrate", 1}}, {3}},
      {"NUL in a key", H + std::string("i Mu\0sic 1\n", 11) + "i Vibrate 0\n", {{"Vibrate", 0}}, {2}},
      {"zero-filled block", H + "i Music 0\n" + std::string(16, '\0') + "\ns Url u\n",
       {{"Music", 0}, {"Url", "u"}}, {3}},
      {"extra field, unknown kind, bad escape", H + "s Url two words\nx Music 1\ns Bad\\q 1\ni Vibrate 0\n",
       {{"Vibrate", 0}}, {2, 3, 4}},
      {"nothing reads", H + "i Music x\n", {}, {2}},
      {"Windows line ends", "tavolani-settings 1\r\ni Music 0\r\ns Url https://x.test/a\\sb\r\n",
       {{"Music", 0}, {"Url", "https://x.test/a b"}}, {}, false},
      {"Windows line ends and a bad line", "tavolani-settings 1\r\ni Music 0\r\ni Big 99999999999\r\n",
       {{"Music", 0}}, {3}},
      {"cut short", H + "i Music 0\ni Vibrate 1", {{"Music", 0}}, {3}},
      {"cut short in an escape", H + "i Music 0\ns Url https://a\\x4", {{"Music", 0}}, {3}},
      {"only the header, no line end", "tavolani-settings 1", {}, {}, false},
      {"empty lines", H + "\ni Music 0\n\n", {{"Music", 0}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the copy kept by the row before. With a .corrupt still there, this row's copy would
    // get a numbered name and the checks below would look at the wrong file.
    fs::remove_all(fs::path(file).parent_path());
    sink.Clear();
    Write(file, c.content);
    SettingsStore store(file, &log);
    // The fallbacks -7 and "absent" are values that no row keeps, so an entry that was lost cannot
    // pass by luck.
    for (auto& [key, value] : c.kept) {
      if (auto* i = std::get_if<int>(&value))
        EXPECT_EQ(store.GetInt(key, -7), *i) << key;
      else
        EXPECT_EQ(store.GetString(key, "absent"), std::get<std::string>(value)) << key;
    }
    // Keys that one row or another drops. In a row that does not keep them they must be gone
    // altogether, not present with a default or half-read value.
    for (const char* absent : {"Music", "Vibrate", "Url", "Big", "c"})
      if (!c.kept.count(absent)) {
        EXPECT_FALSE(store.HasKey(absent)) << absent;
      }
    EXPECT_FALSE(store.MemoryOnly());
    if (!c.damaged) {
      EXPECT_TRUE(sink.Lines().empty());
      EXPECT_FALSE(fs::exists(file + ".corrupt"));
      EXPECT_EQ(Read(file), c.content);  // read as it is, not rewritten
      continue;
    }
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Read(file + ".corrupt"), c.content);  // nothing of it is lost
    const std::string prefix = "Settings file " + file;
    if (c.kept.empty()) {
      EXPECT_TRUE(sink.Contains(prefix + " is damaged; kept aside as " + file + ".corrupt and starting with empty settings"));
      // With nothing to write back, moving the file aside leaves its name free until a value is
      // set.
      EXPECT_FALSE(fs::exists(file));
    } else {
      EXPECT_TRUE(sink.Contains(prefix + " is damaged; kept aside as " + file + ".corrupt and keeping the " +
                                std::to_string(c.kept.size()) + " entries that read"));
      EXPECT_EQ(Read(file), FormatSettingsText(c.kept));  // what read is written back at once
    }
    // The count is checked besides the line numbers, since the loop below would not notice a sound
    // line reported as dropped.
    int droppedLines = 0;
    for (auto& l : sink.Texts()) droppedLines += l.find(" dropped: ") != std::string::npos ? 1 : 0;
    EXPECT_EQ(droppedLines, static_cast<int>(c.dropped.size()));
    for (int line : c.dropped)
      EXPECT_TRUE(sink.AnyStartsWith(prefix + " line " + std::to_string(line) + " dropped: ")) << line;

    sink.Clear();
    SettingsStore again(file, &log);
    EXPECT_TRUE(sink.Lines().empty());  // sound now
    // Writes once more after the repair. Where nothing was kept this creates the file anew, and in
    // each damaged row the copy set aside must come through unchanged.
    again.SetInt("Vibrate", 0);
    EXPECT_TRUE(again.LastWriteOk());
    EXPECT_EQ(SettingsStore(file).GetInt("Vibrate", 1), 0);
    EXPECT_EQ(Read(file + ".corrupt"), c.content);
  }
}

TEST_F(StoreFixture, ALaterDamagedFileNeverReplacesAnOlderKeptCopy) {
  const std::string first = "garbage one\n", second = "tavolani-settings 1\ni Music\ni Vibrate 0\n",
                    third = "garbage three\n";
  Write(file, first);
  // Constructing the store is the whole step, as the damaged file is set aside there. The
  // temporary needs its second argument: SettingsStore(file); alone would declare a new variable
  // named file.
  SettingsStore(file, &log);
  Write(file, second);
  SettingsStore(file, &log);
  // The names tried are .corrupt, .corrupt.1, .corrupt.2 and so on. A folder on the third must be
  // passed over like a file, which sends the third copy to .corrupt.3.
  fs::create_directories(file + ".corrupt.2/occupied");  // something else in the way of a name
  Write(file, third);
  SettingsStore(file, &log);
  EXPECT_EQ(Read(file + ".corrupt"), first);
  EXPECT_EQ(Read(file + ".corrupt.1"), second);
  EXPECT_TRUE(fs::is_directory(file + ".corrupt.2/occupied"));
  EXPECT_EQ(Read(file + ".corrupt.3"), third);
  EXPECT_EQ(Errors(), 3);
  EXPECT_TRUE(sink.AnyStartsWith("Settings file " + file + " is damaged; kept aside as " + file + ".corrupt.3 "));
}

// A file past the limit is never read: not even a sparse one of many gigabytes, which a whole read
// would never finish.
TEST_F(StoreFixture, AFileLargerThanTheLimitIsKeptAsideUnread) {
  const size_t limit = SettingsStore::kMaxFileBytes;
  struct Case {
    const char* what;
    uint64_t size;
    bool read;
  };
  // The first two rows pin the limit as inclusive. The shift is done in uint64_t because 64 << 30
  // does not fit in a 32-bit int.
  const Case cases[] = {{"at the limit", limit, true}, {"one byte over", limit + 1, false},
                        {"sparse, 64 GiB", uint64_t{64} << 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(fs::path(file).parent_path());
    sink.Clear();
    // A sound file: one entry, then one long text that fills it up to the size.
    const std::string head = "tavolani-settings 1\ni Music 0\ns Pad ";
    Write(file, head);
    if (c.size <= limit + 1) {
      // The head is 36 bytes and the line end 1, so at the limit of 1048576 the padding is 1048539
      // letters and the file comes out at exactly that size, still well formed. Size is then the
      // only reason to refuse the file that is one byte longer.
      std::ofstream(file, std::ios::binary | std::ios::app) << std::string(c.size - head.size() - 1, 'p') << '\n';
    } else {
      // Extending with truncate leaves a hole instead of writing data, so the 64 GiB file takes
      // next to no disk space.
      ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(c.size)), 0);
    }
    ASSERT_EQ(fs::file_size(file), c.size);
    SettingsStore store(file, &log);
    if (c.read) {
      EXPECT_EQ(store.GetInt("Music", 1), 0);
      EXPECT_TRUE(sink.Lines().empty());
      continue;
    }
    EXPECT_FALSE(store.HasKey("Music"));
    // The limit is spelled out in the message, so a change to kMaxFileBytes has to be made here
    // too.
    EXPECT_TRUE(sink.Contains("Settings file " + file + " is too large (more than 1048576 bytes); kept aside as " +
                              file + ".corrupt and starting with empty settings"));
    EXPECT_EQ(Errors(), 1);
    // Compares sizes and not contents, as Read would pull the whole 64 GiB into memory.
    EXPECT_EQ(fs::file_size(file + ".corrupt"), c.size);
    EXPECT_FALSE(fs::exists(file));
    store.SetInt("Vibrate", 0);
    EXPECT_TRUE(store.LastWriteOk());
    EXPECT_EQ(SettingsStore(file).GetInt("Vibrate", 1), 0);
  }
}

// Runs body in a child process that cannot read or write what others own: as nobody when the
// tests run as root (where permission bits stop nothing). The child's checks report there; its
// exit status tells whether they held, or kNoUnprivilegedChild where privileges cannot be dropped
// or the body finds the user still too powerful.
constexpr int kNoUnprivilegedChild = 77;
// The body works on a copy of the fixture's memory: what it logs or stores there is lost to the
// parent, and only changes on disk and the exit status come back. A result of -1 means that the
// fork or the wait failed or that a signal ended the child.
int InUnprivilegedChild(const std::function<void()>& body) {
  // Text still buffered at the fork would be copied into the child and printed twice.
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Groups go first and the user last, because once the user id is given up the process may no
    // longer change its groups.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(kNoUnprivilegedChild);
    body();
    // _exit does not flush the C streams, so the child's reports would be lost without this. It is
    // used because the child must not return into the test runner and carry on with the remaining
    // tests. An ASSERT in the body merely leaves the body, and HasFailure still sees it.
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(StoreFixture, AFileThatCannotBeReadIsKeptAndSettingsLiveInMemory) {
  const std::string content = "tavolani-settings 1\ni Consent 1\ni Music 0\ns online_game_url_cache https://x.test\n";
  Write(file, content);
  // The folder is open to anyone, so only the file's own bits keep the store from reading it,
  // and nothing but the store's care keeps it from being replaced.
  fs::permissions(dir, fs::perms::all);
  // mkdtemp makes its folder for the owner alone, so without opening both folders the child would
  // be stopped on the way to the file and not by the file's own bits.
  fs::permissions(fs::path(file).parent_path(), fs::perms::all);
  fs::permissions(file, fs::perms::none);
  const int child = InUnprivilegedChild([&] {
    if (std::ifstream(file)) ::_exit(kNoUnprivilegedChild);  // this user reads anything: nothing to show
    SettingsStore store(file, &log);
    EXPECT_TRUE(store.MemoryOnly());
    // Fatal, because the next checks index the first line.
    ASSERT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(sink.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(sink.Lines()[0].text,
              "Settings file " + file + " cannot be read (Permission denied); settings are kept in memory only");
    // The file says 0, so getting the fallback 1 shows that nothing of it was read.
    EXPECT_EQ(store.GetInt("Music", 1), 1);
    store.SetInt("Music", 0);
    store.SetString("online_game_url_cache", "");
    EXPECT_FALSE(store.LastWriteOk());
    EXPECT_EQ(store.GetInt("Music", 1), 0);  // for this run
    // Two changes failed to reach the disk since the store opened, yet the log still holds just
    // the first error.
    EXPECT_EQ(sink.Lines().size(), 1u);
  });
  if (child == kNoUnprivilegedChild) GTEST_SKIP() << "no way to take the power to read every file away here";
  EXPECT_EQ(child, 0) << "the checks in the child process failed (see above)";
  // Read gives empty text for a file it may not open, so the owner's rights must be back before
  // the contents are compared.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Read(file), content);
  EXPECT_EQ(Names(fs::path(file).parent_path()), (std::set<std::string>{"settings"}));  // no lock, copy or temporary
}

TEST_F(StoreFixture, ADamagedFileThatCannotBeKeptAsideIsLeftAlone) {
  const std::string content = "tavolani-settings 1\ni Music 0\ni Big 99999999999\n";
  Write(file, content);
  // Readable by anyone, in a folder where nobody may make or rename anything.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir, readOnly | fs::perms::owner_write);
  const fs::path folder = fs::path(file).parent_path();
  fs::permissions(folder, readOnly);
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const int child = InUnprivilegedChild([&] {
    // A user who can still write the folder would let the store set the file aside, and there
    // would be no refusal to test.
    if (::access(folder.c_str(), W_OK) == 0) ::_exit(kNoUnprivilegedChild);
    SettingsStore store(file, &log);
    EXPECT_TRUE(store.MemoryOnly());
    EXPECT_EQ(store.GetInt("Music", 1), 0);  // what reads is there for this run
    EXPECT_EQ(Errors(), 1);
    EXPECT_TRUE(sink.AnyStartsWith("Settings file " + file + " is damaged and could not be kept aside as " + file +
                                   ".corrupt ("));
    EXPECT_TRUE(sink.Contains("Settings file " + file + " line 3 dropped: integer out of range"));
    store.SetInt("Vibrate", 0);
    EXPECT_FALSE(store.LastWriteOk());
    EXPECT_EQ(Errors(), 1);
  });
  // Must come before the skip below as well: TearDown cannot delete files out of a folder that its
  // user may not write.
  fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
  if (child == kNoUnprivilegedChild) GTEST_SKIP() << "no way to take the power to write every folder away here";
  EXPECT_EQ(child, 0) << "the checks in the child process failed (see above)";
  EXPECT_EQ(Read(file), content);
  EXPECT_EQ(Names(folder), (std::set<std::string>{"settings"}));
}

TEST_F(StoreFixture, TwoStoresOnOneFileKeepEachOthersKeys) {
  // Both open before there is a file, so neither has the other's keys in memory. If a store wrote
  // out just what it remembers, second's Vibrate would wipe out first's Music.
  SettingsStore first(file, &log), second(file, &log);  // two copies of the game, started together
  first.SetInt("Music", 0);
  second.SetInt("Vibrate", 1);
  first.SetString("online_game_url_cache", "https://x.test");
  second.DeleteKey("Vibrate");
  SettingsStore restarted(file, &log);
  EXPECT_EQ(restarted.GetInt("Music", 1), 0);
  EXPECT_EQ(restarted.GetString("online_game_url_cache"), "https://x.test");
  EXPECT_FALSE(restarted.HasKey("Vibrate"));
  EXPECT_EQ(second.GetInt("Music", 1), 0);  // a write brings in what the other one wrote
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Names(fs::path(file).parent_path()), (std::set<std::string>{"settings", "settings.lock"}));
}

// Several changes in one write (the statistics' counters): all of them or none reach the file, and
// another copy's keys stay.
TEST_F(StoreFixture, ChangesMadeTogetherLandTogether) {
  SettingsStore first(file, &log), second(file, &log);
  first.SetInt("Music", 0);
  second.SetInt("stats_old", 3);
  // Makes the next write stop after its temporary is written and before that is renamed over the
  // settings, which is how an interrupted write looks on disk.
  second.FailNextWriteBeforeRename();
  // The first list sets values and the second deletes keys. A key that was never set may be in the
  // second and does no harm.
  second.Change({{"stats_a", 1}, {"stats_b", -2}}, {"stats_old", "stats_never_set"});
  {
    SettingsStore seen(file, &log);
    EXPECT_FALSE(seen.HasKey("stats_a"));
    EXPECT_FALSE(seen.HasKey("stats_b"));
    EXPECT_EQ(seen.GetInt("stats_old"), 3);
  }
  // The changes still waiting are stats_a = 1, stats_b = -2 and the removal of stats_old. The new
  // 7 replaces the -2, and the other two go to disk with it.
  second.Change({{"stats_b", 7}});  // the next write carries the interrupted changes too
  SettingsStore restarted(file, &log);
  EXPECT_EQ(restarted.GetInt("stats_a"), 1);
  EXPECT_EQ(restarted.GetInt("stats_b"), 7);
  EXPECT_FALSE(restarted.HasKey("stats_old"));
  EXPECT_FALSE(restarted.HasKey("stats_never_set"));
  EXPECT_EQ(restarted.GetInt("Music", 1), 0);
  EXPECT_EQ(Errors(), 0);
}

// Two writer processes, killed at random moments while they write, many rounds: the file always
// reads clean, and every write a writer saw complete is still there, whatever the other did.
TEST_F(StoreFixture, TwoWritersKilledMidWriteLoseNothing) {
  constexpr int kRounds = 60;
  const char* names[2] = {"first", "second"};
  // A fixed seed repeats the same delays in each run, though the moment a writer is actually hit
  // still depends on the scheduler.
  std::mt19937 random(20240611);
  int failedWrites = 0;
  for (int round = 0; round < kRounds; ++round) {
    pid_t pids[2];
    int pipes[2][2];
    for (int w = 0; w < 2; ++w) {
      ASSERT_EQ(::pipe(pipes[w]), 0);
      fflush(nullptr);
      pids[w] = ::fork();
      ASSERT_GE(pids[w], 0);
      if (pids[w] == 0) {
        ::close(pipes[w][0]);
        const std::string key = std::string(names[w]) + ".count";
        SettingsStore store(file);
        // Goes on from the count on disk, so it rises from round to round and a lost write shows
        // as a smaller number. The loop has no end of its own: the writer stops when it is killed
        // or its pipe fails.
        for (int n = store.GetInt(key, 0) + 1;; ++n) {
          // Texts of changing length, so that two writes mixed in one file would show.
          store.SetString(std::string(names[w]) + ".text", std::string(static_cast<size_t>(n % 97), 'a' + w));
          store.SetInt(key, n);
          // Reports after the count is stored, never before. A writer killed between the two
          // leaves the file one ahead, say 12 on disk and 11 reported, which is why the check
          // below asks for at least the reported count and not for equality.
          const int32_t said = store.LastWriteOk() ? n : -1;
          if (::write(pipes[w][1], &said, sizeof said) != sizeof said) ::_exit(2);
        }
      }
      ::close(pipes[w][1]);
    }
    int32_t acked[2] = {0, 0};
    for (int w = 0; w < 2; ++w) {  // both have written at least once before the kill
      ASSERT_EQ(::read(pipes[w][0], &acked[w], sizeof acked[w]), static_cast<ssize_t>(sizeof acked[w]));
    }
    // Waits between 0 and 7999 microseconds, so the kills fall on different steps of a write.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
    // Both are killed before either is waited for, so that one does not get to write on alone
    // meanwhile. SIGKILL cannot be caught, so no cleanup runs in the writers.
    for (int w = 0; w < 2; ++w) ::kill(pids[w], SIGKILL);
    for (int w = 0; w < 2; ++w) {
      ::waitpid(pids[w], nullptr, 0);
      int32_t said = 0;
      // Reports left in a pipe outlive their writer, and the last good one counts. The loop ends
      // once no write end is open: the parent closed its own right after each fork, before the
      // second writer could inherit the first one's.
      while (::read(pipes[w][0], &said, sizeof said) == static_cast<ssize_t>(sizeof said)) {
        if (said < 0) ++failedWrites;
        else acked[w] = said;
      }
      ::close(pipes[w][0]);
    }
    sink.Clear();
    SettingsStore after(file, &log);
    // The message is built only on failure, so Texts()[0] is not reached while the log is empty.
    ASSERT_TRUE(sink.Lines().empty()) << "round " << round << ": " << sink.Texts()[0];
    for (int w = 0; w < 2; ++w)
      ASSERT_GE(after.GetInt(std::string(names[w]) + ".count", 0), acked[w]) << "round " << round << ", " << names[w];
  }
  EXPECT_EQ(failedWrites, 0);
  EXPECT_FALSE(fs::exists(file + ".corrupt"));
  SettingsStore last(file, &log);
  last.SetInt("Music", 0);  // a clean write clears what killed writers left behind
  EXPECT_EQ(Names(fs::path(file).parent_path()), (std::set<std::string>{"settings", "settings.lock"}));
}

TEST_F(StoreFixture, ASettingsFileThatIsALinkIsWrittenWhereItPoints) {
  const fs::path elsewhere = dir / "elsewhere";
  fs::create_directories(elsewhere);
  fs::create_directories(fs::path(file).parent_path());
  struct Case {
    const char* what;
    std::function<std::string()> place;  // makes the link at file, returns the file it ends at
  };
  const Case cases[] = {
      {"absolute link",
       [&] {
         const std::string target = (elsewhere / "real").string();
         Write(target, "tavolani-settings 1\ni Music 0\n");
         fs::create_symlink(target, file);
         return target;
       }},
      {"chain of relative links",
       [&] {
         Write((elsewhere / "real").string(), "tavolani-settings 1\ni Music 0\n");
         fs::create_symlink("real", elsewhere / "hop");
         // A relative link is followed from the folder it sits in: this one leads from the
         // settings folder to hop, and hop's plain "real" leads to the file beside it in
         // elsewhere.
         fs::create_symlink("../elsewhere/hop", file);
         return (dir / "tavolani" / "../elsewhere/real").string();
       }},
      {"link to a file not there yet",
       [&] {
         // The target is missing on purpose: the store has to start empty and create the file at
         // the far end, leaving the link in place.
         fs::create_symlink(elsewhere / "new", file);
         return (elsewhere / "new").string();
       }},
      {"link to a damaged file",
       [&] {
         Write((elsewhere / "real").string(), "tavolani-settings 1\ni Music 0\ni Big 99999999999\n");
         fs::create_symlink(elsewhere / "real", file);
         return (elsewhere / "real").string();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(elsewhere);
    fs::create_directories(elsewhere);
    // Removes the link itself and not what it points to, so that the next row can place its own.
    fs::remove(file);
    sink.Clear();
    const std::string target = c.place();
    // Taken before the store opens, as its first write may create the target or replace the
    // damaged text.
    const bool existed = fs::exists(target);
    const bool damaged = Read(target).find("Big") != std::string::npos;
    {
      SettingsStore store(file, &log);
      EXPECT_EQ(store.GetInt("Music", 1), existed ? 0 : 1);
      store.SetInt("Vibrate", 0);
      EXPECT_TRUE(store.LastWriteOk());
    }
    // A rename onto the link's own name would have put a plain file in its place, so the new file
    // has to be renamed over the target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Read(file), Read(target));
    SettingsStore again(file, &log);
    EXPECT_EQ(again.GetInt("Vibrate", 1), 0);
    EXPECT_EQ(again.GetInt("Music", 1), existed ? 0 : 1);
    // The log is not cleared between the two stores, so this also shows that the second one found
    // nothing wrong.
    EXPECT_EQ(Errors(), damaged ? 1 : 0);
    // The lock, the temporaries and a damaged copy all live beside the real file.
    const std::string real = fs::path(target).filename().string();
    std::set<std::string> expected{real, real + ".lock"};
    if (damaged) expected.insert(real + ".corrupt");
    if (fs::is_symlink(elsewhere / "hop")) expected.insert("hop");
    EXPECT_EQ(Names(elsewhere), expected);
    EXPECT_EQ(Names(fs::path(file).parent_path()), (std::set<std::string>{"settings"}));
  }
}

TEST_F(StoreFixture, LinksPlacedBesideTheFileNeverRedirectAWrite) {
  const fs::path folder = fs::path(file).parent_path();
  fs::create_directories(folder);
  const std::string victim = (dir / "victim").string();
  Write(victim, "precious\n");
  // The old fixed temporary name, and one of the names a writer that died would have left.
  fs::create_symlink(victim, folder / "settings.tmp");
  fs::create_symlink(victim, folder / "settings.tmp-0123456789abcdef");
  {
    SettingsStore store(file, &log);
    store.SetInt("Music", 0);
    EXPECT_TRUE(store.LastWriteOk());
  }
  EXPECT_EQ(Read(victim), "precious\n");
  // A temporary written through one of the links and then renamed would have left a link here.
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(SettingsStore(file).GetInt("Music", 1), 0);
  EXPECT_FALSE(fs::exists(folder / "settings.tmp-0123456789abcdef"));  // the stale name went, not its target
  EXPECT_EQ(Errors(), 0);

  // A link in place of the lock file: the write is refused rather than made through it.
  fs::remove(folder / "settings.lock");
  // The earlier writes left a real lock file, which had to be removed first to make room for the
  // link.
  fs::create_symlink(victim, folder / "settings.lock");
  SettingsStore store(file, &log);
  store.SetInt("Music", 1);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Read(victim), "precious\n");
  // Still the 0 from the first part: the refused 1 stayed in the other store's memory.
  EXPECT_EQ(SettingsStore(file).GetInt("Music", 1), 0);
}

TEST_F(StoreFixture, ALoopOfLinksIsReportedAndLeftAlone) {
  const fs::path folder = fs::path(file).parent_path();
  fs::create_directories(folder);
  fs::create_symlink("other", file);
  // The file points to other and other points back, so following the links comes to no file. The
  // checks below use is_symlink and names because these do not follow them.
  fs::create_symlink("settings", folder / "other");
  SettingsStore store(file, &log);
  EXPECT_TRUE(store.MemoryOnly());
  EXPECT_TRUE(sink.Contains("Settings file " + file +
                            " cannot be read (Too many levels of symbolic links); settings are kept in memory only"));
  store.SetInt("Music", 0);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(Errors(), 1);
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(Names(folder), (std::set<std::string>{"settings", "other"}));
}

// A folder or a pipe given as the file is neither read (a pipe would hold the game at start),
// set aside nor written over.
TEST_F(StoreFixture, SomethingThatIsNoFileIsLeftAlone) {
  for (const char* what : {"folder", "pipe"}) {
    SCOPED_TRACE(what);
    fs::remove_all(fs::path(file).parent_path());
    sink.Clear();
    // Compared as a std::string, since comparing two char pointers would compare addresses and not
    // text.
    if (what == std::string("folder")) {
      fs::create_directories(file + "/keep");
    } else {
      fs::create_directories(fs::path(file).parent_path());
      ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    }
    SettingsStore store(file, &log);
    store.SetInt("Music", 0);
    EXPECT_EQ(store.GetInt("Music", 1), 0);  // in memory
    EXPECT_FALSE(store.LastWriteOk());
    EXPECT_TRUE(store.MemoryOnly());
    // Both checks run for both kinds: the entry inside the folder must survive, and for the pipe
    // there must be no folder at all.
    EXPECT_EQ(fs::is_directory(file + "/keep"), what == std::string("folder"));
    EXPECT_EQ(fs::is_fifo(file), what == std::string("pipe"));
    EXPECT_FALSE(fs::exists(file + ".corrupt"));
    EXPECT_TRUE(sink.Contains("Settings path " + file + " is not a file; settings are kept in memory only"));
    EXPECT_EQ(Errors(), 1);
  }
}

TEST_F(StoreFixture, WriteInterruptedBeforeTheRenameLeavesTheOldFile) {
  SettingsStore store(file, &log);
  store.SetInt("Music", 1);
  store.SetString("Url", "https://old.test");
  const std::string before = Read(file);
  store.FailNextWriteBeforeRename();
  store.SetInt("Music", 0);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.GetInt("Music"), 0);  // the running app keeps the value it was given
  EXPECT_EQ(Read(file), before);
  // Counted and not named, because the test does not know what the temporary is called.
  EXPECT_EQ(Names(fs::path(file).parent_path()).size(), 3u);  // the file, its lock, the temporary left behind
  SettingsStore restarted(file, &log);
  EXPECT_EQ(restarted.GetInt("Music", -1), 1);
  EXPECT_EQ(restarted.GetString("Url"), "https://old.test");
  EXPECT_EQ(Errors(), 0);
  store.SetString("Url", "https://new.test");  // the next write goes through, with both changes
  EXPECT_TRUE(store.LastWriteOk());
  SettingsStore later(file, &log);
  EXPECT_EQ(later.GetInt("Music", -1), 0);
  EXPECT_EQ(later.GetString("Url"), "https://new.test");
  // The write that went through also cleared away the temporary left by the interrupted one.
  EXPECT_EQ(Names(fs::path(file).parent_path()), (std::set<std::string>{"settings", "settings.lock"}));
}

TEST_F(StoreFixture, UnwritablePlaceLogsAnErrorAndKeepsGoing) {
  Write((dir / "plain-file").string(), "x");
  // The path runs through a plain file, so its folder cannot be made by anyone, root included,
  // which permission bits would not ensure.
  const std::string impossible = (dir / "plain-file" / "settings").string();
  SettingsStore store(impossible, &log);
  store.SetInt("Music", 0);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Read((dir / "plain-file").string()), "x");
}

TEST(SettingsPath, EnvironmentDecidesTheDefaultPlace) {
  // Copies the value, because later calls to setenv or unsetenv may invalidate the pointer from
  // getenv. An empty optional keeps a variable that was not set apart from one set to empty text.
  auto keep = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto oldSettings = keep("TAVOLANI_SETTINGS"), oldXdg = keep("XDG_CONFIG_HOME"), oldHome = keep("HOME");
  ::unsetenv("TAVOLANI_SETTINGS");
  ::setenv("XDG_CONFIG_HOME", "/xdg", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(SettingsStore::DefaultPath(), "/xdg/tavolani/settings");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsStore::DefaultPath(), "/home/p/.config/tavolani/settings");
  ::setenv("TAVOLANI_SETTINGS", "/tmp/mine", 1);
  // Wins over HOME and is taken as the whole path, with nothing appended, unlike the two folders
  // above.
  EXPECT_EQ(SettingsStore::DefaultPath(), "/tmp/mine");
  // The environment belongs to the whole process, so later tests would see these values. The
  // checks above are EXPECTs, which do not leave the test before this point.
  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) ::setenv(name, v->c_str(), 1);
    else ::unsetenv(name);
  };
  restore("TAVOLANI_SETTINGS", oldSettings);
  restore("XDG_CONFIG_HOME", oldXdg);
  restore("HOME", oldHome);
}

TEST(LogLines, CaptureLevelsAndParts) {
  CaptureSink sink;
  Log log;
  log.Info("ignored: no sink yet");
  EXPECT_FALSE(log.Enabled());
  log.SetSink(&sink);
  log.Info("TURN CHEANG");
  log.Info("WINNER =>", 2);
  log.Error("Interstitial ad is not ready yet.");
  log.Info("flag ", true, " ", false, " value ", 2.5f, " char ", 'x');
  // A copy, which the lines logged later do not change. It holds 4 entries because the line logged
  // before there was a sink was dropped and not saved up for one.
  const auto lines = sink.Lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[1].text, "WINNER =>2");
  EXPECT_EQ(lines[2].level, LogLevel::Error);
  EXPECT_EQ(lines[3].text, "flag True False value 2.5 char x");
  EXPECT_TRUE(sink.Contains("TURN CHEANG"));
  EXPECT_FALSE(sink.Contains("TURN"));  // whole lines only
  EXPECT_TRUE(sink.AnyStartsWith("WINNER =>"));
  log.Info("TURN CHEANG");
  EXPECT_EQ(sink.Count("TURN CHEANG"), 2);
  sink.Clear();
  EXPECT_TRUE(sink.Texts().empty());
}

TEST(LogLines, FloatsInTheGeneralSevenDigitFormat) {
  struct Case {
    float value;
    const char* text;
  };
  // Seven significant digits: leading zeros do not count, as in -0.008000016, and trailing zeros
  // are left out. 123456789 is held by a float as 123456792, which rounds to 1.234568E+08.
  const Case cases[] = {
      {1.192093E-07f, "1.192093E-07"}, {-0.008000016f, "-0.008000016"}, {2.5f, "2.5"},
      {0.f, "0"},                      {100.f, "100"},                  {0.1f, "0.1"},
      {1e8f, "1E+08"},                 {123456789.f, "1.234568E+08"},   {-3.25f, "-3.25"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatG7(c.value), c.text) << c.text;
  EXPECT_EQ(FormatG7(0.15), "0.15");
}

TEST(RandomSource, SeededForcedAndBounded) {
  Random a(42), b(42), c(43);
  std::vector<int> ra, rb, rc;
  for (int i = 0; i < 200; ++i) {
    ra.push_back(a.Range(1, 7));
    rb.push_back(b.Range(1, 7));
    rc.push_back(c.Range(1, 7));
  }
  EXPECT_EQ(ra, rb);
  EXPECT_NE(ra, rc);
  // The upper bound is exclusive, so Range(1, 7) gives the six values 1 to 6. The seed is fixed,
  // so that 200 draws reach all of them is a settled result and not a matter of luck.
  EXPECT_EQ(std::set<int>(ra.begin(), ra.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));

  // Forced values come first and leave the seeded stream where it was.
  Random forced(7), plain(7);
  forced.Force({5, 5, 6});
  EXPECT_EQ(forced.ForcedLeft(), 3u);
  EXPECT_EQ(forced.Range(1, 7), 5);
  EXPECT_EQ(forced.Range(1, 7), 5);
  EXPECT_EQ(forced.Range(1, 7), 6);
  // plain has drawn nothing so far, so twenty equal draws show that the three forced values used
  // up none of the seeded stream.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(forced.Range(1, 7), plain.Range(1, 7));
  forced.Force({3});
  forced.Seed(7);  // a new seed starts afresh, without the queue
  plain.Seed(7);
  EXPECT_EQ(forced.Range(1, 7), plain.Range(1, 7));

  Random r(1);
  // An empty range gives its lower bound instead of failing.
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Value();
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
    // The result runs from -3 to 1, while Value above may reach its upper end, 1.
    const int k = r.Range(-3, 2);
    EXPECT_GE(k, -3);
    EXPECT_LT(k, 2);
  }
  for (int i = 0; i < 1000; ++i) {  // the widest range there is
    // The width is 4294967295, too large for an int, so a range that computed it in int would
    // overflow.
    const int k = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(k, INT_MAX);
  }
  // The arguments are pairs of lowest and highest hue, saturation and brightness. Equal ends fix
  // the colour whatever is drawn: no saturation at full brightness is white at hue 0.3 too, and
  // hue 0 with full saturation is red.
  const Color white = r.ColorHSV(0.3f, 0.3f, 0, 0, 1, 1);
  EXPECT_EQ(white, (Color{1, 1, 1, 1}));
  const Color red = r.ColorHSV(0, 0, 1, 1, 1, 1);
  EXPECT_EQ(red, (Color{1, 0, 0, 1}));
}
