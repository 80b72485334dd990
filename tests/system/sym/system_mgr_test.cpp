// The system manager and its runners on virtual time, with recording
// managers: the phases in order, relation reordering, tokens answered later
// or on other threads, fatal errors, run-mode changes, timing lines and the
// ways termination always completes.
#include "system/sym/system_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/clock.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/oxf.h"
#include "recording_manager.h"
#include "support/system_runtime.h"
#include "system/sym/sub_system_runner.h"
#include "system/tcsi/trace_control_mgr.h"
#include "system/tcs/log_decoder.h"
#include "system/tcs/tcs_fixture.h"
#include "system/sym/sym_trace.h"
#include "support/entry_run.h"

namespace system_mgr_test {
namespace {

using oxf::VirtualClock;
using Strings = std::vector<std::string>;
using symtest::CRecordingMGR;

class SystemManager : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SetUpWithoutSystemManager();
    SYM::CSystemMGR::create();
  }
  void SetUpWithoutSystemManager() {
    SystemRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    SYM::symTrace().setLevel(TCSI::eTraceInfo);
  }
  void TearDown() override {
    if (entry_) {
      if (SYM::CSystemMGR::peekInstance() != nullptr) {
        SYM::CSystemMGR::requestTermination();
        for (int i = 0; i < 10 && !entry_->ended(); ++i) VirtualClock::advance(1000);
      }
      entry_->join();
    }
    SystemRuntime::TearDown();
    SYM::symTrace().resetLevel();
    capture_.reset();
  }

  CRecordingMGR* add(const std::string& name) {
    managers_.push_back(new CRecordingMGR(name, log));
    return managers_.back();
  }
  // Registers the managers in their order, starts the runtime and lets the
  // entry run the system until it has terminated.
  void start() {
    for (CRecordingMGR* m : managers_) m->registerWithThreadManager();
    if (afterThreads) afterThreads();
    for (CRecordingMGR* m : managers_) SYM::CSystemMGR::instance().registerSubSystem(m);
    runEntry();
  }
  // Starts the runtime's main thread and the entry's wait.
  void runEntry() {
    oxf::OXF::start();
    entry_ = std::make_unique<vyxtest::CEntryRun>();
  }
  // Asks for termination and waits (in virtual time) until the entry woke up.
  void terminate() {
    SYM::CSystemMGR::instance().terminate();
    VirtualClock::advance(600);
    entry_->join();
  }
  // Lets up to `ms` of virtual time pass until the entry woke up; answers
  // whether it did.
  bool endsWithin(std::uint32_t ms) {
    for (std::uint32_t t = 0; t < ms && !entry_->ended(); t += 100) VirtualClock::advance(100);
    if (entry_->ended()) entry_->join();
    return entry_->ended();
  }
  std::string phaseOrder(const std::string& phase) {
    std::string order;
    for (const auto& e : log.ending(":" + phase)) order += e.substr(0, e.find(':'));
    return order;
  }

  symtest::CLog log;
  symtest::CModeMaster master{log};
  std::function<void()> afterThreads;
  std::vector<CRecordingMGR*> managers_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  std::unique_ptr<vyxtest::CEntryRun> entry_;
};

TEST_F(SystemManager, TakesEveryManagerThroughEveryPhaseInOrder) {
  add("A")->modeMaster = &master;
  add("B");
  add("C");
  start();
  EXPECT_EQ(log.with("A:"),
            (Strings{"A:create", "A:relations", "A:configuration", "A:initialize", "A:initialized",
                     "A:calibrate", "A:calibrated", "A:postcalibrate", "A:calibrated",
                     "A:enter Sewing", "A:start"}));
  for (const char* phase : {"create", "relations", "configuration", "initialize", "calibrate",
                            "postcalibrate", "enter Sewing"}) {
    EXPECT_EQ(phaseOrder(phase), "ABC") << phase;
  }
  EXPECT_EQ(log.with("master:"), (Strings{"master:ready", "master:set Sewing"}));
  EXPECT_TRUE(capture_->has("Modemaster in this session is: A"));
  EXPECT_TRUE(capture_->has("+++++++ Starting Application +++++++"));

  terminate();
  EXPECT_EQ(phaseOrder("prepareTerminate"), "CBA");
  EXPECT_EQ(phaseOrder("terminate"), "CBA");
  EXPECT_EQ(phaseOrder("stopRunning"), "CBA");
  EXPECT_EQ(phaseOrder("deleted"), "CBA") << "each runner deletes its manager when it ends";
  EXPECT_TRUE(entry_->ended());
}

