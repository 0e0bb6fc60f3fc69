// Timed sequences as C++20 coroutines: the body reads like the step list it implements.
//   Sequence Roll() { Step1(); co_await Wait(1.2); Step2(); }
// A sequence starts suspended; MainLoop::Start runs its first part at once and resumes it after each
// wait on the loop's clock. Stopping a sequence destroys its frame at its current wait.
#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/Coroutine.h"

namespace tav {

class MainLoop;

class Sequence {
 public:
  struct promise_type {
    MainLoop* loop = nullptr;
    uint64_t id = 0;
    Sequence get_return_object() {
      return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
    }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

// co_await Wait(seconds): resume this sequence that many seconds later on the loop's clock.
struct Wait {
  // Written as Wait(0.15) in sequences; a constructor, since not every compiler takes parenthesised
  // aggregate initialisation.
  explicit Wait(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace tav
