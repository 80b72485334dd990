// The main drive's base refusals and its composition over a recording upper
// shaft control, the real before-start vote and the real fade-and-break
// controller, on the controller's thread and virtual time: control type per
// mode, condition sets, speed restriction, the vote, registration and
// unregistration, releases, and the needle-position-X observer.
#include "sewing/execution/swc/swc_main_drive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_fade_and_break_controller.h"
#include "sewing/execution/swc/swc_main_drive_composition.h"
#include "sewing/execution/swc/swc_needle_position_x_observer.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/upper_shaft_control_double.h"

namespace swc_main_drive_test {
namespace {

using SWC::CSwcMainDrive;
using SWC::CSwcMainDriveComposition;
using ::testing::NiceMock;
using ::testing::Return;
using TCalls = std::vector<std::string>;

// The value is the largest 32-bit signed integer, written the way the shaft double records it.
// Recorded calls are compared as text, so the number has to match digit for digit.
constexpr const char* kNoLimit = "setMaxSpeed(2147483647)";

// Building the parameter changes nothing yet. It takes effect once a test hands it to
// rememberLastParameterValue, where the drive's mode setters find it.
PARI::TParameterPtr threadless(bool on) {
  return PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_THREADLESS_STITCHING, new PARI::CVariant(on)));
}

// The counter is atomic because the watcher is created on the drive's thread and receives its
// message there, while the test body reads the count from its own thread.
class COkWatcher final : public UMSI::CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkReceiver {
 public:
  void onCMsgUMSImmediatelyBeforeStartOk(UMSI::CMsgUMSImmediatelyBeforeStartOk&) override { ++count; }
  std::atomic<int> count{0};
};

// The vote's messages, sent from the drive's side.
struct SDriveSide {
  UMSI::CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartSender beforeStart;
  UMSI::CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedSender failed;
  NPXI::CMsgNPXStateChanged::CMsgNPXStateChangedSender needle;
};

// The fixture runs two threads: the composed drive lives on "SWC", and the sender and the watcher
// of the vote's messages live on "DRV". The shaft control is a shared recording double, so a test
// clears its call list before the step it wants to look at.
class SwcMainDriveComposition : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The last parameter values outlive a test. Without this a threadless flag remembered
    // elsewhere would turn the mode setters to the punching sets.
    PARI::detail::forgetLastParameterValues();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    shaft = &vyxtest::CUpperShaftControlMGRDouble::installed();
    swc = &thread("SWC", 20);
    drv = &thread("DRV", 21);
    MSGI::startMessageDelivery();
    okWatcher = makeOn<COkWatcher>(*drv);
    driveSide = makeOn<SDriveSide>(*drv);
    drive = makeOn<CSwcMainDriveComposition>(*swc, &controller, swc->getReactiveThread());
    // A failed ASSERT leaves only the lambda, but gtest skips the test body once SetUp has
    // recorded a fatal failure, so no test runs without the fade-and-break controller.
    onSwc([&] { ASSERT_TRUE(drive->startFadeAndBreakController()); });
  }
  void TearDown() override {
    // The drive goes first and on its own thread, because its destructor may still unregister
    // callbacks and release a control at the shaft double, which is reset further down. A test
    // that has already destroyed the drive makes this a harmless reset of an empty pointer.
    onSwc([&] { drive.reset(); });
    drv->run([&] {
      okWatcher.reset();
      driveSide.reset();
    });
    shaft->reset();
    SWC::traceSource().resetLevel();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }

  void onSwc(const std::function<void()>& job) { swc->run(job); }
  // Registers for regular sewing and forgets the calls it made.
  void registered() {
    // The list is emptied after the registration, so a test's expected calls start with its own
    // first action and leave out createControl and the two callback registrations.
    onSwc([&] { drive->doRegisterMainDriveForRegularSewing(); });
    ASSERT_NE(shaft->control(), nullptr);
    shaft->calls.clear();
  }
  SWC::CSwcFadeAndBreakController& fadeAndBreak() { return *drive->getItsCSwcFadeAndBreakController(); }
  // The vote manager is one instance for the whole process, so a test compares this count with the
  // one it took before and does not expect an absolute number.
  std::size_t voters() { return UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(); }

  NiceMock<vyxtest::CSewingControllerMock> controller;
  vyxtest::CUpperShaftControlMGRDouble* shaft = nullptr;
  vyxtest::CRunner* swc = nullptr;
  vyxtest::CRunner* drv = nullptr;
  std::unique_ptr<COkWatcher> okWatcher;
  std::unique_ptr<SDriveSide> driveSide;
  std::unique_ptr<CSwcMainDriveComposition> drive;
};

