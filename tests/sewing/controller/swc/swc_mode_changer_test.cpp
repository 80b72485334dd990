/*
 * Drives a real mode changer on a thread of its own, with a recording mock as its controller and a
 * mocked sewing processor, and checks the calls it makes and the state it ends in. Both mocks
 * write to one shared log, so the order between controller and processor calls is checked too. The
 * usual path is make(), then run() for the steps, which drains the event queue, then log_.take()
 * and the state getters. The table tests build a new changer for each row and destroy it before
 * the next one. The remaining tests cover confirmation tokens, the registration before start,
 * ownership at the end, traces, start results and calls from different threads.
 */
#include "sewing/controller/swc/swc_mode_changer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/controller/swc/sewing_controller_mgr.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "system/sym/manager_slot.h"
#include "support/sewing_controller_mock.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_mode_changer_test {
namespace {

using ::testing::NiceMock;
using ::testing::Return;

// The calls that change something, in the order they came, as
// "operation(arguments)"; the questions the mode changer asks are answered
// and not listed.
using CCallLog = vyxtest::CStringLog;

// The controller as the mode changer sees it: every call logged; the
// immediately-before-start registration kept like the controller keeps it.
class CRecordingController : public NiceMock<vyxtest::CSewingControllerMock> {
 public:
  // Keeps references to the log and the deleted flag, so both must outlive the controller. The
  // fixture owns them and destroys the mode changer, and the controller with it, first.
  CRecordingController(CCallLog& log, USPI::IUniversalSewingProcessor& processor, bool registered,
                       std::atomic<bool>& deleted)
      : registered_(registered), deleted_(deleted) {
    ON_CALL(*this, getItsIUniversalSewingProcessor).WillByDefault(Return(&processor));
    // Builds an action that logs a fixed name and reports success. It takes no arguments, so it
    // fits methods of different signatures; the pointer it captures is a string literal and stays
    // valid.
    const auto logged = [&log](const char* call) {
      return [&log, call] {
        log.add(call);
        return true;
      };
    };
    // The same for methods that return nothing.
    const auto loggedVoid = [&log](const char* call) { return [&log, call] { log.add(call); }; };
    ON_CALL(*this, doResetNeedleBarClutch).WillByDefault(logged("doResetNeedleBarClutch"));
    ON_CALL(*this, doUpdateNeedleBarClutch).WillByDefault(logged("doUpdateNeedleBarClutch"));
    ON_CALL(*this, enterSewingMode).WillByDefault(logged("enterSewingMode"));
    ON_CALL(*this, enterKlvSewingMode).WillByDefault(logged("enterKlvSewingMode"));
    ON_CALL(*this, enterKlvFreeHandSewingMode).WillByDefault(logged("enterKlvFreeHandSewingMode"));
    ON_CALL(*this, exitSewingMode).WillByDefault(logged("exitSewingMode"));
    ON_CALL(*this, doRegisterMainDriveForRegularSewing)
        .WillByDefault(logged("doRegisterMainDriveForRegularSewing"));
    ON_CALL(*this, doRegisterMainDriveForKLV).WillByDefault(logged("doRegisterMainDriveForKLV"));
    ON_CALL(*this, doRegisterMainDriveForKLVFreeHandSewing)
        .WillByDefault(logged("doRegisterMainDriveForKLVFreeHandSewing"));
    ON_CALL(*this, doSetConditionsForSewingMode).WillByDefault(logged("doSetConditionsForSewingMode"));
    ON_CALL(*this, doSetConditionsForServiceBalanceAdjustmentMode)
        .WillByDefault(logged("doSetConditionsForServiceBalanceAdjustmentMode"));
    ON_CALL(*this, doSetConditionsForKLVMode).WillByDefault(logged("doSetConditionsForKLVMode"));
    ON_CALL(*this, doSetConditionsForFreeHandSewingMode)
        .WillByDefault(logged("doSetConditionsForFreeHandSewingMode"));
    ON_CALL(*this, doRevokeConditions).WillByDefault(logged("doRevokeConditions"));
    ON_CALL(*this, doUnregisterMainDrive).WillByDefault(logged("doUnregisterMainDrive"));
    ON_CALL(*this, enableMsgBusClient).WillByDefault(loggedVoid("enableMsgBusClient"));
    ON_CALL(*this, disableMsgBusClient).WillByDefault(loggedVoid("disableMsgBusClient"));
    ON_CALL(*this, doEnterSilentMode).WillByDefault(logged("doEnterSilentMode"));
    ON_CALL(*this, doExitSilentMode).WillByDefault(logged("doExitSilentMode"));
    ON_CALL(*this, resetProcessorState).WillByDefault(logged("resetProcessorState"));
    ON_CALL(*this, disableFunctionChains).WillByDefault(loggedVoid("disableFunctionChains"));
    ON_CALL(*this, cleanUpBeforeTerminate).WillByDefault(loggedVoid("cleanUpBeforeTerminate"));
    ON_CALL(*this, setMsgBusClientFlag).WillByDefault([&log](bool on) {
      log.add("setMsgBusClientFlag(" + std::string(on ? "true" : "false") + ")");
      return true;
    });
    ON_CALL(*this, setMsgBusAllowed).WillByDefault([&log](bool on) {
      log.add("setMsgBusAllowed(" + std::string(on ? "true" : "false") + ")");
    });
    // The argument becomes part of the entry, so a call with another id fails the comparison: id
    // 69 is logged as "republishParameter(69)".
    ON_CALL(*this, republishParameter).WillByDefault([&log](std::int32_t id) {
      log.add("republishParameter(" + std::to_string(id) + ")");
      return true;
    });
    // The empty argument list names the overload without parameters.
    ON_CALL(*this, snapShotUpdateAll()).WillByDefault(loggedVoid("snapShotUpdateAll"));
    ON_CALL(*this, doSetTieUpStitches).WillByDefault([&log](std::int32_t count) {
      log.add("doSetTieUpStitches(" + std::to_string(count) + ")");
      return true;
    });
    ON_CALL(*this, doSetFootControllerBackKickActive).WillByDefault([&log](bool on) {
      log.add("doSetFootControllerBackKickActive(" + std::string(on ? "true" : "false") + ")");
      return true;
    });
    ON_CALL(*this, doUpdateCurrentStitch).WillByDefault([&log](std::int32_t stitch, bool flag) {
      log.add("doUpdateCurrentStitch(" + std::to_string(stitch) + ", " +
              (flag ? "true" : "false") + ")");
      return true;
    });
    // A question, so it is answered from registered_ and not logged. The answer follows the two
    // calls below, which lets the mode changer see the effect of its own registering and
    // unregistering.
    ON_CALL(*this, isImmediatelyBeforeStartRegistered).WillByDefault([this] {
      return registered_.load();
    });
    ON_CALL(*this, registerImmediatelyBeforeStart).WillByDefault([this, &log] {
      log.add("registerImmediatelyBeforeStart");
      registered_ = true;
      return true;
    });
    ON_CALL(*this, unregisterImmediatelyBeforeStart).WillByDefault([this, &log] {
      log.add("unregisterImmediatelyBeforeStart");
      registered_ = false;
      return true;
    });
    ON_CALL(*this, startBehavior).WillByDefault(Return(true));
  }
  // Sets a flag outside the object, so a test can learn of the deletion without touching the freed
  // controller.
  ~CRecordingController() override { deleted_ = true; }

