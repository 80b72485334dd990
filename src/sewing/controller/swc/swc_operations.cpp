/*
 * Wires the sewing controller's parameters to the objects that act on them, in both directions.
 * The constructor makes the operations first and then walks tables of ids that name them.
 * Parameters from the controller go in through the notify methods to one of two registries, where
 * several operations can serve one id; processor callbacks go through route(), where an id has at
 * most one operation of its own. The creation lists own the operations, while the registries and
 * the id index only point to them. The enable and disable methods change registrations later
 * without making or deleting an operation.
 */
#include "sewing/controller/swc/swc_operations.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_length_control_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

using namespace PARI;

// One operation and the parameter ids it is registered or bound for, in
// the order of the registrations.
template <class TOperation>
struct TRegistration {
  // Borrowed, not owned. The pointer is copied when the table is built, so the operation must
  // exist by then; a member that is still null would enter the table as null.
  TOperation* operation;
  // An initializer_list does not own its elements. The ids live as long as the table they are
  // written in, so a row must not be copied out and used after the function that declares the
  // table has returned.
  std::initializer_list<std::int32_t> ids;
};

// The registrations of a step in reverse order: an id that two operations
// serve is served by the one named later first.
template <class TRegister, std::size_t N>
void registerReversed(const TRegistration<CInOperation> (&rows)[N], TRegister add) {
  // Walking from the last row up makes the later row the earlier registration. SEW_THREAD_TENSION,
  // for example, stands in the first row for itsCInOperation and in the second for
  // itsCInOpThreadTension: the second row is reached first, so the special operation is registered
  // before the plain one.
  for (auto row = std::rbegin(rows); row != std::rend(rows); ++row) {
    for (auto id = std::rbegin(row->ids); id != std::rend(row->ids); ++id) add(*id, row->operation);
  }
}

// The highest id a parameter can have.
constexpr std::int32_t kLastParameterId = 65534;

}  // namespace

// The controller must already be able to hand out its function chains and its length sensor
// callback here, because the create steps ask for them and pass them to the operations.
CSwcOperations::CSwcOperations(ISewingController* controller) : itsCSewingController(controller) {
  TCSI::assertThat(controller != nullptr, kAssertSource);
  // Both registries have to exist before the create steps below, which register into them.
  myChangeRequestRegistry = new CParameterObserverRegistry();
  myChangedRegistry = new CParameterObserverRegistry();
  TCSI::assertThat(itsCSewingController != nullptr, kAssertSource);
  // This step must stay ahead of the next one: it makes itsCInOperation, which the table of change
  // notifications uses again. In the other order that table would hold a null operation for the
  // axis limits.
  createInOperationsForChangeRequests();
  createInOperationsForChangeNotifications();
  createOutOperations();
}

CSwcOperations::~CSwcOperations() {
  // Deleting goes through the creation list, which holds each operation once. The id index can
  // hold the same pointer several times, as for SEW_SCALE_X and SEW_SCALE_Y, and deleting through
  // it would free such an operation twice.
  for (COutOperation* operation : myOutOperations) delete operation;
  myOutOperations.clear();
  // The index is only emptied; its pointers lead to the operations just deleted, and a lookup must
  // not return them.
  myOutOperationsById.clear();
  // The in-operations are not unregistered first, so from here on no parameter may be handed to
  // the registries: their entries lead to deleted objects until the registries go too.
  for (CInOperation* operation : myInOperations) delete operation;
  myInOperations.clear();
  TCSI::assertThat(myChangeRequestRegistry != nullptr, kAssertSource);
  delete myChangeRequestRegistry;
  myChangeRequestRegistry = nullptr;
  TCSI::assertThat(myChangedRegistry != nullptr, kAssertSource);
  delete myChangedRegistry;
  myChangedRegistry = nullptr;
}

// Stores the new operation in its typed member and hands ownership to the list, from which the
// destructor deletes it through the base type. Extra arguments follow the controller in the
// constructor call and are taken by value, which suits the pointers passed here; a larger object
// would be copied.
template <class TOperation, class... TArgs>
TOperation* CSwcOperations::createInOperation(TOperation*& member, TArgs... args) {
  member = new TOperation(itsCSewingController, args...);
  myInOperations.push_back(member);
  return member;
}

// The counterpart for out-operations. Creating one does not bind it to an id; until
// addOutOperation() names it, route() cannot reach it, except for the plain itsCOutOperation.
template <class TOperation, class... TArgs>
TOperation* CSwcOperations::createOutOperation(TOperation*& member, TArgs... args) {
  member = new TOperation(itsCSewingController, args...);
  myOutOperations.push_back(member);
  return member;
}