// --- registration ---

TEST_F(SwcMainDriveComposition, EachModeRegistersTheControlTypeItSewsWith) {
  // The registrations are held as pointers to members of the base class. Calling them on the
  // composed drive dispatches virtually to the composition's versions; the base's own would
  // assert.
  struct SCase {
    void (CSwcMainDrive::*registration)();
    const char* creation;
  };
  const std::vector<SCase> cases{
      {&CSwcMainDrive::doRegisterMainDriveForRegularSewing, "createControl(0)"},
      {&CSwcMainDrive::doRegisterMainDriveForKLVFreeHandSewing, "createControl(0)"},
      {&CSwcMainDrive::doRegisterMainDriveForKLV, "createControl(2)"},
  };
  for (const SCase& c : cases) {
    shaft->calls.clear();
    // unique_ptr has no ->* operator, hence the get().
    onSwc([&] { (drive.get()->*c.registration)(); });
    EXPECT_EQ(shaft->calls, (TCalls{c.creation, "registerStartedCB", "registerStoppedCB"})) << c.creation;
    ASSERT_NE(shaft->control(), nullptr);
    // The control has to be bound to the reactive thread the drive was built with, so that its
    // callbacks arrive where the drive's state is handled.
    EXPECT_EQ(shaft->controlThread(), swc->getReactiveThread());
    EXPECT_EQ(drive->getItsIUpperShaftControl(), shaft->control());
    // Drive and fade-and-break controller must hold the same control. If the second were left
    // without it, the releases would not reach the shaft.
    EXPECT_EQ(fadeAndBreak().getUpperShaftControl(), shaft->control());
    EXPECT_EQ(shaft->control()->started, drive.get());
    EXPECT_EQ(shaft->control()->stopped, drive.get());
    // Giving the control back keeps the rows independent. With a control still held, the next
    // registration would begin with the calls of an unregistration, and its list would no longer
    // start with createControl.
    onSwc([&] { drive->doUnregisterMainDrive(); });
  }
}

TEST_F(SwcMainDriveComposition, AControlTypeTheManagerDoesNotMakeLeavesTheDriveUnregistered) {
  // The request is passed on as type 1, the manager returns no control, and the registration ends
  // there: no callback is registered and neither holder keeps a pointer.
  onSwc([&] { drive->registerMainDrive(USCI::eControlEmbroideryModule); });
  EXPECT_EQ(shaft->calls, TCalls{"createControl(1)"});
  EXPECT_EQ(drive->getItsIUpperShaftControl(), nullptr);
  EXPECT_EQ(fadeAndBreak().getUpperShaftControl(), nullptr);
}

TEST_F(SwcMainDriveComposition, UnregistrationStopsRevokesForgetsTheCallbacksAndReleasesTheControl) {
  registered();
  // The shaft is started first so that the running flag is true and its clearing by the
  // unregistration can be seen.
  onSwc([&] { shaft->control()->started->onMachineStarted(); });
  ASSERT_TRUE(drive->isMainDriveRunning());
  shaft->calls.clear();
  EXPECT_CALL(controller, notifyMainDriveStopped()).WillOnce([&] {
    // The controller hears of the stop before anything reaches the control.
    EXPECT_TRUE(shaft->calls.empty());
    return true;
  });
  onSwc([&] { drive->doUnregisterMainDrive(); });
  // The restrictions are lifted while the control is still held, then the callbacks are taken
  // back, and the release comes last because the steps before it still need the control.
  EXPECT_EQ(shaft->calls, (TCalls{"enableStart", kNoLimit, "unregisterStartedCB", "unregisterStoppedCB",
                                  "releaseControl"}));
  EXPECT_FALSE(drive->isMainDriveRunning());
  EXPECT_EQ(drive->getItsIUpperShaftControl(), nullptr);
  EXPECT_EQ(fadeAndBreak().getUpperShaftControl(), nullptr);
  EXPECT_EQ(shaft->control(), nullptr);
}

