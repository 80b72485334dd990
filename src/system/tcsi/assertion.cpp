/*
 * Keeps the installed sink in one atomic pointer and funnels both assertionFailed overloads into
 * the one that takes a thread id, which reports, prints and aborts.
 */
#include "system/tcsi/assertion.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "platform/os/os_thread.h"

namespace TCSI {
namespace {
// Constant-initialised, so an assertion during static construction of any
// translation unit finds it in a defined state.
constinit std::atomic<IAssertionSink*> gSink{nullptr};
}  // namespace

IAssertionSink* setAssertionSink(IAssertionSink* sink) noexcept { return gSink.exchange(sink); }

IAssertionSink* getAssertionSink() noexcept { return gSink.load(); }

void formatAssertionText(char* buffer, std::size_t size, const char* sourcePath,
                         std::int32_t line) noexcept {
  // A null path prints as nothing, and snprintf cuts a text too long for the buffer but still
  // terminates it.
  std::snprintf(buffer, size, "Assertion failed! (%s:%d)", sourcePath ? sourcePath : "",
                static_cast<int>(line));
}

void assertionFailed(const char* sourcePath, std::int32_t line) {
  assertionFailed(osl::currentOsThreadId(), sourcePath, line);
}

void assertionFailed(std::uint32_t threadId, const char* sourcePath, std::int32_t line) {
  // The pointer is loaded once, so the test and the call use the same sink.
  if (IAssertionSink* sink = gSink.load()) sink->onAssertionFailed(threadId, sourcePath, line);
  char text[512];
  formatAssertionText(text, sizeof(text), sourcePath, line);
  std::fprintf(stderr, "%s\n", text);
  std::fflush(stderr);
  std::abort();
}

}  // namespace TCSI
