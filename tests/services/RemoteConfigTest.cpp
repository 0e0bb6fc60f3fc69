// Remote configuration against a real HTTP server on 127.0.0.1: notices, the online-game button,
// connectivity returning, checks that are not repeated, and answers the client must survive.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Presentation.h"
#include "services/Numbers.h"
#include "services/OpenAddress.h"
#include "tests/services/ServiceFixture.h"

namespace {

// Runs remote configuration end to end: a local HTTP server gives a scripted answer, a headless
// game fetches it, and the tests look at the log, the settings, the online button and the update
// panel. A test calls Serve before MakeGame, because a game that starts online fetches straight
// away, and then pumps the loop until an expected line appears. The scripted answer is shared
// between the test and the server's threads under one mutex, while the request count is atomic.
// The remaining tests call the text filters, the version parsers and the client directly.
class ConfigServer {
 public:
  ConfigServer() {
    server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      // Counted before the lock and the hold, so a test can see that a request has arrived while
      // its answer is still kept back.
      ++requests_;
      std::unique_lock lock(mutex_);
      // Waiting gives up the mutex, so Serve and Release can still get in. The 10 s bound keeps a
      // forgotten Release from blocking the handler for good.
      if (hold_) cv_.wait_for(lock, std::chrono::seconds(10), [&] { return released_; });
      res.status = status_;
      res.set_content(body_, "application/json");
    });
    // The system picks a free port, so parallel runs do not collide. Binding happens before the
    // thread starts, so the port is known when the constructor ends.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the listening loop has begun is a no-op, and the loop would then never end:
    // wait until it runs (bounded) so the destructor's stop() always reaches it.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ConfigServer() {
    // Held handlers are let go first; otherwise the join below could wait until their 10 s have
    // run out.
    Release();
    server_.stop();
    thread_.join();
  }
  // Body, status and hold change together under the lock, so a handler cannot mix an old body with
  // a new status. A hold has effect only until the first Release, since released_ is not set back.
  void Serve(std::string body, int status = 200, bool hold = false) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    status_ = status;
    hold_ = hold;
  }
  void Release() {
    {
      // Setting the flag under the mutex closes the gap between a handler's check of it and its
      // going to sleep, where a notification would be lost.
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    cv_.notify_all();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
  int Requests() const { return requests_.load(); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  std::mutex mutex_;
  std::condition_variable cv_;
  std::string body_ = "{}";
  int status_ = 200;
  bool hold_ = false, released_ = false;
};

// The values are joined into the JSON text as they are, without escaping, so a quote or backslash
// in an argument changes the JSON itself. The version travels as a text, not as a JSON number.
std::string Config(const std::string& version, const std::string& flag, const std::string& url,
                   const std::string& note = "Please update") {
  return R"({"android_version":")" + version + R"(","android_app_force_update_status":")" + flag +
         R"(","android_note":")" + note + R"(","online_game_url":")" + url + R"("})";
}

// Read anew through the instance on each call, because several tests make more than one game and a
// kept pointer could belong to an earlier one.
tav::Node* OnlineButton() { return RemoteConfigManager::instance->onlineGame_Button; }

class RemoteConfig : public ::testing::Test {
 protected:
  // The game is a local of the test body and is gone by now, but the static event would carry its
  // subscriptions into the next test.
  void TearDown() override { PluginWrapper::ClearInternetStatusChanged(); }
  // A new server for each test, so the request count starts at 0; games made within one test share
  // it and add to the same count.
  ConfigServer server;
};

}  // namespace

