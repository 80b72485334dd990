/*
 * Exercises the OS service layer: index-based rings, interlocked counters, the short lock, and the
 * manager that puts hooks behind the free functions. Hooks live in process-wide atomic slots which
 * a manager's constructor fills and its destructor leaves as they are, so tests that replace one
 * save the slot first and store it back at the end. Installing a manager as the single instance is
 * a separate step from constructing it. Misuse is checked by the source name that the raised
 * assertion carries.
 */
#include "core/ossi/os_service_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "support/assertion_catcher.h"

namespace os_service_mgr_test {
namespace {

// Assertions from the hook wrappers and from install or instance carry this source; those for ring
// indices carry the one below.
constexpr const char* kHookSource = "ossi/defaultconfig/iosservicemgr";
constexpr const char* kRingSource = "osswin32/defaultconfig/cosservicemgr";

// A manager that installs nothing but what the test gives it.
class CTestServiceMGR final : public OSSI::IOSServiceMGR {
 public:
  // With the default empty hooks, construction leaves the slots already in use as they were.
  explicit CTestServiceMGR(const OSSI::CServiceHooks& hooks = {}) : IOSServiceMGR(hooks) {}
  std::string getName() const override { return "test"; }
  std::string getOSVersion() const override { return "none"; }
  void setThreadName(std::uint32_t, const char*) override {}
};

TEST(OsRing, FillsUpOneSlotBeforeItsSize) {
  struct Step {
    std::uint16_t value;
    std::uint16_t writeIndexAfter;
    bool answer;
  };
  // With the read index at 0, a ring of 4 takes three values. The fourth push moves the write
  // index from 3 to 0, onto the read index, and answers false.
  constexpr std::array<Step, 4> steps{{{10, 1, true}, {11, 2, true}, {12, 3, true}, {13, 0, false}}};
  std::array<std::uint16_t, 4> values{};
  std::uint16_t readIndex = 0;
  std::uint16_t writeIndex = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(OSSI::ossRingBufferPush(values.data(), writeIndex, readIndex, step.value, 4), step.answer)
        << step.value;
    EXPECT_EQ(writeIndex, step.writeIndexAfter);
  }
}

TEST(OsRing, PopsInPushOrderAndAnswersMinusOneWhenEmpty) {
  std::array<std::uint16_t, 4> values{};
  // Starting both indices at 2 forces a wrap: the three pushes use slots 2, 3 and 0, and the read
  // index then goes 2, 3, 0, 1. Equal indices mean empty, before the pushes and after the last
  // pop.
  std::uint16_t readIndex = 2;
  std::uint16_t writeIndex = 2;
  EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), -1);
  for (std::uint16_t v : {7, 8, 9}) OSSI::ossRingBufferPush(values.data(), writeIndex, readIndex, v, 4);
  EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), 7);
  EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), 8);
  EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), 9);
  EXPECT_EQ(readIndex, 1);  // wrapped past the end
  EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), -1);
}

TEST(OsRing, IndexOutsideTheRingIsAnAssertion) {
  std::array<std::uint16_t, 4> values{};
  std::uint16_t inside = 0;
  // Valid indices of a ring of 4 are 0 to 3, so 4 is the first one outside. It is passed as the
  // write index of a push and as the read index of a pop, the index each call advances.
  std::uint16_t outside = 4;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              OSSI::ossRingBufferPush(values.data(), outside, inside, 1, 4);
            }),
            kRingSource);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              OSSI::ossRingBufferPop(values.data(), outside, inside, 4);
            }),
            kRingSource);
}

