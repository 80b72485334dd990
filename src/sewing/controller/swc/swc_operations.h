// The operations registry of the sewing controller: owns every in-operation
// and out-operation, binds them to parameter ids and routes the parameter
// messages and the processor's callbacks to them.
//
// In-operations are registered per id with one of two observer registries:
// one for change requests (and the increments the controller hands over),
// one for change notifications. Out-operations are bound one per id; a
// processor callback for an id without binding goes to the plain
// `COutOperation`, which publishes the processor's parameter of the id.
// Each operation is kept in a member of its own as it is created, and the
// registration tables name that member, so that no registration depends on
// the order in which the operations are made.
// Everything runs on the sewing controller's thread.
#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/in_op_geometry.h"
#include "sewing/execution/swc/in_op_key_functions.h"
#include "sewing/execution/swc/in_op_length_control.h"
#include "sewing/execution/swc/in_op_observers.h"
#include "sewing/execution/swc/in_operation.h"
#include "sewing/execution/swc/out_op_geometry_feed_securing.h"
#include "sewing/execution/swc/out_op_length_control.h"
#include "sewing/execution/swc/out_op_machine_functions.h"
#include "sewing/execution/swc/out_operation.h"
#include "sewing/execution/swc/swc_object.h"

namespace SWC {

class ISewingController;

class CSwcOperations : public ASwcObject {
 public:
  static constexpr const char* kAssertSource = "swc/defaultconfig/cswcoperations";

  // Makes both registries, then every operation with its registrations and
  // bindings; no controller is an assertion failure.
  explicit CSwcOperations(ISewingController* controller);
  // Deletes the out-operations, then the in-operations, in creation order,
  // then both registries.
  ~CSwcOperations() override;

  // Asks the controller for its configuration; true.
  virtual bool readConfiguration();

  // Change-request registry: adds (at the end) or removes the in-operation
  // for the id; the registry's answer.
  bool registerInOperation(std::int32_t id, CInOperation* operation);
  bool unregisterInOperation(std::int32_t id, CInOperation* operation);
  // The same on the change-notification registry.
  bool registerObserverOperation(std::int32_t id, CInOperation* operation);
  bool unregisterObserverOperation(std::int32_t id, CInOperation* operation);

  // Binds the id to the out-operation; no operation, an id bound already or
  // one outside the parameter ids 0 … 65534 (traced first) is an assertion
  // failure and keeps the old binding.
  void addOutOperation(const std::pair<std::int32_t, COutOperation*>& binding);
  // The operation bound to the id, or null.
  COutOperation* findOutOperation(std::int32_t id) const;
  void removeOutOperation(std::int32_t id);

  // Switches the reception of change requests and of change notifications
  // from the message channels; on hands each observed id its last value.
  virtual void enableParameterObservation(bool on);
  // The value-changed operation of the id's change-request observers.
  void notifyParameterChanged(const PARI::TParameterConstPtr& parameter);
  // The change-request (increment) operation of the same observers.
  void notifyParameterChangeRequest(const PARI::TParameterConstPtr& parameter);
  // The value-changed operation of the id's change-notification observers.
  void notifyObservedParameterChanged(const PARI::TParameterConstPtr& parameter);

  // Securing through the function chain, and securing in single mode, for
  // SEW_INSERT_SECURING_STITCHES; each answers the registry.
  bool enableFunctionChainSecuring();
  bool disableFunctionChainSecuring();
  bool enableInsertSecuringStitchesInSingleMode();
  // Also publishes SEW_INSERT_SECURING_STITCHES without a value.
  bool disableInsertSecuringStitchesInSingleMode();
  // Tie-up stitches follow VYX_TIE_UP_STITCHES and SEW_TIE_UP_STITCHES.
  void enableTieUpStitches(bool on);
  // Sets the processor's SEW_LENGTH_CONTROL_MODE for the mode.
  virtual void setLengthControlMode(std::int32_t mode);
  // Nothing to restart.
  void restartOperations();

  // The processor's control-link callbacks, routed by id.
  void onCLChangeRange(std::int32_t id);
  void onCLChangeScope(std::int32_t id);
  void onCLChangeValue(std::int32_t id);
  void onCLEnterScope(std::int32_t id);
  void onCLExitScope(std::int32_t id);
  // The processor's state-output callbacks, routed by id.
  void onSOChangeRange(std::int32_t id);
  void onSOChangeScope(std::int32_t id);
  void onSOChangeValue(std::int32_t id);
  void onSOEnterScope(std::int32_t id);
  void onSOExitScope(std::int32_t id);

