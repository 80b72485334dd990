// The sewing worker: the base's traces and answers, the dual-layer worker's
// forwarding to the coordinate distributor, the clock generator, the axis
// server's axes and the controller, and `normalizeLimits`.
#include "sewing/execution/swc/swc_sewing_worker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_coord_distributor.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"

namespace swc_sewing_worker_test {
namespace {

using ::testing::Return;
using SWC::CSwcSewingWorker;
using SWC::CSwcSewingWorkerDualLayerCoords;

// The sewing controller's thread, its configuration and the controller as a
// mock; the axis server and the axes' class-wide state start and end fresh.
class SwcWorkerBase : public swcstrategytest::SwcStrategies {
 protected:
  // The base's SetUp runs first because it installs the table store. The configuration comes next,
  // since the mock is told to return a pointer to it.
  void SetUp() override {
    SwcStrategies::SetUp();
    // With an empty map no key is replaced: a default configuration is written out as text and
    // read back into a new object.
    configuration = swcstrategytest::configured({});
    // The mock hands out a plain pointer and the fixture stays the owner, so replacing
    // `configuration` later in a test would leave both the mock and the worker with a dangling
    // one.
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(configuration.get()));
  }

  // Declared ahead of the mock and of the derived fixture's worker, so it is destroyed after both
  // of them.
  std::unique_ptr<SWC::CSwcConfiguration> configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
};

// ---- the base ----

// A worker that provides only what every worker must.
class CBareWorker final : public CSwcSewingWorker {
 public:
  using CSwcSewingWorker::CSwcSewingWorker;
  // These five stubs do nothing or answer false. No other method is overridden here, so whatever
  // else the tests call on this class runs the base's own code.
  void finishTieUpStitches() override {}
  bool setAxesFlag(bool) override { return false; }
  void enableDeclutchIfInvolved() override {}
  void applyDeclutchEnabled() override {}
  void setDefaultAxisFlag(bool) override {}
};

// The first two values of a group are made negative and the last two positive, then each pair is
// put in ascending order. In the first case 2, -3 becomes -2, -3 and then -3, -2, while -1, 4
// becomes 1, 4. The steps go the same way: 5, -6 ends as -6, -5.
TEST_F(SwcWorkerBase, NormalizeLimitsSignsEachLimitThenOrdersEachPair) {
  CBareWorker worker(configuration.get(), &controller);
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
    // The limits are changed in place through the arguments, so each case is copied and its input
    // stays intact.
    std::array<float, 4> mm = c.mm;
    std::array<std::int32_t, 4> steps = c.steps;
    worker.normalizeLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
    // Exact float comparison is enough here, as changing a sign and swapping two values round
    // nothing.
    EXPECT_EQ(mm, c.mmAfter);
    EXPECT_EQ(steps, c.stepsAfter);
  }
}

// Each call has to do two things: write one error line that names the method, and fail an
// assertion raised in the worker's own source file. Flags are traced as 1 or 0, and the stitch
// update traces its number 17 but not its flag.
TEST_F(SwcWorkerBase, TheBaseTracesAnOperationItDoesNotSupportAndFailsAnAssertion) {
  CBareWorker worker(configuration.get(), &controller);
  struct SCase {
    // Taking the base type lets one table drive methods with different signatures; the arguments
    // are fixed inside each lambda.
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
    // linesWith returns everything since the last clear, so without this the second case would
    // also find the first case's line.
    lines.clear();
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { c.call(worker); }), "sewing/execution/swc/swc_sewing_worker.cpp")
        << c.line;
    // Comparing the whole list, not searching in it, also fails when a call writes a second error
    // line.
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
  // A NiceMock lets unexpected calls pass silently, so the zero has to be demanded explicitly for
  // a forwarded restart to fail the test.
  EXPECT_CALL(controller, restartSegment(::testing::_)).Times(0);
  worker.restartSegment(3);
  // The sevens are markers: a getter that wrote anything, even zeros, would change them.
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  worker.getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
  EXPECT_EQ(mm, (std::array<float, 4>{7, 7, 7, 7})) << "the base reads no axis";
  EXPECT_TRUE(linesWith("SWC/Error").empty());
}

TEST_F(SwcWorkerBase, AMissingConfigurationOrControllerIsAnAssertion) {
  // The assertion comes from the constructor, so the worker has to be built inside the callback.
  // Each line leaves out one argument and keeps the other valid, so the two checks are proved
  // separately.
  EXPECT_NE(vyxtest::assertionSourceOf([&] { CBareWorker worker(nullptr, &controller); }), "");
  EXPECT_NE(vyxtest::assertionSourceOf([&] { CBareWorker worker(configuration.get(), nullptr); }), "");
}

// ---- the dual-layer worker ----

