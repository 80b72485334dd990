/*
 * Takes the runtime through start-up and shutdown on virtual time and checks which initialisations
 * succeed, what end() stops, and that a program can supply its own tick timer. The runtime is
 * reached through static calls, so its state outlives a test: each test opens a clock scope first
 * and ends the runtime again before it returns.
 */
#include "platform/oxf/oxf.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"

namespace oxf_test {
namespace {

using oxf::OXF;
using oxf::VirtualClock;

TEST(Runtime, InitialisesAgainAfterEndButNotTwiceInARow) {
  VirtualClock::Scope scope;
  // The later rounds show that end() leaves nothing that blocks a new initialisation.
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(OXF::initialize());
    EXPECT_FALSE(OXF::initialize());
    OXF::start();
    EXPECT_TRUE(oxf::OMThread::getMainThread().isRunning());
    OXF::end();
    EXPECT_FALSE(oxf::OMThread::getMainThread().isRunning());
    EXPECT_FALSE(OXF::isInitialized());
  }
}

TEST(Runtime, TestCanMakeTheNextInitialisationFail) {
  VirtualClock::Scope scope;
  OXF::failNextInitialize();
  EXPECT_FALSE(OXF::initialize());
  EXPECT_FALSE(OXF::isInitialized());
  EXPECT_TRUE(OXF::initialize()) << "only the next one fails";
  OXF::end();
}

TEST(Runtime, EndStopsEveryFrameworkThread) {
  VirtualClock::Scope scope;
  ASSERT_TRUE(OXF::initialize());
  OXF::start();
  oxf::OMThread worker("worker");
  worker.start();
  OXF::end();
  EXPECT_FALSE(worker.isRunning());
}

// The program's factory: it makes the runtime's tick timer with its own
// callback, which runs the runtime's tick and then its own work.
class CountingTimerFactory : public oxf::IOxfTickTimerFactory {
 public:
  oxf::OMOSTickTimer* createRealTimeTimer(std::uint32_t tickMs, oxf::OMTickCallback cb,
                                          void* arg) override {
    // Kept before the timer is made, so that its first tick already finds the runtime's callback
    // and argument.
    tickMs_ = tickMs;
    cb_ = cb;
    arg_ = arg;
    return new oxf::OMOSTickTimer(tickMs, &CountingTimerFactory::onTick, this);
  }
  oxf::OMOSTickTimer* createSimulatedTimeTimer(oxf::OMTickCallback, void*) override {
    return nullptr;
  }
  std::uint32_t tickMs_ = 0;
  std::atomic<int> ticks{0};

 private:
  static void onTick(void* self) {
    auto* f = static_cast<CountingTimerFactory*>(self);
    // The runtime's tick goes first, so the count rises only once that tick's work is done.
    f->cb_(f->arg_);
    ++f->ticks;
  }
  oxf::OMTickCallback cb_ = nullptr;
  void* arg_ = nullptr;
};

TEST(Runtime, InstalledTickTimerFactoryMakesTheTickAndRunsOnEveryTick) {
  VirtualClock::Scope scope;
  CountingTimerFactory factory;
  OXF::setTickTimerFactory(&factory);
  ASSERT_TRUE(OXF::initialize(10, 100, true));
  OXF::start();
  EXPECT_EQ(factory.tickMs_, 10u);
  struct Waiter : oxf::OMReactive {
    oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
      if (ev.getId() == oxf::OMTimeoutEventId) fired = true;
      return oxf::eEventConsumed;
    }
    bool fired = false;
  } w;
  w.startBehavior();
  // With a tick every 10 ms, 35 ms falls due on the tick at 40, the fourth of the ten that follow.
  w.scheduleTimeout(35);
  VirtualClock::advance(100);
  EXPECT_EQ(factory.ticks, 10);
  EXPECT_TRUE(w.fired) << "the runtime's own tick still runs through the factory's timer";
  OXF::end();
  // The factory is a local, so the runtime must not keep its address past this test.
  OXF::setTickTimerFactory(nullptr);
}

}  // namespace
}  // namespace oxf_test
