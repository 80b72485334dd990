// The coordinate distributor: a stitch's window entry and exit as one
// sequence of calls and messages, balance, traversing ranges by angle and
// balance, the feed-Y correction, the request events (merged, vetoed,
// immediate), silent mode, the tie-up stitches, the coordinate tables and
// the thread tension of the stitch with its handlers and strategy selection.
#include "sewing/execution/swc/swc_coord_distributor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maindrive/umsi/position_window_msgs.h"
#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/virtual_clock.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/execution/swc/swc_clock_generator.h"
#include "sewing/execution/swc/swc_sewing_worker_dual_layer_coords.h"
#include "sewing/execution/swc/swc_strategy_fixture.h"
#include "sewing/execution/swc/swc_tt_directional_strategies.h"
#include "sewing/execution/swc/swc_tt_needle_stroke_shifters.h"
#include "sewing/execution/swc/swc_tt_pattern_table_shifters.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/supply/rez/combination_supplier_test_support.h"
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/swc_combination_supplier_modes.h"
#include "stitchprogram/supply/rez/universal_sewing_processor.h"
#include "support/sewing_controller_mock.h"

namespace swc_coord_distributor_test {
namespace {

using namespace swcstrategytest;
using ::testing::_;
using ::testing::Invoke;
using ::testing::Return;
using SWC::CSwcCoordDistributor;
using TCommand = USPI::TDualLayeredCommandPtr;

// Unlike create(), the distance comes last. Both feeds must be given, because the tests below
// check what happens to them.
TCommand make(std::int32_t type, double x, double feedY, double feedX, double distance = 0.0) {
  return REZ::CRezDualLayeredCommand::create(type, x, distance, feedY, feedX);
}

// The kind of the stored value matters: angles, balances, scales and tensions are floats, while
// the strategy number, the recognition ratio and the tie-up parameter are longs.
PARI::TParameterConstPtr floatParameter(std::int32_t id, float value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

PARI::TParameterConstPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// Fills the store of last published values, which is separate from the processor's parameters. The
// strategy switches, the display mode and the recognition ratio are read from there, so tests have
// to clear it between cases.
void rememberPublished(const PARI::TParameterConstPtr& parameter) {
  PARI::detail::rememberLastParameterValue(parameter);
}

// Tells a missing parameter ("none") from one without a value ("id=NULL"). Longs are printed as
// whole numbers and everything else through num, so a 5.0 tension reads "14=5".
std::string describeParameter(const PARI::TParameterConstPtr& p) {
  if (p.isNull()) return "none";
  const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
  if (v == nullptr || v->isNull()) return std::to_string(p->getId()) + "=NULL";
  return std::to_string(p->getId()) + "=" + (v->isLong() ? std::to_string(v->getLong()) : num(v->getDouble()));
}

// A feed actuator's state: -200 to 200 steps over -2 to 2 mm.
template <class TState>
TState* feedState() {
  // The mapping is linear through zero with 100 steps per millimetre, so the limits of 200 steps
  // and 2 mm agree with each other.
  auto* state = new TState();
  state->WorkFeedMinSteps = -200;
  state->WorkFeedMaxSteps = 200;
  state->WorkFeedMinMm = -2.0F;
  state->WorkFeedMaxMm = 2.0F;
  state->WorkFeedMappingStepOrg = 0;
  state->WorkFeedMappingMmOrg = 0.0F;
  return state;
}

// Runs the distributor against mocks of controller and processor. What goes to the actuators ends
// up in sent, what goes to the controller and the control links in calls, and trace lines in
// lines. Tests set the members below first, and the hooks look them up at the time of the call.
class SwcCoordDistributor : public SwcStrategies {
 protected:
  void SetUp() override {
    SwcStrategies::SetUp();
    // The table counter belongs to the class and not to an object, so it is reset before and after
    // each test; otherwise a count left by one test would show up in the next one's tables.
    CSwcCoordDistributor::resetTraceTableCount();
    // Both resolutions of 0.01 make a balance of 0.2 worth 0.2 mm. Of the practical, decorative
    // and step stitch shifters just the last is enabled, and the named default shifter gets the
    // emphasis 0.5.
    configuration = configured({{"BalanceXResolution", "0.01"},
                                {"BalanceYResolution", "0.01"},
                                {"BackSteppingHistorySize", "7"},
                                {"StepStitchTTShifterIsEnabled", "1"},
                                {"DefaultThreadTensionShifter", "TTSNeedlePositionControlled"},
                                {"DefaultThreadTensionShifterEmphasis", "0.5"}});
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(configuration.get()));
    ON_CALL(controller, setTestPin2(_)).WillByDefault(Invoke([this](bool high) {
      calls.add(high ? "pin2 high" : "pin2 low");
      return true;
    }));
    ON_CALL(controller, flushMsgBusClient()).WillByDefault(Invoke([this] { calls.add("forceNotification"); }));
    ON_CALL(controller, publishElementPointerIndex()).WillByDefault(Invoke([this] {
      calls.add("publishElementPointerIndex");
    }));
    ON_CALL(controller, publishParameter(_)).WillByDefault(Invoke([this](const PARI::TParameterConstPtr& p) {
      calls.add("publish " + describeParameter(p));
    }));
    // Reads the member at each call. Return(vetoed) would fix the value of this moment, and a test
    // that sets the member later would have no effect.
    ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Invoke([this] { return vetoed; }));
    ON_CALL(processor, getParameter(_, _, _, _, _))
        .WillByDefault(Invoke([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t, bool inherit) {
          // The processor is asked with and without inheritance, and the two answers can differ.
          // Keeping them in separate maps lets a test give the same id two values.
          const std::map<std::int32_t, PARI::TParameterConstPtr>& from = inherit ? inherited : parameters;
          const auto found = from.find(id);
          return found == from.end() ? PARI::TParameterConstPtr() : found->second;
        }));
    ON_CALL(processor, getStateOutputParameter(_, _, _, _))
        .WillByDefault(Invoke([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          const auto found = properties.find(id);
          return found == properties.end() ? PARI::TParameterPtr() : found->second;
        }));
    ON_CALL(processor, getCurrentPosition(_, _, _))
        .WillByDefault(Invoke([this](std::int32_t& pattern, std::int32_t& segment, std::int32_t& action) {
          pattern = position[0];
          segment = position[1];
          action = position[2];
          return 0;
        }));
    ON_CALL(processor, getNextRezDualLayeredCommand(_)).WillByDefault(Invoke([this](const TCommand&) {
      // The distributor takes commands in the order of this list, the first one already while it
      // is made and started.
      TCommand next;
      if (!supply.empty()) {
        next = supply.front();
        supply.erase(supply.begin());
      }
      return next;
    }));
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault(Invoke([this](const PARI::TParameterPtr& p, const USPI::CElementScope*, bool, bool,
                                     bool force, std::int32_t layer) {
          // The call is logged whether or not it is then refused, so a test sees the attempt as
          // well as the reaction to the refusal.
          calls.add("controlLink " + describeParameter(p) + " force " + (force ? "1" : "0") + " layer " +
                    std::to_string(layer));
          return controlLinkTaken;
        }));
    // The range of 9 mm is the needle width that the shifter and the step stitch ratio are worked
    // out from.
    publish(npxState(std::nullopt, -4.5F, 4.5F));
  }
  void TearDown() override {
    // The distributor goes first, on the thread it works on, while the base fixture and its
    // threads are still there. After that the virtual clock is drained, before the base is torn
    // down.
    onSwc([this] { distributor.reset(); });
    oxf::VirtualClock::drain();
    CSwcCoordDistributor::resetTraceTableCount();
    SwcStrategies::TearDown();
  }

