/*
 * Carries out key presses as writes into the processor's control link, events to a function chain,
 * or calls on the combination starter. The simple keys end in writeFixed, which uses the base
 * class's write with a fresh parameter. The segment change picks its work by the length control
 * mode, and both it and the pattern rewind move through the starter they took from the controller.
 * The chain keys share one gate, a processor in sewing mode, and use the state of securing
 * stitches to decide between cancelling and starting. Chains and starter are held as plain
 * pointers, so they must outlive the operations.
 */
#include "sewing/execution/swc/in_op_key_functions.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {

namespace {

// The LED that shows an armed securing chain.
constexpr std::int32_t kSecuringLed = 2;
// Segments of this many elements or fewer move on at a segment change.
constexpr std::int32_t kShortSegmentElements = 2;
// A scale at or below this counts as none.
constexpr float kNoScale = 0.01F;
// What the foot control's backward kick does, by FOOT_CONTROLLER_BACKWARD_MODE.
constexpr std::int32_t kBackKickToggleNeedle = 1;
constexpr std::int32_t kBackKickSecuring = 2;
// The element scopes of a rewind: the start of the current pattern.
constexpr std::int32_t kPatternStart = 1;

// The processor's SEW_INSERT_SECURING_STITCHES is on.
bool isSecuringOn(USPI::IUniversalSewingProcessor* processor) {
  // The three -1 levels address no single pattern, segment or element.
  return boolOf(processor->getParameter(PARI::SEW_INSERT_SECURING_STITCHES, -1, -1, -1, false));
}

// A repetition of the pattern or the combination is still to come.
bool isRepetitionPending(USPI::IUniversalSewingProcessor* processor) {
  // A remainder of 1 does not count as pending, only 2 or more does. With a pattern remainder of 1
  // and a combination remainder of 3 the result is true; with 1 and 1 it is false.
  return longOf(processor->getStateOutputParameter(PARI::SEW_PATTERN_REPEAT_REMAINDER, -1, -1, -1), 0) > 1 ||
         longOf(processor->getStateOutputParameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER, -1, -1, -1), 0) > 1;
}

// The chains run only from the sewing mode, with a processor.
USPI::IUniversalSewingProcessor* processorWhileSewing(ISewingController* controller) {
  // Both conditions fold into one null result, so a caller needs a single check before it touches
  // the chain.
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  return processor != nullptr && controller->isSewingModeActive() ? processor : nullptr;
}

// Securing already on: the chains stop and this one is cancelled (true).
// Otherwise securing in single mode gives way and the chain is armed.
bool cancelOrArm(ISewingController* controller, USPI::IUniversalSewingProcessor* processor,
                 CSwcFunctionChainSecuring* chain) {
  // A caller must return at once on true, because a start event after the cancel would reopen the
  // chain. With securing on, the controller's chains are disabled before this chain gets its
  // cancel event. With securing off, single mode is switched off before the chain is primed with
  // its LED, and the caller then decides whether to send the start event.
  if (isSecuringOn(processor)) {
    controller->disableFunctionChains();
    chain->receiveEvSwcCancelFunctionChainSecuring();
    return true;
  }
  controller->disableInsertSecuringStitchesInSingleMode();
  chain->receiveEvSWCPrimeFunctionChain(kSecuringLed);
  return false;
}

// The qualified call skips virtual dispatch on purpose. CInOpTemporaryBreak and
// CInOpPatternTemporaryBreakAtEnd override notifyChange to run their key function, which ends here
// again, so an unqualified call would recurse without end. Callers pass a newly allocated value
// and do not use it afterwards.
void writeFixed(CInOperation& operation, std::int32_t id, PARI::CVariant* value) {
  operation.CInOperation::notifyChange(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
}

}  // namespace

// ---- fixed writes ----

CInOpFixedWrite::CInOpFixedWrite(ISewingController* controller, std::int32_t id, bool value)
    : CInOperation(controller), myId(id), myIsBool(true), myValue(value ? 1 : 0) {}

// The argument's type picks the overload and with it the type written later. Both true and the
// number 1 are stored as 1 in myValue; only myIsBool tells them apart.
CInOpFixedWrite::CInOpFixedWrite(ISewingController* controller, std::int32_t id, std::int32_t value)
    : CInOperation(controller), myId(id), myIsBool(false), myValue(value) {}

