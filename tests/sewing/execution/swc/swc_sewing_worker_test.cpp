// The sewing worker: the base's traces and answers, the dual-layer worker's
// forwarding to the coordinate distributor, the clock generator, the axis
// server's axes and the controller, `normalizeLimits`, and the recording
// worker the controller holds until it calls the worker's own operations.
#include "sewing/execution/swc/swc_sewing_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/execution/swc/execution_journal_support.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_coord_distributor.h"
#include "sewing/execution/swc/swc_execution_journal.h"
#include "sewing/execution/swc/swc_recording_sewing_worker.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"

namespace {

using ::testing::Return;
using SWC::CSwcSewingWorker;
using SWC::CSwcSewingWorkerDualLayerCoords;

PARI::TParameterConstPtr parameterOf(std::int32_t id) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(true)));
}

// The sewing controller's thread, its configuration and the controller as a
// mock; the axis server and the axes' class-wide state start and end fresh.
class SwcWorkerBase : public swcstrategytest::SwcStrategies {
 protected:
  void SetUp() override {
    SwcStrategies::SetUp();
    configuration = swcstrategytest::configured({});
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(configuration.get()));
  }

  std::unique_ptr<SWC::CSwcConfiguration> configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
};

// ---- the recording worker the controller holds ----

class SwcSewingWorker : public SwcWorkerBase {
 protected:
  void SetUp() override {
    SwcWorkerBase::SetUp();
    worker = std::make_unique<SWC::CSwcRecordingSewingWorker>(configuration.get(), &controller);
  }
  void TearDown() override {
    worker.reset();
    SwcWorkerBase::TearDown();
  }
  vyxtest::CExecutionJournalScope journal;
  std::unique_ptr<SWC::CSwcRecordingSewingWorker> worker;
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
  vyxtest::expectCallsRecorded(journal, *worker, kCalls);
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
  vyxtest::expectAnswers(journal, *worker, kAnswers);
  SWC::CSwcExecutionJournal::clear();
  EXPECT_EQ(kAnswers[0].call(*worker), kAnswers[0].byDefault) << "clearing forgets the answers";
}

// The limits come from the axis in each role: the lower maximum, the lower
// and upper minimum and the upper maximum, in mm, then in steps. Without
// their actuators the axes answer their defaults (the needle position's
// -4.5 to 4.5 mm over -25 to 25 steps), which make a usable resolution; the
// worker holds no fabric-feed-X axis, so that query writes nothing.
TEST_F(SwcSewingWorker, AxisLimitQueriesReadTheAxisInTheirRoleAndNothingWithoutOne) {
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  worker->getFabricFeedXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{7, 7, 7, 7})) << "no fabric-feed-X axis: nothing written";
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{7, 7, 7, 7}));

  worker->getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2],
                                  steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{-4.5F, 0.0F, 0.0F, 4.5F}));
  EXPECT_EQ(steps, (std::array<std::int32_t, 4>{-25, 0, 0, 25}));

  SWC::CSwcLogicalAxis* ffy = worker->getFabricFeedYAxis();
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
  worker->getFabricFeedYLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, ffyMm);
  EXPECT_EQ(steps, ffySteps);
  EXPECT_LT(steps[0], steps[3]) << "a resolution can be made of the feed's steps";
}

TEST_F(SwcSewingWorker, HasItsOwnAxesForTheThreeRolesTheControllerReads) {
  SWC::CSwcLogicalAxis* npx = worker->getNeedlePositionXAxis();
  SWC::CSwcLogicalAxis* ffy = worker->getFabricFeedYAxis();
  SWC::CSwcLogicalAxis* tension = worker->getThreadTensionAxis();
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
    worker->normalizeLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
    EXPECT_EQ(mm, c.mmAfter);
    EXPECT_EQ(steps, c.stepsAfter);
  }
}

// ---- the base ----

// A worker that provides only what every worker must.
class CBareWorker final : public CSwcSewingWorker {
 public:
  using CSwcSewingWorker::CSwcSewingWorker;
  void finishTieUpStitches() override {}
  bool setAxesFlag(bool) override { return false; }
  void enableDeclutchIfInvolved() override {}
  void applyDeclutchEnabled() override {}
  void setDefaultAxisFlag(bool) override {}
};

