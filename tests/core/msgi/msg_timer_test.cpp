// Message timers on virtual time with the 10 ms framework tick: when they
// fire, that they wait for start-up, and what happens to expiries that find
// the last one unprocessed or their timer stopped.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "channel_fixture.h"
#include "core/msgi/timer_cb_mgr.h"
#include "platform/os/os_thread.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/oxf.h"
#include "support/assertion_catcher.h"

namespace msg_timer_test {
namespace {

using oxf::VirtualClock;

// Notes the virtual time of every time-out; may block its thread in one.
class CTimer final : public MSGI::CMsgTimerReceiver {
 public:
  void onTimeout(MSGI::CMsgTimer&) override {
    firedAt.push_back(VirtualClock::nowMs());
    if (blockFirst && firedAt.size() == 1) gate.wait();
  }
  std::vector<std::uint64_t> firedAt;
  bool blockFirst = false;
  oxf::OMOSEventFlag gate;
};

class MessageTimer : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    vyxtest::ChannelRuntime::SetUp();
    runner = &thread("TMR", 10);
    timer = makeOn<CTimer>(*runner);
  }
  void TearDown() override {
    timer.reset();
    vyxtest::ChannelRuntime::TearDown();
  }
  vyxtest::CRunner* runner = nullptr;
  std::unique_ptr<CTimer> timer;
};

TEST_F(MessageTimer, FrameworkTickDrivesTheTimerTable) {
  EXPECT_EQ(oxf::OXF::getTickTimerFactory(), &MSGI::CMyTimerFactory::getInstance());
  EXPECT_EQ(MSGI::CTimerCBMgr::instance().getTickPeriod(), 10u);
}

TEST_F(MessageTimer, OneShotFiresOnceOnItsTickAndIsIdleAfterwards) {
  MSGI::startMessageDelivery();
  timer->startOnce(30);
  VirtualClock::advance(100);
  EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{30}));
  EXPECT_FALSE(timer->isArmed());
}

TEST_F(MessageTimer, CyclicFiresEveryPeriodUntilStopped) {
  MSGI::startMessageDelivery();
  timer->startCyclic(25);  // 2 ticks
  VirtualClock::advance(80);
  timer->stop();
  VirtualClock::advance(50);
  EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{20, 40, 60, 80}));
  EXPECT_EQ(MSGI::CTimerCBMgr::getFreeCount(), MSGI::CTimerCBMgr::kEntryCount);
}

TEST_F(MessageTimer, ATimerMovedToAnotherThreadTicksThereAndSaysSo) {
  vyxtest::CRunner& other = thread("OTHER", 12);
  std::atomic<oxf::OMThread*> tickedOn{nullptr};
  class CWhere final : public MSGI::CMsgTimerReceiver {
   public:
    explicit CWhere(std::atomic<oxf::OMThread*>& where) : where_(where) {}
    void onTimeout(MSGI::CMsgTimer&) override { where_ = oxf::OMThread::getCurrentThread(); }

   private:
    std::atomic<oxf::OMThread*>& where_;
  };
  auto moved = makeOn<CWhere>(*runner, std::ref(tickedOn));
  moved->setThread(other.getReactiveThread());
  EXPECT_EQ(moved->getThread(), other.getReactiveThread());
  MSGI::startMessageDelivery();
  moved->startOnce(10);
  VirtualClock::advance(10);
  EXPECT_EQ(tickedOn.load(), other.getReactiveThread());
}

// A thread woken by a tick's time-outs may arm a timer before that tick has
// counted the table; the timer still waits its whole period from the next
// tick on, as when the tick had counted first.
TEST_F(MessageTimer, ATimerArmedWhileATickIsUnderWayCountsFromTheNextTick) {
  MSGI::startMessageDelivery();
  const std::uint64_t start = VirtualClock::nowMs();
  MSGI::CTimerCBMgr::instance().beginTick();
  timer->startCyclic(20);
  MSGI::CTimerCBMgr::instance().tick();
  VirtualClock::advance(40);
  timer->stop();
  EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{start + 20, start + 40}));
}

TEST_F(MessageTimer, CountsNothingBeforeStartUpIsComplete) {
  timer->startOnce(20);
  VirtualClock::advance(100);
  EXPECT_TRUE(timer->firedAt.empty());
  MSGI::startMessageDelivery();
  VirtualClock::advance(30);
  EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{120}));
}

TEST_F(MessageTimer, ExpiryFindingTheLastOneUnprocessedIsDropped) {
  MSGI::startMessageDelivery();
  timer->blockFirst = true;
  timer->startCyclic(10);
  VirtualClock::advance(100);  // the first time-out blocks; ticks 20..100 find it pending
  timer->gate.signal();
  VirtualClock::drain();
  timer->stop();
  EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{10}));
}

TEST_F(MessageTimer, StoppedTimerDoesNothingWithItsQueuedExpiry) {
  MSGI::startMessageDelivery();
  oxf::OMOSEventFlag busy;
  runner->post([&] { busy.wait(); });
  VirtualClock::drain();
  timer->startOnce(10);
  VirtualClock::advance(10);  // expiry queued behind the busy job
  timer->stop();
  busy.signal();
  VirtualClock::drain();
  EXPECT_TRUE(timer->firedAt.empty());
}

TEST_F(MessageTimer, OneShotMayBeStartedAgainFromItsTimeout) {
  class CRearming final : public MSGI::CMsgTimerReceiver {
   public:
    void onTimeout(MSGI::CMsgTimer&) override {
      firedAt.push_back(VirtualClock::nowMs());
      if (firedAt.size() < 3) startOnce(20);
    }
    std::vector<std::uint64_t> firedAt;
  };
  auto rearming = makeOn<CRearming>(*runner);
  MSGI::startMessageDelivery();
  rearming->startOnce(20);
  VirtualClock::advance(100);
  EXPECT_EQ(rearming->firedAt, (std::vector<std::uint64_t>{20, 40, 60}));
}