  // The in-operations that key functions and the controller run directly.
  CInOpActionTemporaryImmediatelyInsertSecuringStitches* getItsCInOpActionTemporaryImmediatelyInsertSecuringStitches() const { return itsCInOpActionTemporaryImmediatelyInsertSecuringStitches; }
  CInOpAllowedNeedleBarRange* getItsCInOpAllowedNeedleBarRange() const { return itsCInOpAllowedNeedleBarRange; }
  CInOpBackSteppingPressed* getItsCInOpBackSteppingPressed() const { return itsCInOpBackSteppingPressed; }
  CInOpBackSteppingReleased* getItsCInOpBackSteppingReleased() const { return itsCInOpBackSteppingReleased; }
  CInOpFunctionChainFootControllerBackKick* getItsCInOpFunctionChainFootControllerBackKick() const { return itsCInOpFunctionChainFootControllerBackKick; }
  CInOpFunctionChainPatternTemporaryBreakAtEnd* getItsCInOpFunctionChainPatternTemporaryBreakAtEnd() const { return itsCInOpFunctionChainPatternTemporaryBreakAtEnd; }
  CInOpFunctionChainSecuring* getItsCInOpFunctionChainSecuring() const { return itsCInOpFunctionChainSecuring; }
  CInOpPatternRewind* getItsCInOpPatternRewind() const { return itsCInOpPatternRewind; }
  CInOpPatternTemporaryBreakAtEnd* getItsCInOpPatternTemporaryBreakAtEnd() const { return itsCInOpPatternTemporaryBreakAtEnd; }
  CInOpSegmentChange* getItsCInOpSegmentChange() const { return itsCInOpSegmentChange; }
  CInOpTemporaryReverseIterationStop* getItsCInOpTemporaryReverseIterationStop() const { return itsCInOpTemporaryReverseIterationStop; }
  CInOpTemporaryReverseSewingStart* getItsCInOpTemporaryReverseSewingStart() const { return itsCInOpTemporaryReverseSewingStart; }
  CInOpTemporaryReverseSewingStop* getItsCInOpTemporaryReverseSewingStop() const { return itsCInOpTemporaryReverseSewingStop; }

  // Every operation in creation order.
  const std::list<CInOperation*>& getInOperations() const { return myInOperations; }
  const std::list<COutOperation*>& getOutOperations() const { return myOutOperations; }

 private:
  void createInOperationsForChangeRequests();
  void createInOperationsForChangeNotifications();
  void createOutOperations();
  template <class TOperation, class... TArgs>
  TOperation* createInOperation(TOperation*& member, TArgs... args);
  template <class TOperation, class... TArgs>
  TOperation* createOutOperation(TOperation*& member, TArgs... args);
  // Hands the notification to the operation bound to the id, else to the
  // plain one; but for the scope exits the operation first traces the
  // processor's parameter of the id, fetched only while Info lines are
  // written.
  void route(ENotification notification, std::int32_t id);

  ISewingController* itsCSewingController;
  PARI::CParameterObserverRegistry* myChangeRequestRegistry = nullptr;
  PARI::CParameterObserverRegistry* myChangedRegistry = nullptr;
  std::list<CInOperation*> myInOperations;
  std::list<COutOperation*> myOutOperations;
  // By id (every processor callback looks its id up here); null where none
  // is bound.
  std::vector<COutOperation*> myOutOperationsById;

