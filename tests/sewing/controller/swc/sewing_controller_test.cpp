// The central sewing controller over a mocked sewing processor, the real
// sewing worker and the recording parts of the rest of stitch execution, on
// virtual time: what it creates and in which order, its failure paths, the
// decisions it takes itself (orientation, needle-bar range, restricted range,
// publishing, stop releases) and what it forwards.
#include "sewing/controller/swc/sewing_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "axes/ffyi/ffy_messages.h"
#include "axes/npxi/npx_messages.h"
#include "sewing/controller/swc/sewing_controller_cb.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_msg_bus_client.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_stitch_snapshot.h"
#include "sewing/controller/swc/sewing_controller_fixture.h"
#include "sewing/execution/swc/control_input_cb.h"
#include "sewing/execution/swc/state_output_cb.h"
#include "sewing/execution/swc/swc_function_chain_controller.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "sewing/execution/swc/swc_fade_and_break_controller.h"
#include "sewing/execution/swc/swc_main_drive_composition.h"
#include "maindrive/umsi/start_msgs.h"
#include "sewing/execution/swc/swc_needle_position_x_observer.h"
#include "sewing/execution/swc/swc_axis_thread_tension.h"
#include "sewing/execution/swc/swc_axis_fixture.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "sewing/controller/swc/swc_events.h"
#include "serialization/seri/text_file.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"
#include "support/real_persistence.h"

namespace sewing_controller_test {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::Return;
using SWC::CSewingController;
using TSender = SWC::CSewingController::CSwcConditionItemStateChangedSender;

// The source name that assertionSourceOf returns when an assertion of the controller fails. Tests
// compare it with the caught name, so an assertion raised by another source does not pass for the
// expected one.
constexpr const char* kControllerSource = "swc/defaultconfig/csewingcontroller";

// Taking the value as a float fixes the type the variant is built from: a double passed by a
// caller is converted before CVariant sees it.
PARI::TParameterConstPtr floatParameter(std::int32_t id, float value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
PARI::TParameterConstPtr boolParameter(std::int32_t id, bool value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
// An empty vector still gives a non-null parameter, one that holds no limits. That is a different
// input from a null pointer, and the empty-range test below uses both.
PARI::TParameterConstPtr rangeParameter(std::vector<double> values) {
  return PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, new PARI::CVariant(values)));
}

// The null check has to come first: it short-circuits, so a null parameter is a plain mismatch and
// getId() is not called through it. The expectation then fails with a readable message instead of
// ending the run.
MATCHER_P(IdIs, id, "") { return !arg.isNull() && arg->getId() == id; }

class SewingController : public swctest::SewingControllerFixture {
 protected:
  // The worker the controller made.
  static SWC::CSwcSewingWorkerDualLayerCoords& workerOf(CSewingController& controller) {
    // The getter hands out the worker's general type, and the tests need the parts that the
    // dual-layer worker owns. The check is an EXPECT because a gtest ASSERT needs a function that
    // returns void. Callers must have made the controller first.
    auto* worker = dynamic_cast<SWC::CSwcSewingWorkerDualLayerCoords*>(controller.getItsCSwcSewingWorker());
    EXPECT_NE(worker, nullptr);
    return *worker;
  }
  // The securing chain's request when a stop is released.
  static constexpr const char* kStopPositionToChain =
      " /-/ CSwcFunctionChainSecuring::receiveEvSwcFunctionChainStopPositionReached()";
  // How many trace lines hold the text.
  std::size_t tracedCount(const std::string& text) {
    // Counts lines, not occurrences: a line that holds the text twice adds one. The count covers
    // what has been captured since the last clear, so a caller either clears lines_ first or
    // compares two counts taken before and after its step.
    std::size_t count = 0;
    for (const std::string& line : tracedLines()) {
      if (line.find(text) != std::string::npos) ++count;
    }
    return count;
  }
};

// --- construction ---

TEST_F(SewingController, ConstructionMakesTheElevenPartsInOrderAndBindsTheProcessor) {
  // Must stand before make(), because the controller registers itself with the processor while it
  // is being constructed.
  EXPECT_CALL(*processor_, setItsIUniversalSewingProcessorUserCB(_)).Times(1);
  // The start manager is one instance for the whole process and may already hold voters. Taking
  // the count before construction lets the test check the difference, one more voter, instead of
  // an absolute number.
  const std::size_t voters = UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount();
  CSewingController& controller = make();

  const std::vector<SWC::ASwcObject*> parts = controller.getParts();
  // An ASSERT, because the loop below indexes the expected list by the number of parts: with
  // twelve parts, expected[11] would be read past its end.
  ASSERT_EQ(parts.size(), 11U);
  const std::vector<const std::type_info*> expected{
      &typeid(SWC::CSwcCombinationStarter),  &typeid(SWC::CSwcSewingWorkerDualLayerCoords),
      &typeid(SWC::CSwcMainDriveComposition), &typeid(SWC::CSwcNeedlePositionXObserver),
      &typeid(SWC::CSwcLMSSensorCB),         &typeid(SWC::CStateOutputCB),
      &typeid(SWC::CControlInputCB),         &typeid(SWC::CSwcFunctionChainController),
      &typeid(SWC::CSwcOperations),          &typeid(SWC::CSwcMsgBusClient),
      &typeid(SWC::CSwcStitchSnapShot)};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Applied to a reference of a polymorphic class, typeid gives the dynamic type, so each part
    // is compared by its concrete class. Applied to the pointer itself it would give the same
    // pointer type for every part.
    const SWC::ASwcObject& part = *parts[i];
    EXPECT_EQ(typeid(part), *expected[i]) << "part " << i;
  }
  EXPECT_EQ(SWC::getUniversalSewingProcessor(), processor_.get());
  EXPECT_EQ(controller.getItsIUniversalSewingProcessor(), processor_.get());
  EXPECT_EQ(controller.getItsCStitchManager(), stitchManager_.get());
  EXPECT_TRUE(controller.isImmediatelyBeforeStartRegistered());
  EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), voters + 1)
      << "the main drive votes before each start";
  EXPECT_TRUE(SWC::CSwcLMSUpdater::hasInstance());
  // 333 is the queue's period before any stored configuration is read. The publishing tests
  // advance the virtual clock by the same amount to make the queue send, so a new default has to
  // be followed there too.
  EXPECT_EQ(controller.getItsCSwcMsgParameterChangedQueue()->getPeriod(), 333);
  EXPECT_EQ(controller.getItsCSwcConditionItemStateChangedSender()->getConditionItem(), 2);
  EXPECT_TRUE(traced(" * Strategy \"SewingWorkerDualLayerCoords\"  loaded by SWC::CSwcConfiguration"));
  EXPECT_TRUE(
      traced(" * Strategy \"MainDriveComposition\"          loaded by PreInitialization"));
}

TEST_F(SewingController, TheFlagsStartAsTheDataModelSays) {
  CSewingController& controller = make();
  EXPECT_TRUE(controller.isFirstSewingModeEntry());
  EXPECT_FALSE(controller.isKlvModeActive());
  EXPECT_FALSE(controller.isReleaseSnapShotAtStart());
  EXPECT_FALSE(controller.isNeedleBarRangeFitted());
  EXPECT_FALSE(controller.isCombinationMode());
  EXPECT_TRUE(controller.isStitchSnapShotEnabled());
  // -1 stands for no mark: it is the value after construction and the one resetMarkValue() goes
  // back to.
  EXPECT_EQ(controller.getMarkValue(), -1.0F);
  EXPECT_FALSE(controller.isCombinationModified());
  // Moves the value away from -1 first, since otherwise the reset could do nothing and the check
  // after it would still hold.
  controller.setMarkValue(2.5F);
  controller.resetMarkValue();
  EXPECT_EQ(controller.getMarkValue(), -1.0F);
}

TEST_F(SewingController, WithoutTheProcessorManagerConstructionTracesAndFailsAnAssertion) {
  USPI::IUniversalSewingProcessorMGR::destroyInstance();
  std::unique_ptr<CSewingController> made;
  std::string source;
  onSwc([&] {
    source = vyxtest::assertionSourceOf([&] {
      // The construction runs inside the catcher. The failing assertion leaves the constructor
      // before the result is assigned, which is why made is still null afterwards.
      made = std::make_unique<CSewingController>("SwcParameters", stitchManager_.get(),
                                                 manager_.get());
    });
  });
  EXPECT_EQ(source, kControllerSource);
  EXPECT_EQ(made, nullptr);
  EXPECT_TRUE(traced(
      "USPI::IUniversalSewingProcessorMGR* pREZMgr = "
      "USPI::IUniversalSewingProcessorMGR::getInstance();  failed..."));
  // Fills the process-wide slot again, which this test emptied in its first statement.
  USPI::IUniversalSewingProcessorMGR::setInstance(new swctest::CProcessorMGR(processor_.get()));
}

