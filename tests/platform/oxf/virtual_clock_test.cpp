#include "platform/oxf/virtual_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <vector>

#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/internal/wake_batch.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/tick_timer.h"
#include "virtual_runtime.h"

namespace virtual_clock_test {
namespace {

using oxf::OMEvent;
using oxf::TakeEventStatus;
using oxf::VirtualClock;

TEST(VirtualClock, TimeMovesOnlyWhenAdvancedEvenWithNothingStarted) {
  VirtualClock::Scope scope;
  EXPECT_EQ(oxf::clock::nowUs(), 0u);
  VirtualClock::advance(25);
  EXPECT_EQ(oxf::clock::nowUs(), 25000u);
  EXPECT_EQ(oxf::clock::tickCountMs(), 25u);
  EXPECT_EQ(oxf::clock::performanceCounter() * 1000 / oxf::clock::performanceFrequency(), 25u);
  VirtualClock::drain();
  EXPECT_EQ(VirtualClock::nowMs(), 25u);
}

TEST(VirtualClock, LocalTimeFollowsVirtualTimeAndTheSetOffset) {
  VirtualClock::Scope scope;
  const std::int64_t before = oxf::clock::localTimeSeconds();
  VirtualClock::advance(3000);
  EXPECT_EQ(oxf::clock::localTimeSeconds(), before + 3);
  oxf::clock::setLocalTime(1'000'000'000);
  VirtualClock::advance(2000);
  EXPECT_EQ(oxf::clock::localTimeSeconds(), 1'000'000'002);
  oxf::clock::setLocalTime(before + 5);  // leave no offset behind for later tests
}

TEST(VirtualClock, SleeperWakesWhenVirtualTimeReachesItsDeadline) {
  VirtualClock::Scope scope;
  std::atomic<std::int64_t> wokeAtMs{-1};
  oxf::OMOSThread sleeper(
      [&] {
        oxf::clock::sleepMs(30);
        wokeAtMs = oxf::clock::tickCountMs();
      },
      "sleeper");
  sleeper.start();
  VirtualClock::advance(29);
  EXPECT_EQ(wokeAtMs, -1);
  VirtualClock::advance(1);
  EXPECT_EQ(wokeAtMs, 30);
  sleeper.join();
}

TEST(VirtualClock, JoiningABusyThreadLeavesTheTimedWaitsOfOtherThreadsAlone) {
  VirtualClock::Scope scope;
  std::atomic<int> waitResult{-1};
  std::atomic<std::int64_t> endedAtMs{-1};
  oxf::OMOSEventFlag neverSignalled;
  oxf::OMOSThread waiter(
      [&] {
        waitResult = neverSignalled.wait(1000) ? 1 : 0;
        endedAtMs = oxf::clock::tickCountMs();
      },
      "waiter");
  waiter.start();
  VirtualClock::drain();
  // Busy for longer than a join waits before it lets the joined thread's
  // own timed waits go.
  oxf::OMOSThread busy(
      [] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        while (std::chrono::steady_clock::now() < until) {
        }
      },
      "busy");
  busy.start();
  busy.join();
  VirtualClock::drain();
  EXPECT_EQ(waitResult, -1) << "time stood still at " << endedAtMs << " ms";
  VirtualClock::advance(999);
  EXPECT_EQ(waitResult, -1);
  VirtualClock::advance(1);
  EXPECT_EQ(waitResult, 0);
  EXPECT_EQ(endedAtMs, 1000);
  waiter.join();
}

TEST(VirtualClockDeathTest, DrainThatCannotComeToRestNamesTheBusyThreadAndAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        VirtualClock::enable();
        VirtualClock::setDrainTimeoutMs(50);
        std::atomic<bool> stop{false};
        oxf::OMOSThread spinner(
            [&] {
              while (!stop.load()) {
              }
            },
            "spinner");
        spinner.start();
        VirtualClock::drain();
      },
      "thread 'spinner' is still running");
}

// Two threads that block on each other: A's handler asks B and waits on a
// flag that B's handler signals; C waits on a flag with a time-out nobody
// beats. The drain must see through all of it.
constexpr oxf::OMEventId kAsk = 400;
constexpr oxf::OMEventId kAnswer = 401;
constexpr oxf::OMEventId kWaitALittle = 402;

struct Answerer : oxf::OMReactive {
  using OMReactive::OMReactive;
  TakeEventStatus handleEvent(OMEvent&) override {
    oxf::clock::sleepMs(5);  // B rests on virtual time before it answers
    answered = oxf::clock::tickCountMs();
    flag->signal();
    return oxf::eEventConsumed;
  }
  oxf::OMOSEventFlag* flag = nullptr;
  std::uint32_t answered = 0;
};

struct Asker : oxf::OMReactive {
  using OMReactive::OMReactive;
  TakeEventStatus handleEvent(OMEvent& ev) override {
    if (ev.getId() == kAsk) {
      peer->send(new OMEvent(kAnswer));
      flag.wait();
      done = true;
    } else {
      timedResult = flag.wait(50) ? 1 : 0;
      timedAtMs = oxf::clock::tickCountMs();
    }
    return oxf::eEventConsumed;
  }
  Answerer* peer = nullptr;
  oxf::OMOSEventFlag flag;
  bool done = false;
  int timedResult = -1;
  std::uint32_t timedAtMs = 0;
};

class Drain : public oxftest::VirtualRuntime {};

TEST_F(Drain, WaitsThroughThreadsThatBlockOnEachOther) {
  oxf::OMThread a("A"), b("B");
  a.start();
  b.start();
  Asker asker(&a);
  Answerer answerer(&b);
  asker.peer = &answerer;
  answerer.flag = &asker.flag;
  asker.startBehavior();
  answerer.startBehavior();
  ASSERT_TRUE(asker.send(new OMEvent(kAsk)));
  VirtualClock::drain();
  EXPECT_FALSE(asker.done) << "B sleeps 5 ms of virtual time first";
  VirtualClock::advance(5);
  EXPECT_TRUE(asker.done);
  EXPECT_EQ(answerer.answered, 5u);
}

TEST_F(Drain, ThreadBlockedInAHandlerRestsWhileEventsWaitInItsQueue) {
  oxf::OMThread a("A"), nobody("nobody");
  a.start();
  Asker asker(&a);
  Answerer answerer(&nobody);  // its thread never runs: nobody answers
  asker.peer = &answerer;
  asker.startBehavior();
  answerer.startBehavior();
  ASSERT_TRUE(asker.send(new OMEvent(kAsk)));
  ASSERT_TRUE(asker.send(new OMEvent(kWaitALittle)));
  VirtualClock::drain();
  EXPECT_FALSE(asker.done);
  EXPECT_EQ(asker.timedResult, -1);
  asker.flag.signal();  // from outside: A goes on with what waited
  VirtualClock::drain();
  EXPECT_TRUE(asker.done);
  VirtualClock::advance(50);
  EXPECT_EQ(asker.timedResult, 0);
}

TEST_F(Drain, EndingAThreadThatSleepsOnVirtualTimeDoesNotHang) {
  oxf::OMThread a("A");
  a.start();
  Asker asker(&a);
  asker.startBehavior();
  ASSERT_TRUE(asker.send(new OMEvent(kWaitALittle)));
  VirtualClock::drain();
  a.end();  // time stands still at 0: the wait is let go as timed out
  EXPECT_EQ(asker.timedResult, 0);
  EXPECT_EQ(VirtualClock::nowMs(), 0u);
}

// A tick whose callback posts a burst to one sleeping thread, and notes how
// many wake-ups the clock holds back right after it.
constexpr oxf::OMEventId kFirstOfTheBurst = 403;
constexpr oxf::OMEventId kSecondOfTheBurst = 404;

struct BurstOnTheTick {
  oxftest::QueueLooker* looker = nullptr;
  std::size_t heldAfterTheBurst = 99;
  static void post(void* self) {
    auto& burst = *static_cast<BurstOnTheTick*>(self);
    EXPECT_TRUE(burst.looker->send(new OMEvent(kFirstOfTheBurst)));
    EXPECT_TRUE(burst.looker->send(new OMEvent(kSecondOfTheBurst)));
    const oxf::internal::WakeBatch* batch = oxf::internal::WakeBatch::current();
    burst.heldAfterTheBurst = batch == nullptr ? 0 : batch->held();
  }
};

TEST_F(Drain, ATickWakesEachThreadItPostsToOnceForTheWholeBurst) {
  oxf::OMThread a("A");
  a.start();
  oxftest::QueueLooker looker(a);
  BurstOnTheTick burst{&looker};
  oxf::OMOSTickTimer tick(10, &BurstOnTheTick::post, &burst);
  VirtualClock::advance(10);
  // An OS thread asleep on its queue is woken when the tick is through; a
  // fiber is put on the ready list at once and runs only in the drain.
  EXPECT_EQ(burst.heldAfterTheBurst, VirtualClock::cooperativeThreads() ? 0U : 1U);
  const std::vector<oxftest::QueueLooker::Taken> expected{{kFirstOfTheBurst, false}, {kSecondOfTheBurst, true}};
  EXPECT_EQ(looker.taken(), expected);
}

TEST_F(Drain, TimedWaitExpiresOnVirtualTime) {
  oxf::OMThread a("A");
  a.start();
  Asker asker(&a);
  asker.startBehavior();
  ASSERT_TRUE(asker.send(new OMEvent(kWaitALittle)));
  VirtualClock::advance(49);
  EXPECT_EQ(asker.timedResult, -1);
  VirtualClock::advance(1);
  EXPECT_EQ(asker.timedResult, 0);
  EXPECT_EQ(asker.timedAtMs, 50u);
}

}  // namespace
}  // namespace virtual_clock_test