// Makes the operations and then registers those that have a row in the table. Some have none, such
// as itsCInOpPatternRewind and the back-stepping pair: no id triggers them, and other code gets
// them through the getters and runs them directly. A new operation needs its create call above the
// table, and a row only if a parameter is to trigger it.
void CSwcOperations::createInOperationsForChangeRequests() {
  createInOperation(itsCInOperation);
  createInOperation(itsCInOpThreadTension);
  createInOperation(itsCInOpScaleXY);
  createInOperation(itsCInOpCombinationScaleXY);
  createInOperation(itsCInOpMakeSameXY);
  createInOperation(itsCInOpOffsetX);
  createInOperation(itsCInOpPatternRewind);
  createInOperation(itsCInOpPermanentReverseSewing);
  createInOperation(itsCInOpTemporaryReverseSewingStart);
  createInOperation(itsCInOpTemporaryReverseSewingStop);
  createInOperation(itsCInOpPermanentReverseIteration);
  createInOperation(itsCInOpTemporaryReverseIterationStart);
  createInOperation(itsCInOpTemporaryReverseIterationStop);
  createInOperation(itsCInOpBackSteppingPressed);
  createInOperation(itsCInOpBackSteppingReleased);
  createInOperation(itsCInOpSegmentChange);
  createInOperation(itsCInOpActionTemporaryImmediatelyInsertSecuringStitches);
  // One chain object is shared by the two in-operations below and by itsCOutOpRepeatRemainder, so
  // they all work on the same securing state.
  CSwcFunctionChainSecuring* const securing = itsCSewingController->getItsFunctionChainSecuring();
  createInOperation(itsCInOpFunctionChainSecuring, securing);
  createInOperation(itsCInOpFunctionChainPatternTemporaryBreakAtEnd, securing);
  createInOperation(itsCInOpFunctionChainFootControllerBackKick,
                    itsCSewingController->getItsFunctionChainFootControllerBackKick());
  createInOperation(itsCInOpCombinationTemporaryBreakAtEnd);
  createInOperation(itsCInOpPatternTemporaryBreakAtEnd);
  createInOperation(itsCInOpSegmentTemporaryBreakAtEnd);
  createInOperation(itsCInOpSelectPattern);
  createInOperation(itsCInOpSelectSegment);
  createInOperation(itsCInOpLMSSensor);
  createInOperation(itsCInOpActivateLMS);
  createInOperation(itsCInOpActivateStitchCounter);
  createInOperation(itsCInOpActivateMmCounter);
  createInOperation(itsCInOpActivateManual);
  createInOperation(itsCInOpInsertSecuringStitchesInSingleMode);
  createInOperation(itsCInOpInsertSecuringStitchesOnThreadCutterStarted);
  createInOperation(itsCInOpElongation);
  createInOperation(itsCInOpStitchDensity);
  createInOperation(itsCInOpMirrorHorizontal);
  createInOperation(itsCInOpPatternTaperingLength);
  createInOperation(itsCInOpPatternCuttingSpaceLength);
  createInOperation(itsCInOpPatternCuttingSpaceWidth);
  createInOperation(itsCInOpChangePatternOffset);
  createInOperation(itsCInOpOrientationAngle);
  createInOperation(itsCInOpThreadTensionCorrection);
  createInOperation(itsCInOpPresserFootChangeObserver);
  createInOperation(itsCInOpPresserFootPressure);
  // Row order matters where an id occurs twice, which holds for three ids: SEW_THREAD_TENSION,
  // SEW_PATTERN_CUTTING_SPACE_WIDTH and SEW_INSERT_SECURING_STITCHES. The plain operation stands
  // first so that it is registered last and comes after the special one. For
  // SEW_INSERT_SECURING_STITCHES the single-mode operation is registered before the function
  // chain. Moving a row past another with the same id changes which operation is served first.
  const TRegistration<CInOperation> changeRequests[] = {
      {itsCInOperation, {SEW_COMBINATION_THREAD_TENSION_OFFSET, SEW_PATTERN_SIBLING_INDEX,
        SEW_MULTI_PATTERN_MOVE, SEW_PATTERN_TAPERING_ANGLE, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION,
        KLV_INSERT_SECURING_STITCHES, SEW_SKIP_STITCHES_COUNT, SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT,
        SEW_PATTERN_CUTTING_SPACE_WIDTH, SEW_BALANCE_X, SEW_BALANCE_Y, SEW_BALANCE_UPPER_Y, SEW_DISTORTION_X,
        SEW_DISTORTION_Y, SEW_SEGMENT_MIRROR_HORIZONTAL, SEW_COMBINATION_MIRROR_VERTICAL,
        SEW_PATTERN_MIRROR_VERTICAL, SEW_SEGMENT_MIRROR_VERTICAL, SEW_COMBINATION_REPEAT_COUNT,
        SEW_PATTERN_REPEAT_COUNT, SEW_SEGMENT_REPEAT_COUNT, SEW_TEMPORARY_REVERSE_ITERATION,
        SEW_TEMPORARY_REVERSE_Y, SEW_SEGMENT_CHANGE, SEW_BACK_STEPPING, SEW_MODE_IS_COMBINATION,
        SEW_THREAD_TENSION, SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET,
        VYX_PRESSER_FOOT_RECOMMENDATION}},
      {itsCInOpThreadTension, {SEW_THREAD_TENSION}},
      {itsCInOpScaleXY, {SEW_SCALE_X, SEW_SCALE_Y}},
      {itsCInOpCombinationScaleXY, {SEW_COMBINATION_SCALE_X, SEW_COMBINATION_SCALE_Y}},
      {itsCInOpMakeSameXY, {SEW_MAKE_SAME_WIDTH, SEW_MAKE_SAME_LENGTH}},
      {itsCInOpOffsetX, {SEW_OFFSET_X}},
      {itsCInOpPermanentReverseSewing, {SEW_PERMANENT_REVERSE_Y}},
      {itsCInOpPermanentReverseIteration, {SEW_PERMANENT_REVERSE_ITERATION}},
      {itsCInOpFunctionChainSecuring, {SEW_INSERT_SECURING_STITCHES}},
      {itsCInOpCombinationTemporaryBreakAtEnd, {SEW_COMBINATION_TEMPORARY_BREAK_AT_END}},
      {itsCInOpPatternTemporaryBreakAtEnd, {SEW_PATTERN_TEMPORARY_BREAK_AT_END}},
      {itsCInOpSegmentTemporaryBreakAtEnd, {SEW_SEGMENT_TEMPORARY_BREAK_AT_END}},
      {itsCInOpSelectPattern, {SEW_ELEMENT_PATTERN_INDEX}},
      {itsCInOpSelectSegment, {SEW_ELEMENT_SEGMENT_INDEX}},
      {itsCInOpLMSSensor, {SEW_LMS_CURRENT_LENGTH}},
      {itsCInOpActivateLMS, {SEW_LMS_IS_ACTIVE}},
      {itsCInOpActivateStitchCounter, {SEW_STITCH_COUNTER_IS_ACTIVE}},
      {itsCInOpActivateMmCounter, {SEW_MM_COUNTER_IS_ACTIVE}},
      {itsCInOpActivateManual, {SEW_MANUAL_IS_ACTIVE}},
      {itsCInOpInsertSecuringStitchesInSingleMode, {SEW_INSERT_SECURING_STITCHES}},
      {itsCInOpInsertSecuringStitchesOnThreadCutterStarted, {VYX_INSERT_SECURING_STITCHES_ON_TC}},
      {itsCInOpElongation, {SEW_ELONGATION_FACTOR, SEW_ELONGATION_SIZE_FACTOR}},
      {itsCInOpStitchDensity, {SEW_STITCH_DENSITY}},
      {itsCInOpMirrorHorizontal, {SEW_COMBINATION_MIRROR_HORIZONTAL, SEW_PATTERN_MIRROR_HORIZONTAL}},
      {itsCInOpPatternTaperingLength, {SEW_PATTERN_TAPERING_LENGTH}},
      {itsCInOpPatternCuttingSpaceLength, {SEW_PATTERN_DARNING_LENGTH, SEW_PATTERN_CUTTING_SPACE_LENGTH}},
      {itsCInOpPatternCuttingSpaceWidth, {SEW_PATTERN_CUTTING_SPACE_WIDTH}},
      {itsCInOpChangePatternOffset, {SEW_CHANGE_PATTERN_OFFSET_X, SEW_CHANGE_PATTERN_OFFSET_Y,
        SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}},
      {itsCInOpOrientationAngle, {SEW_COMBINATION_ORIENTATION_ANGLE, SEW_PATTERN_ORIENTATION_ANGLE}},
      {itsCInOpThreadTensionCorrection, {SEW_THREAD_TENSION_CORRECTION}},
      {itsCInOpPresserFootChangeObserver, {VYX_PRESSER_FOOT_NAME}},
      {itsCInOpPresserFootPressure, {SEW_PRESSER_FOOT_PRESSURE}},
  };
  registerReversed(changeRequests, [this](std::int32_t id, CInOperation* operation) {
    registerInOperation(id, operation);
  });
}