TEST_F(MessageTimer, ShortTimersExpireOnEveryTick) {
  constexpr std::array<std::uint32_t, 2> kPeriods{0, 5};
  MSGI::startMessageDelivery();
  for (std::uint32_t period : kPeriods) {
    timer->firedAt.clear();
    const std::uint64_t start = VirtualClock::nowMs();
    timer->startCyclic(period);
    VirtualClock::advance(30);
    timer->stop();
    EXPECT_EQ(timer->firedAt, (std::vector<std::uint64_t>{start + 10, start + 20, start + 30}))
        << period;
  }
}

TEST_F(MessageTimer, ArmingAnArmedTimerIsAnAssertionFailure) {
  timer->startOnce(10);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { timer->startCyclic(10); }),
            "msgi/defaultconfig/cmsgtimerreceiver");
}

// A framework thread that runs a hook when the next event is queued to it.
// Expiries are posted while the timer table is locked, so the hook of the
// thread a timer posts to runs inside that lock.
class CHookedThread final : public oxf::OMThread {
 public:
  CHookedThread() : oxf::OMThread("hooked") {}
  bool queueEvent(oxf::OMEvent* ev) noexcept override {
    if (auto hook = std::exchange(hook_, nullptr)) hook();
    return OMThread::queueEvent(ev);
  }
  std::function<void()> hook_;
};

// Waits until the OS thread sleeps in the kernel (here: on a lock it wants).
// The bound only ends a test whose thread never gets there: a busy machine
// may take long to run the thread up to the lock.
bool waitUntilAsleep(std::uint32_t osThreadId) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (std::chrono::steady_clock::now() < giveUp) {
    std::ifstream stat("/proc/self/task/" + std::to_string(osThreadId) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S') return true;
    std::this_thread::yield();
  }
  return false;
}

TEST_F(MessageTimer, TwoStopsRacingWithANewTimerLeaveTheNewTimerArmed) {
  CHookedThread hooked;
  hooked.start();
  auto ticking = makeOn<CTimer>(*runner);
  ticking->setThread(&hooked);
  auto newcomer = makeOn<CTimer>(*runner);
  MSGI::startMessageDelivery();
  timer->startCyclic(1000);
  ticking->startCyclic(10);

  std::thread racer;
  std::atomic<std::uint32_t> racerId{0};
  hooked.hook_ = [&] {
    // On the ticking thread, with the table locked: the racer's stop has to
    // wait for the lock, having seen the timer armed.
    racer = std::thread([&] {
      racerId = osl::currentOsThreadId();
      timer->stop();
    });
    while (racerId == 0) std::this_thread::yield();
    ASSERT_TRUE(waitUntilAsleep(racerId)) << "the racing stop never waited for the table";
    // Meanwhile the timer is stopped here too, and a new timer is armed; it
    // may take the entry the stop gave back.
    timer->stop();
    newcomer->startCyclic(20);
  };
  VirtualClock::advance(10);
  racer.join();

  EXPECT_FALSE(timer->isArmed());
  EXPECT_EQ(MSGI::CTimerCBMgr::instance().getActiveCount(), 2) << "the ticking and the new timer";
  VirtualClock::advance(40);
  // Armed inside the tick at 10 ms, which already counted it once.
  EXPECT_EQ(newcomer->firedAt, (std::vector<std::uint64_t>{20, 40}));
  newcomer->stop();
  ticking->stop();
  VirtualClock::drain();
  EXPECT_EQ(MSGI::CTimerCBMgr::getFreeCount(), MSGI::CTimerCBMgr::kEntryCount);
}

// A timer's owner may end it on its own thread while the tick expires it:
// the destructor stops the timer, and that stop waits for the table the
// tick holds. The expiry must not read the half-destroyed object's class
// (its virtual base's place) meanwhile: the thread sanitizer reports that
// read as a race with the destructor's. (The receiver's thread is kept
// busy meanwhile: a receiver is ended on another thread only where nothing
// is delivered to it, and its end drops the expiry queued to it.)
TEST_F(MessageTimer, ATimerEndedWhileTheTickExpiresItIsNotReadAsWhatItWas) {
  CHookedThread hooked;
  hooked.start();
  auto first = makeOn<CTimer>(*runner);
  first->setThread(&hooked);
  MSGI::startMessageDelivery();
  oxf::OMOSEventFlag busy;
  runner->post([&] { busy.wait(); });
  VirtualClock::drain();
  // Armed after `first`, so the tick expires it after `first`'s post.
  first->startCyclic(10);
  timer->startCyclic(10);

  std::thread ender;
  std::atomic<std::uint32_t> enderId{0};
  hooked.hook_ = [&] {
    // On the ticking thread, with the table locked, before `timer`'s
    // expiry: its owner ends it, and its stop waits for the table.
    ender = std::thread([&] {
      enderId = osl::currentOsThreadId();
      timer.reset();
    });
    while (enderId == 0) std::this_thread::yield();
    ASSERT_TRUE(waitUntilAsleep(enderId)) << "the ending timer's stop never waited for the table";
  };
  VirtualClock::advance(10);
  ender.join();
  busy.signal();
  first->stop();
  VirtualClock::drain();

  EXPECT_EQ(first->firedAt, (std::vector<std::uint64_t>{10}));
  EXPECT_EQ(MSGI::CTimerCBMgr::instance().getActiveCount(), 0);
  EXPECT_EQ(MSGI::CTimerCBMgr::getFreeCount(), MSGI::CTimerCBMgr::kEntryCount);
}

}  // namespace
}  // namespace msg_timer_test
