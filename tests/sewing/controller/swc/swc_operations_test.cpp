// The operations registry: which operations exist and in which order, which
// ids reach which in-operation (change requests and change notifications,
// with the stated orders of the ids served twice), which out-operation each
// processor callback reaches, the run-time switches of the securing and
// tie-up observers, the length-control mode, a duplicate binding, and the
// reception of the parameter channels.
#include "sewing/controller/swc/swc_operations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/pari_test_support.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/trace_capture.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_operations_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using SWC::CInOperation;
using SWC::COperationCall;
using SWC::COutOperation;
using SWC::CSwcOperations;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

// The source name an assertion raised by the registry carries. The tests compare it with the
// result of assertionSourceOf, which is an empty string when no assertion fires.
constexpr const char* kAssertSource = "swc/defaultconfig/cswcoperations";

// Built from the id alone, so the parameter carries no value. Operations that need one stay silent
// on it, which is why some routes below expect no receiver.
TParameterConstPtr parameterOf(std::int32_t id) { return TParameterConstPtr(new CParameter(id)); }

// One call that reached an in-operation, with the operation's class.
struct CReached {
  // Calls come from two places, the operations' own records and the writes seen by the processor
  // mock. The sequence number is what lets both be merged into one order, so both must draw it
  // from the same counter.
  std::string operation;
  std::string call;
  std::uint64_t sequence;
};

// The registry over a mocked controller and processor. The plain
// in-operation writes what reaches it into the processor's control link:
// each such write counts as a call that reached it.
class SwcOperations : public ::testing::Test {
 protected:
  // The registry is a member of the fixture and is therefore already constructed when this runs.
  // The processor is installed afterwards, in time for the calls made by the test bodies.
  void SetUp() override {
    SWC::setUniversalSewingProcessor(&processor);
    // Matches the plain parameter write only. The fifth argument must be false and the last one
    // TEMP, so the length-control write, which passes true there, is not logged. Each match is
    // noted as a CInOperation call, whichever operation made it, because several operations write
    // the value in the same way.
    ON_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
        .WillByDefault([this](const PARI::TParameterPtr&, const USPI::CElementScope*, bool, bool, bool,
                              std::int32_t) {
          writes.push_back({"CInOperation", "onParameterValue", SWC::nextOperationCallSequence()});
          return true;
        });
  }
  // The processor mock is a member and dies with the fixture, so the global pointer to it is taken
  // back first.
  void TearDown() override { SWC::setUniversalSewingProcessor(nullptr); }

  // The operations that the calls of `action` reached, in the order reached.
  template <class TOperation, class F>
  std::vector<std::string> reachedBy(const std::list<TOperation*>& operations, F&& action) {
    // Old records are dropped before the action, so the result holds what this one action caused
    // and a test can call the helper repeatedly.
    for (TOperation* operation : operations) operation->clearCalls();
    writes.clear();
    action();
    // Starts from the writes the mock logged and adds the calls each operation recorded itself. At
    // this point the entries are grouped by origin, not by time.
    std::vector<CReached> reached = writes;
    for (TOperation* operation : operations) {
      for (const COperationCall& call : operation->getCalls()) {
        reached.push_back({operation->getOperationName(), call.operation, call.sequence});
      }
    }
    // Sorting by sequence number restores the real order across operations. With a write at 7, a
    // recorded call at 8 and a write at 9, the recorded call ends up between the two writes,
    // though it was appended last.
    std::sort(reached.begin(), reached.end(),
              [](const CReached& a, const CReached& b) { return a.sequence < b.sequence; });
    std::vector<std::string> names;
    for (const CReached& r : reached) names.push_back(r.operation + " " + r.call);
    return names;
  }
  // Uses the registry of change requests. Its counterpart below uses the separate registry of
  // observed changes, so the same id can give different receivers in the two.
  std::vector<std::string> changeRequestReceivers(std::int32_t id) {
    return reachedBy(operations.getInOperations(),
                     [&] { operations.notifyParameterChanged(parameterOf(id)); });
  }
  std::vector<std::string> changeNotificationReceivers(std::int32_t id) {
    return reachedBy(operations.getInOperations(),
                     [&] { operations.notifyObservedParameterChanged(parameterOf(id)); });
  }

  // Declaration order matters: the registry receives the controller's address in its initializer,
  // so the controller must come first. Destruction runs in reverse, so both mocks outlive the
  // registry.
  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  CSwcOperations operations{&controller};
  // The plain in-operation's writes since the last `reachedBy`.
  std::vector<CReached> writes;
};

// ---- creation ----

constexpr std::array<std::string_view, 53> kInOperationsInCreationOrder = {
    "CInOperation", "CInOpThreadTension", "CInOpScaleXY", "CInOpCombinationScaleXY",
    "CInOpMakeSameXY", "CInOpOffsetX", "CInOpPatternRewind", "CInOpPermanentReverseSewing",
    "CInOpTemporaryReverseSewingStart", "CInOpTemporaryReverseSewingStop",
    "CInOpPermanentReverseIteration", "CInOpTemporaryReverseIterationStart",
    "CInOpTemporaryReverseIterationStop", "CInOpBackSteppingPressed", "CInOpBackSteppingReleased",
    "CInOpSegmentChange", "CInOpActionTemporaryImmediatelyInsertSecuringStitches",
    "CInOpFunctionChainSecuring", "CInOpFunctionChainPatternTemporaryBreakAtEnd",
    "CInOpFunctionChainFootControllerBackKick", "CInOpCombinationTemporaryBreakAtEnd",
    "CInOpPatternTemporaryBreakAtEnd", "CInOpSegmentTemporaryBreakAtEnd", "CInOpSelectPattern",
    "CInOpSelectSegment", "CInOpLMSSensor", "CInOpActivateLMS", "CInOpActivateStitchCounter",
    "CInOpActivateMmCounter", "CInOpActivateManual", "CInOpInsertSecuringStitchesInSingleMode",
    "CInOpInsertSecuringStitchesOnThreadCutterStarted", "CInOpElongation", "CInOpStitchDensity",
    "CInOpMirrorHorizontal", "CInOpPatternTaperingLength", "CInOpPatternCuttingSpaceLength",
    "CInOpPatternCuttingSpaceWidth", "CInOpChangePatternOffset", "CInOpOrientationAngle",
    "CInOpThreadTensionCorrection", "CInOpPresserFootChangeObserver", "CInOpPresserFootPressure",
    "CInOpHeadFrameButtonMode", "CInOpAllowedNeedleBarRange",
    "CInOpMachineUpperFeedYFactorChanged", "CInOpThreadTensionOffsetChanged",
    "CInOpInsertTieUpStitches", "CInOpThreadlessStitching", "CInOpPresserFootPositionObserver",
    "CInOpUpperFeedIsActivatedObserver", "CInOpSewingToolNeedleName",
    "CInOpSewingToolStitchPlateName"};