 private:
  // Atomic because the test thread sets it at construction while the mode changer's thread may
  // read and change it later.
  std::atomic<bool> registered_;
  std::atomic<bool>& deleted_;
};

// What reaches the mode changer.
enum class EStep {
  eEnterSewing,
  eEnterKlv,
  eEnterFreeHand,
  eEnterBalance,
  eEnterEmbroidery,
  eDoStart,
  ePrepare,
  ePrepareTerminate,
  eTerminate,
};

// One input to the mode changer as plain data, so that tables can list whole sequences. runMode
// and subMode count only for ePrepare; run() ignores them for the other steps.
struct SStep {
  EStep step;
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
};

constexpr SStep enterSewing{EStep::eEnterSewing};
constexpr SStep doStart{EStep::eDoStart};
// For example, prepare(3, 0) is the row names' Setup, and prepare(0, 152) is Sewing with the sub
// mode RaisePresserFoot.
constexpr SStep prepare(std::int32_t runMode, std::int32_t subMode) {
  return {EStep::ePrepare, runMode, subMode};
}

// Names of the innermost active state as getActiveLeafName() returns them. They are compared by
// content, so renaming a state in the statechart means changing them here.
constexpr const char* kStandby = "CSwcModeChanger_standby";
constexpr const char* kInitialized = "CSwcModeChanger_sewingModeInitialized";
constexpr const char* kWorking = "CSwcModeChanger_sewingWorking";
constexpr const char* kSilent = "CSwcModeChanger_SewingSilent";
constexpr const char* kReadyForModeChange = "CSwcModeChanger_readyForModeChange";
constexpr const char* kReadyToTerminate = "CSwcModeChanger_readyToTerminate";

// Gives each test a running thread, a manager and a mocked processor. The mode changer itself is
// made by the test, because some tests need it started differently or with another registration.
class ModeChangerTest : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    thread_ = std::make_unique<oxf::OMThread>("SWC");
    thread_->start();
    manager_ = std::make_unique<SWC::CSewingControllerMGR>();
    manager_->setThread(thread_.get());
    SYM::TManagerSlot<SWCI::ISewingControllerMGR>::keep(manager_.get(), "test");
    // The same mock that the controller returns from getItsIUniversalSewingProcessor, so processor
    // calls reach the log whichever way the processor was obtained.
    SWC::setUniversalSewingProcessor(&processor_);
    // The prefix "processor:" tells these entries from the controller's in the shared log.
    ON_CALL(processor_, exportSewnStitches).WillByDefault([this](bool flag) {
      log_.add(std::string("processor:exportSewnStitches(") + (flag ? "true" : "false") + ")");
    });
    ON_CALL(processor_, noStitchManagerOperation).WillByDefault([this] {
      log_.add("processor:noStitchManagerOperation");
    });
    // The tests that capture trace lines depend on this level. TearDown resets it, as the trace
    // source is shared beyond one test.
    SWC::traceSource().setLevel(4);
  }
  void TearDown() override {
    // The changer goes first, while its thread, manager and processor still exist. Draining after
    // it lets events that are still queued be dealt with before the thread ends.
    changer_.reset();
    oxf::VirtualClock::drain();
    thread_->end();
    SWC::traceSource().resetLevel();
    SWC::setUniversalSewingProcessor(nullptr);
    manager_.reset();
    // Parameter values are remembered outside the fixture; a tie-up value left over would add a
    // doSetTieUpStitches call to a later test.
    PARI::detail::forgetLastParameterValues();
    SystemRuntime::TearDown();
  }

  // Makes and starts the mode changer over a recording controller whose
  // immediately-before-start registration is on or off at first.
  void make(bool registered = false) {
    // Ownership passes to the mode changer, which deletes the controller at termination or in its
    // own destructor. controller_ is only for setting expectations and dangles after that.
    // controllerDeleted_ is not set back here, so it says something about the current controller
    // only in a test that calls make() once.
    controller_ = new CRecordingController(log_, processor_, registered, controllerDeleted_);
    auto* stitchManager = new SWC::CStitchManager(thread_.get());
    // The mode changer notes during construction whether the registration before start is on, so
    // the controller must already have its initial value here.
    changer_ = std::make_unique<SWC::CSwcModeChanger>("SWC", stitchManager, manager_.get(),
                                                      thread_.get(), controller_);
    ASSERT_TRUE(changer_->startBehavior());
    ASSERT_TRUE(stitchManager->startBehavior());
  }

  // The step; an entry or prepare-terminate carries the token.
  void run(const SStep& s, SYMI::TConfirmationTokenPtr token = {}) {
    // The token is moved into the event for entries and prepare-terminate. The other steps have no
    // use for it, and an empty one is passed when the test does not look at answers.
    switch (s.step) {
      case EStep::eEnterSewing:
        changer_->receiveEvSWCEnterSewingMode(std::move(token));
        break;
      case EStep::eEnterKlv:
        changer_->receiveEvSWCEnterKLVSewingMode(std::move(token));
        break;
      case EStep::eEnterFreeHand:
        changer_->receiveEvSWCEnterFreeHandSewing(std::move(token));
        break;
      case EStep::eEnterBalance:
        changer_->receiveEvSWCEnterServiceBalanceAdjustmentMode(std::move(token));
        break;
      case EStep::eEnterEmbroidery:
        changer_->receiveEvSWCEnterEmbroideryMode(std::move(token));
        break;
      case EStep::eDoStart:
        changer_->receiveEvSWCDoStart();
        break;
      case EStep::ePrepare:
        // Called from this thread: handed to the mode changer's and awaited.
        changer_->prepareModeChange(s.runMode, s.subMode);
        break;
      case EStep::ePrepareTerminate:
        changer_->receiveEvSWCPrepareTerminate(std::move(token));
        break;
      case EStep::eTerminate:
        changer_->receiveEvSWCTerminate();
        break;
    }
    // The receive calls only queue an event for the mode changer's thread. Draining makes sure
    // that it was handled before the test reads the log or the state.
    oxf::VirtualClock::drain();
  }
  // Drains after each step, so a step meets the state that the one before it has reached.
  void run(const std::vector<SStep>& steps) {
    for (const SStep& s : steps) run(s);
  }

  // Members are destroyed in reverse order, so changer_ goes before the log, the flag and the
  // processor that its controller refers to.
  std::unique_ptr<oxf::OMThread> thread_;
  std::unique_ptr<SWC::CSewingControllerMGR> manager_;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor_;
  CCallLog log_;
  std::atomic<bool> controllerDeleted_{false};
  CRecordingController* controller_ = nullptr;
  std::unique_ptr<SWC::CSwcModeChanger> changer_;
};

