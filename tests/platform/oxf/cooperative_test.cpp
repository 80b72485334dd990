// The runtime's threads as fibers on the virtual clock: where they run, who
// they are, how they are woken, and the lock rule. The runtime's other
// virtual-time behaviours run under cooperative threads too, as a second
// run of this program (the environment variable, see tests/CMakeLists.txt).
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/os_thread.h"
#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_outside_wait.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/os_mutex.h"
#include "platform/oxf/virtual_clock.h"
#include "virtual_runtime.h"

namespace cooperative_test {
namespace {

using oxf::OMEvent;
using oxf::TakeEventStatus;
using oxf::VirtualClock;

std::uint32_t kernelThreadId() { return static_cast<std::uint32_t>(::syscall(SYS_gettid)); }

// The virtual clock and the runtime with cooperative threads.
class Cooperative : public oxftest::VirtualRuntime {
 protected:
  void SetUp() override {
    VirtualClock::setCooperativeThreads(true);
    oxftest::VirtualRuntime::SetUp();
    ASSERT_TRUE(VirtualClock::cooperativeThreads());
  }
  void TearDown() override {
    oxftest::VirtualRuntime::TearDown();
    VirtualClock::setCooperativeThreads(false);
  }
};

constexpr oxf::OMEventId kLook = 700;

// What a thread's code sees of itself, before and after a wait on a flag
// (a switch to other fibers in between).
struct Identity {
  std::uint32_t kernelId = 0;
  std::uint32_t osId = 0;
  oxf::OMThread* thread = nullptr;
  std::string name;
  bool operator==(const Identity&) const = default;
};

Identity identityNow() {
  return {kernelThreadId(), osl::currentOsThreadId(), oxf::OMThread::getCurrentThread(),
          osl::currentThreadName()};
}

struct Looker : oxf::OMReactive {
  Looker(oxf::OMThread* t, oxf::OMOSEventFlag& f) : OMReactive(t), flag(f) {}
  TakeEventStatus handleEvent(OMEvent&) override {
    before = identityNow();
    flag.wait();
    after = identityNow();
    return oxf::eEventConsumed;
  }
  oxf::OMOSEventFlag& flag;
  Identity before;
  Identity after;
};

TEST_F(Cooperative, EveryThreadRunsOnTheDrainingThreadAndKeepsItsOwnIdentityAcrossSwitches) {
  constexpr int kThreads = 4;
  std::vector<std::unique_ptr<oxf::OMThread>> threads;
  std::vector<std::unique_ptr<oxf::OMOSEventFlag>> flags;
  std::vector<std::unique_ptr<Looker>> lookers;
  for (int i = 0; i < kThreads; ++i) {
    threads.push_back(std::make_unique<oxf::OMThread>("looker" + std::to_string(i)));
    ASSERT_TRUE(threads.back()->start());
    flags.push_back(std::make_unique<oxf::OMOSEventFlag>());
    lookers.push_back(std::make_unique<Looker>(threads.back().get(), *flags.back()));
    lookers.back()->startBehavior();
    lookers.back()->send(new OMEvent(kLook));
  }
  VirtualClock::drain();  // each is now waiting on its flag, all started
  // Woken in the reverse order: each goes on after the others have run.
  for (int i = kThreads - 1; i >= 0; --i) flags[static_cast<std::size_t>(i)]->signal();
  VirtualClock::drain();
  std::set<std::uint32_t> ids;
  const Identity test = identityNow();
  for (int i = 0; i < kThreads; ++i) {
    const Looker& l = *lookers[static_cast<std::size_t>(i)];
    const oxf::OMThread& t = *threads[static_cast<std::size_t>(i)];
    EXPECT_EQ(l.before.kernelId, test.kernelId) << "runs on the thread that drains";
    EXPECT_EQ(l.before.osId, t.getOsThreadId());
    EXPECT_NE(l.before.osId, test.osId);
    EXPECT_EQ(l.before.thread, &t);
    EXPECT_EQ(l.before.name, "looker" + std::to_string(i));
    EXPECT_EQ(l.after, l.before) << "looker " << i;
    ids.insert(l.before.osId);
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kThreads)) << "each its own id";
  EXPECT_EQ(identityNow(), test) << "the test's thread is itself again";
  EXPECT_EQ(oxf::OMThread::getCurrentThread(), nullptr);
}

// A fiber's wait never watches a descriptor: it would hold up every fiber on
// the OS thread. Asked to, it declines, and its caller reads elsewhere.
TEST_F(Cooperative, AFiberDeclinesToWatchADescriptor) {
  int fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(fds), 0);
  oxf::OMThread thread("fiber");
  ASSERT_TRUE(thread.start());
  struct Asker : oxf::OMReactive {
    Asker(oxf::OMThread* t, int f) : OMReactive(t), fd(f) {}
    TakeEventStatus handleEvent(OMEvent&) override {
      watched = getReactiveThread()->watchReadable(fd, [](void*) noexcept {}, this);
      return oxf::eEventConsumed;
    }
    int fd;
    bool watched = true;
  } asker(&thread, fds[0]);
  asker.startBehavior();
  asker.send(new OMEvent(kLook));
  VirtualClock::drain();
  EXPECT_FALSE(asker.watched);
  thread.end();
  (void)::close(fds[0]);
  (void)::close(fds[1]);
}