TEST_F(RemoteConfig, ForcedNoticeOnlyForANewerVersionWithFlagOne) {
  // The notice needs both a newer version and the flag "1" exactly; "true" does not count. The
  // expected results place the installed version at 1.5 or above and below 2. 1.50 equals 1.5 as a
  // number and is not newer, while in "1,5" the comma is dropped, giving 15.
  struct Case {
    const char* version;
    const char* flag;
    bool notice;
  } cases[] = {{"2", "1", true}, {"2", "true", false}, {"2", "0", false}, {"2", "", false},
               {"1.5", "1", false}, {"1.50", "1", false}, {"1,5", "1", true}};  // "1,5" reads 15
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " / " + c.flag);
    server.Serve(Config(c.version, c.flag, "https://play.example/game", "New rules inside"));
    auto g = MakeGame(GameSetup(server.Url(), true));
    ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
    tav::Node* menu = UiManager::instance->main_Menu;
    EXPECT_EQ(ActiveAt(menu, "UpDate_Panel"), c.notice);
    EXPECT_TRUE(g->log.Contains("DisplayData"));
    if (c.notice) {
      // A forced update offers no way to decline, so the No button has to be hidden.
      EXPECT_FALSE(ActiveAt(menu, "UpDate_Panel/BG/No"));
      EXPECT_EQ(menu->Find("UpDate_Panel/BG/Title_Image/Text")->GetComponent<tav::TextLabel>()->text, "Force Update");
      EXPECT_EQ(menu->Find("UpDate_Panel/BG/Text")->GetComponent<tav::TextLabel>()->text, "New rules inside");
    }
    // The address is stored whether or not a notice appears: the version check does not hold it
    // back.
    EXPECT_EQ(g->platform->Settings().GetString(RemoteConfigManager::PREF_ONLINE_GAME_URL), "https://play.example/game");
  }
}

TEST_F(RemoteConfig, AFetchLogsItsStepsInOrderWithTheValuesAsServed) {
  // A date-like version has more digits than a short number format keeps.
  server.Serve(Config("20240115.5", "1", "https://play.example/game", "New rules"));
  auto g = MakeGame(GameSetup(server.Url(), true));
  ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
  // The first check is expected to report UnavailableOther, and initialization and the fetch still
  // follow. The "AND FETCH DATA" line comes before "FetchComplete called" because starting a fetch
  // does not wait for its answer. With six significant digits the version would read 2.02401e+07.
  const std::vector<std::string> steps = {"Is Net Connected => True",
                                          "CheckRemoteConfigDependency dependencyStatus => UnavailableOther",
                                          "RemoteConfig initialized",
                                          "RemoteConfig configured and ready!",
                                          "Fetching data...",
                                          "DEPENDENCY STATUS AVAILABLE AND FETCH DATA",
                                          "FetchComplete called",
                                          "Fetch completed successfully!",
                                          "DisplayData",
                                          "ONLINE GAME URL => https://play.example/game",
                                          "FORCE UPDATE STATUS => 1",
                                          "SERVER VERSION => 20240115.5",
                                          "UPDATE NOTE => New rules"};
  const auto lines = g->log.Texts();
  auto at = lines.begin();
  for (const auto& step : steps) {
    EXPECT_EQ(g->log.Count(step), 1) << step;
    // The search goes on from the previous hit, so a step logged earlier than its predecessor is
    // not found and counts as out of order. Other lines may stand in between.
    at = std::find(at, lines.end(), step);
    ASSERT_TRUE(at != lines.end()) << "missing or out of order: " << step;
  }
  EXPECT_TRUE(ActiveAt(UiManager::instance->main_Menu, "UpDate_Panel"));
}