// The calls of entering sewingWorking with the regular mode.
#define WORKING_ENTRY_REGULAR                                                              \
  "doRegisterMainDriveForRegularSewing", "doSetConditionsForSewingMode",                   \
      "setMsgBusClientFlag(true)", "enableMsgBusClient", "setMsgBusAllowed(true)", \
      "republishParameter(69)", "snapShotUpdateAll"
// The calls of leaving sewingWorking.
#define WORKING_EXIT "doRevokeConditions", "doUnregisterMainDrive"
// The calls of stopping the mode for a run mode other than Embroidery.
#define STOP "doUpdateNeedleBarClutch", "exitSewingMode", "setMsgBusAllowed(false)"
// The calls of leaving a silent sub mode without a processor reset.
#define LEAVE_SILENT                                                                         \
  "doExitSilentMode", "enableMsgBusClient", "doSetFootControllerBackKickActive(false)", \
      "doUpdateCurrentStitch(-1, false)"

// One row: the steps leading up to the tested one, that step, its exact calls and the condition
// afterwards. runMode is 8 until a prepare is taken and then the prepared value; a discarded
// prepare leaves it alone, as does a later entry into sewing.
struct STransition {
  const char* name;
  std::vector<SStep> before;
  SStep step;
  std::vector<const char*> calls;
  const char* state;
  bool sewingModeActive;
  bool silent;
  std::int32_t runMode;
};

