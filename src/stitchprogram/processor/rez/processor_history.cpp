// The processor's commands for the stitch supply beyond the plain stream: the
// short history of the commands sewn last, the update of the previous and the
// current command after a parameter change, command lists from a fresh
// iterator, and the securing stitches compiled from a combination.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/internal/processor_values.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using namespace processorvalues;
using segmentvalues::temporaryOf;

// ---- the history ----

void CProcessor::stepHistory() {
  // Runs before the live iterator moves on, so myHistoryIterator1 keeps the state ahead of the
  // command about to be fetched and myHistoryIterator2 the state one fetch earlier. Reading again
  // from copies of them gives the last two commands anew.
  CCommandIterator& current = *myCommandIterator;
  // The older state has to take over the newer one before the newer one is overwritten; the other
  // way round both would equal the live iterator and the previous command would be lost.
  if (myHistoryIterator1 && myHistoryIterator2) {
    *myHistoryIterator2 = *myHistoryIterator1;
    *myHistoryIterator1 = current;
    return;
  }
  const std::int32_t pattern = current.getElementPointer().getPatternNumber();
  const std::int32_t segment = current.getElementPointer().getSegmentNumber();
  // With a single history state there is no real predecessor, so the second one is made from the
  // first and set to the beginning of the live iterator's segment.
  if (myHistoryIterator1) {
    myHistoryIterator2 = copyOf(myHistoryIterator1.get());
    myHistoryIterator2->rewindTo(pattern, segment, -1, true, false);
    *myHistoryIterator1 = current;
    return;
  }
  // A history that starts again starts at the current segment's beginning.
  current.rewindTo(pattern, segment, -1, true, false);
  // Both history states end up at action 0, while the live iterator stays at -1, the segment as a
  // whole. The first copy is moved before it is copied again, so the two start out equal.
  myHistoryIterator1 = copyOf(&current);
  myHistoryIterator1->rewindTo(pattern, segment, 0, true, false);
  myHistoryIterator2 = copyOf(myHistoryIterator1.get());
}

// The history must step first: stepping after the fetch would record the state behind the returned
// command, and an update could no longer reproduce it. The three flags are required by the call
// and dropped here.
RcCommandPtr CProcessor::fetchCommand(bool silent) {
  stepHistory();
  bool lastPattern = false;
  bool lastActionOfSegment = false;
  bool endOfPattern = false;
  return myCommandIterator->getNextAssembledSewCommand(silent, lastPattern, lastActionOfSegment,
                                                       endOfPattern);
}

// ---- the update of the previous and the current command ----

RcCommandPtr CProcessor::updatedCommandOf(const CCommandIterator* iterator,
                                          bool resetAtStartSkip) const {
  if (iterator == nullptr) return RcCommandPtr();
  // Fetching advances an iterator, so the work is done on a copy; the history stays where it is
  // and the same command can be updated repeatedly.
  CCommandIterator copy(*iterator);
  if (resetAtStartSkip) copy.getCreator().setResetAtStartSkip(true);
  bool lastPattern = false;
  bool lastActionOfSegment = false;
  bool endOfPattern = false;
  // An action's command folds one more.
  return copy.getNextUpdatedAssembledSewCommand(
      copy.getElementPointer().getActionNumber() >= 0, lastPattern, lastActionOfSegment,
      endOfPattern);
}

