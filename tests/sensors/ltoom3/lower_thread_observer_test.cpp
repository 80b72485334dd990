// The lower thread observer through its manager's phases on the "LTO"
// thread: its stored configuration, its state by run mode and sub mode, the
// monitor setting and the drive's state that let the detection observe, the
// service polling of the bobbin signals, a run-out on the window, and the
// end of the observer and its detection.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sensors/ltoom3/lower_thread_observer.h"
#include "sensors/ltoom3/lower_thread_observer_mgr.h"
#include "sensors/ltoom3/lto_fixture.h"
#include "storage/plai/persistence_mgr.h"
#include "support/persistence_double.h"

namespace lower_thread_observer_test {
namespace {

using LTOOM3::CLowerThreadObserverMGR;
using SYMI::ERunModes;

// The observer's stored object: polling every 100 ms, the three ignore
// counts, the accumulating detector stopping at 3 stitches.
std::string storedObserver(const std::string& detectors) {
  // The three ignore counts differ (3, 5 and 2), so a test that reads back an ignore count can
  // tell which of them was chosen. The detectors' text is spliced in as it is, so a case can pass
  // a different list or none.
  return "<root>\n<LowerThreadObserver ID=\"1\">\n<ServicePollingRate>100 </ServicePollingRate>\n"
         "<ThreadBreakDetection v=\"ThreadBreakDetection\">\n<SewingIgnoreStitches>3 </SewingIgnoreStitches>\n"
         "<EmbroideryIgnoreStitches>5 </EmbroideryIgnoreStitches>\n<KlvIgnoreStitches>2 </KlvIgnoreStitches>\n"
         "<Bobbin v=\"LowerThreadBobbin\">\n<Inversed>0 </Inversed>\n</Bobbin>\n<ThreadBreakDetectors>\n" +
         detectors + "</ThreadBreakDetectors>\n</ThreadBreakDetection>\n</LowerThreadObserver>\n</root>\n";
}

const char* const kBrisko =
    "<Element v=\"BriskosThreadBreakDetector\">\n<AveragersOffset>0 </AveragersOffset>\n"
    "<MaxBobbinStoppedStitches>3 </MaxBobbinStoppedStitches>\n</Element>\n";

const char* const kMonitorSet =
    "<root>\n<LTO ID=\"1\">\n<Content>\n<Element v=\"Parameter\">\n<ID>89 </ID>\n<Def>0 </Def>\n</Element>\n"
    "</Content>\n</LTO>\n</root>\n";

// Runs a real manager on its own thread while the base class plays the other subsystems. Whatever
// touches the manager's phases goes through onManager; the messages are sent from the base class's
// tester and drive threads.
class LowerThreadObserver : public vyxtest::LtoRuntime {
 protected:
  void SetUp() override {
    LtoRuntime::SetUp();
    // The store has to be in the slot before startManager, because doReadConfiguration takes both
    // objects from it.
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::keep(&store, "test");
    store.objects["LTO"] = kMonitorSet;
    store.objects["LowerThreadObserver"] = storedObserver(kBrisko);
  }
  void TearDown() override {
    // The manager ends first, while the store and the base class's inputs still exist. A test that
    // called finish itself has left no manager, so nothing is ended twice.
    if (manager != nullptr) finish();
    SYM::TManagerSlot<PLAI::IPersistenceMGR>::clear(&store);
    LtoRuntime::TearDown();
  }

