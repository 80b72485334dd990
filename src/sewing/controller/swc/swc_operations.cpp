#include "sewing/controller/swc/swc_operations.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

using namespace PARI;

// One registration: the operation by its place in the creation order
// (counting from 1 as the tables do) and the parameter id.
struct CRegistration {
  std::int32_t order;
  std::int32_t id;
};

// In-operations for change requests (creation orders 1 to 43).
constexpr CRegistration kChangeRequests[] = {
    {1, SEW_COMBINATION_THREAD_TENSION_OFFSET}, {1, SEW_PATTERN_SIBLING_INDEX},
    {1, SEW_MULTI_PATTERN_MOVE}, {1, SEW_PATTERN_TAPERING_ANGLE},
    {1, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION}, {1, KLV_INSERT_SECURING_STITCHES},
    {1, SEW_SKIP_STITCHES_COUNT}, {1, SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT},
    {1, SEW_PATTERN_CUTTING_SPACE_WIDTH}, {1, SEW_BALANCE_X}, {1, SEW_BALANCE_Y},
    {1, SEW_BALANCE_UPPER_Y}, {1, SEW_DISTORTION_X}, {1, SEW_DISTORTION_Y},
    {1, SEW_SEGMENT_MIRROR_HORIZONTAL}, {1, SEW_COMBINATION_MIRROR_VERTICAL},
    {1, SEW_PATTERN_MIRROR_VERTICAL}, {1, SEW_SEGMENT_MIRROR_VERTICAL},
    {1, SEW_COMBINATION_REPEAT_COUNT}, {1, SEW_PATTERN_REPEAT_COUNT},
    {1, SEW_SEGMENT_REPEAT_COUNT}, {1, SEW_TEMPORARY_REVERSE_ITERATION},
    {1, SEW_TEMPORARY_REVERSE_Y}, {1, SEW_SEGMENT_CHANGE}, {1, SEW_BACK_STEPPING},
    {1, SEW_MODE_IS_COMBINATION}, {1, SEW_THREAD_TENSION}, {1, SEW_UPPER_FEED_Y_FACTOR},
    {1, SEW_UPPER_FEED_Y_OFFSET}, {1, VYX_PRESSER_FOOT_RECOMMENDATION},
    {2, SEW_THREAD_TENSION},
    {3, SEW_SCALE_X}, {3, SEW_SCALE_Y},
    {4, SEW_COMBINATION_SCALE_X}, {4, SEW_COMBINATION_SCALE_Y},
    {5, SEW_MAKE_SAME_WIDTH}, {5, SEW_MAKE_SAME_LENGTH},
    {6, SEW_OFFSET_X},
    {8, SEW_PERMANENT_REVERSE_Y},
    {11, SEW_PERMANENT_REVERSE_ITERATION},
    {18, SEW_INSERT_SECURING_STITCHES},
    {21, SEW_COMBINATION_TEMPORARY_BREAK_AT_END},
    {22, SEW_PATTERN_TEMPORARY_BREAK_AT_END},
    {23, SEW_SEGMENT_TEMPORARY_BREAK_AT_END},
    {24, SEW_ELEMENT_PATTERN_INDEX},
    {25, SEW_ELEMENT_SEGMENT_INDEX},
    {26, SEW_LMS_CURRENT_LENGTH},
    {27, SEW_LMS_IS_ACTIVE},
    {28, SEW_STITCH_COUNTER_IS_ACTIVE},
    {29, SEW_MM_COUNTER_IS_ACTIVE},
    {30, SEW_MANUAL_IS_ACTIVE},
    {31, SEW_INSERT_SECURING_STITCHES},
    {32, VYX_INSERT_SECURING_STITCHES_ON_TC},
    {33, SEW_ELONGATION_FACTOR}, {33, SEW_ELONGATION_SIZE_FACTOR},
    {34, SEW_STITCH_DENSITY},
    {35, SEW_COMBINATION_MIRROR_HORIZONTAL}, {35, SEW_PATTERN_MIRROR_HORIZONTAL},
    {36, SEW_PATTERN_TAPERING_LENGTH},
    {37, SEW_PATTERN_DARNING_LENGTH}, {37, SEW_PATTERN_CUTTING_SPACE_LENGTH},
    {38, SEW_PATTERN_CUTTING_SPACE_WIDTH},
    {39, SEW_CHANGE_PATTERN_OFFSET_X}, {39, SEW_CHANGE_PATTERN_OFFSET_Y},
    {39, SEW_CHANGE_PATTERN_OFFSET_BALANCE_X}, {39, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y},
    {40, SEW_COMBINATION_ORIENTATION_ANGLE}, {40, SEW_PATTERN_ORIENTATION_ANGLE},
    {41, SEW_THREAD_TENSION_CORRECTION},
    {42, VYX_PRESSER_FOOT_NAME},
    {43, SEW_PRESSER_FOOT_PRESSURE},
};