TEST_F(SwcWorkerBase, TheBaseTracesAnOperationItDoesNotSupportAndFailsAnAssertion) {
  CBareWorker worker(configuration.get(), &controller);
  struct SCase {
    std::function<void(CSwcSewingWorker&)> call;
    const char* line;
  };
  const SCase cases[] = {
      {[](CSwcSewingWorker& w) { w.doEnterSilentMode(); }, "CSwcSewingWorker::doEnterSilentMode()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.doExitSilentMode(); }, "CSwcSewingWorker::doExitSilentMode()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.doForceProcessTrigger(); },
       "CSwcSewingWorker::doForceProcessTrigger()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.doPrepareSewingMode(); },
       "CSwcSewingWorker::doPrepareSewingMode()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.doRegisterCB(); }, "CSwcSewingWorker::doRegisterCB()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.handleFadeAndBreak(); },
       "CSwcSewingWorker::handleFadeAndBreak()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.hasNeedleBarClutch(); },
       "CSwcSewingWorker::hasNeedleBarClutch()  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.doUpdateCurrentStitch(17, true); },
       "CSwcSewingWorker::doUpdateCurrentStitch( 17 )  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.setMyWaitForLMS(true); },
       "CSwcSewingWorker::setMyWaitForLMS( 1 )  base class does nothing"},
      {[](CSwcSewingWorker& w) { w.setNeedleBarClutchState(false); },
       "CSwcSewingWorker::setNeedleBarClutchState( 0 )  base class does nothing"},
  };
  for (const SCase& c : cases) {
    lines.clear();
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { c.call(worker); }), "sewing/execution/swc/swc_sewing_worker.cpp")
        << c.line;
    EXPECT_EQ(linesWith("SWC/Error/Default> "), (std::vector<std::string>{std::string("SWC/Error/Default> ") + c.line}));
  }
}

TEST_F(SwcWorkerBase, TheBaseAnswersFalseAndDoesNothingElseWithoutTracing) {
  CBareWorker worker(configuration.get(), &controller);
  lines.clear();
  EXPECT_FALSE(worker.takePendingFeed());
  EXPECT_FALSE(worker.reservedQuery(1));
  EXPECT_FALSE(worker.doStartBehavior());
  EXPECT_FALSE(worker.configure());
  EXPECT_FALSE(worker.isInWindow());
  EXPECT_FALSE(worker.getSupplierState());
  EXPECT_CALL(controller, restartSegment(::testing::_)).Times(0);
  worker.restartSegment(3);
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  worker.getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{7, 7, 7, 7})) << "the base reads no axis";
  EXPECT_TRUE(linesWith("SWC/Error").empty());
}

TEST_F(SwcWorkerBase, AMissingConfigurationOrControllerIsAnAssertion) {
  EXPECT_NE(vyxtest::assertionSourceOf([&] { CBareWorker worker(nullptr, &controller); }), "");
  EXPECT_NE(vyxtest::assertionSourceOf([&] { CBareWorker worker(configuration.get(), nullptr); }), "");
}

// ---- the dual-layer worker ----

class SwcDualLayerWorker : public SwcWorkerBase {
 protected:
  void SetUp() override {
    SwcWorkerBase::SetUp();
    worker = makeOn<CSwcSewingWorkerDualLayerCoords>(*swc_, configuration.get(), &controller,
                                                      swc_->getReactiveThread());
  }
  void TearDown() override {
    onSwc([this] { worker.reset(); });
    SwcWorkerBase::TearDown();
  }
  SWC::CSwcCoordDistributor& distributor() { return *worker->getItsCSwcCoordDistributor(); }
  SWC::CSwcClockGenerator& clock() { return *worker->getItsCSwcClockGenerator(); }

  std::unique_ptr<CSwcSewingWorkerDualLayerCoords> worker;
};

TEST_F(SwcDualLayerWorker, OwnsADistributorAndAClockGeneratorThatStartTogether) {
  ASSERT_NE(worker->getItsCSwcCoordDistributor(), nullptr);
  ASSERT_NE(worker->getItsCSwcClockGenerator(), nullptr);
  bool started = false;
  onSwc([&] { started = worker->doStartBehavior(); });
  EXPECT_TRUE(started);
  onSwc([&] {
    EXPECT_TRUE(distributor().isInActive());
    EXPECT_TRUE(clock().isInWorking());
  });
}