TEST_F(SewingController, AMissingStitchManagerOrManagerFailsAnAssertion) {
  // One argument is missing at a time: the first pass gives a null stitch manager with a real
  // manager, the second a real stitch manager with a null manager. Each assertion is therefore
  // caused by exactly one of them.
  for (const bool withStitchManager : {false, true}) {
    std::string source;
    onSwc([&] {
      source = vyxtest::assertionSourceOf([&] {
        CSewingController made("SwcParameters", withStitchManager ? stitchManager_.get() : nullptr,
                               withStitchManager ? nullptr : manager_.get());
      });
    });
    EXPECT_EQ(source, kControllerSource) << withStitchManager;
    // The first construction was abandoned halfway, so whatever it had already registered
    // process-wide is reset before the second one starts.
    swctest::resetProcessWideState();
  }
}

TEST_F(SewingController, DestructionLeavesNoUpdaterAndClearsTheUserCallback) {
  make();
  // Set after construction has finished, so that both expectations count the calls made while the
  // controller is destroyed.
  EXPECT_CALL(*processor_, doNothing()).Times(1);
  EXPECT_CALL(*processor_, clearItsIUniversalSewingProcessorUserCB(_)).Times(1);
  onSwc([&] { controller_.reset(); });
  EXPECT_FALSE(SWC::CSwcLMSUpdater::hasInstance());
}

// --- orientation ---

TEST_F(SewingController, TheOrientationToleranceIsStrictAroundZeroAndAFullTurn) {
  // The two angles count as their sum, which is straight when it lies within the tolerance of 0 or
  // of 360 degrees.
  struct SCase {
    float combination;
    float pattern;
    bool tilted;
  };
  // With a tolerance of 0.01: 359 + 0.99 = 359.99 is 0.01 short of a full turn and still straight,
  // 180 + 180 = 360 is straight, 0.02 + 0 is already tilted, and so is 360 + 360.5 = 720.5. The
  // float 0.01F is slightly smaller than the double 0.01 it is compared with, so the second row
  // sits just inside the limit.
  static constexpr std::array<SCase, 7> kCases{{{0.0F, 0.0F, false},
                                                {0.0F, 0.01F, false},
                                                {359.0F, 0.99F, false},
                                                {180.0F, 180.0F, false},
                                                {0.02F, 0.0F, true},
                                                {360.0F, 360.5F, true},
                                                {90.0F, 0.0F, true}}};
  CSewingController& controller = make();
  for (const SCase& c : kCases) {
    // Both angles are set for each row. If one were left out, the value of the previous row would
    // enter the sum.
    controlLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE,
                floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.combination));
    controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.pattern));
    EXPECT_EQ(controller.isOrientationAngleTilted(0.01), c.tilted)
        << c.combination << " + " << c.pattern;
  }
}

TEST_F(SewingController, AnAngleWithoutValueCountsAsZeroAndANonPositiveToleranceAsserts) {
  CSewingController& controller = make();
  // Only the pattern angle is given. The combination angle has no value and adds zero, so the sum
  // is 45 and the result is tilted rather than an error.
  controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE,
              floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 45.0F));
  EXPECT_TRUE(controller.isOrientationAngleTilted(0.01));
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { controller.isOrientationAngleTilted(0.0); }),
            kControllerSource);
}

// --- restricted range ---

TEST_F(SewingController, TwoLimitsSetTheRestrictedRangeSymmetricAroundZero) {
  CSewingController& controller = make();
  // Filled inside the mock's action and examined after the call has returned, so one captured
  // parameter serves all the checks on its value and limits.
  PARI::TParameterPtr sent;
  // A null scope and three true flags are part of the contract here. The other range tests accept
  // any arguments, so this is the place where a changed flag shows.
  EXPECT_CALL(*processor_, setParameter(_, nullptr, true, true, true))
      .WillOnce([&](const PARI::TParameterPtr& parameter, const USPI::CElementScope*, bool, bool,
                    bool) {
        sent = parameter;
        return true;
      });
  onSwc([&] { EXPECT_TRUE(controller.setRestrictedRangeX(-2.0, 3.0)); });
  ASSERT_FALSE(sent.isNull());
  EXPECT_EQ(sent->getId(), PARI::SEW_RESTRICTED_RANGE_X);
  EXPECT_EQ(sent->getValue(PARI::TEMP, true)->getFloat(), 0.0F);
  // The width counts, not the position: from -2 to 3 is 5 mm, half of it is 2.5, so the limits
  // become -2.5 and 2.5 around the value 0. The original centre of 0.5 is dropped.
  EXPECT_EQ(sent->getMin()->getFloat(), -2.5F);
  EXPECT_EQ(sent->getMax()->getFloat(), 2.5F);
  EXPECT_TRUE(traced(" neuer RANGE_X = 5mm"));
  EXPECT_TRUE(traced("SEW_RESTRICTED_RANGE_X = -2.5 / 0 / 2.5"));
}

TEST_F(SewingController, ARefusedRangeIsTracedAsAWarning) {
  CSewingController& controller = make();
  // The processor's answer is the controller's answer: when it refuses the parameter, the call
  // returns false and leaves a trace, with no assertion.
  ON_CALL(*processor_, setParameter(_, _, _, _, _)).WillByDefault(Return(false));
  onSwc([&] { EXPECT_FALSE(controller.setRestrictedRangeX(-1.0, 1.0)); });
  EXPECT_TRUE(traced("setControlLinkRange( SEW_RESTRICTED_RANGE_X )  FAILED  ControlLink returns false"));
}

TEST_F(SewingController, AnEmptyNeedleBarRangeReportsUnsuitableCoordinatesAndSetsNoRange) {
  CSewingController& controller = make();
  EXPECT_CALL(*processor_, setParameter(_, _, _, _, _)).Times(0);
  // A parameter without limits is reported as a condition that is not fulfilled, and the processor
  // is left untouched, which the Times(0) above checks.
  onSwc([&] { EXPECT_FALSE(controller.setRestrictedRangeX(rangeParameter({}))); });
  EXPECT_EQ(TSender::getLastSent(), TSender::eSentNotFulfilled);
  // A null parameter is also answered with false and also sets no range. What it sends is not
  // checked, because the sender's last state is already the one from the line before.
  onSwc([&] { EXPECT_FALSE(controller.setRestrictedRangeX(PARI::TParameterConstPtr())); });
}

TEST_F(SewingController, ARangeParameterSetsTheRangeOfItsWidth) {
  CSewingController& controller = make();
  PARI::TParameterPtr sent;
  EXPECT_CALL(*processor_, setParameter(_, _, _, _, _))
      .WillOnce([&](const PARI::TParameterPtr& parameter, const USPI::CElementScope*, bool, bool,
                    bool) {
        sent = parameter;
        return true;
      });
  // From -3 to 1 is 4 mm wide, which gives -2 to 2, the same centring as with two separate limits.
  onSwc([&] { EXPECT_TRUE(controller.setRestrictedRangeX(rangeParameter({-3.0, 1.0}))); });
  ASSERT_FALSE(sent.isNull());
  EXPECT_EQ(sent->getMin()->getFloat(), -2.0F);
  EXPECT_EQ(sent->getMax()->getFloat(), 2.0F);
}

TEST_F(SewingController, UpdatingTheRestrictedRangeFollowsTheScalingRestrictionAndTheFoot) {
  // The result and the range are two separate outcomes. The rows that answer false still set a
  // range, the plain needle-bar range of 3, since the mock requires one setParameter call for each
  // row. True takes all three together: the scaling restriction ignored, a foot of the accepted
  // family and the adjustment asked for.
  struct SCase {
    bool ignoreScaling;
    const char* foot;
    bool adjust;
    float overallWidth;
    bool result;
    float expectedMax;
  };
  // Needle-bar range -3 … 3; machine range -4.5 … 4.5 (no control link).
  static constexpr std::array<SCase, 5> kCases{{{false, "FAMILY_A", true, 1.0F, false, 3.0F},
                                                {true, "OTHER", true, 1.0F, false, 3.0F},
                                                {true, "FAMILY_A", false, 1.0F, false, 3.0F},
                                                {true, "FAMILY_A", true, 1.0F, true, 3.0F},
                                                {true, "FAMILY_A", true, 5.95F, true, 4.5F}}};
  CSewingController& controller = make();
  published(rangeParameter({-3.0, 3.0}));
  for (const SCase& c : kCases) {
    published(boolParameter(PARI::SEW_IGNORE_SCALING_RESTRICTION, c.ignoreScaling));
    published(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::VYX_PRESSER_FOOT_NAME, new PARI::CVariant(c.foot))));
    published(floatParameter(PARI::SEW_PATTERN_OVERALL_WIDTH, c.overallWidth));
    float max = 0.0F;
    // Set anew for each row and verified at the end of the loop body, so a missing call is
    // reported for the row that caused it. That verification removes expectations but keeps the
    // default actions set with ON_CALL.
    EXPECT_CALL(*processor_, setParameter(_, _, _, _, _))
        .WillOnce([&](const PARI::TParameterPtr& parameter, const USPI::CElementScope*, bool,
                      bool, bool) {
          max = parameter->getMax()->getFloat();
          return true;
        });
    onSwc([&] { EXPECT_EQ(controller.updateRestrictedRangeX(c.adjust), c.result); });
    EXPECT_EQ(max, c.expectedMax) << c.foot << " " << c.adjust << " " << c.overallWidth;
    ::testing::Mock::VerifyAndClearExpectations(processor_.get());
  }
}