TEST_F(RemoteConfig, ControlCharactersOfTheNoteReachNeitherTheTerminalNorTheScreen) {
  // C0 and C1 controls (U+009B is the one-byte escape that starts a terminal command), a NUL in
  // the middle, Windows line ends and a tab.
  const std::string note = R"(Red\u001b[31m \u009b2J now\u0000 and later\r\nline\ttwo\u0085.)";
  server.Serve(R"({"android_version":"2","android_app_force_update_status":"1","online_game_url":"",)"
               R"("android_note":")" + note + R"("})");
  auto g = MakeGame(GameSetup(server.Url(), true));
  ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
  EXPECT_TRUE(g->log.Contains(R"(UPDATE NOTE => Red\x1B[31m \u009B2J now\x00 and later\r\nline\ttwo\u0085.)"));
  for (const auto& line : g->log.Texts())
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      EXPECT_FALSE(c < 0x20 || c == 0x7F) << line;
      // In UTF-8 the C1 controls are the byte C2 followed by 80 to 9F. A byte after C2 is at least
      // 80 in valid text, so testing the upper end is enough, and C2 A0, the no-break space, stays
      // allowed.
      EXPECT_FALSE(c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F) << line;
    }
  tav::Node* label = UiManager::instance->main_Menu->Find("UpDate_Panel/BG/Text");
  ASSERT_TRUE(ActiveAt(UiManager::instance->main_Menu, "UpDate_Panel"));
  // On screen the controls vanish without trace, \r\n becomes one line end and the tab a space.
  // Only the escape byte goes; the "[31m" after it is ordinary text and stays.
  EXPECT_EQ(label->GetComponent<tav::TextLabel>()->text, "Red[31m 2J now and later\nline two.");
}

TEST_F(RemoteConfig, AddressFromTheServerDrivesTheOnlineButton) {
  server.Serve(Config("1", "0", "https://play.example/game"));
  auto g = MakeGame(GameSetup(server.Url(), true));
  ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
  ASSERT_TRUE(OnlineButton()->ActiveInHierarchy());
  // One listener means one click opens the address once; a second registration would open it
  // twice.
  EXPECT_EQ(OnlineButton()->GetComponent<tav::Button>()->RuntimeListenerCount(), 1);
  OnlineButton()->GetComponent<tav::Button>()->Click();
  EXPECT_EQ(g->AppServices().opened, std::vector<std::string>{"https://play.example/game"});

  // The next run gets an empty address: the button goes, with its handler.
  server.Serve(Config("1", "0", ""));
  // The cached address is given by hand, as the earlier run would have left it.
  GameSetup s(server.Url(), true, "https://play.example/game");
  auto h = MakeGame(s);
  EXPECT_TRUE(OnlineButton()->ActiveInHierarchy());  // from the cache, before the answer
  ASSERT_TRUE(WaitForLine(*h, "Fetch completed successfully!"));
  EXPECT_FALSE(OnlineButton()->ActiveInHierarchy());
  EXPECT_EQ(OnlineButton()->GetComponent<tav::Button>()->RuntimeListenerCount(), 0);
  // An empty address in a valid answer is a real value and overwrites the cache, unlike the failed
  // answers further down, which leave it alone.
  EXPECT_EQ(h->platform->Settings().GetString(RemoteConfigManager::PREF_ONLINE_GAME_URL), "");
}

TEST_F(RemoteConfig, OfflineStartUsesTheCacheAndFetchesOnceWhenTheNetworkReturns) {
  server.Serve(Config("1", "0", "https://new.example/game"));
  auto g = MakeGame(GameSetup(server.Url(), false, "https://old.example/game"));
  EXPECT_TRUE(OnlineButton()->ActiveInHierarchy());
  // Moves game time far enough for the reachability monitor to look at the network; the same step
  // follows each change below.
  g->Frame(1.5);
  // Leaves real time for a wrongly started worker to reach the server before the count is read.
  g->Loop().WaitForPosted(0.2);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_FALSE(g->log.AnyStartsWith("CheckRemoteConfigDependency"));

  // The reachability monitor notices the network, the bridge raises the event, the fetch runs.
  g->AppServices().reachability = tav::NetworkReachability::ReachableViaCarrierDataNetwork;
  g->Frame(1.5);
  EXPECT_TRUE(g->log.Contains("NET STATUS => Internet Connected"));
  EXPECT_TRUE(g->log.Contains("NetworkConnectivityChangedEvent => True"));
  ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
  EXPECT_EQ(g->platform->Settings().GetString(RemoteConfigManager::PREF_ONLINE_GAME_URL), "https://new.example/game");

  // Losing and regaining the network again fetches nothing more.
  g->AppServices().reachability = tav::NetworkReachability::NotReachable;
  g->Frame(1.5);
  g->AppServices().reachability = tav::NetworkReachability::ReachableViaLocalAreaNetwork;
  g->Frame(1.5);
  g->Loop().WaitForPosted(0.3);
  // Still the one request from the first return of the network.
  EXPECT_EQ(server.Requests(), 1);
  // The check made on a connectivity change has its own log line and reports Available, and it
  // must have run only once although the network came back twice.
  EXPECT_EQ(g->log.Count("NetworkConnectivityChangedEvent dependencyStatus => Available"), 1);
}