TEST_F(SwcMainDriveComposition, UnregistrationWithoutAControlDoesNothing) {
  // The stop notification depends on a control being held; a drive that never registered must not
  // report a stop.
  EXPECT_CALL(controller, notifyMainDriveStopped()).Times(0);
  onSwc([&] { drive->doUnregisterMainDrive(); });
  EXPECT_TRUE(shaft->calls.empty());
}

TEST_F(SwcMainDriveComposition, ASecondRegistrationFirstGivesBackTheControlHeld) {
  registered();
  // The shaft was never started here, and still the controller is told of a stop once: the
  // notification belongs to the unregistration and does not ask for the running flag.
  EXPECT_CALL(controller, notifyMainDriveStopped()).Times(1);
  onSwc([&] { drive->doRegisterMainDriveForKLV(); });
  // The first five calls are those of a full unregistration, the last three those of a fresh
  // registration for type 2. The old control is released before the new one is requested, so two
  // are not held at once.
  EXPECT_EQ(shaft->calls, (TCalls{"enableStart", kNoLimit, "unregisterStartedCB", "unregisterStoppedCB",
                                  "releaseControl", "createControl(2)", "registerStartedCB",
                                  "registerStoppedCB"}));
  ASSERT_NE(shaft->control(), nullptr);
  EXPECT_EQ(drive->getItsIUpperShaftControl(), shaft->control());
  EXPECT_EQ(fadeAndBreak().getUpperShaftControl(), shaft->control());
}

TEST_F(SwcMainDriveComposition, AControlStillHeldWhenTheDriveGoesIsGivenBack) {
  registered();
  // Destruction is shorter than doUnregisterMainDrive: it takes back the callbacks and releases
  // the control, but neither notifies the controller nor lifts start lock and speed limit.
  EXPECT_CALL(controller, notifyMainDriveStopped()).Times(0);
  onSwc([&] { drive.reset(); });
  EXPECT_EQ(shaft->calls, (TCalls{"unregisterStartedCB", "unregisterStoppedCB", "releaseControl"}));
  EXPECT_EQ(shaft->control(), nullptr);
}

// --- the shaft's callbacks ---

TEST_F(SwcMainDriveComposition, TheShaftsStartAndStopSetTheRunningFlagAndTellTheController) {
  registered();
  {
    ::testing::InSequence order;
    // The expectation looks at the flag from inside the notification, because a controller that
    // asks the drive during the call must already get the new state. Checking after the call could
    // not tell the two orders apart.
    EXPECT_CALL(controller, notifyMainDriveRunning()).WillOnce([&] {
      EXPECT_TRUE(drive->isMainDriveRunning()) << "the flag is set first";
      return true;
    });
    EXPECT_CALL(controller, notifyMainDriveStopped()).WillOnce([&] {
      EXPECT_FALSE(drive->isMainDriveRunning()) << "the flag is cleared first";
      return true;
    });
  }
  onSwc([&] { shaft->control()->started->onMachineStarted(); });
  EXPECT_TRUE(drive->isMainDriveRunning());
  // The stop arrives through the callback the drive registered, so this covers the way from the
  // control to the controller, not just the drive's own method.
  onSwc([&] { shaft->control()->stopped->onMachineStopped(true); });
  EXPECT_FALSE(drive->isMainDriveRunning());
}

// --- conditions and restrictions ---

struct SModeCase {
  // A row pairs a mode setter with the set name it must use for both the start and the run
  // condition.
  void (CSwcMainDrive::*setConditions)();
  const char* mode;
};