// With myValue 1, a bool operation writes true and a number operation writes 1. The variant is
// built anew on each run, so the operation can run any number of times.
void CInOpFixedWrite::executeVirtualFunction() {
  writeFixed(*this, myId, myIsBool ? new PARI::CVariant(myValue != 0) : new PARI::CVariant(myValue));
}

void CInOpTemporaryBreak::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) { executeVirtualFunction(); }

// The explicit std::int32_t selects the number overload, so the break is written as the number 1
// and not as true.
CInOpSegmentTemporaryBreakAtEnd::CInOpSegmentTemporaryBreakAtEnd(ISewingController* controller)
    : CInOpTemporaryBreak(controller, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, std::int32_t{1}) {}
CInOpCombinationTemporaryBreakAtEnd::CInOpCombinationTemporaryBreakAtEnd(ISewingController* controller)
    : CInOpTemporaryBreak(controller, PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, std::int32_t{1}) {}
CInOpBackSteppingPressed::CInOpBackSteppingPressed(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_BACK_STEPPING, true) {}
CInOpBackSteppingReleased::CInOpBackSteppingReleased(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_BACK_STEPPING, false) {}
CInOpTemporaryReverseSewingStart::CInOpTemporaryReverseSewingStart(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_TEMPORARY_REVERSE_Y, true) {}
CInOpTemporaryReverseSewingStop::CInOpTemporaryReverseSewingStop(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_TEMPORARY_REVERSE_Y, false) {}
// This pair writes the same id as the reverse sewing pair above, so the two share one state: a
// stop from either pair ends a reverse begun by the other.
CInOpTemporaryReverseIterationStart::CInOpTemporaryReverseIterationStart(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_TEMPORARY_REVERSE_Y, true) {}
CInOpTemporaryReverseIterationStop::CInOpTemporaryReverseIterationStop(ISewingController* controller)
    : CInOpFixedWrite(controller, PARI::SEW_TEMPORARY_REVERSE_Y, false) {}

void CInOpPatternTemporaryBreakAtEnd::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  executeVirtualFunction();
}

// The permission is looked up at the current pattern, so the same key can write 1 in one pattern
// and 0 in the next. A forbidden break is still written, as 0, which also replaces a 1 that had
// been set before. If no processor exists the lookup is skipped and the value stays 1.
void CInOpPatternTemporaryBreakAtEnd::executeVirtualFunction() {
  std::int32_t value = 1;
  if (USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor()) {
    const PARI::TParameterConstPtr notAllowed = processor->getParameterAtPosition(
        getCurrentPatternIndex(), -1, -1, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED);
    if (boolOf(notAllowed)) value = 0;
  }
  writeFixed(*this, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, new PARI::CVariant(value));
}

// ---- segment change ----

CInOpSegmentChange::CInOpSegmentChange(ISewingController* controller)
    : CInOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

// Two outcomes are possible besides doing nothing: announce, which writes SEW_SEGMENT_CHANGE and
// may move on, or a direct move that leaves SEW_SEGMENT_CHANGE unwritten. Only the recording modes
// pass true, which lets the move adjust the recorded stitch count.
void CInOpSegmentChange::executeVirtualFunction() {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t elements = 0;
  getElementCounts(&patterns, &segments, &elements);
  const PARI::TParameterConstPtr modeParameter =
      processor->getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false);
  if (!modeParameter.isNull()) {
    TCSI::assertThat(modeParameter->getId() == PARI::SEW_LENGTH_CONTROL_MODE, "swc/defaultconfig/cinopsegmentchange");
  }
  // The fallback 0 matches no case, so a program without a length control mode takes the default
  // branch.
  switch (longOf(modeParameter, 0)) {
    case 2:  // the recording modes
    case 5:
    case 6:
      announce(true, elements);
      break;
    case 4:  // manual
      // The change is only announced while the window update is vetoed and SEW_BREAK_AT_END has no
      // value. If either condition fails, the move to the next segment happens at once.
      if (getItsISewingController()->isUpdateInWindowVetoed() &&
          !hasValue(processor->getParameter(PARI::SEW_BREAK_AT_END, -1, -1, -1, false))) {
        announce(false, elements);
      } else {
        rewindToNextSegment(false);
      }
      break;
    case 1:  // the replay modes
    case 3:
    case 7:
      break;
    default: {
      const PARI::TParameterConstPtr scale = processor->getParameter(PARI::SEW_SCALE_X, -1, -1, -1, false);
      // A scale of 0.01 moves on directly, while 0.02 or a scale without a value is announced. The
      // negated comparison also counts a NaN as no scale, which a plain "at or below" test would
      // not.
      if (hasValue(scale) && !(scale->getValue(PARI::TEMP, true)->getFloat() > kNoScale)) {
        rewindToNextSegment(false);
      } else {
        announce(false, elements);
      }
      break;
    }
  }
}

