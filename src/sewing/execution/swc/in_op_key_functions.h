// The in-operations that carry out the machine's key functions on sewing:
// temporary breaks at the end of a segment, pattern or combination, back
// stepping, temporary reverse sewing and reverse iteration, the segment
// change, securing stitches on demand, the two function chains (securing,
// the foot control's back kick) and the rewind to the pattern start.
//
// A key function runs its operation through an operation adapter
// (`executeVirtualFunction`); the three temporary breaks are also observers
// of their parameters and then run the same work, whatever value arrived.
// The fixed writes go through the plain in-operation's write, with a new
// parameter that has no limits. Without a processor they write nothing.
//
// Threads: everything runs on the sewing controller's thread; no lock.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "sewing/execution/swc/in_operation.h"

namespace SWC {

class CSwcCombinationStarter;
class CSwcFunctionChainFootControllerBackKick;
class CSwcFunctionChainSecuring;

// An in-operation whose key function writes one fixed value into the
// control link of one id.
class CInOpFixedWrite : public CInOperation {
 public:
  void executeVirtualFunction() override;

 protected:
  // The value is not owned until written: each run writes a new parameter.
  CInOpFixedWrite(ISewingController* controller, std::int32_t id, bool value);
  CInOpFixedWrite(ISewingController* controller, std::int32_t id, std::int32_t value);

 private:
  std::int32_t myId;
  bool myIsBool;
  std::int32_t myValue;
};

// A temporary break: any change of its parameter runs the key function.
class CInOpTemporaryBreak : public CInOpFixedWrite {
 public:
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;

 protected:
  using CInOpFixedWrite::CInOpFixedWrite;
};

// SEW_SEGMENT_TEMPORARY_BREAK_AT_END = 1.
class CInOpSegmentTemporaryBreakAtEnd : public CInOpTemporaryBreak {
 public:
  explicit CInOpSegmentTemporaryBreakAtEnd(ISewingController* controller);
  const char* getOperationName() const override;
};

// SEW_COMBINATION_TEMPORARY_BREAK_AT_END = 1.
class CInOpCombinationTemporaryBreakAtEnd : public CInOpTemporaryBreak {
 public:
  explicit CInOpCombinationTemporaryBreakAtEnd(ISewingController* controller);
  const char* getOperationName() const override;
};

// SEW_PATTERN_TEMPORARY_BREAK_AT_END = 1, or 0 where the current pattern
// does not allow the break.
class CInOpPatternTemporaryBreakAtEnd : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
};

// SEW_BACK_STEPPING true while the key is held, false when it is let go.
class CInOpBackSteppingPressed : public CInOpFixedWrite {
 public:
  explicit CInOpBackSteppingPressed(ISewingController* controller);
  const char* getOperationName() const override;
};
class CInOpBackSteppingReleased : public CInOpFixedWrite {
 public:
  explicit CInOpBackSteppingReleased(ISewingController* controller);
  const char* getOperationName() const override;
};

// SEW_TEMPORARY_REVERSE_Y true and false, by the reverse-sewing key.
class CInOpTemporaryReverseSewingStart : public CInOpFixedWrite {
 public:
  explicit CInOpTemporaryReverseSewingStart(ISewingController* controller);
  const char* getOperationName() const override;
};
class CInOpTemporaryReverseSewingStop : public CInOpFixedWrite {
 public:
  explicit CInOpTemporaryReverseSewingStop(ISewingController* controller);
  const char* getOperationName() const override;
};

// The same writes for the reverse iteration; no key function is bound to
// them yet.
class CInOpTemporaryReverseIterationStart : public CInOpFixedWrite {
 public:
  explicit CInOpTemporaryReverseIterationStart(ISewingController* controller);
  const char* getOperationName() const override;
};
class CInOpTemporaryReverseIterationStop : public CInOpFixedWrite {
 public:
  explicit CInOpTemporaryReverseIterationStop(ISewingController* controller);
  const char* getOperationName() const override;
};

// The segment change key: announces the change (SEW_SEGMENT_CHANGE) and,
// for short segments or where the length control mode asks, moves to the
// start of the next segment, counting down a recorded stitch count.
class CInOpSegmentChange : public CInOperation {
 public:
  // Keeps the controller's combination starter.
  explicit CInOpSegmentChange(ISewingController* controller);
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
  // Moves to the start of the next segment (the first after the last);
  // with `recording`, a stitch count above 1 is reduced by the stitches
  // already made.
  void rewindToNextSegment(bool recording);
  CSwcCombinationStarter* getItsCSwcCombinationStarter() const { return itsCSwcCombinationStarter; }

 private:
  void announce(bool recording, std::int32_t elements);

  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

// Securing stitches at once, in the mode last published for securing on
// demand.
class CInOpActionTemporaryImmediatelyInsertSecuringStitches : public CInOperation {
 public:
  using CInOperation::CInOperation;
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
};

// The key of the securing chain: while the chain runs it is stopped;
// otherwise the chain is armed and, unless a repetition is still to come,
// opened at once. A change of SEW_INSERT_SECURING_STITCHES is written as is.
class CInOpFunctionChainSecuring : public CInOperation {
 public:
  // No chain is an assertion failure.
  CInOpFunctionChainSecuring(ISewingController* controller, CSwcFunctionChainSecuring* chain);
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
  CSwcFunctionChainSecuring* getItsChain() const { return itsCSwcFunctionChainSecuring; }

 private:
  CSwcFunctionChainSecuring* itsCSwcFunctionChainSecuring;
};

// The key of a temporary break ended by securing stitches: the securing
// chain opened at the current pattern, or stopped while securing is on.
class CInOpFunctionChainPatternTemporaryBreakAtEnd : public CInOperation {
 public:
  // No chain is an assertion failure.
  CInOpFunctionChainPatternTemporaryBreakAtEnd(ISewingController* controller,
                                               CSwcFunctionChainSecuring* chain);
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
  CSwcFunctionChainSecuring* getItsChain() const { return itsCSwcFunctionChainSecuring; }

 private:
  CSwcFunctionChainSecuring* itsCSwcFunctionChainSecuring;
};

// The foot control kicked backwards: by FOOT_CONTROLLER_BACKWARD_MODE the
// needle toggles (1) or the back-kick chain runs (2).
class CInOpFunctionChainFootControllerBackKick : public CInOperation {
 public:
  // No chain is an assertion failure.
  CInOpFunctionChainFootControllerBackKick(ISewingController* controller,
                                           CSwcFunctionChainFootControllerBackKick* chain);
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
  CSwcFunctionChainFootControllerBackKick* getItsChain() const {
    return itsCSwcFunctionChainFootControllerBackKick;
  }

 private:
  CSwcFunctionChainFootControllerBackKick* itsCSwcFunctionChainFootControllerBackKick;
};

// Back to the start of the current pattern; the starts of the combination
// and of the segment are not supported and only reported.
class CInOpPatternRewind : public CInOperation {
 public:
  // Keeps the controller's combination starter.
  explicit CInOpPatternRewind(ISewingController* controller);
  void notifyChange(const PARI::TParameterConstPtr& parameter) override;
  void executeVirtualFunction() override;
  const char* getOperationName() const override;
  CSwcCombinationStarter* getItsCSwcCombinationStarter() const { return itsCSwcCombinationStarter; }

 private:
  CSwcCombinationStarter* itsCSwcCombinationStarter;
};

}  // namespace SWC
