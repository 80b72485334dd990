#include "stitchprogram/processor/rez/command_iterator.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/internal/creator_values.h"
#include "stitchprogram/processor/rez/internal/iterator_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "system/tcsi/assertion.h"

namespace REZ {

using creatorvalues::kAction;
using creatorvalues::kPattern;
using creatorvalues::kSegment;
using creatorvalues::ownValue;
using iteratorvalues::linkValue;
using iteratorvalues::patternTypeOf;
using segmentvalues::temporaryOf;

namespace {

constexpr std::int32_t kNotProcessed = 26;
constexpr std::int32_t kRewindIncomplete = 6;
constexpr const char* kNotProcessedContext = "CProcessor::getNextCommand()";
constexpr const char* kRewindContext = "CProcessor::rewind()   ";

// A repeat condition is present and met.
bool isFulfilled(const AElement* element) {
  if (element == nullptr) return false;
  const TRepeatConditionPtr condition = element->getMyRepeatCondition();
  return !condition.isNull() && condition->isFulfilled();
}

// Met where present: an element without a condition does not hold the walk.
bool isFulfilledWherePresent(const AElement* element) {
  if (element == nullptr) return true;
  const TRepeatConditionPtr condition = element->getMyRepeatCondition();
  return condition.isNull() || condition->isFulfilled();
}

}  // namespace

// ---- construction ----

CProcessor::CCommandIterator::CCommandIterator() = default;

CProcessor::CCommandIterator::CCommandIterator(CProcessor* processor,
                                               const CElementPointer& position,
                                               const CCommandCreator& creator)
    : myCreator(creator), myPosition(position), myProcessor(processor) {
  if (processor != nullptr) myCreator.setProcessor(processor);
}

CProcessor::CCommandIterator::CCommandIterator(const CCommandIterator& other) : IElementPosition() {
  assign(other);
}

CProcessor::CCommandIterator& CProcessor::CCommandIterator::operator=(
    const CCommandIterator& other) {
  if (this != &other) assign(other);
  return *this;
}

CProcessor::CCommandIterator::~CCommandIterator() = default;

void CProcessor::CCommandIterator::assign(const CCommandIterator& other) {
  myProcessor = other.myProcessor;
  myPosition = other.myPosition;
  myCreator = other.myCreator;
  myTemporaryBreakHeld = other.myTemporaryBreakHeld;
  myLastAbsoluteX = other.myLastAbsoluteX;
  myStitchCounter = other.myStitchCounter;
}

void CProcessor::CCommandIterator::setProcessor(CProcessor* processor) {
  myProcessor = processor;
  myCreator.setProcessor(processor);
}

// ---- where the walk stands ----

std::int32_t CProcessor::CCommandIterator::getPosition(std::int32_t& pattern, std::int32_t& segment,
                                                       std::int32_t& action) const {
  pattern = myPosition.getPatternNumber();
  segment = myPosition.getSegmentNumber();
  action = myPosition.getActionNumber();
  return action;
}

bool CProcessor::CCommandIterator::isFirstAction() const {
  return myPosition.getActionNumber() == 0;
}

bool CProcessor::CCommandIterator::isSecondAction() const {
  return myPosition.getActionNumber() == 1;
}

bool CProcessor::CCommandIterator::isLastAction(bool /*finalize*/, bool /*silent*/) const {
  const std::int32_t action = myPosition.getActionNumber();
  if (action < 0) return false;
  const AElement* const segment = myPosition.getSegmentElement();
  return segment != nullptr && action >= segment->getChildCount() - 1;
}

bool CProcessor::CCommandIterator::isFirstPattern() const {
  return myPosition.getPatternNumber() == 0;
}

bool CProcessor::CCommandIterator::isLastPattern() const {
  const std::int32_t count = patternCount();
  return count > 0 && myPosition.getPatternNumber() == count - 1;
}

bool CProcessor::CCommandIterator::isFirstSegment() const {
  const AElement* const pattern = myPosition.getPatternElement();
  const std::int32_t segment = myPosition.getSegmentNumber();
  if (pattern == nullptr || segment < 0) return false;
  if (pattern->isMirroredVertically(true)) return segment == pattern->getChildCount() - 1;
  return segment == 0;
}

bool CProcessor::CCommandIterator::isLastSegment(bool silent) const {
  const AElement* const pattern = myPosition.getPatternElement();
  const std::int32_t segment = myPosition.getSegmentNumber();
  if (pattern == nullptr || segment < 0) return false;
  // A pattern that shows one sibling segment sews only that one: it is the
  // first and the last at once.
  if (!silent && temporaryOf(pattern->getControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX))) {
    return true;
  }
  if (pattern->isMirroredVertically(false)) return segment == 0;
  return segment == pattern->getChildCount() - 1;
}