// Two tests walk this table, one with and one without threadless stitching. Free-hand sewing
// expects the KLV set, so four setters share three names.
const std::vector<SModeCase>& modeCases() {
  static const std::vector<SModeCase> cases{
      {&CSwcMainDrive::doSetConditionsForSewingMode, "SWC_SewingMode"},
      {&CSwcMainDrive::doSetConditionsForKLVMode, "SWC_KLVMode"},
      {&CSwcMainDrive::doSetConditionsForFreeHandSewingMode, "SWC_KLVMode"},
      {&CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode, "SWC_ServiceBalanceAdjustmentMode"},
  };
  return cases;
}

TEST_F(SwcMainDriveComposition, EachModeSetsAndKeepsItsConditionSets) {
  registered();
  for (const SModeCase& c : modeCases()) {
    shaft->calls.clear();
    onSwc([&] { (drive.get()->*c.setConditions)(); });
    const std::string mode = c.mode;
    EXPECT_EQ(shaft->calls, (TCalls{"setStartCondition(" + mode + ")", "setRunCondition(" + mode + ")"}));
    // The names are kept besides being sent, because a later revocation of threadless stitching
    // has to send them again.
    EXPECT_EQ(drive->getStartConditionSetName(), mode);
    EXPECT_EQ(drive->getRunConditionSetName(), mode);
  }
}

TEST_F(SwcMainDriveComposition, WithThreadlessStitchingEachModeSetsThePunchingSetsAndKeepsItsNames) {
  registered();
  // The flag is remembered after the registration and before the first mode setter, which shows
  // that the setter looks it up at the time of its call.
  PARI::detail::rememberLastParameterValue(threadless(true));
  for (const SModeCase& c : modeCases()) {
    shaft->calls.clear();
    onSwc([&] { (drive.get()->*c.setConditions)(); });
    EXPECT_EQ(shaft->calls, (TCalls{"setStartCondition(SWC_PunchingMode)", "setRunCondition(SWC_PunchingMode)"}))
        << c.mode;
    // The punching sets go to the control but do not overwrite the kept names. These are still
    // "none", the value from construction, as no mode was set without the flag.
    EXPECT_EQ(drive->getStartConditionSetName(), "none");
    EXPECT_EQ(drive->getRunConditionSetName(), "none");
  }
  // The revocation puts back what no mode set since construction.
  shaft->calls.clear();
  // Even "none" is sent to the control as a set name; the revocation does not skip it.
  onSwc([&] { drive->doRevokeConditionsForThreadlessSitchingMode(); });
  EXPECT_EQ(shaft->calls, (TCalls{"setStartCondition(none)", "setRunCondition(none)"}));
}

TEST_F(SwcMainDriveComposition, TheRevocationOfThreadlessStitchingPutsBackTheLastModesSets) {
  registered();
  PARI::detail::rememberLastParameterValue(threadless(false));
  // With the flag off this mode is both sent and kept, so it is the one the revocation must return
  // to.
  onSwc([&] { drive->doSetConditionsForServiceBalanceAdjustmentMode(); });
  PARI::detail::rememberLastParameterValue(threadless(true));
  // With the flag on, the sewing mode sends the punching sets and leaves the kept names alone. The
  // revocation below therefore yields SWC_ServiceBalanceAdjustmentMode and not SWC_SewingMode,
  // although the latter was requested later.
  onSwc([&] { drive->doSetConditionsForSewingMode(); });
  // The explicit request for threadless stitching must not replace the kept names either;
  // otherwise the revocation would put back the punching sets.
  onSwc([&] { drive->doSetConditionsForThreadlessStitchingMode(); });
  shaft->calls.clear();
  onSwc([&] { drive->doRevokeConditionsForThreadlessSitchingMode(); });
  EXPECT_EQ(shaft->calls, (TCalls{"setStartCondition(SWC_ServiceBalanceAdjustmentMode)",
                                  "setRunCondition(SWC_ServiceBalanceAdjustmentMode)"}));
}

