// The framework's mutex between OS threads: refused to another thread's try
// while held, re-entrant for its holder, and exclusive between threads that
// find it taken and sleep until a release wakes them.
#include "platform/oxf/os_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace os_mutex_test {
namespace {

TEST(OsMutex, TheHolderTakesItAgainAndAnotherThreadOnlyOnceItIsLetGoAsOftenAsTaken) {
  oxf::OMOSMutex m;
  const auto triedElsewhere = [&m] {
    bool taken = false;
    std::thread other([&] {
      taken = m.tryLock();
      if (taken) m.unlock();
    });
    other.join();
    return taken;
  };
  m.lock();
  EXPECT_TRUE(m.tryLock());
  m.lock();
  EXPECT_FALSE(triedElsewhere());
  m.unlock();
  m.unlock();
  EXPECT_FALSE(triedElsewhere());
  m.unlock();
  EXPECT_TRUE(triedElsewhere());
}

// Four threads wait behind the holder before it first lets go, then take the
// mutex in turns, each section taking it once more inside; now and then a
// section runs long, so that the others go to sleep on it again. A section
// that overlapped another, a change lost, or a release that woke no sleeper
// (a hang) would show here.
TEST(OsMutex, ThreadsThatFindItTakenSleepAndEachGetsItInTurn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 2000;
  struct {
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> started{0};
  } seen;
  std::int64_t total = 0;  // only under the mutex
  oxf::OMOSMutex m;
  std::vector<std::thread> threads;
  {
    const oxf::OMOSMutexGuard first(m);
    for (int t = 1; t <= kThreads; ++t) {
      threads.emplace_back([&, t] {
        seen.started.fetch_add(1);
        for (int round = 0; round < kRounds; ++round) {
          const oxf::OMOSMutexGuard outer(m);
          const oxf::OMOSMutexGuard inner(m);
          seen.overlaps.fetch_add(seen.inside.fetch_add(1) != 0 ? 1 : 0);
          total += t;
          for (int i = 0; round % 40 == t && i < 100; ++i) std::this_thread::yield();
          seen.inside.fetch_sub(1);
        }
      });
    }
    while (seen.started.load() != kThreads) std::this_thread::yield();
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(seen.overlaps.load(), 0);
  EXPECT_EQ(total, std::int64_t{kRounds} * (kThreads * (kThreads + 1) / 2));
  EXPECT_TRUE(m.tryLock());
  m.unlock();
}

}  // namespace
}  // namespace os_mutex_test