  // Made on its thread, related, configured and initialised; the read
  // configuration's answer.
  bool startManager() {
    // Takes the manager through its phases in order, each on the manager's thread. A failed read
    // skips doInitialize, so the observer's behavior stays unstarted and finish must cope with
    // that.
    manager = std::make_unique<CLowerThreadObserverMGR>();
    manager->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager->getThread());
    bool read = false;
    onManager([&] {
      manager->doCreateSubSystem();
      EXPECT_TRUE(manager->doResolveRelations());
      read = manager->doReadConfiguration();
      if (read) manager->doInitialize(token(initPhase));
    });
    return read;
  }
  void finish() {
    // After a failed configuration the behavior was not started, so there is nothing to prepare
    // and the phase is left out.
    if (manager->getObserver() != nullptr && manager->getObserver()->isBehaviorStarted()) {
      onManager([this] { manager->doPrepareTerminate(token(endPhase)); });
    }
    onManager([this] { manager->doTerminate(); });
    // The runner works on the manager's thread, so it goes before the manager that supplied that
    // thread.
    runner_.reset();
    manager.reset();
  }
  void onManager(std::function<void()> job) { runner_->run(std::move(job)); }
  // The run mode entered, then the start that follows every entry.
  void enter(ERunModes mode, SYMI::ESYMISubModes subMode = 0) {
    onManager([&] {
      // The mode decides the observer's state; modePhase collects the confirmations of every entry
      // in a test, so its count is not that of a single entry.
      manager->doEnterRunMode(mode, subMode, token(modePhase));
      manager->doStart();
    });
  }
  std::string state() const { return manager->getObserver()->getActiveLeafName(); }
  LTOOM3::CThreadBreakDetection& detection() { return manager->getObserver()->getDetection(); }
  void monitor(bool on) { publishBool(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, on); }

  vyxtest::CStoreByClassName store;
  std::unique_ptr<CLowerThreadObserverMGR> manager;
  CPhase initPhase;
  CPhase modePhase;
  CPhase endPhase;

 private:
  std::unique_ptr<vyxtest::CRunner> runner_;
};

// ---- configuration ----

TEST_F(LowerThreadObserver, TheStoredObjectGivesThePollingTheIgnoreCountsAndTheDetectors) {
  ASSERT_TRUE(startManager());
  EXPECT_EQ(manager->getObserver()->ServicePollingRate, 100u);
  EXPECT_EQ(detection().SewingIgnoreStitches, 3u);
  EXPECT_EQ(detection().EmbroideryIgnoreStitches, 5u);
  EXPECT_EQ(detection().KlvIgnoreStitches, 2u);
  ASSERT_EQ(detection().getDetectors().size(), 1u);
  // The list holds the detector interface; the cast proves that the stored class name led to the
  // right class, and gives access to its own stored field.
  auto* brisko = dynamic_cast<LTOOM3::CTBDBrisko*>(detection().getDetectors()[0]);
  ASSERT_NE(brisko, nullptr);
  EXPECT_EQ(brisko->MaxBobbinStoppedStitches, 3u);
  EXPECT_EQ(initPhase.done.load(), 1);
  EXPECT_EQ(initPhase.fatal.load(), 0);
  // No run mode has been entered yet, so this is the state in which the observer starts.
  EXPECT_EQ(state(), "CLowerThreadObserver_Locked");
  EXPECT_EQ(manager->getLowerThreadObserver(), manager->getObserver());
}

TEST_F(LowerThreadObserver, TheConfigurationFailsWithoutTheSetTheObjectOrADetector) {
  // Each case spoils one thing and leaves the rest valid. The last one names a class the detection
  // does not make, so its list ends up as empty as that of the case before.
  struct SCase {
    const char* what;
    bool set;
    std::string object;
  };
  const std::array<SCase, 4> cases = {{
      {"no set", false, storedObserver(kBrisko)},
      {"no object", true, ""},
      {"no detector", true, storedObserver("")},
      {"an unknown detector only", true,
       storedObserver("<Element v=\"IThreadBreakDetector\">\n</Element>\n")},
  }};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp has already stored both objects; without clearing them, the first two cases would
    // still find what they are meant to lack.
    store.objects.clear();
    if (c.set) store.objects["LTO"] = kMonitorSet;
    if (!c.object.empty()) store.objects["LowerThreadObserver"] = c.object;
    EXPECT_FALSE(startManager());
    finish();
  }
}

// ---- the state by run mode ----