// --- needle-bar range ---

TEST_F(SewingController, APositionIsCheckedAgainstThePublishedNeedleBarRange) {
  // The range has a small tolerance at its ends: with limits of -3 and 3, a position 0.000005
  // outside still counts as inside, while one 0.00002 outside does not.
  struct SCase {
    double position;
    bool inside;
  };
  static constexpr std::array<SCase, 5> kCases{{{0.0, true},
                                                {-3.000005, true},
                                                {3.0, true},
                                                {3.00002, false},
                                                {-4.0, false}}};
  CSewingController& controller = make();
  published(rangeParameter({-3.0, 3.0}));
  for (const SCase& c : kCases) {
    // The check takes a pointer to a modifiable double and the row is constant, so it gets a copy.
    double position = c.position;
    onSwc([&] { EXPECT_EQ(controller.checkNeedleBarRange(&position), c.inside) << c.position; });
    // Each check also sends the condition, in both directions: a position back inside must report
    // it as fulfilled again, or the earlier refusal would stand.
    EXPECT_EQ(TSender::getLastSent(),
              c.inside ? TSender::eSentFulfilled : TSender::eSentNotFulfilled);
  }
}

TEST_F(SewingController, WithoutAPublishedRangeNothingIsCheckedOrSent) {
  CSewingController& controller = make();
  double position = 0.0;
  // False has two meanings that only the sender tells apart: outside the range sends that the
  // condition is not fulfilled, while no known range sends nothing at all. The sender's last state
  // is static, so the next check relies on it being fresh when the test begins.
  onSwc([&] { EXPECT_FALSE(controller.checkNeedleBarRange(&position)); });
  EXPECT_EQ(TSender::getLastSent(), TSender::eNothingSent);
}

TEST_F(SewingController, OutsideTheRangeWhileRunningDefersTheConditionToTheNextStart) {
  CSewingController& controller = make();
  published(rangeParameter({-3.0, 3.0}));
  // Calls the drive's notification directly, which is enough for the controller to count the drive
  // as running. No shaft has to turn.
  onSwc([&] { controller.getItsCSwcMainDrive()->onMainDriveStarted(); });
  ASSERT_TRUE(controller.isMainDriveRunning());
  // 5 is outside -3 to 3. With the drive at rest this would send a condition that is not fulfilled
  // at once. While it runs, a flag is set instead and nothing is sent.
  double position = 5.0;
  onSwc([&] { EXPECT_FALSE(controller.checkNeedleBarRange(&position)); });
  EXPECT_EQ(TSender::getLastSent(), TSender::eNothingSent);
  EXPECT_TRUE(controller.isReleaseSnapShotAtStart());
  // The moment before the next start is where the deferred flag is taken up, and it is cleared
  // even though this call passes false.
  onSwc([&] { controller.notifyImmediatelyBeforeStart(false); });
  EXPECT_FALSE(controller.isReleaseSnapShotAtStart());
}

// --- publishing ---

TEST_F(SewingController, PublishingBeforeTheBusClientSubscribedQueuesWithItsTrace) {
  CSewingController& controller = make();
  // Publishing in the normal way only puts the parameter into the queue: the count is one and no
  // message has been seen until the queue's period has passed.
  onSwc([&] { controller.publishParameter(boolParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true)); });
  EXPECT_TRUE(traced(" MsgBus not subscribed ---> Messages will be queued "));
  EXPECT_EQ(controller.getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 1);
  EXPECT_TRUE(changed_->seen.entries().empty());
  // One full period of the queue on virtual time. A shorter step would leave the message waiting
  // and the list below empty.
  oxf::VirtualClock::advance(333);
  EXPECT_EQ(changed_->seen.entries(),
            std::vector<std::string>{std::to_string(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION) + "=1 "});
  // An empty parameter is a caller's mistake here and fails an assertion, whereas
  // publishParameterImmediately() further down skips one without complaint.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { controller.publishParameter({}); }),
            kControllerSource);
}

TEST_F(SewingController, TieUpStitchesAreSentAtOnceAsTheLongOne) {
  CSewingController& controller = make();
  onSwc([&] { EXPECT_TRUE(controller.publishTieUpStitches()); });
  // Seen without advancing the clock, which shows that this parameter does not wait in the queue.
  EXPECT_EQ(changed_->seen.entries(),
            std::vector<std::string>{std::to_string(PARI::SEW_TIE_UP_STITCHES) + "=1 "});
  const PARI::TParameterConstPtr last = PARI::getLastParameterChanged(PARI::SEW_TIE_UP_STITCHES);
  ASSERT_FALSE(last.isNull());
  // The recorded text cannot tell the types apart, because a true bool is also written as 1. The
  // type is therefore checked on the last message itself.
  EXPECT_TRUE(last->getValue(PARI::TEMP, true)->isLong());
  EXPECT_EQ(controller.getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 0);
}

TEST_F(SewingController, ImmediatePublishingAndRepublishingBypassTheQueue) {
  CSewingController& controller = make();
  onSwc([&] {
    controller.publishParameterImmediately(floatParameter(PARI::SEW_THREAD_TENSION, 4.5F));
    // The empty parameter is passed over: the trace counts one element, and the total of two
    // messages below is made up of this publishing and the republishing.
    controller.publishParameterImmediately({});
  });
  EXPECT_TRUE(traced("Parameters published with   1   elements"));
  onSwc([&] {
    // Republishing needs a value that was published before: the thread tension has one from the
    // step above, while the balance has none and is answered with false and no message.
    EXPECT_TRUE(controller.republishParameter(PARI::SEW_THREAD_TENSION));
    EXPECT_FALSE(controller.republishParameter(PARI::SEW_BALANCE_X));
  });
  EXPECT_EQ(changed_->seen.entries().size(), 2U);
  EXPECT_EQ(controller.getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 0);
}

TEST_F(SewingController, ChangeRequestsCarryTheBoolAndSkipAnEmptyParameter) {
  CSewingController& controller = make();
  onSwc([&] {
    controller.requestParameterChange(PARI::SEW_MULTI_PATTERN_MOVE, true);
    // Answers true although nothing is sent, so the return value does not prove that a request
    // went out. The recorded list below, with its single entry, does.
    EXPECT_TRUE(controller.requestParameterChange(PARI::TParameterConstPtr()));
  });
  EXPECT_EQ(requests_->seen.entries(),
            std::vector<std::string>{std::to_string(PARI::SEW_MULTI_PATTERN_MOVE) + "=1 "});
}

// --- element pointer index ---

class ElementPointerIndex : public swctest::SewingControllerFixture {
 protected:
  // The processor's answer is prepared before the controller is made. The three indexes differ
  // from one another, and 0 is the return value that goes with them.
  void SetUp() override {
    SewingControllerFixture::SetUp();
    ON_CALL(*processor_, getCurrentPosition(_, _, _))
        .WillByDefault([](std::int32_t& p, std::int32_t& s, std::int32_t& a) {
          p = 1;
          s = 2;
          a = 3;
          return 0;
        });
    make();
  }
  // Lets one queue period pass and reads the last index message. Besides returning the value it
  // therefore empties the queue, which a test can rely on for its next count. Without any message
  // it returns an empty vector.
  std::vector<std::int32_t> queuedIndex() {
    oxf::VirtualClock::advance(333);
    const PARI::TParameterConstPtr last =
        PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX);
    if (last.isNull()) return {};
    return last->getValue(PARI::TEMP, true)->getLongVector();
  }
  // Puts an index on the bus as the last published one, the value that
  // publishElementPointerIndexIfChanged() compares with.
  void publishedIndex(std::vector<std::int32_t> values) {
    published(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_ELEMENT_POINTER_INDEX, new PARI::CVariant(values))));
  }
};

TEST_F(ElementPointerIndex, TheCurrentIndexesArePublishedUnconditionally) {
  onSwc([&] { controller_->publishElementPointerIndex(); });
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 1);
}

TEST_F(ElementPointerIndex, NothingIsPublishedWhileTheIndexIsDisabled) {
  published(boolParameter(PARI::SEW_ELEMENT_POINTER_INDEX_ENABLE, false));
  // The disable flag stands above both ways of publishing, including the one that otherwise does
  // not compare anything.
  onSwc([&] {
    controller_->publishElementPointerIndex();
    controller_->publishElementPointerIndexIfChanged();
  });
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 0);
}

TEST_F(ElementPointerIndex, OnlyAChangedIndexIsPublishedWhenAsked) {
  std::vector<std::int32_t> current;
  onSwc([&] { controller_->publishElementPointerIndex(); });
  // Also sends what the line before queued. Without this the count checked next would still be one
  // from the first publishing, and there would be no last index to compare with.
  current = queuedIndex();
  ASSERT_EQ(current.size(), 3U);
  onSwc([&] { controller_->publishElementPointerIndexIfChanged(); });
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 0)
      << "the same three indexes";
  // Two entries where three are expected count as a change, even though both agree with the
  // current position.
  publishedIndex({current[0], current[1]});
  onSwc([&] { controller_->publishElementPointerIndexIfChanged(); });
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getQueuedCount(), 1)
      << "fewer than three entries published";
}

// --- main drive stop releases ---

