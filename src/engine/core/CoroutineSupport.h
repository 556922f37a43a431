#pragma once

// C++20 coroutines. The web toolchain's libc++ still keeps them under
// std::experimental; naming them in std lets the compiler and our code use
// the standard spelling on both.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