TEST_F(SystemManager, SignalsTheEntryFiveHundredMillisecondsAfterTheFarewell) {
  add("A")->modeMaster = &master;
  start();
  SYM::CSystemMGR::instance().terminate();
  while (!capture_->has("*********** Bye ************") && VirtualClock::nowMs() < 1000) {
    VirtualClock::advance(1);
  }
  ASSERT_TRUE(capture_->has("*********** Bye ************"));
  const std::uint64_t byeAt = VirtualClock::nowMs();
  while (!entry_->ended() && VirtualClock::nowMs() < byeAt + 1000) VirtualClock::advance(10);
  EXPECT_TRUE(entry_->ended());
  EXPECT_GE(VirtualClock::nowMs(), byeAt + SYM::CSystemMGR::kPauseBeforeEndMs);
  EXPECT_LE(VirtualClock::nowMs(), byeAt + SYM::CSystemMGR::kPauseBeforeEndMs + 20);
  entry_->join();
}

TEST_F(SystemManager, ManagerNeededDuringRelationsMovesInFrontOfItsUser) {
  CRecordingMGR* a = add("A");
  add("B");
  CRecordingMGR* c = add("C");
  a->needs = {c};
  a->modeMaster = &master;
  start();
  EXPECT_EQ(phaseOrder("create"), "ABC");
  EXPECT_EQ(phaseOrder("relations"), "ACB");
  EXPECT_EQ(phaseOrder("configuration"), "CAB");
  EXPECT_EQ(phaseOrder("initialize"), "CAB");
  EXPECT_EQ(phaseOrder("enter Sewing"), "CAB");
  terminate();
  EXPECT_EQ(phaseOrder("prepareTerminate"), "BAC");
}

TEST_F(SystemManager, RelationReportFromAnotherThreadDoesNotReorder) {
  CRecordingMGR* a = add("A");
  add("B");
  CRecordingMGR* c = add("C");
  a->modeMaster = &master;
  // While A resolves its relations, a thread that is not A's asks for C.
  a->onResolve = [c] {
    oxf::OMOSThread other([c] { SYM::CSystemMGR::instance().resolveRelation(c); }, "other");
    other.start();
    other.join();
  };
  start();
  EXPECT_EQ(phaseOrder("initialize"), "ABC");
}

TEST_F(SystemManager, TokenKeptByTheManagerHoldsThePhaseUntilReleasedOnAnotherThread) {
  add("A")->modeMaster = &master;
  CRecordingMGR* b = add("B");
  add("C");
  b->keepIn = {"calibrate"};
  start();
  EXPECT_EQ(phaseOrder("calibrate"), "AB") << "C waits for B's answer";
  EXPECT_TRUE(log.with("C:postcalibrate").empty());
  oxf::OMOSThread releaser([b] { b->kept.clear(); }, "releaser");
  releaser.start();
  releaser.join();
  VirtualClock::drain();
  EXPECT_EQ(phaseOrder("calibrate"), "ABC");
  EXPECT_EQ(phaseOrder("enter Sewing"), "ABC");
}

