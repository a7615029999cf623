#pragma once
// The one place that includes coroutine support, so older standard libraries (which ship it
// as <experimental/coroutine>) build the same code.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hg::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace hg::coro
#else
#include <experimental/coroutine>
namespace hg::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hg::coro
#endif