// Fills the second registry, whose operations are reached by notifyObservedParameterChanged() and
// not by the other two notify methods. itsCInOperation is not made again here but registered a
// second time, so the one object listens in both registries under different ids.
void CSwcOperations::createInOperationsForChangeNotifications() {
  createInOperation(itsCInOpHeadFrameButtonMode);
  createInOperation(itsCInOpAllowedNeedleBarRange);
  createInOperation(itsCInOpMachineUpperFeedYFactorChanged);
  createInOperation(itsCInOpThreadTensionOffsetChanged);
  createInOperation(itsCInOpInsertTieUpStitches);
  createInOperation(itsCInOpThreadlessStitching);
  createInOperation(itsCInOpPresserFootPositionObserver);
  createInOperation(itsCInOpUpperFeedIsActivatedObserver);
  createInOperation(itsCInOpSewingToolNeedleName);
  createInOperation(itsCInOpSewingToolStitchPlateName);
  // The generic in-operation watches the axis limits.
  const TRegistration<CInOperation> changeNotifications[] = {
      {itsCInOperation, {VYX_FADE_DISTANCE_TO_STOP, SEW_MIN_STEP_X, SEW_MAX_STEP_X, SEW_X_AXIS_RESOLUTION,
        SEW_MIN_STEP_Y, SEW_MAX_STEP_Y, SEW_Y_AXIS_RESOLUTION}},
      {itsCInOpHeadFrameButtonMode, {SEW_HEAD_FRAME_BUTTON_MODE}},
      {itsCInOpAllowedNeedleBarRange, {VYX_ALLOWED_NEEDLE_BAR_RANGE}},
      {itsCInOpMachineUpperFeedYFactorChanged, {VYX_UPPER_FEED_Y_FACTOR, VYX_UPPER_FEED_Y_OFFSET}},
      {itsCInOpThreadTensionOffsetChanged, {SEW_THREAD_TENSION_OFFSET}},
      {itsCInOpInsertTieUpStitches, {SEW_TIE_UP_STITCHES, VYX_TIE_UP_STITCHES}},
      {itsCInOpThreadlessStitching, {VYX_THREADLESS_STITCHING}},
      {itsCInOpPresserFootPositionObserver, {VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION}},
      {itsCInOpUpperFeedIsActivatedObserver, {VYX_UPPER_FEED_IS_ACTIVATED}},
      {itsCInOpSewingToolNeedleName, {VYX_NEEDLE_NAME}},
      {itsCInOpSewingToolStitchPlateName, {VYX_STITCH_PLATE_NAME}},
  };
  // No id occurs twice in this table, so the reversed walk does not decide between operations
  // here; it would as soon as a second row named the same id.
  registerReversed(changeNotifications, [this](std::int32_t id, CInOperation* operation) {
    registerObserverOperation(id, operation);
  });
}

