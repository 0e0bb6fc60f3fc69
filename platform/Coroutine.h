// The coroutine names the timed sequences use, from <coroutine> where the standard library has it
// and from <experimental/coroutine> where it only has that (the libc++ of some web toolchains).
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace tav::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tav::coro
#else
#include <experimental/coroutine>
// That library's compiler warns at every coroutine that the experimental names will go; they are
// the only ones it has.
#if defined(__clang__)
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace tav::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tav::coro
#endif
