#include "sewing/execution/swc/swc_main_drive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sewing/execution/swc/execution_journal_support.h"
#include "sewing/execution/swc/swc_main_drive_composition.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"

namespace {

using SWC::CSwcMainDrive;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::StrictMock;

class SwcMainDrive : public ::testing::Test {
 protected:
  vyxtest::CExecutionJournalScope journal;
  StrictMock<vyxtest::CSewingControllerMock> controller;
  SWC::CSwcMainDriveComposition drive{&controller};
};

constexpr vyxtest::TJournalCall<CSwcMainDrive> kRequests[] = {
    {[](CSwcMainDrive& d) { d.doConfirmReadyForStart(4); },
     "CSwcMainDrive::doConfirmReadyForStart(4)"},
    {[](CSwcMainDrive& d) { d.doDisableStart(); }, "CSwcMainDrive::doDisableStart()"},
    {[](CSwcMainDrive& d) { d.doEnableStart(); }, "CSwcMainDrive::doEnableStart()"},
    {[](CSwcMainDrive& d) { d.doRegisterImmediatelyBeforeStart(); },
     "CSwcMainDrive::doRegisterImmediatelyBeforeStart()"},
    {[](CSwcMainDrive& d) { d.doUnregisterImmediatelyBeforeStart(); },
     "CSwcMainDrive::doUnregisterImmediatelyBeforeStart()"},
    {[](CSwcMainDrive& d) { d.doRegisterMainDriveForKLV(); },
     "CSwcMainDrive::doRegisterMainDriveForKLV()"},
    {[](CSwcMainDrive& d) { d.doRegisterMainDriveForKLVFreeHandSewing(); },
     "CSwcMainDrive::doRegisterMainDriveForKLVFreeHandSewing()"},
    {[](CSwcMainDrive& d) { d.doRegisterMainDriveForRegularSewing(); },
     "CSwcMainDrive::doRegisterMainDriveForRegularSewing()"},
    {[](CSwcMainDrive& d) { d.doUnregisterMainDrive(); }, "CSwcMainDrive::doUnregisterMainDrive()"},
    {[](CSwcMainDrive& d) { d.doRevokeAllRestrictions(); },
     "CSwcMainDrive::doRevokeAllRestrictions()"},
    {[](CSwcMainDrive& d) { d.doRevokeConditions(); }, "CSwcMainDrive::doRevokeConditions()"},
    {[](CSwcMainDrive& d) { d.doRevokeConditionsForThreadlessSitchingMode(); },
     "CSwcMainDrive::doRevokeConditionsForThreadlessSitchingMode()"},
    {[](CSwcMainDrive& d) { d.doRevokeSpeedRestriction(); },
     "CSwcMainDrive::doRevokeSpeedRestriction()"},
    {[](CSwcMainDrive& d) { d.doSetConditionsForKLVMode(); },
     "CSwcMainDrive::doSetConditionsForKLVMode()"},
    {[](CSwcMainDrive& d) { d.doSetConditionsForFreeHandSewingMode(); },
     "CSwcMainDrive::doSetConditionsForFreeHandSewingMode()"},
    {[](CSwcMainDrive& d) { d.doSetConditionsForServiceBalanceAdjustmentMode(); },
     "CSwcMainDrive::doSetConditionsForServiceBalanceAdjustmentMode()"},
    {[](CSwcMainDrive& d) { d.doSetConditionsForSewingMode(); },
     "CSwcMainDrive::doSetConditionsForSewingMode()"},
    {[](CSwcMainDrive& d) { d.doSetConditionsForThreadlessStitchingMode(); },
     "CSwcMainDrive::doSetConditionsForThreadlessStitchingMode()"},
    {[](CSwcMainDrive& d) { d.doSetSpeedRestriction(600); },
     "CSwcMainDrive::doSetSpeedRestriction(600)"},
    {[](CSwcMainDrive& d) { d.doFadeAndBreak(); }, "CSwcMainDrive::doFadeAndBreak()"},
};

TEST_F(SwcMainDrive, EveryRequestIsRecordedWithItsArgumentsInCallOrder) {
  vyxtest::expectCallsRecorded(journal, drive, kRequests);
}

constexpr vyxtest::TJournalAnswer<CSwcMainDrive> kAnswers[] = {
    {[](CSwcMainDrive& d) { return d.doReleaseBreakAtBottom(); },
     "CSwcMainDrive::doReleaseBreakAtBottom", true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseBreakAtPreselected(); },
     "CSwcMainDrive::doReleaseBreakAtPreselected", true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseBreakAtTop(); }, "CSwcMainDrive::doReleaseBreakAtTop",
     true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseCancelFading(); },
     "CSwcMainDrive::doReleaseCancelFading", true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseNeedleToggle(); },
     "CSwcMainDrive::doReleaseNeedleToggle", true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseStartFading(); },
     "CSwcMainDrive::doReleaseStartFading", true, true},
    {[](CSwcMainDrive& d) { return d.doReleaseStopPositionReached(); },
     "CSwcMainDrive::doReleaseStopPositionReached", true, true},
    {[](CSwcMainDrive& d) { return d.startFadeAndBreakController(); },
     "CSwcMainDrive::startFadeAndBreakController", true, true},
    {[](CSwcMainDrive& d) { return d.setSwcKLVStopController(); },
     "CSwcMainDrive::setSwcKLVStopController", false, false},
    {[](CSwcMainDrive& d) { return d.setSwcStopController(); },
     "CSwcMainDrive::setSwcStopController", false, false},
};

