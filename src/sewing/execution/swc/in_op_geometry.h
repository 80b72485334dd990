// The in-operations that carry changes of a pattern's geometry into the
// stitch program: offset, mirroring, scaling (of a pattern, of the whole
// combination, all patterns made the same size), stitch density,
// elongation, cutting space, tapering, orientation and the offset of a
// pattern moved within its combination.
//
// Each writes the new value into the processor's control link of its id,
// mostly through the plain in-operation's write (TEMP layer, reprocess and
// propagate, not forced), after work of its own: a gate that keeps the
// geometry while the drive runs with the needle bar confined, the clamping
// into the link's limits, the rescaling of every pattern, the step of a
// tapering change. A write per pattern addresses the pattern alone (its
// pattern index in the element scope, the other levels -1). Without a
// processor nothing is written.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/in_operation.h"

namespace SWC {

class CSwcCombinationStarter;

// SEW_OFFSET_X: only while the geometry may change; then the needle-bar
// range correction is cleared first.
class CInOpOffsetX : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_COMBINATION_MIRROR_HORIZONTAL and SEW_PATTERN_MIRROR_HORIZONTAL. A
// mirrored combination restarts at the start of the current pattern and
// the stitch manager refreshes its view.
class CInOpMirrorHorizontal : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_SCALE_X and SEW_SCALE_Y, held within the control link's limits; with
// the scaling restriction ignored, the restricted range is worked out again
// first. No relative request is routed to these ids: one is an assertion
// failure.
class CInOpScaleXY : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_COMBINATION_SCALE_X and SEW_COMBINATION_SCALE_Y: the combination's
// scale becomes the factor relative to its largest pattern, and every
// pattern's own scale is multiplied by it.
class CInOpCombinationScaleXY : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_MAKE_SAME_WIDTH and SEW_MAKE_SAME_LENGTH (any value): every pattern
// gets the largest scale of the combination.
class CInOpMakeSameXY : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_STITCH_DENSITY: not while the drive runs.
class CInOpStitchDensity : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_ELONGATION_FACTOR and SEW_ELONGATION_SIZE_FACTOR, not while the drive
// runs; the factor is also written as the size factor.
class CInOpElongation : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PATTERN_CUTTING_SPACE_WIDTH. A new width is fitted to the resolution
// but not written: the plain in-operation, registered for the same id after
// this one, writes it. A relative request is fitted and written here.
class CInOpPatternCuttingSpaceWidth : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void notifyChangeRequest(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PATTERN_CUTTING_SPACE_LENGTH and SEW_PATTERN_DARNING_LENGTH follow
// each other; while the drive stands, a new length switches to replaying
// the length measurement at its pattern.
class CInOpPatternCuttingSpaceLength : public CInOperation {
 public:
  // Keeps the controller's combination starter.
  explicit CInOpPatternCuttingSpaceLength(ISewingController* controller);
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
  CSwcCombinationStarter* getItsCSwcCombinationStarter() const { return itsCSwcCombinationStarter; }

 private:
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// SEW_PATTERN_TAPERING_LENGTH: a change moves the length by at least the
// processor's stitch length.
class CInOpPatternTaperingLength : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_PATTERN_ORIENTATION_ANGLE and SEW_COMBINATION_ORIENTATION_ANGLE.
class CInOpOrientationAngle : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

// SEW_CHANGE_PATTERN_OFFSET_X/_Y and SEW_CHANGE_PATTERN_OFFSET_BALANCE_X/_Y,
// only while patterns are moved within the combination: the offset goes to
// the stitch manager, and the processor's resulting value is written back.
// A turned combination takes only the plain offsets.
class CInOpChangePatternOffset : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  const char* getOperationName() const override;
};

}  // namespace SWC