class SwcDualLayerWorker : public SwcWorkerBase {
 protected:
  // The worker takes pointers to the configuration and the controller, so it can be made only
  // after the base's SetUp has filled them in.
  void SetUp() override {
    SwcWorkerBase::SetUp();
    worker = makeOn<CSwcSewingWorkerDualLayerCoords>(*swc_, configuration.get(), &controller,
                                                      swc_->getReactiveThread());
  }
  void TearDown() override {
    // The worker goes first, through onSwc, while the axis server and the table store still exist;
    // the base's TearDown deletes the server and then takes the store away.
    onSwc([this] { worker.reset(); });
    SwcWorkerBase::TearDown();
  }
  // Both helpers go through the worker at each call, so they may be used only between SetUp and
  // TearDown.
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
  // The regular Y feed axis is remembered before any case runs. A KLV preparation shows itself by
  // the server returning a different axis, and the regular preparation by this one coming back.
  SWC::CSwcAxisServer* server = nullptr;
  onSwc([&] { server = SWC::CSwcAxisServer::getInstance(); });
  SWC::CSwcLogicalAxis* regularFeedY = nullptr;
  onSwc([&] { regularFeedY = server->getFabricFeedY(); });
  // The order matters, because several cases undo the one before. doPrepareSewingMode placed first
  // would find the regular axis already in place and pass without having done anything; the same
  // holds for enabling moves, leaving silent mode and clearing the LMS wait.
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
    // The effect is read within the same onSwc call as the action, so it must be there when the
    // method returns and not only after some later event.
    onSwc([&] {
      c.call(*worker);
      done = c.done();
    });
    EXPECT_TRUE(done) << c.what;
  }
}

TEST_F(SwcDualLayerWorker, AStitchUpdateRequestedTwiceBeforeItIsTakenQueuesOneEvent) {
  onSwc([&] { ASSERT_TRUE(worker->doStartBehavior()); });
  // All requests are made within one onSwc call, so the thread cannot take the first event before
  // the second request arrives. Updates 4 and 5 share one event; 6 is immediate and is counted
  // under its own event type.
  onSwc([&] {
    worker->doUpdateCurrentStitch(4, false);
    worker->doUpdateCurrentStitch(5, false);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitch::getUsedCount(), 1);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 0);
    worker->doUpdateCurrentStitch(6, true);
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 1);
  });
  // An empty turn on the controller's thread: when it returns, the events queued above have been
  // handled and both counts are back at zero.
  onSwc([] {});
  EXPECT_EQ(SWC::evSwcUpdateCurrentStitch::getUsedCount(), 0);
  EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 0);
}

TEST_F(SwcDualLayerWorker, ASegmentRestartGoesBackToTheController) {
  // Without a Times clause the mock expects exactly one call, with this segment number. The bare
  // worker above makes none.
  EXPECT_CALL(controller, restartSegment(9));
  onSwc([&] { worker->restartSegment(9); });
}

TEST_F(SwcDualLayerWorker, TheClutchStateIsLeftAloneWithoutAnAvailableClutchAxis) {
  // The start values are chosen so that a lambda that did nothing would fail: hasClutch starts
  // true, and the two states start out different.
  bool hasClutch = true;
  bool state = true;
  bool stateAfter = false;
  onSwc([&] {
    hasClutch = worker->hasNeedleBarClutch();
    state = distributor().getNeedleBarClutchState();
    // Asking for the opposite of the present state makes a change visible whichever state the
    // distributor starts in.
    worker->setNeedleBarClutchState(!state);
    stateAfter = distributor().getNeedleBarClutchState();
  });
  EXPECT_FALSE(hasClutch) << "no clutch actuator has announced itself";
  EXPECT_EQ(stateAfter, state);
}

TEST_F(SwcDualLayerWorker, TheLimitGettersReadTheAxisServersAxisInTheirRole) {
  std::array<float, 4> mm{7, 7, 7, 7};
  std::array<std::int32_t, 4> steps{7, 7, 7, 7};
  // These start at zero and the others at seven, so the comparison cannot succeed merely because
  // neither side was written.
  std::array<float, 4> axisMm{};
  std::array<std::int32_t, 4> axisSteps{};
  onSwc([&] {
    worker->getNeedlePositionXLimits(mm[0], mm[1], mm[2], mm[3], steps[0], steps[1], steps[2], steps[3]);
    SWC::CSwcLogicalAxis* npx = SWC::CSwcAxisServer::getInstance()->getNeedlePositionX();
    // The indexes follow the getter's argument order: lower maximum, lower minimum, upper minimum,
    // upper maximum, first in millimetres and then in steps.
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
  // The restart of the actuations is recognised by the lines of doForceProcessTrigger, which it
  // runs through. One call gives two lines, and only their beginning is compared.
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
  // The dual-layer worker adds nothing of its own here, so the line names the base class and the
  // assertion fails as it does for the bare worker.
  EXPECT_NE(vyxtest::assertionSourceOf([&] { worker->handleFadeAndBreak(); }), "");
  EXPECT_EQ(linesWith("SWC/Error/Default> "),
            (std::vector<std::string>{"SWC/Error/Default> CSwcSewingWorker::handleFadeAndBreak()  base class does nothing"}));
}

}  // namespace
}  // namespace swc_sewing_worker_test
