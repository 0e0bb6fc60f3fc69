// A local push-messaging client: a registration token made once from the system's random source
// and kept in the settings store, handed to token handlers on the main loop after they register,
// and message events that the app (or a test) raises. Handlers may be added and removed from any
// thread; they are called on the main loop only. The token is never written to the log.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/SettingsStore.h"

namespace tav::net {

class PushClient {
 public:
  using TokenHandler = std::function<void(const std::string& token)>;
  using MessageHandler = std::function<void(const std::string& message)>;

  PushClient(SettingsStore& settings, MainLoop& loop, std::string settingsKey);
  ~PushClient();
  PushClient(const PushClient&) = delete;
  PushClient& operator=(const PushClient&) = delete;

  // Registering a token handler schedules the token's delivery to it on the main loop.
  int AddTokenHandler(TokenHandler handler);
  void RemoveTokenHandler(int id);
  int AddMessageHandler(MessageHandler handler);
  void RemoveMessageHandler(int id);
  int HandlerCount() const;

  // Main loop only.
  std::string Token();
  void RaiseMessage(const std::string& message);

  // 32 random bytes from std::random_device, as 64 lowercase hex digits.
  static std::string MakeToken();

 private:
  void DeliverToken(int id);

  SettingsStore& settings_;
  MainLoop& loop_;
  const std::string key_;
  std::shared_ptr<bool> alive_;
  mutable std::mutex mutex_;
  int nextId_ = 1;
  std::vector<std::pair<int, TokenHandler>> tokenHandlers_;
  std::vector<std::pair<int, MessageHandler>> messageHandlers_;
};

}  // namespace tav::net