// The array size is part of the check. A name too many does not compile, and a name too few leaves
// an empty view at the end that matches no operation. A new out-operation therefore needs its name
// at the right place and a larger size, here and likewise in the in-direction list.
constexpr std::array<std::string_view, 45> kOutOperationsInCreationOrder = {
    "COutOperation", "COutOpPatternSiblingIndex", "COutOpPermanentReverseY",
    "COutOpTemporaryReverseYIsNotAllowed", "COutOpRepeatCount", "COutOpRepeatRemainder",
    "COutOpScaleXY", "COutOpCombinationScaleXY", "COutOpSewingSpeed", "COutOpSegmentChange",
    "COutOpSewingToolNotification", "COutOpThreadTension", "COutOpTieUpStrategy",
    "COutOpThreadTensionStrategy", "COutOpThreadTensionStrategyDirectionalSewing",
    "COutOpPresserFootPressure", "COutOpDedicatedPresserFootPressure", "COutOpSkipStitches",
    "COutOpToggleSingleCombiMode", "COutOpUpdateSnapShot", "COutOpRestrictedRangeX",
    "COutOpElementIndex", "COutOpLengthControlMode", "COutOpRecordingFinished",
    "COutOpLMSCurrentLength", "COutOpPatternCuttingSpaceLength", "COutOpMirrorHorizontal",
    "COutOpMirrorVertical", "COutOpElongation", "COutOpStitchDensity",
    "COutOpInsertSecuringStitchesInSingleMode", "COutOpFunctionChainIsActive",
    "COutOpInsertKLVSecuringStitches", "COutOpPatternNeedsFeedDogInactive",
    "COutOpTemporaryReverseSewing", "COutOpBackStepping", "COutOpOrientationAngle",
    "COutOpUpperFeedY", "COutOpPatternTaperingLength", "COutOpPatternCuttingSpaceWidth",
    "COutOpBalanceX", "COutOpDistortionX", "COutOpChangePatternOffset", "COutOpOffsetX",
    "COutOpBaselinePosition"};

// Works for both directions, since it needs nothing but getOperationName. The views copy no text,
// so they are to be used while the names they refer to still exist.
template <class TOperation>
std::vector<std::string_view> namesOf(const std::list<TOperation*>& operations) {
  std::vector<std::string_view> names;
  for (TOperation* operation : operations) names.emplace_back(operation->getOperationName());
  return names;
}

TEST_F(SwcOperations, EveryOperationExistsOnceInCreationOrder) {
  // ElementsAreArray compares length, order and content, so a missing, additional or moved
  // operation fails the test.
  EXPECT_THAT(namesOf(operations.getInOperations()),
              ::testing::ElementsAreArray(kInOperationsInCreationOrder));
  EXPECT_THAT(namesOf(operations.getOutOperations()),
              ::testing::ElementsAreArray(kOutOperationsInCreationOrder));
}

TEST_F(SwcOperations, TheKeyFunctionAccessorsGiveTheirOwnClasses) {
  // Pairs each accessor with the class name it must return. Two accessors mixed up would still
  // give valid pointers, and only the name shows the difference.
  const std::pair<CInOperation*, std::string_view> accessors[] = {
      {operations.getItsCInOpActionTemporaryImmediatelyInsertSecuringStitches(),
       "CInOpActionTemporaryImmediatelyInsertSecuringStitches"},
      {operations.getItsCInOpAllowedNeedleBarRange(), "CInOpAllowedNeedleBarRange"},
      {operations.getItsCInOpBackSteppingPressed(), "CInOpBackSteppingPressed"},
      {operations.getItsCInOpBackSteppingReleased(), "CInOpBackSteppingReleased"},
      {operations.getItsCInOpFunctionChainFootControllerBackKick(),
       "CInOpFunctionChainFootControllerBackKick"},
      {operations.getItsCInOpFunctionChainPatternTemporaryBreakAtEnd(),
       "CInOpFunctionChainPatternTemporaryBreakAtEnd"},
      {operations.getItsCInOpFunctionChainSecuring(), "CInOpFunctionChainSecuring"},
      {operations.getItsCInOpPatternRewind(), "CInOpPatternRewind"},
      {operations.getItsCInOpPatternTemporaryBreakAtEnd(), "CInOpPatternTemporaryBreakAtEnd"},
      {operations.getItsCInOpSegmentChange(), "CInOpSegmentChange"},
      {operations.getItsCInOpTemporaryReverseIterationStop(),
       "CInOpTemporaryReverseIterationStop"},
      {operations.getItsCInOpTemporaryReverseSewingStart(), "CInOpTemporaryReverseSewingStart"},
      {operations.getItsCInOpTemporaryReverseSewingStop(), "CInOpTemporaryReverseSewingStop"},
  };
  for (const auto& [operation, name] : accessors) {
    // Stops the test at a null accessor, because the next line dereferences the pointer.
    ASSERT_NE(operation, nullptr) << name;
    EXPECT_EQ(operation->getOperationName(), name);
  }
}

TEST_F(SwcOperations, TheRegistrationsAndBindingsAddUpPerDirection) {
  // Counted by taking each registration away again: an operation answers
  // true once per id it was registered for.
  std::size_t requests = 0;
  // Observer registrations are counted apart from requests, since an id may be registered in
  // either registry or in both.
  std::size_t notifications = 0;
  std::size_t bindings = 0;
  // The range is inclusive and bounds the count: a registration under an id above 640 would not be
  // included in the sums. The loops also empty both in-registries, so no routing can be tested
  // after them on the same object.
  for (std::int32_t id = 0; id <= 640; ++id) {
    for (CInOperation* operation : operations.getInOperations()) {
      while (operations.unregisterInOperation(id, operation)) ++requests;
      while (operations.unregisterObserverOperation(id, operation)) ++notifications;
    }
    // An id has at most one out-operation, so one lookup per id is enough and nothing is removed.
    if (operations.findOutOperation(id) != nullptr) ++bindings;
  }
  EXPECT_EQ(requests, 71u);
  EXPECT_EQ(notifications, 19u);
  // The two binding tables further down name 30 and 34 ids, 64 of these 86. A new binding
  // therefore changes this sum even when neither table lists it.
  EXPECT_EQ(bindings, 86u);
}