TEST_F(SwcMainDrive, ReleasesAndTheStartAnswerTheirDefaultOrTheSetAnswerStopControllersNever) {
  vyxtest::expectAnswers(journal, drive, kAnswers);
}

TEST_F(SwcMainDrive, TheRunningFlagChangesBeforeTheControllerHearsOfStartAndStop) {
  EXPECT_FALSE(drive.isMainDriveRunning());
  auto running = [this] {
    EXPECT_TRUE(drive.isMainDriveRunning());
    return true;
  };
  auto stopped = [this] {
    EXPECT_FALSE(drive.isMainDriveRunning());
    return true;
  };
  {
    InSequence order;
    EXPECT_CALL(controller, notifyMainDriveRunning()).WillOnce(Invoke(running));
    EXPECT_CALL(controller, notifyMainDriveStopped()).WillOnce(Invoke(stopped));
    EXPECT_CALL(controller, notifyMainDriveRunning()).WillOnce(Invoke(running));
    EXPECT_CALL(controller, notifyMainDriveStopped()).WillOnce(Invoke(stopped));
  }
  drive.onMainDriveStarted();
  EXPECT_TRUE(drive.isMainDriveRunning());
  drive.onMainDriveStopped();
  EXPECT_FALSE(drive.isMainDriveRunning());
  drive.onMainDriveStarted();
  drive.notifyStopped();  // the mode changer's stop while the drive runs
  EXPECT_FALSE(drive.isMainDriveRunning());
  EXPECT_TRUE(journal.lines().empty()) << "the flag and its notifications are not requests";
}

TEST_F(SwcMainDrive, TheVoteBeforeAStartAndItsFailureReachTheController) {
  InSequence order;
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(false));
  EXPECT_CALL(controller, notifyImmediatelyBeforeStart(true));
  EXPECT_CALL(controller, notifyImmediatelyBeforeStartFailed());
  drive.onImmediatelyBeforeStart(0);
  drive.onImmediatelyBeforeStart(3);
  drive.onImmediatelyBeforeStartFailed();
}

TEST(SwcMainDriveWithoutController, IsAnAssertionFailure) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SWC::CSwcMainDriveComposition drive(nullptr); }),
            "swc/defaultconfig/cswcmaindrive");
}

}  // namespace
