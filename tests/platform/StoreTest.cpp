// The settings store on disk (round trip across a restart, damaged and missing files, interrupted
// writes), the log and its number format, and the seeded random source.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SettingsStore.h"

using namespace tav;
namespace fs = std::filesystem;

namespace {

struct StoreFixture : ::testing::Test {
  fs::path dir;
  std::string file;
  CaptureSink sink;
  Log log;

  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "tav-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    file = (dir / "tavolani" / "settings").string();
    log.SetSink(&sink);
  }
  void TearDown() override { fs::remove_all(dir); }

  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  void Write(const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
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
  EXPECT_EQ(SettingsStore(file).GetInt("Vibrate", 7), 0);
}

TEST_F(StoreFixture, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
  const std::string damaged[] = {
      "not a settings file\n",
      "",
      "tavolani-settings 1\ni Music\n",
      "tavolani-settings 1\ni Music one\n",
      "tavolani-settings 1\ni Music 99999999999\n",
      "tavolani-settings 1\ns Url two words\n",
      "tavolani-settings 1\nx Music 1\n",
      "tavolani-settings 1\ns Bad\\q 1\n",
      std::string("tavolani-settings 1\ni Mu\0sic 1\n", 30),
      "tavolani-settings 2\ni Music 1\n",
  };
  for (const std::string& content : damaged) {
    SCOPED_TRACE(content);
    fs::remove(file + ".corrupt");
    sink.Clear();
    Write(file, content);
    SettingsStore store(file, &log);
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_FALSE(store.HasKey("Url"));
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(sink.Lines().size(), 1u);
    EXPECT_EQ(Read(file + ".corrupt"), content);  // nothing of it is lost
    EXPECT_FALSE(fs::exists(file));
    store.SetInt("Vibrate", 0);  // the next write makes a sound file again
    SettingsStore again(file, &log);
    EXPECT_EQ(again.GetInt("Vibrate", 1), 0);
    EXPECT_EQ(Errors(), 1);
  }
}

TEST_F(StoreFixture, DamagedFileThatCannotBeSetAsideIsReportedSo) {
  Write(file, "garbage\n");
  fs::create_directories(file + ".corrupt/occupied");  // something in the way of the name
  SettingsStore store(file, &log);
  EXPECT_FALSE(store.HasKey("garbage"));
  ASSERT_EQ(sink.Lines().size(), 1u);
  EXPECT_EQ(sink.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(sink.Lines()[0].text.find("could not be kept aside"), std::string::npos) << sink.Lines()[0].text;
}

TEST_F(StoreFixture, ADirectoryGivenAsTheFileIsLeftAlone) {
  fs::create_directories(file + "/keep");
  SettingsStore store(file, &log);
  store.SetInt("Music", 0);
  EXPECT_EQ(store.GetInt("Music", 1), 0);  // in memory
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_TRUE(fs::is_directory(file + "/keep"));
  EXPECT_FALSE(fs::exists(file + ".corrupt"));
  EXPECT_EQ(Errors(), 1);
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
  SettingsStore restarted(file, &log);
  EXPECT_EQ(restarted.GetInt("Music", -1), 1);
  EXPECT_EQ(restarted.GetString("Url"), "https://old.test");
  EXPECT_EQ(Errors(), 0);
  store.SetString("Url", "https://new.test");  // the next write goes through, with both changes
  EXPECT_TRUE(store.LastWriteOk());
  SettingsStore later(file, &log);
  EXPECT_EQ(later.GetInt("Music", -1), 0);
  EXPECT_EQ(later.GetString("Url"), "https://new.test");
}

TEST_F(StoreFixture, UnwritablePlaceLogsAnErrorAndKeepsGoing) {
  Write((dir / "plain-file").string(), "x");
  const std::string impossible = (dir / "plain-file" / "settings").string();
  SettingsStore store(impossible, &log);
  store.SetInt("Music", 0);
  EXPECT_FALSE(store.LastWriteOk());
  EXPECT_EQ(store.GetInt("Music", 1), 0);
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Read((dir / "plain-file").string()), "x");
}

TEST(SettingsPath, EnvironmentDecidesTheDefaultPlace) {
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
  EXPECT_EQ(SettingsStore::DefaultPath(), "/tmp/mine");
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
  EXPECT_EQ(std::set<int>(ra.begin(), ra.end()), (std::set<int>{1, 2, 3, 4, 5, 6}));

  // Forced values come first and leave the seeded stream where it was.
  Random forced(7), plain(7);
  forced.Force({5, 5, 6});
  EXPECT_EQ(forced.ForcedLeft(), 3u);
  EXPECT_EQ(forced.Range(1, 7), 5);
  EXPECT_EQ(forced.Range(1, 7), 5);
  EXPECT_EQ(forced.Range(1, 7), 6);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(forced.Range(1, 7), plain.Range(1, 7));
  forced.Force({3});
  forced.Seed(7);  // a new seed starts afresh, without the queue
  plain.Seed(7);
  EXPECT_EQ(forced.Range(1, 7), plain.Range(1, 7));

  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  for (int i = 0; i < 1000; ++i) {
    const float v = r.Value();
    EXPECT_GE(v, 0.f);
    EXPECT_LE(v, 1.f);
    const int k = r.Range(-3, 2);
    EXPECT_GE(k, -3);
    EXPECT_LT(k, 2);
  }
  for (int i = 0; i < 1000; ++i) {  // the widest range there is
    const int k = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(k, INT_MAX);
  }
  const Color white = r.ColorHSV(0.3f, 0.3f, 0, 0, 1, 1);
  EXPECT_EQ(white, (Color{1, 1, 1, 1}));
  const Color red = r.ColorHSV(0, 0, 1, 1, 1, 1);
  EXPECT_EQ(red, (Color{1, 0, 0, 1}));
}