TEST(SwcOperationsCreation, ANullControllerIsRefused) {
  // The temporary registry is built inside the lambda so that the assertion raised by its
  // constructor is caught and its source can be compared.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CSwcOperations operations(nullptr); }),
            kAssertSource);
}

TEST_F(SwcOperations, TheChainAndTheLengthSensorOfTheControllerGoToTheirOutOperations) {
  // The controller's parts are only passed on; any distinct addresses do.
  alignas(8) static char chain[8];
  // Three separate buffers give three distinct addresses, aligned to 8 bytes for the pointer types
  // they are cast to. The test compares these pointers and never looks behind them, as there are
  // no real objects there.
  alignas(8) static char securingChain[8];
  alignas(8) static char sensor[8];
  auto* backKick = reinterpret_cast<SWC::CSwcFunctionChainFootControllerBackKick*>(chain);
  auto* securing = reinterpret_cast<SWC::CSwcFunctionChainSecuring*>(securingChain);
  auto* lms = reinterpret_cast<SWC::CSwcLMSSensorCB*>(sensor);
  NiceMock<vyxtest::CSewingControllerMock> owner;
  // The return values are set before the second registry is built, so that they are in place for
  // whatever its construction asks of the controller. The fixture's own registry belongs to
  // another controller mock and is not affected.
  ON_CALL(owner, getItsFunctionChainFootControllerBackKick()).WillByDefault(Return(backKick));
  ON_CALL(owner, getItsFunctionChainSecuring()).WillByDefault(Return(securing));
  ON_CALL(owner, getItsCSwcLMSSensorCB()).WillByDefault(Return(lms));
  CSwcOperations withParts(&owner);
  // The cast yields null both when the id has no binding and when the bound operation is of
  // another class. The single ASSERT_TRUE below covers both cases for all four ids before any of
  // them is used.
  auto* remainder = dynamic_cast<SWC::COutOpRepeatRemainder*>(
      withParts.findOutOperation(PARI::SEW_PATTERN_REPEAT_REMAINDER));
  auto* chainActive = dynamic_cast<SWC::COutOpFunctionChainIsActive*>(
      withParts.findOutOperation(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE));
  auto* tools = dynamic_cast<SWC::COutOpSewingToolNotification*>(
      withParts.findOutOperation(PARI::VYX_NEEDLE_RECOMMENDATION));
  auto* lengthControl = dynamic_cast<SWC::COutOpLengthControlMode*>(
      withParts.findOutOperation(PARI::SEW_LENGTH_CONTROL_MODE));
  ASSERT_TRUE(remainder && chainActive && tools && lengthControl);
  // The controller also offers the back-kick chain at a different address. If the registry handed
  // on the wrong chain, this comparison and the next would fail.
  EXPECT_EQ(remainder->getItsChain(), securing) << "the chain started at the last repetition";
  EXPECT_EQ(chainActive->getItsChain(), securing) << "the chain told when its stitches are done";
  EXPECT_EQ(tools->getItsCSwcLMSSensorCB(), lms);
  EXPECT_EQ(lengthControl->getItsCSwcLMSSensorCB(), lms);
}

// ---- in-direction ----

struct CInRoute {
  // One routing case: the id to send, the registry to send it through, and the receivers expected
  // in call order. An empty receiver list is a real expectation, namely that nothing is reached.
  std::int32_t id;
  bool changeRequest;  // else a change notification
  std::vector<std::string_view> receivers;
};

TEST_F(SwcOperations, ChangeRequestsAndNotificationsReachTheirInOperationsInTheStatedOrder) {
  using namespace PARI;
  // Two equal names in a row mean two writes, not one operation called twice. The mock logs writes
  // of derived operations under CInOperation as well, so this table checks how many writes an id
  // causes and not which class made them.
  const CInRoute routes[] = {
      // the mirror ids split: two to the mirror operation (shown with the
      // geometry operations), four to the generic one
      {SEW_SEGMENT_MIRROR_HORIZONTAL, true, {"CInOperation"}},
      {SEW_COMBINATION_MIRROR_VERTICAL, true, {"CInOperation"}},
      {SEW_PATTERN_MIRROR_VERTICAL, true, {"CInOperation"}},
      {SEW_SEGMENT_MIRROR_VERTICAL, true, {"CInOperation"}},
      // the ids served twice (the single-mode securing operation and the
      // securing chain's operation write the value as the generic one does,
      // so does the thread-tension operation before the generic one; the
      // width operation writes nothing of a new width, see the geometry
      // operations)
      {SEW_INSERT_SECURING_STITCHES, true, {"CInOperation", "CInOperation"}},
      {SEW_PATTERN_CUTTING_SPACE_WIDTH, true, {"CInOperation"}},
      {SEW_THREAD_TENSION, true, {"CInOperation", "CInOperation"}},
      // one each (the reverse iteration is written as permanent reverse
      // sewing; segment selection and presser-foot pressure take no
      // parameter without a value, see the length-control operations)
      {SEW_PERMANENT_REVERSE_ITERATION, true, {"CInOperation"}},
      {VYX_PRESSER_FOOT_RECOMMENDATION, true, {"CInOperation"}},
      {SEW_ELEMENT_SEGMENT_INDEX, true, {}},
      {SEW_PRESSER_FOOT_PRESSURE, true, {}},
      // nothing: not observed, or observed in the other registry only
      {SEW_TAPERING_IS_ACTIVE, true, {}},
      {SEW_HEAD_FRAME_BUTTON_MODE, true, {}},
      {SEW_INSERT_SECURING_STITCHES, false, {}},
      // change notifications of the generic operation (the observers follow)
      {VYX_FADE_DISTANCE_TO_STOP, false, {"CInOperation"}},
      {SEW_Y_AXIS_RESOLUTION, false, {"CInOperation"}},
  };
  for (const CInRoute& route : routes) {
    std::vector<std::string> expected;
    for (std::string_view receiver : route.receivers) {
      // Builds the text reachedBy returns, so one receiver "CInOperation" becomes "CInOperation
      // onParameterValue". The whole lists are compared, which makes an unexpected extra receiver
      // fail too.
      expected.push_back(std::string(receiver) + " onParameterValue");
    }
    EXPECT_EQ(route.changeRequest ? changeRequestReceivers(route.id)
                                  : changeNotificationReceivers(route.id),
              expected)
        << "id " << route.id << (route.changeRequest ? " request" : " notification");
  }
}