// Each call as the part that does the work sees it.
TEST_F(SwcDualLayerWorker, PassesEachCallToThePartThatDoesTheWork) {
  onSwc([&] { ASSERT_TRUE(worker->doStartBehavior()); });
  struct SCase {
    const char* what;
    std::function<void(CSwcSewingWorkerDualLayerCoords&)> call;
    std::function<bool()> done;
  };
  SWC::CSwcAxisServer* server = nullptr;
  onSwc([&] { server = SWC::CSwcAxisServer::getInstance(); });
  SWC::CSwcLogicalAxis* regularFeedY = nullptr;
  onSwc([&] { regularFeedY = server->getFabricFeedY(); });
  const SCase cases[] = {
      {"disableAxisMoves", [](auto& w) { w.disableAxisMoves(); },
       [] { return !SWC::CSwcLogicalAxis::getAxesMayMove(); }},
      {"enableAxisMoves", [](auto& w) { w.enableAxisMoves(); }, [] { return SWC::CSwcLogicalAxis::getAxesMayMove(); }},
      {"doEnterSilentMode", [](auto& w) { w.doEnterSilentMode(); },
       [&] { return distributor().isInSilent() && clock().isInSilent(); }},
      {"doExitSilentMode", [](auto& w) { w.doExitSilentMode(); },
       [&] { return !distributor().isInSilent() && !clock().isInSilent(); }},
      {"doPrepareKLVSewingMode", [](auto& w) { EXPECT_TRUE(w.doPrepareKLVSewingMode()); },
       [&] { return server->getFabricFeedY() != regularFeedY; }},
      {"doPrepareSewingMode", [](auto& w) { EXPECT_TRUE(w.doPrepareSewingMode()); },
       [&] { return server->getFabricFeedY() == regularFeedY; }},
      {"doPrepareKLVFreeHandSewingMode", [](auto& w) { EXPECT_TRUE(w.doPrepareKLVFreeHandSewingMode()); },
       [&] { return server->getFabricFeedY() != regularFeedY; }},
      {"setDeclutchEnabled", [](auto& w) { w.setDeclutchEnabled(true); }, [&] { return distributor().getDeclutchEnabled(); }},
      {"setMyWaitForLMS", [](auto& w) { w.setMyWaitForLMS(true); }, [&] { return clock().getMyWaitForLMS(); }},
      {"setMyWaitForLMS false", [](auto& w) { w.setMyWaitForLMS(false); }, [&] { return !clock().getMyWaitForLMS(); }},
  };
  for (const SCase& c : cases) {
    bool done = false;
    onSwc([&] {
      c.call(*worker);
      done = c.done();
    });
    EXPECT_TRUE(done) << c.what;
  }
}

TEST_F(SwcDualLayerWorker, AStitchUpdateRequestedTwiceBeforeItIsTakenQueuesOneEvent) {
  onSwc([&] { ASSERT_TRUE(worker->doStartBehavior()); });
  onSwc([&] {
    worker->doUpdateCurrentStitch(4, false);
    worker->doUpdateCurrentStitch(5, false);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitch::getUsedCount(), 1);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 0);
    worker->doUpdateCurrentStitch(6, true);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 1);
  });
  onSwc([] {});
  EXPECT_EQ(SWC::evSwcUpdateCurrentStitch::getUsedCount(), 0);
  EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 0);
}

TEST_F(SwcDualLayerWorker, ASegmentRestartGoesBackToTheController) {
  EXPECT_CALL(controller, restartSegment(9));
  onSwc([&] { worker->restartSegment(9); });
}

TEST_F(SwcDualLayerWorker, TheClutchStateIsLeftAloneWithoutAnAvailableClutchAxis) {
  bool hasClutch = true;
  bool state = true;
  bool stateAfter = false;
  onSwc([&] {
    hasClutch = worker->hasNeedleBarClutch();
    state = distributor().getNeedleBarClutchState();
    worker->setNeedleBarClutchState(!state);
    stateAfter = distributor().getNeedleBarClutchState();
  });
  EXPECT_FALSE(hasClutch) << "no clutch actuator has announced itself";
  EXPECT_EQ(stateAfter, state);
}

TEST_F(SwcDualLayerWorker, TheLimitGettersReadTheAxisServersAxisInTheirRole) {
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  std::array<float, 4> axisMm{};
  std::array<std::int32_t, 4> axisSteps{};
  onSwc([&] {
    worker->getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
    SWC::CSwcLogicalAxis* npx = SWC::CSwcAxisServer::getInstance()->getNeedlePositionX();
    npx->getMaxValueLowerMm(axisMm[0]);
    npx->getMinValueLowerMm(axisMm[1]);
    npx->getMinValueUpperMm(axisMm[2]);
    npx->getMaxValueUpperMm(axisMm[3]);
    npx->getMaxValueLowerSteps(axisSteps[0]);
    npx->getMinValueLowerSteps(axisSteps[1]);
    npx->getMinValueUpperSteps(axisSteps[2]);
    npx->getMaxValueUpperSteps(axisSteps[3]);
  });
  EXPECT_EQ(mm, axisMm);
  EXPECT_EQ(steps, axisSteps);
  EXPECT_NE(mm, (std::array<float, 4>{7, 7, 7, 7}));
}

TEST_F(SwcDualLayerWorker, TheForcedTriggerAndTheSegmentRestartAreTimed) {
  lines.clear();
  onSwc([&] { worker->doRestartActuations(); });
  EXPECT_EQ(linesWith("SWC/Info/Default> Time: SWC::CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()").size(),
            2U);
  lines.clear();
  onSwc([&] { worker->handleRestartSegment(2); });
  EXPECT_EQ(linesWith("SWC/Info/Default> Time: SWC::CSwcSewingWorkerDualLayerCoords::handleRestartSegment()").size(),
            2U);
}

TEST_F(SwcDualLayerWorker, FadeAndBreakIsNotSupported) {
  lines.clear();
  EXPECT_NE(vyxtest::assertionSourceOf([&] { worker->handleFadeAndBreak(); }), "");
  EXPECT_EQ(linesWith("SWC/Error/Default> "),
            (std::vector<std::string>{"SWC/Error/Default> CSwcSewingWorker::handleFadeAndBreak()  base class does nothing"}));
}

}  // namespace