void CInOpSegmentChange::announce(bool recording, std::int32_t elements) {
  writeFixed(*this, PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(true));
  // The change is written before any move. Counts of 1 and 2 move on at once; a count of 0 or of 3
  // and more leaves it at the announcement.
  if (elements == 1 || elements == kShortSegmentElements) rewindToNextSegment(recording);
}

void CInOpSegmentChange::rewindToNextSegment(bool recording) {
  traceLine(TCSI::eTraceWarning, "CInOpSegmentChange::rewindToNextSegment()  testen");
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  ISewingController* const controller = getItsISewingController();
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t elements = 0;
  // The counts are read again here because this method is public and can be called without
  // executeVirtualFunction before it.
  getElementCounts(&patterns, &segments, &elements);
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  getCurrentPatternAndSegment(&pattern, &segment);
  // With three segments, segment 1 leads to 2, and segment 2 wraps to 0 because 3 is not below 3.
  // A current segment of -1 also gives 0. The pattern stays the same, so the wrap never leads into
  // the next one.
  const std::int32_t next = segment + 1 < segments ? segment + 1 : 0;
  if (recording) {
    const PARI::TParameterConstPtr amount =
        processor->getParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, -1, -1, -1, false);
    // Without a recorded amount nothing is written, and the move below still takes place.
    if (hasValue(amount)) {
      std::int32_t count = longOf(amount, 0);
      if (count > 1) {
        // The stitches made since the key was pressed: one while the drive
        // runs, else two, or three when the shaft is already in the window.
        if (controller->isUpdateInWindowVetoed()) {
          count -= 1;
        } else {
          // For a recorded count of 10, this branch gives 7 with the sewing worker active and 8
          // without it; the vetoed branch above gives 9.
          count -= controller->isSewingWorkerActive() ? 3 : 2;
        }
      }
      const PARI::TParameterPtr written(
          new PARI::CParameter(PARI::SEW_STITCH_COUNTER_AMOUNT, new PARI::CVariant(count)));
      // This write goes straight to the processor with its own flags, not through writeFixed. A
      // count of 1 or less is written back unchanged.
      processor->setControlLinkValue(written, nullptr, true, true, true, PARI::TEMP);
    }
  }
  // The starter is null when the operation was built without a controller; the move is then
  // skipped, though the count has already been written.
  if (itsCSwcCombinationStarter != nullptr) {
    itsCSwcCombinationStarter->rewindAndInitialise(pattern, next, -1, recording);
  }
}

// ---- securing ----

void CInOpActionTemporaryImmediatelyInsertSecuringStitches::executeVirtualFunction() {
  // The mode comes from the last published parameter, not from the processor's control link.
  // Neither a processor nor the sewing mode is checked here; the controller gets the mode as
  // found, together with the veto state at the time of the key press.
  ISewingController* const controller = getItsISewingController();
  const PARI::TParameterConstPtr mode = PARI::getLastParameterChanged(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND);
  const bool vetoed = controller->isUpdateInWindowVetoed();
  controller->changeSecuringStitchMode(mode, vetoed);
}

CInOpFunctionChainSecuring::CInOpFunctionChainSecuring(ISewingController* controller,
                                                       CSwcFunctionChainSecuring* chain)
    : CInOperation(controller), itsCSwcFunctionChainSecuring(chain) {
  // The key function uses the chain without a null check, so this assertion guards its
  // precondition.
  TCSI::assertThat(chain != nullptr, "swc/defaultconfig/cinopfunctionchainsecuring");
}