TEST_F(SwcOperations, TheObserversAreRegisteredForTheirIdsAsChangeNotificationsOnly) {
  using namespace PARI;
  // Two operations observe two ids each, the tie-up one and the upper-feed factor one. They
  // therefore appear twice, once per id.
  const std::pair<std::int32_t, std::string_view> registrations[] = {
      {SEW_THREAD_TENSION_OFFSET, "CInOpThreadTensionOffsetChanged"},
      {SEW_HEAD_FRAME_BUTTON_MODE, "CInOpHeadFrameButtonMode"},
      {SEW_TIE_UP_STITCHES, "CInOpInsertTieUpStitches"},
      {VYX_TIE_UP_STITCHES, "CInOpInsertTieUpStitches"},
      {VYX_ALLOWED_NEEDLE_BAR_RANGE, "CInOpAllowedNeedleBarRange"},
      {VYX_UPPER_FEED_Y_FACTOR, "CInOpMachineUpperFeedYFactorChanged"},
      {VYX_UPPER_FEED_IS_ACTIVATED, "CInOpUpperFeedIsActivatedObserver"},
      {VYX_UPPER_FEED_Y_OFFSET, "CInOpMachineUpperFeedYFactorChanged"},
      {VYX_THREADLESS_STITCHING, "CInOpThreadlessStitching"},
      {VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION, "CInOpPresserFootPositionObserver"},
      {VYX_NEEDLE_NAME, "CInOpSewingToolNeedleName"},
      {VYX_STITCH_PLATE_NAME, "CInOpSewingToolStitchPlateName"},
  };
  // Registration is read off the answers to unregistering, without sending anything. That works
  // for observers which would need a value or a processor reply to show a reaction. It consumes
  // the registrations, so each id can be asked only once.
  for (const auto& [id, name] : registrations) {
    std::vector<std::string_view> observers;
    for (CInOperation* operation : operations.getInOperations()) {
      EXPECT_FALSE(operations.unregisterInOperation(id, operation)) << name << " takes no change request";
      if (operations.unregisterObserverOperation(id, operation)) observers.push_back(operation->getOperationName());
    }
    // Comparing with a list of exactly one name also rules out that a second operation observes
    // the same id.
    EXPECT_EQ(observers, std::vector<std::string_view>{name}) << "id " << id;
  }
}

TEST_F(SwcOperations, AChangeRequestHandedOnAsAnAmountReachesTheIncrementOperation) {
  // The measured length's operation hands every amount to the
  // length-measurement updater, which does not exist here.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              operations.notifyParameterChangeRequest(parameterOf(PARI::SEW_LMS_CURRENT_LENGTH));
            }),
            "swc/defaultconfig/cswclmsupdater");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] {
              operations.notifyParameterChangeRequest(parameterOf(PARI::SEW_BALANCE_X));
            }),
            "")
      << "another id does not reach it";
}

TEST_F(SwcOperations, AnEmptyParameterIsRefusedByEveryNotification) {
  // The lambdas have different types, and std::function lets them share one array. Each entry
  // passes an empty pointer to another public entry point, and all three must refuse it in the
  // registry itself, before any operation sees it.
  const std::function<void()> notifications[] = {
      [&] { operations.notifyParameterChanged(TParameterConstPtr()); },
      [&] { operations.notifyParameterChangeRequest(TParameterConstPtr()); },
      [&] { operations.notifyObservedParameterChanged(TParameterConstPtr()); },
  };
  for (const auto& notify : notifications) {
    EXPECT_EQ(vyxtest::assertionSourceOf(notify), kAssertSource);
  }
}

// ---- switches at run time ----

TEST_F(SwcOperations, ReRegisteringMovesAnObserverOfTheSecuringIdToTheEnd) {
  // Both operations write the value as the generic operation does; the
  // single-mode one then asks whether the processor stands at a segment's
  // end, which tells the two apart.
  ON_CALL(processor, isAtSegmentEnd()).WillByDefault([this] {
    // Logged by hand with a number from the common sequence, so this query sorts correctly among
    // the writes. Only the single-mode operation asks it here, which gives that operation a mark
    // of its own in otherwise equal entries.
    writes.push_back({"CInOpInsertSecuringStitchesInSingleMode", "isAtSegmentEnd", SWC::nextOperationCallSequence()});
    return false;
  });
  const std::string written = "CInOperation onParameterValue";
  const std::string singleMode = "CInOpInsertSecuringStitchesInSingleMode isAtSegmentEnd";
  // Read as write and query by the single-mode operation, then the write by the chain's operation.
  // The query always directly follows the write it belongs to.
  const std::vector<std::string> singleModeFirst = {written, singleMode, written};
  // The reverse order: first the chain's write, then the single-mode operation's write and query.
  const std::vector<std::string> chainFirst = {written, written, singleMode};

  // The chain's operation starts out registered. Taking it away and adding it again puts it behind
  // the single-mode operation, and the repeated calls answer false without adding a second
  // registration, since the result below still shows two writes and not three.
  EXPECT_TRUE(operations.disableFunctionChainSecuring());
  EXPECT_FALSE(operations.disableFunctionChainSecuring()) << "no longer registered";
  EXPECT_TRUE(operations.enableFunctionChainSecuring());
  EXPECT_FALSE(operations.enableFunctionChainSecuring()) << "registered already";
  EXPECT_EQ(changeRequestReceivers(PARI::SEW_INSERT_SECURING_STITCHES), singleModeFirst);

  EXPECT_TRUE(operations.disableInsertSecuringStitchesInSingleMode());
  // With the single-mode operation gone, the chain's single write remains and no query appears.
  EXPECT_EQ(changeRequestReceivers(PARI::SEW_INSERT_SECURING_STITCHES),
            (std::vector<std::string>{written}));
  // Registering appends at the end, so the single-mode operation now follows the chain's. Whoever
  // switches these at run time also changes the order in which the id is served.
  EXPECT_TRUE(operations.enableInsertSecuringStitchesInSingleMode());
  EXPECT_EQ(changeRequestReceivers(PARI::SEW_INSERT_SECURING_STITCHES), chainFirst);
}