// In-operations for change notifications (creation orders 44 to 53, and
// the generic in-operation for the axis limits).
constexpr CRegistration kChangeNotifications[] = {
    {1, VYX_FADE_DISTANCE_TO_STOP}, {1, SEW_MIN_STEP_X}, {1, SEW_MAX_STEP_X},
    {1, SEW_X_AXIS_RESOLUTION}, {1, SEW_MIN_STEP_Y}, {1, SEW_MAX_STEP_Y},
    {1, SEW_Y_AXIS_RESOLUTION},
    {44, SEW_HEAD_FRAME_BUTTON_MODE},
    {45, VYX_ALLOWED_NEEDLE_BAR_RANGE},
    {46, VYX_UPPER_FEED_Y_FACTOR}, {46, VYX_UPPER_FEED_Y_OFFSET},
    {47, SEW_THREAD_TENSION_OFFSET},
    {48, SEW_TIE_UP_STITCHES}, {48, VYX_TIE_UP_STITCHES},
    {49, VYX_THREADLESS_STITCHING},
    {50, VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION},
    {51, VYX_UPPER_FEED_IS_ACTIVATED},
    {52, VYX_NEEDLE_NAME},
    {53, VYX_STITCH_PLATE_NAME},
};

// Out-operation bindings (creation orders 1 to 45).
constexpr CRegistration kOutBindings[] = {
    {1, SEW_PATTERN_ASCII_VALUE}, {1, SEW_PATTERN_OVERALL_WIDTH},
    {1, SEW_PATTERN_OVERALL_LENGTH}, {1, SEW_COMBINATION_OVERALL_WIDTH},
    {1, SEW_COMBINATION_OVERALL_LENGTH}, {1, SEW_COMBINATION_THREAD_TENSION_OFFSET},
    {2, SEW_PATTERN_SIBLING_INDEX},
    {3, SEW_PERMANENT_REVERSE_Y}, {3, SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED},
    {4, SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED},
    {5, SEW_COMBINATION_REPEAT_COUNT}, {5, SEW_PATTERN_REPEAT_COUNT},
    {5, SEW_SEGMENT_REPEAT_COUNT},
    {6, SEW_COMBINATION_REPEAT_REMAINDER}, {6, SEW_PATTERN_REPEAT_REMAINDER},
    {6, SEW_SEGMENT_REPEAT_REMAINDER},
    {7, SEW_SCALE_X}, {7, SEW_SCALE_Y},
    {8, SEW_COMBINATION_SCALE_X}, {8, SEW_COMBINATION_SCALE_Y},
    {9, SEW_MAX_SPEED},
    {10, SEW_SEGMENT_CHANGE},
    {11, VYX_NEEDLE_RECOMMENDATION}, {11, VYX_NEEDLE_ALTERNATIVES},
    {11, VYX_NEEDLE_ACCESSORIES}, {11, VYX_PRESSER_FOOT_RECOMMENDATION},
    {11, VYX_PRESSER_FOOT_ALTERNATIVES}, {11, VYX_PRESSER_FOOT_ACCESSORIES},
    {11, VYX_STITCH_PLATE_RECOMMENDATION}, {11, VYX_STITCH_PLATE_ALTERNATIVES},
    {11, VYX_STITCH_PLATE_ACCESSORIES},
    {12, SEW_THREAD_TENSION},
    {13, SEW_PATTERN_TIE_UP_STRATEGY},
    {14, SEW_THREAD_TENSION_STRATEGY},
    {15, SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING},
    {16, SEW_PRESSER_FOOT_PRESSURE},
    {17, SEW_DEDICATED_PRESSER_FOOT_PRESSURE},
    {18, SEW_SKIP_STITCHES_COUNT},
    {19, SEW_MODE_IS_COMBINATION},
    {20, SEW_BALANCE_Y}, {20, SEW_BALANCE_UPPER_Y}, {20, SEW_DISTORTION_Y},
    {20, SEW_PATTERN_TAPERING_ANGLE}, {20, SEW_PATTERN_TAPERING_CENTER_LINE_POSITION},
    {21, SEW_RESTRICTED_RANGE_X},
    {22, SEW_ELEMENT_COMBINATION_INDEX}, {22, SEW_ELEMENT_PATTERN_INDEX},
    {22, SEW_ELEMENT_SEGMENT_INDEX}, {22, SEW_ELEMENT_ACTION_INDEX},
    {23, SEW_LENGTH_CONTROL_MODE}, {23, SEW_LMS_IS_ACTIVE}, {23, SEW_MM_COUNTER_IS_ACTIVE},
    {23, SEW_STITCH_COUNTER_IS_ACTIVE}, {23, SEW_MANUAL_IS_ACTIVE},
    {24, SEW_RECORDING_OF_PATTERN_IS_FINISHED},
    {25, SEW_LMS_CURRENT_LENGTH},
    {26, SEW_PATTERN_CUTTING_SPACE_LENGTH},
    {27, SEW_COMBINATION_MIRROR_HORIZONTAL}, {27, SEW_PATTERN_MIRROR_HORIZONTAL},
    {27, SEW_SEGMENT_MIRROR_HORIZONTAL},
    {28, SEW_COMBINATION_MIRROR_VERTICAL}, {28, SEW_PATTERN_MIRROR_VERTICAL},
    {28, SEW_SEGMENT_MIRROR_VERTICAL},
    {29, SEW_ELONGATION_FACTOR}, {29, SEW_ELONGATION_SIZE_FACTOR},
    {30, SEW_STITCH_DENSITY},
    {31, SEW_INSERT_SECURING_STITCHES},
    {32, SEW_FUNCTION_CHAIN_IS_ACTIVE},
    {33, KLV_INSERT_SECURING_STITCHES},
    {34, SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE},
    {35, SEW_TEMPORARY_REVERSE_Y},
    {36, SEW_BACK_STEPPING},
    {37, SEW_COMBINATION_ORIENTATION_ANGLE}, {37, SEW_PATTERN_ORIENTATION_ANGLE},
    {38, SEW_UPPER_FEED_Y_FACTOR}, {38, SEW_UPPER_FEED_Y_OFFSET},
    {39, SEW_PATTERN_TAPERING_LENGTH},
    {40, SEW_PATTERN_CUTTING_SPACE_WIDTH},
    {41, SEW_BALANCE_X},
    {42, SEW_DISTORTION_X},
    {43, SEW_CHANGE_PATTERN_OFFSET_X}, {43, SEW_CHANGE_PATTERN_OFFSET_Y},
    {43, SEW_CHANGE_PATTERN_OFFSET_BALANCE_X}, {43, SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y},
    {44, SEW_OFFSET_X},
    {45, SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE},
};