  // The distributor, made and started on the sewing controller's thread; it
  // fetches the first command at once.
  CSwcCoordDistributor& start() {
    // A test has to fill supply and the parameters it needs at the start before calling this,
    // since the first command is gone from supply afterwards.
    distributor = makeOn<CSwcCoordDistributor>(*swc_, &controller, swc_->getReactiveThread());
    onSwc([this] { ASSERT_TRUE(distributor->startBehavior()); });
    return *distributor;
  }
  // An axis without a recorder leaves nothing in sent. Tests that are about one axis attach that
  // one alone and needn't list the messages of the others.
  void attachFeeds() {
    attach<CNpxMoveRecorder>();
    attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
    attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
    attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
  }
  void entry() {
    // Entering the trigger window starts the region of the relative coordinates. The distributor
    // answers by fetching the next command and moving the needle, which is an absolute coordinate.
    onSwc([this] { distributor->notifyEnterRelativeCoordsWindow(); });
  }
  void exit() {
    // Leaving the window starts the region of the absolute coordinates, and this is where the
    // feeds, the relative coordinates, are sent.
    onSwc([this] { distributor->notifyEnterAbsoluteCoordsWindow(); });
  }
  // Runs the job on the sewing controller's thread, then lets that thread
  // take what the job queued.
  void onSwcAndQueued(const std::function<void()>& job) {
    onSwc(job);
    // Jobs are handled in order, so when this empty one has run, the events queued by the first
    // one have been taken too. Without it a test would look at sent and calls too early.
    onSwc([] {});
  }

  std::unique_ptr<SWC::CSwcConfiguration> configuration;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  vyxtest::CStringLog calls;
  std::unique_ptr<CSwcCoordDistributor> distributor;
  // The command at the front is the next one fetched. A fetch from the empty list yields a null
  // command.
  std::vector<TCommand> supply;
  std::map<std::int32_t, PARI::TParameterConstPtr> parameters;
  // What the processor answers when asked with inheritance.
  std::map<std::int32_t, PARI::TParameterConstPtr> inherited;
  std::map<std::int32_t, PARI::TParameterPtr> properties;
  // Pattern, segment and action, in this order, as the coordinate tables print them.
  std::int32_t position[3] = {0, 0, 0};
  bool vetoed = false;
  bool controlLinkTaken = true;
};

// ---- one stitch: entry and exit ----

TEST_F(SwcCoordDistributor, TheEntryMovesTheNeedleOfTheFetchedCommandAndTheExitSendsThatCommandsFeeds) {
  attachFeeds();
  // The start takes the first command, the first entry the second and the second entry the third.
  // Every coordinate differs from one command to the next, so each message can be traced to its
  // stitch.
  supply = {make(10, 0.0, 1.0, 0.0), make(10, 1.0, 2.0, 0.5), make(11, -1.0, 3.0, -0.25)};
  start();
  ASSERT_FALSE(distributor->getLastCommand().isNull()) << "the construction fetched the first command";
  // Drops what the start itself has sent, so that the lists below hold the window edges alone.
  sent.take();
  calls.take();

  entry();
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXMoveToPositionMm 1 0"}));
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"forceNotification", "publish 392=1", "pin2 low",
                                                    "publishElementPointerIndex"}));
  EXPECT_TRUE(distributor->getAbsoluteCoordsDistributed());
  exit();
  // The feeds of the command whose needle position went out at the entry: 0.5 and 2. The upper
  // feed equals the feed Y because no upper balance is set.
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm 0.5", "CMsgFFYSetWorkFeedMm 2",
                                                   "CMsgUFYSetWorkFeedMm 2"}));
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"pin2 low"}));
  EXPECT_FALSE(distributor->getAbsoluteCoordsDistributed());

  // A move is a needle-bar-clutch stitch: no penetration is published for it.
  entry();
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXMoveToPositionMm -1 0"}));
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"forceNotification", "pin2 low", "publishElementPointerIndex"}));
  EXPECT_TRUE(distributor->getNeedleBarClutchState());
  exit();
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm -0.25", "CMsgFFYSetWorkFeedMm 3",
                                                   "CMsgUFYSetWorkFeedMm 3"}));
  EXPECT_FALSE(distributor->getNeedleBarClutchState()) << "the exit uses the clutch flag up";
}

// The type of the fetched command decides: 11 engages the clutch with 1, the following 10 releases
// it with 0. The message is expected after a full entry and exit, and the axis must know that the
// clutch is involved as soon as the controller requires it.
TEST_F(SwcCoordDistributor, TheExitEngagesTheClutchOnlyForAClutchStitchAndTellsWhetherItIsInvolved) {
  attach<CClutchRecorder>();
  // The first command is used up by the start. The clutch stitch comes before the normal one, so
  // that there is an engaged clutch to release.
  supply = {make(10, 0.0, 1.0, 0.0), make(11, 1.0, 2.0, 0.0), make(10, 1.0, 2.0, 0.0)};
  ON_CALL(controller, isNeedleBarClutchRequired()).WillByDefault(Return(true));
  start();
  bool involved = false;
  entry();
  exit();
  onSwc([&] { involved = SWC::CSwcAxisServer::getInstance()->getNeedleBarClutch()->getMyIsNeedleBarClutchInvolved(); });
  EXPECT_TRUE(involved);
  const std::vector<std::string> engaged = sent.take();
  entry();
  exit();
  const std::vector<std::string> released = sent.take();
  EXPECT_EQ(engaged, (std::vector<std::string>{"CMsgNBCSetNeedleBarClutch 1"}));
  EXPECT_EQ(released, (std::vector<std::string>{"CMsgNBCSetNeedleBarClutch 0"}));
}

// ---- balance ----

TEST_F(SwcCoordDistributor, BalanceAddsTheBalanceTimesTheResolutionWithinTheLimitsUnlessTheStitchIsExempt) {
  struct SCase {
    const char* name;
    std::optional<std::int32_t> patternType;
    std::optional<bool> selective;
    std::optional<bool> actionBalanced;
    double feedX;
    double feedY;
    double expectX;
    double expectY;
  };
  // Balances 0.2 (X) and -0.5 (Y) at resolution 0.01: +0.2 and -0.5 mm.
  const SCase cases[] = {
      {"plain", {}, {}, {}, 0.5, 2.0, 0.7, 1.5},
      {"clamped without axes", {}, {}, {}, 1.0, -4.8, 1.08, -5.0},
      {"pattern type 44", 44, {}, {}, 0.5, 2.0, 0.5, 2.0},
      {"selective, action balanced", {}, true, true, 0.5, 2.0, 0.7, 1.5},
      {"selective, action not balanced", {}, true, false, 0.5, 2.0, 0.5, 2.0},
  };
  // Plain case: 0.5 + 0.2 = 0.7 and 2 - 0.5 = 1.5. Clamped case: 1 + 0.2 = 1.2 is cut to 1.08, and
  // -4.8 - 0.5 = -5.3 to -5. An exempt stitch keeps both feeds, X as well as Y, even where the
  // exemption comes from a property about Y.
  parameters[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, 0.2F);
  parameters[PARI::SEW_BALANCE_Y] = floatParameter(PARI::SEW_BALANCE_Y, -0.5F);
  start();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The pattern type and the selective balance properties exempt a stitch, so none may be left
    // over from the case before.
    properties.clear();
    if (c.patternType) {
      properties[PARI::SEW_PATTERN_TYPE] =
          PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(*c.patternType)));
    }
    if (c.selective) {
      properties[PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y] = PARI::TParameterPtr(
          new PARI::CParameter(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, new PARI::CVariant(*c.selective)));
      properties[PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED] = PARI::TParameterPtr(
          new PARI::CParameter(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, new PARI::CVariant(*c.actionBalanced)));
    }
    // Both methods must balance alike; what differs is the flag they leave. The normal stitch has
    // to clear the flag that the clutch stitch of the previous case set, which is why the order
    // false, true is repeated for every case.
    for (const bool clutch : {false, true}) {
      // The balance is written into the command itself. A shared command would be balanced twice,
      // 0.5 to 0.7 and on to 0.9.
      const TCommand command = make(10, 0.0, c.feedY, c.feedX);
      onSwc([&] {
        if (clutch) {
          distributor->balanceClutchStitch(command);
        } else {
          distributor->balanceStitch(command);
        }
      });
      // Compared with a tolerance, because the balances are floats and 0.2F is not exactly 0.2.
      EXPECT_NEAR(command->getMyFabricFeedX(), c.expectX, 1e-6);
      EXPECT_NEAR(command->getMyFabricFeedY(), c.expectY, 1e-6);
      EXPECT_EQ(distributor->getNeedleBarClutchState(), clutch);
    }
  }
}

