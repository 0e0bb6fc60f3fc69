// Remote configuration where transfers may not block (a browser): the whole service runs on the main
// loop through the platform's transport, with the same limits, answers and log lines as on a worker.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Presentation.h"
#include "platform/net/HttpGet.h"
#include "tests/services/ServiceFixture.h"

namespace {

// Holds each transfer until the test answers it, as a slow network would; answers arrive as posted
// work of the loop, as the page's do.
class HeldTransport : public tav::net::HttpTransport {
 public:
  explicit HeldTransport(tav::MainLoop& loop) : loop_(loop) {}
  uint64_t Get(const std::string& url, const tav::net::HttpLimits& limits,
               std::function<void(tav::net::HttpResult)> done) override {
    urls.push_back(url);
    lastLimits = limits;
    held_[++next_] = std::move(done);
    return next_;
  }
  void Cancel(uint64_t transfer) override {
    if (held_.erase(transfer)) ++cancelled;
  }
  bool Answer(tav::net::HttpResult r) {
    if (held_.empty()) return false;
    auto done = std::move(held_.begin()->second);
    held_.erase(held_.begin());
    loop_.Post([done = std::move(done), r] { done(r); });
    return true;
  }
  size_t Held() const { return held_.size(); }

  std::vector<std::string> urls;
  tav::net::HttpLimits lastLimits;
  int cancelled = 0;

 private:
  tav::MainLoop& loop_;
  std::map<uint64_t, std::function<void(tav::net::HttpResult)>> held_;
  uint64_t next_ = 0;
};

tav::net::HttpResult Body(const std::string& body) {
  tav::net::HttpResult r;
  r.status = 200;
  r.body = body;
  return r;
}

struct Game {
  std::unique_ptr<HeadlessGame> game;
  std::shared_ptr<HeldTransport> transport;
};

Game Start(const std::string& url) {
  Game g;
  GameSetup s(url, true);
  s.beforeStart = [&g](HeadlessGame& h) {
    g.transport = std::make_shared<HeldTransport>(h.platform->loop);
    h.platform->httpTransport = g.transport;
  };
  g.game = MakeGame(s);
  return g;
}

class RemoteConfigOnLoop : public ::testing::Test {
 protected:
  void TearDown() override { PluginWrapper::ClearInternetStatusChanged(); }
};

}  // namespace

TEST_F(RemoteConfigOnLoop, AFetchThroughTheTransportRunsOnTheLoopWithTheLimits) {
  Game g = Start("https://config.example/tavolani.json");
  HeadlessGame& h = *g.game;
  // Nothing runs behind the loop's back: the check and the fetch wait for its steps.
  EXPECT_EQ(h.log.Count("RemoteConfig initialized"), 0);
  h.Frame();
  h.Frame();
  ASSERT_EQ(g.transport->urls, std::vector<std::string>{"https://config.example/tavolani.json"});
  EXPECT_EQ(g.transport->lastLimits.maxBytes, 64u * 1024);
  EXPECT_DOUBLE_EQ(g.transport->lastLimits.timeoutSeconds, 10.0);
  EXPECT_EQ(h.log.Count("FetchComplete called"), 0) << "the answer has not come yet";

  ASSERT_TRUE(g.transport->Answer(Body(R"({"android_version":"1.0","android_app_force_update_status":"0",)"
                                       R"("android_note":"n","online_game_url":"https://play.example/game"})")));
  for (int i = 0; i < 4; ++i) h.Frame();
  EXPECT_EQ(h.log.Count("Fetch completed successfully!"), 1);
  EXPECT_EQ(h.log.Count("ONLINE GAME URL => https://play.example/game"), 1);
  EXPECT_TRUE(RemoteConfigManager::instance->onlineGame_Button->ActiveInHierarchy());
}

TEST_F(RemoteConfigOnLoop, FailedTransfersAreReportedAsOnTheWorker) {
  struct Case {
    tav::net::HttpError error;
    const char* message;
  };
  for (const Case& c : {Case{tav::net::HttpError::TooLarge, "answer larger than 65536 bytes"},
                        Case{tav::net::HttpError::TimedOut, "no answer in time"},
                        Case{tav::net::HttpError::Status, "HTTP status 503"}}) {
    Game g = Start("https://config.example/c.json");
    g.game->Frame();
    g.game->Frame();
    tav::net::HttpResult r;
    r.error = c.error;
    r.message = c.message;
    ASSERT_TRUE(g.transport->Answer(r)) << c.message;
    for (int i = 0; i < 4; ++i) g.game->Frame();
    EXPECT_EQ(g.game->log.Count(std::string("Fetch encountered an error: ") + c.message), 1) << c.message;
    EXPECT_FALSE(RemoteConfigManager::instance->onlineGame_Button->ActiveInHierarchy());
  }
}

TEST_F(RemoteConfigOnLoop, AnAppClosedDuringATransferCancelsItAndHearsNothing) {
  Game g = Start("https://config.example/c.json");
  g.game->Frame();
  g.game->Frame();
  ASSERT_EQ(g.transport->Held(), 1u);
  std::shared_ptr<HeldTransport> transport = g.transport;
  g.game.reset();  // the page goes while the answer is on its way
  EXPECT_EQ(transport->cancelled, 1);
  EXPECT_EQ(transport->Held(), 0u);
}
