// The in-operations that switch the length control of sewing (by hand, the
// stitch counter, the millimetre counter, the length-measurement sensor),
// select a pattern or a segment, carry a new length measurement or report
// machine state (securing stitches, presser foot, thread tension,
// permanent reverse sewing).
//
// SEW_LENGTH_CONTROL_MODE values written here: 1 LMS replay, 2 stitch
// counter recording, 3 stitch counter replay, 4 manual, 5 LMS recording,
// 6 millimetre counter recording, 7 millimetre counter replay (0: none).
//
// Besides writing control links they rewind the processor through the
// controller's combination starter (the operations that keep one take it
// at construction) and reach the sewing worker through the controller.
// Without a processor the length-control operations do nothing; "forced"
// writes below are control-link writes of the TEMP layer that reprocess,
// propagate and force, with no element scope.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/in_operation.h"

namespace SWC {

class CSwcCombinationStarter;

// An in-operation that keeps the controller's combination starter.
class CInOpWithStarter : public CInOperation {
 public:
  CSwcCombinationStarter* getItsCSwcCombinationStarter() const { return itsCSwcCombinationStarter; }

 protected:
  explicit CInOpWithStarter(ISewingController* controller);
  // The parameter written as it is, forced.
  void writeForced(const PARI::TParameterConstPtr& parameter);
  // The base write of a new SEW_LENGTH_CONTROL_MODE of the mode.
  void writeMode(std::int32_t mode);

 private:
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// SEW_MANUAL_IS_ACTIVE: on remembers the length control mode and sews the
// manual pattern in mode 4; off brings the remembered mode back and rewinds
// to the first pattern.
class CInOpActivateManual : public CInOpWithStarter {
 public:
  explicit CInOpActivateManual(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_MM_COUNTER_IS_ACTIVE: millimetre counter recording (6) or replay (7).
class CInOpActivateMmCounter : public CInOpWithStarter {
 public:
  explicit CInOpActivateMmCounter(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_LMS_IS_ACTIVE: sensor recording (5) or replay (1), with the
// controller's own processor.
class CInOpActivateLMS : public CInOpWithStarter {
 public:
  explicit CInOpActivateLMS(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_STITCH_COUNTER_IS_ACTIVE: stitch counter recording (2) or replay (3)
// where the first pattern carries counter settings; otherwise the switch
// toggles between recording and no length control.
class CInOpActivateStitchCounter : public CInOpWithStarter {
 public:
  explicit CInOpActivateStitchCounter(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_LMS_CURRENT_LENGTH: every measured length is a delta for the
// length-measurement updater; an absolute length is only traced.
class CInOpLMSSensor : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_ELEMENT_PATTERN_INDEX: the processor rewinds to the pattern and the
// stitch manager validates the selection.
class CInOpSelectPattern : public CInOpWithStarter {
 public:
  explicit CInOpSelectPattern(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_ELEMENT_SEGMENT_INDEX: the processor rewinds to the segment of the
// current pattern.
class CInOpSelectSegment : public CInOpWithStarter {
 public:
  explicit CInOpSelectSegment(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_INSERT_SECURING_STITCHES in single mode: written; switched on at the
// end of a segment while the drive stands, the pattern starts again.
class CInOpInsertSecuringStitchesInSingleMode : public CInOpWithStarter {
 public:
  explicit CInOpInsertSecuringStitchesInSingleMode(ISewingController* controller) : CInOpWithStarter(controller) {}
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// VYX_INSERT_SECURING_STITCHES_ON_TC: switched on, the tie-up stitches are
// prepared first; written in every case.
class CInOpInsertSecuringStitchesOnThreadCutterStarted : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PRESSER_FOOT_PRESSURE: written, and where the pattern has a dedicated
// pressure, that one too (only that one while it holds a user value).
class CInOpPresserFootPressure : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// VYX_PRESSER_FOOT_NAME: another presser foot finishes the tie-up stitches.
class CInOpPresserFootChangeObserver : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_THREAD_TENSION: written, then applied by the sewing worker.
class CInOpThreadTension : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_THREAD_TENSION_CORRECTION: the thread tension becomes its default
// plus the correction, within the correction's limits.
class CInOpThreadTensionCorrection : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PERMANENT_REVERSE_Y: written with a processor.
class CInOpPermanentReverseSewing : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PERMANENT_REVERSE_ITERATION: written as SEW_PERMANENT_REVERSE_Y.
class CInOpPermanentReverseIteration : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

}  // namespace SWC
