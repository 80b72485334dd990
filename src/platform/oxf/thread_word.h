// A thread-local word (a pointer, a count, a flag) that belongs to the
// framework thread running the code: while the runtime's threads are
// cooperative (several fibers on one OS thread, see virtual_clock.h) each
// fiber keeps its own copy, starting from zero, instead of sharing the OS
// thread's. On OS threads nothing changes.
//
// Declare the word `thread_local` as usual and register it once, from a
// static initialiser of the file that owns it:
//
//   thread_local int tDepth = 0;
//   const bool tDepthFollowsThreads = oxf::followsFrameworkThreads([]() -> auto& { return tDepth; });
#pragma once

#include <cstring>
#include <type_traits>

namespace oxf {
namespace internal {
bool addThreadWord(void* (*get)() noexcept, void (*set)(void*) noexcept) noexcept;
}

// `Access` is a lambda without captures that answers a reference to the word.
template <class Access>
bool followsFrameworkThreads(Access) noexcept {
  using T = std::remove_reference_t<decltype(Access{}())>;
  static_assert(sizeof(T) <= sizeof(void*) && std::is_trivially_copyable_v<T>,
                "a word: at most the size of a pointer, copied as bytes");
  return internal::addThreadWord(
      []() noexcept -> void* {
        void* word = nullptr;
        std::memcpy(&word, &Access{}(), sizeof(T));
        return word;
      },
      [](void* word) noexcept { std::memcpy(&Access{}(), &word, sizeof(T)); });
}

}  // namespace oxf