void CInOpFunctionChainSecuring::executeVirtualFunction() {
  ISewingController* const controller = getItsISewingController();
  USPI::IUniversalSewingProcessor* const processor = processorWhileSewing(controller);
  if (processor == nullptr) return;
  // A chain already under way is stopped before the securing state is looked at, so a second press
  // ends it even if securing stitches are not on yet.
  if (!itsCSwcFunctionChainSecuring->getIsIdle()) {
    controller->disableFunctionChains();
    return;
  }
  // A repetition still to come opens the armed chain itself.
  const bool repetitionPending = isRepetitionPending(processor);
  // The pending flag was read before this call, so it reflects the remainders as they stood before
  // the chain received any event.
  if (cancelOrArm(controller, processor, itsCSwcFunctionChainSecuring)) return;
  // The start event carries -1 here, where the pattern break below passes the current pattern
  // index.
  if (!repetitionPending) itsCSwcFunctionChainSecuring->receiveEvSwcStartFunctionChainSecuring(-1);
}

CInOpFunctionChainPatternTemporaryBreakAtEnd::CInOpFunctionChainPatternTemporaryBreakAtEnd(
    ISewingController* controller, CSwcFunctionChainSecuring* chain)
    : CInOperation(controller), itsCSwcFunctionChainSecuring(chain) {
  TCSI::assertThat(chain != nullptr, "swc/defaultconfig/cinopfunctionchainpatterntemporarybreakatend");
}

void CInOpFunctionChainPatternTemporaryBreakAtEnd::executeVirtualFunction() {
  ISewingController* const controller = getItsISewingController();
  USPI::IUniversalSewingProcessor* const processor = processorWhileSewing(controller);
  if (processor == nullptr) return;
  // Unlike the securing key, this one checks neither for an idle chain nor for a pending
  // repetition: once armed, the chain is always started in the same key press.
  if (cancelOrArm(controller, processor, itsCSwcFunctionChainSecuring)) return;
  itsCSwcFunctionChainSecuring->receiveEvSwcStartFunctionChainSecuring(getCurrentPatternIndex());
}

CInOpFunctionChainFootControllerBackKick::CInOpFunctionChainFootControllerBackKick(
    ISewingController* controller, CSwcFunctionChainFootControllerBackKick* chain)
    : CInOperation(controller), itsCSwcFunctionChainFootControllerBackKick(chain) {
  TCSI::assertThat(chain != nullptr, "swc/defaultconfig/cinopfunctionchainfootcontrollerbackkick");
}

void CInOpFunctionChainFootControllerBackKick::executeVirtualFunction() {
  ISewingController* const controller = getItsISewingController();
  const std::int32_t mode =
      longOf(PARI::getLastParameterChanged(PARI::FOOT_CONTROLLER_BACKWARD_MODE), kBackKickToggleNeedle);
  // The needle toggle is handled before the processor and sewing mode are checked, so it also
  // works outside sewing. It is the fallback too, when no mode has been published.
  if (mode == kBackKickToggleNeedle) {
    controller->doReleaseNeedleToggle();
    return;
  }
  // Any mode other than 1 or 2 makes the kick do nothing.
  if (mode != kBackKickSecuring) return;
  USPI::IUniversalSewingProcessor* const processor = processorWhileSewing(controller);
  if (processor == nullptr) return;
  // The same cancel-or-start choice as in cancelOrArm, but this chain has its own events and is
  // started without being primed with an LED.
  if (isSecuringOn(processor)) {
    controller->disableFunctionChains();
    itsCSwcFunctionChainFootControllerBackKick->receiveEvSwcCancelFunctionChainFootControllerBackKick();
    return;
  }
  controller->disableInsertSecuringStitchesInSingleMode();
  itsCSwcFunctionChainFootControllerBackKick->receiveEvSwcStartFunctionChainFootControllerBackKick(
      getCurrentPatternIndex());
}

// ---- pattern rewind ----

CInOpPatternRewind::CInOpPatternRewind(ISewingController* controller)
    : CInOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