TEST_F(SwcMainDriveComposition, RestrictionsReachTheControlAndAreRevokedToNoLimit) {
  registered();
  struct SCase {
    std::function<void()> request;
    TCalls calls;
  };
  // Revoking all restrictions enables the start first and then lifts the speed limit. The last row
  // expects an empty list: doRevokeConditions reaches no call on the control even while one is
  // held.
  const std::vector<SCase> cases{
      {[&] { drive->doSetSpeedRestriction(600); }, {"setMaxSpeed(600)"}},
      {[&] { drive->doRevokeSpeedRestriction(); }, {kNoLimit}},
      {[&] { drive->doDisableStart(); }, {"disableStart"}},
      {[&] { drive->doEnableStart(); }, {"enableStart"}},
      {[&] { drive->doRevokeAllRestrictions(); }, {"enableStart", kNoLimit}},
      {[&] { drive->doRevokeConditions(); }, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    shaft->calls.clear();
    onSwc(cases[i].request);
    EXPECT_EQ(shaft->calls, cases[i].calls) << "case " << i;
  }
}

TEST_F(SwcMainDriveComposition, WithoutAControlTheControlsRequestsDoNothing) {
  // No registration takes place in this test, so every request meets a drive without a control and
  // must return without touching one.
  const std::vector<std::function<void()>> requests{
      [&] { drive->doSetSpeedRestriction(600); },
      [&] { drive->doRevokeSpeedRestriction(); },
      [&] { drive->doDisableStart(); },
      [&] { drive->doEnableStart(); },
      [&] { drive->doRevokeAllRestrictions(); },
      [&] { drive->doSetConditionsForSewingMode(); },
      [&] { drive->doSetConditionsForThreadlessStitchingMode(); },
      [&] { drive->doRevokeConditionsForThreadlessSitchingMode(); },
  };
  for (const auto& request : requests) onSwc(request);
  EXPECT_TRUE(shaft->calls.empty());
  // A mode set without a control is not kept for later: after doSetConditionsForSewingMode the
  // names are still "none", so registering afterwards has no earlier mode to fall back on.
  EXPECT_EQ(drive->getStartConditionSetName(), "none");
  EXPECT_EQ(drive->getRunConditionSetName(), "none");
}

// --- fading and stops ---

TEST_F(SwcMainDriveComposition, EachReleaseReachesTheShaftControlThroughFadeAndBreak) {
  struct SCase {
    bool (CSwcMainDrive::*release)();
    TCalls calls;
  };
  // The rows share one drive and one fade-and-break controller, so a row starts in the state the
  // one before it left, and their order matters. After a break the stop position is reported as
  // reached, which cancels fading twice, before the next kind of break is requested.
  const std::vector<SCase> cases{
      {&CSwcMainDrive::doReleaseStartFading, {"activateFading"}},
      {&CSwcMainDrive::doReleaseCancelFading, {"cancelFading"}},
      {&CSwcMainDrive::doReleaseBreakAtBottom, {"stopBottom(false)"}},
      {&CSwcMainDrive::doReleaseStopPositionReached, {"cancelFading", "cancelFading"}},
      {&CSwcMainDrive::doReleaseBreakAtTop, {"stopTop(false)"}},
      {&CSwcMainDrive::doReleaseStopPositionReached, {"cancelFading", "cancelFading"}},
      {&CSwcMainDrive::doReleaseBreakAtPreselected, {"stopPreselected(false)"}},
      {&CSwcMainDrive::doReleaseStopPositionReached, {"cancelFading", "cancelFading"}},
      {&CSwcMainDrive::doReleaseNeedleToggle, {"startKickback"}},
  };
  registered();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    shaft->calls.clear();
    bool answer = false;
    // The calls are compared straight after this job. That relies on the request queued by the
    // release having been taken by the time onSwc returns.
    onSwc([&] { answer = (drive.get()->*cases[i].release)(); });
    EXPECT_TRUE(answer) << "case " << i;
    EXPECT_EQ(shaft->calls, cases[i].calls) << "case " << i;
  }
}