TEST_F(LowerThreadObserver, TheRunModeAndSubModeDecideTheStateAndTheIgnoreCount) {
  // The count shows the choice: 3 is sewing's, 5 embroidery's and 2 the third stored one. Sub mode
  // 91 changes nothing in sewing, locks in service and production test, and selects sewing's count
  // in setup.
  struct SCase {
    ERunModes mode;
    SYMI::ESYMISubModes subMode;
    const char* state;
    std::uint32_t ignoreCount;
  };
  // Monitor off; a count of 0 is the one left from before (none chosen).
  constexpr std::array<SCase, 13> kCases = {{
      {SYMI::eSewing, 0, "CLowerThreadObserver_Deactivated", 3},
      {SYMI::eSewing, 91, "CLowerThreadObserver_Deactivated", 3},
      {SYMI::eEmbroidery, 0, "CLowerThreadObserver_Deactivated", 5},
      {SYMI::eStitchRegulator, 0, "CLowerThreadObserver_Deactivated", 2},
      {SYMI::eService, 47, "CLowerThreadObserver_Polling", 0},
      {SYMI::eProductionTest, 47, "CLowerThreadObserver_Polling", 0},
      {SYMI::eSetup, 47, "CLowerThreadObserver_Polling", 0},
      {SYMI::eService, 91, "CLowerThreadObserver_Locked", 0},
      {SYMI::eProductionTest, 91, "CLowerThreadObserver_Locked", 0},
      {SYMI::eSetup, 91, "CLowerThreadObserver_Deactivated", 3},
      {SYMI::eService, 130, "CLowerThreadObserver_Deactivated", 5},
      {SYMI::eSetup, 130, "CLowerThreadObserver_Deactivated", 5},
      {SYMI::eUICalibration, 0, "CLowerThreadObserver_Locked", 0},
  }};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.subMode));
    // A new manager for each case, as the ignore count outlives a mode change: a reused one would
    // show the previous case's 3 or 5 where 0 is expected.
    ASSERT_TRUE(startManager());
    enter(c.mode, c.subMode);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(detection().getIgnoreCount(), c.ignoreCount);
    finish();
  }
  // Any other sub mode of the service modes locks.
  ASSERT_TRUE(startManager());
  // Sewing first takes the observer out of Locked, its starting state, so that Locked below is the
  // effect of sub mode 5.
  enter(SYMI::eSewing);
  enter(SYMI::eService, 5);
  EXPECT_EQ(state(), "CLowerThreadObserver_Locked");
}

TEST_F(LowerThreadObserver, WithTheMonitorOnTheDriveStateMovesBetweenStoppedAndRunning) {
  ASSERT_TRUE(startManager());
  monitor(true);
  enter(SYMI::eSewing);
  EXPECT_EQ(state(), "CLowerThreadObserver_MotorStopped");
  driveState(1);
  EXPECT_EQ(state(), "CLowerThreadObserver_MotorRunning");
  window();
  EXPECT_EQ(detection().getStitchCounter(), 1u);
  // The stop also ends the window's subscription, so the counter stays at 1 when the shaft passes
  // again.
  driveState(0);
  EXPECT_EQ(state(), "CLowerThreadObserver_MotorStopped");
  // Out of the window's subscription: no stitch.
  window();
  EXPECT_EQ(detection().getStitchCounter(), 1u);
}

TEST_F(LowerThreadObserver, TheMonitorSwitchedOffWhileRunningLeavesTheWindow) {
  ASSERT_TRUE(startManager());
  monitor(true);
  enter(SYMI::eSewing);
  driveState(1);
  window();
  // Leads from running straight to Deactivated, without a stop of the motor in between; this way
  // out has to end the window's subscription as well.
  monitor(false);
  EXPECT_EQ(state(), "CLowerThreadObserver_Deactivated");
  window();
  EXPECT_EQ(detection().getStitchCounter(), 1u);
}

TEST_F(LowerThreadObserver, ChangesWhileTheyCannotActAreDroppedAndTheNextEntryReadsTheMonitorAnew) {
  ASSERT_TRUE(startManager());
  enter(SYMI::eService, 0);
  // Locked does not react to the change, but the published value is kept, and the entry into
  // sewing below finds the monitor on.
  monitor(true);
  EXPECT_EQ(state(), "CLowerThreadObserver_Locked");
  enter(SYMI::eSewing);
  EXPECT_EQ(state(), "CLowerThreadObserver_MotorStopped");
  monitor(false);
  EXPECT_EQ(state(), "CLowerThreadObserver_Deactivated");
  // The drive's start while deactivated is dropped: the motor counts as
  // stopped when the monitor comes on.
  driveState(1);
  monitor(true);
  EXPECT_EQ(state(), "CLowerThreadObserver_MotorStopped");
}

// ---- the service polling ----