// The operation at a table's creation order.
template <class TOperation>
TOperation* atOrder(const std::list<TOperation*>& operations, std::int32_t order) {
  auto it = operations.begin();
  std::advance(it, order - 1);
  return *it;
}

// The registrations of a step in reverse table order: an id that two rows
// name is served by the later row first.
template <class TRegister>
void registerReversed(const std::list<CInOperation*>& operations,
                      const CRegistration* begin, const CRegistration* end, TRegister add) {
  for (const CRegistration* row = end; row != begin;) {
    --row;
    add(row->id, atOrder(operations, row->order));
  }
}

// The highest id a parameter can have.
constexpr std::int32_t kLastParameterId = 65534;

// The value that the processor's SEW_LENGTH_CONTROL_MODE takes for a mode.
std::int32_t lengthControlValue(std::int32_t mode) {
  switch (mode) {
    case 1:
      return 5;
    case 3:
      return 2;
    case 7:
      return 6;
    default:
      return mode;
  }
}

}  // namespace

CSwcOperations::CSwcOperations(ISewingController* controller) : itsCSewingController(controller) {
  TCSI::assertThat(controller != nullptr, kAssertSource);
  myChangeRequestRegistry = new CParameterObserverRegistry();
  myChangedRegistry = new CParameterObserverRegistry();
  TCSI::assertThat(itsCSewingController != nullptr, kAssertSource);
  createInOperationsForChangeRequests();
  createInOperationsForChangeNotifications();
  createOutOperations();
}