TEST_F(RemoteConfig, ACheckThatEndedWithAnotherReasonIsNotRepeated) {
  // No address is how the game ships: an information line, no error. An address that is not http
  // or https is a mistake the person can mend: an error line.
  struct Case {
    std::string url;
    const char* status;
    std::string line;
    tav::LogLevel level;
  } cases[] = {{"", "UnavailableMissing", "Remote config has no address configured: nothing to fetch",
                tav::LogLevel::Info},
               {"ftp://127.0.0.1/config", "UnavailableInvalid",
                "Could not resolve all remote config dependencies: UnavailableInvalid", tav::LogLevel::Error}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    auto g = MakeGame(GameSetup(c.url, true));
    ASSERT_TRUE(WaitForLine(*g, c.line));
    // Imitates the network coming back, which starts the fetch after an offline start; here the
    // check has already ended with a definite reason, so nothing may start.
    PluginWrapper::instance->networkStatusCallback("true");
    g->Loop().WaitForPosted(0.2);
    EXPECT_TRUE(g->log.Contains(std::string("CheckRemoteConfigDependency dependencyStatus => ") + c.status));
    EXPECT_EQ(g->log.Count(c.line), 1);
    EXPECT_FALSE(g->log.Contains("Fetching data..."));
    // Counts errors over the whole log, not just the expected line, so the case without an address
    // must produce none and the ftp case exactly one.
    int errors = 0;
    for (const auto& l : g->log.Lines()) errors += l.level == tav::LogLevel::Error;
    EXPECT_EQ(errors, c.level == tav::LogLevel::Error ? 1 : 0);
    if (c.level == tav::LogLevel::Info) {
      EXPECT_FALSE(g->log.AnyStartsWith("Could not resolve all remote config dependencies"));
    }
    // The event outlives this turn of the loop, and the next case's callback should not reach
    // handlers of this game.
    PluginWrapper::ClearInternetStatusChanged();
  }
  EXPECT_EQ(server.Requests(), 0);
}