// The releases reach the shaft control through the fade-and-break
// controller, which is brought into the state each case starts from.
TEST_F(SewingController, AStopRequestReleasesTheMainDriveByItsKind) {
  // The three states a release can start from: neither fading nor waiting, fading, and waiting for
  // the drive to stop.
  enum EFrom { eRegular, eFading, eWaiting };
  struct SCase {
    std::int32_t kind;
    bool fading;
    bool keepFading;
    EFrom from;
    std::vector<std::string> calls;
  };
  // Kinds 1, 2 and 3 release the preselected, top and bottom stop. Kind 0 cancels the fading,
  // twice when it starts from waiting, and activates it again at the end if the request has fading
  // set. Kind 7 cancels a fading but makes no shaft call from waiting. With keepFading the stop is
  // left alone: the shaft sees activateFading if the request asks for fading and otherwise
  // nothing.
  const std::vector<SCase> cases{
      {0, false, false, eWaiting, {"cancelFading", "cancelFading"}},
      {0, false, false, eFading, {"cancelFading"}},
      {0, true, false, eWaiting, {"cancelFading", "cancelFading", "activateFading"}},
      {1, false, false, eFading, {"stopPreselected(false)"}},
      {2, false, false, eFading, {"stopTop(false)"}},
      {2, true, false, eRegular, {"stopTop(false)"}},
      {3, false, false, eFading, {"stopBottom(false)"}},
      {7, false, false, eFading, {"cancelFading"}},
      {7, false, false, eWaiting, {}},
      {2, true, true, eRegular, {"activateFading"}},
      {2, false, true, eFading, {}},
  };
  CSewingController& controller = make();
  // Registering the drive is what creates its shaft control, as the forwarding test shows, so
  // without it there would be nothing for the releases to reach.
  onSwc([&] {
    controller.startBehavior();
    controller.doRegisterMainDriveForRegularSewing();
  });
  // A cast to a reference throws std::bad_cast if the drive is of another type, so a wrong drive
  // ends the test here and not in some later call.
  auto& drive = dynamic_cast<SWC::CSwcMainDriveComposition&>(*controller.getItsCSwcMainDrive());
  SWC::CSwcFadeAndBreakController& fadeAndBreak = *drive.getItsCSwcFadeAndBreakController();
  for (const SCase& c : cases) {
    onSwc([&] {
      // Takes the controller back to its regular state after the previous row. Fading is asked
      // about second, so that a fading still active after the wait was released is ended as well.
      if (fadeAndBreak.isInWaitingForStopped()) drive.doReleaseStopPositionReached();
      if (fadeAndBreak.isInFading()) drive.doReleaseCancelFading();
    });
    onSwc([&] {
      // Fading and waiting each need a step to get there. A row that starts from the regular state
      // takes neither branch, since the lines above have already restored it.
      if (c.from == eFading) drive.doReleaseStartFading();
      if (c.from == eWaiting) drive.doReleaseBreakAtBottom();
    });
    SWC::CSwcExecutionJournal::clear();
    // Cleared after the start state has been reached, because getting there makes shaft calls of
    // its own that do not belong to the release.
    shaft_->calls.clear();
    // The traces of earlier rows stay in the capture, so the securing chain's requests are counted
    // as a difference.
    const std::size_t released = tracedCount(kStopPositionToChain);
    const SWC::CSwcMainDriveStopRequest request{c.kind, c.fading};
    onSwc([&] { controller.releaseMainDriveStop(&request, c.keepFading); });
    EXPECT_EQ(shaft_->calls, c.calls) << c.kind << c.fading << c.keepFading << c.from;
    // The securing chain hears of each real release exactly once, even when the shaft gets no
    // call, as with kind 7 from waiting. When fading is kept the stop is not released, and the
    // chain must not be told.
    EXPECT_EQ(tracedCount(kStopPositionToChain) - released, c.keepFading ? 0U : 1U);
  }
  shaft_->calls.clear();
  // A null request is allowed and has no effect on the shaft.
  onSwc([&] { controller.releaseMainDriveStop(nullptr, false); });
  EXPECT_TRUE(shaft_->calls.empty());
}

// --- forwarding ---

TEST_F(SewingController, MainDriveRequestsAreForwardedOneToOne) {
  using TCalls = std::vector<std::string>;
  // The full sequence of giving up the drive: start is allowed again, the speed limit goes back to
  // the largest 32-bit integer, which means no restriction, the two callbacks are removed and the
  // control is released last.
  const TCalls unregistration{"enableStart", "setMaxSpeed(2147483647)", "unregisterStartedCB",
                              "unregisterStoppedCB", "releaseControl"};
  // Registering while already registered first goes through the whole unregistration, then creates
  // the control and adds the callbacks. The calls are a copy, so the shared list stays as it is
  // for the other rows.
  const auto reregistration = [&](const char* creation) {
    TCalls calls = unregistration;
    calls.insert(calls.end(), {creation, "registerStartedCB", "registerStoppedCB"});
    return calls;
  };
  struct SCase {
    bool (CSewingController::*operation)();
    TCalls calls;
  };
  // KLV and free-hand sewing share the same start and run conditions but differ in the control
  // they create, 2 against 0. Revoking the threadless conditions sets those of regular sewing
  // again. A row with an empty list still has to answer true.
  const std::vector<SCase> cases{
      {&CSewingController::doSetConditionsForKLVMode,
       {"setStartCondition(SWC_KLVMode)", "setRunCondition(SWC_KLVMode)"}},
      {&CSewingController::doSetConditionsForFreeHandSewingMode,
       {"setStartCondition(SWC_KLVMode)", "setRunCondition(SWC_KLVMode)"}},
      {&CSewingController::doSetConditionsForServiceBalanceAdjustmentMode,
       {"setStartCondition(SWC_ServiceBalanceAdjustmentMode)",
        "setRunCondition(SWC_ServiceBalanceAdjustmentMode)"}},
      {&CSewingController::doSetConditionsForSewingMode,
       {"setStartCondition(SWC_SewingMode)", "setRunCondition(SWC_SewingMode)"}},
      {&CSewingController::doSetConditionsForThreadlessStitchingMode,
       {"setStartCondition(SWC_PunchingMode)", "setRunCondition(SWC_PunchingMode)"}},
      {&CSewingController::doRevokeConditionsForThreadlessSitchingMode,
       {"setStartCondition(SWC_SewingMode)", "setRunCondition(SWC_SewingMode)"}},
      {&CSewingController::doDisableStart, {"disableStart"}},
      {&CSewingController::doRevokeSpeedRestriction, {"setMaxSpeed(2147483647)"}},
      {&CSewingController::doRevokeConditions, {}},
      {&CSewingController::doFadeAndBreak, {}},
      {&CSewingController::doReleaseNeedleToggle, {"startKickback"}},
      {&CSewingController::doRegisterMainDriveForKLV, reregistration("createControl(2)")},
      {&CSewingController::doRegisterMainDriveForKLVFreeHandSewing, reregistration("createControl(0)")},
      {&CSewingController::doRegisterMainDriveForRegularSewing, reregistration("createControl(0)")},
      {&CSewingController::doUnregisterMainDrive, unregistration},
  };
  CSewingController& controller = make();
  // The rows need a started controller with a registered drive: the registration rows expect to
  // see an unregistration first, which happens only if there is something to give up.
  onSwc([&] {
    controller.startBehavior();
    controller.doRegisterMainDriveForRegularSewing();
  });
  // The rows share one controller and run in the order of the table. The unregistration is last
  // because the rows before it work on a registered drive.
  for (std::size_t i = 0; i < cases.size(); ++i) {
    shaft_->calls.clear();
    bool answer = false;
    onSwc([&] { answer = (controller.*cases[i].operation)(); });
    EXPECT_TRUE(answer) << "case " << i;
    EXPECT_EQ(shaft_->calls, cases[i].calls) << "case " << i;
  }
  // The last row gave the drive up, so it is registered again before the remaining requests.
  onSwc([&] { controller.doRegisterMainDriveForRegularSewing(); });
  shaft_->calls.clear();
  const std::size_t voters = UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount();
  onSwc([&] {
    // Passes a value without touching the shaft: the only call recorded below is the speed limit
    // that follows.
    controller.doConfirmReadyForStart(3);
    controller.doSetSpeedRestriction(250);
    controller.unregisterImmediatelyBeforeStart();
  });
  EXPECT_EQ(shaft_->calls, std::vector<std::string>{"setMaxSpeed(250)"});
  EXPECT_EQ(UMSI::CImmediatelyBeforeStartManager::instance().getVoterCount(), voters - 1);
  EXPECT_FALSE(controller.isImmediatelyBeforeStartRegistered());
}

