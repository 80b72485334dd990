// The upper thread observer through its manager's phases on the "UTO"
// thread, on virtual time: the pre-observing checks after each start of
// the drive, the tied-on notice, the break after the configured checks
// without thread, the pause while the needle bar is declutched and the
// return to where it paused, the monitor and threadless stitching, the
// service test's sampling and the way back from it, and the sensor's
// change messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sensors/ltoom3/lto_fixture.h"
#include "sensors/utofum/upper_thread_observer.h"
#include "sensors/utofum/upper_thread_observer_mgr.h"
#include "sensors/utoi/uto_messages.h"
#include "storage/plai/persistence_mgr.h"
#include "support/persistence_double.h"

namespace upper_thread_observer_test {
namespace {

using SYMI::ERunModes;
using UTOFum::CUpperThreadObserverMGR;

std::string storedObserver(std::uint32_t errorTriggerCount, std::uint32_t preObservingCount) {
  return "<root>\n<UTOFum::CUpperThreadObserver ID=\"1\">\n<ErrorTriggerCount>" +
         std::to_string(errorTriggerCount) + " </ErrorTriggerCount>\n<PreObservingCount>" +
         std::to_string(preObservingCount) + " </PreObservingCount>\n</UTOFum::CUpperThreadObserver>\n</root>\n";
}

const char* const kMonitorSet =
    "<root>\n<UTO ID=\"1\">\n<Content>\n<Element v=\"Parameter\">\n<ID>90 </ID>\n<Def>0 </Def>\n</Element>\n"
    "</Content>\n</UTO>\n</root>\n";

// Every sensor value published, in order.
class CSensorLog final : public UTOI::CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedReceiver {
 public:
  void onMessage(UTOI::CMsgUTOSensorValueChanged& m) override { log.add(std::to_string(m.getNewValue())); }
  vyxtest::CStringLog log;
};

class UpperThreadObserver : public vyxtest::LtoRuntime {
 protected:
  void SetUp() override {
    LtoRuntime::SetUp();
    windowName = "UTO_ObservingTrigger";
    UTOI::detail::resetLastValue();
    IOPI::getIOPointMGR()->registerIOPoint("diUto", &sensor);
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    store.objects["UTO"] = kMonitorSet;
    store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(5, 10);
    onTesterThread([this] {
      published = std::make_unique<vyxtest::CSignalLog>(
          std::vector<std::int32_t>{PARI::SRC_UPPER_THREAD_DETECTED, PARI::VYX_TIED_ON});
      sensorValues = std::make_unique<CSensorLog>();
    });
  }
  void TearDown() override {
    if (manager != nullptr) finish();
    onTesterThread([this] {
      published.reset();
      sensorValues.reset();
    });
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    UTOI::detail::resetLastValue();
    LtoRuntime::TearDown();
  }

  void startManager() {
    manager = std::make_unique<CUpperThreadObserverMGR>();
    manager->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager->getThread());
    onManager([&] {
      manager->doCreateSubSystem();
      EXPECT_TRUE(manager->doResolveRelations());
      EXPECT_TRUE(manager->doReadConfiguration());
      manager->doInitialize(token(initPhase));
    });
    published->log.take();
    sensorValues->log.take();
  }
  void finish() {
    onManager([this] { manager->doTerminate(); });
    runner_.reset();
    manager.reset();
  }
  void onManager(std::function<void()> job) { runner_->run(std::move(job)); }
  void enter(ERunModes mode, SYMI::ESYMISubModes subMode = 0) {
    onManager([&] { manager->doEnterRunMode(mode, subMode, token(modePhase)); });
  }
  std::string state() const { return manager->getObserver()->getActiveLeafName(); }
  UTOFum::CUpperThreadObserver& observer() { return *manager->getObserver(); }
  void monitor(bool on) { publishBool(PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, on); }
  // One check with the sensor reading `value`, which then goes back to 0.
  void check(std::int32_t value = 0) {
    sensor.value = value;
    window();
    sensor.value = 0;
  }
  // The monitor on, sewing, the drive started.
  void running() {
    startManager();
    monitor(true);
    enter(SYMI::eSewing);
    driveState(1);
  }

  vyxtest::CBobbinInput sensor;
  vyxtest::CStoreByClassName store;
  std::unique_ptr<CUpperThreadObserverMGR> manager;
  std::unique_ptr<vyxtest::CSignalLog> published;
  std::unique_ptr<CSensorLog> sensorValues;
  CPhase initPhase;
  CPhase modePhase;