TEST_F(SwcMainDriveComposition, TwoFadingReleasesBeforeTheFirstIsTakenQueueOneRequest) {
  registered();
  bool first = false;
  bool second = false;
  // Both releases are made in one job on the controller's thread, so the first request is still
  // waiting when the second is made.
  onSwc([&] {
    first = drive->doReleaseStartFading();
    second = drive->doReleaseStartFading();
  });
  EXPECT_TRUE(first);
  // The second release also answers true although it adds no request of its own; true therefore
  // does not mean that a further activateFading follows.
  EXPECT_TRUE(second);
  EXPECT_EQ(shaft->calls, TCalls{"activateFading"});
  EXPECT_TRUE(fadeAndBreak().isInFading());
}

TEST_F(SwcMainDriveComposition, ImmediateFadingStartsFadingWithoutAStateChange) {
  registered();
  // This path calls startFading directly instead of activateFading, and the controller stays in
  // regular running. The release in the test above ends in the fading state.
  onSwc([&] { drive->startFadingImmediately(); });
  EXPECT_EQ(shaft->calls, TCalls{"startFading"});
  EXPECT_TRUE(fadeAndBreak().isInRegularRunning());
}

// --- the before-start vote ---

TEST_F(SwcMainDriveComposition, TheVoterJoinsTheVoteOnlyWhenRegisteredAndItsConfirmationEndsIt) {
  const std::size_t before = voters();
  // First phase: the drive exists but has not joined the vote, so a before-start message must pass
  // it by. Clearing the expectations after each phase checks this one before the next sets a
  // different one.
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(::testing::_)).Times(0);
  drv->run([&] { driveSide->beforeStart.send(); });
  ::testing::Mock::VerifyAndClearExpectations(&controller);

  onSwc([&] { drive->doRegisterImmediatelyBeforeStart(); });
  EXPECT_EQ(voters(), before + 1);
  // The confirmation is given from within the notification, so the vote must cope with an answer
  // that arrives while it is still asking.
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(false)).WillOnce([&](bool) {
    drive->doConfirmReadyForStart(7);
  });
  // The earlier vote ran without this voter and may already have raised the count, so only the
  // difference of one is checked.
  const int oks = okWatcher->count.load();
  drv->run([&] { driveSide->beforeStart.send(); });
  EXPECT_EQ(okWatcher->count.load(), oks + 1) << "the one voter confirmed";
  ::testing::Mock::VerifyAndClearExpectations(&controller);

  onSwc([&] { drive->doUnregisterImmediatelyBeforeStart(); });
  EXPECT_EQ(voters(), before);
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(::testing::_)).Times(0);
  drv->run([&] { driveSide->beforeStart.send(); });
}

TEST_F(SwcMainDriveComposition, AFailedVoteReachesTheControllerFromConstructionOn) {
  // Neither a control nor a voter is registered here. The failure message is received
  // independently of both, unlike the before-start message.
  EXPECT_CALL(controller, notifyImmediatelyBeforeStartFailed()).Times(1);
  drv->run([&] { driveSide->failed.send(); });
}

TEST_F(SwcMainDriveComposition, TheStopControllersAndTheReservedQueryAnswerFalse) {
  // The composition overrides the KLV stop controller query with a plain false; on the base class
  // the same call is an assertion failure.
  EXPECT_FALSE(drive->setSwcKLVStopController());
  EXPECT_FALSE(drive->setSwcStopController());
  EXPECT_FALSE(drive->reservedMainDriveQuery());
}

// --- the needle-position-X observer ---

TEST_F(SwcMainDriveComposition, TheNeedleObserverIgnoresStateChangesWhileUpdatesAreVetoed) {
  auto observer = makeOn<SWC::CSwcNeedlePositionXObserver>(*swc, &controller);
  // The two answers are used up in order: the first needle message meets a veto, the second does
  // not. The veto must be asked exactly once per message.
  EXPECT_CALL(controller, isUpdateInWindowVetoed()).WillOnce(Return(true)).WillOnce(Return(false));
  drv->run([&] { driveSide->needle.send(12, 0, 100, 0.0F, 9.0F, 100, 9.0F); });
  // The vetoed position 12 is dropped and not stored for later, so the observer still has no
  // position at all.
  EXPECT_FALSE(observer->getLastPositionSteps().has_value());
  drv->run([&] { driveSide->needle.send(34, 0, 100, 0.0F, 9.0F, 100, 9.0F); });
  EXPECT_EQ(observer->getLastPositionSteps(), std::optional<std::int32_t>(34));
  // The observer was made on the controller's thread and is destroyed there too, before TearDown
  // takes the threads away.
  onSwc([&] { observer.reset(); });
}