// Each request as the part of the worker that does the work sees it.
TEST_F(SewingController, SewingWorkerRequestsAreForwardedOneToOne) {
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  SWC::CSwcCoordDistributor& distributor = *workerOf(controller).getItsCSwcCoordDistributor();
  SWC::CSwcClockGenerator& clock = *workerOf(controller).getItsCSwcClockGenerator();
  struct SCase {
    const char* what;
    std::function<bool()> request;
    std::function<bool()> done;
  };
  // The order of the rows matters, because each undoing request needs the state left by the one
  // before: axes are deactivated and then activated, silent mode is entered and then left. The
  // pair also leaves the axes free to move, a flag that is static and outlives the controller.
  const SCase cases[] = {
      {"doDeactivateSewingWorkerAxis", [&] { return controller.doDeactivateSewingWorkerAxis(); },
       [] { return !SWC::CSwcLogicalAxis::getAxesMayMove(); }},
      {"doActivateSewingWorkerAxis", [&] { return controller.doActivateSewingWorkerAxis(); },
       [] { return SWC::CSwcLogicalAxis::getAxesMayMove(); }},
      {"doEnterSilentMode", [&] { return controller.doEnterSilentMode(); },
       [&] { return distributor.isInSilent() && clock.isInSilent(); }},
      {"doExitSilentMode", [&] { return controller.doExitSilentMode(); },
       [&] { return !distributor.isInSilent() && !clock.isInSilent(); }},
      {"setMyWaitForLMS", [&] { return controller.setMyWaitForLMS(true); },
       [&] { return clock.getMyWaitForLMS(); }},
      {"doSetSewingWorkerAxisEnabled", [&] { return controller.doSetSewingWorkerAxisEnabled(true); },
       [] { return SWC::CSwcAxisServer::getInstance()->getDefaultAxis()->isKLVSendingBlocked(); }},
      {"doUpdateCurrentStitch immediately", [&] { return controller.doUpdateCurrentStitch(12, true); },
       [] { return SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount() == 1; }},
      {"doUpdateCurrentStitch", [&] { return controller.doUpdateCurrentStitch(12, false); },
       [] { return SWC::evSwcUpdateCurrentStitch::getUsedCount() == 1; }},
      {"doForceProcessTrigger", [&] { return controller.doForceProcessTrigger(); },
       [&] { return tracedCount("Time: SWC::CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()") == 2; }},
  };
  for (const SCase& c : cases) {
    // The last row counts trace lines and expects the two that a single call writes, so lines from
    // earlier rows have to go first.
    lines_->clear();
    bool answered = false;
    bool done = false;
    // The request and its check share one step on the controller's thread. The update rows count
    // events in use, and these are still waiting at that point. In a later step the thread could
    // already have handled them.
    onSwc([&] {
      answered = c.request();
      done = c.done();
    });
    EXPECT_TRUE(answered) << c.what;
    EXPECT_TRUE(done) << c.what;
  }
}

// The requests that reach the stitch supply through the worker's
// distributor, in their order.
TEST_F(SewingController, SupplyRequestsGoThroughTheWorkersDistributor) {
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  const PARI::TParameterConstPtr tieUp = boolParameter(PARI::SEW_TIE_UP_STITCHES, true);
  {
    // The order does more than document the calls: setSupplierMark(false) is expected twice, and
    // the sequence lets the second one count only after the mark was true and the tie-up parameter
    // was applied.
    InSequence order;
    EXPECT_CALL(*processor_, stopTieUpStitches(_, _)).WillOnce(Return(true));
    EXPECT_CALL(*processor_, setSupplierMark(false));
    EXPECT_CALL(*processor_, setSupplierMark(true));
    EXPECT_CALL(*processor_, getSupplierState()).WillOnce(Return(true));
    EXPECT_CALL(*processor_, applyTieUpStitchParameter(IdIs(PARI::SEW_TIE_UP_STITCHES)));
    EXPECT_CALL(*processor_, setSupplierMark(false));
    EXPECT_CALL(*processor_, releaseDedicatedTieUpStitches(2, _));
  }
  onSwc([&] {
    // The true results here and for queryProcessorState() are the mock's own answers passed
    // through, so a controller that drops the supply's answer would fail.
    EXPECT_TRUE(controller.doMoveToProcessorPosition()) << "the supply's answer";
    EXPECT_TRUE(controller.doSetSewingWorkerProcessorFlag(true));
    EXPECT_TRUE(controller.queryProcessorState()) << "the supply's answer";
    EXPECT_TRUE(controller.doPassToProcessor(tieUp));
    EXPECT_TRUE(controller.doUpdateTieUpStitches());
    EXPECT_TRUE(controller.doSetTieUpStitches(2));
  });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());
  // Finishing the tie-up stitches asks their owner to end them.
  EXPECT_EQ(requests_->seen.take(), std::vector<std::string>{std::to_string(PARI::VYX_TIE_UP_STITCHES) + "=0 "});
}

// The needle-bar clutch as its actuator sees it: the stitch supply's
// back-stepping declutches when the clutch takes part, leaving sewing saves
// and releases the clutch, selecting a mode restores it, and regular sewing
// brings back the declutching the sewer chose.
TEST_F(SewingController, TheNeedleBarClutchFollowsTheSupplyAndTheModes) {
  // The last clutch state is kept process-wide. It is forgotten before the controller is made so
  // that a state left by another test cannot influence the clutch axis, and again at the end for
  // those that follow.
  MSGI::TLastMessage<NBCI::CMsgNBCStateChanged>::forget();
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  vyxtest::CRunner& axes = thread("AXES", 12);
  vyxtest::CStringLog log;
  // Both recorders write to one log, so the order between the two kinds of messages is checked and
  // not just the order within each.
  auto clutch = makeOn<swcaxistest::CClutchRecorder>(axes, &log);
  auto declutch = makeOn<swcaxistest::CDeclutchRecorder>(axes, &log);
  ON_CALL(*processor_, isNeedleBarClutchInvolved()).WillByDefault(Return(true));
  const auto step = [&](const std::function<void()>& request) {
    onSwc(request);
    // The recorders live on the axes' thread. An empty task there gives the messages sent by the
    // request their turn before the log is read.
    axes.run([] {});
    return log.take();
  };
  // Back-stepping enables declutching because the processor reports the clutch as involved, which
  // the default action above sets up.
  EXPECT_EQ(step([&] { controller.doNotifySewingWorker(SWC::CSewingControllerCB::kNotifyBackStepping); }),
            std::vector<std::string>{"CMsgNBCEnableDeclutch true"});
  bool hasToBeEnabled = false;
  // Saves and then releases: the clutch is set to 0 and declutching is switched off, while the
  // axis remembers that it was on. That flag is read in the same step, on the thread that owns the
  // axes.
  EXPECT_EQ(step([&] {
              controller.doUpdateNeedleBarClutch();
              hasToBeEnabled = SWC::CSwcAxisServer::getInstance()->getNeedleBarClutch()
                                   ->getMyNeedleBarClutchHasToBeEnabled();
            }),
            (std::vector<std::string>{"CMsgNBCSetNeedleBarClutch 0", "CMsgNBCEnableDeclutch false"}));
  EXPECT_TRUE(hasToBeEnabled) << "the declutching is kept for the restore";
  // The reset works in the opposite order: declutching is enabled from the remembered flag first,
  // then the clutch is set.
  EXPECT_EQ(step([&] { controller.doResetNeedleBarClutch(); }),
            (std::vector<std::string>{"CMsgNBCEnableDeclutch true", "CMsgNBCSetNeedleBarClutch 0"}));
  EXPECT_EQ(step([&] { controller.doNotifySewingWorker(SWC::CSewingControllerCB::kNotifyRegularSewing); }),
            std::vector<std::string>{"CMsgNBCEnableDeclutch false"});
  EXPECT_TRUE(step([&] { controller.doNotifySewingWorker(4); }).empty()) << "no other notice moves it";
  clutch.reset();
  declutch.reset();
  MSGI::TLastMessage<NBCI::CMsgNBCStateChanged>::forget();
}

TEST_F(SewingController, StoppingAndResettingTheWorkerUpdatesTheStitchToNone) {
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  EXPECT_CALL(*processor_, setSupplierMark(false)).Times(1);
  std::int32_t pending = 0;
  onSwc([&] {
    EXPECT_TRUE(controller.stopSewingWorkerAndReset());
    // Read within the same step as the request, because the event is handled by this very thread
    // once the step has ended and would then no longer be in use.
    pending = SWC::evSwcUpdateCurrentStitch::getUsedCount();
  });
  EXPECT_EQ(pending, 1) << "the update to no stitch is on its way";
}

// --- sewing modes ---