// A plain thread of the test wakes a fiber round after round, mostly while
// the test's thread, waiting for the fiber's last answer, has nothing to run
// and sleeps. No wake may be lost.
TEST_F(Cooperative, AWakeFromAnotherThreadReachesAFiberWhileItsHostSleeps) {
  constexpr int kRounds = 3000;
  oxf::OMOSEventFlag ask;
  oxf::OMOSEventFlag done;
  std::atomic<int> answered{0};
  oxf::OMOSThread fiber(
      [&] {
        for (int i = 0; i < kRounds; ++i) {
          ask.wait();
          answered.store(i + 1);
        }
        done.signal();
      },
      "answerer");
  ASSERT_TRUE(fiber.start());
  std::thread asker([&] {
    for (int i = 0; i < kRounds; ++i) {
      // Each ask after the last answer (a flag keeps one signal, not a
      // count); now and then a moment later, when the host sleeps by then.
      while (answered.load() != i) osl::relaxWhileSpinning();
      if (i % 3 == 0) {
        for (int spin = 0; spin < 2000; ++spin) osl::relaxWhileSpinning();
      }
      ask.signal();
    }
  });
  done.wait();  // runs the fiber meanwhile
  asker.join();
  fiber.join();
  EXPECT_EQ(answered.load(), kRounds);
}

// A counted thread that waits outside the runtime stays an OS thread of its
// own; the others are fibers.
TEST_F(Cooperative, AThreadThatStaysNativeRunsOnAnOsThreadOfItsOwn) {
  std::atomic<std::uint32_t> nativeKernelId{0};
  std::atomic<std::uint32_t> fiberKernelId{0};
  oxf::OMOSEventFlag fromNative;
  oxf::OMOSThread native(
      [&] {
        nativeKernelId = kernelThreadId();
        const oxf::OMOutsideWait outside("a pretend socket");
        fromNative.signal();
      },
      "native");
  native.keepNative();
  oxf::OMOSThread fiber(
      [&] {
        fromNative.wait();  // woken by the native thread
        fiberKernelId = kernelThreadId();
      },
      "fiber");
  ASSERT_TRUE(fiber.start());
  ASSERT_TRUE(native.start());
  fiber.join();
  native.join();
  EXPECT_NE(nativeKernelId.load(), kernelThreadId());
  EXPECT_EQ(nativeKernelId.load(), native.getOsThreadId());
  EXPECT_EQ(fiberKernelId.load(), kernelThreadId());
  EXPECT_NE(fiber.getOsThreadId(), kernelThreadId());
}