MATCHER_P(IsValuelessParameter, id, "") {
  // The null test comes first so that the id and value are read only from an existing parameter.
  // The last condition demands that the value be missing, not that it be zero.
  return !arg.isNull() && arg->getId() == id && !SWC::hasValue(arg);
}

TEST_F(SwcOperations, DisablingSecuringInSingleModePublishesTheIdWithoutValueEvenWhenNotRegistered) {
  // Two publications for two calls. The second call finds nothing to unregister and answers false,
  // but the id is still published, so the return value does not tell whether something was sent.
  EXPECT_CALL(controller,
              publishParameter(IsValuelessParameter(PARI::SEW_INSERT_SECURING_STITCHES)))
      .Times(2);
  EXPECT_TRUE(operations.disableInsertSecuringStitchesInSingleMode());
  EXPECT_FALSE(operations.disableInsertSecuringStitchesInSingleMode());
}

TEST_F(SwcOperations, TieUpStitchesAreObservedOnceHoweverOftenEnabled) {
  // A count without value only reaches the control link: one write per
  // observation.
  const std::vector<std::string> once = {"CInOperation onParameterValue"};
  // Enabled twice on purpose. A second registration would show up as two writes per notification
  // instead of one.
  operations.enableTieUpStitches(true);
  operations.enableTieUpStitches(true);
  EXPECT_EQ(changeNotificationReceivers(PARI::SEW_TIE_UP_STITCHES), once);
  EXPECT_EQ(changeNotificationReceivers(PARI::VYX_TIE_UP_STITCHES), once);
  // One disable ends the observation although enable was called twice. The switch is a plain on
  // and off without a count, and it covers both tie-up ids together.
  operations.enableTieUpStitches(false);
  EXPECT_TRUE(changeNotificationReceivers(PARI::SEW_TIE_UP_STITCHES).empty());
  EXPECT_TRUE(changeNotificationReceivers(PARI::VYX_TIE_UP_STITCHES).empty());
  operations.enableTieUpStitches(true);
  EXPECT_EQ(changeNotificationReceivers(PARI::SEW_TIE_UP_STITCHES), once);
}

// ---- out-direction ----

using TCallback = void (CSwcOperations::*)(std::int32_t);

// Ties a member function to its name, so that a loop can call it and still tell which callback it
// is dealing with.
struct CCallback {
  TCallback route;
  std::string_view name;
};

// The names are more than labels. One test compares them with the recorded call, another derives
// the expected value from the prefix "onSO" and the ending "ExitScope". They must match the
// functions exactly.
constexpr CCallback kCallbacks[] = {
    {&CSwcOperations::onCLChangeRange, "onCLChangeRange"},
    {&CSwcOperations::onCLChangeScope, "onCLChangeScope"},
    {&CSwcOperations::onCLChangeValue, "onCLChangeValue"},
    {&CSwcOperations::onCLEnterScope, "onCLEnterScope"},
    {&CSwcOperations::onCLExitScope, "onCLExitScope"},
    {&CSwcOperations::onSOChangeRange, "onSOChangeRange"},
    {&CSwcOperations::onSOChangeScope, "onSOChangeScope"},
    {&CSwcOperations::onSOChangeValue, "onSOChangeValue"},
    {&CSwcOperations::onSOEnterScope, "onSOEnterScope"},
    {&CSwcOperations::onSOExitScope, "onSOExitScope"},
};

TEST_F(SwcOperations, EveryProcessorCallbackReachesTheBoundOutOperation) {
  // A probe bound in place of the speed's out-operation hears each of the
  // ten callbacks for its id once, under the callback's own name.
  SWC::CRecordingOutOperation probe(&controller);
  // The existing binding has to go first, because adding a second one for the same id is refused
  // and the probe would never be reached.
  operations.removeOutOperation(PARI::SEW_MAX_SPEED);
  operations.addOutOperation({PARI::SEW_MAX_SPEED, &probe});
  for (const CCallback& callback : kCallbacks) {
    // Cleared for each round, so that the size check sees the calls of one callback only.
    probe.clearCalls();
    (operations.*callback.route)(PARI::SEW_MAX_SPEED);
    // An ASSERT, since front() on an empty list would be undefined if the callback did not arrive.
    ASSERT_EQ(probe.getCalls().size(), 1u) << callback.name;
    EXPECT_EQ(probe.getCalls().front().operation, callback.name);
    EXPECT_EQ(probe.getCalls().front().id, PARI::SEW_MAX_SPEED) << callback.name;
  }
  // The probe is a local object and ends with this function, while the registry lives on in the
  // fixture. Unbinding keeps the registry from holding a pointer to a destroyed operation. The
  // speed's own operation is not bound again, which matters to no other test because each gets a
  // new fixture.
  operations.removeOutOperation(PARI::SEW_MAX_SPEED);
}