TEST_F(SewingController, EnteringSewingRegistersTheObserversAndPreparesTheWorker) {
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  {
    // The observers are added before the reset, so they are already in place when the processor
    // starts over. The securing data is reset last.
    InSequence order;
    EXPECT_CALL(*processor_, addControlInputObserver(controller.getItsCControlInputCB()));
    EXPECT_CALL(*processor_, addStateOutputObserver(controller.getItsCStateOutputCB()));
    EXPECT_CALL(*processor_, resetWithMode(false));
    EXPECT_CALL(*processor_, resetSecuringStitchData());
  }
  // The worker's preparation picks the axis that answers for feed Y.
  std::string feedY;
  onSwc([&] {
    EXPECT_TRUE(controller.enterSewingMode());
    // The name is copied out on the controller's thread, where the axes live, and compared later
    // on the test's thread.
    feedY = SWC::CSwcAxisServer::getInstance()->getFabricFeedY()->getName();
  });
  EXPECT_FALSE(controller.isFirstSewingModeEntry());
  EXPECT_EQ(feedY, "CSwcAxisFabricFeedY");
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  // The second entry, now for KLV, must not reset the processor again. It compiles the securing
  // data instead of resetting it.
  EXPECT_CALL(*processor_, resetWithMode(_)).Times(0);
  EXPECT_CALL(*processor_, compileSecuringStitchData()).Times(1);
  onSwc([&] {
    EXPECT_TRUE(controller.enterKlvSewingMode());
    feedY = SWC::CSwcAxisServer::getInstance()->getFabricFeedY()->getName();
  });
  EXPECT_TRUE(controller.isKlvModeActive());
  // The same getter now answers with another axis: entering a mode exchanges what stands behind
  // feed Y, so a pointer taken before a mode entry must not be kept across it.
  EXPECT_EQ(feedY, "CSwcAxisKLV");
  // The same two objects that were added on entry must be removed, otherwise the processor would
  // keep observers of a mode that has ended.
  EXPECT_CALL(*processor_, removeControlInputObserver(controller.getItsCControlInputCB()));
  EXPECT_CALL(*processor_, removeStateOutputObserver(controller.getItsCStateOutputCB()));
  onSwc([&] { EXPECT_TRUE(controller.exitSewingMode()); });
}

TEST_F(SewingController, EnteringKlvSewingInCombinationModeLeavesIt) {
  CSewingController& controller = make();
  onSwc([&] {
    controller.startBehavior();
    controller.enterCombinationMode();
  });
  ASSERT_TRUE(controller.isCombinationMode());
  // Lets any other control-link value through. It has to be set first, since gMock tries the
  // newest matching expectation before older ones, and the specific one below would otherwise
  // never be reached.
  EXPECT_CALL(*processor_, setControlLinkValue(_, _, _, _, _, _)).Times(::testing::AnyNumber());
  EXPECT_CALL(*processor_,
              setControlLinkValue(IdIs(PARI::SEW_MODE_IS_COMBINATION), nullptr, true, true, false, 2))
      .WillOnce(Return(true));
  onSwc([&] { controller.enterKlvFreeHandSewingMode(); });
  // The mode found on entry is kept although the controller has just left it. The two together
  // show both halves: true remembered, and false requested on the bus.
  EXPECT_TRUE(controller.getCombinationModeAtModeEntry());
  EXPECT_EQ(requests_->seen.entries(),
            std::vector<std::string>{std::to_string(PARI::SEW_MODE_IS_COMBINATION) + "=0 "});
}

TEST_F(SewingController, ARefusedCombinationModeIsTracedAndNotRequested) {
  CSewingController& controller = make();
  onSwc([&] {
    controller.startBehavior();
    controller.enterCombinationMode();
  });
  // The control link now refuses every value. The refusal is traced and no change is requested, so
  // the bus does not announce a mode that the processor did not accept.
  ON_CALL(*processor_, setControlLinkValue(_, _, _, _, _, _)).WillByDefault(Return(false));
  onSwc([&] { controller.enterKlvSewingMode(); });
  EXPECT_TRUE(traced(
      "setControlLinkValue( SEW_MODE_IS_COMBINATION ) in CSewingController::forceCombinationMode()"
      "  FAILED  --> Parameter NOT supported by ControlLink"));
  EXPECT_TRUE(requests_->seen.entries().empty());
}

// --- clean-up ---

TEST_F(SewingController, CleanUpRevokesTheMainDrivesRestrictionsAndConditions) {
  CSewingController& controller = make();
  // Sets up exactly what the clean-up has to undo: a speed limit of 300 and a disabled start. Both
  // are recorded, so the calls are cleared before the clean-up runs.
  onSwc([&] {
    controller.startBehavior();
    controller.doRegisterMainDriveForRegularSewing();
    controller.doSetSpeedRestriction(300);
    controller.doDisableStart();
  });
  shaft_->calls.clear();
  onSwc([&] { controller.cleanUpBeforeTerminate(); });
  // The start is enabled first and the limit lifted second. The registration itself stays: neither
  // the callbacks nor the control are given up here.
  EXPECT_EQ(shaft_->calls, (std::vector<std::string>{"enableStart", "setMaxSpeed(2147483647)"}));
  bool ok = true;
  onSwc([&] { EXPECT_FALSE(controller.activateVFSegmentChange(true)); });
  (void)ok;
}

// --- configuration values ---

TEST_F(SewingController, ConfigurationValuesAreHandedOutScaled) {
  CSewingController& controller = make();
  std::int32_t size = 0;
  std::int32_t delay = 0;
  // The values come back through the pointers, and both variables start at 0, so a call that
  // answers true without writing its value would be noticed.
  EXPECT_TRUE(controller.getDragAndDropRegularSize(&size));
  EXPECT_TRUE(controller.getElongationProcessDelayTimeInMs(&delay));
  EXPECT_EQ(size, 10000);
  EXPECT_EQ(delay, 300);
}

TEST_F(SewingController, TheUnsupportedThreadCutterOverrideTracesAndAsserts) {
  CSewingController& controller = make();
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { controller.overrideSecuringStitchesForImmediatelyBeforeThreadCutter(); }),
            kControllerSource);
  EXPECT_TRUE(traced(
      "CSewingController::overrideSecuringStitchesForImmediatelyBeforeThreadCutter()  no handler "
      "available"));
}

// --- decisions: tolerances, sideway motion, thread tension, securing ---

// The needle-position and fabric-feed actuators: a move receiver makes
// them reachable.
class CNeedleMoves final : public NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver {
 public:
  // Empty on purpose: a registered receiver is what matters to the axis, not what happens to the
  // moves.
  void onMessage(NPXI::CMsgNPXMoveToPositionMm&) override {}
};
class CFeedMoves final : public FFYI::CMsgFFYSetWorkFeedMm::CMsgFFYSetWorkFeedMmReceiver {
 public:
  void onMessage(FFYI::CMsgFFYSetWorkFeedMm&) override {}
};

TEST_F(SewingController, TheRestrictedRangeTolerancesAddTheAxisStepSize) {
  // The last states of both actuators are kept process-wide. With one left over, the first half of
  // the test would not see the default ranges.
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
  CSewingController& controller = make();
  // The worker's axes are read on the controller's thread.
  const auto tolerances = [&] {
    std::array<double, 2> both{};
    onSwc([&] {
      both = {controller.getRestrictedRangeXTolerance(), controller.getRestrictedRangeYTolerance()};
    });
    return both;
  };
  // Unreachable: the axes' default ranges, 9 mm over 50 steps and 10 mm
  // over 200 steps.
  EXPECT_NEAR(tolerances()[0], 0.18, 1e-6);
  EXPECT_NEAR(tolerances()[1], 0.05, 1e-6);

  // Reachable: the ranges of their last states; an empty step range counts
  // as steps of 0.1.
  vyxtest::CRunner& axes = thread("AXES", 12);
  auto needle = makeOn<CNeedleMoves>(axes);
  auto feed = makeOn<CFeedMoves>(axes);
  axes.run([] {
    auto* needleState = new NPXI::CMsgNPXStateChanged();
    // Both millimetre limits are 5, yet the expected step is 0.2, which is 5 + 5 = 10 mm over 50
    // steps: the lower limit counts as a distance to the other side.
    needleState->MinSteps = 0;
    needleState->MaxSteps = 50;
    needleState->MinMm = 5.0F;
    needleState->MaxMm = 5.0F;
    MSGI::IMsgSender(&NPXI::CMsgNPXStateChanged::channel()).send(needleState);
    auto* feedState = new FFYI::CMsgFFYWorkFeedStateChanged();
    // No steps at all would mean a division by zero. The fallback of 0.1 applies instead, whatever
    // the millimetre range says.
    feedState->WorkFeedMaxSteps = 0;
    feedState->WorkFeedMinMm = 5.0F;
    feedState->WorkFeedMaxMm = 5.0F;
    MSGI::IMsgSender(&FFYI::CMsgFFYWorkFeedStateChanged::channel()).send(feedState);
  });
  EXPECT_NEAR(tolerances()[0], 0.2, 1e-6);
  EXPECT_NEAR(tolerances()[1], 0.1, 1e-6);
  // The receivers go before the states are forgotten, so that the actuators are unreachable and
  // without a state again, as at the start.
  needle.reset();
  feed.reset();
  MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
  MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
}