// Compares the whole call list of one step, so a missing, extra or reordered call fails the row.
TEST_F(ModeChangerTest, TransitionsCallTheControllerAndModesInOrder) {
  // The result depends on the state as well as on the modes: prepare(0, 2) silences a working
  // changer but stops one that is already silent. Leaving silence resets the processor after sub
  // modes 152 and 150, not after prepare(3, 0). Stopping for run mode 1 also exports the stitches,
  // and sewing entered after it calls noStitchManagerOperation, which it does not after run mode
  // 2. Prepare-terminate while working leaves out the clutch update, and from standby it makes no
  // calls at all.
  const std::vector<STransition> rows = {
      {"start: regular sewing selected and started",
       {},
       enterSewing,
       {"doResetNeedleBarClutch", "enterSewingMode"},
       kInitialized, true, false, 8},
      {"start: KLV sewing", {}, {EStep::eEnterKlv},
       {"doResetNeedleBarClutch", "enterKlvSewingMode"}, kInitialized, true, false, 8},
      {"start: KLV free-hand sewing", {}, {EStep::eEnterFreeHand},
       {"doResetNeedleBarClutch", "enterKlvFreeHandSewingMode"}, kInitialized, true, false, 8},
      {"start: balance adjustment starts like regular sewing", {}, {EStep::eEnterBalance},
       {"doResetNeedleBarClutch", "enterSewingMode"}, kInitialized, true, false, 8},
      {"start: working", {enterSewing}, doStart, {WORKING_ENTRY_REGULAR}, kWorking, true, false, 8},
      {"start: balance adjustment sets its own conditions",
       {{EStep::eEnterBalance}},
       doStart,
       {"doRegisterMainDriveForRegularSewing", "doSetConditionsForServiceBalanceAdjustmentMode",
        "setMsgBusClientFlag(true)", "enableMsgBusClient", "setMsgBusAllowed(true)",
        "republishParameter(69)", "snapShotUpdateAll"},
       kWorking, true, false, 8},
      {"start: KLV working",
       {{EStep::eEnterKlv}},
       doStart,
       {"doRegisterMainDriveForKLV", "doSetConditionsForKLVMode", "setMsgBusClientFlag(true)",
        "enableMsgBusClient", "setMsgBusAllowed(true)", "republishParameter(69)",
        "snapShotUpdateAll"},
       kWorking, true, false, 8},
      {"start is discarded in standby", {}, doStart, {}, kStandby, false, false, 8},
      {"a second sewing entry does not restart the mode",
       {enterSewing, doStart}, enterSewing, {}, kWorking, true, false, 8},
      {"silent for Setup", {enterSewing, doStart}, prepare(3, 0),
       {WORKING_EXIT, "disableMsgBusClient", "doEnterSilentMode"}, kSilent, true, true, 3},
      {"silent for a presser-foot sub mode of Sewing", {enterSewing, doStart}, prepare(0, 152),
       {WORKING_EXIT, "disableMsgBusClient", "doEnterSilentMode"}, kSilent, true, true, 0},
      {"start in silence is discarded", {enterSewing, doStart, prepare(3, 0)}, doStart, {},
       kSilent, true, true, 3},
      {"back from Setup without a processor reset",
       {enterSewing, doStart, prepare(3, 0)},
       prepare(0, 0),
       {LEAVE_SILENT, WORKING_ENTRY_REGULAR},
       kWorking, true, false, 0},
      {"back from RaisePresserFoot resets the processor first",
       {enterSewing, doStart, prepare(0, 152)},
       prepare(0, 1),
       {"doExitSilentMode", "resetProcessorState", "enableMsgBusClient",
        "doSetFootControllerBackKickActive(false)", "doUpdateCurrentStitch(-1, false)",
        WORKING_ENTRY_REGULAR},
       kWorking, true, false, 0},
      {"back from CutThreadAndRaisePresserFoot of Service resets the processor",
       {enterSewing, doStart, prepare(2, 150)},
       prepare(2, 91),
       {"doExitSilentMode", "resetProcessorState", "enableMsgBusClient",
        "doSetFootControllerBackKickActive(false)", "doUpdateCurrentStitch(-1, false)",
        WORKING_ENTRY_REGULAR},
       kWorking, true, false, 2},
      {"from silence to a run mode that neither sews nor silences stops the mode",
       {enterSewing, doStart, prepare(3, 0)},
       prepare(2, 0),
       {"doExitSilentMode", STOP},
       kReadyForModeChange, false, false, 2},
      {"stop for Embroidery exports the sewn stitches",
       {enterSewing, doStart},
       prepare(1, 0),
       {WORKING_EXIT, "doUpdateNeedleBarClutch", "exitSewingMode",
        "processor:exportSewnStitches(false)", "setMsgBusAllowed(false)"},
       kReadyForModeChange, false, false, 1},
      {"stop for production test with Default", {enterSewing, doStart}, prepare(4, 0),
       {WORKING_EXIT, STOP}, kReadyForModeChange, false, false, 4},
      {"stop for Service with Idle", {enterSewing, doStart}, prepare(2, 1), {WORKING_EXIT, STOP},
       kReadyForModeChange, false, false, 2},
      {"silent for Sewing with a sub mode outside the sewing list", {enterSewing, doStart},
       prepare(0, 2), {WORKING_EXIT, "disableMsgBusClient", "doEnterSilentMode"}, kSilent, true,
       true, 0},
      {"from silence back to Sewing outside the sewing list stops the mode",
       {enterSewing, doStart, prepare(3, 0)},
       prepare(0, 2),
       {"doExitSilentMode", STOP},
       kReadyForModeChange, false, false, 0},
      {"stop before working",
       {enterSewing},
       prepare(1, 0),
       {"doUpdateNeedleBarClutch", "exitSewingMode", "processor:exportSewnStitches(false)",
        "setMsgBusAllowed(false)"},
       kReadyForModeChange, false, false, 1},
      {"embroidery entry disables the function chains",
       {enterSewing, doStart, prepare(1, 0)},
       {EStep::eEnterEmbroidery},
       {"disableFunctionChains"},
       kReadyForModeChange, false, false, 1},
      {"prepare is discarded while waiting for the change",
       {enterSewing, doStart, prepare(1, 0)}, prepare(3, 0), {}, kReadyForModeChange, false,
       false, 1},
      {"prepare is discarded in standby", {}, prepare(1, 0), {}, kStandby, false, false, 8},
      {"back to sewing after Embroidery tells the stitch manager",
       {enterSewing, doStart, prepare(1, 0), {EStep::eEnterEmbroidery}},
       enterSewing,
       {"doResetNeedleBarClutch", "processor:noStitchManagerOperation", "enterSewingMode"},
       kInitialized, true, false, 1},
      {"back to sewing after Service does not",
       {enterSewing, doStart, prepare(2, 0)},
       enterSewing,
       {"doResetNeedleBarClutch", "enterSewingMode"},
       kInitialized, true, false, 2},
      {"prepare terminate while working stops the mode and cleans up",
       {enterSewing, doStart},
       {EStep::ePrepareTerminate},
       {WORKING_EXIT, "exitSewingMode", "setMsgBusAllowed(false)", "cleanUpBeforeTerminate"},
       kReadyToTerminate, false, false, 8},
      {"prepare terminate from standby", {}, {EStep::ePrepareTerminate}, {}, kReadyToTerminate,
       false, false, 8},
      {"prepare terminate while waiting for the change cleans up",
       {enterSewing, prepare(1, 0)},
       {EStep::ePrepareTerminate},
       {"cleanUpBeforeTerminate"},
       kReadyToTerminate, false, false, 1},
  };
  for (const STransition& row : rows) {
    SCOPED_TRACE(row.name);
    make();
    run(row.before);
    (void)log_.take();
    // The log was emptied just before, so the calls of make() and of the leading steps are not
    // compared.
    run(row.step);
    const std::vector<std::string> calls = log_.take();
    // The expected literals are turned into strings first, so that text is compared and not
    // pointers.
    EXPECT_EQ(calls, std::vector<std::string>(row.calls.begin(), row.calls.end()));
    EXPECT_STREQ(changer_->getActiveLeafName(), row.state);
    EXPECT_EQ(changer_->isSewingModeActive(), row.sewingModeActive);
    EXPECT_EQ(changer_->isSewingSilent(), row.silent);
    EXPECT_EQ(changer_->getRunMode(), row.runMode);
    // Destroying the changer can itself log cleanUpBeforeTerminate. That entry stays in the log
    // until the next row empties it after its leading steps.
    changer_.reset();
    oxf::VirtualClock::drain();
  }
}