// Makes the out-operations and binds each id to one of them. An operation may serve many ids, but
// an id can have only one operation, so a new row may only name ids that no other row has.
void CSwcOperations::createOutOperations() {
  // Shared by the sewing tool notification and the length control mode, which thus refer to the
  // same sensor callback object.
  CSwcLMSSensorCB* lmsSensor = itsCSewingController->getItsCSwcLMSSensorCB();
  // Besides its own row below, this one serves as the fallback in route() for ids without a
  // binding, so it has to exist before the first processor callback arrives.
  createOutOperation(itsCOutOperation);
  createOutOperation(itsCOutOpPatternSiblingIndex);
  createOutOperation(itsCOutOpPermanentReverseY);
  createOutOperation(itsCOutOpTemporaryReverseYIsNotAllowed);
  createOutOperation(itsCOutOpRepeatCount);
  createOutOperation(itsCOutOpRepeatRemainder, itsCSewingController->getItsFunctionChainSecuring());
  createOutOperation(itsCOutOpScaleXY);
  createOutOperation(itsCOutOpCombinationScaleXY);
  createOutOperation(itsCOutOpSewingSpeed);
  createOutOperation(itsCOutOpSegmentChange);
  createOutOperation(itsCOutOpSewingToolNotification, lmsSensor);
  createOutOperation(itsCOutOpThreadTension);
  createOutOperation(itsCOutOpTieUpStrategy);
  createOutOperation(itsCOutOpThreadTensionStrategy);
  createOutOperation(itsCOutOpThreadTensionStrategyDirectionalSewing);
  createOutOperation(itsCOutOpPresserFootPressure);
  createOutOperation(itsCOutOpDedicatedPresserFootPressure);
  createOutOperation(itsCOutOpSkipStitches);
  createOutOperation(itsCOutOpToggleSingleCombiMode);
  // Balance, distortion and tapering change the current pattern only.
  createOutOperation(itsCOutOpUpdateSnapShot, false);
  createOutOperation(itsCOutOpRestrictedRangeX);
  createOutOperation(itsCOutOpElementIndex);
  createOutOperation(itsCOutOpLengthControlMode, lmsSensor);
  createOutOperation(itsCOutOpRecordingFinished);
  createOutOperation(itsCOutOpLMSCurrentLength);
  createOutOperation(itsCOutOpPatternCuttingSpaceLength);
  createOutOperation(itsCOutOpMirrorHorizontal);
  createOutOperation(itsCOutOpMirrorVertical);
  createOutOperation(itsCOutOpElongation);
  createOutOperation(itsCOutOpStitchDensity);
  createOutOperation(itsCOutOpInsertSecuringStitchesInSingleMode);
  createOutOperation(itsCOutOpFunctionChainIsActive);
  createOutOperation(itsCOutOpInsertKLVSecuringStitches);
  createOutOperation(itsCOutOpPatternNeedsFeedDogInactive);
  createOutOperation(itsCOutOpTemporaryReverseSewing);
  createOutOperation(itsCOutOpBackStepping);
  createOutOperation(itsCOutOpOrientationAngle);
  createOutOperation(itsCOutOpUpperFeedY);
  createOutOperation(itsCOutOpPatternTaperingLength);
  createOutOperation(itsCOutOpPatternCuttingSpaceWidth);
  createOutOperation(itsCOutOpBalanceX);
  createOutOperation(itsCOutOpDistortionX);
  createOutOperation(itsCOutOpChangePatternOffset);
  createOutOperation(itsCOutOpOffsetX);
  createOutOperation(itsCOutOpBaselinePosition);
  // Unlike in the in-operation tables, the row order has no effect, since a second binding of an
  // id is refused. The ids in the first row would reach itsCOutOperation even without it. Listing
  // them marks them as taken: findOutOperation() returns the operation instead of null, and a
  // later addOutOperation() for one of them fails.
  const TRegistration<COutOperation> bindings[] = {
      {itsCOutOperation, {SEW_PATTERN_ASCII_VALUE, SEW_PATTERN_OVERALL_WIDTH, SEW_PATTERN_OVERALL_LENGTH,
        SEW_COMBINATION_OVERALL_WIDTH, SEW_COMBINATION_OVERALL_LENGTH,
        SEW_COMBINATION_THREAD_TENSION_OFFSET}},
      {itsCOutOpPatternSiblingIndex, {SEW_PATTERN_SIBLING_INDEX}},
      {itsCOutOpPermanentReverseY, {SEW_PERMANENT_REVERSE_Y, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}},
      {itsCOutOpTemporaryReverseYIsNotAllowed, {SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}},
      {itsCOutOpRepeatCount, {SEW_COMBINATION_REPEAT_COUNT, SEW_PATTERN_REPEAT_COUNT,
        SEW_SEGMENT_REPEAT_COUNT}},
      {itsCOutOpRepeatRemainder, {SEW_COMBINATION_REPEAT_REMAINDER, SEW_PATTERN_REPEAT_REMAINDER,
        SEW_SEGMENT_REPEAT_REMAINDER}},
      {itsCOutOpScaleXY, {SEW_SCALE_X, SEW_SCALE_Y}},
      {itsCOutOpCombinationScaleXY, {SEW_COMBINATION_SCALE_X, SEW_COMBINATION_SCALE_Y}},
      {itsCOutOpSewingSpeed, {SEW_MAX_SPEED}},
      {itsCOutOpSegmentChange, {SEW_SEGMENT_CHANGE}},
      {itsCOutOpSewingToolNotification, {VYX_NEEDLE_RECOMMENDATION, VYX_NEEDLE_ALTERNATIVES,
        VYX_NEEDLE_ACCESSORIES, VYX_PRESSER_FOOT_RECOMMENDATION, VYX_PRESSER_FOOT_ALTERNATIVES,
        VYX_PRESSER_FOOT_ACCESSORIES, VYX_STITCH_PLATE_RECOMMENDATION, VYX_STITCH_PLATE_ALTERNATIVES,
        VYX_STITCH_PLATE_ACCESSORIES}},
      {itsCOutOpThreadTension, {SEW_THREAD_TENSION}},
      {itsCOutOpTieUpStrategy, {SEW_PATTERN_TIE_UP_STRATEGY}},
      {itsCOutOpThreadTensionStrategy, {SEW_THREAD_TENSION_STRATEGY}},
      {itsCOutOpThreadTensionStrategyDirectionalSewing, {SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING}},
      {itsCOutOpPresserFootPressure, {SEW_PRESSER_FOOT_PRESSURE}},
      {itsCOutOpDedicatedPresserFootPressure, {SEW_DEDICATED_PRESSER_FOOT_PRESSURE}},
      {itsCOutOpSkipStitches, {SEW_SKIP_STITCHES_COUNT}},
      {itsCOutOpToggleSingleCombiMode, {SEW_MODE_IS_COMBINATION}},
      {itsCOutOpUpdateSnapShot, {SEW_BALANCE_Y, SEW_BALANCE_UPPER_Y, SEW_DISTORTION_Y,
        SEW_PATTERN_TAPERING_ANGLE, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION}},
      {itsCOutOpRestrictedRangeX, {SEW_RESTRICTED_RANGE_X}},
      {itsCOutOpElementIndex, {SEW_ELEMENT_COMBINATION_INDEX, SEW_ELEMENT_PATTERN_INDEX,
        SEW_ELEMENT_SEGMENT_INDEX, SEW_ELEMENT_ACTION_INDEX}},
      {itsCOutOpLengthControlMode, {SEW_LENGTH_CONTROL_MODE, SEW_LMS_IS_ACTIVE, SEW_MM_COUNTER_IS_ACTIVE,
        SEW_STITCH_COUNTER_IS_ACTIVE, SEW_MANUAL_IS_ACTIVE}},
      {itsCOutOpRecordingFinished, {SEW_RECORDING_OF_PATTERN_IS_FINISHED}},
      {itsCOutOpLMSCurrentLength, {SEW_LMS_CURRENT_LENGTH}},
      {itsCOutOpPatternCuttingSpaceLength, {SEW_PATTERN_CUTTING_SPACE_LENGTH}},
      {itsCOutOpMirrorHorizontal, {SEW_COMBINATION_MIRROR_HORIZONTAL, SEW_PATTERN_MIRROR_HORIZONTAL,
        SEW_SEGMENT_MIRROR_HORIZONTAL}},
      {itsCOutOpMirrorVertical, {SEW_COMBINATION_MIRROR_VERTICAL, SEW_PATTERN_MIRROR_VERTICAL,
        SEW_SEGMENT_MIRROR_VERTICAL}},
      {itsCOutOpElongation, {SEW_ELONGATION_FACTOR, SEW_ELONGATION_SIZE_FACTOR}},
      {itsCOutOpStitchDensity, {SEW_STITCH_DENSITY}},
      {itsCOutOpInsertSecuringStitchesInSingleMode, {SEW_INSERT_SECURING_STITCHES}},
      {itsCOutOpFunctionChainIsActive, {SEW_FUNCTION_CHAIN_IS_ACTIVE}},
      {itsCOutOpInsertKLVSecuringStitches, {KLV_INSERT_SECURING_STITCHES}},
      {itsCOutOpPatternNeedsFeedDogInactive, {SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE}},
      {itsCOutOpTemporaryReverseSewing, {SEW_TEMPORARY_REVERSE_Y}},
      {itsCOutOpBackStepping, {SEW_BACK_STEPPING}},
      {itsCOutOpOrientationAngle, {SEW_COMBINATION_ORIENTATION_ANGLE, SEW_PATTERN_ORIENTATION_ANGLE}},
      {itsCOutOpUpperFeedY, {SEW_UPPER_FEED_Y_FACTOR, SEW_UPPER_FEED_Y_OFFSET}},
      {itsCOutOpPatternTaperingLength, {SEW_PATTERN_TAPERING_LENGTH}},
      {itsCOutOpPatternCuttingSpaceWidth, {SEW_PATTERN_CUTTING_SPACE_WIDTH}},
      {itsCOutOpBalanceX, {SEW_BALANCE_X}},
      {itsCOutOpDistortionX, {SEW_DISTORTION_X}},
      {itsCOutOpChangePatternOffset, {SEW_CHANGE_PATTERN_OFFSET_X, SEW_CHANGE_PATTERN_OFFSET_Y,
        SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y}},
      {itsCOutOpOffsetX, {SEW_OFFSET_X}},
      {itsCOutOpBaselinePosition, {SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE}},
  };
  for (const TRegistration<COutOperation>& row : bindings) {
    for (const std::int32_t id : row.ids) addOutOperation({id, row.operation});
  }
}

