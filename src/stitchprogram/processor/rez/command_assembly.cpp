// The command iterator's second half: sew commands assembled from the raw
// stream (see command_iterator.h).
#include <cmath>
#include <optional>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/internal/creator_values.h"
#include "stitchprogram/processor/rez/internal/iterator_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"

namespace REZ {

using iteratorvalues::linkValue;
using iteratorvalues::patternTypeOf;

namespace {

// The fading run before a break reaches this many commands ahead unless the
// machine says otherwise.
constexpr std::int32_t kDefaultFadeDistance = 1;
// The reference command of an orientation lies inside these bounds.
constexpr double kReferenceBound = 10.0;

double rounded(double value) {
  helpers::roundToMultiple(value, CCommand::kLengthStep);
  return value;
}

}  // namespace

bool CProcessor::CCommandIterator::applyStitchSkipping(const RcCommandPtr& command,
                                                       std::int32_t skipCount, std::int32_t counter,
                                                       bool fromStopSkip) {
  if (command.isNull() || skipCount <= 0) return false;
  if (skipCount == 1) {
    if (counter % 2 != 0 && !fromStopSkip) command->setType(eMove);
    return false;
  }
  if (counter % (skipCount + 1) == 0) return false;
  command->setType(eMove);
  return fromStopSkip;
}

std::int32_t CProcessor::CCommandIterator::skipCount() const {
  return static_cast<std::int32_t>(inputValue(PARI::SEW_SKIP_STITCHES_COUNT).value_or(0.0));
}

void CProcessor::CCommandIterator::fold(const RcCommandPtr& command, bool silent, bool& lastPattern,
                                        bool& lastActionOfSegment, bool& endOfPattern) {
  command->incrementValues(
      getNextCommand(silent, false, lastPattern, lastActionOfSegment, endOfPattern));
}

// A skip run ends with the first start-skip folded in, or after the bound:
// the result carries the X distance of the whole run (none for a run that
// ends with a move).
void CProcessor::CCommandIterator::foldSkipRun(const RcCommandPtr& command, bool silent,
                                               bool& lastPattern, bool& lastActionOfSegment,
                                               bool& endOfPattern) {
  const bool move = command->getType() == eStopSkipMove;
  std::int32_t folds = 0;
  do {
    RcCommandPtr next =
        getNextCommand(silent, false, lastPattern, lastActionOfSegment, endOfPattern);
    if (next.isNull()) break;
    command->incrementValues(next);
    ++folds;
  } while (command->getType() != eStartSkip && folds <= myMaximumSkipFold);
  if (move) command->setMyXDistanceToNextAbsX(0.0);
  command->setType(move ? eMove : eSew);
}

bool CProcessor::CCommandIterator::makeSewCommand(RcCommandPtr& command, bool silent,
                                                  bool& lastPattern, bool& lastActionOfSegment,
                                                  bool& endOfPattern) {
  if (command.isNull()) {
    command =
        getNextCommandAndUpdateBreak(silent, false, lastPattern, lastActionOfSegment, endOfPattern);
  }
  if (command.isNull()) return false;
  double& lastX = myLastAbsoluteX[silent ? 1 : 0];
  switch (command->getType()) {
    case eCombinationOrigin:
      fold(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
      [[fallthrough]];
    case ePatternOrigin:
      fold(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
      [[fallthrough]];
    case eSegmentOrigin:
      fold(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
      command->setType(eSewOrigin);
      [[fallthrough]];
    case eStartSkip: {
      // The skipped start is not sewn: the stitch after it starts there.
      const double start = command->getMyAbsoluteX();
      fold(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
      if (command->getType() == eStopSkip) {
        command->setType(eSew);
        command->setMyAbsoluteX(start);
        command->setMyXDistanceToNextAbsX(0.0);
        lastX = start;
      } else {
        command->setMyXDistanceToNextAbsX(command->getMyAbsoluteX() - start);
        lastX = command->getMyAbsoluteX();
        command->setMyAbsoluteX(start);
      }
      return false;
    }
    case eStopSkip:
    case eStopSkipMove: {
      const double remembered = lastX;
      foldSkipRun(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
      lastX = command->getMyAbsoluteX();
      command->setMyAbsoluteX(remembered);
      return true;
    }
    default: {
      // Every stitch starts where the one before ended.
      const double end = command->getMyAbsoluteX();
      command->setMyAbsoluteX(lastX);
      lastX = end;
      return false;
    }
  }
}

RcCommandPtr CProcessor::CCommandIterator::getNextAssembledSewCommand(bool silent,
                                                                      bool& lastPattern,
                                                                      bool& lastActionOfSegment,
                                                                      bool& endOfPattern) {
  RcCommandPtr command;
  const bool stopSkip =
      makeSewCommand(command, silent, lastPattern, lastActionOfSegment, endOfPattern);
  applyStitchSkipping(command, skipCount(), myStitchCounter, stopSkip);
  if (stopSkip && !command.isNull() && command->getType() != eMove) myStitchCounter = 0;
  ++myStitchCounter;
  if (!command.isNull() && command->getMyBreakAtEnd() == 0) markFading(command);
  if (!silent && !command.isNull()) holdTemporaryBreak(command);
  if (!command.isNull() && command->getMyIsConcatenationStitch() &&
      patternTypeOf(myPosition.getElement()) == Csew_pattern_type::CONNECTING_STITCH) {
    command->setType(eMove);
  }
  makeDualLayered(command);
  if (!silent) orient(command);
  return command;
}

// A break close ahead: the command is the start of the run in which the
// machine fades out, unless securing stitches still come at the end of the
// pattern (they are sewn at full speed).
void CProcessor::CCommandIterator::markFading(const RcCommandPtr& command) {
  CCommandIterator ahead(*this);
  ahead.myCreator.setMode(kModeLookAhead);
  std::int32_t distance =
      static_cast<std::int32_t>(linkValue(myPosition.getElement(), PARI::VYX_FADE_DISTANCE_TO_STOP)
                                    .value_or(kDefaultFadeDistance));
  if (distance > 1) --distance;
  bool lastPattern = false;
  bool lastActionOfSegment = false;
  bool endOfPattern = false;
  for (std::int32_t step = 0; step < distance; ++step) {
    const RcCommandPtr next = ahead.getNextCommandAndUpdateBreak(true, true, lastPattern,
                                                                 lastActionOfSegment, endOfPattern);
    if (next.isNull()) return;
    if (next->getMyBreakAtEnd() == 0) continue;
    command->setMyBreakAtEnd(0);
    const bool securingAtEnd =
        linkValue(processorElement(), PARI::SEW_INSERT_SECURING_STITCHES).value_or(0.0) != 0.0 &&
        !myCreator.hasPendingAtEnd();
    command->setMyIsFadingToBreak(!securingAtEnd);
    return;
  }
}

// While a fading run lasts the pattern's temporary break is held at 1, so the
// machine stops at the end of the pattern; after the run, and at a break, it
// goes back to 0.
void CProcessor::CCommandIterator::holdTemporaryBreak(const RcCommandPtr& command) {
  const AElement* const element = myPosition.getElement();
  const TOperandPtr link =
      element == nullptr ? TOperandPtr()
                         : element->findControlInputLink(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END);
  const auto setTo = [&link](std::int32_t value) {
    if (link.isNull()) return;
    const PARI::TParameterPtr parameter = link->getParameter();
    if (parameter.isNull()) return;
    if (segmentvalues::temporaryOf(PARI::TParameterConstPtr(parameter)) == value) return;
    parameter->setTempLong(value);
    link->notify();
  };
  if (command->getMyIsFadingToBreak()) {
    setTo(1);
    myTemporaryBreakHeld = true;
  } else if (myTemporaryBreakHeld) {
    myTemporaryBreakHeld = false;
    setTo(0);
  }
  if (command->getMyBreakAtEnd() != 0) setTo(0);
}

void CProcessor::CCommandIterator::orient(const RcCommandPtr& command) {
  if (command.isNull()) return;
  double angle = 0.0;
  angle += inputValue(PARI::SEW_PATTERN_ORIENTATION_ANGLE).value_or(0.0);
  angle += inputValue(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).value_or(0.0);
  if (command->getMyIsConcatenationStitch() && myPosition.getActionNumber() != 0) {
    command->setMyIsConcatenationStitch(false);
  }
  double referenceX = 0.0;
  if (command->getMyIsConcatenationStitch()) {
    myCreator.getConcatenationAbsoluteX(referenceX);
  } else {
    command->setMyAngle(angle);
  }
  // Nothing turns without an angle: no reference is made for it.
  if (angle == 0.0 && command->getMyAngle() == 0.0) return;
  const RcCommandPtr reference = CCommand::create(eSewDualLayered, referenceX, 0.0, 0.0,
                                                  -kReferenceBound, kReferenceBound, 0.0);
  reference->setMyAngle(angle);
  applyOrientationAngle(command, reference);
}

RcCommandPtr CProcessor::CCommandIterator::getNextUpdatedAssembledSewCommand(
    bool extraFold, bool& lastPattern, bool& lastActionOfSegment, bool& endOfPattern) {
  RcCommandPtr command =
      getNextCommandAndUpdateBreak(true, false, lastPattern, lastActionOfSegment, endOfPattern);
  bool stopSkip = false;
  if (!command.isNull() && !myCreator.isResetAtStartSkip()) {
    std::int32_t folds = 0;
    switch (command->getType()) {
      case eCombinationOrigin:
        folds = 3;
        break;
      case ePatternOrigin:
        folds = 2;
        break;
      case eSegmentOrigin:
        folds = 1;
        break;
      default:
        break;
    }
    const std::int32_t type = command->getType();
    if (folds > 0 || type == eStartSkip) {
      if (extraFold) ++folds;
      for (std::int32_t step = 0; step < folds; ++step) {
        fold(command, true, lastPattern, lastActionOfSegment, endOfPattern);
      }
    } else if (type == eStopSkip || type == eStopSkipMove) {
      foldSkipRun(command, true, lastPattern, lastActionOfSegment, endOfPattern);
      stopSkip = true;
    }
  }
  applyStitchSkipping(command, skipCount(), myStitchCounter, stopSkip);
  return command;
}

// The command is turned by its angle a, the reference point (the X the
// concatenation stitch returns to) by the reference's angle r; both count
// clockwise, hence 360 - a. A concatenation stitch runs back from its X to
// the reference, so its Y part is the difference of the two turned points;
// any other command turns its own X distance.
void CProcessor::CCommandIterator::applyOrientationAngle(const RcCommandPtr& command,
                                                         const RcCommandPtr& reference) const {
  if (myProcessor == nullptr || command.isNull()) return;
  double a = command->getMyAngle();
  const double r = reference.isNull() ? 0.0 : reference->getMyAngle();
  // Without an angle nothing turns, whatever the motion: the motion is read
  // only for a command that would turn.
  if (a == 0.0 && r == 0.0) return;
  // A pattern publishes its sideways motion as a state output; a control
  // input of the same id (a machine setting) goes first.
  std::optional<double> sideways = inputValue(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION);
  if (!sideways) {
    sideways = segmentvalues::temporaryOf(PARI::TParameterConstPtr(
        myProcessor->getStateOutput(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)));
  }
  if (sideways.value_or(0.0) != 0.0) return;
  command->setMyAngle(0.0);
  while (a > 360.0) a -= 360.0;
  const double toRadians = 2.0 * helpers::getPi() / 360.0;
  const double s = (360.0 - a) * toRadians;
  const double t = (360.0 - r) * toRadians;
  const double x = command->getMyAbsoluteX();
  const double d = command->getMyXDistanceToNextAbsX();
  const double e = x + d;
  const double newX = std::cos(s) * x;
  double newD = 0.0;
  double yTerm = 0.0;
  if (command->getMyIsConcatenationStitch()) {
    newD = -std::sin(s) * x + std::sin(t) * e;
    yTerm = std::sin(s) * x - std::sin(t) * e;
  } else {
    newD = std::cos(s) * d;
    yTerm = -std::sin(s) * d;
  }
  const double ffx = command->getMyFFX();
  const double ffy = command->getMyFFY();
  const double newFFX = std::cos(s) * ffx + std::sin(s) * ffy;
  const double newFFY = std::cos(s) * ffy + std::sin(s) * ffx + yTerm;
  command->setMyAbsoluteX(rounded(newX));
  command->setMyXDistanceToNextAbsX(rounded(newD));
  command->setMyFFX(rounded(newFFX));
  command->setMyFFY(rounded(newFFY));
}

}  // namespace REZ
