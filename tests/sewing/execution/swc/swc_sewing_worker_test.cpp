#include "sewing/execution/swc/swc_sewing_worker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "sewing/execution/swc/execution_journal_support.h"

namespace {

using SWC::CSwcSewingWorker;

PARI::TParameterConstPtr parameterOf(std::int32_t id) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(true)));
}

class SwcSewingWorker : public ::testing::Test {
 protected:
  vyxtest::CExecutionJournalScope journal;
  SWC::CSwcSewingWorkerDualLayerCoords worker{nullptr, nullptr};
};

constexpr vyxtest::TJournalCall<CSwcSewingWorker> kCalls[] = {
    {[](CSwcSewingWorker& w) { w.doDeactivateSewingWorkerAxis(); },
     "CSwcSewingWorker::doDeactivateSewingWorkerAxis()"},
    {[](CSwcSewingWorker& w) { w.doActivateSewingWorkerAxis(); },
     "CSwcSewingWorker::doActivateSewingWorkerAxis()"},
    {[](CSwcSewingWorker& w) { w.doEnterSilentMode(); }, "CSwcSewingWorker::doEnterSilentMode()"},
    {[](CSwcSewingWorker& w) { w.doExitSilentMode(); }, "CSwcSewingWorker::doExitSilentMode()"},
    {[](CSwcSewingWorker& w) { w.doForceProcessTrigger(); },
     "CSwcSewingWorker::doForceProcessTrigger()"},
    {[](CSwcSewingWorker& w) { w.doRegisterCB(); }, "CSwcSewingWorker::doRegisterCB()"},
    {[](CSwcSewingWorker& w) { w.doRestartActuations(); },
     "CSwcSewingWorker::doRestartActuations()"},
    {[](CSwcSewingWorker& w) { w.doUnregisterCB(); }, "CSwcSewingWorker::doUnregisterCB()"},
    {[](CSwcSewingWorker& w) { w.doPrepareStart(); }, "CSwcSewingWorker::doPrepareStart()"},
    {[](CSwcSewingWorker& w) { w.doSetCombinationMode(true); },
     "CSwcSewingWorker::doSetCombinationMode(true)"},
    {[](CSwcSewingWorker& w) { w.doUpdateCurrentStitch(-1, false); },
     "CSwcSewingWorker::doUpdateCurrentStitch(-1, false)"},
    {[](CSwcSewingWorker& w) { w.doUpdatePresserFootPressure(0.25F); },
     "CSwcSewingWorker::doUpdatePresserFootPressure(0.25)"},
    {[](CSwcSewingWorker& w) { w.doUpdateThreadTension(); },
     "CSwcSewingWorker::doUpdateThreadTension()"},
    {[](CSwcSewingWorker& w) { w.doUpdateUpperFeedY(); }, "CSwcSewingWorker::doUpdateUpperFeedY()"},
    {[](CSwcSewingWorker& w) { w.handleRestartSegment(12); },
     "CSwcSewingWorker::handleRestartSegment(12)"},
    {[](CSwcSewingWorker& w) { w.doApplyControlLink(parameterOf(14)); },
     "CSwcSewingWorker::doApplyControlLink(14)"},
    {[](CSwcSewingWorker& w) { w.updateControlLink({}); },
     "CSwcSewingWorker::updateControlLink(none)"},
    {[](CSwcSewingWorker& w) { w.doPassToProcessor(parameterOf(262)); },
     "CSwcSewingWorker::doPassToProcessor(262)"},
    {[](CSwcSewingWorker& w) { w.doUpdateStrategyBySize(parameterOf(51)); },
     "CSwcSewingWorker::doUpdateStrategyBySize(51)"},
    {[](CSwcSewingWorker& w) { w.doUpdateStrategyByDirection(parameterOf(52)); },
     "CSwcSewingWorker::doUpdateStrategyByDirection(52)"},
    {[](CSwcSewingWorker& w) { w.doNotifySewingWorker(3); },
     "CSwcSewingWorker::doNotifySewingWorker(3)"},
    {[](CSwcSewingWorker& w) { w.doSetSewingWorkerAxisEnabled(false); },
     "CSwcSewingWorker::doSetSewingWorkerAxisEnabled(false)"},
    {[](CSwcSewingWorker& w) { w.doSetSewingWorkerProcessorFlag(true); },
     "CSwcSewingWorker::doSetSewingWorkerProcessorFlag(true)"},
    {[](CSwcSewingWorker& w) { w.doUpdateNeedleBarClutch(); },
     "CSwcSewingWorker::doUpdateNeedleBarClutch()"},
    {[](CSwcSewingWorker& w) { w.doResetNeedleBarClutch(); },
     "CSwcSewingWorker::doResetNeedleBarClutch()"},
    {[](CSwcSewingWorker& w) { w.setNeedleBarClutchState(true); },
     "CSwcSewingWorker::setNeedleBarClutchState(true)"},
    {[](CSwcSewingWorker& w) { w.setDeclutchEnabled(false); }, "CSwcSewingWorker::setDeclutchEnabled(false)"},
    {[](CSwcSewingWorker& w) { w.setOrientationAngle(parameterOf(334)); },
     "CSwcSewingWorker::setOrientationAngle(334)"},
    {[](CSwcSewingWorker& w) { w.setMyWaitForLMS(false); },
     "CSwcSewingWorker::setMyWaitForLMS(false)"},
    {[](CSwcSewingWorker& w) { w.valueFromLMSReceived(); },
     "CSwcSewingWorker::valueFromLMSReceived()"},
    {[](CSwcSewingWorker& w) { w.setKLVInsertSecuringStitchesIsActive(true); },
     "CSwcSewingWorker::setKLVInsertSecuringStitchesIsActive(true)"},
    {[](CSwcSewingWorker& w) { w.doUpdateTieUpStitches(); },
     "CSwcSewingWorker::doUpdateTieUpStitches()"},
    {[](CSwcSewingWorker& w) { w.doSetTieUpStitches(0); },
     "CSwcSewingWorker::doSetTieUpStitches(0)"},
    {[](CSwcSewingWorker& w) { w.doTriggerFootControllerBackKick(); },
     "CSwcSewingWorker::doTriggerFootControllerBackKick()"},
    {[](CSwcSewingWorker& w) { w.doContinueFootControllerBackKick(); },
     "CSwcSewingWorker::doContinueFootControllerBackKick()"},
    {[](CSwcSewingWorker& w) { w.doSetFootControllerBackKickActive(true); },
     "CSwcSewingWorker::doSetFootControllerBackKickActive(true)"},
    {[](CSwcSewingWorker& w) { w.stopSewingWorkerAndChains(); },
     "CSwcSewingWorker::stopSewingWorkerAndChains()"},
    {[](CSwcSewingWorker& w) {
       w.setMaxDifferenceCoords({1.5F, -2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9}, true);
     },
     "CSwcSewingWorker::setMaxDifferenceCoords(1.5, -2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9, true)"},
};

