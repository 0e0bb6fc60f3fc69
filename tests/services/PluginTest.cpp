// The plug-in bridge: forwarding with its log lines and method names, the connectivity callback and
// event, and the desktop plug-in object behind it.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/Presentation.h"
#include "services/DesktopPlugin.h"
#include "services/ServiceNodes.h"
#include "tests/services/ServiceFixture.h"

namespace {

// Drives PluginWrapper inside a headless game and compares the results with the game's log, the
// handlers' records and the app services. RecordingPlugin takes the place of the desktop plug-in
// object and keeps the calls in order, so that a test can check what the bridge forwards.
// StatusLog subscribes to the connectivity event and keeps the statuses it hears. That event is
// static and belongs to no single game, which is why the fixture empties it before and after each
// test.
struct RecordingPlugin : PluginObject {
  std::vector<std::pair<std::string, std::vector<std::string>>> calls;
  void Call(const std::string& method, const std::vector<std::string>& args) override { calls.emplace_back(method, args); }
  std::string CallString(const std::string& method) override {
    calls.emplace_back(method, std::vector<std::string>{});
    return "IT";
  }
  bool CallBool(const std::string& method) override {
    calls.emplace_back(method, std::vector<std::string>{});
    return true;
  }
};

// Handlers are a plain function plus the object's address, so two calls of Subscription() on one
// log give equal values, and a later one can remove an earlier one.
struct StatusLog {
  std::vector<bool> seen;
  static void Handler(void* self, bool status) { static_cast<StatusLog*>(self)->seen.push_back(status); }
  OnInternetStatusChanged Subscription() { return {this, &StatusLog::Handler}; }
};

class Plugin : public ::testing::Test {
 protected:
  // The game member is built before SetUp runs, so this also drops subscriptions made while the
  // game started.
  void SetUp() override { PluginWrapper::ClearInternetStatusChanged(); }
  void TearDown() override { PluginWrapper::ClearInternetStatusChanged(); }
  HeadlessGame game;
  PluginWrapper& bridge() { return *PluginWrapper::instance; }
};

}  // namespace

TEST_F(Plugin, OnlyTheExactTextTrueMeansConnected) {
  StatusLog log;
  PluginWrapper::SubscribeInternetStatusChanged(log.Subscription());
  // The comparison is case-sensitive, and everything but "true" counts as offline, the empty text
  // included.
  const std::pair<const char*, bool> cases[] = {{"true", true}, {"True", false}, {"1", false}, {"false", false}, {"", false}};
  for (auto& [text, connected] : cases) {
    // An emptied log ties the line checked below to this one callback.
    game.log.Clear();
    bridge().networkStatusCallback(text);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.back(), connected) << '"' << text << '"';
    EXPECT_TRUE(game.log.Contains(connected ? "NET STATUS => Internet Connected" : "NET STATUS => Internet Disconnected"));
  }
  // Four of the five inputs in a row give false and are still reported one by one: a repeated
  // status is not swallowed.
  EXPECT_EQ(log.seen.size(), 5u);
}

// Equal subscriptions are counted, not merged: 2 added and 1 removed leaves 1, so one callback is
// heard once.
TEST_F(Plugin, SubscribedTwiceUnsubscribedOnceLeavesOne) {
  StatusLog log;
  PluginWrapper::InternetStatusChanged += log.Subscription();
  PluginWrapper::InternetStatusChanged += log.Subscription();
  PluginWrapper::InternetStatusChanged -= log.Subscription();
  EXPECT_EQ(PluginWrapper::InternetStatusChanged.Count(), 1);
  bridge().networkStatusCallback("true");
  EXPECT_EQ(log.seen, std::vector<bool>{true});
  PluginWrapper::InternetStatusChanged -= log.Subscription();
  PluginWrapper::InternetStatusChanged -= log.Subscription();  // nothing left: no change
  bridge().networkStatusCallback("true");
  // Still one entry from the first callback: the second found no handler left.
  EXPECT_EQ(log.seen.size(), 1u);
  EXPECT_TRUE(game.log.Contains("NET STATUS => Internet Connected"));
}