TEST_F(LowerThreadObserver, TheServiceSubModePollsTheBobbinSignalsAndPublishesEachChange) {
  ASSERT_TRUE(startManager());
  // The two low bits of the input are the two signals: 2 gives 0 for id 143 and 1 for id 144, 3
  // gives 1 for both.
  signal.value = 2;
  enter(SYMI::eService, 47);
  EXPECT_EQ(state(), "CLowerThreadObserver_Polling");
  // The first poll belongs to the entry itself; the clock has not moved yet.
  EXPECT_EQ(signals->log.take(), (std::vector<std::string>{"143 0", "144 1"}));
  oxf::VirtualClock::advance(100);
  EXPECT_TRUE(signals->log.take().empty());
  signal.value = 3;
  // The last poll was at 100 ms, so the change waits for the one at 200 ms. Both signals are then
  // published, although 144 was 1 before.
  oxf::VirtualClock::advance(99);
  EXPECT_TRUE(signals->log.take().empty());
  oxf::VirtualClock::advance(1);
  EXPECT_EQ(signals->log.take(), (std::vector<std::string>{"143 1", "144 1"}));
  EXPECT_EQ(signal.activations.load(), 1);
  // Out of the service region and back: the first poll publishes again.
  enter(SYMI::eSewing);
  EXPECT_EQ(signal.deactivations.load(), 1);
  // Five polling periods pass without a message, so the timer has ended with the region.
  oxf::VirtualClock::advance(500);
  EXPECT_TRUE(signals->log.take().empty());
  enter(SYMI::eService, 47);
  EXPECT_EQ(signals->log.take(), (std::vector<std::string>{"143 1", "144 1"}));
  EXPECT_EQ(signal.activations.load(), 2);
}

// ---- the run-out ----

TEST_F(LowerThreadObserver, ABobbinThatStandsWhileTheShaftTurnsIsReportedAfterTheIgnoredStitches) {
  ASSERT_TRUE(startManager());
  monitor(true);
  enter(SYMI::eSewing);
  driveState(1);
  // The detector stops at 3 stitches without rotation, so it already reports at the third. That
  // one is still ignored, and the fourth is the first whose report counts.
  for (int stitch = 1; stitch <= 3; ++stitch) window();
  EXPECT_TRUE(exceptions.take().empty());
  window();
  EXPECT_EQ(exceptions.take(), (std::vector<std::string>{"20 1 Error LTO"}));
  window();
  EXPECT_TRUE(exceptions.take().empty());
  // The next start of the motor observes afresh.
  window(false);
  driveState(0);
  driveState(1);
  EXPECT_EQ(detection().getActiveLeafName(), std::string("CThreadBreakDetection_Ignoring"));
}

TEST_F(LowerThreadObserver, ATurningBobbinIsNoRunOut) {
  ASSERT_TRUE(startManager());
  monitor(true);
  enter(SYMI::eSewing);
  driveState(1);
  for (int stitch = 1; stitch <= 12; ++stitch) {
    // Nine counts a stitch make 108 after twelve, so the counter does not wrap here. Three
    // stitches are ignored and nine are judged.
    counter.value = (counter.value.load() + 9) % 256;
    window();
  }
  EXPECT_TRUE(exceptions.take().empty());
  EXPECT_EQ(detection().getActiveLeafName(), std::string("CThreadBreakDetection_Ok"));
}

// ---- the end ----

TEST_F(LowerThreadObserver, PrepareTerminateWhileRunningEndsWhenTheDetectionHasEnded) {
  ASSERT_TRUE(startManager());
  monitor(true);
  enter(SYMI::eSewing);
  driveState(1);
  window();
  // The observer confirms its end after the detection's own, so the phase is done once, not once
  // for each of them.
  onManager([this] { manager->doPrepareTerminate(token(endPhase)); });
  EXPECT_EQ(endPhase.done.load(), 1);
  EXPECT_EQ(state(), "CLowerThreadObserver_Deinitialized");
  EXPECT_TRUE(detection().isDeinitialized());
  window();
  EXPECT_EQ(detection().getStitchCounter(), 1u);
  // TearDown still calls finish afterwards, so doTerminate runs a second time on this manager and
  // has to bear it.
  onManager([this] { manager->doTerminate(); });
  EXPECT_EQ(manager->getLowerThreadObserver(), nullptr);
}

}  // namespace
}  // namespace lower_thread_observer_test
