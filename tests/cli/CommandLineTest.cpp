// The tavolani program as a person starts it from a shell: what it refuses (one line naming the
// option or value, status 2, nothing done), what it accepts, and where a run's log goes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Starts the built program as a child process, waits for it and judges it by its exit status, its
// two output streams and the files it leaves. Each test gets its own temporary folder from the
// fixture, and Run uses it as both working directory and home, with an environment copied from
// this one minus the variables that would affect the result. Runs within one test share that
// folder, so a later run sees what an earlier one wrote. Which tests are built after the option
// tests depends on whether the desktop front end is compiled in.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The status stays -1 if the program could not be started. Otherwise it is the exit code, or 128
// plus the signal number if a signal ended it.
struct Ran {
  int status = -1;
  std::string out, err;
};

// Read as binary, since it also loads pictures. A file that does not exist gives an empty string.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts line ends, so text without a final newline counts one less. A message expected to be one
// line must therefore end its line.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// A fresh folder as the working directory and the home of the run, so that nothing it writes
// (settings, log, pictures) lands anywhere else, and no display.
class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array and not a string literal, because mkdtemp replaces the six X characters in
    // place.
    char name[] = "/tmp/tavolani-cli-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir = name;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Entries passed in env come first; the filtered variables of this process and the fixed ones
  // follow. The call blocks until the program ends, and there is no time limit.
  Ran Run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    std::vector<std::string> argv = {TAV_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      // rfind with position 0 gives 0 exactly when the text starts with the prefix, so a variable
      // is kept only if every call gives something else. This keeps the tester's display, home,
      // XDG folders and game settings out of the run.
      if (v.rfind("DISPLAY=", 0) && v.rfind("WAYLAND_DISPLAY=", 0) && v.rfind("HOME=", 0) &&
          v.rfind("XDG_", 0) && v.rfind("TAVOLANI_", 0) && v.rfind("SDL_", 0))
        env.push_back(v);
    }
    env.push_back("HOME=" + dir.string());
    // Offscreen video and dummy audio let the program run on a machine without a screen or a sound
    // device.
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    // The C arrays point into the strings of argv and env, so neither vector may change from here
    // until the spawn. Both arrays have to end in a null pointer.
    std::vector<char*> cargv, cenv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env) cenv.push_back(e.data());
    cenv.push_back(nullptr);

    // Files rather than pipes: the child can write any amount while this process merely waits, and
    // no full pipe can stall the two.
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string cwd = fs::current_path();
    // The child inherits the working directory, so this process moves there for the spawn and back
    // right after. The directory belongs to the whole process, so Run must not be called from two
    // threads at once, and a relative TAV_PROGRAM would be looked up in the temporary folder.
    fs::current_path(dir);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    fs::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    Ran r;
    // Nothing was started, so there is nothing to wait for, and the caller sees -1 with empty
    // output.
    if (spawned != 0) return r;
    int status = 0;
    waitpid(pid, &status, 0);
    // A run ended by signal 11, for example, is reported as 139 and cannot be taken for a normal
    // exit with 0, 1 or 2.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = Slurp(out);
    r.err = Slurp(err);
    // Removed so that the folder holds only what the program itself wrote, which the tests go on
    // to check.
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  fs::path dir;
};

}  // namespace