// Counts the answers of the tokens it hands out.
class CAnswers final : public SYMI::IManagerCB {
 public:
  // An answer may come on the mode changer's thread while the test thread reads the counts, hence
  // the atomics below.
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  // The token is built on this object's address, so the object must outlive the tokens it hands
  // out.
  SYMI::TConfirmationTokenPtr token() {
    return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(this));
  }
  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

// An entry that the current state discards must still answer its token, exactly once and without a
// fatal error. The state column shows whether the event was taken: KLV entry while silent is
// confirmed, yet the changer stays silent.
TEST_F(ModeChangerTest, EntryConfirmsItsPhaseOnceWhetherTakenOrDiscarded) {
  struct SRow {
    const char* name;
    std::vector<SStep> before;
    SStep entry;
    const char* state;
  };
  const std::vector<SRow> rows = {
      {"sewing entry taken in standby", {}, enterSewing, kInitialized},
      {"embroidery entry discarded in standby", {}, {EStep::eEnterEmbroidery}, kStandby},
      {"second sewing entry discarded", {enterSewing, doStart}, enterSewing, kWorking},
      {"KLV entry discarded while silent", {enterSewing, doStart, prepare(3, 0)},
       {EStep::eEnterKlv}, kSilent},
      {"embroidery entry taken while waiting for the change", {enterSewing, prepare(1, 0)},
       {EStep::eEnterEmbroidery}, kReadyForModeChange},
      {"prepare terminate taken", {enterSewing}, {EStep::ePrepareTerminate}, kReadyToTerminate},
      {"prepare terminate discarded when ready to terminate", {{EStep::ePrepareTerminate}},
       {EStep::ePrepareTerminate}, kReadyToTerminate},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    make();
    run(row.before);
    // New for each row, so the counts start at 0, and declared so that it is still alive when this
    // row's changer is destroyed and the queue drained.
    CAnswers answers;
    run(row.entry, answers.token());
    EXPECT_EQ(answers.done, 1);
    EXPECT_EQ(answers.fatal, 0);
    EXPECT_STREQ(changer_->getActiveLeafName(), row.state);
    changer_.reset();
    oxf::VirtualClock::drain();
  }
}