// The sign of the feed decides on the sign of the balance, so that a positive balance lengthens
// the feed in both directions. With 0.2 a feed of -1 becomes -1.2 and one of 4.9 becomes 5.1,
// which the limit cuts to 5.
TEST_F(SwcCoordDistributor, TheUpperFeedIsBalancedAwayFromZeroAndWithinItsLimits) {
  attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
  parameters[PARI::SEW_BALANCE_UPPER_Y] = floatParameter(PARI::SEW_BALANCE_UPPER_Y, 0.2F);
  supply = {make(10, 0.0, -1.0, 0.0)};
  start();
  sent.take();
  // b = 0.2 x 100 x 0.01 = 0.2, taken away from a backward feed.
  onSwc([this] { distributor->doUpdateUpperFeedY(); });
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgUFYSetWorkFeedMm -1.2"}));
  // This path takes the feed from the command given here, whereas the update above used the
  // command fetched at the start.
  onSwc([this] { distributor->processRelativeCoords(make(10, 0.0, 4.9, 0.0)); });
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgUFYSetWorkFeedMm 5"}));
}

// ---- traversing ranges ----

TEST_F(SwcCoordDistributor, FabricFeedXIsRestrictedOnlyAlongTheFeedUnbalancedAndWhenTheProcessorAllowsIt) {
  // The recorders stand for the feed X actuator, and the state published below gives it its
  // limits. The restricted case can be told from the others because -0.5 to 0.5 is narrower than
  // the full range.
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TRangeRecorder<FFXI::CMsgFFXSetMaxTraversingRangeMm>>();
  struct SCase {
    const char* name;
    float combinationAngle;
    float patternAngle;
    float balance;
    bool unrestricted;
    bool restricted;
  };
  const SCase cases[] = {
      {"along the feed", 0.0F, 0.0F, 0.0F, false, true},
      {"350 + 10.005 wraps to 0.005", 350.0F, 10.005F, 0.0F, false, true},
      {"turned", 0.0F, 180.0F, 0.0F, false, false},
      {"balanced", 0.0F, 0.0F, 0.1F, false, false},
      {"unrestricted by the processor", 0.0F, 0.0F, 0.0F, true, false},
  };
  publish(feedState<FFXI::CMsgFFXWorkFeedStateChanged>());
  start();
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both angles, the balance and the processor's answer are set in every round, so each case
    // differs from "along the feed" by exactly what its name says. The wrapped sum counts as along
    // the feed because 0.005 degrees is within the tolerance.
    parameters[PARI::SEW_COMBINATION_ORIENTATION_ANGLE] =
        floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.combinationAngle);
    parameters[PARI::SEW_PATTERN_ORIENTATION_ANGLE] = floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.patternAngle);
    parameters[PARI::SEW_BALANCE_X] = floatParameter(PARI::SEW_BALANCE_X, c.balance);
    ON_CALL(processor, isFabricFeedXRangeUnrestricted()).WillByDefault(Return(c.unrestricted));
    sent.take();
    onSwc([this] {
      // The coordinates come in groups of three: largest difference, lower limit, upper limit. The
      // third group, 0.25, -0.5 and 0.5, is the one for feed X.
      distributor->setMaxDifferenceCoords(1, -1, 1, 2, -2, 2, 0.25F, -0.5F, 0.5F, 4, -4, 4, true);
    });
    float lower = 0.0F;
    float upper = 0.0F;
    onSwc([&] { SWC::CSwcAxisServer::getInstance()->getFabricFeedX()->getMaxTraversingRange(lower, upper); });
    if (c.restricted) {
      EXPECT_EQ(lower, -0.5F);
      EXPECT_EQ(upper, 0.5F);
    } else {
      // The expected range is read from the axis instead of being written down, so the check says
      // "as wide as the axis allows" whatever limits the state gave it.
      float fullLower = 0.0F;
      float fullUpper = 0.0F;
      onSwc([&] {
        SWC::CSwcAxisServer::getInstance()->getFabricFeedX()->getMaxValueLowerMm(fullLower);
        SWC::CSwcAxisServer::getInstance()->getFabricFeedX()->getMaxValueUpperMm(fullUpper);
      });
      EXPECT_EQ(lower, fullLower);
      EXPECT_EQ(upper, fullUpper);
    }
  }
}

// The balance widens the range at both ends: -1.5 - 0.2 = -1.7 and 1.5 + 0.2 = 1.7, while the
// largest difference of 3 stays. Without this the balanced upper feed could leave the range
// announced for it.
TEST_F(SwcCoordDistributor, TheUpperFeedRangeIsTheFeedYRangeBalanced) {
  attach<TFeedRecorder<UFYI::CMsgUFYSetWorkFeedMm>>();
  attach<TRangeRecorder<UFYI::CMsgUFYSetMaxTraversingRangeMm>>();
  attach<TRangeRecorder<FFYI::CMsgFFYSetMaxTraversingRangeMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  // Both axes get the same limits of -2 to 2 mm, wide enough for 1.7, so the balanced range isn't
  // cut.
  publish(feedState<FFYI::CMsgFFYWorkFeedStateChanged>());
  publish(feedState<UFYI::CMsgUFYWorkFeedStateChanged>());
  parameters[PARI::SEW_BALANCE_UPPER_Y] = floatParameter(PARI::SEW_BALANCE_UPPER_Y, 0.2F);
  start();
  sent.take();
  onSwc([this] { distributor->setMaxDifferenceCoords(1, -1, 1, 2, -2, 2, 1, -1, 1, 3, -1.5F, 1.5F, true); });
  // Other messages may come along and the order is left open; just these two must be among them.
  EXPECT_THAT(sent.take(), ::testing::IsSupersetOf({std::string("CMsgFFYSetMaxTraversingRangeMm -1.5 1.5 3"),
                                                    std::string("CMsgUFYSetMaxTraversingRangeMm -1.7 1.7 3")}));
}

// ---- the feed-Y correction ----