// The configuration that the controller returns is dropped, so the result true does not tell
// whether there is one.
bool CSwcOperations::readConfiguration() {
  static_cast<void>(itsCSewingController->getItsCSwcConfiguration());
  return true;
}

// An operation passed in from elsewhere does not join myInOperations and is not deleted with it;
// its owner must keep it alive for as long as it is registered.
bool CSwcOperations::registerInOperation(std::int32_t id, CInOperation* operation) {
  return myChangeRequestRegistry->registerObserver(id, operation);
}

bool CSwcOperations::unregisterInOperation(std::int32_t id, CInOperation* operation) {
  return myChangeRequestRegistry->unregisterObserver(id, operation);
}

// A registration here has no effect on change requests. An operation that is to follow both
// channels for an id has to be registered in both registries.
bool CSwcOperations::registerObserverOperation(std::int32_t id, CInOperation* operation) {
  return myChangedRegistry->registerObserver(id, operation);
}

bool CSwcOperations::unregisterObserverOperation(std::int32_t id, CInOperation* operation) {
  return myChangedRegistry->unregisterObserver(id, operation);
}

// Stores the operation at the position of its id in the index. To replace a binding, call
// removeOutOperation() first; adding over an existing one is refused.
void CSwcOperations::addOutOperation(const std::pair<std::int32_t, COutOperation*>& binding) {
  TCSI::assertThat(binding.second != nullptr, kAssertSource);
  const std::int32_t id = binding.first;
  // The range is tested before the id is used as an index. Id 65534 passes as the last one and
  // 65535 fails. An id beyond the current end of the index counts as free, because
  // findOutOperation() returns null for it.
  if (id >= 0 && id < kLastParameterId + 1 && findOutOperation(id) == nullptr) {
    // The index grows only as far as the highest id bound so far. With 120 entries, binding id 300
    // makes it 301 entries long, and ids 120 to 299 stay null, that is, unbound. The upper limit
    // on ids keeps it at 65535 entries at most.
    if (static_cast<std::size_t>(id) >= myOutOperationsById.size()) {
      myOutOperationsById.resize(static_cast<std::size_t>(id) + 1, nullptr);
    }
    myOutOperationsById[static_cast<std::size_t>(id)] = binding.second;
    return;
  }
  // Reached only for a refused id. The trace comes before the assertion so that the parameter's
  // name is written even if the assertion ends the program.
  traceLine(TCSI::eTraceError, std::string("CSwcOperations::addOutOperation( ") +
                                   CParamInfo::getName(binding.first) + " )");
  TCSI::assertionFailed(kAssertSource, __LINE__);
}