TEST_F(ModeChangerTest, TieUpValueIsHandedOnOnlyWhenAboveZero) {
  struct SRow {
    const char* name;
    bool published;
    std::int32_t value;
    std::vector<const char*> calls;
  };
  // No value and the value 0 give the same calls. With 3, doSetTieUpStitches(3) comes right after
  // doExitSilentMode and before the message bus client is enabled.
  const std::vector<SRow> rows = {
      {"never published", false, 0, {LEAVE_SILENT}},
      {"published as 0", true, 0, {LEAVE_SILENT}},
      {"published as 3", true, 3,
       {"doExitSilentMode", "doSetTieUpStitches(3)", "enableMsgBusClient",
        "doSetFootControllerBackKickActive(false)", "doUpdateCurrentStitch(-1, false)"}},
  };
  for (const SRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The first row needs no remembered value at all, and no row may see the value of the one
    // before.
    PARI::detail::forgetLastParameterValues();
    if (row.published) {
      // Stored before the changer is made, so the value is in place when the changer leaves
      // silence.
      PARI::detail::rememberLastParameterValue(PARI::TParameterPtr(
          new PARI::CParameter(PARI::VYX_TIE_UP_STITCHES, new PARI::CVariant(row.value))));
    }
    make();
    run({enterSewing, doStart, prepare(3, 0)});
    (void)log_.take();
    run(prepare(0, 0));
    std::vector<std::string> calls = log_.take();
    // Cuts off the calls of entering work, which follow in the same step. Without a tie-up value
    // there are 4 calls for leaving silence and 7 for entering work, and the first 4 of these 11
    // are kept. Were there too few calls, resize would pad with empty strings and the comparison
    // would fail.
    calls.resize(row.calls.size());
    EXPECT_EQ(calls, std::vector<std::string>(row.calls.begin(), row.calls.end()));
    changer_.reset();
    oxf::VirtualClock::drain();
  }
}