TEST_F(SwcCoordDistributor, FeedYCarriesTheLengthCorrectionWhileALengthIsMeasured) {
  // Only the feed Y axis is recorded, so each case expects exactly one message, with the value
  // that was passed in.
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  start();
  struct SCase {
    const char* name;
    bool measured;
    bool correctionLink;
    bool taken;
    float y;
    std::vector<std::string> calls;
    std::vector<std::string> warnings;
  };
  const std::string missing =
      "SWC/Warning/Default> CActuationDriver::calcYPosition() --> setControlLinkValue( PARI::SEW_LMS_CORRECTION )  "
      "FAILED ---> Parameter NOT supported by ControlLink";
  const std::string refused =
      "SWC/Warning/Default> CActuationDriver::calcYPosition() --> setControlLinkValue( PARI::SEW_LMS_CORRECTION )  "
      "failed  ControlLink returned false";
  const SCase cases[] = {
      {"no length measured", false, true, true, 2.5F, {}, {}},
      {"measured", true, true, true, 1.5F, {"controlLink 137=1.5 force 0 layer 2"}, {}},
      {"no correction link", true, false, true, 2.5F, {}, {missing}},
      {"refused", true, true, false, 1.5F, {"controlLink 137=1.5 force 0 layer 2"}, {refused}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both parameters are removed first and set again as the case says. The current length decides
    // whether a correction is written at all; the correction parameter decides whether there is a
    // link to write it to.
    parameters.erase(PARI::SEW_LMS_CURRENT_LENGTH);
    parameters.erase(PARI::SEW_LMS_CORRECTION);
    if (c.measured) parameters[PARI::SEW_LMS_CURRENT_LENGTH] = floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 12.0F);
    if (c.correctionLink) parameters[PARI::SEW_LMS_CORRECTION] = floatParameter(PARI::SEW_LMS_CORRECTION, 0.0F);
    // A refused link differs from a missing one: the call is made and logged, and the warning has
    // another text. In neither case does the feed stop.
    controlLinkTaken = c.taken;
    sent.take();
    calls.take();
    lines.clear();
    onSwc([&] { distributor->calcYPosition(c.y); });
    EXPECT_EQ(calls.take(), c.calls);
    EXPECT_EQ(linesWith("SWC/Warning"), c.warnings);
    EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFYSetWorkFeedMm " + num(c.y)}))
        << "the axis moves in every case";
  }
}

// ---- request events ----

TEST_F(SwcCoordDistributor, UpdateRequestsMergeWhilePendingAndOnlyTheVetoableOneIsVetoed) {
  supply = {make(10, 0.0, 1.0, 0.0)};
  // With a combination that isn't ready the getter stops right after asking, so the test can count
  // updates without any command being fetched.
  ON_CALL(processor, isCombinationReady()).WillByDefault(Return(false));
  start();
  struct SCase {
    const char* name;
    bool vetoed;
    bool immediately;
    int updates;
  };
  const SCase cases[] = {
      {"merged", false, false, 1},
      {"vetoed", true, false, 0},
      {"immediate despite the veto", true, true, 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The controller hook reads this member, so the veto changes from round to round without a new
    // ON_CALL.
    vetoed = c.vetoed;
    // Every update asks the getter, which asks whether the combination is
    // ready.
    EXPECT_CALL(processor, isCombinationReady()).Times(c.updates);
    onSwcAndQueued([&] {
      // Both requests are made within one job, before the thread can take the first event. The
      // second finds one pending and adds no other, which gives one update for two requests. The
      // immediate form merges in the same way but ignores the veto.
      for (int i = 0; i < 2; ++i) {
        if (c.immediately) {
          distributor->doUpdateCurrentStitchImmediately(i);
        } else {
          distributor->doUpdateCurrentStitch(i);
        }
      }
    });
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    // The count of events in use must be back to 0 in the vetoed case too, where a request leads
    // to no update.
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitch::getUsedCount(), 0) << "no event is left behind";
    EXPECT_EQ(SWC::evSwcUpdateCurrentStitchImmediately::getUsedCount(), 0);
  }
}

// The pressure is set after the start and sent has been emptied, so the one request seen must come
// from the update. It is checked by its id alone; the value behind the equals sign is left open.
TEST_F(SwcCoordDistributor, TheUpdateSendsThePresserFootPressureOfTheStitch) {
  attach<CParameterOwner>(PARI::VYX_PRESSER_FOOT_PRESSURE);
  start();
  sent.take();
  parameters[PARI::SEW_PRESSER_FOOT_PRESSURE] = floatParameter(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.75F);
  onSwcAndQueued([this] { distributor->doUpdateCurrentStitchImmediately(-1); });
  const std::vector<std::string> requests = sent.take();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].rfind(std::to_string(PARI::VYX_PRESSER_FOOT_PRESSURE) + "=", 0), 0U);
}

// The processor receives a copy, a different object with the same x of 1, while the distributor's
// own command gets its feed cleared. The actuators are sent zero feeds, the declutching is
// switched off, and an update that isn't immediate is requested.
TEST_F(SwcCoordDistributor, ReleasingDedicatedTieUpStitchesClearsTheFeedsAndHandsOverACloneOfTheLastCommand) {
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  // The start takes the first command and the entry the second. The feeds of 0.25 and 1 are
  // different from 0, so that clearing them produces messages.
  supply = {make(10, 1.5, 2.0, 0.5), make(10, 1.0, 1.0, 0.25)};
  start();
  entry();
  exit();  // the feeds stand at 0.25 and 1
  sent.take();
  calls.take();
  ON_CALL(controller, setDeclutchEnabled(_)).WillByDefault(Invoke([this](bool on) {
    calls.add(on ? "declutch on" : "declutch off");
  }));
  ON_CALL(controller, doUpdateCurrentStitch(_, _)).WillByDefault(Invoke([this](std::int32_t stitch, bool now) {
    calls.add("update " + std::to_string(stitch) + (now ? " now" : ""));
    return true;
  }));
  TCommand handed;
  // Expected once and with 3 alone. The request with 4 comes while the first is pending and is
  // dropped; if it got through, it would be a call that matches no expectation.
  EXPECT_CALL(processor, releaseDedicatedTieUpStitches(3, _)).WillOnce(Invoke([&](std::int32_t, const TCommand& c) {
    handed = c;
  }));
  onSwcAndQueued([this] {
    distributor->releaseDedicatedTieUpStitches(3);
    distributor->releaseDedicatedTieUpStitches(4);
  });
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"declutch off", "update -1"}));
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm 0", "CMsgFFYSetWorkFeedMm 0"}));
  ASSERT_FALSE(handed.isNull());
  EXPECT_NE(handed.get(), distributor->getLastCommand().get());
  EXPECT_EQ(handed->getMyAbsoluteX(), 1.0);
  EXPECT_EQ(distributor->getCurrentCommand()->getMyFabricFeedY(), 0.0);
}

// ---- silent mode ----

TEST_F(SwcCoordDistributor, SilentModeDistributesNothingButStillUpdatesAndStaysSilentAcrossUpdates) {
  attachFeeds();
  supply = {make(10, 0.0, 1.0, 0.0), make(10, 1.0, 2.0, 0.5), make(10, 2.0, 3.0, 0.0)};
  // The update further down can then end right after its question to the processor, without
  // fetching a command that the last check counts on.
  ON_CALL(processor, isCombinationReady()).WillByDefault(Return(false));
  start();
  sent.take();
  onSwc([this] { distributor->enterSilentMode(); });
  EXPECT_TRUE(distributor->isInSilent());
  // Silence is a switch for all axes together, not a state of this distributor alone.
  EXPECT_FALSE(SWC::CSwcLogicalAxis::getAxesMayMove());
  // The edges are ignored entirely: no message goes out and no command is fetched. The entry after
  // the silent mode therefore moves to x = 1, the second command; a fetch in between would have
  // led to 2.
  entry();
  exit();
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  // One update request must still get through to the getter although nothing may move.
  EXPECT_CALL(processor, isCombinationReady()).Times(1).WillOnce(Return(false));
  onSwcAndQueued([this] { distributor->doUpdateCurrentStitchImmediately(-1); });
  EXPECT_TRUE(distributor->isInSilent()) << "an update re-enters the leaf it left";
  onSwc([this] { distributor->exitSilentMode(); });
  EXPECT_TRUE(distributor->isInActive());
  entry();
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXMoveToPositionMm 1 0"}));
}

// ---- tie-up stitches ----