COutOperation* CSwcOperations::findOutOperation(std::int32_t id) const {
  // The sign is tested first, because a negative id cast to size_t would become a huge number. Ids
  // past the end are normal, not an error: the index reaches only to the highest id ever bound.
  if (id < 0 || static_cast<std::size_t>(id) >= myOutOperationsById.size()) return nullptr;
  return myOutOperationsById[static_cast<std::size_t>(id)];
}

// Clears the entry without shrinking the index, so the other ids keep their positions. The
// operation itself stays alive in myOutOperations; callbacks for the id then go to the plain
// operation until a new one is bound. An unknown id is ignored.
void CSwcOperations::removeOutOperation(std::int32_t id) {
  if (id >= 0 && static_cast<std::size_t>(id) < myOutOperationsById.size()) {
    myOutOperationsById[static_cast<std::size_t>(id)] = nullptr;
  }
}

// Switches both registries together, change requests first. The constructor does not call it, so
// the owner has to turn observation on once the operations are ready to receive values. Bindings
// of out-operations are not affected.
void CSwcOperations::enableParameterObservation(bool on) {
  myChangeRequestRegistry->enableChangeRequests(on);
  myChangedRegistry->enableChangedNotifications(on);
}

// Goes to the change-request registry, although the name suggests the other one. An operation
// registered only for change notifications, such as itsCInOpSewingToolNeedleName for
// VYX_NEEDLE_NAME, is not reached this way; notifyObservedParameterChanged() is the call for it.
void CSwcOperations::notifyParameterChanged(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangeRequestRegistry->notifyValue(parameter);
}