bool CProcessor::CCommandIterator::isEndOfPattern(bool finalize, bool silent) const {
  return isLastAction(finalize, silent) && isLastSegment(silent);
}

bool CProcessor::CCommandIterator::isLastActionInCombination(bool finalize, bool silent) const {
  return isEndOfPattern(finalize, silent) && isOnlySecuringAhead();
}

bool CProcessor::CCommandIterator::isOnlySecuringAhead() const {
  const std::int32_t count = patternCount();
  for (std::int32_t index = myPosition.getPatternNumber() + 1; index < count; ++index) {
    const std::optional<std::int32_t> type = patternTypeOf(patternAt(index));
    if (!type) return false;
    if (*type == Csew_pattern_type::LOOP_MARKER) return true;
    if (*type != Csew_pattern_type::SECURING) return false;
  }
  return true;
}

// ---- the break decision ----

std::int32_t CProcessor::CCommandIterator::isBreakEP(std::int32_t /*unused*/, bool silent) const {
  if (myPosition.getActionNumber() < 0) return 0;
  const AElement* const action = myPosition.getActionElement();
  const AElement* const segment = myPosition.getSegmentElement();
  const AElement* const pattern = myPosition.getPatternElement();
  if (const auto code = ownValue(action, PARI::SEW_BREAK_AT_END)) {
    return static_cast<std::int32_t>(*code);
  }
  const bool endOfPattern = isEndOfPattern(false, false);
  if (const auto code = ownValue(pattern, PARI::SEW_BREAK_AT_END); code && endOfPattern) {
    return static_cast<std::int32_t>(*code);
  }
  std::int32_t segmentCode = 1;
  if (const auto code = ownValue(segment, PARI::SEW_BREAK_AT_END);
      code && isLastAction(false, silent)) {
    // A pattern that is repeated a number of times breaks only after its
    // last pass: the segment's code waits for the pattern's condition.
    const TRepeatConditionPtr repeat =
        pattern == nullptr ? TRepeatConditionPtr() : pattern->getMyRepeatCondition();
    bool repeated = false;
    if (!repeat.isNull()) {
      const TOperandPtr count = pattern->getControlInputLink(PARI::SEW_PATTERN_REPEAT_COUNT);
      const PARI::TParameterPtr parameter = count.isNull() ? nullptr : count->getParameter();
      repeated = parameter.isNull() || iteratorvalues::isAnyNonZero(parameter);
    }
    if (!repeated) return static_cast<std::int32_t>(*code);
    segmentCode = static_cast<std::int32_t>(*code);
  }
  // Away from the end of its pattern no position breaks in either mode, so
  // neither the temporary break nor the mode is read for it (at level 4 the
  // combination's decision is still written).
  if (!endOfPattern) {
    if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo) && isCombination()) {
      traceCombinationBreak(segment, false);
    }
    return 0;
  }
  const AElement* const current = processorElement();
  const bool temporaryBreak =
      linkValue(current, PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END).value_or(0.0) != 0.0;
  if (isCombination()) {
    const bool lastInCombination = isLastActionInCombination(false, silent);
    traceCombinationBreak(segment, lastInCombination);
    const AElement* const root = myPosition.getRootElement();
    if (isFulfilled(root) && lastInCombination && isFulfilledWherePresent(pattern) &&
        isFulfilledWherePresent(segment)) {
      return 1;
    }
    return temporaryBreak ? 1 : 0;
  }
  const TRepeatConditionPtr condition =
      segment == nullptr ? TRepeatConditionPtr() : segment->getMyRepeatCondition();
  if (!condition.isNull()) {
    const double noExtraLength = 0.0;
    const bool ends =
        condition->isFulfilledAfter(&noExtraLength) && (temporaryBreak || isFulfilled(pattern));
    return ends ? segmentCode : 0;
  }
  if (isFulfilled(pattern)) return segmentCode;
  return temporaryBreak ? segmentCode : 0;
}

