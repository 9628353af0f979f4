#pragma once

// The coroutine support of whichever standard library builds the game: the web build's libc++
// still keeps it under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace platform::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace platform::co
#else
#include <experimental/coroutine>
namespace platform::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace platform::co
#endif