TEST(OsCounters, SixteenBitCountsAreSignedAndWrap) {
  struct Case {
    std::int16_t start;
    bool increment;
    std::int16_t result;
  };
  // A count of 0 can drop to -1, and the two ends of the range meet: 32767 plus one is -32768, and
  // -32768 minus one is 32767.
  constexpr std::array<Case, 4> cases{{{0, false, -1}, {0, true, 1}, {32767, true, -32768}, {-32768, false, 32767}}};
  for (const Case& c : cases) {
    std::int16_t counter = c.start;
    // The increment takes a reference and the decrement a pointer; both must answer the same value
    // they leave in the counter.
    const std::int16_t answer = c.increment ? OSSI::IOSServiceMGR::lockedIncrement16(counter)
                                            : OSSI::IOSServiceMGR::lockedDecrement16(&counter);
    EXPECT_EQ(answer, c.result) << c.start;
    EXPECT_EQ(counter, c.result) << c.start;
  }
}

TEST(OsCounters, ThirtyTwoBitCountsWrapAtBothEnds) {
  constexpr std::int32_t kMax = 2147483647;
  // Written as a subtraction because 2147483648 does not fit in a 32-bit int, so the minimum
  // cannot be spelled as one negated int literal.
  constexpr std::int32_t kMin = -kMax - 1;
  struct Case {
    std::int32_t start;
    bool increment;
    std::int32_t result;
  };
  constexpr std::array<Case, 4> cases{{{kMax, true, kMin}, {kMin, false, kMax}, {-1, true, 0}, {0, false, -1}}};
  for (const Case& c : cases) {
    std::int32_t counter = c.start;
    EXPECT_EQ(c.increment ? OSSI::ossInterlockedIncrement(counter) : OSSI::ossInterlockedDecrement(counter),
              c.result)
        << c.start;
    EXPECT_EQ(counter, c.result) << c.start;
    // The first call has changed the counter, so it goes back to the start value before the
    // default function is put through the same case. Wrapper and default have to agree.
    counter = c.start;
    EXPECT_EQ(c.increment ? OSSI::defaultInterlockedIncrement(counter) : OSSI::defaultInterlockedDecrement(counter),
              c.result)
        << c.start;
  }
}

// The counters and rings do the default's work themselves while the default
// is installed; a hook put in its place is still the one that runs.
TEST(OsServiceMgr, InstalledCounterAndRingHooksAreCalled) {
  // The hook lambdas capture nothing, so the count they share must have static storage. It is set
  // to 0 separately because a static's initializer runs only once, even if the test body runs
  // again.
  static int calls = 0;
  calls = 0;
  OSSI::CServiceHooks hooks;
  hooks.interlockedIncrement = [](std::int32_t& counter) {
    ++calls;
    // A step of 10 tells the hook from the default's step of 1: the counter goes 1, 11 and back to
    // 1.
    return counter += 10;
  };
  hooks.interlockedDecrement = [](std::int32_t& counter) {
    ++calls;
    return counter -= 10;
  };
  hooks.ringPush = [](std::uint16_t*, std::uint16_t&, std::uint16_t&, std::uint16_t, std::uint16_t) {
    ++calls;
    return false;
  };
  hooks.ringPop = [](std::uint16_t*, std::uint16_t&, std::uint16_t&, std::uint16_t) {
    ++calls;
    return std::int16_t{42};
  };
  // Saved before the manager is constructed, since its constructor overwrites these slots.
  const auto savedIncrement = OSSI::detail::gInterlockedIncrement.load();
  const auto savedDecrement = OSSI::detail::gInterlockedDecrement.load();
  const auto savedPush = OSSI::detail::gRingPush.load();
  const auto savedPop = OSSI::detail::gRingPop.load();
  {
    CTestServiceMGR manager(hooks);
    std::int32_t counter = 1;
    EXPECT_EQ(OSSI::ossInterlockedIncrement(counter), 11);
    EXPECT_EQ(OSSI::ossInterlockedDecrement(counter), 1);
    std::array<std::uint16_t, 4> values{};
    std::uint16_t readIndex = 0;
    std::uint16_t writeIndex = 0;
    EXPECT_FALSE(OSSI::ossRingBufferPush(values.data(), writeIndex, readIndex, 7, 4));
    // The hook touches no index, so a write index still at 0 shows that the default push did not
    // run as well.
    EXPECT_EQ(writeIndex, 0);
    EXPECT_EQ(OSSI::ossRingBufferPop(values.data(), readIndex, writeIndex, 4), 42);
    EXPECT_EQ(calls, 4);
  }
  OSSI::detail::gInterlockedIncrement.store(savedIncrement);
  OSSI::detail::gInterlockedDecrement.store(savedDecrement);
  OSSI::detail::gRingPush.store(savedPush);
  OSSI::detail::gRingPop.store(savedPop);
  // With the saved functions back, the step is 1 again and the hook count stays at 4.
  std::int32_t counter = 1;
  EXPECT_EQ(OSSI::ossInterlockedIncrement(counter), 2);
  EXPECT_EQ(calls, 4);
}