TEST_F(SwcCoordDistributor, TieUpStitchesStartFromTheCurrentOrTheLastCommandAtItsPenetration) {
  attachFeeds();
  supply = {make(10, 0.0, 1.0, 0.0), make(10, 1.25, 2.0, 0.5), make(10, -2.0, 3.0, 0.0)};
  start();
  entry();  // the needle goes to 1.25 (the last command)
  exit();
  entry();  // and on to -2 (the next one); the penetration read back is 1.25
  sent.take();
  struct SCall {
    // The command being executed when the tie-up stitches begin, and the one to go on with
    // afterwards. They are the same object unless the needle has already moved on.
    TCommand executing;
    TCommand resume;
  };
  std::vector<SCall> seen;
  ON_CALL(processor, insertTieUpStitches(_, _, _))
      .WillByDefault(Invoke([&](const TCommand& e, const TCommand& r, std::int32_t) { seen.push_back({e, r}); }));
  const PARI::TParameterConstPtr tieUp = longParameter(PARI::SEW_TIE_UP_STITCHES, 2);

  // With true the tie-up starts from the current command, at x = -2 and with the mark 1. Nothing
  // has to be resumed separately, so both arguments are one object.
  onSwc([&] { distributor->insertTieUpStitches(true, tieUp, 2); });
  ASSERT_EQ(seen.size(), 1U);
  auto* current = static_cast<REZ::CRezDualLayeredCommand*>(seen[0].executing.get());
  EXPECT_EQ(current->getTieUpMark(), 1);
  EXPECT_EQ(current->getMyAbsoluteX(), -2.0);
  EXPECT_EQ(seen[0].executing.get(), seen[0].resume.get());
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm 0", "CMsgFFYSetWorkFeedMm 0"}))
      << "the feeds are cleared first";

  // After the entry the needle stands on the next stitch: it goes back.
  onSwc([&] { distributor->insertTieUpStitches(false, tieUp, 2); });
  ASSERT_EQ(seen.size(), 2U);
  auto* last = static_cast<REZ::CRezDualLayeredCommand*>(seen[1].executing.get());
  EXPECT_EQ(last->getTieUpMark(), 0);
  EXPECT_EQ(last->getPenetrationX(), 1.25);
  EXPECT_EQ(last->getMyAbsoluteX(), 1.25);
  // The stitch the needle had already moved to isn't lost: it is handed over as the one to resume
  // with.
  EXPECT_NE(seen[1].executing.get(), seen[1].resume.get());
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgNPXMoveToPositionMm 1.25 0"}));

  // Before the entry the needle has not moved on: no move back.
  exit();
  // The exit sends feeds of its own, which don't belong to the check that follows.
  sent.take();
  onSwc([&] { distributor->insertTieUpStitches(false, tieUp, 2); });
  ASSERT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen[2].executing.get(), seen[2].resume.get());
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
}

// Finishing clears the supplier mark every time, hence the two calls expected, but it publishes
// the parameter just once. The request to the parameter's owner and the publication through the
// controller both carry the value 0.
TEST_F(SwcCoordDistributor, FinishingTieUpStitchesPublishesTheirParameterOnceAndClearsTheMark) {
  attach<CParameterOwner>(PARI::VYX_TIE_UP_STITCHES);
  start();
  EXPECT_CALL(processor, prepareTieUpStitches(_)).Times(1);
  // Without this preparation there would be no parameter for the first finish to publish.
  onSwc([this] { distributor->prepareTieUpStitches(); });
  sent.take();
  calls.take();
  EXPECT_CALL(processor, setSupplierMark(false)).Times(2);
  onSwc([this] { distributor->finishTieUpStitches(); });
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"394=0"}));
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"publish 394=0"}));
  // The active getter is told to leave out one stitch length, so that the next stitch it fetches
  // isn't added to the segment length.
  EXPECT_TRUE(distributor->getActiveCommandGetter()->getSkipStitchLength());
  // The parameter went with the first finish.
  onSwc([this] { distributor->finishTieUpStitches(); });
  EXPECT_EQ(calls.take(), std::vector<std::string>{});
}

// The processor fills in both feeds and tells by its answer whether they count. On false nothing
// is sent and the mark stays; on true 0.25 and -1.5 go to the axes and the mark is cleared, which
// is why setSupplierMark is expected once for two calls.
TEST_F(SwcCoordDistributor, APendingFeedGoesToBothFeedAxesAndClearsTheMark) {
  attach<TFeedRecorder<FFXI::CMsgFFXSetWorkFeedMm>>();
  attach<TFeedRecorder<FFYI::CMsgFFYSetWorkFeedMm>>();
  start();
  sent.take();
  EXPECT_CALL(processor, stopTieUpStitches(_, _)).WillOnce(Return(false)).WillOnce(Invoke([](double& x, double& y) {
    x = 0.25;
    y = -1.5;
    return true;
  }));
  EXPECT_CALL(processor, setSupplierMark(false)).Times(1);
  // Starts as true, so that the false checked below must come from the call.
  bool taken = true;
  onSwc([&] { taken = distributor->takePendingFeed(); });
  EXPECT_FALSE(taken);
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  onSwc([&] { taken = distributor->takePendingFeed(); });
  EXPECT_TRUE(taken);
  EXPECT_EQ(sent.take(), (std::vector<std::string>{"CMsgFFXSetWorkFeedMm 0.25", "CMsgFFYSetWorkFeedMm -1.5"}));
}

// ---- coordinate tables ----

TEST_F(SwcCoordDistributor, TheCoordinateTablesAreWrittenByteForByteAndCountPerSegment) {
  // The title goes into the header of each table, so the mock needs one for the exact comparison.
  ON_CALL(controller, getCurrentPatternTitle(_)).WillByDefault(Invoke([](std::string& title) { title = "Zickzack"; }));
  parameters[PARI::SEW_SCALE_X] = floatParameter(PARI::SEW_SCALE_X, 0.5F);
  parameters[PARI::SEW_LMS_CURRENT_LENGTH] = floatParameter(PARI::SEW_LMS_CURRENT_LENGTH, 12.5F);
  parameters[PARI::SEW_LMS_CORRECTION] = floatParameter(PARI::SEW_LMS_CORRECTION, 0.0F);
  position[0] = 1;
  position[1] = 2;
  position[2] = 3;
  start();
  lines.clear();
  // The two stitches give tables 1 and 2 of the segment. The sew command writes its table on the
  // Out channel with OFF, the move command on the In channel with ON, and both share one counter.
  onSwc([this] {
    distributor->processAbsoluteCoords(make(10, 1.5, 2.0, 0.0));
    distributor->processAbsoluteCoords(make(11, -0.25, 2.0, 0.0));
  });
  EXPECT_EQ(linesWith("SWC/Info/Out> coords"),
            (std::vector<std::string>{"SWC/Info/Out> coords    1    2    3   ScaleX 0.500   NPX   1.500     OFF   "
                                      "                1"}));
  // Whole lines are compared, blanks and column widths included, since the columns have to stay
  // aligned from stitch to stitch.
  EXPECT_EQ(linesWith("SWC/Info/In>"),
            (std::vector<std::string>{
                "SWC/Info/In> --- processAbsCoords() -------- Title: Zickzack",
                "SWC/Info/In>   Pat  Seg  Act                 Axis-Coords   Tacklo   Segment-Length",
                "SWC/Info/In> coords    1    2    3   ScaleX 0.500   NPX  -0.250      ON                   2",
                "SWC/Info/In>                                 NPY    none   TTA  -1.000   Achtung, das ist immer ein "
                "alter Wert....weil hier noch nicht berechnet...",
                "SWC/Info/In> --------------------------------------------------------------- done ---"}));
  // A new segment counts from 1 again.
  position[1] = 3;
  lines.clear();
  onSwc([this] { distributor->processAbsoluteCoords(make(10, 1.5, 2.0, 0.0)); });
  // Looks at the last character alone, which is enough while the count has a single digit.
  EXPECT_EQ(linesWith("SWC/Info/Out> coords").at(0).back(), '1');
  lines.clear();
  // The table of the relative coordinates shows the measured length of 12.5 from the parameter. No
  // scale Y is set in this test, and the column then reads -1.000.
  onSwc([this] { distributor->processRelativeCoords(make(10, 1.5, -2.0, 0.125)); });
  EXPECT_EQ(linesWith("SWC/Info/Out>"),
            (std::vector<std::string>{
                "SWC/Info/Out> --- processRelCoords() -------- Title: Zickzack",
                "SWC/Info/Out>   Pat  Seg  Act                 Axis-Coords   Tacklo   Segment-Length",
                "SWC/Info/Out> coords    1    3    3   ScaleY -1.000   FFX   0.125     OFF       LMS-Value       "
                "12.500mm",
                "SWC/Info/Out>                                 FFY  -2.000               AccumulatedY     0.000mm",
                "SWC/Info/Out> ----------------------------------------------------------------------------- done "
                "---"}));
}