// Rebuilds the last two commands from the history states, turns them by the orientation angles,
// lets the splitter's commands replace them where there are any, and returns them as previous,
// then current. Without a combination it answers false and leaves the list as it was.
bool CProcessor::getDualLayeredCommandUpdate(CCommandList& commands, std::int32_t /*unused*/,
                                             bool /*flag*/) {
  if (myCombination.isNull()) {
    traceLine(TCSI::eTraceWarning,
              "REZ::CProcessor::getDualLayeredCommandUpdate()  myCombination.isNull()");
    return false;
  }
  // A command the history cannot give is a placeholder in the machine's X
  // range: the range is read only for one (the updates write nothing, so it
  // reads the same then as before them).
  const auto placeholder = [this] {
    double min = kNoRangeMin;
    double max = kNoRangeMax;
    getMachineRangeX(min, max);
    return CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, min, max, 0.0);
  };
  commands.clear();
  CCommandIterator& iterator = *myCommandIterator;
  // A history command that ends a skip run is shown as the stitch back to
  // where the forward sewing stands.
  const auto updated = [&](const CCommandIterator* history) {
    const RcCommandPtr command = updatedCommandOf(history, false);
    if (!command.isNull() && command->getType() == eStopSkip) {
      command->setType(eSew);
      command->setMyAbsoluteX(iterator.getLastAbsoluteX(false));
    }
    return command;
  };
  // Either way current is non-null from here on, which the unchecked calls below and the clone for
  // previous rely on.
  RcCommandPtr current = updated(myHistoryIterator1.get());
  if (current.isNull()) current = placeholder();
  RcCommandPtr previous;
  if (myHistoryIterator2) {
    previous = updated(myHistoryIterator2.get());
    if (previous.isNull()) previous = placeholder();
  } else {
    // A clone, not a second pointer to the same command: angle and X are set on the two separately
    // further down.
    previous = RcCommandPtr(CCommand::clone(current.get()));
  }
  iterator.makeDualLayered(previous);
  iterator.makeDualLayered(current);
  // The two angles add up, and one without a value counts as 0: a pattern angle of 90 with no
  // combination angle gives 90.
  const double angle =
      temporaryOf(getControlInput(PARI::SEW_PATTERN_ORIENTATION_ANGLE, false)).value_or(0.0) +
      temporaryOf(getControlInput(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, false)).value_or(0.0);
  previous->setMyAngle(static_cast<float>(angle));
  current->setMyAngle(static_cast<float>(angle));
  iterator.applyOrientationAngle(previous, RcCommandPtr());
  iterator.applyOrientationAngle(current, RcCommandPtr());
  // A missing finalize output counts as 1.0, so the concatenation then starts at the command read
  // again from the mark. With the output at 0 it starts at the previous command instead. A null
  // start leaves the creator's concatenation alone.
  if (myMarkIterator1) {
    const bool finalize =
        temporaryOf(getStateOutput(PARI::SEW_FINALIZE_PATTERN)).value_or(1.0) != 0.0;
    const RcCommandPtr start =
        finalize ? updatedCommandOf(myMarkIterator1.get(), true) : previous;
    if (!start.isNull()) iterator.getCreator().startConcatenationAt(start);
  }
  iterator.applyOrientationAngle(previous, RcCommandPtr());
  iterator.applyOrientationAngle(current, RcCommandPtr());
  // Kept now because previous may be replaced by the splitter's command just below, and its X is
  // still needed after that.
  const double firstX = previous->getMyAbsoluteX();
  const RcCommandPtr splitPrevious = myCommandSplitter.getMyCommandPrev();
  const RcCommandPtr splitCurrent = myCommandSplitter.getMyCommandCurrent();
  if (!splitPrevious.isNull()) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindHardware, "coord  myCommandSplitter.getMyCommandPrev()");
    // The splitter keeps its own commands; cloning them means the changes made here do not reach
    // back into it.
    previous = RcCommandPtr(CCommand::clone(splitPrevious.get()));
    iterator.makeDualLayered(previous);
  }
  if (!splitCurrent.isNull()) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindHardware,
              "coord  myCommandSplitter.getMyCommandCurrent()");
    current = RcCommandPtr(CCommand::clone(splitCurrent.get()));
    iterator.makeDualLayered(current);
  }
  // A split previous command does not keep its own X. It takes the X of the split current command,
  // or else the X from before the replacement: with firstX 2.0 and a split previous at 1.4, it
  // goes back to 2.0 if there is no split current.
  if (!splitPrevious.isNull()) {
    previous->setMyAbsoluteX(!splitCurrent.isNull() ? current->getMyAbsoluteX() : firstX);
  }
  commands.append(previous);
  commands.append(current);
  // Stored last, so that the stitch shown for an ended skip run above still used the earlier X;
  // the next update then starts from the one returned here.
  iterator.setLastAbsoluteX(current->getMyAbsoluteX(), false);
  return true;
}

// ---- command lists from a fresh iterator ----

bool CProcessor::getDualLayeredHistoryCommandList(CCommandList& commands, std::int32_t count,
                                                  std::int32_t pattern, std::int32_t segment,
                                                  std::int32_t offset) {
  if (!myIsProcessed) return false;
  // Negative numbers, such as -1 for a whole parent, are taken as 0 before they are used as an
  // index or an offset.
  const std::int32_t number = pattern < 0 ? 0 : pattern;
  const TElementPtr chosen = myCombination->getChild(number);
  // A pattern that is missing or does not have exactly one segment is no failure: the answer is
  // true and the list stays as it was passed in.
  if (chosen.isNull() || chosen->getChildCount() != 1) return true;
  return getDualLayeredHistoryCommandListByOffset(commands, count, number, std::max(segment, 0),
                                                  std::max(offset, 0));
}

namespace {

// A fresh iterator of the processor in snapshot mode, at the position.
std::unique_ptr<CProcessor::CCommandIterator> freshIterator(CProcessor& processor,
                                                           std::int32_t pattern,
                                                           std::int32_t segment,
                                                           std::int32_t action) {
  // A separate iterator with its own creator lets the list functions read ahead without moving
  // myCommandIterator, whose position belongs to the running supply.
  CElementPointer position(processor.getCombination().get(), false);
  CCommandCreator creator;
  auto iterator = std::make_unique<CProcessor::CCommandIterator>(&processor, position, creator);
  iterator->getCreator().setMode(CProcessor::CCommandIterator::kModeSnapshot);
  iterator->rewindTo(pattern, segment, action, true, false);
  return iterator;
}

constexpr const char* kNullHistoryCommand =
    "CProcessor::getDualLayeredHistoryCommandList()  --> "
    "localIterator.getNextAssembledSewCommand()  returned NULL command";

}  // namespace