TEST_F(SystemManager, FatalErrorConfirmationStopsTheSequenceUntilTerminate) {
  add("A")->modeMaster = &master;
  CRecordingMGR* b = add("B");
  add("C");
  b->fatalIn = {"calibrate"};
  start();
  EXPECT_EQ(phaseOrder("calibrate"), "AB");
  // Every runner hears of the fatal error at once, each on its own thread.
  std::string fatal = phaseOrder("fatalError");
  std::string stopped = phaseOrder("stopRunning");
  std::sort(fatal.begin(), fatal.end());
  std::sort(stopped.begin(), stopped.end());
  EXPECT_EQ(fatal, "ABC");
  EXPECT_EQ(stopped, "ABC");
  EXPECT_TRUE(capture_->has("******* Fatal Error ******** in Sewing"));
  EXPECT_TRUE(log.with("master:").empty());
  terminate();
  EXPECT_EQ(phaseOrder("prepareTerminate"), "CBA");
  EXPECT_EQ(phaseOrder("terminate"), "CBA");
}

TEST_F(SystemManager, RunModeChangeIsPreparedBackwardsAndEnteredForwards) {
  add("A")->modeMaster = &master;
  add("B");
  add("C");
  start();
  log.take();
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eService, 14, &master);
  VirtualClock::drain();
  Strings steps = log.take();
  ASSERT_EQ(steps.size(), 10u);
  EXPECT_EQ(Strings(steps.begin(), steps.begin() + 6),
            (Strings{"C:prepare Service::InfoVersions", "B:prepare Service::InfoVersions",
                     "A:prepare Service::InfoVersions", "A:enter Service::InfoVersions",
                     "B:enter Service::InfoVersions", "C:enter Service::InfoVersions"}));
  // The start step goes to every runner at once, so its calls come in any
  // order, beside the mode master's notice.
  Strings rest(steps.begin() + 6, steps.end());
  std::sort(rest.begin(), rest.end());
  EXPECT_EQ(rest, (Strings{"A:start", "B:start", "C:start", "master:set Service::InfoVersions"}));
  EXPECT_TRUE(capture_->has("******** Entering Service::InfoVersions *********"));
}

TEST_F(SystemManager, ChangeRequestsFromOthersAreIgnoredAndDuringAChangeAnsweredBusy) {
  add("A")->modeMaster = &master;
  CRecordingMGR* b = add("B");
  start();
  symtest::CModeMaster stranger(log);
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eSetup, 0, &stranger);
  VirtualClock::drain();
  EXPECT_TRUE(capture_->has("a unregistered modemaster will be ignored..."));
  EXPECT_TRUE(log.with("A:prepare").empty());

  b->keepIn = {"enter"};
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eSetup, 0, &master);
  VirtualClock::drain();
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eService, 0, &master);
  VirtualClock::drain();
  EXPECT_EQ(log.with("master:busy").size(), 1u);
  b->kept.clear();
  VirtualClock::drain();
  EXPECT_EQ(log.with("master:set"), (Strings{"master:set Sewing", "master:set Setup"}));
}

TEST_F(SystemManager, WithoutModeMasterTheSystemWaitsInStarted) {
  add("A");
  start();
  EXPECT_TRUE(capture_->has("!!!!! No Modemaster set !!!!!"));
  EXPECT_TRUE(log.with("A:enter").empty());
}

TEST_F(SystemManager, SecondModeMasterIsIgnored) {
  add("A")->modeMaster = &master;
  symtest::CModeMaster second(log);
  add("B")->modeMaster = &second;
  start();
  EXPECT_TRUE(capture_->has("Multiple modemasters! The modemaster 'B' will be ignored"));
  EXPECT_EQ(log.with("master:ready").size(), 1u);
}

TEST_F(SystemManager, RegistrationIsVisibleBeforeTheStatechartTakesIt) {
  CRecordingMGR* a = add("A");
  a->registerWithThreadManager();
  SYM::CSystemMGR::instance().registerSubSystem(a);
  EXPECT_TRUE(SYM::CSystemMGR::instance().isSubSystemRegistered("A"));
  EXPECT_FALSE(SYM::CSystemMGR::instance().isSubSystemRegistered("B"));
  a->modeMaster = &master;
  runEntry();
  EXPECT_EQ(log.with("master:set"), (Strings{"master:set Sewing"}));
}