// A table that isn't written mustn't be counted either. Otherwise the table after the switch back
// would carry a 2, and the numbers would depend on when the tracing was turned on.
TEST_F(SwcCoordDistributor, TheTablesAreNotCountedWhileInfoIsOff) {
  start();
  SWC::traceSource().setLevel(TCSI::eTraceWarning);
  onSwc([this] { distributor->processAbsoluteCoords(make(10, 1.5, 2.0, 0.0)); });
  // The trace source is shared beyond this distributor, so its level is put back before anything
  // else is checked.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  lines.clear();
  onSwc([this] { distributor->processAbsoluteCoords(make(10, 1.5, 2.0, 0.0)); });
  const std::vector<std::string> counted = linesWith("SWC/Info/Out> coords");
  ASSERT_EQ(counted.size(), 1U);
  EXPECT_EQ(counted[0].back(), '1');
}

// ---- thread tension of the stitch ----

TEST_F(SwcCoordDistributor, TheShifterIsChosenByNameWithItsEmphasisAndByTheStrategyParameter) {
  start();
  // Nothing has selected a strategy yet: the shifter found after the start comes from the name in
  // the configuration.
  EXPECT_EQ(configuration->getDefaultThreadTensionShifter(), "TTSNeedlePositionControlled");
  EXPECT_NE(dynamic_cast<SWC::CSwcTTSNeedlePositionControlled*>(distributor->getShifterStrategy()), nullptr);
  struct SCase {
    const char* name;
    std::optional<std::int32_t> kind;
    bool lengthWidthActive;
    const char* expected;
  };
  const SCase cases[] = {
      {"no value keeps the named one", {}, false, "named"},
      {"1, step stitches enabled", 1, false, "step"},
      {"2, practical stitches not enabled", 2, false, "named"},
      {"3, decorative stitches not enabled", 3, false, "named"},
      {"4 without the length-width switch", 4, false, "named"},
      {"4 with it", 4, true, "regular"},
      {"any other value", 9, false, "none"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The length-width switch is read from the store of last published values, so the value of the
    // previous case is dropped before this one is set.
    PARI::detail::forgetLastParameterValues();
    rememberPublished(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_TT_STRATEGY_DEPENDING_ON_SL_SW_IS_ACTIV,
                                                      new PARI::CVariant(c.lengthWidthActive))));
    const PARI::TParameterConstPtr kind =
        c.kind ? longParameter(PARI::SEW_THREAD_TENSION_STRATEGY, *c.kind) : PARI::TParameterConstPtr();
    // A kind whose shifter isn't enabled returns to the named shifter instead of keeping the one
    // before: case 2 follows the step stitch shifter of case 1 and still ends with the named one.
    // An unknown kind such as 9 leaves no shifter at all.
    onSwc([&] { distributor->selectShifterStrategy(kind); });
    SWC::ISwcThreadTensionShifter* selected = distributor->getShifterStrategy();
    const std::string expected = c.expected;
    if (expected == "named") {
      EXPECT_NE(dynamic_cast<SWC::CSwcTTSNeedlePositionControlled*>(selected), nullptr);
    } else if (expected == "step") {
      EXPECT_NE(dynamic_cast<SWC::CSwcTTShifterStrategyScaleYOnlyStepStitchPattern*>(selected), nullptr);
    } else if (expected == "regular") {
      EXPECT_NE(dynamic_cast<SWC::CSwcTTShifterStrategyRegularPracticalStitchPattern*>(selected), nullptr);
    } else {
      EXPECT_EQ(selected, nullptr);
    }
  }
}

// The consumption is the length of the slanted thread: sqrt(1.5 x 1.5 + 2 x 2) = 2.5 mm. The feeds
// come from the stitch before, so the new command's own feed Y of 3 has no part in it.
TEST_F(SwcCoordDistributor, TheThreadConsumptionRunsAcrossTheLastCommandsFeedsAndTheNextNeedleDistance) {
  start();
  onSwc([this] { distributor->setLastCommand(make(10, 0.0, 2.0, 0.5)); });
  lines.clear();
  // Across: distance 1 + last feed X 0.5; along: last feed Y 2.
  onSwc([this] { distributor->processAbsoluteCoords(make(10, 1.0, 3.0, 0.0, 1.0)); });
  EXPECT_EQ(linesWith("SWC/Info/Default> ThreadConsumption"),
            (std::vector<std::string>{
                "SWC/Info/Default> ThreadConsumption = 2.5 mm  Achtung: Tacklo noch nicht berücksichtigt......"}));
}

// Both ends of the needle range are tried: at 4.5 the shift is 0.5 x 9 / 9 = 0.5, at -4.5 it is
// 0.5 x 0 / 9 = 0. The second stitch also shows that the shift is worked out anew each time and
// doesn't add up.
TEST_F(SwcCoordDistributor, TheNeedlePositionShifterTakesItsEmphasisAndEveryNeedleMove) {
  start();
  // The named strategy with emphasis 0.5: 0.5 x (x + 4.5) / 9.
  onSwc([this] { distributor->processAbsoluteCoords(make(10, 4.5, 2.0, 0.0)); });
  EXPECT_FLOAT_EQ(axisShift(), 0.5F);
  onSwc([this] { distributor->processAbsoluteCoords(make(10, -4.5, 2.0, 0.0)); });
  EXPECT_FLOAT_EQ(axisShift(), 0.0F);
}

// Nothing is kept or replaced by a default here: a switch that is off, another kind or a missing
// kind all end without a strategy. The number 4 also occurs in the choice of the shifter, where it
// depends on a different switch.
TEST_F(SwcCoordDistributor, TheDirectionalStrategyIsChosenOnlyWhileDirectionalSewingIsOn) {
  // As many calls as there are cases that end with a strategy, the first two.
  EXPECT_CALL(controller, setOrientationAngle(_)).Times(2);
  parameters[PARI::SEW_PATTERN_ORIENTATION_ANGLE] = floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, 30.0F);
  start();
  struct SCase {
    std::optional<std::int32_t> kind;
    bool on;
    const char* expected;
  };
  for (const SCase c : {SCase{5, true, "scalings"}, SCase{4, true, "only"}, SCase{5, false, "none"},
                        SCase{3, true, "none"}, SCase{{}, true, "none"}}) {
    SCOPED_TRACE(std::to_string(c.kind.value_or(-1)) + (c.on ? " on" : " off"));
    // Forgotten before each case, so that the switch has exactly the state the case gives it.
    PARI::detail::forgetLastParameterValues();
    rememberPublished(PARI::TParameterConstPtr(new PARI::CParameter(
        PARI::SEW_TT_STRATEGY_DEPENDING_ON_DIRECTIONAL_SEWING_IS_ACTIV, new PARI::CVariant(c.on))));
    const PARI::TParameterConstPtr kind =
        c.kind ? longParameter(PARI::SEW_THREAD_TENSION_STRATEGY, *c.kind) : PARI::TParameterConstPtr();
    onSwc([&] { distributor->selectDirectionalStrategy(kind); });
    const std::string expected = c.expected;
    SWC::ISwcTTShifterStrategyDirectionalSewing* selected = distributor->getDirectionalStrategy();
    if (expected == "scalings") {
      EXPECT_NE(dynamic_cast<SWC::CSwcTTShifterStrategyDependingOnDirectionAndScalings*>(selected), nullptr);
    } else if (expected == "only") {
      EXPECT_NE(dynamic_cast<SWC::CSwcTTShifterStrategyDependingOnDirectionOnly*>(selected), nullptr);
    } else {
      EXPECT_EQ(selected, nullptr);
    }
  }
}

