// The threads a test process starts, counted: this library is preloaded
// (LD_PRELOAD) into the test processes of the programs that have files on
// the lists of tests/one_thread_tests.cmake, and the test main asks it after
// each test how many threads the process has started so far
// (support/test_main.cpp). Every thread start passes here on its way to the
// C library's own (or a sanitizer's, which then calls the C library's).
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>

namespace {

std::atomic<int> gStarted{0};

using TCreate = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

TCreate nextCreate() noexcept {
  static const auto next = reinterpret_cast<TCreate>(::dlsym(RTLD_NEXT, "pthread_create"));
  return next;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int vyxThreadsStarted() noexcept { return gStarted.load(); }

__attribute__((visibility("default"))) int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                                                          void* (*start)(void*), void* argument) noexcept {
  gStarted.fetch_add(1);
  return nextCreate()(thread, attributes, start, argument);
}

}  // extern "C"