// Phase timing: the runner writes how long the answer took and, above 4 ms,
// how long the step waited in its queue.
TEST(PhaseTimingLine, ShowsAnswerTimeAndQueueDelayAboveTheirThresholds) {
  struct Case {
    std::int32_t elapsed;
    std::int32_t queued;
    const char* line;
  };
  constexpr std::array<Case, 5> kCases{{
      {2, 7, "B::Calibrating elapsed 2 ms (+7 ms)"},
      {0, 1, ""},
      {1, 0, "B::Calibrating elapsed 1 ms"},
      {0, 5, "B::Calibrating elapsed 0 ms (+5 ms)"},
      {0, 4, ""},
  }};
  for (const Case& c : kCases) {
    EXPECT_EQ(SYM::CSubSystemRunner::timingLineText("B", "Calibrating", c.elapsed, c.queued),
              c.line)
        << c.elapsed << " / " << c.queued;
  }
}

TEST_F(SystemManager, TokenAnsweredLaterWritesTheElapsedTime) {
  add("A")->modeMaster = &master;
  CRecordingMGR* b = add("B");
  b->keepIn = {"calibrate"};
  start();
  VirtualClock::advance(2);
  b->kept.clear();
  VirtualClock::drain();
  EXPECT_TRUE(capture_->has("B::Calibrating elapsed 2 ms"));
  EXPECT_FALSE(capture_->has("A::Calibrating elapsed")) << "answered at once: no line";
  EXPECT_TRUE(capture_->has("Calibrating elapsed 2 ms")) << "the system manager's phase line";
}

TEST_F(SystemManager, TerminateWhileCreatingEndsWithoutCallingManagersNotYetCreated) {
  add("A")->onCreate = [] { SYM::CSystemMGR::instance().terminate(); };
  add("B");
  add("C");
  start();
  VirtualClock::advance(600);
  entry_->join();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(phaseOrder("create"), "A");
  EXPECT_EQ(phaseOrder("prepareTerminate"), "A") << "B and C were never created";
  EXPECT_EQ(phaseOrder("terminate"), "A");
  EXPECT_EQ(phaseOrder("deleted"), "CBA");
}

TEST_F(SystemManager, TerminateWhileRegisteringIsKeptUntilRegistrationEnds) {
  CRecordingMGR* a = add("A");
  a->registerWithThreadManager();
  SYM::CSystemMGR::instance().registerSubSystem(a);
  SYM::CSystemMGR::instance().terminate();
  runEntry();
  VirtualClock::advance(600);
  entry_->join();
  EXPECT_TRUE(entry_->ended());
  EXPECT_TRUE(log.with("A:create").empty());
  EXPECT_EQ(log.with("A:deleted").size(), 1u);
}

// The user's stop request, made before the system manager is there.
class SystemManagerToBeMade : public SystemManager {
 protected:
  void SetUp() override { SetUpWithoutSystemManager(); }
};

// A stop request that comes before the system can act on it: before the
// system manager exists, or while it waits for the first manager. Either
// way it is kept, and the run ends without creating a manager.
TEST_F(SystemManagerToBeMade, EarlyStopRequestEndsTheRunWithoutCreatingAManager) {
  for (const bool beforeItExists : {true, false}) {
    if (beforeItExists) SYM::CSystemMGR::requestTermination();
    SYM::CSystemMGR::create();
    if (!beforeItExists) SYM::CSystemMGR::requestTermination();
    log.take();
    managers_.clear();
    add("A")->modeMaster = &master;
    start();
    EXPECT_TRUE(endsWithin(5000)) << "before it exists: " << beforeItExists;
    EXPECT_TRUE(log.with("A:create").empty()) << "before it exists: " << beforeItExists;
    EXPECT_EQ(log.with("A:deleted").size(), 1u) << "before it exists: " << beforeItExists;
  }
}