// Works with a tension whose default and user value differ by 1, so that an offset can be told
// from an absolute value. The display switch decides whether the hidden or the transparent handler
// applies it.
class SwcThreadTensionOfTheStitch : public SwcCoordDistributor {
 protected:
  void SetUp() override {
    SwcCoordDistributor::SetUp();
    attach<CParameterOwner>(PARI::VYX_THREAD_TENSION);
    // The pattern's tension: 4 by default, 5 as the sewer set it.
    auto* tension = new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(4.0F),
                                         new PARI::CVariant(0.0F), new PARI::CVariant(9.0F));
    // The default of 4 stays in the parameter beside the user value, and the hidden handler needs
    // both to work out its offset.
    tension->setUserFloat(5.0F);
    parameters[PARI::SEW_THREAD_TENSION] = PARI::TParameterConstPtr(tension);
  }
  // Writes to the store of last published values. If it isn't called, the switch counts as
  // unpublished and the hidden handler stays selected.
  void show(bool transparent) {
    rememberPublished(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY, new PARI::CVariant(transparent))));
  }
  void apply() {
    onSwc([this] { distributor->applyThreadTension(); });
  }
};

// The hidden handler leaves the parameter alone and puts the difference on the axis as a shift, 5
// - 4 = 1 with an emphasis of 1. Hence no control link may be written at all.
TEST_F(SwcThreadTensionOfTheStitch, WithoutAShifterTheHiddenHandlerShiftsByTheInheritedDefaultsOffset) {
  // Read with inheritance the pattern's tension defaults to 5.
  inherited[PARI::SEW_THREAD_TENSION] = floatParameter(PARI::SEW_THREAD_TENSION, 5.0F);
  start();
  // Kind 9 removes the named shifter. As long as a shifter is set, the handlers aren't called, as
  // the test of the shifter that cannot adjust shows.
  onSwc([this] { distributor->selectShifterStrategy(longParameter(PARI::SEW_THREAD_TENSION_STRATEGY, 9)); });
  ASSERT_EQ(distributor->getShifterStrategy(), nullptr);
  EXPECT_TRUE(distributor->isHiddenHandlerSelected()) << "never published: hidden stays";
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  apply();
  EXPECT_FLOAT_EQ(axisShift(), 1.0F) << "5 against the default 4";
  EXPECT_FLOAT_EQ(axisEmphasis(), 1.0F);
}

// The opposite of the hidden handler: the shift goes back to 0 and the tension itself is written
// to the parameter, forced and on layer 0. The emphasis is 1 here, so the 5 is written as 5.
TEST_F(SwcThreadTensionOfTheStitch, TheTransparentHandlerSetsTheValueAndWritesItBackTimesTheEmphasis) {
  start();
  show(true);
  onSwc([this] { distributor->selectShifterStrategy(longParameter(PARI::SEW_THREAD_TENSION_STRATEGY, 9)); });
  // A shift other than 0 is needed beforehand, or the check for 0 would hold without the handler
  // doing anything.
  setAxisShift(0.5F);
  calls.take();
  apply();
  EXPECT_FALSE(distributor->isHiddenHandlerSelected());
  EXPECT_FLOAT_EQ(axisShift(), 0.0F);
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"controlLink 14=5 force 1 layer 0"}));
  // A tension set on the temporary layer stays the parameter's: no move.
  auto* temporary = new PARI::CParameter(PARI::SEW_THREAD_TENSION, new PARI::CVariant(4.0F),
                                         new PARI::CVariant(0.0F), new PARI::CVariant(9.0F));
  temporary->setTempFloat(6.0F);
  // The parameter is replaced as a whole, so the next apply reads the temporary 6. The axis gets
  // no message this time, but the value is still written back.
  parameters[PARI::SEW_THREAD_TENSION] = PARI::TParameterConstPtr(temporary);
  sent.take();
  apply();
  EXPECT_EQ(sent.take(), std::vector<std::string>{});
  EXPECT_EQ(calls.take(), (std::vector<std::string>{"controlLink 14=6 force 1 layer 0"}));
}

// A selected shifter takes precedence over both handlers even when it has nothing to adjust. The
// shift of 0.25 set by hand stays and no control link is written, although the transparent display
// is on.
TEST_F(SwcThreadTensionOfTheStitch, AShifterThatCannotAdjustLeavesBothHandlersUncalled) {
  start();
  show(true);
  // The named shifter has to be there, as this is what keeps the handlers from being called.
  ASSERT_NE(distributor->getShifterStrategy(), nullptr);
  calls.take();
  sent.take();
  setAxisShift(0.25F);
  apply();
  EXPECT_EQ(calls.take(), std::vector<std::string>{});
  EXPECT_FLOAT_EQ(axisShift(), 0.25F);
}

// The scaled width is 9 x 0.5 = 4.5 and the scaled length 5 x 1 = 5, so the width is 90 percent of
// the length. That is within a ratio of 100 but not of 80. With scale Y 0 there is no length to
// divide by, and the answer is no, as it is when the ratio or a scale is missing.
TEST_F(SwcThreadTensionOfTheStitch, StepStitchRatioNeedsTheRatioAndBothScalesAndALength) {
  start();
  struct SCase {
    std::optional<std::int32_t> ratio;
    std::optional<float> scaleX;
    std::optional<float> scaleY;
    bool reached;
  };
  // Width 9 (the needle's -4.5 to 4.5), length 5 (feed Y without an axis).
  for (const SCase c : {SCase{100, 0.5F, 1.0F, true}, SCase{80, 0.5F, 1.0F, false}, SCase{100, 0.5F, 0.0F, false},
                        SCase{{}, 0.5F, 1.0F, false}, SCase{100, {}, 1.0F, false}}) {
    SCOPED_TRACE(std::to_string(c.ratio.value_or(-1)));
    PARI::detail::forgetLastParameterValues();
    // The ratio comes from the last published values, the two scales from the processor, so both
    // sources are cleared for each case.
    if (c.ratio) rememberPublished(longParameter(PARI::SEW_STEP_STITCH_RECOGNITION_SL_SW_RATIO, *c.ratio));
    parameters.erase(PARI::SEW_SCALE_X);
    parameters.erase(PARI::SEW_SCALE_Y);
    if (c.scaleX) parameters[PARI::SEW_SCALE_X] = floatParameter(PARI::SEW_SCALE_X, *c.scaleX);
    if (c.scaleY) parameters[PARI::SEW_SCALE_Y] = floatParameter(PARI::SEW_SCALE_Y, *c.scaleY);
    bool reached = !c.reached;
    onSwc([&] { reached = distributor->isStepStitchRatioReached(); });
    EXPECT_EQ(reached, c.reached);
  }
}