 private:
  std::unique_ptr<vyxtest::CRunner> runner_;
};

TEST_F(UpperThreadObserver, StartsDisabledWithTheStoredCountsAndTheSensorInService) {
  startManager();
  EXPECT_EQ(state(), "CUpperThreadObserver_Disable");
  EXPECT_EQ(observer().ErrorTriggerCount, 5u);
  EXPECT_EQ(observer().PreObservingCount, 10u);
  EXPECT_EQ(sensor.activations.load(), 1);
  EXPECT_EQ(initPhase.done.load(), 1);
  EXPECT_EQ(initPhase.fatal.load(), 0);
  EXPECT_EQ(manager->getUpperThreadObserver(), manager->getObserver());
}

TEST_F(UpperThreadObserver, WithoutTheSensorTheInitialisationIsAFatalError) {
  ASSERT_TRUE(IOPI::getIOPointMGR()->unregisterIOPoint("diUto"));
  startManager();
  EXPECT_EQ(initPhase.fatal.load(), 1);
  EXPECT_FALSE(observer().isBehaviorStarted());
}

TEST_F(UpperThreadObserver, AfterThePreObservingChecksTheConfiguredChecksWithoutThreadReportTheBreak) {
  running();
  EXPECT_EQ(state(), "CUpperThreadObserver_PreObserving");
  check();
  // From the second check on a seen thread is tied on, once.
  check(1);
  check(1);
  for (int n = 4; n <= 10; ++n) check();
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"419 1"}));
  EXPECT_EQ(state(), "CUpperThreadObserver_PreObserving");
  EXPECT_EQ(observer().getWindowCount(), 10u);
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadNotDetected");
  EXPECT_EQ(observer().getMissingCount(), 1u);
  for (int n = 12; n <= 14; ++n) check();
  EXPECT_TRUE(exceptions.take().empty());
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ErrorDetected");
  EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"19 1 Fehler UTO"}));
  // A seen thread does not leave the error.
  check(1);
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ErrorDetected");
  EXPECT_TRUE(exceptions.take().empty());
}

TEST_F(UpperThreadObserver, AThreadSeenOnTheFirstCheckCountsAtTheSecond) {
  running();
  check(1);
  EXPECT_TRUE(published->log.take().empty());
  check();
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"419 1"}));
}

TEST_F(UpperThreadObserver, EveryCheckWithThreadPublishesTiedOnAgainAndAMissedOneCountsFromOne) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(3, 0);
  running();
  check(1);
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadDetected");
  check(1);
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"419 1", "419 1"}));
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadNotDetected");
  EXPECT_EQ(observer().getMissingCount(), 1u);
  check();
  EXPECT_EQ(observer().getMissingCount(), 2u);
  check(1);
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadDetected");
  EXPECT_EQ(observer().getMissingCount(), 0u);
  EXPECT_TRUE(exceptions.take().empty());
}

TEST_F(UpperThreadObserver, AnErrorTriggerCountOfOneReportsAtTheFirstMissedCheck) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(1, 0);
  running();
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ErrorDetected");
  EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"19 1 Fehler UTO"}));
}

TEST_F(UpperThreadObserver, ADeclutchedNeedleBarPausesTheObservationWhereItWas) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(3, 0);
  running();
  check();
  check();
  ASSERT_EQ(observer().getMissingCount(), 2u);
  clutched(false);
  EXPECT_EQ(state(), "CUpperThreadObserver_Tacklo");
  for (int n = 0; n < 5; ++n) check();
  EXPECT_EQ(state(), "CUpperThreadObserver_Tacklo");
  clutched(true);
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadNotDetected");
  EXPECT_EQ(observer().getMissingCount(), 2u);
  EXPECT_TRUE(exceptions.take().empty());
  check();
  EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"19 1 Fehler UTO"}));
  // Out of the error and back through the pause: the error again, not
  // reported again.
  clutched(false);
  clutched(true);
  EXPECT_EQ(state(), "CUpperThreadObserver_ErrorDetected");
  EXPECT_TRUE(exceptions.take().empty());
}

TEST_F(UpperThreadObserver, WhilePreObservingTheNeedleBarIsNotWatched) {
  running();
  clutched(false);
  EXPECT_EQ(state(), "CUpperThreadObserver_PreObserving");
  check();
  EXPECT_EQ(observer().getWindowCount(), 1u);
}

TEST_F(UpperThreadObserver, ANewStartOfTheDrivePreObservesAgain) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(5, 2);
  running();
  for (int n = 0; n < 4; ++n) check(1);
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadDetected");
  windowOf(windowName, false, 1);
  driveState(0);
  EXPECT_EQ(state(), "CUpperThreadObserver_Stopped");
  driveState(1);
  EXPECT_EQ(state(), "CUpperThreadObserver_PreObserving");
  EXPECT_EQ(observer().getWindowCount(), 0u);
}