// The worker takes the decision and ignores it (its answer is false); what
// the decision publishes shows.
TEST_F(SewingController, SidewayMotionIsDecidedFromTheAngleTheStateOutputAndTheBalance) {
  struct SCase {
    bool combinationMotion;
    float angle;
    bool stateOutput;
    float balance;
    bool value;
    const char* publishedValue;  // "" when nothing is published
  };
  // Sideway motion found in the combination or in the state output publishes nothing. Otherwise
  // the angle decides: 45 degrees gives 1 and 0 degrees gives 0. The last three rows show that
  // neither the value passed in nor a balance of 1.5 turns that 0 into a 1.
  static constexpr std::array<SCase, 6> kCases{{{true, 45.0F, false, 0.0F, false, ""},
                                                {false, 45.0F, false, 0.0F, false, "1 "},
                                                {false, 0.0F, true, 0.0F, false, ""},
                                                {false, 0.0F, false, 0.0F, true, "0 "},
                                                {false, 0.0F, false, 0.0F, false, "0 "},
                                                {false, 0.0F, false, 1.5F, false, "0 "}}};
  CSewingController& controller = make();
  for (const SCase& c : kCases) {
    ON_CALL(*processor_, combinationHasSidewaysMotion()).WillByDefault(Return(c.combinationMotion));
    controlLink(PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.angle));
    controlLink(PARI::SEW_BALANCE_X, floatParameter(PARI::SEW_BALANCE_X, c.balance));
    ON_CALL(*processor_, getStateOutputParameter(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, -1, -1, -1))
        .WillByDefault(Return(PARI::TParameterPtr(new PARI::CParameter(
            PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(c.stateOutput)))));
    onSwc([&] { EXPECT_FALSE(controller.publishPatternHasSidewayMotion(c.value)); });
    // The decision goes through the queue, so one period has to pass before its message can be
    // seen.
    oxf::VirtualClock::advance(333);
    // Takes the entries out of the recorder, which leaves it empty for the next row.
    const std::vector<std::string> seen = changed_->seen.take();
    const std::string expected = c.publishedValue;
    EXPECT_EQ(seen, expected.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{std::to_string(
                                           PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION) + "=" + expected});
  }
}

TEST_F(SewingController, TheThreadTensionShowsTheStrategyValueWhenTheSewerKeptTheDefault) {
  CSewingController& controller = make();
  // Without a tension on the control link there is nothing to publish, and the answer is false.
  onSwc([&] { EXPECT_FALSE(controller.publishThreadTension()); }) ;
  // The test keeps its pointer to this parameter and changes the TEMP value further down. The
  // control link holds the same object, so the controller sees the change without the link being
  // set again.
  const PARI::TParameterPtr tension(new PARI::CParameter(
      PARI::SEW_THREAD_TENSION, new PARI::CVariant(4.0F), new PARI::CVariant(0.0F),
      new PARI::CVariant(9.0F)));
  // 4.004 against a default of 4 is close enough to count as the default: the sewer has not really
  // chosen another tension.
  tension->setTemp(new PARI::CVariant(4.004F));
  controlLink(PARI::SEW_THREAD_TENSION, tension);
  // The thread-tension axis worked out 3.25 as the last stitch's tension.
  onSwc([&] {
    auto* axis = static_cast<SWC::CSwcAxisThreadTension*>(
        controller.getItsCSwcSewingWorker()->getThreadTensionAxis());
    axis->setMyThreadTensionValue(3.25F);
    float value = 0.0F;
    EXPECT_TRUE(axis->getVyxThreadTension(value));
  });

  // Without the strategy shown the tension goes out as it is.
  EXPECT_CALL(*processor_, resetParameterLayer(_, _)).Times(0);
  onSwc([&] { EXPECT_TRUE(controller.publishThreadTension()); });
  oxf::VirtualClock::advance(333);
  EXPECT_EQ(changed_->seen.take(),
            std::vector<std::string>{std::to_string(PARI::SEW_THREAD_TENSION) + "=4.004000e+000 "});
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  // Shown: a TEMP value at the default goes from the processor and the
  // strategy value becomes the default.
  published(boolParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, true));
  // Only the TEMP layer of this one parameter is removed on the processor, and only because its
  // value matches the default.
  EXPECT_CALL(*processor_, resetParameterLayer(PARI::TEMP, PARI::SEW_THREAD_TENSION)).Times(1);
  PARI::TParameterConstPtr sent;
  onSwc([&] { EXPECT_TRUE(controller.publishThreadTension()); });
  oxf::VirtualClock::advance(333);
  sent = PARI::getLastParameterChanged(PARI::SEW_THREAD_TENSION);
  ASSERT_FALSE(sent.isNull());
  // The default of 4 is replaced by the axis's 3.25 in the published copy alone. The last check of
  // this test finds 4 again, so the parameter on the control link was not altered.
  EXPECT_EQ(sent->getValue(PARI::DEFAULT, false)->getFloat(), 3.25F);
  EXPECT_EQ(sent->getValue(PARI::TEMP, false)->getFloat(), 4.004F) << "the copy keeps its TEMP";
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  // A TEMP value away from the default stays and nothing is replaced.
  tension->setTemp(new PARI::CVariant(6.0F));
  // 6 is a real choice by the sewer: removing the TEMP value here would throw that choice away.
  EXPECT_CALL(*processor_, resetParameterLayer(_, _)).Times(0);
  onSwc([&] { EXPECT_TRUE(controller.publishThreadTension()); });
  oxf::VirtualClock::advance(333);
  sent = PARI::getLastParameterChanged(PARI::SEW_THREAD_TENSION);
  EXPECT_EQ(sent->getValue(PARI::DEFAULT, false)->getFloat(), 4.0F);
}

// A request starts the securing stitches: the worker keeps the flag that
// ends them and publishes it when they are done; asked again on demand
// while they run, the flag goes out at once.
TEST_F(SewingController, ASecuringRequestActivatesTheStitchesOrEndsThemOnDemand) {
  CSewingController& controller = make();
  onSwc([&] { controller.startBehavior(); });
  // The parameter is built from a long and not from a bool, with 1 as the mode on demand.
  const PARI::TParameterConstPtr onDemand(new PARI::CParameter(
      PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, new PARI::CVariant(std::int32_t{1})));
  const std::string active = std::to_string(PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE);
  onSwc([&] { EXPECT_TRUE(controller.changeSecuringStitchMode(onDemand, true)); });
  oxf::VirtualClock::advance(333);
  EXPECT_EQ(changed_->seen.take(), std::vector<std::string>{active + "=1 "});

  // The end is not announced when the stitches are requested. The worker holds the flag back and
  // it goes out with this update.
  onSwc([&] { EXPECT_TRUE(controller.doUpdateTieUpStitches()); });
  oxf::VirtualClock::advance(333);
  EXPECT_EQ(changed_->seen.take(), std::vector<std::string>{active + "=0 "})
      << "the worker's flag, when the stitches are done";

  // Puts the active flag on the bus as the last published value. This is how the controller knows
  // that the stitches are running when it is asked again.
  published(boolParameter(PARI::VYX_INSERT_SECURING_STITCHES_IS_ACTIVE, true));
  // A second request must not insert stitches on top of those that are running. It only ends them.
  EXPECT_CALL(*processor_, insertTieUpStitches(_, _, _)).Times(0);
  onSwc([&] { EXPECT_TRUE(controller.changeSecuringStitchMode(onDemand, true)); });
  oxf::VirtualClock::advance(333);
  EXPECT_EQ(changed_->seen.take(), std::vector<std::string>{active + "=0 "});

  // An empty parameter is refused with false, and no flag is published that could change the state
  // shown.
  onSwc([&] { EXPECT_FALSE(controller.changeSecuringStitchMode(PARI::TParameterConstPtr(), true)); });
  oxf::VirtualClock::advance(333);
  EXPECT_TRUE(changed_->seen.take().empty());
}

// --- combination and the main drive's notifications ---

TEST_F(SewingController, InitialisingACombinationRestartsTheWorkerUnlessTheDriveRuns) {
  CSewingController& controller = make();
  // The stitch index is handed on as it is, -1 included. The true allows the processor to start
  // its history over, since no change is pending.
  EXPECT_CALL(*processor_, restartRegularSewing(-1, true)).Times(1);
  onSwc([&] { EXPECT_TRUE(controller.initCombination(-1)); });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());
  // The worker's timed steps, inside the controller's timed initialisation.
  EXPECT_EQ(tracedCount("Time: .SWC::CSwcSewingWorkerDualLayerCoords::handleRestartSegment()"), 2U);
  EXPECT_EQ(tracedCount("Time: .SWC::CSwcSewingWorkerDualLayerCoords::doForceProcessTrigger()"), 2U)
      << "the actuations restart";

  published(boolParameter(PARI::SEW_GENERATE_EXP_DEDICATED, true));
  // The export goes through the stitch manager, which needs to know the controller. Together with
  // the published flag this makes initCombination() export the sewn stitches as well.
  stitchManager_->setItsISewingController(&controller);
  EXPECT_CALL(*processor_, exportSewnStitches(true)).Times(1);
  onSwc([&] { EXPECT_TRUE(controller.initCombination(2)); });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  // While the drive runs, initCombination() still answers true but neither exports nor restarts
  // anything. A caller cannot tell this from the result.
  onSwc([&] { controller.getItsCSwcMainDrive()->onMainDriveStarted(); });
  // The worker's traces from the two earlier initialisations have to go, because the check below
  // expects none at all.
  lines_->clear();
  EXPECT_CALL(*processor_, exportSewnStitches(_)).Times(0);
  EXPECT_CALL(*processor_, restartRegularSewing(_, _)).Times(0);
  onSwc([&] { EXPECT_TRUE(controller.initCombination(3)); });
  EXPECT_EQ(tracedCount("SWC::CSwcSewingWorkerDualLayerCoords::"), 0U);
}

