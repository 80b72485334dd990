// The sewing controller's manager: how it classifies run modes, how it
// answers the life-cycle phases before its subsystem exists, and how it takes
// its subsystem (the real mode changer, controller and stitch manager) through
// initialisation, run-mode entries and termination on the "SWC" thread, as
// the system manager's runner does.
#include "sewing/controller/swc/sewing_controller_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_mode_changer.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing_controller_fixture.h"
#include "support/msg_bus_runtime.h"
#include "system/sym/manager_slot.h"
#include "system/symi/sub_system_mgr.h"

namespace sewing_controller_mgr_test {
namespace {

using SWC::CSewingControllerMGR;

// Counts the answers of the tokens it hands out.
class CAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(this)); }
  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

struct SRunMode {
  std::int32_t runMode;
  std::int32_t subMode;
  bool sewing;
  bool silent;
};

// Every run mode with the sub modes that decide, and samples of the others.
constexpr auto kRunModes = std::to_array<SRunMode>({
    {0, 0, true, false},     {0, 1, true, false},     {0, 2, false, true},
    {0, 5, true, false},     {0, 6, true, false},     {0, 91, true, false},
    {0, 92, true, false},    {0, 99, true, false},    {0, 100, true, false},
    {0, 102, true, false},   {0, 136, true, false},   {0, 150, false, true},
    {0, 152, false, true},   {1, 0, false, false},    {1, 91, false, false},
    {1, 150, false, false},  {2, 0, false, false},    {2, 1, false, false},
    {2, 5, true, false},     {2, 92, true, false},    {2, 136, true, false},
    {2, 150, false, true},   {3, 0, false, true},     {3, 1, false, true},
    {3, 91, false, true},    {4, 0, false, false},    {4, 1, false, false},
    {4, 100, true, false},   {4, 7, false, true},     {5, 0, false, false},
    {5, 91, false, false},   {6, 0, true, false},     {6, 1, true, false},
    {6, 6, true, false},     {6, 3, false, true},     {7, 0, false, false},
    {7, 91, false, false},   {7, 150, false, false},
});

TEST(SewingControllerMGRRunModes, ClassifiesEveryRunModeAndSubMode) {
  const CSewingControllerMGR manager;
  for (const SRunMode& row : kRunModes) {
    SCOPED_TRACE(testing::Message() << "run mode " << row.runMode << ", sub mode " << row.subMode);
    EXPECT_EQ(manager.isSewingRunMode(row.runMode, row.subMode), row.sewing);
    EXPECT_EQ(manager.isSilentRunMode(row.runMode, row.subMode), row.silent);
  }
}

TEST(SewingControllerMGRIdentity, IsTheThreadOwnerSWCNumber13) {
  const CSewingControllerMGR manager;
  EXPECT_STREQ(manager.getName(), "SWC");
  EXPECT_EQ(manager.getDefaultPriority(), 13U);
  EXPECT_FALSE(manager.usesWindowThread());
}

TEST(SewingControllerMGRBeforeCreation, PhasesAnswerAtOnceAndTerminateDoesNothing) {
  CSewingControllerMGR manager;
  CAnswers answers;
  manager.doEnterRunMode(SYMI::eSewing, 0, answers.token());
  manager.doEnterRunMode(SYMI::eService, 92, answers.token());
  manager.doEnterRunMode(SYMI::eEmbroidery, 0, answers.token());
  manager.doPrepareModeChange(SYMI::eSetup, 0, answers.token());
  manager.doPrepareTerminate(answers.token());
  manager.doStart();
  manager.doTerminate();
  EXPECT_EQ(answers.done, 5);
  EXPECT_EQ(answers.fatal, 0);
  EXPECT_FALSE(manager.isSewingModeActive());
  EXPECT_FALSE(manager.isSewingSilent());
  EXPECT_EQ(manager.getItsCSwcModeChanger(), nullptr);
  EXPECT_FALSE(manager.doReadConfiguration());
}

// --- with its subsystem ---

class SewingControllerMGRLifeCycle : public paritest::ParameterChannels {
 protected:
  void SetUp() override {
    ParameterChannels::SetUp();
    swctest::resetProcessWideState();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    swc_ = &thread("SWC", 13);
    MSGI::startMessageDelivery();
    bus_.start();
    processor_ = std::make_unique<::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>>();
    USPI::IUniversalSewingProcessorMGR::setInstance(new swctest::CProcessorMGR(processor_.get()));
    makeManager();
  }
  void TearDown() override {
    dropManager();
    bus_.stop();
    USPI::IUniversalSewingProcessorMGR::destroyInstance();
    processor_.reset();
    SWC::traceSource().resetLevel();
    lines_.reset();
    swctest::resetProcessWideState();
    ParameterChannels::TearDown();
  }