TEST_F(Program, RefusesWhatItDoesNotKnowWithOneLineNamingIt) {
  struct Case {
    std::vector<std::string> args;
    std::string said;  // a part of the one line on the error stream
  } cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--seed", "abc"}, "--seed: 'abc' is not a whole number"},
      {{"--seed=-1"}, "--seed: '-1' is not a whole number"},
      {{"--seed"}, "--seed needs a value"},
      {{"--settings-file", ""}, "--settings-file needs a path"},
      {{"--remote-config-url", "javascript:alert(1)"}, "'javascript:alert(1)' is not an http or https address"},
      {{"nonsense"}, "unknown command 'nonsense'"},
      {{"--out", "here.png", "--bogus"}, "unknown option '--bogus'"},
      {{"screenshot", "--out", "x.png", "--bogus"}, "tavolani screenshot: unknown option '--bogus'"},
      {{"screenshot", "--screen", "nope", "--out", "x.png"},
       "--screen: 'nope' is not one of menu, computer, local, turn, match, winner, settings, rules, leave, strip, "
       "choice"},
      {{"screenshot", "--screen", "menu"}, "--out F.png is needed"},
      {{"screenshot", "--out", "x.png", "stray"}, "unexpected argument 'stray'"},
      {{"screenshot", "--out", "x.png", "--size", "1280"}, "--size: '1280' is not WIDTHxHEIGHT"},
      {{"screenshot", "--out", "x.png", "--size=1280x-700"}, "--size: '1280x-700' is not WIDTHxHEIGHT"},
      {{"screenshot", "--out", "x.png", "--size", "640x360"}, "is not WIDTHxHEIGHT from 360x640 to 8192x8192"},
      {{"screenshot", "--out", "x.png", "--size", " 1280x700"}, "is not WIDTHxHEIGHT"},
      {{"dev-grid", "--out", "x.png", "--size", "1280x700"}, "tavolani dev-grid: unknown option '--size'"},
      {{"screenshot", "--out", "/nonexistent/x.png"}, "the folder '/nonexistent' does not exist"},
      {{"dev-grid", "--out", "/nonexistent/x.png"},
       "tavolani dev-grid: --out: cannot write '/nonexistent/x.png': the folder '/nonexistent' does not exist"},
      {{"dev-grid", "--out", "."}, "cannot write '.': it is a folder"},
      {{"simulate", "--matches", "0"}, "tavolani simulate: --matches: '0' is not a whole number from 1 to 100000000"},
      {{"simulate", "--sides", "5"}, "--sides: '5' is not a whole number from 2 to 4"},
      {{"simulate", "--mode", "robot"}, "--mode: 'robot' is not one of cpu, local"},
      {{"simulate", "--seed", "1x"}, "--seed: '1x' is not a whole number"},
      {{"simulate", "--engine", "turbo"}, "--engine: 'turbo' is not one of core, scene"},
      {{"simulate", "--engine"}, "--engine needs a value"},
      {{"simulate", "--jobs", "0"}, "--jobs: '0' is not a whole number from 1 to 1024"},
      {{"simulate", "--jobs=1025"}, "--jobs: '1025' is not a whole number from 1 to 1024"},
      {{"simulate", "--check=yes"}, "--check takes no value"},
      {{"simulate", "--trace"}, "--trace needs a value"},
      {{"simulate", "--frobnicate"}, "tavolani simulate: unknown option '--frobnicate'"},
      {{"simulate", "--levels"}, "--levels needs a value (L,L,..)"},
      {{"simulate", "--sides", "2", "--levels", "hard,expert"},
       "tavolani simulate: --levels takes easy, normal, hard or person for each seat, not 'expert'"},
      {{"simulate", "--levels=hard,normal", "--sides=3"},
       "--levels needs one level for each of the 3 seats in play, not 2"},
      {{"simulate", "--sides", "2", "--levels", "hard,\x1b[2J"}, "not '\\x1B[2J'"},
      {{"simulate", "--levels="}, "tavolani simulate: --levels needs a level for each seat, such as hard,normal"},
      {{"monkey", "--events", "0"}, "tavolani monkey: --events: '0' is not a whole number from 1 to 1000000000000"},
      {{"monkey", "--events=1e6"}, "--events: '1e6' is not a whole number"},
      {{"monkey", "--events"}, "--events needs a value (N)"},
      {{"monkey", "--tail", "100001"}, "--tail: '100001' is not a whole number from 1 to 100000"},
      {{"monkey", "--every-event=yes"}, "--every-event takes no value"},
      {{"monkey", "--seed", "-3"}, "--seed: '-3' is not a whole number"},
      {{"monkey", "--out", "x.png"}, "tavolani monkey: unknown option '--out'"},
      {{"monkey", "stray"}, "unexpected argument 'stray'"},
      {{"screenshot", "--out", "x.png", "--events", "5"}, "tavolani screenshot: unknown option '--events'"},
  };
  // All cases run in one folder, so a file left behind by one refusal would also fail the checks
  // of those after it.
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const Ran r = Run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    // Exactly one line end: neither a usage text nor a second complaint may follow the message.
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_EQ(r.out, "");
    // Nothing was played or drawn.
    EXPECT_FALSE(fs::exists(dir / "tavolani-match-end.png"));
    EXPECT_FALSE(fs::exists(dir / "x.png"));
    // The log goes under .local when no state folder is given, so its absence shows that the
    // refusal came before the log was opened.
    EXPECT_FALSE(fs::exists(dir / ".local"));
  }
}