TEST_F(SwcOperations, TheIdsOfTheFirstGroupAreBoundToTheirOutOperations) {
  using namespace PARI;
  // Several ids may share one operation, for instance the four pattern-offset ids or the three ids
  // of each mirror direction. The table is keyed by id for that reason.
  const std::pair<std::int32_t, std::string_view> bindings[] = {
      {SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, "COutOpBaselinePosition"},
      {SEW_OFFSET_X, "COutOpOffsetX"},
      {SEW_CHANGE_PATTERN_OFFSET_X, "COutOpChangePatternOffset"},
      {SEW_CHANGE_PATTERN_OFFSET_Y, "COutOpChangePatternOffset"},
      {SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, "COutOpChangePatternOffset"},
      {SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, "COutOpChangePatternOffset"},
      {SEW_DISTORTION_X, "COutOpDistortionX"},
      {SEW_BALANCE_X, "COutOpBalanceX"},
      {SEW_PATTERN_CUTTING_SPACE_WIDTH, "COutOpPatternCuttingSpaceWidth"},
      {SEW_PATTERN_TAPERING_LENGTH, "COutOpPatternTaperingLength"},
      {SEW_UPPER_FEED_Y_FACTOR, "COutOpUpperFeedY"},
      {SEW_UPPER_FEED_Y_OFFSET, "COutOpUpperFeedY"},
      {SEW_PATTERN_ORIENTATION_ANGLE, "COutOpOrientationAngle"},
      {SEW_COMBINATION_ORIENTATION_ANGLE, "COutOpOrientationAngle"},
      {SEW_BACK_STEPPING, "COutOpBackStepping"},
      {SEW_TEMPORARY_REVERSE_Y, "COutOpTemporaryReverseSewing"},
      {SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, "COutOpPatternNeedsFeedDogInactive"},
      {KLV_INSERT_SECURING_STITCHES, "COutOpInsertKLVSecuringStitches"},
      {SEW_FUNCTION_CHAIN_IS_ACTIVE, "COutOpFunctionChainIsActive"},
      {SEW_INSERT_SECURING_STITCHES, "COutOpInsertSecuringStitchesInSingleMode"},
      {SEW_STITCH_DENSITY, "COutOpStitchDensity"},
      {SEW_ELONGATION_FACTOR, "COutOpElongation"},
      {SEW_ELONGATION_SIZE_FACTOR, "COutOpElongation"},
      {SEW_COMBINATION_MIRROR_VERTICAL, "COutOpMirrorVertical"},
      {SEW_PATTERN_MIRROR_VERTICAL, "COutOpMirrorVertical"},
      {SEW_SEGMENT_MIRROR_VERTICAL, "COutOpMirrorVertical"},
      {SEW_COMBINATION_MIRROR_HORIZONTAL, "COutOpMirrorHorizontal"},
      {SEW_PATTERN_MIRROR_HORIZONTAL, "COutOpMirrorHorizontal"},
      {SEW_SEGMENT_MIRROR_HORIZONTAL, "COutOpMirrorHorizontal"},
      {SEW_PATTERN_CUTTING_SPACE_LENGTH, "COutOpPatternCuttingSpaceLength"},
  };
  for (const auto& [id, name] : bindings) {
    const COutOperation* const bound = operations.findOutOperation(id);
    // Stops at an unbound id, naming it, because the next check dereferences the pointer.
    ASSERT_NE(bound, nullptr) << "id " << id;
    EXPECT_EQ(bound->getOperationName(), name) << "id " << id;
  }
}

TEST_F(SwcOperations, TheIdsOfTheSecondGroupAreBoundToTheirOutOperations) {
  using namespace PARI;
  // The element index ids and the snapshot ids show the widest sharing here: four ids lead to
  // COutOpElementIndex and five to COutOpUpdateSnapShot.
  const std::pair<std::int32_t, std::string_view> bindings[] = {
      {SEW_ELEMENT_COMBINATION_INDEX, "COutOpElementIndex"},
      {SEW_ELEMENT_PATTERN_INDEX, "COutOpElementIndex"},
      {SEW_ELEMENT_SEGMENT_INDEX, "COutOpElementIndex"},
      {SEW_ELEMENT_ACTION_INDEX, "COutOpElementIndex"},
      {SEW_RESTRICTED_RANGE_X, "COutOpRestrictedRangeX"},
      {SEW_BALANCE_Y, "COutOpUpdateSnapShot"},
      {SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, "COutOpUpdateSnapShot"},
      {SEW_PATTERN_TAPERING_ANGLE, "COutOpUpdateSnapShot"},
      {SEW_BALANCE_UPPER_Y, "COutOpUpdateSnapShot"},
      {SEW_DISTORTION_Y, "COutOpUpdateSnapShot"},
      {SEW_MODE_IS_COMBINATION, "COutOpToggleSingleCombiMode"},
      {SEW_SKIP_STITCHES_COUNT, "COutOpSkipStitches"},
      {SEW_DEDICATED_PRESSER_FOOT_PRESSURE, "COutOpDedicatedPresserFootPressure"},
      {SEW_PRESSER_FOOT_PRESSURE, "COutOpPresserFootPressure"},
      {SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, "COutOpThreadTensionStrategyDirectionalSewing"},
      {SEW_THREAD_TENSION_STRATEGY, "COutOpThreadTensionStrategy"},
      {SEW_PATTERN_TIE_UP_STRATEGY, "COutOpTieUpStrategy"},
      {SEW_THREAD_TENSION, "COutOpThreadTension"},
      {VYX_PRESSER_FOOT_RECOMMENDATION, "COutOpSewingToolNotification"},
      {VYX_STITCH_PLATE_ACCESSORIES, "COutOpSewingToolNotification"},
      {SEW_SEGMENT_CHANGE, "COutOpSegmentChange"},
      {SEW_MAX_SPEED, "COutOpSewingSpeed"},
      {SEW_COMBINATION_SCALE_X, "COutOpCombinationScaleXY"},
      {SEW_COMBINATION_SCALE_Y, "COutOpCombinationScaleXY"},
      {SEW_SCALE_X, "COutOpScaleXY"},
      {SEW_SCALE_Y, "COutOpScaleXY"},
      {SEW_COMBINATION_REPEAT_REMAINDER, "COutOpRepeatRemainder"},
      {SEW_SEGMENT_REPEAT_REMAINDER, "COutOpRepeatRemainder"},
      {SEW_COMBINATION_REPEAT_COUNT, "COutOpRepeatCount"},
      {SEW_SEGMENT_REPEAT_COUNT, "COutOpRepeatCount"},
      {SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, "COutOpTemporaryReverseYIsNotAllowed"},
      {SEW_PERMANENT_REVERSE_Y, "COutOpPermanentReverseY"},
      {SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, "COutOpPermanentReverseY"},
      {SEW_PATTERN_SIBLING_INDEX, "COutOpPatternSiblingIndex"},
  };
  // The class name identifies the target, so an id moved to a different operation fails here even
  // though the total number of bindings stays the same.
  for (const auto& [id, name] : bindings) {
    const COutOperation* const bound = operations.findOutOperation(id);
    ASSERT_NE(bound, nullptr) << "id " << id;
    EXPECT_EQ(bound->getOperationName(), name) << "id " << id;
  }
}