// Each thread works with its own log, so however the threads interleave, 50 added and 25 removed
// leave 25 per log, 200 in all. An update lost between threads would change that sum.
TEST_F(Plugin, SubscriptionsFromManyThreadsAreAllKept) {
  StatusLog logs[8];
  std::vector<std::thread> threads;
  for (auto& l : logs)
    threads.emplace_back([&l] {
      for (int i = 0; i < 50; ++i) PluginWrapper::SubscribeInternetStatusChanged(l.Subscription());
      for (int i = 0; i < 25; ++i) PluginWrapper::UnsubscribeInternetStatusChanged(l.Subscription());
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(PluginWrapper::InternetStatusChangedCount(), 8 * 25);
}

TEST_F(Plugin, OperationsForwardWithTheirLogLinesAndMethodNames) {
  auto recorder = std::make_shared<RecordingPlugin>();
  // The test keeps its own reference to the recorder, so it can read the calls after the bridge
  // has used it.
  bridge().plugin = recorder;
  game.log.Clear();
  bridge().ShowToast("Hi", 1);
  EXPECT_EQ(bridge().GetCountry(), "IT");
  EXPECT_TRUE(bridge().IsInternetAvailable());
  bridge().MinimizeApp();
  bridge().QuiteApp();
  bridge().ShareText("T", "M");
  bridge().sendEmail("a@b.c", "S", "B");
  using Args = std::vector<std::string>;
  // Method names are compared letter by letter, "shareTex" and "quiteApp" included, because the
  // plug-in is addressed by these texts. The integer 1 given to ShowToast arrives as the text "1".
  const std::vector<std::pair<std::string, Args>> expected = {
      {"showToast", {"Hi", "1"}}, {"getCountry", {}}, {"isInternetConnected", {}}, {"minimizeApp", {}},
      {"quiteApp", {}},           {"shareTex", {"T", "M"}}, {"sendEmail", {"a@b.c", "S", "B"}}};
  EXPECT_EQ(recorder->calls, expected);
  // Seven operations give five lines: the list is exact, so MinimizeApp and QuiteApp must stay
  // silent.
  EXPECT_EQ(game.log.Texts(), (std::vector<std::string>{"SHOW TOAST =>Hi", "GET COUNTRY", "NET STATUS CHECK",
                                                        "Into ShareText", "Into sendEmail"}));
}

TEST_F(Plugin, DesktopPluginDoesWhatAPersonSees) {
  auto& app = game.AppServices();
  // The country is the region part of the locale: de_DE.UTF-8 gives DE.
  app.locale = "de_DE.UTF-8";
  EXPECT_EQ(bridge().GetCountry(), "DE");
  EXPECT_FALSE(bridge().IsInternetAvailable());
  app.reachability = tav::NetworkReachability::ReachableViaLocalAreaNetwork;
  EXPECT_TRUE(bridge().IsInternetAvailable());

  // A long toast stays 3.5 s.
  tav::Node* toast = game.Find(kToastPath);
  bridge().ShowToast("Hi", 1);
  EXPECT_TRUE(toast->ActiveInHierarchy());
  EXPECT_EQ(toast->GetComponentInChildren<tav::TextLabel>()->text, "Hi");
  // The two steps lie on either side of the limit: 3.4 s is still visible, 3.4 + 0.2 = 3.6 s is
  // not.
  game.Advance(3.4);
  EXPECT_TRUE(toast->ActiveInHierarchy());
  game.Advance(0.2);
  EXPECT_FALSE(toast->ActiveInHierarchy());

  // Only the message goes to the clipboard, not the title, and a toast tells the person about it.
  bridge().ShareText("Tavolani", "come and play");
  EXPECT_EQ(app.clipboard, "come and play");
  EXPECT_TRUE(toast->ActiveInHierarchy());

  // Nothing in the texts can add recipients or headers to the mail.
  bridge().sendEmail("me@example.org", "Hello & bye", "line one\nline two?cc=x@y.z");
  ASSERT_EQ(app.opened.size(), 1u);
  EXPECT_EQ(app.opened[0], "mailto:me@example.org?subject=Hello%20%26%20bye&body=line%20one%0Aline%20two%3Fcc%3Dx%40y.z");
  // The question mark and equals sign in the recipient are escaped to %3F and %3D, so "cc=" stays
  // part of the address instead of opening a header. The @ of the recipient stays plain, while in
  // the body it becomes %40.
  bridge().sendEmail("x?cc=evil@example.org", "", "");
  EXPECT_EQ(app.opened.back(), "mailto:x%3Fcc%3Devil@example.org?subject=&body=");

  bridge().MinimizeApp();
  EXPECT_EQ(app.minimized, 1);
  bridge().QuiteApp();
  EXPECT_TRUE(app.quitRequested);
}

TEST_F(Plugin, AddressesOtherThanWebAndMailAreRefused) {
  // The third address has an accepted scheme but contains a space, so the scheme alone does not
  // decide.
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://a.example/x y", "; rm -rf /"}) {
    game.log.Clear();
    RemoteConfigManager::instance->OnlineGameButton(address);
    EXPECT_TRUE(game.log.AnyStartsWith("Refused to open an address")) << address;
  }
  // Checked after the loop, so it covers the four refused addresses together; the next call shows
  // that the same path does open a plain https address.
  EXPECT_TRUE(game.AppServices().opened.empty());
  RemoteConfigManager::instance->OnlineGameButton("https://play.example/game");
  EXPECT_EQ(game.AppServices().opened, std::vector<std::string>{"https://play.example/game"});
}