// Reaches the same operations as notifyParameterChanged() but through notifyIncrement(), so the
// parameter is treated as a step and not as a new value. Mixing up the two calls would make an
// operation take a step of 1 for the value 1.
void CSwcOperations::notifyParameterChangeRequest(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangeRequestRegistry->notifyIncrement(parameter);
}

void CSwcOperations::notifyObservedParameterChanged(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangedRegistry->notifyValue(parameter);
}

// The constructor has already registered this operation, so the call is for switching it back on
// after disableFunctionChainSecuring(). The registry adds at the end, so it then stands behind
// whatever else is registered for the id.
bool CSwcOperations::enableFunctionChainSecuring() {
  return registerInOperation(SEW_INSERT_SECURING_STITCHES, itsCInOpFunctionChainSecuring);
}

bool CSwcOperations::disableFunctionChainSecuring() {
  return unregisterInOperation(SEW_INSERT_SECURING_STITCHES, itsCInOpFunctionChainSecuring);
}

// Shares its id with the function chain, and neither enable method removes the other's operation.
// A caller that wants only one of the two must disable the other itself.
bool CSwcOperations::enableInsertSecuringStitchesInSingleMode() {
  return registerInOperation(SEW_INSERT_SECURING_STITCHES,
                             itsCInOpInsertSecuringStitchesInSingleMode);
}

