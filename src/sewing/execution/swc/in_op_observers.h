// The in-operations that watch machine parameters which the machine itself
// or its user interface changes (head-frame button mode, allowed needle-bar
// range, upper feed, thread tension offset, tie-up stitches, threadless
// stitching, presser-foot position, needle and stitch plate) and turn a
// change into work of the sewing controller or of stitch execution. Only the
// tie-up observer also writes the value into the processor's control link.
//
// "Has a value" means the parameter is there and its TEMP layer, or a lower
// one, holds a value; the observers that read a value ignore a parameter
// without one.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>
#include <optional>

#include "parameters/pari/param_messages.h"
#include "sewing/execution/swc/in_operation.h"

namespace SWC {

// SEW_HEAD_FRAME_BUTTON_MODE: the controller registers the key functions of
// the mode.
class CInOpHeadFrameButtonMode : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// VYX_ALLOWED_NEEDLE_BAR_RANGE: the scaling restriction is worked out anew
// from the range last published; when sewing starts or stops the range is
// applied again.
class CInOpAllowedNeedleBarRange : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void reservedOperation1() override;
  void reservedOperation2() override;
  // Hands a range value to the controller.
  virtual void applyAllowedNeedleBarRange(const PARI::TParameterConstPtr& parameter);
  // Both answer the controller's restricted-range update.
  bool notifySewingStarted();
  bool notifySewingStopped();
};

// VYX_UPPER_FEED_Y_FACTOR / _OFFSET: the upper feed Y is updated.
class CInOpMachineUpperFeedYFactorChanged : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// SEW_THREAD_TENSION_OFFSET: the thread tension is updated.
class CInOpThreadTensionOffsetChanged : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// SEW_TIE_UP_STITCHES and VYX_TIE_UP_STITCHES: a count above 0 releases the
// dedicated tie-up stitches; SEW_TIE_UP_STITCHES is then published again
// by the observer itself. Its own notification coming back is not taken
// for a new change: one change gives one release and one republication.
// Every value is written into the control link as well.
class CInOpInsertTieUpStitches : public CInOperation,
                                 public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;

  // The count republished and not yet come back, if any.
  std::optional<std::int32_t> getPendingEcho() const noexcept { return myPendingEcho; }

 private:
  std::optional<std::int32_t> myPendingEcho;
};

// VYX_THREADLESS_STITCHING: the main drive takes or drops the conditions of
// threadless stitching.
class CInOpThreadlessStitching : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION: the foot at position 5 (its
// nominal position) finishes the tie-up stitches.
class CInOpPresserFootPositionObserver : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;

  // The nominal position, a fixed number of this observer.
  static constexpr std::int32_t kNominalPosition = 5;

 private:
  void notifyPresserFootPositionChanged(const PARI::TParameterConstPtr& parameter);
};

// VYX_UPPER_FEED_IS_ACTIVATED: with a processor, the presser-foot
// recommendation is worked out anew.
class CInOpUpperFeedIsActivatedObserver : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// VYX_NEEDLE_NAME: the presser-foot recommendation is worked out anew.
class CInOpSewingToolNeedleName : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

// VYX_STITCH_PLATE_NAME: the presser-foot recommendation is worked out anew.
class CInOpSewingToolStitchPlateName : public CInOperation {
 public:
  using CInOperation::CInOperation;
  const char* getOperationName() const override;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
};

}  // namespace SWC
