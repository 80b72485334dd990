/*
 * Checks the event flag as an auto-reset signal: a wait takes the signal, so one signal lets one
 * wait through. The first two tests poll with a zero limit on the test's own thread. The others
 * put waiters on an OMOSThread inside a VirtualClock::Scope and call drain() or advance() before
 * they look at the results, so that the waiters have run as far as they can.
 */
#include "platform/oxf/event_flag.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/oxf/clock.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/virtual_clock.h"

namespace event_flag_test {
namespace {

using oxf::OMOSEventFlag;
using oxf::VirtualClock;

TEST(EventFlag, SignalBeforeTheWaitIsKeptAndConsumedOnce) {
  OMOSEventFlag f;
  f.signal();
  EXPECT_TRUE(f.wait(0));
  EXPECT_FALSE(f.wait(0)) << "auto-reset";
}

TEST(EventFlag, ResetDropsAKeptSignal) {
  OMOSEventFlag f;
  f.signal();
  f.reset();
  EXPECT_FALSE(f.wait(0));
}

TEST(EventFlag, SignalWakesAThreadWaitingWithoutLimit) {
  VirtualClock::Scope scope;
  OMOSEventFlag f;
  std::atomic<bool> woke{false};
  oxf::OMOSThread waiter(
      [&] {
        f.wait();
        woke = true;
      },
      "waiter");
  waiter.start();
  VirtualClock::drain();  // the waiter is blocked now
  EXPECT_FALSE(woke);
  f.signal();
  VirtualClock::drain();
  EXPECT_TRUE(woke);
  waiter.join();
}

TEST(EventFlag, TimedWaitEndsAtItsDeadlineOnVirtualTimeWithoutSignal) {
  VirtualClock::Scope scope;
  OMOSEventFlag f;
  std::atomic<int> result{-1};
  std::atomic<std::uint32_t> atMs{0};
  oxf::OMOSThread waiter(
      [&] {
        result = f.wait(100) ? 1 : 0;
        atMs = oxf::clock::tickCountMs();
      },
      "waiter");
  waiter.start();
  VirtualClock::advance(99);
  // At 99 of the 100 ms the wait must still be blocked, so result keeps -1, a value that neither
  // outcome of the wait (1 or 0) can write.
  EXPECT_EQ(result, -1);
  VirtualClock::advance(1);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(atMs, 100u);
  waiter.join();
}

TEST(EventFlag, SignalBeatsTheDeadlineOfATimedWait) {
  VirtualClock::Scope scope;
  OMOSEventFlag f;
  std::atomic<int> result{-1};
  oxf::OMOSThread waiter([&] { result = f.wait(100) ? 1 : 0; }, "waiter");
  waiter.start();
  VirtualClock::advance(40);
  f.signal();
  VirtualClock::drain();
  EXPECT_EQ(result, 1);
  VirtualClock::advance(100);  // the stale deadline passes harmlessly
  waiter.join();
}

TEST(EventFlag, EachSignalWakesTheLongestWaiter) {
  VirtualClock::Scope scope;
  OMOSEventFlag f;
  std::atomic<int> order{0}, first{0}, second{0};
  oxf::OMOSThread w1([&] { f.wait(); first = ++order; }, "w1");
  oxf::OMOSThread w2([&] { f.wait(); second = ++order; }, "w2");
  w1.start();
  // w1 has to be blocked in its wait before w2 starts. Without this drain the two could begin to
  // wait in either order, and the checks below rely on w1 being the longer waiter.
  VirtualClock::drain();
  w2.start();
  VirtualClock::drain();
  f.signal();
  VirtualClock::drain();
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  f.signal();
  VirtualClock::drain();
  EXPECT_EQ(second, 2);
  w1.join();
  w2.join();
}

}  // namespace
}  // namespace event_flag_test
