// Test support: how many threads the test beds have started so far (the
// system runtime's window-thread holder, the channel runtime's working
// threads). The test main's thread check allows the files on the second
// lists of tests/one_thread_tests.cmake these threads and no other.
#pragma once

#include <atomic>

namespace vyxtest {

// Counted by the bed just before it starts a thread of its own.
inline std::atomic<int> gBedThreadsStarted{0};

}  // namespace vyxtest
