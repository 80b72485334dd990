// The one end point of every impossible state: `assertionFailed` reports the
// source and line of the failed check and stops the process.
//
// How a report travels: `assertionFailed` hands the calling thread's OS id,
// the source path (from the package folder on, e.g.
// "mmu/defaultconfig/cuntypedmempool") and the line to the installed
// assertion sink, if any; the trace control installs the sink that logs the
// report and sends it to a connected host. Whatever the sink does,
// `assertionFailed` then writes "Assertion failed! (<path>:<line>)" to
// standard error and aborts: it never returns to its caller.
//
// Tests install a sink that throws a test-only exception instead, so that a
// check can be observed without ending the test program; the exception
// unwinds out of `assertionFailed`, never a normal return. Production code
// must not rely on that: code after an assertion is unreachable.
//
// Threads: any thread may assert. The sink pointer is process-wide; install
// and remove it while no other thread can assert (start-up, tear-down, a
// single-threaded test).
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>

namespace TCSI {

// Receives assertion reports before the process stops.
class IAssertionSink {
 public:
  virtual ~IAssertionSink() = default;
  virtual void onAssertionFailed(std::uint32_t osThreadId, const char* sourcePath,
                                 std::int32_t line) = 0;
};

// Installs the sink (none removes it) and answers the one installed before.
IAssertionSink* setAssertionSink(IAssertionSink* sink) noexcept;
IAssertionSink* getAssertionSink() noexcept;

// Reports an impossible state in the given source at the given line and
// stops the process.
[[noreturn]] void assertionFailed(const char* sourcePath, std::int32_t line);
// The same, reported for the given thread id instead of the caller's (for
// faults that the OS layer reports on behalf of a thread).
[[noreturn]] void assertionFailed(std::uint32_t threadId, const char* sourcePath,
                                  std::int32_t line);

// `assertionFailed` at the caller's line unless the condition holds.
inline void assertThat(bool condition, const char* sourcePath,
                       std::source_location where = std::source_location::current()) {
  if (!condition) assertionFailed(sourcePath, static_cast<std::int32_t>(where.line()));
}

// The text of a report, as the log and standard error show it:
// "Assertion failed! (" path ":" line ")".
void formatAssertionText(char* buffer, std::size_t size, const char* sourcePath,
                         std::int32_t line) noexcept;

}  // namespace TCSI