void CProcessor::CCommandIterator::traceCombinationBreak(const AElement* segment,
                                                         bool lastInCombination) const {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("monogram   CProcessor::CCommandIterator::isBreakEP()  segmentTitle = ")
      .writeCString(segment == nullptr ? "" : segment->getTitle())
      .writeCString("  lastActionInCombination = ")
      .writeBool(lastInCombination);
}

// ---- the processor's view ----

bool CProcessor::CCommandIterator::isSnapshot() const {
  return myCreator.getMode() == kModeSnapshot ||
         (myProcessor != nullptr && myProcessor->isInSnapshotMode());
}

bool CProcessor::CCommandIterator::isCombination() const {
  return myProcessor != nullptr && myProcessor->isCombinationMode();
}

std::optional<double> CProcessor::CCommandIterator::inputValue(std::int32_t id) const {
  if (myProcessor == nullptr) return std::nullopt;
  return temporaryOf(myProcessor->getControlInput(id, false));
}

AElement* CProcessor::CCommandIterator::processorElement() const {
  if (myProcessor == nullptr) return myPosition.getElement();
  const IElementPosition* const current = myProcessor->getCurrentPosition();
  if (current == nullptr || current == this) return myPosition.getElement();
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  current->getPosition(pattern, segment, action);
  return myPosition.getElementAt(pattern, segment, action);
}

// ---- patterns ----

std::int32_t CProcessor::CCommandIterator::patternCount() const {
  const AElement* const root = myPosition.getRootElement();
  return root == nullptr ? 0 : root->getChildCount();
}

AElement* CProcessor::CCommandIterator::patternAt(std::int32_t index) const {
  const AElement* const root = myPosition.getRootElement();
  if (root == nullptr || index < 0 || index >= root->getChildCount()) return nullptr;
  return root->getChild(index).get();
}

std::int32_t CProcessor::CCommandIterator::resumeAfterLoopMarker(std::int32_t limit) const {
  const std::int32_t count = patternCount();
  for (std::int32_t index = std::min(limit, count) - 1; index >= 0; --index) {
    const std::optional<std::int32_t> type = patternTypeOf(patternAt(index));
    if (type && *type == Csew_pattern_type::LOOP_MARKER && index + 1 < count) return index + 1;
  }
  return 0;
}

// The search starts after the position's pattern and, past the last one,
// after the last loop marker. Securing and break patterns are passed over
// when asked (else taken); a loop marker sends the search on to the pattern
// after it, and past the end back behind the marker before it. A search that
// comes back to where it started has found nothing.
std::int32_t CProcessor::CCommandIterator::findNextPattern(bool skipSecuring) const {
  const std::int32_t count = patternCount();
  if (count <= 0) return -1;
  std::int32_t index = myPosition.getPatternNumber() + 1;
  if (index >= count) index = resumeAfterLoopMarker(count);
  const std::int32_t start = index;
  for (std::int32_t step = 0; step <= count; ++step) {
    const std::optional<std::int32_t> type = patternTypeOf(patternAt(index));
    const bool securingOrBreak =
        type && (*type == Csew_pattern_type::SECURING || *type == Csew_pattern_type::BREAK);
    const bool loopMarker = type && *type == Csew_pattern_type::LOOP_MARKER;
    if (!securingOrBreak && !loopMarker) return patternAt(index) != nullptr ? index : -1;
    if (securingOrBreak && !skipSecuring) return index;
    if (securingOrBreak) {
      index = index + 1 < count ? index + 1 : resumeAfterLoopMarker(index);
    } else {
      index = resumeAfterLoopMarker(index + 1);
    }
    if (index == start) return -1;
  }
  return -1;
}