TEST_F(RemoteConfig, BadAnswersKeepTheCachedAddress) {
  // 70 * 1024 = 71680 filler characters, above the limit of 65536 bytes, in JSON that is otherwise
  // well formed, so only the size can be the reason for refusal.
  const std::string big = R"({"android_version":"2","android_note":")" + std::string(70 * 1024, 'x') + R"("})";
  struct Case {
    const char* name;
    std::string body;
    int status;
    bool hold;
    // True where the transfer and the JSON are fine and only the version is unusable: such a fetch
    // counts as completed, and the configuration is turned down later, at display.
    bool reachesDisplay;
    const char* why;  // the line that says what went wrong
  } cases[] = {
      {"malformed JSON", "{\"android_version\": ", 200, false, false,
       "Fetch encountered an error: answer is not a JSON object of texts and numbers"},
      {"not an object", "[1, 2, 3]", 200, false, false,
       "Fetch encountered an error: answer is not a JSON object of texts and numbers"},
      {"value of a wrong type", R"({"android_version":"2","online_game_url":{"a":1}})", 200, false, false,
       "Fetch encountered an error: answer is not a JSON object of texts and numbers"},
      {"body over the bound", big, 200, false, false, "Fetch failed: answer larger than 65536 bytes"},
      {"error status", Config("2", "1", ""), 500, false, false, "Fetch failed: HTTP status 500"},
      {"no answer in time", Config("2", "1", ""), 200, true, false, "Fetch failed: no answer in time"},
      {"no version number", R"({"online_game_url":""})", 200, false, true,
       "Remote version android_version is missing: nothing of this configuration is applied"},
      {"a version that is not a number", R"({"android_version":"soon\u009b","online_game_url":""})", 200, false, true,
       "Remote version android_version => soon\\u009B is not a number: nothing of this configuration is applied"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Serve(c.body, c.status, c.hold);
    // The half second is there for the held answer, which has to run into the timeout; the other
    // cases must be answered within it.
    auto g = MakeGame(GameSetup(server.Url(), true, "https://cached.example/game", 0.5));
    // This line appears for failed fetches as well as successful ones, so one wait serves the
    // whole table.
    ASSERT_TRUE(WaitForLine(*g, "FetchComplete called"));
    EXPECT_EQ(g->log.Contains("DisplayData"), c.reachesDisplay);
    EXPECT_EQ(g->log.AnyStartsWith("Fetch encountered an error: "), !c.reachesDisplay);
    EXPECT_TRUE(g->log.Contains(c.why)) << c.why;
    EXPECT_FALSE(g->log.Contains("Fetch failed for unknown reason"));
    // Several answers carry an empty address that would have cleared the cache if applied. In the
    // two version cases the answer itself is well formed, so this shows that a configuration is
    // applied whole or not at all.
    EXPECT_EQ(g->platform->Settings().GetString(RemoteConfigManager::PREF_ONLINE_GAME_URL), "https://cached.example/game");
    EXPECT_TRUE(OnlineButton()->ActiveInHierarchy());
    // The error status and timeout cases hold version 2 with flag 1, which would open the panel if
    // their bodies were used.
    EXPECT_FALSE(ActiveAt(UiManager::instance->main_Menu, "UpDate_Panel"));
  }
}

TEST_F(RemoteConfig, TheMainLoopGoesOnWhileTheServerIsSilent) {
  server.Serve(Config("2", "1", "https://play.example/game"), 200, /*hold=*/true);
  auto g = MakeGame(GameSetup(server.Url(), true));
  // Start returned although the server holds the request; the loop keeps running frames.
  ASSERT_TRUE(WaitFor(*g, [&] { return server.Requests() == 1; }));
  // Ten frames go by with the request still held; a fetch that blocked the loop would not let them
  // through.
  for (int i = 0; i < 10; ++i) g->Frame();
  EXPECT_FALSE(g->log.Contains("FetchComplete called"));
  // A loop asleep in the desktop's input wait is woken by the posted completion.
  std::atomic<int> wakes{0};
  // Installed before Release, so the wake for the completion cannot be missed. The counter is
  // atomic because the hook may run on the thread that posts.
  g->Loop().SetWakeHook([&] { ++wakes; });
  server.Release();
  ASSERT_TRUE(WaitForLine(*g, "Fetch completed successfully!"));
  // The hook refers to wakes, which is destroyed before g at the end of the test, so it has to be
  // taken out first.
  g->Loop().SetWakeHook({});
  EXPECT_GE(wakes.load(), 1);
  EXPECT_TRUE(ActiveAt(UiManager::instance->main_Menu, "UpDate_Panel"));
}

TEST_F(RemoteConfig, AnAppClosedDuringAFetchEndsCleanly) {
  server.Serve(Config("2", "1", "https://play.example/game"), 200, /*hold=*/true);
  // Runs twice so that a second game starts after one was torn down in mid-transfer. The server
  // counts across both, hence i + 1. Nothing calls Release here, so neither game can have ended by
  // getting its answer.
  for (int i = 0; i < 2; ++i) {
    auto g = MakeGame(GameSetup(server.Url(), true));
    ASSERT_TRUE(WaitFor(*g, [&] { return server.Requests() == i + 1; }));
    g.reset();  // the transfer is aborted and the worker joined; nothing runs afterwards
    PluginWrapper::ClearInternetStatusChanged();
  }
  // An offline game without an address starts no fetch of its own, so a completion line in its log
  // could only come from one of the closed games.
  auto g = MakeGame(GameSetup("", false));
  g->Frame();
  EXPECT_FALSE(g->log.Contains("FetchComplete called"));
}

TEST_F(RemoteConfig, PushTokenIsKeptAndNeverLogged) {
  server.Serve(Config("1", "0", ""));
  auto g = MakeGame(GameSetup(server.Url(), true));
  ASSERT_TRUE(WaitForLine(*g, "Received Registration Token"));
  const std::string token = g->platform->Settings().GetString(RemoteConfigManager::PREF_PUSH_TOKEN);
  ASSERT_EQ(token.size(), 64u);
  EXPECT_EQ(g->log.Count("Received Registration Token"), 1);
  // The arrival of the token is announced without its value, and the whole log is searched in case
  // some other line repeats it.
  for (const auto& line : g->log.Texts()) EXPECT_EQ(line.find(token), std::string::npos) << line;
  // Another app on the same settings keeps the token.
  EXPECT_EQ(RemoteConfigManager::instance->Push()->Token(), token);
}

TEST(OutsideTexts, LogAndScreenFilters) {
  struct Case {
    // The log column keeps a mark for what was removed, the screen column does not. The text with
    // a NUL needs its length of 3, or it would end after "a". In "\xC2\x9B" "6n" the literal is
    // split because 6 is a hex digit and would be read as part of the escape.
    std::string in, log, screen;
  } cases[] = {
      {"plain text, \xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "plain text, \xC3\xA9t\xC3\xA9 \xE2\x82\xAC",
       "plain text, \xC3\xA9t\xC3\xA9 \xE2\x82\xAC"},
      {std::string("a\0b", 3), "a\\x00b", "ab"},
      {"\x1B]0;title\x07", "\\x1B]0;title\\x07", "]0;title"},
      {"\xC2\x9B" "6n\xC2\x80\xC2\x9F\xC2\xA0", "\\u009B6n\\u0080\\u009F\xC2\xA0", "6n\xC2\xA0"},
      // Bytes that are not UTF-8: a lone C1 byte (the same escape to an 8-bit terminal), a cut
      // sequence, an overlong slash.
      {"x\x9By\xE2\x82", "x\\x9By\\xE2\\x82", "xy"},
      {"\xC0\xAF", "\\xC0\\xAF", ""},
      {"one\r\ntwo\rthree\tfour\x7F", "one\\r\\ntwo\\rthree\\tfour\\x7F", "one\ntwo\nthree four"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogSafe(c.in), c.log);
    EXPECT_EQ(ScreenSafe(c.in), c.screen);
  }
  // A long text is cut between characters, not inside one.
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += "\xE2\x82\xAC";
  // A euro sign takes three bytes: three of them make 9, still below 10, and the fourth brings the
  // text to 12. The limit can therefore be passed by the rest of the last character, and the dots
  // come on top.
  EXPECT_EQ(LogSafe(euros, 10), "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC...");
}

TEST(VersionNumbers, InstalledWithTheLocaleRemoteCultureIndependent) {
  // In German the comma is the decimal sign, yet "1.5" is still read as 1.5, while the dot in
  // "1.500" separates thousands and gives 1500. Of "1.5.2" the leading 1.5 is used, and a text
  // without a number gives NaN.
  struct Case {
    const char* text;
    const char* locale;
    double value;  // NaN: no number
  } installed[] = {{"1.5", "C", 1.5},           {"1,5", "de_DE.UTF-8", 1.5}, {"1.5", "de_DE.UTF-8", 1.5},
                   {"1.500", "de_DE", 1500},    {"1.5.2", "C", 1.5},        {"2", "fr_FR", 2},
                   {"version", "C", NAN}};
  for (const auto& c : installed) {
    SCOPED_TRACE(std::string(c.text) + " in " + c.locale);
    const double v = ParseInstalledVersion(c.text, c.locale);
    // NaN is not equal to itself, so it needs a test of its own.
    if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(v));
    else EXPECT_DOUBLE_EQ(v, c.value);
  }
  EXPECT_EQ(ParseInvariantNumber(" 2 "), 2.0);
  // Commas are skipped whatever the locale, so 1,10 becomes 110.
  EXPECT_EQ(ParseInvariantNumber("1,10"), 110.0);
  // Versions compare as decimal numbers, not part by part: 1.10 is 1.1 and so lower than 1.9. A
  // server that follows 1.9 with 1.10 announces nothing newer.
  EXPECT_LT(*ParseInvariantNumber("1.10"), *ParseInvariantNumber("1.9"));
  EXPECT_FALSE(ParseInvariantNumber(""));
  // Stricter than the installed version: a third part makes the whole text invalid instead of
  // being cut off.
  EXPECT_FALSE(ParseInvariantNumber("2.0.1"));
  EXPECT_FALSE(ParseInvariantNumber("1,5x"));
}