TEST_F(SewingController, TheWorkersSegmentRestartRestartsTheProcessorAtTheStitchWithoutAPendingChange) {
  CSewingController& controller = make();
  // The precondition of the case, hence an ASSERT: with a change pending the second argument below
  // would be false.
  ASSERT_FALSE(controller.getPendingChangeFlag());
  EXPECT_CALL(*processor_, restartRegularSewing(5, true)).Times(1);
  onSwc([&] { controller.restartSegment(5); });
}

TEST_F(SewingController, APendingChangeKeepsTheProcessorsHistoryOnARestartUntilTheNextStart) {
  CSewingController& controller = make();
  // Moving the foot marks a change as pending by itself, without a call to setPendingChangeFlag().
  onSwc([&] { controller.setPresserFootAtNominalPosition(true); });
  EXPECT_TRUE(controller.getPendingChangeFlag()) << "the foot was moved";
  // The second argument is the opposite of the pending flag: a pending change gives false, no
  // pending change gives true.
  EXPECT_CALL(*processor_, restartRegularSewing(5, false)).Times(1);
  onSwc([&] { controller.restartSegment(5); });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  onSwc([&] { controller.notifyImmediatelyBeforeStart(true); });
  EXPECT_FALSE(controller.getPendingChangeFlag()) << "the start took the change up";
  EXPECT_CALL(*processor_, restartRegularSewing(5, true)).Times(1);
  // The restart itself does not clear the flag, the start before it did. From here on restarts
  // pass true again.
  onSwc([&] { controller.restartSegment(5); });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());

  onSwc([&] { controller.setPendingChangeFlag(true); });
  EXPECT_TRUE(controller.getPendingChangeFlag());
  // The flag is cleared for false as well as for true, so the argument does not decide whether a
  // pending change is taken up.
  onSwc([&] { controller.notifyImmediatelyBeforeStart(false); });
  EXPECT_FALSE(controller.getPendingChangeFlag());
}

TEST_F(SewingController, TheDrivesRunningAndStoppingSwitchTheProcessorOptionAndTheChains) {
  CSewingController& controller = make();
  onSwc([&] {
    controller.startBehavior();
    controller.doRegisterMainDriveForRegularSewing();
    // Prepares a stop at the top, so that there is something for the stop notification below to
    // release.
    controller.getItsCSwcMainDrive()->doReleaseBreakAtTop();
  });
  EXPECT_CALL(*processor_, setProcessorOption(true)).Times(1);
  onSwc([&] { EXPECT_FALSE(controller.notifyMainDriveRunning()); });
  ::testing::Mock::VerifyAndClearExpectations(processor_.get());
  SWC::CSwcExecutionJournal::clear();
  // Drops the calls made while the break was prepared. The two cancelFading calls checked below
  // then come from the stop alone.
  shaft_->calls.clear();
  EXPECT_CALL(*processor_, setProcessorOption(false)).Times(1);
  onSwc([&] { controller.notifyMainDriveStopped(); });
  EXPECT_EQ(shaft_->calls, (std::vector<std::string>{"cancelFading", "cancelFading"}))
      << "the stop position releases the top stop";
  EXPECT_EQ(tracedCount(" /-/ CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped()"), 1U);
}

TEST_F(SewingController, AWiderPatternThanTheStrokeIsTracedWithTheWidth) {
  CSewingController& controller = make();
  ON_CALL(*processor_, isCombinationReady()).WillByDefault(Return(true));
  // Only the first three of the twelve outputs are written, the stroke and the smallest and
  // largest position. From -3 to 3 the pattern is 6 wide, more than the stroke of 4, and that is
  // the case that gets traced.
  ON_CALL(*processor_, getMaxDifferenceCoords(_, _, _, _, _, _, _, _, _, _, _, _))
      .WillByDefault([](float& stroke, float& smallest, float& largest, float&, float&, float&,
                        float&, float&, float&, float&, float&, float&) {
        stroke = 4.0F;
        smallest = -3.0F;
        largest = 3.0F;
        return true;
      });
  onSwc([&] { controller.notifyMaxDifferenceCoords(true); });
  EXPECT_TRUE(traced("Pattern mit kleinerem StichbreitenHub ( 4 )  als Breite ( 6 )  "));
}

TEST_F(SewingController, BusPermissionSubscribesWithTheConfiguredPeriodsAndIsTraced) {
  vyxtest::CMsgBusRuntime bus;
  bus.start();
  CSewingController& controller = make();
  // The behaviour has to be started before the permission is given, since subscribing is the work
  // of the controller's own parts.
  onSwc([&] { controller.startBehavior(); });
  onSwc([&] { controller.setMsgBusAllowed(true); });
  EXPECT_TRUE(controller.isMsgBusSubscribed());
  EXPECT_EQ(controller.getItsCSwcMsgBusClient()->getEnabledTimeout(), 333);
  EXPECT_EQ(controller.getItsCSwcMsgBusClient()->getDisabledTimeout(), 100);
  EXPECT_TRUE(traced(" methode  CSewingController::setMsgBusAllowed( true )  start"));
  EXPECT_TRUE(traced(" methode  CSewingController::setMsgBusAllowed( true )  end"));
  onSwc([&] { controller.setMsgBusAllowed(false); });
  EXPECT_FALSE(controller.isMsgBusSubscribed());
  // The bus is a local of this test and ends with it, before the fixture is torn down. The
  // controller therefore goes here, on its own thread, while the bus is still running.
  onSwc([&] { controller_.reset(); });
  bus.stop();
}

// --- reading the stored configuration ---

class SewingControllerConfiguration : public swctest::SewingControllerFixture {
 protected:
  // The data root comes before the persistence that works in it. The catalogue entry ties the
  // configuration's class to its file, but persistence is not started here: each test decides that
  // for itself.
  void SetUp() override {
    SewingControllerFixture::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    persistence_ = std::make_unique<vyxtest::CRealPersistence>();
    persistence_->writeCatalog(40, "SWC::CSWCCONFIGURATION", "SwcConfiguration.oba",
                               "SwcConfiguration");
  }
  // The reverse of the set-up: the controller goes first, on its own thread, then the persistence
  // and last the directory it used.
  void TearDown() override {
    onSwc([&] { controller_.reset(); });
    persistence_.reset();
    root_.reset();
    SewingControllerFixture::TearDown();
  }
  // The stored object: the defaults with one line changed.
  void storeImport(const std::string& from, const std::string& to) {
    {
      // The inner block ends the output object, and with it the writing, before the file is read
      // back below.
      SWC::CSwcConfiguration defaults;
      SERI::CTextFileOutput out("SwcConfiguration1.xml", 2);
      out.doWriteObject(defaults);
    }
    std::string text = root_->read("SwcConfiguration1.xml");
    const std::size_t at = text.find(from);
    // If the text is not found, the helper returns here and the file keeps its defaults. A gtest
    // ASSERT leaves only the function it stands in, so the calling test goes on with its failure
    // recorded.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    root_->write("SwcConfiguration1.xml", text);
  }
  // Reads on the controller's thread and brings the answer back to the test's thread.
  bool read() {
    bool result = true;
    onSwc([&] { result = controller_->readConfiguration(); });
    return result;
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<vyxtest::CRealPersistence> persistence_;
};

// The one trace shared by both failure paths, a broken object and no persistence at all, so the
// trace does not tell the two apart.
constexpr const char* kUnreadable =
    "CSewingController::readConfiguration()  \"SWC::CSwcConfiguration\" could not be read";

TEST_F(SewingControllerConfiguration, TheStoredValuesReachTheControllerAndItsQueue) {
  // The space after the number is part of the text searched for, so 333 has to be the whole value.
  // 250 differs from the default, otherwise a value that was never read would look the same.
  storeImport("<NotificationTimeOutMsgParameterChangedQueue>333 ",
              "<NotificationTimeOutMsgParameterChangedQueue>250 ");
  // Started after the changed file is in place, so that the reading finds the stored object and
  // not an empty directory.
  persistence_->start();
  make();
  read();
  EXPECT_FALSE(traced(kUnreadable));
  EXPECT_EQ(controller_->getItsCSwcConfiguration()->getNotificationTimeOutMsgParameterChangedQueue(),
            250);
  // The value has to reach the queue that is already running and not just the configuration
  // object, or messages would still go out every 333.
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getPeriod(), 250);
}

TEST_F(SewingControllerConfiguration, AnUnreadableObjectFailsThePhaseWithATraceNamingIt) {
  // A word where a number belongs makes this one value unreadable, and with it the whole
  // configuration counts as not read.
  storeImport("<BackSteppingHistorySize>100 ", "<BackSteppingHistorySize>many ");
  persistence_->start();
  make();
  EXPECT_FALSE(read());
  EXPECT_TRUE(traced(kUnreadable));
}

TEST_F(SewingControllerConfiguration, WithoutPersistenceThePhaseFailsWithTheSameTrace) {
  make();
  EXPECT_FALSE(read());
  EXPECT_TRUE(traced(kUnreadable));
  // After the failed reading the queue keeps the period it was constructed with, so the controller
  // can still publish.
  EXPECT_EQ(controller_->getItsCSwcMsgParameterChangedQueue()->getPeriod(), 333);
}

}  // namespace
}  // namespace sewing_controller_test