// A framework lock held by the test's thread while fibers run on it is not
// theirs: the recursion of the lock is per fiber, not per OS thread.
TEST_F(Cooperative, AFrameworkLockIsExclusiveBetweenTheFibersAndTheirHost) {
  oxf::OMOSMutex m;
  std::vector<std::string> seen;
  oxf::OMOSThread first(
      [&] {
        m.lock();
        seen.push_back(m.tryLock() ? "first again" : "first refused");  // its own: re-entrant
        m.unlock();
        m.unlock();
      },
      "first");
  ASSERT_TRUE(first.start());
  VirtualClock::drain();
  m.lock();
  oxf::OMOSThread second([&] { seen.push_back(m.tryLock() ? "second took it" : "second refused"); },
                         "second");
  ASSERT_TRUE(second.start());
  VirtualClock::drain();
  m.unlock();
  oxf::OMOSThread third(
      [&] {
        const bool took = m.tryLock();
        seen.push_back(took ? "third took it" : "third refused");
        if (took) m.unlock();
      },
      "third");
  ASSERT_TRUE(third.start());
  VirtualClock::drain();
  first.join();
  second.join();
  third.join();
  EXPECT_EQ(seen, (std::vector<std::string>{"first again", "second refused", "third took it"}));
}

// A lock held across waits may stay held while its holder blocks; a fiber
// that wants it meanwhile waits for it as for a runtime primitive, and so
// does the test's thread, running the fibers meanwhile.
TEST_F(Cooperative, ALockHeldAcrossWaitsKeepsOthersOutUntilItsHolderLetsGo) {
  oxf::OMOSMutex m{oxf::OMOSMutex::HeldAcrossWaits{}};
  oxf::OMOSEventFlag answer;
  std::vector<std::string> seen;
  oxf::OMOSThread holder(
      [&] {
        m.lock();
        m.lock();  // re-entrant
        seen.push_back("holder has it");
        answer.wait();  // blocks with the lock held
        seen.push_back("holder lets go");
        m.unlock();
        m.unlock();
      },
      "holder");
  oxf::OMOSThread wanter(
      [&] {
        m.lock();
        seen.push_back("wanter has it");
        m.unlock();
      },
      "wanter");
  ASSERT_TRUE(holder.start());
  VirtualClock::drain();
  ASSERT_TRUE(wanter.start());
  VirtualClock::drain();
  EXPECT_FALSE(m.tryLock()) << "the holder's, not the test's";
  answer.signal();
  // The test's thread waits, running the holder meanwhile; it takes the
  // lock as soon as the holder lets go (the woken wanter has not run yet).
  m.lock();
  seen.push_back("test has it");
  m.unlock();
  VirtualClock::drain();
  holder.join();
  wanter.join();
  EXPECT_EQ(seen, (std::vector<std::string>{"holder has it", "holder lets go", "test has it",
                                            "wanter has it"}));
}

// Two such locks, each held by a fiber that blocks with it and wanted by
// another: the release of one wakes the fiber that waits for it, while the
// one that waits for the other lock waits on until that lock is let go.
TEST_F(Cooperative, TheReleaseOfALockHeldAcrossWaitsWakesItsOwnWaiters) {
  oxf::OMOSMutex first{oxf::OMOSMutex::HeldAcrossWaits{}};
  oxf::OMOSMutex second{oxf::OMOSMutex::HeldAcrossWaits{}};
  oxf::OMOSEventFlag letFirstGo;
  oxf::OMOSEventFlag letSecondGo;
  std::vector<std::string> seen;
  const auto holding = [&](oxf::OMOSMutex& m, oxf::OMOSEventFlag& letGo, const char* name) {
    return [&m, &letGo, &seen, name] {
      m.lock();
      letGo.wait();
      seen.push_back(std::string(name) + " lets go");
      m.unlock();
    };
  };
  const auto wanting = [&](oxf::OMOSMutex& m, const char* name) {
    return [&m, &seen, name] {
      m.lock();
      seen.push_back(std::string(name) + " has it");
      m.unlock();
    };
  };
  oxf::OMOSThread firstHolder(holding(first, letFirstGo, "first holder"), "firstHolder");
  oxf::OMOSThread secondHolder(holding(second, letSecondGo, "second holder"), "secondHolder");
  oxf::OMOSThread firstWanter(wanting(first, "first wanter"), "firstWanter");
  oxf::OMOSThread secondWanter(wanting(second, "second wanter"), "secondWanter");
  for (oxf::OMOSThread* t : {&firstHolder, &secondHolder, &firstWanter, &secondWanter}) {
    ASSERT_TRUE(t->start());
    VirtualClock::drain();
  }
  letFirstGo.signal();
  VirtualClock::drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"first holder lets go", "first wanter has it"}));
  letSecondGo.signal();
  VirtualClock::drain();
  EXPECT_EQ(seen, (std::vector<std::string>{"first holder lets go", "first wanter has it",
                                            "second holder lets go", "second wanter has it"}));
  for (oxf::OMOSThread* t : {&firstHolder, &secondHolder, &firstWanter, &secondWanter}) t->join();
}