// The start waits up to two seconds for the trace control to learn whether a
// host listens; the user's stop request does not wait for that.
TEST_F(SystemManager, StopRequestWhileTheTraceControlSettlesEndsTheRunAtOnce) {
  vyxtest::CSlowToSettleTraceControl trace(capture_->controller());
  add("A")->modeMaster = &master;
  start();
  ASSERT_TRUE(capture_->controller().settling) << "the start waits for the trace control";
  EXPECT_FALSE(capture_->has("+++++++ Starting Application +++++++"));
  SYM::CSystemMGR::requestTermination();
  EXPECT_TRUE(endsWithin(1000));
  EXPECT_EQ(log.with("A:deleted").size(), 1u);
}

TEST_F(SystemManager, StopRequestIsForgottenOnceItsRunHasEnded) {
  add("A")->modeMaster = &master;
  start();
  SYM::CSystemMGR::requestTermination();
  ASSERT_TRUE(endsWithin(5000));
  // The next run of the process starts afresh.
  SYM::CSystemMGR::create();
  log.take();
  managers_.clear();
  add("B")->modeMaster = &master;
  start();
  EXPECT_EQ(log.with("master:set"), (Strings{"master:set Sewing"}));
}

TEST_F(SystemManager, FatalErrorWhilePreparingTerminationDoesNotHang) {
  add("A")->modeMaster = &master;
  add("B")->fatalIn = {"prepareTerminate"};
  add("C");
  start();
  terminate();
  EXPECT_TRUE(entry_->ended());
  EXPECT_EQ(phaseOrder("prepareTerminate"), "CBA");
  EXPECT_EQ(phaseOrder("terminate"), "CBA");
}

TEST_F(SystemManager, UnansweredPreparationIsGivenUpAfterItsGuardTime) {
  add("A")->modeMaster = &master;
  CRecordingMGR* b = add("B");
  b->keepIn = {"prepareTerminate"};
  start();
  SYM::CSystemMGR::instance().terminate();
  VirtualClock::advance(SYM::CSystemMGR::kTerminationStepGuardMs + 600);
  entry_->join();
  EXPECT_TRUE(entry_->ended());
  EXPECT_TRUE(capture_->has("B did not prepare termination in time"));
  EXPECT_EQ(phaseOrder("terminate"), "BA");
}

// A preparation given up after its guard time and answered after the end:
// the answer is dropped, the system manager being gone.
TEST_F(SystemManager, PreparationAnsweredAfterTheEndIsDropped) {
  add("A")->modeMaster = &master;
  SYMI::TConfirmationTokenPtr heldElsewhere;
  add("B")->handOverPrepareTerminate = [&heldElsewhere](SYMI::TConfirmationTokenPtr token) {
    heldElsewhere = std::move(token);
  };
  start();
  SYM::CSystemMGR::instance().terminate();
  ASSERT_TRUE(endsWithin(SYM::CSystemMGR::kTerminationStepGuardMs + 2000));
  EXPECT_TRUE(capture_->has("B did not prepare termination in time"));
  EXPECT_EQ(SYM::CSystemMGR::peekInstance(), nullptr);
  heldElsewhere.release();
  VirtualClock::drain();
  EXPECT_EQ(phaseOrder("deleted"), "BA");
}

// A manager still in its termination when its step is given up: the others
// end in order, but the run ends only once that manager has gone too.
TEST_F(SystemManager, RunEndsOnlyAfterAManagerSlowToTerminateHasGone) {
  add("A")->modeMaster = &master;
  add("B");
  oxf::OMOSEventFlag release;
  add("C")->onTerminate = [&release] { release.wait(); };
  start();
  SYM::CSystemMGR::instance().terminate();
  VirtualClock::advance(SYM::CSystemMGR::kTerminationStepGuardMs +
                        SYM::CSystemMGR::kPauseBeforeEndMs + 1000);
  EXPECT_TRUE(capture_->has("C did not terminate in time"));
  EXPECT_TRUE(capture_->has("*********** Bye ************"));
  EXPECT_TRUE(capture_->has("Waiting for 1 subsystem(s) to end"));
  EXPECT_EQ(phaseOrder("deleted"), "BA");
  EXPECT_FALSE(entry_->ended());

  release.signal();
  EXPECT_TRUE(endsWithin(1000));
  EXPECT_EQ(phaseOrder("deleted"), "BAC");
}