CSwcOperations::~CSwcOperations() {
  for (COutOperation* operation : myOutOperations) delete operation;
  myOutOperations.clear();
  myOutOperationsById.clear();
  for (CInOperation* operation : myInOperations) delete operation;
  myInOperations.clear();
  TCSI::assertThat(myChangeRequestRegistry != nullptr, kAssertSource);
  delete myChangeRequestRegistry;
  myChangeRequestRegistry = nullptr;
  TCSI::assertThat(myChangedRegistry != nullptr, kAssertSource);
  delete myChangedRegistry;
  myChangedRegistry = nullptr;
}

template <class TOperation, class... TArgs>
TOperation* CSwcOperations::createInOperation(TOperation*& member, TArgs... args) {
  member = new TOperation(itsCSewingController, args...);
  myInOperations.push_back(member);
  return member;
}

template <class TOperation, class... TArgs>
TOperation* CSwcOperations::createOutOperation(TOperation*& member, TArgs... args) {
  member = new TOperation(itsCSewingController, args...);
  myOutOperations.push_back(member);
  return member;
}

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
  registerReversed(myInOperations, std::begin(kChangeRequests), std::end(kChangeRequests),
                   [this](std::int32_t id, CInOperation* operation) {
                     registerInOperation(id, operation);
                   });
}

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
  registerReversed(myInOperations, std::begin(kChangeNotifications),
                   std::end(kChangeNotifications),
                   [this](std::int32_t id, CInOperation* operation) {
                     registerObserverOperation(id, operation);
                   });
}

void CSwcOperations::createOutOperations() {
  CSwcLMSSensorCB* lmsSensor = itsCSewingController->getItsCSwcLMSSensorCB();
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
  for (const CRegistration& row : kOutBindings) {
    addOutOperation({row.id, atOrder(myOutOperations, row.order)});
  }
}

bool CSwcOperations::readConfiguration() {
  static_cast<void>(itsCSewingController->getItsCSwcConfiguration());
  return true;
}

bool CSwcOperations::registerInOperation(std::int32_t id, CInOperation* operation) {
  return myChangeRequestRegistry->registerObserver(id, operation);
}

bool CSwcOperations::unregisterInOperation(std::int32_t id, CInOperation* operation) {
  return myChangeRequestRegistry->unregisterObserver(id, operation);
}

bool CSwcOperations::registerObserverOperation(std::int32_t id, CInOperation* operation) {
  return myChangedRegistry->registerObserver(id, operation);
}

bool CSwcOperations::unregisterObserverOperation(std::int32_t id, CInOperation* operation) {
  return myChangedRegistry->unregisterObserver(id, operation);
}

void CSwcOperations::addOutOperation(const std::pair<std::int32_t, COutOperation*>& binding) {
  TCSI::assertThat(binding.second != nullptr, kAssertSource);
  const std::int32_t id = binding.first;
  if (id >= 0 && id < kLastParameterId + 1 && findOutOperation(id) == nullptr) {
    if (static_cast<std::size_t>(id) >= myOutOperationsById.size()) {
      myOutOperationsById.resize(static_cast<std::size_t>(id) + 1, nullptr);
    }
    myOutOperationsById[static_cast<std::size_t>(id)] = binding.second;
    return;
  }
  traceLine(TCSI::eTraceError, std::string("CSwcOperations::addOutOperation( ") +
                                   CParamInfo::getName(binding.first) + " )");
  TCSI::assertionFailed(kAssertSource, __LINE__);
}

COutOperation* CSwcOperations::findOutOperation(std::int32_t id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= myOutOperationsById.size()) return nullptr;
  return myOutOperationsById[static_cast<std::size_t>(id)];
}

void CSwcOperations::removeOutOperation(std::int32_t id) {
  if (id >= 0 && static_cast<std::size_t>(id) < myOutOperationsById.size()) {
    myOutOperationsById[static_cast<std::size_t>(id)] = nullptr;
  }
}

void CSwcOperations::enableParameterObservation(bool on) {
  myChangeRequestRegistry->enableChangeRequests(on);
  myChangedRegistry->enableChangedNotifications(on);
}

void CSwcOperations::notifyParameterChanged(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangeRequestRegistry->notifyValue(parameter);
}

void CSwcOperations::notifyParameterChangeRequest(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangeRequestRegistry->notifyIncrement(parameter);
}