// Reads forward from the given position and appends to whatever the list already holds. The count
// is tested after the read, so a count of 0 or less still reads one command.
bool CProcessor::getDualLayeredHistoryCommandListAt(CCommandList& commands, std::int32_t count,
                                                    std::int32_t pattern, std::int32_t segment,
                                                    std::int32_t action) {
  const auto iterator = freshIterator(*this, pattern, segment, action);
  // Read as the history always read it; the lists carry no tension.
  (void)getControlInput(PARI::SEW_THREAD_TENSION, false);
  std::int32_t taken = 0;
  while (true) {
    bool lastPattern = false;
    bool lastActionOfSegment = false;
    bool endOfPattern = false;
    const RcCommandPtr command = iterator->getNextAssembledSewCommand(
        true, lastPattern, lastActionOfSegment, endOfPattern);
    // Null commands count as taken too. The loop therefore ends after count reads even if nothing
    // usable comes back, and the list may be shorter than count.
    ++taken;
    if (command.isNull()) {
      traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, kNullHistoryCommand);
    } else {
      commands.append(command);
    }
    if (taken >= count) break;
    // Wraps to the beginning of the whole pattern, not to the segment or action the reading
    // started from.
    if (endOfPattern) iterator->rewindTo(pattern, -1, -1, true, false);
  }
  return true;
}

bool CProcessor::getDualLayeredHistoryCommandListByOffset(CCommandList& commands,
                                                          std::int32_t count,
                                                          std::int32_t pattern,
                                                          std::int32_t /*unused*/,
                                                          std::int32_t offset) {
  const auto iterator = freshIterator(*this, pattern, -1, -1);
  (void)getControlInput(PARI::SEW_THREAD_TENSION, false);
  std::vector<RcCommandPtr> collected;
  bool endOfPattern = false;
  // At least one read takes place, so there is at least one collected place and places - 2 below
  // cannot become negative.
  while (!endOfPattern) {
    bool lastPattern = false;
    bool lastActionOfSegment = false;
    const RcCommandPtr command = iterator->getNextAssembledSewCommand(
        true, lastPattern, lastActionOfSegment, endOfPattern);
    if (command.isNull()) {
      traceLine(TCSI::eTraceWarning, TCSI::eKindMaster, kNullHistoryCommand);
      TCSI::assertionFailed(kAssertSource, __LINE__);
    }
    collected.push_back(command);
  }
  // A cursor on the collected commands and their end, which counts as one
  // more place: forward `offset` places, then back `count` commands (at
  // least one), each put in front of the list.
  const auto places = static_cast<std::int32_t>(collected.size()) + 1;
  // With 5 commands there are 6 places. Offset 7 gives cursor 1, and a count of 3 then takes
  // commands 0, 4 and 3, which leaves the list as 3, 4, 0. Offsets 0 and 5 both begin with the
  // last command, 4.
  std::int32_t cursor = offset % places;
  const std::int32_t taken = std::max(count, 1);
  for (std::int32_t step = 0; step < taken; ++step) {
    cursor = cursor == 0 || cursor == places - 1 ? places - 2 : cursor - 1;
    // Walking backwards while prepending leaves the list in sewing order. A count above the number
    // of collected commands goes round again and repeats them.
    commands.prepend(collected[static_cast<std::size_t>(cursor)]);
  }
  return true;
}

// ---- securing stitches and dual-layered commands compiled once ----

AElement* CProcessor::securingSegment(const TElementPtr& combination, const char* nullContext,
                                      const char* text, bool withPath,
                                      PARI::TParameterConstPtr& breakAtEnd) const {
  // With withPath set, the error is located at the deepest element reached. A null combination has
  // no element to point to, so it is reported with nullContext alone.
  const auto refuse = [&](const AElement* element) -> AElement* {
    if (!withPath || element == nullptr) {
      reportError(kErrorNoSecuringData, element == nullptr ? nullContext : text);
    } else {
      reportAt(element, kErrorNoSecuringData, text);
    }
    return nullptr;
  };
  if (combination.isNull()) return refuse(nullptr);
  const TElementPtr pattern = combination->getChild(0);
  if (pattern.isNull()) return refuse(combination.get());
  // Filled before the segment is checked, so the caller may hold a value even when the request is
  // refused; it counts only together with a non-null result.
  breakAtEnd = pattern->getConstProperty(PARI::SEW_BREAK_AT_END);
  const TElementPtr segment = pattern->getChild(0);
  if (segment.isNull()) return refuse(pattern.get());
  // The first action just supplies the starting X, so two actions are the least that yield a
  // command.
  if (segment->getChildCount() < 2) return refuse(segment.get());
  // A plain pointer without ownership: the caller has to keep the combination alive while using
  // it.
  return segment.get();
}