// The mode master asks for the next mode as soon as the first is set, while
// the runners still take their start step.
TEST_F(SystemManager, ModeChangeAskedAsTheModeIsSetIsPreparedAfterTheStart) {
  master.nextModeOnSet = {{SYMI::eService, 0}};
  add("A")->modeMaster = &master;
  add("B");
  start();
  VirtualClock::drain();
  EXPECT_EQ(log.with("master:set"), (Strings{"master:set Sewing", "master:set Service"}));
  EXPECT_EQ(phaseOrder("prepare Service"), "BA");
  EXPECT_EQ(log.with("A:start").size(), 2u);
  EXPECT_EQ(log.with("B:start").size(), 2u);
}

// The trace control comes to life only at the end of initialisation. A fatal
// error before that brings it up: the fatal text is on standard output at
// once, and the log holds everything traced from the start.
class EarlyFatalError : public vyxtest::TraceControlFixture {
 protected:
  void SetUp() override {
    TraceControlFixture::SetUp();
    SYM::CSystemMGR::create();
  }
  void TearDown() override {
    // Only a run that a failed check left going is asked to end: a stop
    // request is kept until a run ends, so one made after the end would end
    // the next test's run at its start.
    if (entry_ && !entry_->ended()) {
      SYM::CSystemMGR::requestTermination();
      for (int i = 0; i < 10 && !entry_->ended(); ++i) VirtualClock::advance(1000);
      entry_->join();
    }
    TraceControlFixture::TearDown();
  }

  std::unique_ptr<vyxtest::CEntryRun> entry_;
};

TEST_F(EarlyFatalError, AFailedConfigurationReachesStandardOutputAndTheLog) {
  symtest::CLog log;
  auto* broken = new CRecordingMGR("CFG", log);
  broken->configurationOk = false;
  broken->registerWithThreadManager();
  SYM::CSystemMGR::instance().registerSubSystem(broken);
  oxf::OXF::start();
  entry_ = std::make_unique<vyxtest::CEntryRun>();
  const std::string fatal = "SYM/FatalError/Default> ******* Fatal Error ******** in Sewing\n";
  EXPECT_EQ(lines(), std::vector<std::string>{fatal}) << "at once, before the trace control settles";
  ASSERT_TRUE(mgr_->isCreated()) << "the fatal-error state brought the trace control up";
  std::vector<TCSI::TraceLogEntry> entries;
  const std::string bytes = root_->read("logData.log");
  TCS::decodeTraceLog(bytes.data(), static_cast<std::int32_t>(bytes.size()),
                      [](std::uint32_t hash) {
                        return hash == SYM::symTrace().getHash() ? "SYM" : "?";
                      },
                      [](std::uint32_t) { return "T"; }, entries);
  ASSERT_FALSE(entries.empty());
  EXPECT_NE(entries[0].text.find(TCS::kSyncMarker), std::string::npos);
  EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                          [](const TCSI::TraceLogEntry& e) {
                            return e.sourceName == "SYM" && e.level == TCSI::eTraceFatalError &&
                                   e.text == "******* Fatal Error ******** in Sewing";
                          }),
            1)
      << "drained into the log";
  VirtualClock::advance(2010);
  const std::vector<std::string> printed = lines();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), fatal), 1) << "not printed twice";
  SYM::CSystemMGR::instance().terminate();
  for (int i = 0; i < 10 && !entry_->ended(); ++i) VirtualClock::advance(1000);
  EXPECT_TRUE(entry_->ended());
}

}  // namespace
}  // namespace system_mgr_test