// Turns the program's mode into a parameter whose id names the kind of start, then lets
// notifyChange act on it. Only a mode that is present and false, a single pattern, leads to an
// actual rewind.
void CInOpPatternRewind::executeVirtualFunction() {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const PARI::TParameterConstPtr mode = processor->getParameter(PARI::SEW_MODE_IS_COMBINATION, -1, -1, -1, false);
  if (mode.isNull()) {
    // A loaded program without the mode: nothing to rewind by.
    traceLine(TCSI::eTraceError,
              "CInOpPatternRewind::executeVirtualFunction()  SEW_MODE_IS_COMBINATION not supported by ControlLink");
    return;
  }
  // A mode without a value is passed on as it is. Its id matches none of the rewind ids, so
  // notifyChange reports that no rewind is defined.
  if (!hasValue(mode)) {
    notifyChange(mode);
  } else if (boolOf(mode)) {
    // The new parameter carries no value, since notifyChange looks only at the id. In combination
    // mode this ends in a trace line and the position stays as it was.
    notifyChange(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_ELEMENT_COMBINATION_INDEX)));
  } else {
    notifyChange(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_ELEMENT_PATTERN_INDEX)));
  }
}

void CInOpPatternRewind::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  // The pattern start returns early, so every path past this point only builds and writes an error
  // line.
  if (parameter->getId() == PARI::SEW_ELEMENT_PATTERN_INDEX) {
    if (itsCSwcCombinationStarter != nullptr) itsCSwcCombinationStarter->startCombination(kPatternStart);
    return;
  }
  std::string line = std::string("CInOpPatternRewind::notifyChange( ") + parameter->getName();
  if (parameter->getId() == PARI::SEW_ELEMENT_COMBINATION_INDEX) {
    line += " )  rewind to CombinationStart not implemented";
  } else if (parameter->getId() == PARI::SEW_ELEMENT_SEGMENT_INDEX) {
    line += " )  rewind to SegmentStart not implemented";
  } else {
    line += " )  no defined rewind";
  }
  traceLine(TCSI::eTraceError, line);
}

// The shared bases CInOpFixedWrite and CInOpTemporaryBreak define no name, so each concrete
// operation returns its own class name. The names are string literals, so the pointers stay valid
// for the whole run.
const char* CInOpSegmentTemporaryBreakAtEnd::getOperationName() const { return "CInOpSegmentTemporaryBreakAtEnd"; }
const char* CInOpCombinationTemporaryBreakAtEnd::getOperationName() const {
  return "CInOpCombinationTemporaryBreakAtEnd";
}
const char* CInOpPatternTemporaryBreakAtEnd::getOperationName() const { return "CInOpPatternTemporaryBreakAtEnd"; }
const char* CInOpBackSteppingPressed::getOperationName() const { return "CInOpBackSteppingPressed"; }
const char* CInOpBackSteppingReleased::getOperationName() const { return "CInOpBackSteppingReleased"; }
const char* CInOpTemporaryReverseSewingStart::getOperationName() const { return "CInOpTemporaryReverseSewingStart"; }
const char* CInOpTemporaryReverseSewingStop::getOperationName() const { return "CInOpTemporaryReverseSewingStop"; }
const char* CInOpTemporaryReverseIterationStart::getOperationName() const {
  return "CInOpTemporaryReverseIterationStart";
}
const char* CInOpTemporaryReverseIterationStop::getOperationName() const {
  return "CInOpTemporaryReverseIterationStop";
}
const char* CInOpSegmentChange::getOperationName() const { return "CInOpSegmentChange"; }
const char* CInOpActionTemporaryImmediatelyInsertSecuringStitches::getOperationName() const {
  return "CInOpActionTemporaryImmediatelyInsertSecuringStitches";
}
const char* CInOpFunctionChainSecuring::getOperationName() const { return "CInOpFunctionChainSecuring"; }
const char* CInOpFunctionChainPatternTemporaryBreakAtEnd::getOperationName() const {
  return "CInOpFunctionChainPatternTemporaryBreakAtEnd";
}
const char* CInOpFunctionChainFootControllerBackKick::getOperationName() const {
  return "CInOpFunctionChainFootControllerBackKick";
}
const char* CInOpPatternRewind::getOperationName() const { return "CInOpPatternRewind"; }

}  // namespace SWC