// The same lock between OS threads (the clock off): exclusive, re-entrant.
TEST(HeldAcrossWaits, IsExclusiveAndReentrantBetweenOsThreads) {
  oxf::OMOSMutex m{oxf::OMOSMutex::HeldAcrossWaits{}};
  int inside = 0;
  int overlaps = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        const oxf::OMOSMutexGuard outer(m);
        const oxf::OMOSMutexGuard inner(m);
        if (++inside != 1) ++overlaps;
        --inside;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(overlaps, 0);
  EXPECT_TRUE(m.tryLock());
  m.unlock();
}

using CooperativeDeathTest = Cooperative;

TEST_F(CooperativeDeathTest, AFiberThatBlocksWhileItHoldsALockEndsTheProcessNamingIt) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        oxf::OMOSMutex m;
        oxf::OMOSEventFlag never;
        oxf::OMOSThread holder(
            [&] {
              const oxf::OMOSMutexGuard g(m);
              never.wait();
            },
            "holder");
        holder.start();
        VirtualClock::drain();
      },
      "thread 'holder' blocks \\(on an event flag\\) while it holds 1 framework lock.*\n"
      ".*OMOSMutex 0x[0-9a-f]+ taken");
}

TEST_F(CooperativeDeathTest, AFiberThatWaitsForALockItsHostHoldsEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        oxf::OMOSMutex m;
        m.lock();
        oxf::OMOSThread waiter([&] { m.lock(); }, "waiter");
        waiter.start();
        VirtualClock::drain();
      },
      "thread 'waiter' waits for OMOSMutex 0x[0-9a-f]+, which the thread that runs the fibers "
      "holds");
}

TEST_F(CooperativeDeathTest, AFiberThatWaitsOutsideTheRuntimeEndsTheProcess) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        oxf::OMOSThread waiter([] { const oxf::OMOutsideWait w("a socket's receive"); }, "waiter");
        waiter.start();
        VirtualClock::drain();
      },
      "thread 'waiter' waits on a socket's receive but runs as a fiber");
}

// Without the request the threads stay OS threads (the default).
TEST(CooperativeOff, ThreadsAreOsThreadsUnlessAskedFor) {
  if (VirtualClock::cooperativeThreads()) GTEST_SKIP();
  const char* env = std::getenv("VYX_COOPERATIVE_THREADS");
  if (env != nullptr && std::string(env) == "1") GTEST_SKIP() << "the whole run is cooperative";
  VirtualClock::Scope scope;
  EXPECT_FALSE(VirtualClock::cooperativeThreads());
  std::atomic<std::uint32_t> ran{0};
  oxf::OMOSThread t([&] { ran = kernelThreadId(); }, "plain");
  ASSERT_TRUE(t.start());
  t.join();
  EXPECT_NE(ran.load(), 0u);
  EXPECT_NE(ran.load(), kernelThreadId());
  EXPECT_EQ(ran.load(), t.getOsThreadId());
}

}  // namespace
}  // namespace cooperative_test
