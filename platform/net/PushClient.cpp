// Local push client: token kept in the settings, handlers behind a mutex, calls on the main loop.
#include "platform/net/PushClient.h"

#include <random>

namespace tav::net {

// Holds token and message handlers under one mutex and calls them from copies with the mutex
// released, so a handler may itself add or remove handlers. Registering a token handler posts a
// delivery that finds it again by id, then reads or creates the stored token. Both lists draw ids
// from one counter, so an id is never shared between them.
PushClient::PushClient(SettingsStore& settings, MainLoop& loop, std::string settingsKey)
    : settings_(settings), loop_(loop), key_(std::move(settingsKey)), alive_(std::make_shared<bool>(true)) {}

// Deliveries still queued see false and do nothing. The flag is a plain bool read on the loop, so
// destruction belongs on that thread too.
PushClient::~PushClient() { *alive_ = false; }

std::string PushClient::MakeToken() {
  std::random_device rd;
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (int i = 0; i < 8; ++i) {
    const uint32_t word = rd();
    for (int b = 0; b < 4; ++b) {
      // Lowest byte first: the word 0x12345678 gives "78563412". Eight words of four bytes make
      // the 64 digits.
      const unsigned byte = (word >> (8 * b)) & 0xFFu;
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0xF]);
    }
  }
  return out;
}

std::string PushClient::Token() {
  std::string token = settings_.GetString(key_);
  // Anything but exactly 64 lowercase hex digits is replaced and stored, so later calls return the
  // same token.
  if (token.size() != 64 || token.find_first_not_of("0123456789abcdef") != std::string::npos) {
    token = MakeToken();
    settings_.SetString(key_, token);
  }
  return token;
}

int PushClient::AddTokenHandler(TokenHandler handler) {
  int id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    tokenHandlers_.emplace_back(id, std::move(handler));
  }
  // The loop is thread-safe to post to; the alive flag is only read on the loop.
  std::weak_ptr<bool> alive = alive_;
  loop_.Post([this, alive, id] {
    if (auto a = alive.lock(); a && *a) DeliverToken(id);
  });
  return id;
}

void PushClient::RemoveTokenHandler(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(tokenHandlers_, [&](auto& h) { return h.first == id; });
}

int PushClient::AddMessageHandler(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  const int id = nextId_++;
  messageHandlers_.emplace_back(id, std::move(handler));
  return id;
}

void PushClient::RemoveMessageHandler(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(messageHandlers_, [&](auto& h) { return h.first == id; });
}

int PushClient::HandlerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(tokenHandlers_.size() + messageHandlers_.size());
}

void PushClient::DeliverToken(int id) {
  TokenHandler handler;
  {
    std::lock_guard lock(mutex_);
    for (auto& h : tokenHandlers_)
      if (h.first == id) handler = h.second;
  }
  // Empty when the handler was removed between registration and delivery.
  if (handler) handler(Token());
}

void PushClient::RaiseMessage(const std::string& message) {
  std::vector<MessageHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    for (auto& h : messageHandlers_) handlers.push_back(h.second);
  }
  // A handler removed by an earlier one in this round still gets this message.
  for (auto& h : handlers) h(message);
}

}  // namespace tav::net