// Counts entries that are equal as a whole, so "registerImmediatelyBeforeStart" does not also
// count "unregisterImmediatelyBeforeStart".
int countOf(const std::vector<std::string>& calls, const char* call) {
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// One changer goes through the cycles in turn. Each starts and ends in sewingWorking, so a
// registration lost or doubled in one cycle would also show in the next.
TEST_F(ModeChangerTest, RegistrationBeforeStartIsRestoredOnceForEveryReturnToWork) {
  make(/*registered=*/true);
  EXPECT_TRUE(changer_->getImmediatelyBeforeStartWasRegistered());
  // Registered since construction: entering work leaves it as it is.
  run({enterSewing, doStart});
  std::vector<std::string> calls = log_.take();
  EXPECT_EQ(countOf(calls, "registerImmediatelyBeforeStart"), 0);
  struct SCycle {
    const char* name;
    std::vector<SStep> leave;
    std::vector<SStep> back;
  };
  // The first cycle stops the mode and enters sewing anew; the other two only pass through silence
  // and come back with a second prepare.
  const std::vector<SCycle> cycles = {
      {"through Embroidery", {prepare(1, 0)}, {enterSewing, doStart}},
      {"through Setup", {prepare(3, 0)}, {prepare(0, 0)}},
      {"through a presser-foot sub mode", {prepare(0, 150)}, {prepare(0, 1)}},
  };
  for (const SCycle& cycle : cycles) {
    SCOPED_TRACE(cycle.name);
    for (const SStep& s : cycle.leave) run(s);
    // Taken between leaving and returning, so that unregistering is tied to the way out and
    // registering to the way back.
    calls = log_.take();
    EXPECT_EQ(countOf(calls, "unregisterImmediatelyBeforeStart"), 1);
    EXPECT_EQ(countOf(calls, "registerImmediatelyBeforeStart"), 0);
    for (const SStep& s : cycle.back) run(s);
    calls = log_.take();
    EXPECT_EQ(countOf(calls, "registerImmediatelyBeforeStart"), 1);
    EXPECT_EQ(countOf(calls, "unregisterImmediatelyBeforeStart"), 0);
  }
}

TEST_F(ModeChangerTest, RegistrationOffAtConstructionIsNeverMade) {
  make(/*registered=*/false);
  EXPECT_FALSE(changer_->getImmediatelyBeforeStartWasRegistered());
  // Returns to work once from silence and once after a stop, the two routes on which a
  // registration would be restored.
  run({enterSewing, doStart, prepare(3, 0), prepare(0, 0), prepare(1, 0), enterSewing, doStart});
  const std::vector<std::string> calls = log_.take();
  EXPECT_EQ(countOf(calls, "registerImmediatelyBeforeStart"), 0);
  EXPECT_EQ(countOf(calls, "unregisterImmediatelyBeforeStart"), 0);
}

// Prepare-terminate must leave the controller alive; the terminate event then deletes it and the
// stitch manager.
TEST_F(ModeChangerTest, TerminateDeletesControllerAndStitchManagerAndEndsTheStatechart) {
  make();
  run({enterSewing, doStart, {EStep::ePrepareTerminate}});
  EXPECT_FALSE(controllerDeleted_);
  run({EStep::eTerminate});
  EXPECT_TRUE(controllerDeleted_);
  // The mode changer clears its pointers as well, so its getters do not hand out deleted objects.
  EXPECT_EQ(changer_->getItsCSewingController(), nullptr);
  EXPECT_EQ(changer_->getItsCStitchManager(), nullptr);
  EXPECT_TRUE(changer_->isBehaviorEnded());
}

// The destructor covers the case where no terminate event came: it cleans up and deletes the
// controller itself.
TEST_F(ModeChangerTest, DestroyedWithoutTerminationReleasesTheController) {
  make();
  run({enterSewing, doStart});
  changer_.reset();
  EXPECT_TRUE(controllerDeleted_);
  // The log belongs to the fixture and can be read after the controller is gone. Entries from the
  // earlier steps are still in it, so only the last one is checked.
  EXPECT_EQ(log_.take().back(), "cleanUpBeforeTerminate");
}

TEST_F(ModeChangerTest, StateTracesMarkEveryState) {
  // Must exist before make(), since starting the statechart already writes the Standby line.
  vyxtest::CLineCapture capture;
  make();
  run({enterSewing, doStart, prepare(3, 0), prepare(0, 0), prepare(1, 0),
       {EStep::ePrepareTerminate}});
  const char* const expected[] = {
      " -----> Standby entered ",
      " -----> Sewing Mode entered",
      " -----> init in sewingMode entered ",
      " >>>>>>>>>> sewingWorkingEnter ",
      " <<<<<<<<<< sewingWorkingExit ",
      " -----> silent entered",
      " -----> silent exit",
      " -----> readyForModeChange entered",
      " -----> readyForTerminate entered ",
  };
  // Starts at -1 so that a first match at index 0 passes. Each text must then lie on a later line
  // than the one before it, which checks presence and order together.
  int last = -1;
  for (const char* text : expected) {
    SCOPED_TRACE(text);
    const int at = capture.indexOf(text);
    EXPECT_GT(at, last);
    last = at;
  }
}

TEST_F(ModeChangerTest, FailedStatechartStartIsTracedAndStillStartsTheController) {
  vyxtest::CLineCapture capture;
  make();
  // Set after make(), whose own start already called the controller once; the one call expected
  // here belongs to the second start. Its true must not hide the statechart's failure, so the
  // result below is still false.
  EXPECT_CALL(*controller_, startBehavior()).WillOnce(Return(true));
  // Started once already: a second start fails.
  EXPECT_FALSE(changer_->startBehavior());
  EXPECT_TRUE(capture.has("  confirm failed ----> itsCSwcModeChanger::startBehavior()"));
}

TEST_F(ModeChangerTest, StartAnswersTheControllersStart) {
  // Built by hand because make() requires a successful start, and here the controller has to
  // refuse it.
  controller_ = new CRecordingController(log_, processor_, false, controllerDeleted_);
  EXPECT_CALL(*controller_, startBehavior()).WillOnce(Return(false));
  changer_ = std::make_unique<SWC::CSwcModeChanger>(
      "SWC", new SWC::CStitchManager(thread_.get()), manager_.get(), thread_.get(), controller_);
  EXPECT_FALSE(changer_->startBehavior());
  // The controller's refusal decides the return value but does not undo the start of the
  // statechart.
  EXPECT_TRUE(changer_->isBehaviorStarted());
}

TEST_F(ModeChangerTest, ReadConfigurationAnswersTheControllers) {
  make();
  // Two different answers in turn show that each call asks the controller again and does not reuse
  // the first result.
  EXPECT_CALL(*controller_, readConfiguration()).WillOnce(Return(false)).WillOnce(Return(true));
  EXPECT_FALSE(changer_->readConfiguration());
  EXPECT_TRUE(changer_->readConfiguration());
}

// Waiting for a queued event on the thread that has to handle it would never end, so the change
// must be carried out directly inside the call.
TEST_F(ModeChangerTest, PrepareOnItsOwnThreadIsTakenWithinTheCall) {
  make();
  run({enterSewing, doStart});
  // A reactive on the mode changer's thread that prepares and looks at once.
  struct CCaller final : oxf::OMReactive {
    CCaller(oxf::OMThread* thread, SWC::CSwcModeChanger& changer)
        : OMReactive(thread), changer_(changer) {}
    oxf::TakeEventStatus handleEvent(oxf::OMEvent&) override {
      changer_.prepareModeChange(3, 0);
      // Read before the handler returns, when the thread has had no chance to take another event.
      // It is atomic because the test thread reads it later.
      silentWithinCall = changer_.isSewingSilent();
      return oxf::eEventConsumed;
    }
    SWC::CSwcModeChanger& changer_;
    std::atomic<bool> silentWithinCall{false};
  } caller(thread_.get(), *changer_);
  ASSERT_TRUE(caller.startBehavior());
  // The handler does not look at the event, so its id has no bearing on the test.
  ASSERT_TRUE(caller.send(new oxf::OMEvent(1)));
  // Also needed because caller is a local object: its event must be handled before it goes out of
  // scope.
  oxf::VirtualClock::drain();
  EXPECT_TRUE(caller.silentWithinCall);
}

TEST_F(ModeChangerTest, PrepareFromAnotherThreadIsDoneWhenTheCallReturns) {
  make();
  // Sent directly and not through run(), which would drain and leave nothing in the queue. If the
  // prepare overtook these two events it would be discarded in standby, and the check for silence
  // would fail.
  changer_->receiveEvSWCEnterSewingMode({});
  changer_->receiveEvSWCDoStart();
  // Queued behind the two events and carried out after them, on the mode
  // changer's thread; no drain needed to see the result.
  changer_->prepareModeChange(3, 0);
  EXPECT_TRUE(changer_->isSewingSilent());
  EXPECT_STREQ(changer_->getActiveLeafName(), kSilent);
}

TEST_F(ModeChangerTest, PrepareAfterTheEndDoesNotWait) {
  make();
  // After these steps the statechart has ended, so no state is left to take a prepare.
  run({{EStep::ePrepareTerminate}, {EStep::eTerminate}});
  // This call has to return by itself; if it waited for an answer, the test would hang here.
  changer_->prepareModeChange(3, 0);
  // Still the initial value, so the prepare changed nothing.
  EXPECT_EQ(changer_->getRunMode(), 8);
}

}  // namespace
}  // namespace swc_mode_changer_test