// A break pattern lies ahead: the next pattern (nothing passed over) stops
// the machine, or starts a run of securing patterns that ends in a stop.
bool CProcessor::CCommandIterator::breakPatternAhead() const {
  if (!CProcessor::getPatternTypeSwitch()) return false;
  const std::int32_t next = findNextPattern(false);
  const std::int32_t count = patternCount();
  for (std::int32_t index = next; index >= 0 && index < count; ++index) {
    const std::optional<std::int32_t> type = patternTypeOf(patternAt(index));
    if (type && *type == Csew_pattern_type::BREAK) return true;
    if (!type || *type != Csew_pattern_type::SECURING) return false;
  }
  return false;
}

// ---- the walk ----

// Both modes are read as they stand before the walk moves on and before the
// temporary break is held (its observers may change them), and only when the
// step may need them: a step to the next action of the segment needs neither.
AElement* CProcessor::CCommandIterator::advance(bool silent) {
  std::optional<bool> snapshot;
  std::optional<bool> combination;
  const auto readModes = [&] {
    if (snapshot) return;
    snapshot = isSnapshot();
    combination = isCombination();
  };
  const AElement* const from = myPosition.getElement();
  const bool toNextAction =
      from != nullptr && from->getLevel() == kAction &&
      myPosition.getElementAt(myPosition.getPatternNumber(), myPosition.getSegmentNumber(),
                              myPosition.getActionNumber() + 1) != nullptr;
  if (!toNextAction) readModes();
  if (!silent && myProcessor != nullptr && breakPatternAhead()) {
    readModes();
    const PARI::TParameterPtr hold(new PARI::CParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END));
    hold->setTempLong(1);
    myProcessor->setControlLinkValue(hold, true, true, false, PARI::TEMP);
  }
  // The step starts where the position stands after the hold.
  AElement* element = myPosition.getElement();
  if (element != nullptr && element->getLevel() == kAction && isLastAction(false, silent)) {
    readModes();
    element = climb(silent, *snapshot, *combination);
  } else if (element == nullptr) {
    element = myPosition.goToRoot();
  } else if (element->getLevel() == kAction) {
    element = myPosition.goToNext();
  } else if (element->getLevel() < kSegment && element->isMirroredVertically(false)) {
    element = myPosition.goToLastChild();
  } else {
    element = myPosition.goToFirstChild();
  }
  // A step to the segment's next action never reaches a pattern: the modes
  // are read here only should one do so.
  if (element != nullptr && element->getLevel() == kPattern) readModes();
  if (element != nullptr && element->getLevel() == kPattern && !*snapshot) {
    const std::optional<std::int32_t> type = patternTypeOf(element);
    if (type && (*type == Csew_pattern_type::SECURING || *type == Csew_pattern_type::LOOP_MARKER)) {
      const std::int32_t next = findNextPattern(true);
      element = next >= 0 ? myPosition.setPosition(next, -1, -1) : nullptr;
      if (element == nullptr) element = myPosition.goToRoot();
    }
  }
  if (element == nullptr) myPosition.invalidate();
  return element;
}