// Turns the actions after the first into sew commands, once per repeat, and replaces the list's
// contents. The securing flag decides whether a command stands at the X after its action's step or
// before it.
void CProcessor::compileSegment(const AElement& segment,
                                const PARI::TParameterConstPtr& breakAtEnd, bool securing,
                                CCommandList& commands) const {
  const std::int32_t actions = segment.getChildCount();
  // Any fraction is cut off, and a repeat of 0 leaves the list empty.
  const auto repeat = static_cast<std::int32_t>(
      temporaryOf(segment.getConstProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)).value_or(1.0));
  const double fade =
      temporaryOf(parameterOf(findControlInput(PARI::VYX_FADE_DISTANCE_TO_STOP))).value_or(1.0);
  const std::optional<double> code = temporaryOf(breakAtEnd);
  double min = kNoRangeMin;
  double max = kNoRangeMax;
  getMachineRangeX(min, max);
  commands.clear();
  // Counts the commands still to come, including the one being built: 4 actions repeated twice
  // start at 6, and the last command sees 1.
  std::int32_t remaining = (actions - 1) * repeat;
  for (std::int32_t round = 0; round < repeat; ++round) {
    // Starting again from the first action's X lays the rounds over each other instead of letting
    // them drift sideways.
    double runningX = 0.0;
    double previousX = 0.0;
    for (std::int32_t index = 0; index < actions; ++index) {
      const TElementPtr action = segment.getChild(index);
      const double x = action->getX();
      if (index == 0) {
        runningX = x;
        previousX = x;
        continue;
      }
      RcCommandPtr command;
      // For action X values 1, 2, -1 the securing commands stand at 3 and 2 with steps 2 and -1.
      // The others stand at 1 and 3 with steps 1 and 2, so their X lags one action behind while Y
      // and FFX come from the action itself.
      if (securing) {
        runningX += x;
        command = CCommand::create(eSew, runningX, x, action->getY(), min, max, 0.0);
      } else {
        command = CCommand::create(eSew, runningX, previousX, action->getY(), min, max,
                                   action->getFFX());
        previousX = x;
        runningX += x;
      }
      // With 6 commands and a fade distance of 3, those with 2 and 1 remaining are marked, and the
      // last loses the mark again below. The default distance of 1 marks none. A missing or zero
      // break code turns fading off.
      if (code.has_value() && remaining < fade && *code != 0.0) {
        command->setMyIsFadingToBreak(true);
      }
      // The break code goes on the very last command of the last round, as 0 when there is none;
      // that command is the break itself and so is not fading towards it.
      if (round == repeat - 1 && index == actions - 1) {
        command->setMyBreakAtEnd(static_cast<std::int32_t>(code.value_or(0.0)));
        command->setMyIsFadingToBreak(false);
      }
      commands.append(command);
      --remaining;
    }
  }
}

bool CProcessor::compileToSecuringData(const TElementPtr& combination, CCommandList& commands) {
  PARI::TParameterConstPtr breakAtEnd;
  const AElement* const segment =
      securingSegment(combination, "CProcessor::compileToSecuringData()",
                      "CProcessor::compileToSecuringData()", false, breakAtEnd);
  // The list is cleared only in compileSegment, so a refusal leaves the caller's commands as they
  // were.
  if (segment == nullptr) return false;
  compileSegment(*segment, breakAtEnd, true, commands);
  return true;
}

bool CProcessor::compileToSecuringData(const TElementPtr& combination) {
  CCommandCreator& creator = myCommandIterator->getCreator();
  CCommandList commands;
  // Reading the creator's list first matters for a refusal: the untouched commands are then
  // written back, where an empty local list would wipe them.
  creator.getSecuringData(commands);
  const bool compiled = compileToSecuringData(combination, commands);
  creator.setSecuringData(commands);
  return compiled;
}

bool CProcessor::compileToDualLayeredCommands(const TElementPtr& combination,
                                              CCommandList& commands) {
  PARI::TParameterConstPtr breakAtEnd;
  const AElement* const segment = securingSegment(
      combination, "CProcessor::compileToDualLayeredCommands()  pCombination.isNull() == true",
      "CProcessor::compileToDualLayeredCommands()   ", true, breakAtEnd);
  if (segment == nullptr) return false;
  // False selects the lagging X, so the first command stands at the segment's starting X.
  compileSegment(*segment, breakAtEnd, false, commands);
  return true;
}

}  // namespace REZ
