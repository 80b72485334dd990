// The in-operations of stitch execution: each turns the values of its
// parameters, or a key function, into processor input.
//
// An in-operation is an observer of parameter values (`PARI::IParamObserver`):
// the operations registry hands it the change notifications (a value to take
// over) and the change requests (an amount to add) of the ids it is registered
// for; a key-function adapter runs it when its key fires. Besides the few
// operations below that already carry their behaviour, an in-operation only
// records what reached it, in order, until stitch execution gives it its work.
#pragma once

#include <cstdint>
#include <vector>

#include "parameters/pari/param_observer_registry.h"
#include "parameters/pari/parameter.h"

namespace SWC {

class ISewingController;

// One call that reached an operation: its name, the parameter id (-1 when
// the call carries none, as a key function's run) and its place among all
// calls that reached any operation (rising), which shows the order in which
// several operations were reached.
struct COperationCall {
  const char* operation;
  std::int32_t id;
  std::uint64_t sequence;
};

// The sequence number of the next call that any operation records.
std::uint64_t nextOperationCallSequence();

// What the in- and out-operations share until stitch execution gives them
// their work: the controller they serve and the calls that reached them.
class COperationRecording {
 public:
  // What reached the operation so far, oldest first.
  const std::vector<COperationCall>& getCalls() const { return myCalls; }
  void clearCalls() { myCalls.clear(); }

 protected:
  // No controller is an assertion failure (the caller's source file names it).
  COperationRecording(ISewingController* controller, const char* source);
  ~COperationRecording() = default;
  void record(const char* operation, std::int32_t id);
  ISewingController* getItsISewingController() const { return itsISewingController; }

 private:
  ISewingController* itsISewingController;
  std::vector<COperationCall> myCalls;
};

class CInOperation : public PARI::IParamObserver, public COperationRecording {
 public:
  // No controller is an assertion failure.
  explicit CInOperation(ISewingController* controller);
  CInOperation(const CInOperation&) = delete;
  CInOperation& operator=(const CInOperation&) = delete;
  ~CInOperation() override;