// From the last action of a segment upwards. A container whose repeat
// condition still asks for a pass (a single pattern always does) stops the
// climb and is walked again from itself; in combination mode a finished
// pattern hands over to the next pattern. Otherwise the walk goes on with the
// next sibling (the previous one under a container sewn in reverse). In
// either snapshot mode the repeats are not looked at: every element is walked
// once.
AElement* CProcessor::CCommandIterator::climb(bool silent, bool snapshot, bool combination) {
  std::vector<AElement*> finished;
  if (!silent) {
    AElement* const segment = myPosition.getSegmentElement();
    AElement* const pattern = myPosition.getPatternElement();
    finished.push_back(segment);
    const bool patternDone = isFulfilledWherePresent(pattern);
    if (isLastSegment(silent) && patternDone) finished.push_back(pattern);
    if (combination && isOnlySecuringAhead() && patternDone && isFulfilledWherePresent(segment)) {
      finished.push_back(myPosition.getRootElement());
    }
  }
  AElement* reached = nullptr;
  AElement* element = myPosition.goToParent();
  while (element != nullptr && reached == nullptr) {
    const bool isPattern = element->getLevel() == kPattern;
    if (!silent) element->prepareRun();
    if (!snapshot) {
      const bool pending = element->isRepeatable() && element->isRepeatPending();
      if ((pending && !(isPattern && combination)) || (isPattern && !combination)) {
        reached = element;
        break;
      }
      myCreator.setAccumulatedFFY(0.0);
      if (isPattern && combination) {
        const std::int32_t next = findNextPattern(true);
        if (next >= 0) reached = myPosition.setPosition(next, -1, -1);
        if (reached != nullptr) break;
      }
    }
    const AElement* const parent = element->getParent();
    if (parent != nullptr) {
      if (parent->isMirroredVertically(false)) {
        reached = myPosition.goToPreviousSibling();
      } else if (combination && !silent && element->getLevel() == kSegment &&
                 ownValue(element, PARI::SEW_SEGMENT_REPEAT_COUNT).value_or(0.0) == 1.0) {
        // A segment sewn once ends its pattern: the segments after it are
        // passed over.
        for (std::int32_t step = 0; step < kSiblingsPassedOver; ++step) {
          if (myPosition.goToNextSibling() == nullptr) break;
        }
      } else {
        reached = myPosition.goToNextSibling();
      }
    }
    if (reached == nullptr) element = myPosition.goToParent();
  }
  for (AElement* const done : finished) {
    if (done != nullptr) done->updateRepeatState();
  }
  return reached;
}

RcCommandPtr CProcessor::CCommandIterator::getNextCommand(bool silent, bool updatingFadeAndBreak,
                                                          bool& lastPattern,
                                                          bool& lastActionOfSegment,
                                                          bool& endOfPattern) {
  if (myProcessor != nullptr && !myProcessor->isProcessed() && !silent) {
    if (IErrorManager* const errors = myProcessor->getErrorManager()) {
      errors->error(kNotProcessed, kNotProcessedContext);
    }
    myProcessor->notifyStitchListeners(RcCommandPtr());
    return RcCommandPtr();
  }
  RcCommandPtr command;
  if (AElement* const element = myPosition.getElement()) {
    myCreator.setElement(element, this);
    command = myCreator.getNext(silent, updatingFadeAndBreak);
  }
  if (command.isNull()) {
    if (AElement* const next = advance(silent)) {
      myCreator.setElement(next, this);
      command = myCreator.getNext(silent, updatingFadeAndBreak);
    }
  }
  if (!silent && myProcessor != nullptr) myProcessor->notifyStitchListeners(command);
  endOfPattern = endOfPattern || isEndOfPattern(false, silent);
  lastActionOfSegment = lastActionOfSegment || isLastAction(false, silent);
  lastPattern = lastPattern || isLastPattern();
  return command;
}