  // The subsystem goes on its own thread, as the runner deletes its manager;
  // the thread is the test's, not one the thread manager gave the manager.
  void dropManager() {
    swc_->run([&] {
      if (manager_) manager_->setThread(nullptr);
      manager_.reset();
      // The sewing worker's axes live on this thread, as their server.
      SWC::CSwcAxisServer::destroyInstance();
    });
  }
  void makeManager() {
    manager_ = std::make_unique<CSewingControllerMGR>();
    manager_->setThread(swc_->getReactiveThread());
    SYM::TManagerSlot<SWCI::ISewingControllerMGR>::keep(manager_.get(), "test");
  }
  // Creates and initialises the subsystem on its thread.
  void createAndInitialize(CAnswers& answers) {
    swc_->run([&] {
      manager_->doCreateSubSystem();
      manager_->doInitialize(answers.token());
    });
  }
  SWC::CSwcModeChanger& changer() { return *manager_->getItsCSwcModeChanger(); }

  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock>> processor_;
  std::unique_ptr<CSewingControllerMGR> manager_;
  std::unique_ptr<vyxtest::CLineCapture> lines_;
};

TEST_F(SewingControllerMGRLifeCycle, CreationMakesTheSubsystemAndInitialisationStartsIt) {
  CAnswers init;
  swc_->run([&] { manager_->doCreateSubSystem(); });
  ASSERT_NE(manager_->getItsCSwcModeChanger(), nullptr);
  ASSERT_NE(manager_->getItsCStitchManager(), nullptr);
  EXPECT_EQ(changer().getItsCStitchManager(), manager_->getItsCStitchManager());
  EXPECT_NE(changer().getItsCSewingController(), nullptr);
  EXPECT_FALSE(changer().isBehaviorStarted());
  swc_->run([&] { manager_->doInitialize(init.token()); });
  EXPECT_EQ(init.done, 1);
  EXPECT_EQ(init.fatal, 0);
  EXPECT_TRUE(manager_->getItsCStitchManager()->isBehaviorStarted());
  EXPECT_STREQ(changer().getActiveLeafName(), "CSwcModeChanger_standby");
}

TEST_F(SewingControllerMGRLifeCycle, FailedStartOfTheModeChangerConfirmsAFatalError) {
  CAnswers init;
  swc_->run([&] {
    manager_->doCreateSubSystem();
    // Its statechart alone, started before the phase: the phase's start fails.
    EXPECT_TRUE(changer().oxf::OMReactive::startBehavior());
    manager_->doInitialize(init.token());
  });
  EXPECT_EQ(init.fatal, 1);
  EXPECT_EQ(init.done, 0);
  // The stitch manager was started all the same.
  EXPECT_TRUE(manager_->getItsCStitchManager()->isBehaviorStarted());
  EXPECT_TRUE(lines_->has("  confirm failed ----> itsCSwcModeChanger::startBehavior()"));
}

struct SEntry {
  const char* name;
  SYMI::ERunModes runMode;
  std::int32_t subMode;
  // Confirmed within the call: no event was sent.
  bool atOnce;
  bool sewingModeActive;
};

constexpr auto kEntries = std::to_array<SEntry>({
    {"Sewing", SYMI::eSewing, 0, false, true},
    {"Sewing UserSewing enters regular sewing", SYMI::eSewing, 91, false, true},
    {"Embroidery (discarded in standby)", SYMI::eEmbroidery, 0, false, false},
    {"Service Default", SYMI::eService, 0, true, false},
    {"Service UserSewing", SYMI::eService, 91, false, true},
    {"Service AdjustmentBalance", SYMI::eService, 92, false, true},
    {"Service StitchRegulatorKLVSewing", SYMI::eService, 6, false, true},
    {"ProductionTest ResetToFactorySewing sews like Service", SYMI::eProductionTest, 100, false,
     true},
    {"ProductionTest Idle", SYMI::eProductionTest, 1, true, false},
    {"Setup", SYMI::eSetup, 0, true, false},
    {"UICalibration", SYMI::eUICalibration, 0, true, false},
    {"StitchRegulator Default", SYMI::eStitchRegulator, 0, true, false},
    {"StitchRegulator free-hand", SYMI::eStitchRegulator, 5, false, true},
    {"StitchRegulator KLV sewing", SYMI::eStitchRegulator, 6, false, true},
});