  // A change notification: the parameter carries a value to take over.
  void onParameterValue(const PARI::TParameterConstPtr& parameter) override;
  // A change request: the parameter carries an amount to add.
  void onParameterIncrement(const PARI::TParameterConstPtr& parameter) override;
  // The operation's key function fired (run by its key-function adapter).
  virtual void executeVirtualFunction();
  // The class name, for traces.
  virtual const char* getOperationName() const;

};

// Declares an in-operation that so far only records what reaches it.
#define SWC_RECORDING_IN_OPERATION(Name)                  \
  class Name : public CInOperation {                      \
   public:                                                \
    using CInOperation::CInOperation;                     \
    const char* getOperationName() const override;        \
  };

SWC_RECORDING_IN_OPERATION(CInOpThreadTension)
SWC_RECORDING_IN_OPERATION(CInOpScaleXY)
SWC_RECORDING_IN_OPERATION(CInOpCombinationScaleXY)
SWC_RECORDING_IN_OPERATION(CInOpMakeSameXY)
SWC_RECORDING_IN_OPERATION(CInOpOffsetX)
SWC_RECORDING_IN_OPERATION(CInOpPatternRewind)
SWC_RECORDING_IN_OPERATION(CInOpPermanentReverseSewing)
SWC_RECORDING_IN_OPERATION(CInOpTemporaryReverseSewingStart)
SWC_RECORDING_IN_OPERATION(CInOpPermanentReverseIteration)
SWC_RECORDING_IN_OPERATION(CInOpTemporaryReverseIterationStart)
SWC_RECORDING_IN_OPERATION(CInOpTemporaryReverseIterationStop)
SWC_RECORDING_IN_OPERATION(CInOpBackSteppingPressed)
SWC_RECORDING_IN_OPERATION(CInOpBackSteppingReleased)
SWC_RECORDING_IN_OPERATION(CInOpSegmentChange)
SWC_RECORDING_IN_OPERATION(CInOpActionTemporaryImmediatelyInsertSecuringStitches)
SWC_RECORDING_IN_OPERATION(CInOpFunctionChainSecuring)
SWC_RECORDING_IN_OPERATION(CInOpFunctionChainPatternTemporaryBreakAtEnd)
SWC_RECORDING_IN_OPERATION(CInOpFunctionChainFootControllerBackKick)
SWC_RECORDING_IN_OPERATION(CInOpCombinationTemporaryBreakAtEnd)
SWC_RECORDING_IN_OPERATION(CInOpPatternTemporaryBreakAtEnd)
SWC_RECORDING_IN_OPERATION(CInOpSegmentTemporaryBreakAtEnd)
SWC_RECORDING_IN_OPERATION(CInOpSelectPattern)
SWC_RECORDING_IN_OPERATION(CInOpSelectSegment)
SWC_RECORDING_IN_OPERATION(CInOpLMSSensor)
SWC_RECORDING_IN_OPERATION(CInOpActivateLMS)
SWC_RECORDING_IN_OPERATION(CInOpActivateStitchCounter)
SWC_RECORDING_IN_OPERATION(CInOpActivateMmCounter)
SWC_RECORDING_IN_OPERATION(CInOpActivateManual)
SWC_RECORDING_IN_OPERATION(CInOpInsertSecuringStitchesInSingleMode)
SWC_RECORDING_IN_OPERATION(CInOpInsertSecuringStitchesOnThreadCutterStarted)
SWC_RECORDING_IN_OPERATION(CInOpElongation)
SWC_RECORDING_IN_OPERATION(CInOpStitchDensity)
SWC_RECORDING_IN_OPERATION(CInOpMirrorHorizontal)
SWC_RECORDING_IN_OPERATION(CInOpPatternTaperingLength)
SWC_RECORDING_IN_OPERATION(CInOpPatternCuttingSpaceLength)
SWC_RECORDING_IN_OPERATION(CInOpPatternCuttingSpaceWidth)
SWC_RECORDING_IN_OPERATION(CInOpChangePatternOffset)
SWC_RECORDING_IN_OPERATION(CInOpOrientationAngle)
SWC_RECORDING_IN_OPERATION(CInOpThreadTensionCorrection)
SWC_RECORDING_IN_OPERATION(CInOpPresserFootChangeObserver)
SWC_RECORDING_IN_OPERATION(CInOpPresserFootPressure)
SWC_RECORDING_IN_OPERATION(CInOpHeadFrameButtonMode)
SWC_RECORDING_IN_OPERATION(CInOpMachineUpperFeedYFactorChanged)
SWC_RECORDING_IN_OPERATION(CInOpThreadTensionOffsetChanged)
SWC_RECORDING_IN_OPERATION(CInOpInsertTieUpStitches)
SWC_RECORDING_IN_OPERATION(CInOpThreadlessStitching)
SWC_RECORDING_IN_OPERATION(CInOpPresserFootPositionObserver)
SWC_RECORDING_IN_OPERATION(CInOpUpperFeedIsActivatedObserver)
SWC_RECORDING_IN_OPERATION(CInOpSewingToolNeedleName)
SWC_RECORDING_IN_OPERATION(CInOpSewingToolStitchPlateName)

#undef SWC_RECORDING_IN_OPERATION

// Ends a reverse sewing in progress: its key-function work sets
// SEW_TEMPORARY_REVERSE_Y to false in the processor.
class CInOpTemporaryReverseSewingStop : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
};

// Keeps the needle bar inside its allowed range: when sewing starts or stops
// it has the controller apply the allowed range again.
class CInOpAllowedNeedleBarRange : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  // Both answer the controller's `updateRestrictedRangeX`.
  bool notifySewingStarted();
  bool notifySewingStopped();
};

}  // namespace SWC