// --- the base's refusals ---

class SwcMainDriveBase : public ::testing::Test {
 protected:
  // The refusals are looked for in the captured trace lines, so the level must let information
  // lines through.
  void SetUp() override { SWC::traceSource().setLevel(TCSI::eTraceInfo); }
  void TearDown() override { SWC::traceSource().resetLevel(); }

  vyxtest::CLineCapture lines;
  NiceMock<vyxtest::CSewingControllerMock> controller;
  // The drive keeps a pointer to the controller, so it is declared after it: members are built in
  // this order and destroyed in reverse.
  CSwcMainDrive drive{&controller};
};

TEST_F(SwcMainDriveBase, EveryOperationOnlyAnImplementationCarriesOutIsTracedAndAsserted) {
  struct SCase {
    // Lambdas are used instead of member pointers because the operations differ in arguments and
    // return type.
    std::function<void(CSwcMainDrive&)> call;
    const char* trace;
  };
  const std::vector<SCase> cases{
      {[](CSwcMainDrive& d) { d.doConfirmReadyForStart(4); }, "CSwcMainDrive::doConfirmReadyForStart( 4 )"},
      {[](CSwcMainDrive& d) { d.doDisableStart(); }, "CSwcMainDrive::doDisableStart()"},
      {[](CSwcMainDrive& d) { d.doEnableStart(); }, "CSwcMainDrive::doEnableStart()"},
      {[](CSwcMainDrive& d) { d.doRegisterImmediatelyBeforeStart(); },
       "CSwcMainDrive::doRegisterImmediatelyBeforeStart()"},
      {[](CSwcMainDrive& d) { d.doRegisterMainDriveForKLV(); }, "CSwcMainDrive::doRegisterMainDriveForKLV()"},
      {[](CSwcMainDrive& d) { d.doRegisterMainDriveForKLVFreeHandSewing(); },
       "CSwcMainDrive::doRegisterMainDriveForKLVFreeHandSewing()"},
      {[](CSwcMainDrive& d) { d.doRegisterMainDriveForRegularSewing(); },
       "CSwcMainDrive::doRegisterMainDriveForRegularSewing()"},
      {[](CSwcMainDrive& d) { d.doReleaseBreakAtBottom(); }, "CSwcMainDrive::doReleaseBreakAtBottom()"},
      {[](CSwcMainDrive& d) { d.doReleaseBreakAtPreselected(); }, "CSwcMainDrive::doReleaseBreakAtPreselected()"},
      {[](CSwcMainDrive& d) { d.doReleaseBreakAtTop(); }, "CSwcMainDrive::doReleaseBreakAtTop()"},
      {[](CSwcMainDrive& d) { d.doReleaseCancelFading(); }, "CSwcMainDrive::doReleaseCancelFading()"},
      {[](CSwcMainDrive& d) { d.doReleaseNeedleToggle(); }, "CSwcMainDrive::doReleaseNeedleToggle()"},
      {[](CSwcMainDrive& d) { d.doReleaseStartFading(); }, "CSwcMainDrive::doReleaseStartFading()"},
      {[](CSwcMainDrive& d) { d.doReleaseStopPositionReached(); }, "CSwcMainDrive::doReleaseStopPositionReached()"},
      {[](CSwcMainDrive& d) { d.doRevokeAllRestrictions(); }, "CSwcMainDrive::doRevokeAllRestrictions()"},
      {[](CSwcMainDrive& d) { d.doRevokeConditions(); }, "CSwcMainDrive::doRevokeConditions()"},
      {[](CSwcMainDrive& d) { d.doRevokeConditionsForThreadlessSitchingMode(); },
       "CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode()"},
      {[](CSwcMainDrive& d) { d.doRevokeSpeedRestriction(); }, "CSwcMainDrive::doRevokeSpeedRestriction()"},
      {[](CSwcMainDrive& d) { d.doSetConditionsForKLVMode(); }, "CSwcMainDrive::doSetConditionsForKLVMode()"},
      {[](CSwcMainDrive& d) { d.doSetConditionsForFreeHandSewingMode(); },
       "CSwcMainDrive::doSetConditionsForFreeHandSewingMode()"},
      {[](CSwcMainDrive& d) { d.doSetConditionsForServiceBalanceAdjustmentMode(); },
       "CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode()"},
      {[](CSwcMainDrive& d) { d.doSetConditionsForSewingMode(); }, "CSwcMainDrive::doSetConditionsForSewingMode()"},
      {[](CSwcMainDrive& d) { d.doSetConditionsForThreadlessStitchingMode(); },
       "CSwcMainDrive::doSetConditionsForThreadlessStitchingMode()"},
      {[](CSwcMainDrive& d) { d.doSetSpeedRestriction(600); }, "CSwcMainDrive::doSetSpeedRestriction( 600 )"},
      {[](CSwcMainDrive& d) { d.doUnregisterImmediatelyBeforeStart(); },
       "CSwcMainDrive::doUnregisterImmediatelyBeforeStart()"},
      {[](CSwcMainDrive& d) { d.doUnregisterMainDrive(); }, "CSwcMainDrive::doUnregisterMainDrive()"},
      {[](CSwcMainDrive& d) { d.setSwcKLVStopController(); }, "CSwcMainDrive::setSwcKLVStopController()"},
  };
  for (const SCase& c : cases) {
    lines.clear();
    // While the catcher lives, a failed assertion arrives as a CAssertionReport exception, which
    // lets the loop go on to the next operation instead of ending the run.
    vyxtest::CAssertionCatcher catcher;
    try {
      c.call(drive);
      ADD_FAILURE() << "no assertion: " << c.trace;
    } catch (const vyxtest::CAssertionReport& report) {
      EXPECT_EQ(report.sourcePath, "swc/defaultconfig/cswcmaindrive") << c.trace;
    }
    // The line is checked after the exception was caught, so an operation has to write its trace
    // before it asserts. Arguments are part of the text, as in "doSetSpeedRestriction( 600 )".
    EXPECT_TRUE(lines.has(std::string(c.trace) + "  base class does nothing")) << c.trace;
  }
}