// What the plain out-operation published: the id and the value as a long
// (-1 without one).
class SwcOperationsPublishing : public SwcOperations {
 protected:
  void SetUp() override {
    // The base set-up comes first, as it installs the processor mock whose replies are defined
    // below.
    SwcOperations::SetUp();
    // Notes every publication as a pair of id and number. The value is asked for only when there
    // is one. The -1 in its place cannot be confused with the mock's values 5 and 6.
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& parameter) {
      published.emplace_back(parameter->getId(),
                             SWC::hasValue(parameter) ? parameter->getValue(PARI::TEMP, true)->getLong() : -1);
    });
    // The processor knows every id: its control link holds 5, its state
    // output 6.
    ON_CALL(processor, getParameter(_, -1, -1, -1, false)).WillByDefault([](std::int32_t id, auto...) {
      // Control link and state output answer with different numbers, so the published value alone
      // shows which of the two a callback has read.
      return TParameterConstPtr(new CParameter(id, new CVariant(5)));
    });
    ON_CALL(processor, getStateOutputParameter(_, -1, -1, -1)).WillByDefault([](std::int32_t id, auto...) {
      return PARI::TParameterPtr(new CParameter(id, new CVariant(6)));
    });
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> published;
};

TEST_F(SwcOperationsPublishing, ACallbackForAnIdWithoutBindingPublishesTheProcessorsParameter) {
  for (std::int32_t id : {PARI::SEW_TAPERING_IS_ACTIVE, PARI::SEW_PATTERN_ASCII_VALUE}) {
    for (const CCallback& callback : kCallbacks) {
      published.clear();
      // The operations' own records must stay empty, since neither id has a binding. That the
      // callback was handled nevertheless shows in the publication checked below.
      EXPECT_TRUE(reachedBy(operations.getOutOperations(), [&] { (operations.*callback.route)(id); }).empty())
          << "no operation of its own";
      const bool exit = callback.name.ends_with("ExitScope");
      const bool stateOutput = callback.name.starts_with("onSO");
      // Exit callbacks read nothing and publish the bare id. Thus onCLExitScope and onSOExitScope
      // give -1, onSOChangeValue gives 6 and onCLEnterScope gives 5.
      const std::int32_t value = exit ? -1 : (stateOutput ? 6 : 5);
      // A list with a single pair also states that each callback publishes once. It was cleared at
      // the start of the round for this purpose.
      EXPECT_EQ(published, (std::vector<std::pair<std::int32_t, std::int32_t>>{{id, value}}))
          << "id " << id << " " << callback.name;
    }
  }
}

TEST_F(SwcOperations, ADuplicateBindingIsTracedAndRefusedKeepingTheFirst) {
  vyxtest::CTraceCapture trace;
  COutOperation* bound = operations.findOutOperation(PARI::SEW_MAX_SPEED);
  // Any operation other than the bound one will do. If the refused call had replaced the binding
  // after all, the lookup below would return this one.
  COutOperation* other = operations.findOutOperation(PARI::SEW_THREAD_TENSION);
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { operations.addOutOperation({PARI::SEW_MAX_SPEED, other}); }),
            kAssertSource);
  // The trace names the id by its key and must appear exactly once, in addition to the assertion.
  EXPECT_EQ(trace.count("CSwcOperations::addOutOperation( SEW_MAX_SPEED )"), 1u);
  EXPECT_EQ(operations.findOutOperation(PARI::SEW_MAX_SPEED), bound);
  // A null operation is refused on an id that is free, so the reason can only be the missing
  // operation. The id stays unbound afterwards.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { operations.addOutOperation({PARI::SEW_TAPERING_IS_ACTIVE, nullptr}); }),
            kAssertSource);
  EXPECT_EQ(operations.findOutOperation(PARI::SEW_TAPERING_IS_ACTIVE), nullptr);
}

TEST_F(SwcOperationsPublishing, ARemovedBindingSendsTheCallbacksToThePlainOperation) {
  // Removing takes away the binding and not the operation, which stays in the list that reachedBy
  // examines. Its empty record shows that it is no longer called.
  operations.removeOutOperation(PARI::SEW_MAX_SPEED);
  EXPECT_EQ(operations.findOutOperation(PARI::SEW_MAX_SPEED), nullptr);
  EXPECT_TRUE(reachedBy(operations.getOutOperations(), [&] { operations.onSOChangeValue(PARI::SEW_MAX_SPEED); })
                  .empty());
  // The 6 comes from the state output, as fits an onSO callback. The id is thus treated like one
  // that never had a binding.
  EXPECT_EQ(published, (std::vector<std::pair<std::int32_t, std::int32_t>>{{PARI::SEW_MAX_SPEED, 6}}));
}

// ---- with the processor ----

using SwcOperationsWithProcessor = SwcOperations;

MATCHER_P(IsLongParameter, expected, "") {
  // Expects a pair of id and value. The checks run from left to right, so a null or valueless
  // parameter is a mismatch and is never read.
  return !arg.isNull() && arg->getId() == expected.first && SWC::hasValue(arg) &&
         arg->getValue(PARI::TEMP, true)->getLong() == expected.second;
}

TEST_F(SwcOperationsWithProcessor, TheLengthControlModeSetsItsLinkValueAndStartsTheReplayModes) {
  struct CCase {
    std::int32_t mode;
    // Modes 1, 3 and 7 are written as 5, 2 and 6, the others unchanged. Modes 1 and 5 therefore
    // leave the same link value, and only the start of the combination tells them apart.
    std::int32_t linkValue;
    bool startsCombination;
  };
  constexpr CCase kCases[] = {
      {1, 5, true}, {3, 2, true}, {7, 6, true}, {2, 2, false},
      {5, 5, false}, {4, 4, false}, {6, 6, false}, {0, 0, false},
  };
  for (const CCase& c : kCases) {
    ::testing::InSequence order;
    // Inside the sequence the start has to come before the link write, not after it. For the
    // remaining modes, zero calls are allowed. Both mocks are verified and cleared at the end of
    // each round, so expectations do not carry over to the next mode.
    EXPECT_CALL(controller, startCombination(1)).Times(c.startsCombination ? 1 : 0);
    EXPECT_CALL(processor,
                setControlLinkValue(
                    IsLongParameter(std::make_pair(PARI::SEW_LENGTH_CONTROL_MODE, c.linkValue)),
                    nullptr, true, true, true, 2))
        .WillOnce(Return(true));
    operations.setLengthControlMode(c.mode);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ::testing::Mock::VerifyAndClearExpectations(&processor);
  }
}