TEST_F(SewingControllerMGRLifeCycle, RunModeEntriesConfirmOnceTheModeChangerTookThem) {
  for (const SEntry& row : kEntries) {
    SCOPED_TRACE(row.name);
    CAnswers init;
    createAndInitialize(init);
    CAnswers entry;
    int doneWithinCall = -1;
    swc_->run([&] {
      manager_->doEnterRunMode(row.runMode, row.subMode, entry.token());
      doneWithinCall = entry.done;
    });
    EXPECT_EQ(doneWithinCall, row.atOnce ? 1 : 0);
    EXPECT_EQ(entry.done, 1);
    EXPECT_EQ(entry.fatal, 0);
    EXPECT_EQ(manager_->isSewingModeActive(), row.sewingModeActive);
    EXPECT_EQ(manager_->getRunMode(), row.runMode);
    // In a sewing mode the controller is on the bus from its entry: the
    // manager goes once its termination is prepared, as the system ends it.
    CAnswers ending;
    swc_->run([&] { manager_->doPrepareTerminate(ending.token()); });
    oxf::VirtualClock::drain();
    dropManager();
    makeManager();
  }
}

TEST_F(SewingControllerMGRLifeCycle, StartWorksPrepareSilencesAndTerminationReleasesEverything) {
  CAnswers answers;
  createAndInitialize(answers);
  swc_->run([&] {
    manager_->doEnterRunMode(SYMI::eSewing, 0, answers.token());
    manager_->doStart();
  });
  EXPECT_STREQ(changer().getActiveLeafName(), "CSwcModeChanger_sewingWorking");
  // On its own thread, as the runner calls it: done when the call returns.
  bool silentWithinCall = false;
  swc_->run([&] {
    manager_->doPrepareModeChange(SYMI::eSetup, 0, answers.token());
    silentWithinCall = manager_->isSewingSilent();
  });
  EXPECT_TRUE(silentWithinCall);
  EXPECT_TRUE(manager_->isSewingModeActive());
  swc_->run([&] { manager_->doPrepareModeChange(SYMI::eSewing, 0, answers.token()); });
  EXPECT_FALSE(manager_->isSewingSilent());
  swc_->run([&] { manager_->doPrepareTerminate(answers.token()); });
  EXPECT_TRUE(
      lines_->has("  confirmDone() from CSewingControllerMGR->doPrepareTerminateAndConfirm() "));
  EXPECT_STREQ(changer().getActiveLeafName(), "CSwcModeChanger_readyToTerminate");
  EXPECT_FALSE(manager_->isSewingModeActive());
  swc_->run([&] { manager_->doTerminate(); });
  EXPECT_TRUE(changer().isBehaviorEnded());
  EXPECT_EQ(changer().getItsCSewingController(), nullptr);
  EXPECT_EQ(changer().getItsCStitchManager(), nullptr);
  EXPECT_EQ(answers.done, 5);
  EXPECT_EQ(answers.fatal, 0);
}

// The axes skip a value equal to the one they last sent: once the manager is
// gone, a machine started again in the same process gets axes that have sent
// nothing, so its first thread tension goes out.
TEST_F(SewingControllerMGRLifeCycle, TheManagerTakesTheAxesWithItSoThatTheNextRunSendsItsFirstValues) {
  CAnswers answers;
  createAndInitialize(answers);
  float sent = 0.0f;
  swc_->run([&] {
    SWC::CSwcLogicalAxis* tension = SWC::CSwcAxisServer::getInstance()->getThreadTension();
    ASSERT_NE(tension, nullptr);
    tension->doMove(0.5f);
    tension->getLastValue(sent);
  });
  ASSERT_FLOAT_EQ(sent, 0.5f);
  swc_->run([&] {
    manager_->setThread(nullptr);
    manager_.reset();
    SWC::CSwcAxisServer::getInstance()->getThreadTension()->getLastValue(sent);
  });
  EXPECT_FLOAT_EQ(sent, -1.0f) << "the next run's thread tension axis has sent nothing yet";
}

}  // namespace
}  // namespace sewing_controller_mgr_test