TEST_F(SwcSewingWorker, EveryRequestIsRecordedWithItsArgumentsInCallOrder) {
  vyxtest::expectCallsRecorded(journal, worker, kCalls);
}

constexpr vyxtest::TJournalAnswer<CSwcSewingWorker> kAnswers[] = {
    {[](CSwcSewingWorker& w) { return w.doMoveToProcessorPosition(); },
     "CSwcSewingWorker::doMoveToProcessorPosition", true},
    {[](CSwcSewingWorker& w) { return w.doPrepareKLVFreeHandSewingMode(); },
     "CSwcSewingWorker::doPrepareKLVFreeHandSewingMode", true},
    {[](CSwcSewingWorker& w) { return w.doPrepareKLVSewingMode(); },
     "CSwcSewingWorker::doPrepareKLVSewingMode", true},
    {[](CSwcSewingWorker& w) { return w.doPrepareSewingMode(); },
     "CSwcSewingWorker::doPrepareSewingMode", true},
    {[](CSwcSewingWorker& w) { return w.doStartBehavior(); }, "CSwcSewingWorker::doStartBehavior",
     true},
    {[](CSwcSewingWorker& w) { return w.configure(); }, "CSwcSewingWorker::configure", true},
    {[](CSwcSewingWorker& w) { return w.doSetSidewayMotion(true); },
     "CSwcSewingWorker::doSetSidewayMotion", true},
    {[](CSwcSewingWorker& w) { return w.changeSecuringStitchMode(true, {}, {}); },
     "CSwcSewingWorker::changeSecuringStitchMode", true},
    {[](CSwcSewingWorker& w) { return w.deactivateInsertSecuringStitches({}); },
     "CSwcSewingWorker::deactivateInsertSecuringStitches", true},
    {[](CSwcSewingWorker& w) { return w.stopSewingWorkerAndReset(); },
     "CSwcSewingWorker::stopSewingWorkerAndReset", true},
    {[](CSwcSewingWorker& w) { return w.queryProcessorState(); },
     "CSwcSewingWorker::queryProcessorState", false},
    {[](CSwcSewingWorker& w) { return w.isSewingWorkerActive(); },
     "CSwcSewingWorker::isSewingWorkerActive", false},
    {[](CSwcSewingWorker& w) { return w.hasFabricFeedX(); }, "CSwcSewingWorker::hasFabricFeedX",
     false},
    {[](CSwcSewingWorker& w) { return w.hasNeedleBarClutch(); },
     "CSwcSewingWorker::hasNeedleBarClutch", false},
};