RcCommandPtr CProcessor::CCommandIterator::getNextCommandAndUpdateBreak(bool silent,
                                                                        bool updatingFadeAndBreak,
                                                                        bool& lastPattern,
                                                                        bool& lastActionOfSegment,
                                                                        bool& endOfPattern) {
  RcCommandPtr command =
      getNextCommand(silent, updatingFadeAndBreak, lastPattern, lastActionOfSegment, endOfPattern);
  if (command.isNull()) return command;
  if (myCreator.hasNext()) {
    // The element still has commands due (a securing run, a concatenation):
    // a segment of one or two actions takes the machine's break code here.
    const AElement* const current = processorElement();
    const AElement* const segment =
        current == nullptr ? nullptr
                           : (current->getLevel() == kAction ? current->getParent() : current);
    const std::int32_t actions =
        segment != nullptr && segment->getLevel() == kSegment ? segment->getChildCount() : 0;
    if (actions == 1 || actions == 2) {
      if (const auto code = inputValue(PARI::SEW_BREAK_AT_END)) {
        command->setMyBreakAtEnd(static_cast<std::int32_t>(*code));
        command->setMyIsFadingToBreak(true);
      }
    }
    return command;
  }
  std::int32_t code = command->getMyBreakAtEnd();
  if (code == 0) code = isBreakEP(0, false);
  if (code != 0) {
    command->setMyBreakAtEnd(code);
    command->setMyIsFadingToBreak(false);
  }
  return command;
}

// ---- rewinding ----

// Outside combination mode, or with a pattern given, the walk goes exactly
// where it is asked. A combination rewound as a whole starts again at its
// nearest loop marker (with its repeat counts restarted), or at its root.
bool CProcessor::CCommandIterator::rewindTo(std::int32_t pattern, std::int32_t segment,
                                            std::int32_t action, bool keepState, bool silent) {
  const CElementPointer old(myPosition);
  if (segment < 0 && action < 0) myStitchCounter = -1;
  if (!keepState && myProcessor != nullptr) myProcessor->clearPendingCommand();
  const bool combination = isCombination();
  if (keepState || myPosition.getPatternNumber() < 0 || isSnapshot() || !combination ||
      pattern >= 0) {
    myPosition.setPosition(pattern, segment, action);
  } else {
    std::int32_t marker = -1;
    for (std::int32_t index = myPosition.getPatternNumber(); index >= 0 && marker < 0; --index) {
      const std::optional<std::int32_t> type = patternTypeOf(patternAt(index));
      if (type && *type == Csew_pattern_type::LOOP_MARKER) marker = index;
    }
    if (marker >= 0) {
      myPosition.setPosition(marker, -1, -1);
    } else {
      myPosition.goToRoot();
    }
    if (!keepState && myPosition.getRootElement() != nullptr) {
      myPosition.getRootElement()->resetRepeatCondition();
    }
  }
  AElement* const element = myPosition.getElement();
  if (element == nullptr) return false;
  AElement* const root = myPosition.getRootElement();
  if (!keepState && myProcessor != nullptr) {
    myProcessor->notifyScopeChange(old, myPosition);
    if (!root->resetStates(true, false, silent)) {
      if (IErrorManager* const errors = myProcessor->getErrorManager()) {
        std::string context = kRewindContext;
        element->appendPathText(context);
        errors->warning(kRewindIncomplete, context.c_str());
      }
    }
  }
  myCreator.reset(combination);
  if (myProcessor != nullptr) {
    double minimum = 0.0;
    double maximum = 0.0;
    myProcessor->getSewableRange(minimum, maximum);
    myCreator.setXRange(minimum, maximum);
  }
  std::vector<AElement*> path;
  myPosition.collectPath(path, static_cast<const AElement*>(nullptr));
  for (auto step = path.rbegin(); step != path.rend(); ++step) myCreator.setElement(*step, this);
  return true;
}

bool CProcessor::CCommandIterator::makeDualLayered(const RcCommandPtr& command) const {
  if (command.isNull()) return false;
  const std::int32_t type = command->getType();
  const bool move = type == eMove || type == eStopSkipMove;
  command->setType(move ? eMoveDualLayered : eSewDualLayered);
  return move;
}

}  // namespace REZ