TEST_F(UpperThreadObserver, TheMonitorSwitchedOffLeavesTheWindowAtOnce) {
  running();
  check();
  monitor(false);
  EXPECT_EQ(state(), "CUpperThreadObserver_Disable");
  check();
  EXPECT_EQ(observer().getWindowCount(), 1u);
  // Switched on again, the drive counts as stopped until it reports again.
  monitor(true);
  EXPECT_EQ(state(), "CUpperThreadObserver_Stopped");
}

TEST_F(UpperThreadObserver, WhileThreadlessStitchingTheBreakIsNotReported) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(2, 0);
  running();
  publishBool(PARI::VYX_THREADLESS_STITCHING, true);
  check();
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ErrorDetected");
  EXPECT_TRUE(exceptions.take().empty());
}

TEST_F(UpperThreadObserver, TheServiceTestAndTheWayBackToTheRememberedStates) {
  store.objects["UTOFum::CUpperThreadObserver"] = storedObserver(5, 1);
  running();
  // The second check starts observing, with the latch taken for tied-on.
  check(1);
  check(1);
  check(1);
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadDetected");
  published->log.take();
  enter(SYMI::eService, 0);
  EXPECT_EQ(state(), "CUpperThreadObserver_threadStateUnknown");
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"142 0"}));
  // No window while testing the sensor.
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_threadStateUnknown");
  // Out of the window: the subscription on the way back finds no check.
  windowOf(windowName, false, 1);
  onManager([this] { manager->doPrepareModeChange(); });
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadDetected");
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"419 1"}));
  EXPECT_EQ(observer().getWindowCount(), 2u);
  // The window is observed again.
  check();
  EXPECT_EQ(state(), "CUpperThreadObserver_ThreadNotDetected");
}

TEST_F(UpperThreadObserver, TheServiceTestPublishesTheThreadAtTheFirstSignalAndItsLossAfterTheGap) {
  startManager();
  enter(SYMI::eProductionTest, 0);
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"142 0"}));
  const std::uint64_t began = oxf::VirtualClock::nowMs();
  // The sensor reports the thread; the polling sees it every 100 ms.
  sensor.value = 1;
  std::uint64_t detectedAt = 0;
  for (int ms = 0; ms < 1000 && detectedAt == 0; ms += 10) {
    oxf::VirtualClock::advance(10);
    if (!published->log.entries().empty()) detectedAt = oxf::VirtualClock::nowMs() - began;
  }
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"142 1"}));
  // Within one polling period and one sample.
  EXPECT_GT(detectedAt, 0u);
  EXPECT_LE(detectedAt, 150u);
  oxf::VirtualClock::advance(1000);
  EXPECT_TRUE(published->log.take().empty());
  sensor.value = 0;
  const std::uint64_t stopped = oxf::VirtualClock::nowMs();
  std::uint64_t lostAfter = 0;
  for (int ms = 0; ms < 2000 && lostAfter == 0; ms += 10) {
    oxf::VirtualClock::advance(10);
    if (!published->log.entries().empty()) lostAfter = oxf::VirtualClock::nowMs() - stopped;
  }
  EXPECT_EQ(published->log.take(), (std::vector<std::string>{"142 0"}));
  // The gap of 5 x 50 ms and at most a sample after the last pulse, which
  // came within the polling period before the stop (seen in steps of 10 ms).
  EXPECT_GT(lostAfter, 250u - 100u);
  EXPECT_LE(lostAfter, 250u + 50u + 50u + 10u);
}

TEST_F(UpperThreadObserver, EveryChangeOfTheSensorIsPublishedTheFirstReadingToo) {
  startManager();
  // Changes half-way between the polls.
  oxf::VirtualClock::advance(150);
  sensor.value = 1;
  oxf::VirtualClock::advance(100);
  oxf::VirtualClock::advance(100);
  sensor.value = 0;
  oxf::VirtualClock::advance(100);
  EXPECT_EQ(sensorValues->log.take(), (std::vector<std::string>{"0", "1", "0"}));
  EXPECT_EQ(UTOI::CMsgUTOSensorValueChanged::getLastValue(), 0u);
  // A reading that fails publishes nothing.
  sensor.refuseRead = true;
  sensor.value = 1;
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(sensorValues->log.take().empty());
}

TEST_F(UpperThreadObserver, ADriveStateOtherThanRunningOrStoppedIsIgnored) {
  running();
  driveState(2);
  EXPECT_EQ(state(), "CUpperThreadObserver_PreObserving");
  EXPECT_TRUE(traced("a drive state of 2 is neither running nor stopped: ignored"));
}

}  // namespace
}  // namespace upper_thread_observer_test