TEST_F(SwcOperationsWithProcessor, RoutingTracesTheLengthControlModeOnlyWhenInfoIsOn) {
  vyxtest::CTraceCapture trace;
  // The three variants are default 0, minimum 0 and maximum 7. The temporary value is then set to
  // 3, different from the default, so that the traced line shows which number stands in which
  // place.
  const PARI::TParameterPtr mode(new CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new CVariant(0),
                                                new CVariant(0), new CVariant(7)));
  mode->setTempLong(3);
  // The later expectation on the same call only counts and names no action, so this default still
  // supplies the parameter then.
  ON_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false))
      .WillByDefault(Return(TParameterConstPtr(mode)));
  // First pass at the default level: the callback is routed, but no line may appear.
  operations.onCLChangeScope(PARI::SEW_LENGTH_CONTROL_MODE);
  EXPECT_EQ(trace.count("CLChangeScope ---> "), 0u) << "Info is off by default";

  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  // Once for the trace, once for the mode's own out-operation, which
  // publishes it.
  EXPECT_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false))
      .Times(2);
  // A control-link callback must not touch the state output, neither for the trace nor in the
  // operation.
  EXPECT_CALL(processor, getStateOutputParameter(_, _, _, _)).Times(0);
  operations.onCLChangeScope(PARI::SEW_LENGTH_CONTROL_MODE);
  // The trace source is global, so the raised level would otherwise remain in force for the tests
  // that follow.
  SWC::traceSource().resetLevel();
  // The key padded to 25 characters, then TEMP, DEFAULT, minimum and maximum.
  EXPECT_EQ(trace.count("SWC/Info/Out> CLChangeScope ---> SEW_LENGTH_CONTROL_MODE  3 , 0 [ 0 , 7 ]"),
            1u)
      << ::testing::PrintToString(trace.lines);
}

TEST_F(SwcOperationsWithProcessor, TheExitScopeHandlersTraceNothing) {
  // Info is switched on so that the absence of a line means something. At the default level this
  // test could not fail on the trace count.
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  // Leaving a scope reads neither source. This also covers the bound operation of the mode, not
  // just the routing.
  EXPECT_CALL(processor, getParameter(_, _, _, _, _)).Times(0);
  EXPECT_CALL(processor, getStateOutputParameter(_, _, _, _)).Times(0);
  operations.onCLExitScope(PARI::SEW_LENGTH_CONTROL_MODE);
  operations.onSOExitScope(PARI::SEW_LENGTH_CONTROL_MODE);
  SWC::traceSource().resetLevel();
  EXPECT_EQ(trace.count("ExitScope ---> "), 0u) << ::testing::PrintToString(trace.lines);
}

TEST_F(SwcOperationsWithProcessor, StateOutputCallbacksTraceTheStateOutputParameter) {
  SWC::traceSource().setLevel(TCSI::eTraceInfo);
  // Once for the routing's trace, once for the speed operation's common
  // entry; the control link is not read.
  EXPECT_CALL(processor, getStateOutputParameter(PARI::SEW_MAX_SPEED, -1, -1, -1)).Times(2);
  // The opposite of the control-link case above: a state-output callback must not fall back on the
  // control link.
  EXPECT_CALL(processor, getParameter(_, _, _, _, _)).Times(0);
  operations.onSOEnterScope(PARI::SEW_MAX_SPEED);
  SWC::traceSource().resetLevel();
}

TEST_F(SwcOperations, ReadingTheConfigurationAsksTheControllerAndSucceeds) {
  // Set after the registry was constructed, so calls made during construction are not counted. The
  // limit of one also applies to restartOperations below, which must not ask for the configuration
  // again.
  EXPECT_CALL(controller, getItsCSwcConfiguration()).Times(1);
  EXPECT_TRUE(operations.readConfiguration());
  operations.restartOperations();
}

// ---- reception from the parameter channels ----

class SwcOperationsOnChannels : public paritest::ParameterChannels {};

TEST_F(SwcOperationsOnChannels, ObservationSwitchesBothReceiversForTheObservedIds) {
  vyxtest::CRunner& owner = thread("SWC", 10);
  NiceMock<vyxtest::CSewingControllerMock> controller;
  std::unique_ptr<CSwcOperations> operations;
  // The registry is created, switched and destroyed through the same runner, so its channel
  // receivers are handled on one thread throughout.
  owner.run([&] { operations = std::make_unique<CSwcOperations>(&controller); });
  // Construction fills the registry's own tables but does not yet listen on the channels. A
  // separate call to enableParameterObservation is needed for that.
  EXPECT_EQ(PARI::getChangeReceiverCount(PARI::SEW_INSERT_SECURING_STITCHES), 0u);
  owner.run([&] { operations->enableParameterObservation(true); });
  // One receiver, although two operations are registered for this id: the registry listens on the
  // channel once and distributes the message itself.
  EXPECT_EQ(PARI::getChangeReceiverCount(PARI::SEW_INSERT_SECURING_STITCHES), 1u);
  EXPECT_EQ(PARI::getChangedReceiverCount(PARI::SEW_HEAD_FRAME_BUTTON_MODE), 1u);
  // The two cross-checks show that an id is listened to only in the direction it is registered
  // for. The securing id has a change receiver and no changed receiver, the button mode the
  // reverse.
  EXPECT_EQ(PARI::getChangeReceiverCount(PARI::SEW_HEAD_FRAME_BUTTON_MODE), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(PARI::SEW_INSERT_SECURING_STITCHES), 0u);
  owner.run([&] { operations->enableParameterObservation(false); });
  EXPECT_EQ(PARI::getChangeReceiverCount(PARI::SEW_INSERT_SECURING_STITCHES), 0u);
  EXPECT_EQ(PARI::getChangedReceiverCount(PARI::SEW_HEAD_FRAME_BUTTON_MODE), 0u);
  // Destroyed on its owner's thread while the runner still exists, rather than by the unique_ptr
  // on the test's thread.
  owner.run([&] { operations.reset(); });
}

}  // namespace
}  // namespace swc_operations_test