TEST(OsCounters, WorkBeforeAnyManagerIsInstalled) {
  // Pools and counted pointers of statics need them before main.
  std::int16_t count = 5;
  std::int32_t wide = 5;
  EXPECT_EQ(OSSI::IOSServiceMGR::lockedIncrement16(count), 6);
  EXPECT_EQ(OSSI::ossInterlockedDecrement(wide), 4);
  EXPECT_EQ(OSSI::ossInterlockedIncrement(wide), 5);
}

TEST(OsCounters, ConcurrentChangesAreNotLost) {
  std::int16_t count16 = 0;
  std::int32_t count32 = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // Each thread adds 2000 to both counts and takes 500 off the 16-bit one, so four threads leave
    // 4 × 1500 = 6000 and 4 × 2000 = 8000. A plain read and write back could lose some of these
    // changes.
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        OSSI::IOSServiceMGR::lockedIncrement16(count16);
        OSSI::ossInterlockedIncrement(count32);
      }
      for (int i = 0; i < 500; ++i) OSSI::IOSServiceMGR::lockedDecrement16(count16);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(count16, 6000);
  EXPECT_EQ(count32, 8000);
}

TEST(ShortLock, IsRefusedToATryWhileHeldAndTakenOnceFree) {
  OSSI::CShortLock lock;
  ASSERT_TRUE(lock.tryLock());
  // The lock is not recursive: even the thread that holds it is refused.
  EXPECT_FALSE(lock.tryLock());
  std::thread other([&lock] { EXPECT_FALSE(lock.tryLock()); });
  other.join();
  lock.unlock();
  EXPECT_TRUE(lock.tryLock());
  lock.unlock();
}

// Threads take one lock in turns, some of them holding it long enough that
// the others give up watching and sleep; others wait behind a holder that
// yields many times over before it lets go. No two sections overlap and no
// change made under the lock is lost; a release that failed to wake a
// sleeper would hang here.
TEST(ShortLock, SectionsOnManyThreadsNeverOverlapAndEverySleeperGetsIn) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 3000;
  OSSI::CShortLock lock;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> arrived{0};
  std::int64_t sum = 0;  // changed only under the lock
  lock.lock();
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      arrived.fetch_add(1);
      for (int round = 0; round < kRounds; ++round) {
        const OSSI::CShortLockGuard guard(lock);
        // fetch_add answers the value before the addition, so anything but 0 means another thread
        // is inside its section at this moment.
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        // A plain integer on purpose: if two sections overlapped, an addition could be lost and
        // the final sum would come out too small.
        sum += t + 1;
        // Every 64th section is a long one, so that waiters go to sleep.
        if (round % 64 == t) {
          for (int i = 0; i < 200; ++i) std::this_thread::yield();
        }
        inside.fetch_sub(1);
      }
    });
  }
  // Held until every thread is at the lock, and a while after, so that they
  // all wait (most of them asleep) for the first release.
  while (arrived.load() < kThreads) std::this_thread::yield();
  for (int i = 0; i < 2000; ++i) std::this_thread::yield();
  lock.unlock();
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(overlaps.load(), 0);
  // The threads add 1, 2, 3 and 4 per round, so 3000 rounds give 30000.
  EXPECT_EQ(sum, std::int64_t{kRounds} * (1 + 2 + 3 + 4));
  EXPECT_TRUE(lock.tryLock());
  lock.unlock();
}