TEST_F(RemoteConfig, ClientThrottlesRepeatedFetchesAndAbortsOnStop) {
  using namespace tav::net;
  server.Serve(R"({"k":"v"})");
  RemoteConfigOptions options;
  options.endpoint = server.Url();
  // Longer than the 10 s waits below, so the aborted transfer at the end cannot have ended through
  // its own timeout.
  options.limits.timeoutSeconds = 30;
  RemoteConfigClient client(options);
  std::mutex m;
  std::condition_variable cv;
  std::vector<TaskOutcome> outcomes;
  // Outcomes may arrive on a thread of the client, so the list is changed under the mutex and the
  // waiting test is woken.
  auto record = [&](TaskOutcome o) {
    std::lock_guard lock(m);
    outcomes.push_back(o);
    cv.notify_all();
  };
  auto waitFor = [&](size_t n) {
    std::unique_lock lock(m);
    return cv.wait_for(lock, std::chrono::seconds(10), [&] { return outcomes.size() >= n; });
  };
  client.Fetch(0, record);
  // The second fetch follows at once and is refused by the client itself: it ends as Faulted with
  // the reason Throttled, and the server sees one request only.
  client.Fetch(0, record);
  ASSERT_TRUE(waitFor(2));
  EXPECT_EQ(outcomes[0], TaskOutcome::Completed);
  EXPECT_EQ(outcomes[1], TaskOutcome::Faulted);
  EXPECT_EQ(client.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
  EXPECT_GT(client.Info().throttledEndTime, std::chrono::system_clock::now());
  EXPECT_EQ(server.Requests(), 1);
  // Values fetched take effect only once activated.
  EXPECT_EQ(client.GetString("k"), "");
  EXPECT_TRUE(client.Activate());
  EXPECT_EQ(client.GetString("k"), "v");

  // A transfer in flight is aborted by Stop, not waited for.
  RemoteConfigClient slow(options);
  // The slow client is a separate object, so the throttling of the first does not stop its fetch.
  server.Serve(R"({"k":"w"})", 200, /*hold=*/true);
  slow.Fetch(0, record);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Stop has to meet a transfer that is really under way, so the test waits for the server to see
  // it: the count is 2 because the first client made one request.
  while (server.Requests() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_EQ(server.Requests(), 2);
  slow.Stop();
  ASSERT_TRUE(waitFor(3));
  // Cancelled, not Faulted: a stopped transfer still reports an outcome, but one that can be told
  // apart from a failure.
  EXPECT_EQ(outcomes[2], TaskOutcome::Cancelled);
}