bool CSwcOperations::disableInsertSecuringStitchesInSingleMode() {
  // The operation is taken out before the parameter without a value is published. That publication
  // happens even if nothing was registered; the result reports the removal alone.
  const bool removed = unregisterInOperation(SEW_INSERT_SECURING_STITCHES,
                                             itsCInOpInsertSecuringStitchesInSingleMode);
  const TParameterConstPtr withoutValue(new CParameter(SEW_INSERT_SECURING_STITCHES));
  itsCSewingController->publishParameter(withoutValue);
  return removed;
}

// One operation serves both ids, so both registrations are switched together; leaving one in place
// would let tie-up stitches still react after being switched off. The constructor registers both,
// so they are on from the start.
void CSwcOperations::enableTieUpStitches(bool on) {
  if (on) {
    // The same order as in the constructor, where the reversed walk also takes VYX_TIE_UP_STITCHES
    // first; switching off undoes it backwards.
    registerObserverOperation(VYX_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
    registerObserverOperation(SEW_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
  } else {
    unregisterObserverOperation(SEW_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
    unregisterObserverOperation(VYX_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
  }
}

void CSwcOperations::setLengthControlMode(std::int32_t mode) {
  // A replay mode reaches the processor as the mode that records its length,
  // and starts the combination; every other mode reaches it as it is.
  const SReplayedMode* const replayed = replayedMode(mode);
  const std::int32_t value = replayed != nullptr ? replayed->recording : mode;
  const TParameterPtr parameter(new CParameter(SEW_LENGTH_CONTROL_MODE, new CVariant(value)));
  // The combination is started before the mode is set in the processor, and also when there is no
  // processor.
  if (replayed != nullptr) itsCSewingController->startCombination(1);
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  // Without a processor the mode is dropped: it is not kept here for a later one, so the caller
  // has to set it again.
  if (processor != nullptr) processor->setControlLinkValue(parameter, nullptr, true, true, true, 2);
}

void CSwcOperations::restartOperations() {}

// All ten processor callbacks pass through here. The operation gets only the kind of notification
// and the id, not the value, so it has to fetch what it needs itself.
void CSwcOperations::route(ENotification notification, std::int32_t id) {
  COutOperation* const bound = findOutOperation(id);
  COutOperation* const operation = bound != nullptr ? bound : itsCOutOperation;
  // The cheap tests come first, since this runs on each callback and fetching a parameter only to
  // discard it would be wasted work.
  if (!isScopeExit(notification) && TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    // A missing processor only suppresses the trace; the operation is still notified below.
    if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor(); processor != nullptr) {
      // State outputs and control links are read through different processor calls. The explicit
      // conversion gives both branches of the conditional the same pointer type.
      const TParameterConstPtr parameter =
          isStateOutput(notification) ? TParameterConstPtr(processor->getStateOutputParameter(id, -1, -1, -1))
                                      : processor->getParameter(id, -1, -1, -1, false);
      // The handler's name without its "on".
      operation->traceNotification(parameter, std::string_view(handlerOf(notification)).substr(2));
    }
  }
  // Comes after the trace, so the traced parameter is the one the processor held before the
  // operation reacted.
  operation->onNotification(notification, id);
}

// The constant passed on is all that distinguishes these callbacks. It decides how route() reads
// the parameter for the trace and whether it traces at all, so it must match the callback's name.
void CSwcOperations::onCLChangeRange(std::int32_t id) { route(eCLChangeRange, id); }
void CSwcOperations::onCLChangeScope(std::int32_t id) { route(eCLChangeScope, id); }
void CSwcOperations::onCLChangeValue(std::int32_t id) { route(eCLChangeValue, id); }
void CSwcOperations::onCLEnterScope(std::int32_t id) { route(eCLEnterScope, id); }
void CSwcOperations::onCLExitScope(std::int32_t id) { route(eCLExitScope, id); }
// State outputs use the same index as control links. An operation bound to an id receives both
// kinds and must tell them apart by the notification.
void CSwcOperations::onSOChangeRange(std::int32_t id) { route(eSOChangeRange, id); }
void CSwcOperations::onSOChangeScope(std::int32_t id) { route(eSOChangeScope, id); }
void CSwcOperations::onSOChangeValue(std::int32_t id) { route(eSOChangeValue, id); }
void CSwcOperations::onSOEnterScope(std::int32_t id) { route(eSOEnterScope, id); }
void CSwcOperations::onSOExitScope(std::int32_t id) { route(eSOExitScope, id); }

}  // namespace SWC