  CInOperation* itsCInOperation = nullptr;
  CInOpThreadTension* itsCInOpThreadTension = nullptr;
  CInOpScaleXY* itsCInOpScaleXY = nullptr;
  CInOpCombinationScaleXY* itsCInOpCombinationScaleXY = nullptr;
  CInOpMakeSameXY* itsCInOpMakeSameXY = nullptr;
  CInOpOffsetX* itsCInOpOffsetX = nullptr;
  CInOpPatternRewind* itsCInOpPatternRewind = nullptr;
  CInOpPermanentReverseSewing* itsCInOpPermanentReverseSewing = nullptr;
  CInOpTemporaryReverseSewingStart* itsCInOpTemporaryReverseSewingStart = nullptr;
  CInOpTemporaryReverseSewingStop* itsCInOpTemporaryReverseSewingStop = nullptr;
  CInOpPermanentReverseIteration* itsCInOpPermanentReverseIteration = nullptr;
  CInOpTemporaryReverseIterationStart* itsCInOpTemporaryReverseIterationStart = nullptr;
  CInOpTemporaryReverseIterationStop* itsCInOpTemporaryReverseIterationStop = nullptr;
  CInOpBackSteppingPressed* itsCInOpBackSteppingPressed = nullptr;
  CInOpBackSteppingReleased* itsCInOpBackSteppingReleased = nullptr;
  CInOpSegmentChange* itsCInOpSegmentChange = nullptr;
  CInOpActionTemporaryImmediatelyInsertSecuringStitches* itsCInOpActionTemporaryImmediatelyInsertSecuringStitches = nullptr;
  CInOpFunctionChainSecuring* itsCInOpFunctionChainSecuring = nullptr;
  CInOpFunctionChainPatternTemporaryBreakAtEnd* itsCInOpFunctionChainPatternTemporaryBreakAtEnd = nullptr;
  CInOpFunctionChainFootControllerBackKick* itsCInOpFunctionChainFootControllerBackKick = nullptr;
  CInOpCombinationTemporaryBreakAtEnd* itsCInOpCombinationTemporaryBreakAtEnd = nullptr;
  CInOpPatternTemporaryBreakAtEnd* itsCInOpPatternTemporaryBreakAtEnd = nullptr;
  CInOpSegmentTemporaryBreakAtEnd* itsCInOpSegmentTemporaryBreakAtEnd = nullptr;
  CInOpSelectPattern* itsCInOpSelectPattern = nullptr;
  CInOpSelectSegment* itsCInOpSelectSegment = nullptr;
  CInOpLMSSensor* itsCInOpLMSSensor = nullptr;
  CInOpActivateLMS* itsCInOpActivateLMS = nullptr;
  CInOpActivateStitchCounter* itsCInOpActivateStitchCounter = nullptr;
  CInOpActivateMmCounter* itsCInOpActivateMmCounter = nullptr;
  CInOpActivateManual* itsCInOpActivateManual = nullptr;
  CInOpInsertSecuringStitchesInSingleMode* itsCInOpInsertSecuringStitchesInSingleMode = nullptr;
  CInOpInsertSecuringStitchesOnThreadCutterStarted* itsCInOpInsertSecuringStitchesOnThreadCutterStarted = nullptr;
  CInOpElongation* itsCInOpElongation = nullptr;
  CInOpStitchDensity* itsCInOpStitchDensity = nullptr;
  CInOpMirrorHorizontal* itsCInOpMirrorHorizontal = nullptr;
  CInOpPatternTaperingLength* itsCInOpPatternTaperingLength = nullptr;
  CInOpPatternCuttingSpaceLength* itsCInOpPatternCuttingSpaceLength = nullptr;
  CInOpPatternCuttingSpaceWidth* itsCInOpPatternCuttingSpaceWidth = nullptr;
  CInOpChangePatternOffset* itsCInOpChangePatternOffset = nullptr;
  CInOpOrientationAngle* itsCInOpOrientationAngle = nullptr;
  CInOpThreadTensionCorrection* itsCInOpThreadTensionCorrection = nullptr;
  CInOpPresserFootChangeObserver* itsCInOpPresserFootChangeObserver = nullptr;
  CInOpPresserFootPressure* itsCInOpPresserFootPressure = nullptr;
  CInOpHeadFrameButtonMode* itsCInOpHeadFrameButtonMode = nullptr;
  CInOpAllowedNeedleBarRange* itsCInOpAllowedNeedleBarRange = nullptr;
  CInOpMachineUpperFeedYFactorChanged* itsCInOpMachineUpperFeedYFactorChanged = nullptr;
  CInOpThreadTensionOffsetChanged* itsCInOpThreadTensionOffsetChanged = nullptr;
  CInOpInsertTieUpStitches* itsCInOpInsertTieUpStitches = nullptr;
  CInOpThreadlessStitching* itsCInOpThreadlessStitching = nullptr;
  CInOpPresserFootPositionObserver* itsCInOpPresserFootPositionObserver = nullptr;
  CInOpUpperFeedIsActivatedObserver* itsCInOpUpperFeedIsActivatedObserver = nullptr;
  CInOpSewingToolNeedleName* itsCInOpSewingToolNeedleName = nullptr;
  CInOpSewingToolStitchPlateName* itsCInOpSewingToolStitchPlateName = nullptr;
  COutOperation* itsCOutOperation = nullptr;
  COutOpPatternSiblingIndex* itsCOutOpPatternSiblingIndex = nullptr;
  COutOpPermanentReverseY* itsCOutOpPermanentReverseY = nullptr;
  COutOpTemporaryReverseYIsNotAllowed* itsCOutOpTemporaryReverseYIsNotAllowed = nullptr;
  COutOpRepeatCount* itsCOutOpRepeatCount = nullptr;
  COutOpRepeatRemainder* itsCOutOpRepeatRemainder = nullptr;
  COutOpScaleXY* itsCOutOpScaleXY = nullptr;
  COutOpCombinationScaleXY* itsCOutOpCombinationScaleXY = nullptr;
  COutOpSewingSpeed* itsCOutOpSewingSpeed = nullptr;
  COutOpSegmentChange* itsCOutOpSegmentChange = nullptr;
  COutOpSewingToolNotification* itsCOutOpSewingToolNotification = nullptr;
  COutOpThreadTension* itsCOutOpThreadTension = nullptr;
  COutOpTieUpStrategy* itsCOutOpTieUpStrategy = nullptr;
  COutOpThreadTensionStrategy* itsCOutOpThreadTensionStrategy = nullptr;
  COutOpThreadTensionStrategyDirectionalSewing* itsCOutOpThreadTensionStrategyDirectionalSewing = nullptr;
  COutOpPresserFootPressure* itsCOutOpPresserFootPressure = nullptr;
  COutOpDedicatedPresserFootPressure* itsCOutOpDedicatedPresserFootPressure = nullptr;
  COutOpSkipStitches* itsCOutOpSkipStitches = nullptr;
  COutOpToggleSingleCombiMode* itsCOutOpToggleSingleCombiMode = nullptr;
  COutOpUpdateSnapShot* itsCOutOpUpdateSnapShot = nullptr;
  COutOpRestrictedRangeX* itsCOutOpRestrictedRangeX = nullptr;
  COutOpElementIndex* itsCOutOpElementIndex = nullptr;
  COutOpLengthControlMode* itsCOutOpLengthControlMode = nullptr;
  COutOpRecordingFinished* itsCOutOpRecordingFinished = nullptr;
  COutOpLMSCurrentLength* itsCOutOpLMSCurrentLength = nullptr;
  COutOpPatternCuttingSpaceLength* itsCOutOpPatternCuttingSpaceLength = nullptr;
  COutOpMirrorHorizontal* itsCOutOpMirrorHorizontal = nullptr;
  COutOpMirrorVertical* itsCOutOpMirrorVertical = nullptr;
  COutOpElongation* itsCOutOpElongation = nullptr;
  COutOpStitchDensity* itsCOutOpStitchDensity = nullptr;
  COutOpInsertSecuringStitchesInSingleMode* itsCOutOpInsertSecuringStitchesInSingleMode = nullptr;
  COutOpFunctionChainIsActive* itsCOutOpFunctionChainIsActive = nullptr;
  COutOpInsertKLVSecuringStitches* itsCOutOpInsertKLVSecuringStitches = nullptr;
  COutOpPatternNeedsFeedDogInactive* itsCOutOpPatternNeedsFeedDogInactive = nullptr;
  COutOpTemporaryReverseSewing* itsCOutOpTemporaryReverseSewing = nullptr;
  COutOpBackStepping* itsCOutOpBackStepping = nullptr;
  COutOpOrientationAngle* itsCOutOpOrientationAngle = nullptr;
  COutOpUpperFeedY* itsCOutOpUpperFeedY = nullptr;
  COutOpPatternTaperingLength* itsCOutOpPatternTaperingLength = nullptr;
  COutOpPatternCuttingSpaceWidth* itsCOutOpPatternCuttingSpaceWidth = nullptr;
  COutOpBalanceX* itsCOutOpBalanceX = nullptr;
  COutOpDistortionX* itsCOutOpDistortionX = nullptr;
  COutOpChangePatternOffset* itsCOutOpChangePatternOffset = nullptr;
  COutOpOffsetX* itsCOutOpOffsetX = nullptr;
  COutOpBaselinePosition* itsCOutOpBaselinePosition = nullptr;
};

}  // namespace SWC