// ---- twenty stitches from the window edges to the stepper messages ----


// The stitch supply itself (facade, command supplier, the registry's
// processor) over one segment of zig-zag stitches whose every value differs
// from the one before, so that no axis keeps a move back as unchanged.
class SwcStitchRun : public SwcCoordDistributor {
 protected:
  // The start uses up one command and the test twenty more, so 24 leaves a few stitches and the
  // end of the combination isn't reached.
  static constexpr int kStitches = 24;
  // Gives 0.5, -0.625, 0.75, -0.5, 0.625 and so on: the side changes with every stitch, and the
  // amount changes too.
  static float xOf(int i) { return (i % 2 == 0 ? 1.0F : -1.0F) * (0.5F + 0.125F * static_cast<float>(i % 3)); }
  // Rises by a sixteenth from 1 to 2.4375 at the last stitch. The steps can be held exactly in a
  // float, so no rounding blurs the difference between two stitches.
  static float yOf(int i) { return 1.0F + 0.0625F * static_cast<float>(i); }

  void SetUp() override {
    SwcCoordDistributor::SetUp();
    // The whole supply is set up in one job on the sewing controller's thread, the thread on which
    // the worker will later fetch from it.
    onSwc([this] {
      // The manager owns the facade, which is why the facade is kept as a plain pointer and the
      // manager has to live longer than its users.
      manager = std::make_unique<REZ::CUniversalSewingProcessorMGR>();
      facade = manager->getUniversalSewingProcessor();
      supplyProcessor = dynamic_cast<REZ::CProcessor*>(REZ::CRezManager::instance()->getProcessor());
      ASSERT_NE(supplyProcessor, nullptr);
      supplyProcessor->setUp(false);
      const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
      const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
      const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
      // Each action is one stitch, added in sewing order; the supply hands them out in this order.
      for (int i = 0; i < kStitches; ++i) segment->addChild(reztest::newAction(xOf(i), yOf(i)));
      pattern->addChild(segment);
      combination->addChild(pattern);
      REZ::CRez2003StitchManager* stitchManager = REZ::CRez2003StitchManager::findInstance();
      ASSERT_NE(stitchManager, nullptr);
      stitchManager->getSingleModeSupplier().loadCombination(
          suppliertest::readerOf(combination, 21), true);
      ASSERT_FALSE(facade->isCombinationEmpty());
      // The combination was loaded into the supplier above and is now given to the processor as
      // well. The facade restarts the regular sewing after both have it.
      ASSERT_TRUE(supplyProcessor->setCombination(combination));
      ASSERT_TRUE(supplyProcessor->process(false));
      facade->restartRegularSewing(0, true);
      // From here on the distributor's side talks to this facade instead of the mocked processor
      // of the base fixture.
      SWC::setUniversalSewingProcessor(facade);
    });
  }
  void TearDown() override {
    onSwc([this] {
      // The order matters: the worker goes first because it still uses the facade, then the mock
      // is put back in place, and the manager that owns the facade follows after that.
      worker.reset();
      SWC::setUniversalSewingProcessor(&processor);
      // The pointer is still null if SetUp stopped before reaching the processor, and TearDown
      // runs in that case too.
      if (supplyProcessor != nullptr) supplyProcessor->setCombination(REZ::TElementPtr());
      manager.reset();
      REZ::CRezManager::destroyInstance();
    });
    SwcCoordDistributor::TearDown();
  }
  // The sewing worker, with its distributor and clock generator, started
  // and on the trigger window as the controller has it.
  void startWorker() {
    // The worker brings its own distributor. The member that start() would fill stays empty in
    // these tests.
    worker = makeOn<SWC::CSwcSewingWorkerDualLayerCoords>(*swc_, configuration.get(), &controller,
                                                          swc_->getReactiveThread());
    onSwc([this] {
      ASSERT_TRUE(worker->doStartBehavior());
      // Without the registration the window messages sent by edge() would not reach the worker.
      worker->doRegisterCB();
    });
  }
  // One edge of the trigger window in forward rotation, from the shaft's
  // thread.
  void edge(bool inWindow) {
    // The message refers to the window's name, which outlives its handling.
    const std::string window = "NPX_Enable";
    shaft().run([&] {
      UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender sender;
      sender.send(window, inWindow, 1, 2000);
    });
    // The edge is sent from another thread and handled on this one. When the empty job has run,
    // everything queued before it is done and sent can be read.
    onSwc([] {});
  }
  vyxtest::CRunner& shaft() {
    // The thread is made at the first edge and used again for the later ones, so all edges come
    // from one thread and in order.
    if (shaft_ == nullptr) shaft_ = &thread("UMS", 10);
    return *shaft_;
  }

  // The supply's process-wide state, fresh before and after.
  supplytest::CFreshSupplyState fresh;
  std::unique_ptr<REZ::CUniversalSewingProcessorMGR> manager;
  USPI::IUniversalSewingProcessor* facade = nullptr;
  REZ::CProcessor* supplyProcessor = nullptr;
  std::unique_ptr<SWC::CSwcSewingWorkerDualLayerCoords> worker;
  vyxtest::CRunner* shaft_ = nullptr;
};

// Runs the chain from the window message through worker, distributor and the actual stitch supply
// to the actuator messages. The needle position goes out at the entry and the feeds of the same
// stitch at the exit.
TEST_F(SwcStitchRun, TwentyStitchesGoFromTheWindowEdgesToTheSteppersNeedleFirstAndFeedsOneEdgeLater) {
  attachFeeds();
  startWorker();
  sent.take();
  // What the steppers get, to the thousandth of a millimetre.
  const auto mm = [](double value) {
    // The expected values are rounded to 0.001 before they are turned into text, because the lists
    // are compared as strings.
    helpers::roundToMultiple(value, 0.001);
    return num(value);
  };
  // Grows over the whole run and is compared with all entries so far. A message too many, too few
  // or out of order at any stitch is therefore noticed at that very edge.
  std::vector<std::string> expected;
  double previousX = 0.0;
  for (int stitch = 1; stitch <= 20; ++stitch) {
    SCOPED_TRACE(stitch);
    edge(true);
    double x = 0.0;
    double feedY = 0.0;
    // The command is read on the thread that changes it, after the edge has been handled, so x and
    // feed Y belong to the same stitch.
    onSwc([&] {
      const SWC::CSwcCoordDistributor& distributor = *worker->getItsCSwcCoordDistributor();
      x = distributor.getCurrentCommand()->getMyAbsoluteX();
      feedY = distributor.getCurrentCommand()->getMyFabricFeedY();
    });
    // The first stitch has no predecessor: previousX is still 0 and the product couldn't be
    // negative.
    if (stitch > 1) {
      EXPECT_LT(x * previousX, 0.0) << "the supply moves on: the zig-zag changes sides at every stitch";
    }
    previousX = x;
    expected.push_back("CMsgNPXMoveToPositionMm " + mm(x) + " 0");
    EXPECT_EQ(sent.entries(), expected) << "the entry sends the needle position alone";
    edge(false);
    // No feed X message is expected, since the stitches differ in needle position and feed Y
    // alone. The upper feed follows the feed Y unchanged because no balance is set.
    expected.push_back("CMsgFFYSetWorkFeedMm " + mm(feedY));
    expected.push_back("CMsgUFYSetWorkFeedMm " + mm(feedY));
    EXPECT_EQ(sent.entries(), expected) << "the exit sends the feeds of the command the entry fetched";
  }
  // Every stitch is counted in its segment's coordinate tables.
  EXPECT_EQ(linesWith("SWC/Info/Out> coords").size(), 40U);
}
}  // namespace
}  // namespace swc_coord_distributor_test