TEST_F(SwcMainDriveBase, TheBasesOwnOperationsAnswerWithoutRefusing) {
  EXPECT_FALSE(drive.startFadeAndBreakController());
  EXPECT_FALSE(drive.reservedMainDriveQuery());
  EXPECT_FALSE(drive.isMainDriveRunning());
  drive.startFadingImmediately();
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(true)).Times(1);
  EXPECT_CALL(controller, notifyImmediatelyBeforeStartFailed()).Times(1);
  // The base passes the vote on by itself: the 1 arrives at the controller as true, while a failed
  // vote is passed on without its argument.
  drive.onImmediatelyBeforeStart(1);
  drive.onImmediatelyBeforeStartFailed(0);
  EXPECT_CALL(controller, notifyMainDriveStopped()).Times(1);
  drive.onMainDriveStarted();
  EXPECT_TRUE(drive.isMainDriveRunning());
  // The stop clears the flag and tells the controller once, without any shaft control being
  // involved.
  drive.notifyStopped();
  EXPECT_FALSE(drive.isMainDriveRunning());
  EXPECT_TRUE(lines.lines().empty()) << "nothing refused";
}

TEST_F(SwcMainDriveBase, AMissingControllerIsAnAssertionFailure) {
  // The catcher must exist before the constructor runs, as it turns the assertion into the
  // exception expected below.
  vyxtest::CAssertionCatcher catcher;
  EXPECT_THROW(CSwcMainDrive{nullptr}, vyxtest::CAssertionReport);
}

}  // namespace
}  // namespace swc_main_drive_test