TEST_F(SwcSewingWorker, AnswersItsDefaultUntilTheJournalHoldsAnotherAnswer) {
  vyxtest::expectAnswers(journal, worker, kAnswers);
  SWC::CSwcExecutionJournal::clear();
  EXPECT_EQ(kAnswers[0].call(worker), kAnswers[0].byDefault) << "clearing forgets the answers";
}

// The limits come from the axis in each role: the lower maximum, the lower
// and upper minimum and the upper maximum, in mm, then in steps. Without
// their actuators the axes answer their defaults (the needle position's
// -4.5 to 4.5 mm over -25 to 25 steps), which make a usable resolution; the
// worker holds no fabric-feed-X axis, so that query writes nothing.
TEST_F(SwcSewingWorker, AxisLimitQueriesReadTheAxisInTheirRoleAndNothingWithoutOne) {
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  worker.getFabricFeedXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{7, 7, 7, 7})) << "no fabric-feed-X axis: nothing written";
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{7, 7, 7, 7}));

  worker.getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2],
                                  steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{-4.5F, 0.0F, 0.0F, 4.5F}));
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{-25, 0, 0, 25}));

  SWC::CSwcLogicalAxis* ffy = worker.getFabricFeedYAxis();
  std::array<float, 4> ffyMm{};
  std::array<std::int32_t, 4> ffySteps{};
  ffy->getMaxValueLowerMm(ffyMm[0]);
  ffy->getMinValueLowerMm(ffyMm[1]);
  ffy->getMinValueUpperMm(ffyMm[2]);
  ffy->getMaxValueUpperMm(ffyMm[3]);
  ffy->getMaxValueLowerSteps(ffySteps[0]);
  ffy->getMinValueLowerSteps(ffySteps[1]);
  ffy->getMinValueUpperSteps(ffySteps[2]);
  ffy->getMaxValueUpperSteps(ffySteps[3]);
  worker.getFabricFeedYLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, ffyMm);
  EXPECT_EQ(steps, ffySteps);
  EXPECT_LT(steps[0], steps[3]) << "a resolution can be made of the feed's steps";
}

TEST_F(SwcSewingWorker, HasItsOwnAxesForTheThreeRolesTheControllerReads) {
  SWC::CSwcLogicalAxis* npx = worker.getNeedlePositionXAxis();
  SWC::CSwcLogicalAxis* ffy = worker.getFabricFeedYAxis();
  SWC::CSwcLogicalAxis* tension = worker.getThreadTensionAxis();
  ASSERT_NE(npx, nullptr);
  ASSERT_NE(ffy, nullptr);
  ASSERT_NE(tension, nullptr);
  EXPECT_NE(npx, ffy);
  EXPECT_NE(ffy, tension);
  EXPECT_EQ(npx->getName(), "CSwcAxisNeedlePositionX");
  EXPECT_EQ(ffy->getName(), "CSwcAxisFabricFeedY");
  EXPECT_EQ(tension->getName(), "CSwcAxisThreadTension");
}

TEST_F(SwcSewingWorker, NormalizeLimitsSignsEachLimitThenOrdersEachPair) {
  struct SCase {
    std::array<float, 4> mm;
    std::array<std::int32_t, 4> steps;
    std::array<float, 4> mmAfter;
    std::array<std::int32_t, 4> stepsAfter;
  };
  const SCase cases[] = {
      {{2, -3, -1, 4}, {5, -6, -7, 8}, {-3, -2, 1, 4}, {-6, -5, 7, 8}},
      // Already in sign and order: nothing moves.
      {{-4, -1, 1, 4}, {-40, -10, 10, 40}, {-4, -1, 1, 4}, {-40, -10, 10, 40}},
      // Upper pairs out of order are swapped too.
      {{-1, -4, 4, 1}, {-10, -40, 40, 10}, {-4, -1, 1, 4}, {-40, -10, 10, 40}},
  };
  for (const SCase& c : cases) {
    std::array<float, 4> mm = c.mm;
    std::array<std::int32_t, 4> steps = c.steps;
    worker.normalizeLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
    EXPECT_EQ(mm, c.mmAfter);
    EXPECT_EQ(steps, c.stepsAfter);
  }
}

}  // namespace