TEST(OsServiceMgr, WrapperWithoutItsHookIsAnAssertion) {
  // Emptying the slot directly stands for a missing hook; the old function must go back
  // afterwards, because later callers of ossGetTimeStamp use the same slot.
  const auto saved = OSSI::detail::gGetTimeStamp.exchange(nullptr);
  OSSI::TTimeStamp stamp = 0;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { OSSI::ossGetTimeStamp(stamp); }), kHookSource);
  OSSI::detail::gGetTimeStamp.store(saved);
}

TEST(OsServiceMgr, InstallRefusesNullAndASecondManager) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { OSSI::IOSServiceMGR::install(nullptr); }), kHookSource);
  // Relies on no manager being installed when the test starts, so a test that installs one has to
  // uninstall it before it ends.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { OSSI::IOSServiceMGR::instance(); }), kHookSource);
  auto* first = new CTestServiceMGR;
  OSSI::IOSServiceMGR::install(first);
  // Constructing a second manager is allowed; only installing it is refused, and the refusal
  // leaves the first one as the instance.
  CTestServiceMGR second;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { OSSI::IOSServiceMGR::install(&second); }), kHookSource);
  EXPECT_EQ(OSSI::IOSServiceMGR::instance(), first);
  OSSI::IOSServiceMGR::uninstall();
  EXPECT_EQ(vyxtest::assertionSourceOf([] { OSSI::IOSServiceMGR::instance(); }), kHookSource);
  OSSI::IOSServiceMGR::uninstall();  // nothing installed: nothing happens
}

TEST(OsServiceMgr, ConstructorInstallsTheGivenHooksAndKeepsTheRest) {
  static int stampCalls = 0;
  OSSI::CServiceHooks hooks;
  // Writes the stamp and answers 1, two separate values, so the test can see that the wrapper
  // passes both on.
  hooks.getTimeStamp = [](OSSI::TTimeStamp& stamp) {
    stamp = 1234;
    ++stampCalls;
    return 1;
  };
  const auto saved = OSSI::detail::gGetTimeStamp.load();
  {
    CTestServiceMGR manager(hooks);
    OSSI::TTimeStamp stamp = 0;
    EXPECT_EQ(OSSI::ossGetTimeStamp(stamp), 1);
    EXPECT_EQ(stamp, 1234);
    EXPECT_EQ(stampCalls, 1);
    std::int16_t count = 0;
    EXPECT_EQ(OSSI::IOSServiceMGR::lockedIncrement16(count), 1);  // the default stays
  }
  OSSI::TTimeStamp stamp = 0;
  OSSI::ossGetTimeStamp(stamp);  // hooks outlive their manager
  EXPECT_EQ(stampCalls, 2);
  OSSI::detail::gGetTimeStamp.store(saved);
}

TEST(OsServiceMgr, LockingIsNotSuppressedWithoutAHook) {
  int mutex = 0;
  EXPECT_FALSE(OSSI::isLockingSuppressed(&mutex));
}

TEST(OsServiceMgr, DefaultSlotsLeaveMemoryUsageUntouched) {
  CTestServiceMGR manager;
  // Two different values that are not 0, so a slot that cleared, set or swapped its outputs would
  // show.
  std::uint32_t limit = 7;
  std::uint32_t usage = 9;
  manager.getMemoryUsage(limit, usage);
  EXPECT_EQ(limit, 7u);
  EXPECT_EQ(usage, 9u);
}

}  // namespace
}  // namespace os_service_mgr_test