TEST_F(Program, KeepsItsCommandsAndOptions) {
  const Ran version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // rfind with position 0 asks whether the output starts with the word; the version after it is
  // left open.
  EXPECT_EQ(version.out.rfind("tavolani ", 0), 0u) << version.out;
  const Ran help = Run({"simulate", "--help"});
  EXPECT_EQ(help.status, 0);
  // Asked for through simulate, yet the other commands and the general options must be there too,
  // so the help has to cover the whole program.
  for (const char* word : {"simulate", "--engine", "--jobs", "--levels", "screenshot", "dev-grid", "monkey",
                           "--events", "--tail", "--every-event", "--settings-file",
                           "--remote-config-url", "--seed", "--verbose", "tavolani.log"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;

  // The seed reaches simulate before or after its name, in either spelling; the output is the same.
  const Ran a = Run({"simulate", "--matches", "2", "--sides", "2", "--mode", "local", "--seed", "9"});
  const Ran b = Run({"--seed=9", "simulate", "--matches=2", "--sides", "2", "--mode=local", "--verbose"});
  // Either engine, on any number of threads, plays the same matches.
  const Ran c = Run({"simulate", "--matches", "2", "--sides", "2", "--mode", "local", "--seed", "9", "--engine=scene",
                     "--jobs", "3"});
  EXPECT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(c.status, 0) << c.err;
  EXPECT_FALSE(a.out.empty());
  // Run b also has --verbose, so the equality shows as well that the option adds nothing to the
  // results on standard output.
  EXPECT_EQ(a.out, b.out);
  // Three threads for two matches: the output may depend neither on the order in which threads
  // finish nor on some of them having no work.
  EXPECT_EQ(a.out, c.out);
  EXPECT_EQ(a.err, "");
}

#ifdef TAV_HAVE_SDL
TEST_F(Program, AScreenshotTakesTheWindowSizeItIsGiven) {
  const Ran r = Run({"screenshot", "--screen", "menu", "--size=1000x650", "--out", "x.png"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The picture's width and height, from the PNG header (big-endian, after the signature and the
  // header chunk's length and name).
  const std::string png = Slurp(dir / "x.png");
  // Signature 8 bytes, chunk length 4, chunk name 4, width 4 and height 4 make 24, the least
  // needed for the reads below.
  ASSERT_GE(png.size(), 24u);
  auto word = [&](size_t at) {
    uint32_t v = 0;
    // The cast keeps a byte above 127 from being widened as a negative number. A width of 1000 is
    // stored as 0, 0, 3, 232, and 3 * 256 + 232 = 1000.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  EXPECT_EQ(word(16), 1000u);
  EXPECT_EQ(word(20), 650u);
}

TEST_F(Program, TheMonkeyTakesItsOptionsInEitherSpellingAndTheSeedBeforeOrAfterItsName) {
  const Ran a = Run({"monkey", "--seed", "3", "--events", "60", "--tail=4"});
  const Ran b = Run({"--seed=3", "monkey", "--events=60"});
  ASSERT_EQ(a.status, 0) << a.out << a.err;
  ASSERT_EQ(b.status, 0) << b.out << b.err;
  EXPECT_NE(a.out.find("every check passed"), std::string::npos) << a.out;
  EXPECT_EQ(a.out, b.out);  // the same stream: --tail only shapes a failure's report
  const Ran each = Run({"monkey", "--seed", "3", "--events", "60", "--every-event"});
  ASSERT_EQ(each.status, 0) << each.err;
  // At least one more line for each of the 60 events, on top of what the plain run prints.
  EXPECT_GE(Lines(each.out), Lines(a.out) + 60) << each.out;
}

TEST_F(Program, APlayedRunLogsToItsFileAndTheTerminalHearsOnlyWhatMatters) {
  // With no display the game plays one match offscreen: a whole start, a match start with its
  // promotion moment, and the end.
  const fs::path state = dir / "state";
  const Ran quiet = Run({"--out", "end.png"}, {"XDG_STATE_HOME=" + state.string()});
  ASSERT_EQ(quiet.status, 0) << quiet.err;
  EXPECT_TRUE(fs::exists(dir / "end.png"));
  // The log checked below does contain both info and error lines, so their absence here shows that
  // they were held back from the terminal, not that they were never written.
  EXPECT_EQ(quiet.err.find("[info]"), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.err.find("[error]"), std::string::npos) << quiet.err;
  EXPECT_EQ(quiet.out.find("[info]"), std::string::npos) << quiet.out;

  const fs::path file = state / "tavolani" / "tavolani.log";
  ASSERT_TRUE(fs::exists(file));
  // Kept as it was after the first run, to measure the file's growth against once the second has
  // finished.
  const std::string log = Slurp(file);
  // The game's own lines, as they are.
  EXPECT_NE(log.find("[info] CheckRemoteConfigDependency dependencyStatus => UnavailableOther\n"), std::string::npos);
  EXPECT_NE(log.find("[error] Interstitial ad is not ready yet.\n"), std::string::npos);
  EXPECT_NE(log.find("[info] TURN CHEANG\n"), std::string::npos);
  // No configuration address is no error.
  EXPECT_EQ(log.find("Could not resolve all remote config dependencies"), std::string::npos);

  // --verbose shows every line on the terminal as well, and the file keeps growing.
  const Ran loud = Run({"--verbose", "--out", "end.png"}, {"XDG_STATE_HOME=" + state.string()});
  ASSERT_EQ(loud.status, 0) << loud.err;
  EXPECT_NE(loud.out.find("[info] TURN CHEANG\n"), std::string::npos);
  EXPECT_NE(loud.err.find("[error] Interstitial ad is not ready yet.\n"), std::string::npos);
  // The second run uses the same state folder, so a larger file shows that the log was added to
  // and not started over.
  EXPECT_GT(Slurp(file).size(), log.size());

  // Without XDG_STATE_HOME the file is under ~/.local/state.
  const Ran home = Run({"--out", "end.png"});
  ASSERT_EQ(home.status, 0) << home.err;
  EXPECT_TRUE(fs::exists(dir / ".local" / "state" / "tavolani" / "tavolani.log"));

  // An error a person can mend reaches the terminal (and the file).
  const Ran bad = Run({"--out", "end.png"},
                      {"XDG_STATE_HOME=" + state.string(), "TAVOLANI_REMOTE_CONFIG_URL=ftp://127.0.0.1/config"});
  ASSERT_EQ(bad.status, 0) << bad.err;
  EXPECT_NE(bad.err.find("[error] Could not resolve all remote config dependencies: UnavailableInvalid\n"),
            std::string::npos)
      << bad.err;
  // The advertisement error stays off the terminal even in this run, so what is shown is not
  // decided by the error level alone.
  EXPECT_EQ(bad.err.find("Interstitial ad is not ready yet."), std::string::npos) << bad.err;
}
#else
// No arguments means play and the second set asks for a picture; both need the front end. Status 1
// keeps "cannot do this" apart from 2, "did not understand".
TEST_F(Program, ABuildWithoutTheFrontEndSaysItCannotPlay) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"screenshot", "--out", "x.png"}}) {
    const Ran r = Run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no desktop front end"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.err), 1);
  }
  // It still refuses what it does not know, and simulates.
  EXPECT_EQ(Run({"--frobnicate"}).status, 2);
  // Simulation has to work without the front end, since it neither draws nor plays sound.
  EXPECT_EQ(Run({"simulate", "--matches", "1"}).status, 0);
}
#endif