void CSwcOperations::notifyObservedParameterChanged(const TParameterConstPtr& parameter) {
  TCSI::assertThat(!parameter.isNull(), kAssertSource);
  myChangedRegistry->notifyValue(parameter);
}

bool CSwcOperations::enableFunctionChainSecuring() {
  return registerInOperation(SEW_INSERT_SECURING_STITCHES, itsCInOpFunctionChainSecuring);
}

bool CSwcOperations::disableFunctionChainSecuring() {
  return unregisterInOperation(SEW_INSERT_SECURING_STITCHES, itsCInOpFunctionChainSecuring);
}

bool CSwcOperations::enableInsertSecuringStitchesInSingleMode() {
  return registerInOperation(SEW_INSERT_SECURING_STITCHES,
                             itsCInOpInsertSecuringStitchesInSingleMode);
}

bool CSwcOperations::disableInsertSecuringStitchesInSingleMode() {
  const bool removed = unregisterInOperation(SEW_INSERT_SECURING_STITCHES,
                                             itsCInOpInsertSecuringStitchesInSingleMode);
  const TParameterConstPtr withoutValue(new CParameter(SEW_INSERT_SECURING_STITCHES));
  itsCSewingController->publishParameter(withoutValue);
  return removed;
}

void CSwcOperations::enableTieUpStitches(bool on) {
  if (on) {
    registerObserverOperation(VYX_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
    registerObserverOperation(SEW_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
  } else {
    unregisterObserverOperation(SEW_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
    unregisterObserverOperation(VYX_TIE_UP_STITCHES, itsCInOpInsertTieUpStitches);
  }
}

void CSwcOperations::setLengthControlMode(std::int32_t mode) {
  const TParameterPtr parameter(
      new CParameter(SEW_LENGTH_CONTROL_MODE, new CVariant(lengthControlValue(mode))));
  if (mode == 1 || mode == 3 || mode == 7) itsCSewingController->startCombination(1);
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor != nullptr) processor->setControlLinkValue(parameter, nullptr, true, true, true, 2);
}

void CSwcOperations::restartOperations() {}

COutOperation* CSwcOperations::routeCallback(std::int32_t id, const char* handlerName,
                                             bool stateOutput) {
  COutOperation* const bound = findOutOperation(id);
  COutOperation* const operation = bound != nullptr ? bound : itsCOutOperation;
  if (handlerName == nullptr || !TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return operation;
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  if (processor != nullptr) {
    const TParameterConstPtr parameter =
        stateOutput ? TParameterConstPtr(processor->getStateOutputParameter(id, -1, -1, -1))
                    : processor->getParameter(id, -1, -1, -1, false);
    operation->traceNotification(parameter, handlerName);
  }
  return operation;
}

void CSwcOperations::onCLChangeRange(std::int32_t id) {
  routeCallback(id, "CLChangeRange", false)->onCLChangeRange(id);
}
void CSwcOperations::onCLChangeScope(std::int32_t id) {
  routeCallback(id, "CLChangeScope", false)->onCLChangeScope(id);
}
void CSwcOperations::onCLChangeValue(std::int32_t id) {
  routeCallback(id, "CLChangeValue", false)->onCLChangeValue(id);
}
void CSwcOperations::onCLEnterScope(std::int32_t id) {
  routeCallback(id, "CLEnterScope", false)->onCLEnterScope(id);
}
void CSwcOperations::onCLExitScope(std::int32_t id) {
  routeCallback(id, nullptr, false)->onCLExitScope(id);
}
void CSwcOperations::onSOChangeRange(std::int32_t id) {
  routeCallback(id, "SOChangeRange", true)->onSOChangeRange(id);
}
void CSwcOperations::onSOChangeScope(std::int32_t id) {
  routeCallback(id, "SOChangeScope", true)->onSOChangeScope(id);
}
void CSwcOperations::onSOChangeValue(std::int32_t id) {
  routeCallback(id, "SOChangeValue", true)->onSOChangeValue(id);
}
void CSwcOperations::onSOEnterScope(std::int32_t id) {
  routeCallback(id, "SOEnterScope", true)->onSOEnterScope(id);
}
void CSwcOperations::onSOExitScope(std::int32_t id) {
  routeCallback(id, nullptr, true)->onSOExitScope(id);
}

}  // namespace SWC
