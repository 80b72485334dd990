// The command creator's state, life cycle and sequencing of `getNext`: which
// command comes next, and where securing and concatenation stitches go in.
#include "stitchprogram/processor/rez/command_creator.h"

#include <optional>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/internal/creator_values.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using namespace creatorvalues;

namespace {

constexpr const char* kNoPosition = "CCommandCreator::getNext()   myElementPosition = 0 !!!! ";
constexpr const char* kNoEmergency =
    "CCommandCreator::getNext()  REZ::RcCommandPtr pCommandForEmergencyOnly = "
    "REZ::CCommand::create(REZ::eSew,0.0,0.0,0.0,-10000,10000,0.0);  failed";
// This text and the three after it each name one place of a nested getNext call; recurse writes
// the text it was given when that call brings back null.
constexpr const char* kRecursiveAtStart =
    "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!  position: "
    "// pc ist letzter command aus den SecuringData ";
constexpr const char* kRecursiveAtEnd =
    "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!  position: "
    "if (mySMSC.getPendingAtEnd() > 0)";
constexpr const char* kRecursiveOnTheFly =
    "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!   position: "
    "// diese securingStitches kommen OnTheFly rein....";
constexpr const char* kRecursiveActive =
    "CCommandCreator::getNext()  recursive call returned pCommand.isNull() !!!!   position: "
    "if( mySMSC.getMyActive() )";
constexpr const char* kNullOnStopSkip =
    "CCommandCreator::getNext()  pC.isNull on else path of -- trigger Securing stitch in combi "
    "mode before stopSkip";
constexpr const char* kNullOnConcatenation =
    "CCommandCreator::getNext()  pC.isNull on CONCATENATION STITCH   >>>>>>> START CS  --> hier "
    "muss der CS berechnet und ausgelöst werden.  next pC->getType() will fail!!!!";
constexpr const char* kNullAtEnd = "CCommandCreator::getNext()  pC.isNull at very end of the methode";
constexpr const char* kEmergencyUsed =
    "CCommandCreator::getNext()  pCommandForEmergencyOnly used instead of pC";
constexpr const char* kEmergencyMissing =
    "CCommandCreator::getNext() pCommandForEmergencyOnly.isNull() !!!!";
constexpr const char* kNoSecuringCommand =
    "CCommandCreator::getNext()  the securing data holds no command at this place";
constexpr const char* kSecuringPastEnd =
    "CCommandCreator::getNextSecuringCommand()  mySMSC.iter == mySecuringData.end()";

// The default securing stitches: back and forth on the spot, net feed 0.
constexpr double kDefaultSecuringFeeds[] = {0.125, -0.25, 0.25, -0.25, 0.125};

// The securing data of the process. The holder takes the command pool first,
// so the pool is built before it and still there when the holder releases
// the last list at exit.
class CSecuringDataHolder {
 public:
  CSecuringDataHolder() { CCommand::getPool(); }
  // Starts as an empty list instead of a null pointer, so restartSecuringList can take begin()
  // before any data has been installed.
  CSecuringState::TSecuringDataPtr list = std::make_shared<const CCommandList>();
};

// One list serves all creators of the process. It is built on first use, and the returned
// reference lets setSecuringData swap in another list while a run that already holds the old one
// keeps it alive through myData.
CSecuringState::TSecuringDataPtr& securingData() {
  static CSecuringDataHolder holder;
  return holder.list;
}

// A null element has no level and gives false, so callers can pass myElement unchecked.
bool isLevel(const AElement* element, std::int32_t level) {
  return element != nullptr && element->getLevel() == level;
}

// The line of an info echo with a text and a value, when info lines are on.
void traceInfo(const char* text, double value) {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString(text)
      .writeDouble(value);
}

}  // namespace

// ---- the state records ----

void CConcatenationStitchState::clear() noexcept {
  // The angle, FFX and FFY keep their old values here; concatenate writes them whenever it sets
  // myIsDue.
  myAbsoluteX = 0.0;
  myIsArmedFinalized = false;
  myIsArmedOpen = false;
  myIsDue = false;
  myHasStart = false;
  myStartCommand = RcCommandPtr();
}

void CSecuringState::clear() noexcept {
  // The list pointer and its iterator are left alone. That is enough because startSecuringRun
  // restarts both before the first command of a run is read.
  myPendingAtStart = 0;
  myPendingAtEnd = 0;
  myActive = false;
  myClosingCommand = RcCommandPtr();
  myAbsoluteX = 0.0;
  myBreakAtEnd = true;
}

// ---- life cycle ----

CCommandCreator::CCommandCreator(bool combinationMode) { reset(combinationMode); }

// Goes through the assignment, so a member added to the class has to be added there to be copied
// at all.
CCommandCreator::CCommandCreator(const CCommandCreator& other) { *this = other; }

// Elements, position and processor are taken over as references to the same objects: the copy
// walks the same element tree but counts its commands and securing stitches on its own. The
// securing list is shared too, which works because it is const.
CCommandCreator& CCommandCreator::operator=(const CCommandCreator& other) {
  if (this == &other) return *this;
  myConcatenationStitch.myAbsoluteX = other.myConcatenationStitch.myAbsoluteX;
  myConcatenationStitch.myIsDue = other.myConcatenationStitch.myIsDue;
  myConcatenationStitch.myIsArmedFinalized = other.myConcatenationStitch.myIsArmedFinalized;
  myConcatenationStitch.myIsArmedOpen = other.myConcatenationStitch.myIsArmedOpen;
  myConcatenationStitch.myHasStart = other.myConcatenationStitch.myHasStart;
  myAbsoluteX = other.myAbsoluteX;
  myAccumulatedX = other.myAccumulatedX;
  myAccumulatedFFY = other.myAccumulatedFFY;
  myAlphabet = other.myAlphabet;
  myCommandLimit = other.myCommandLimit;
  myMode = other.myMode;
  myCommandCount = other.myCommandCount;
  myDesignRangeMin = other.myDesignRangeMin;
  myDesignRangeMax = other.myDesignRangeMax;
  myElementPosition = other.myElementPosition;
  myIsSkipAction = other.myIsSkipAction;
  myIsCombinationMode = other.myIsCombinationMode;
  myResetAtStartSkip = other.myResetAtStartSkip;
  mySkipXDistance = other.mySkipXDistance;
  mySegmentCount = other.mySegmentCount;
  mySegmentIndex = other.mySegmentIndex;
  myProcessor = other.myProcessor;
  myRefExtX = other.myRefExtX;
  myRefOffX = other.myRefOffX;
  mySMSC = other.mySMSC;
  myScaleX = other.myScaleX;
  myScalerX = other.myScalerX;
  myScalerY = other.myScalerY;
  myRangeMin = other.myRangeMin;
  myRangeMax = other.myRangeMax;
  myTranslatorX = other.myTranslatorX;
  myElement = other.myElement;
  myPattern = other.myPattern;
  mySegment = other.mySegment;
  return *this;
}

// Puts the creator back before any element. The processor and the mode are not touched, so a reset
// between two programs does not require setProcessor again.
void CCommandCreator::reset(bool combinationMode) {
  myAbsoluteX = 0.0;
  myAccumulatedX = 0.0;
  mySkipXDistance = 0.0;
  myCommandLimit = 1;
  myCommandCount = 0;
  myDesignRangeMin = -10.0;
  myDesignRangeMax = 10.0;
  myRangeMin = -10.0;
  myRangeMax = 10.0;
  myScaleX = 1.0;
  myRefExtX = TOperandPtr();
  myRefOffX = TOperandPtr();
  myScalerX = TOperandPtr();
  myScalerY = TOperandPtr();
  myTranslatorX = TOperandPtr();
  myAlphabet.clear();
  myConcatenationStitch.clear();
  mySMSC.clear();
  mySegmentCount = 0;
  // -1 stands for "no segment entered yet". Together with a count of 0 it would satisfy count ==
  // index + 1, which is why the sewing order queries test mySegment first.
  mySegmentIndex = -1;
  myElement = nullptr;
  myPattern = nullptr;
  mySegment = nullptr;
  myElementPosition = nullptr;
  myIsCombinationMode = combinationMode;
}

void CCommandCreator::setProcessor(CProcessor* processor) {
  TCSI::assertThat(processor != nullptr, kAssertSource);
  myProcessor = processor;
}

// ---- the current element ----

void CCommandCreator::setElement(AElement* element, IElementPosition* position) {
  // Stored before the early return below, because the position object may change while the element
  // stays the same.
  myElementPosition = position;
  // Setting the current element again must not reach the reset of myCommandCount at the end, or
  // the element would hand out its commands a second time.
  if (myElement != nullptr && myElement == element) return;
  myElement = element;
  if (element == nullptr) return;
  const std::int32_t level = element->getLevel();
  // A segment may be set without its pattern having been set before. The parent is entered first,
  // since entering the segment needs myPattern to find its index. enterPattern is not run for such
  // a parent, so this path neither arms a concatenation nor schedules securing stitches.
  if (level == kSegment && myPattern == nullptr && element->getParent() != nullptr) {
    enterHierarchy(element->getParent());
    takeScalingElement(element->getParent());
  }
  enterHierarchy(element);
  takeScalingElement(element);
  if (level == kAction) {
    myIsSkipAction = isTrue(ownValue(element, PARI::SEW_ACTION_SKIP));
  }
  // Has to follow enterHierarchy: pendingAtStart and pendingAtEnd look up the neighbours of
  // myPattern, which must already be the new pattern.
  if (level == kPattern) enterPattern(element);
  if (myIsCombinationMode && (level == kPattern || level == kCombination)) takeAlphabet(element);
  // hasNext compares these two: with a limit of 1 and a count of 0 the element has one command to
  // give, and ownCommand counts it off.
  myCommandLimit = 1;
  myCommandCount = 0;
}

// Entering a level forgets what was known of the levels below it. After a pattern with 4 segments
// is entered the count is 4 and the index -1; entering its second segment makes the index 1. An
// action changes nothing here.
void CCommandCreator::enterHierarchy(AElement* element) {
  switch (element->getLevel()) {
    case kCombination:
      myPattern = nullptr;
      mySegment = nullptr;
      mySegmentCount = 0;
      mySegmentIndex = -1;
      break;
    case kPattern:
      myPattern = element;
      mySegment = nullptr;
      mySegmentCount = element->getChildCount();
      mySegmentIndex = -1;
      break;
    case kSegment:
      mySegment = element;
      if (myPattern != nullptr) mySegmentIndex = myPattern->getChildIndex(element);
      break;
    default:
      break;
  }
}

// The element whose operands scale and place the stitches: the segment in
// single mode, the pattern in combination mode.
void CCommandCreator::takeScalingElement(AElement* element) {
  const std::int32_t level = element->getLevel();
  // Elements of any other level leave the operands in force, so an action is still scaled by the
  // segment or pattern entered before it.
  if (level != (myIsCombinationMode ? kPattern : kSegment)) return;
  myScalerX = element->getScalerX();
  myScalerY = element->getScalerY();
  myTranslatorX = element->getTranslatorX();
  element->getDesignRange(myDesignRangeMin, myDesignRangeMax);
  if (hasRefGeometryX()) {
    myRefExtX = element->getRefExtX();
    myRefOffX = element->getRefOffX();
  } else {
    // Without reference geometry the operands of the element before must be dropped, or they would
    // go on applying to this one.
    myRefExtX = TOperandPtr();
    myRefOffX = TOperandPtr();
  }
}

// Prepares what happens at the two ends of a pattern: exactly one of the armed flags is set, which
// decides where concatenate closes the pattern, and the securing counts say how many passes of the
// securing list are due at the start and at the end.
void CCommandCreator::enterPattern(AElement* pattern) {
  myConcatenationStitch.clear();
  const std::optional<double> finalize = ownValue(pattern, PARI::SEW_FINALIZE_PATTERN);
  // A pattern without a readable value counts as finalized, the same rule isFinalizeSet follows.
  if (!finalize || *finalize != 0.0) {
    myConcatenationStitch.myIsArmedFinalized = true;
  } else {
    myConcatenationStitch.myIsArmedOpen = true;
  }
  mySMSC.clear();
  restartSecuringList();
  if (!myIsCombinationMode) {
    // The mere presence of the property schedules the start here; whether its value is switched on
    // is asked later, in ownCommand, when the run would begin.
    if (pattern->hasProperty(PARI::SEW_INSERT_SECURING_STITCHES)) mySMSC.myPendingAtStart = 1;
  } else {
    // In combination mode the neighbouring patterns decide: securing patterns before or after this
    // one become securing stitches of this pattern.
    mySMSC.myPendingAtStart = pendingAtStart();
    mySMSC.myPendingAtEnd = pendingAtEnd();
  }
}

// Three sources can still give a command: the element itself, a securing run in progress, and a
// concatenation whose closing stop-skip is due. The last two outlive the element's own count, so a
// caller must go on asking until this is false or it loses the end of the pattern.
bool CCommandCreator::hasNext() const {
  return (myElement != nullptr && myCommandCount < myCommandLimit) || mySMSC.myActive ||
         (myConcatenationStitch.isArmed() && myConcatenationStitch.myIsDue);
}

// ---- getNext ----

RcCommandPtr CCommandCreator::getNext(bool aSilent, bool aUpdatingFadeAndBreak) {
  if (myElementPosition == nullptr) {
    traceLine(TCSI::eTraceError, kNoPosition);
    TCSI::assertionFailed(kAssertSource, __LINE__);
  }
  // The command for a path that would return none is made only on such a
  // path (the command pool grows, so making it cannot fail), and whether the
  // pattern is finalized is read only where the concatenation asks: the
  // iterator asks an element once more after its last command, and that
  // call reads and makes nothing.
  if (mySMSC.myActive) return nextSecuringCommand(aSilent, aUpdatingFadeAndBreak);
  // Dropped on each call because enterPattern schedules the start without looking at the switch.
  // It stands after the branch for an active run, so a count that belongs to a run in progress is
  // not lost.
  if (!myIsCombinationMode && CProcessor::getPatternTypeSwitch()) mySMSC.myPendingAtStart = 0;
  // Asked before the element's own commands. At the end of a finalized pattern, for example, the
  // first call turns the stop-skip into the concatenation stitch, the next one comes here for the
  // closing stop-skip, and with securing stitches set the list is delivered in between.
  if (myConcatenationStitch.isArmed() && myConcatenationStitch.myIsDue) {
    return closingStopSkip(aSilent, aUpdatingFadeAndBreak);
  }
  if (hasNext()) return ownCommand(aSilent, aUpdatingFadeAndBreak);
  return RcCommandPtr();
}

// A sew command of no length with very wide bounds: it moves nothing and spares the caller a null
// command.
RcCommandPtr CCommandCreator::makeEmergency() {
  RcCommandPtr emergency = CCommand::create(eSew, 0.0, 0.0, 0.0, -10000, 10000, 0.0);
  if (emergency.isNull()) traceLine(TCSI::eTraceError, kNoEmergency);
  return emergency;
}

// A silent call in combination mode asks the pattern this creator stands in; other calls ask the
// processor's state output. If nothing can be read, also for want of a processor, the pattern
// counts as finalized.
bool CCommandCreator::isFinalizeSet(bool aSilent) const {
  std::optional<double> value;
  if (aSilent && myPattern != nullptr && myProcessor != nullptr &&
      myProcessor->isCombinationMode()) {
    value = ownValue(myPattern, PARI::SEW_FINALIZE_PATTERN);
  } else if (myProcessor != nullptr) {
    value = segmentvalues::temporaryOf(myProcessor->getStateOutput(PARI::SEW_FINALIZE_PATTERN));
  }
  return !value || *value != 0.0;
}

// Delivers a run one command per call. While the list lasts, its next entry comes out; at its end
// the list is either started over for another pass or the run is closed with the command that
// startSecuringRun held back.
RcCommandPtr CCommandCreator::nextSecuringCommand(bool aSilent, bool aUpdatingFadeAndBreak) {
  if (!mySMSC.isAtEnd()) {
    const RcCommandPtr securing = getNextSecuringCommand();
    if (securing.isNull()) {
      // Installed data may hold a gap: the run goes on past it.
      ++mySMSC.iter;
      traceLine(TCSI::eTraceError, kNoSecuringCommand);
      return replaced();
    }
    double min = 0.0;
    double max = 0.0;
    machineRangeX(min, max);
    // A new command is made since the list is shared and const. X comes from the run, not from the
    // list, so all stitches of a run start at the place where it began.
    const RcCommandPtr command =
        CCommand::create(securing->getType(), mySMSC.myAbsoluteX,
                         securing->getMyXDistanceToNextAbsX(), securing->getMyFFY(), min, max, 0.0);
    if (myMode != 1 && creatorvalues::hasOperand(myPattern, PARI::SEW_TAPERING_IS_ACTIVE)) {
      taperCommand(command, operandValue(mySegment, PARI::SEW_SEGMENT_LENGTH).value_or(0.0), 0.0,
                   segmentExtent());
    }
    command->setMyIsSecuringStitch(true);
    ++mySMSC.iter;
    return command;
  }

  RcCommandPtr result = mySMSC.myClosingCommand;
  // The count is the number of passes. With 2 pending, the first end of the list lowers it to 1
  // and starts over; the second lowers it to 0 and falls through to the closing command. Passes at
  // the start are used up before those at the end.
  if (mySMSC.myPendingAtStart > 0) {
    if (--mySMSC.myPendingAtStart > 0) {
      restartSecuringList();
      return recurse(aSilent, aUpdatingFadeAndBreak, kRecursiveAtStart);
    }
  } else if (mySMSC.myPendingAtEnd > 0) {
    if (--mySMSC.myPendingAtEnd > 0) {
      restartSecuringList();
      return recurse(aSilent, aUpdatingFadeAndBreak, kRecursiveAtEnd);
    }
    // A run at the end puts the machine's break on the held command, so the break comes after the
    // last securing stitch. In combination mode this happens only if the run was started with
    // myBreakAtEnd.
    if ((!myIsCombinationMode || mySMSC.myBreakAtEnd) && !result.isNull()) {
      result->setMyBreakAtEnd(securingBreakCode(mySMSC.myData));
    }
  }
  // Outside a function chain a pattern's securing stitches are sewn once.
  const std::optional<double> chain =
      operandValue(myPattern, PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  // A missing operand is not the same as 0: the stitches are published only if the operand exists
  // and says that no chain is active. Silent calls must not publish, as they would change the
  // pattern.
  if (chain && *chain == 0.0 && myMode != 1 && !aSilent) myPattern->publishSecuringStitches();
  // Cleared only here: the repeat branches above return with the run still active, which their
  // nested getNext call depends on.
  mySMSC.myActive = false;
  if (result.isNull()) {
    TCSI::CTraceSource& source = traceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceError)) {
      TCSI::openTraceLine(source, TCSI::eTraceError, TCSI::eKindDefault)
          ->writeCString("CCommandCreator::getNext()  pC.isNull on mySMSC.getMyActive()    aSilent = ")
          .writeBool(aSilent)
          .writeCString("    aUpdatingFadeAndBreak = ")
          .writeBool(aUpdatingFadeAndBreak);
    }
    return replaced();
  }
  return result;
}

// The second half of a concatenation: concatenate has sent out the stitch itself, and this adds
// the stop-skip that ends it, with a securing run in front where one is wanted.
RcCommandPtr CCommandCreator::closingStopSkip(bool aSilent, bool aUpdatingFadeAndBreak) {
  // The flags go first, since the nested getNext below and the next call would otherwise come back
  // here. myAbsoluteX is kept, as it is still needed for the distance and for the start of the
  // run.
  myConcatenationStitch.myIsArmedFinalized = false;
  myConcatenationStitch.myIsArmedOpen = false;
  myConcatenationStitch.myIsDue = false;
  myConcatenationStitch.myHasStart = false;

  double min = 0.0;
  double max = 0.0;
  machineRangeX(min, max);
  // The distance undoes the concatenation X: with the stitch at X 3.0 the stop-skip gets -3.0.
  const RcCommandPtr stopSkip =
      CCommand::create(eStopSkip, 0.0, -myConcatenationStitch.myAbsoluteX, 0.0, min, max, 0.0);
  // Resets only the value held by the pattern; the creator's own copy is still read below.
  if (auto* pattern = dynamic_cast<CPattern*>(myPattern)) pattern->setConcatenationStitchX(0.0);
  const bool connecting = isConnectingStitchPattern(-1);
  if (!stopSkip.isNull()) {
    stopSkip->setMyIsConcatenationStitch(true);
    traceInfo("pC->setMyIsConcatenationStitch(true)  --->    pC = REZ::CCommand::create( ",
              stopSkip->getMyXDistanceToNextAbsX());
    stopSkip->setMyAngle(myConcatenationStitch.myAngle);
    if (connecting) {
      stopSkip->setMyIsConnectingStitch(true);
      traceInfo("pC->setMyIsConnectingStitch(true)  --->    pC = REZ::CCommand::create( ",
                stopSkip->getMyXDistanceToNextAbsX());
    }
  }

  // In combination mode a count left by pendingAtEnd is enough for a run. The pattern's own
  // setting, read next, also starts one, but not in a silent call, which must not schedule new
  // stitches.
  bool run = myIsCombinationMode && mySMSC.myPendingAtEnd > 0;
  bool breakFlag = false;
  if (isInsertSecuringSet() && !aSilent) {
    run = true;
    breakFlag = true;
    // At the first stitch of a segment with more actions to come the stitches count as start
    // stitches and put no break on the stop-skip; in the other cases they count as end stitches
    // and do.
    if (myProcessor != nullptr && myProcessor->isFirstStitchOfSegment() &&
        !myProcessor->isLastActionOfSegment()) {
      mySMSC.myPendingAtStart = 1;
    } else {
      mySMSC.myPendingAtEnd = 1;
    }
  }
  // A connecting stitch is not secured: its stop-skip goes out directly. Otherwise the stop-skip
  // is held as the closing command and the nested call brings the first securing stitch.
  if (run && !connecting) {
    startSecuringRun(stopSkip, myConcatenationStitch.myAbsoluteX, breakFlag,
                     aSilent || aUpdatingFadeAndBreak);
    return recurse(aSilent, aUpdatingFadeAndBreak, kRecursiveOnTheFly);
  }
  if (stopSkip.isNull()) {
    traceLine(TCSI::eTraceError, kNullOnStopSkip);
    return replaced();
  }
  return stopSkip;
}

// Makes the element's command and then decides in a fixed order what becomes of it: concatenate
// may rewrite it, a securing run may hold it back, and a skipped action may turn it into a move.
RcCommandPtr CCommandCreator::ownCommand(bool aSilent, bool aUpdatingFadeAndBreak) {
  const bool isAction = isLevel(myElement, kAction);
  // Read before createCommand runs, so that it is the X before this command; the concatenation
  // distance and the place of a securing run both rest on it.
  const double x0 = getMyAbsoluteX();
  const RcCommandPtr command = createCommand();
  const bool flagged = aSilent || aUpdatingFadeAndBreak;

  if (myConcatenationStitch.isArmed() && !myConcatenationStitch.myIsDue) {
    concatenate(command, x0, aSilent, flagged);
  }

  bool started = false;
  // A concatenation that has just become due blocks a run here. closingStopSkip starts it instead,
  // so that the securing stitches follow the concatenation stitch.
  const bool quiet = !mySMSC.myActive && !myConcatenationStitch.myIsDue && isAction;
  if (!myIsCombinationMode && quiet && isInsertSecuringSet()) {
    const bool isStopSkip = !command.isNull() && command->getType() == eStopSkip;
    const bool atStart =
        mySMSC.myPendingAtStart > 0 && isFirstSegmentInSewingOrder() && isActionAt(1);
    if (atStart || (isStopSkip && isLastSegmentInSewingOrder())) {
      // Marks the run as one at the end, which makes nextSecuringCommand put the break code on the
      // stop-skip. For a stop-skip that is itself the action at index 1 no end is marked.
      if (isStopSkip && !isActionAt(1)) mySMSC.myPendingAtEnd = 1;
      startSecuringRun(command, x0, false, flagged);
      started = true;
    }
  } else if (myIsCombinationMode && quiet &&
             (mySMSC.myPendingAtStart > 0 || mySMSC.myPendingAtEnd > 0)) {
    // Unlike single mode, the insert setting is not asked: the counts taken from the neighbouring
    // patterns decide, at the start as well as at the end.
    const bool isStopSkip = !command.isNull() && command->getType() == eStopSkip;
    const bool atStart =
        isFirstSegmentInSewingOrder() && mySMSC.myPendingAtStart > 0 && isActionAt(1);
    const bool atEnd = isLastSegmentInSewingOrder() && mySMSC.myPendingAtEnd > 0 && isStopSkip;
    if (atStart || atEnd) {
      startSecuringRun(command, x0, true, flagged);
      started = true;
    }
  }
  // Counted even when the command is held back, because the run returns it later as its closing
  // command; without this the element would create it again.
  ++myCommandCount;
  if (started) return recurse(aSilent, aUpdatingFadeAndBreak, kRecursiveActive);

  if (command.isNull()) {
    traceLine(TCSI::eTraceError, kNullAtEnd);
    return replaced();
  }
  // Once a sew command goes out the start of the pattern has passed, and a count still pending
  // would put start stitches in a later place.
  if (mySMSC.myPendingAtStart > 0 && command->getType() == eSew) mySMSC.myPendingAtStart = 0;
  // Start-skips and origins keep their type. The iterator's foldSkipRun later turns a stop-skip
  // move into a move with an X distance of 0. A command held back by a run has already left above
  // and is not converted.
  if (myIsSkipAction) {
    if (command->getType() == eSew) command->setType(eMove);
    else if (command->getType() == eStopSkip) command->setType(eStopSkipMove);
  }
  return command;
}

// Whether the pattern is finalized decides only for a stop-skip, a start-skip
// and, outside silent and fading calls, the last action of a segment: any
// other command neither closes nor starts the concatenation, so the value is
// not read for it.
void CCommandCreator::concatenate(const RcCommandPtr& command, double x0, bool aSilent,
                                  bool flagged) {
  if (command.isNull()) {
    traceLine(TCSI::eTraceError, kNullOnConcatenation);
    TCSI::assertionFailed(kAssertSource, __LINE__);
  }
  const std::int32_t type = command->getType();
  // The last action is asked for only when neither flag nor type has decided, as finding it walks
  // down from the combination.
  if (type != eStopSkip && type != eStartSkip && (flagged || !isLastActionOfSegment())) return;
  const bool finalize = isFinalizeSet(aSilent);
  bool atEnd = false;
  if (!flagged && !finalize) atEnd = isLastActionOfSegment();
  // A finalized pattern closes at its stop-skip, an open one at the last action of a segment. Both
  // must also be in the last segment sewn, and in single mode a break must be due there, so a
  // pattern that simply goes on gets no concatenation stitch.
  const bool closes = finalize ? type == eStopSkip : atEnd;
  if (closes && isLastSegmentInSewingOrder() &&
      (myIsCombinationMode || (myMode != 1 && breakCodeAtPosition() != 0))) {
    CConcatenationStitchState& stitch = myConcatenationStitch;
    stitch.myIsDue = true;
    // Leads back to the start of the pattern: with the start at X 1.5 and the needle at 4.0 the
    // distance is -2.5.
    double distance = stitch.myAbsoluteX - x0;
    stitch.myFFX = command->getMyFFX();
    stitch.myFFY = command->getMyFFY();
    if (!finalize) {
      // An open pattern does not return to its start. The stitch stays where it is, and the
      // concatenation X moves to x0, from which closingStopSkip then takes its distance.
      distance = 0.0;
      setConcatenationAbsoluteX(x0);
      if (myProcessor != nullptr) myProcessor->takeMarkIterator1();
    }
    command->setMyIsConcatenationStitch(true);
    command->setMyXDistanceToNextAbsX(distance);
    command->setMyAbsoluteX(stitch.myAbsoluteX);
    command->setMyFFX(stitch.myFFX);
    command->setMyFFY(stitch.myFFY);
    // The stop-skip is sewn as a stitch now; closingStopSkip supplies a new stop-skip on the next
    // call.
    command->setType(eSew);
    if (isConnectingStitchPattern(-1)) command->setMyIsConnectingStitch(true);
    const float angle = orientationAngle();
    command->setMyAngle(angle);
    // Kept for the closing stop-skip, which has to be turned by the same angle as the stitch.
    stitch.myAngle = angle;
    stitch.myStartCommand = command;
    traceConcatenation(command, !finalize);
    return;
  }
  // The first start-skip of a finalized pattern fixes the X to which the concatenation stitch will
  // return. myHasStart stops later start-skips from moving it. The angle is brought down to at
  // most 360: 300 + 90 gives 30, while exactly 360 stays.
  if (!myConcatenationStitch.myHasStart && isLevel(myElement, kAction) &&
      isFirstSegmentInSewingOrder() && finalize && command->getType() == eStartSkip) {
    double angle = command->getMyAngle() + orientationAngleOf(PARI::SEW_PATTERN_ORIENTATION_ANGLE) +
                   orientationAngleOf(PARI::SEW_COMBINATION_ORIENTATION_ANGLE);
    while (angle > 360.0) angle -= 360.0;
    command->setMyAngle(angle);
    startConcatenationAt(command);
    myConcatenationStitch.myHasStart = true;
    if (!flagged && myProcessor != nullptr) myProcessor->takeMarkIterator1();
  }
}

void CCommandCreator::traceConcatenation(const RcCommandPtr& command, bool atEnd) const {
  TCSI::CTraceSource& source = traceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  traceLine(TCSI::eTraceInfo,
            "    CONCATENATION STITCH   ---> hier muss der CS berechnet und ausgelöst werden.");
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("CS_AtEnd = ")
      .writeBool(atEnd)
      .writeCString("  CS type = ")
      .writeCString(command->getTypeAsString())
      .writeCString("  XDistanceToNextAbsX = ")
      .writeDouble(command->getMyXDistanceToNextAbsX())
      .writeCString("  AbsX = ")
      .writeDouble(command->getMyAbsoluteX())
      .writeCString("  FFX = ")
      .writeDouble(command->getMyFFX())
      .writeCString("  FFY = ")
      .writeDouble(command->getMyFFY())
      .writeCString("  MyAngle = ")
      .writeDouble(command->getMyAngle());
}

double CCommandCreator::orientationAngleOf(std::int32_t id) const {
  if (myProcessor == nullptr) return 0.0;
  return segmentvalues::temporaryOf(myProcessor->getControlInput(id, false)).value_or(0.0);
}

// The sum is not reduced to one turn, unlike the angle of the start command in concatenate; the
// iterator's applyOrientationAngle does that for the command's angle.
float CCommandCreator::orientationAngle() const {
  return static_cast<float>(orientationAngleOf(PARI::SEW_PATTERN_ORIENTATION_ANGLE)) +
         static_cast<float>(orientationAngleOf(PARI::SEW_COMBINATION_ORIENTATION_ANGLE));
}

// Only sets the run up and returns no command: the caller has to ask getNext again. The closing
// command is held until the list is through, and X is the place all stitches of the run start
// from.
void CCommandCreator::startSecuringRun(const RcCommandPtr& closing, double x, bool breakAtEnd,
                                       bool flagged) {
  mySMSC.myBreakAtEnd = breakAtEnd;
  mySMSC.myActive = true;
  // Silent and updating calls run ahead of the sewing, so they must not move the processor's mark.
  if (!flagged && myProcessor != nullptr) myProcessor->takeMarkIterator2();
  mySMSC.myClosingCommand = closing;
  restartSecuringList();
  mySMSC.myAbsoluteX = x;
}

RcCommandPtr CCommandCreator::replaced() const {
  const RcCommandPtr emergency = makeEmergency();
  traceLine(TCSI::eTraceWarning, kEmergencyUsed);
  if (emergency.isNull()) {
    traceLine(TCSI::eTraceError, kEmergencyMissing);
    TCSI::assertionFailed(kAssertSource, __LINE__);
  }
  return emergency;
}

// The nested call moves on because the caller has set myActive before. With an empty securing list
// a pass ends at once, so the depth grows by one for each pass still pending and ends at the
// closing command.
RcCommandPtr CCommandCreator::recurse(bool aSilent, bool aUpdatingFadeAndBreak, const char* where) {
  const RcCommandPtr command = getNext(aSilent, aUpdatingFadeAndBreak);
  if (!command.isNull()) return command;
  traceLine(TCSI::eTraceError, where);
  return replaced();
}

// ---- securing data ----

RcCommandPtr CCommandCreator::getNextSecuringCommand() {
  if (mySMSC.isAtEnd()) {
    traceLine(TCSI::eTraceError, kSecuringPastEnd);
    return RcCommandPtr();
  }
  // Does not advance: nextSecuringCommand moves the iterator itself, also past a null entry, which
  // would otherwise come up again on every call.
  return *mySMSC.iter;
}

void CCommandCreator::restartSecuringList() {
  // Takes the list installed now, together with its iterator. A list replaced during a run stays
  // alive through myData, so that pass finishes with the old commands and the next restart picks
  // up the new ones.
  mySMSC.myData = securingData();
  mySMSC.iter = mySMSC.myData->begin();
}

std::int32_t CCommandCreator::securingBreakCode(const CSecuringState::TSecuringDataPtr& data) {
  // The first command carries the break code for the whole list. With no command to ask, the
  // answer is 1, so an end run over an empty list still breaks.
  if (data == nullptr || data->first().isNull()) return 1;
  return data->first()->getMyBreakAtEnd();
}

// Replaces the list for all creators, but cancels the pending counts and the active run of this
// one only; the others change over at their next restart.
void CCommandCreator::setSecuringData(const CCommandList& commands) {
  securingData() = std::make_shared<const CCommandList>(commands);
  mySMSC.clear();
  restartSecuringList();
}

void CCommandCreator::getSecuringData(CCommandList& commands) const {
  commands = *securingData();
}

void CCommandCreator::useDefaultSecuringData() {
  double min = 0.0;
  double max = 0.0;
  machineRangeX(min, max);
  CCommandList commands;
  for (const double feed : kDefaultSecuringFeeds) {
    // The positions run through 0.125, -0.125, 0.125, -0.125 and end at 0. X stays 0 here, as
    // nextSecuringCommand fills in the X of the run.
    commands.append(CCommand::create(eSew, 0.0, 0.0, feed, min, max, 0.0));
  }
  setSecuringData(commands);
}

// ---- concatenation ----

bool CCommandCreator::getConcatenationAbsoluteX(double& x) const {
  x = myConcatenationStitch.myAbsoluteX;
  return true;
}

bool CCommandCreator::getConcatenationAngle(float& angle) const {
  angle = static_cast<float>(myConcatenationStitch.myAngle);
  return true;
}

// Keeps the creator's X and the one held by the pattern in step. If there is no pattern, or it is
// not a CPattern, only the creator's value is set.
void CCommandCreator::setConcatenationAbsoluteX(double x) {
  myConcatenationStitch.myAbsoluteX = x;
  if (auto* pattern = dynamic_cast<CPattern*>(myPattern)) pattern->setConcatenationStitchX(x);
}

void CCommandCreator::startConcatenationAt(const RcCommandPtr& command) {
  if (command.isNull()) return;
  setConcatenationAbsoluteX(command->getMyAbsoluteX());
  myConcatenationStitch.myStartCommand = command;
}

// ---- position queries ----

std::int32_t CCommandCreator::patternTypeOf(const AElement* pattern) {
  // A type that cannot be read counts as none (-1: below every special type).
  const std::optional<double> type = ownValue(pattern, PARI::SEW_PATTERN_TYPE);
  return type ? static_cast<std::int32_t>(*type) : kNoPatternType;
}

std::int32_t CCommandCreator::pendingAtStart() const {
  if (myPattern == nullptr || myPattern->getParent() == nullptr) return 0;
  const AElement* combination = myPattern->getParent();
  const std::int32_t index = combination->getChildIndex(myPattern);
  // The first pattern has no predecessor, and an index below 0 means it was not found in its
  // parent.
  if (index <= 0) return 0;
  if (patternTypeOf(myPattern) == Csew_pattern_type::CONNECTING_STITCH) return 0;
  const std::int32_t previous = patternTypeOf(combination->getChild(index - 1).get());
  if (previous == Csew_pattern_type::SECURING) return 1;
  // One pattern of another readable type may lie between: for securing, other, this one (index 2)
  // the result is still 1. If the type of the neighbour cannot be read, the search stops there.
  if (previous == kNoPatternType || index < 2) return 0;
  return patternTypeOf(combination->getChild(index - 2).get()) == Csew_pattern_type::SECURING ? 1
                                                                                              : 0;
}

std::int32_t CCommandCreator::pendingAtEnd() const {
  if (myPattern == nullptr || myPattern->getParent() == nullptr) return 0;
  const AElement* combination = myPattern->getParent();
  bool passed = false;
  // The first pattern after this one decides, with empty places passed over. Two securing patterns
  // in a row still give 1, and a securing pattern behind one of another type gives 0.
  for (std::int32_t i = combination->getChildIndex(myPattern) + 1;
       i < combination->getChildCount(); ++i) {
    const TElementPtr next = combination->getChild(i);
    if (next.isNull()) continue;
    if (patternTypeOf(next.get()) != Csew_pattern_type::SECURING) break;
    passed = true;
  }
  return passed ? 1 : 0;
}

// A negative index asks for the state output without naming a pattern. A type that cannot be read
// is not a connecting stitch.
bool CCommandCreator::isConnectingStitchPattern(std::int32_t index) const {
  if (myProcessor == nullptr) return false;
  const PARI::TParameterPtr type =
      index < 0 ? myProcessor->getStateOutput(PARI::SEW_PATTERN_TYPE)
                : myProcessor->getStateOutput(PARI::SEW_PATTERN_TYPE, index, -1, -1);
  const std::optional<double> value = segmentvalues::temporaryOf(type);
  return value && static_cast<std::int32_t>(*value) == Csew_pattern_type::CONNECTING_STITCH;
}

bool CCommandCreator::isFirstSegmentInSewingOrder() const {
  if (myPattern == nullptr || mySegment == nullptr) return false;
  // With a sibling index operand the segment counts as first here and as last in
  // isLastSegmentInSewingOrder, whatever its own index.
  if (operandValue(myPattern, PARI::SEW_PATTERN_SIBLING_INDEX)) return true;
  // A vertically mirrored pattern is sewn from its last child: of 4 segments, index 3 comes first
  // and index 0 last.
  if (myPattern->isMirroredVertically(true)) return mySegmentCount == mySegmentIndex + 1;
  return mySegmentIndex == 0;
}

bool CCommandCreator::isLastSegmentInSewingOrder() const {
  if (myPattern == nullptr || mySegment == nullptr) return false;
  // A segment that will be sewn again is not the last yet, even at the last index; without this
  // the pattern would close before its repeats are done.
  if (mySegment->isRepeatPending()) return false;
  if (operandValue(myPattern, PARI::SEW_PATTERN_SIBLING_INDEX)) return true;
  if (myPattern->isMirroredVertically(true)) return mySegmentIndex == 0;
  return mySegmentCount == mySegmentIndex + 1;
}

std::int32_t CCommandCreator::breakCodeAtPosition() const {
  if (myElementPosition == nullptr) return 0;
  const std::int32_t code = myElementPosition->isBreakEP(0, false);
  // A break of the position itself goes first. Otherwise, in single mode, securing stitches at the
  // very end bring their own break, so concatenate sees a break there and closes the pattern.
  if (code != 0) return code;
  if (!myIsCombinationMode && myElementPosition->isLastSegment(false) &&
      myElementPosition->isLastAction(false, false) && isInsertSecuringSet()) {
    return securingBreakCode(securingData());
  }
  return 0;
}

bool CCommandCreator::isActionAt(std::int32_t index) const {
  if (!isLevel(myElement, kAction) || myElement->getParent() == nullptr) return false;
  // A segment may hold thousands of actions: only those up to the index are
  // looked at, and the answer is the first place the element is found at.
  const AElement* segment = myElement->getParent();
  if (segment->getChildElement(index) != myElement) return false;
  for (std::int32_t before = 0; before < index; ++before) {
    // An element also held at a lower index belongs to that place: found at 0 and 1, it gives
    // false for 1.
    if (segment->getChildElement(before) == myElement) return false;
  }
  return true;
}

// Found from the processor's combination at the position's numbers, so that
// it answers for the position and not for whatever element is current.
bool CCommandCreator::isLastActionOfSegment() const {
  if (myProcessor == nullptr || myElementPosition == nullptr) return false;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  myElementPosition->getPosition(pattern, segment, action);
  const TElementPtr combination = myProcessor->getCombination();
  if (combination.isNull() || pattern < 0 || segment < 0) return false;
  const TElementPtr patternElement = combination->getChild(pattern);
  if (patternElement.isNull()) return false;
  const TElementPtr segmentElement = patternElement->getChild(segment);
  if (segmentElement.isNull()) return false;
  const std::int32_t count = segmentElement->getChildCount();
  // With no action entered the action number may be -1, and an empty segment would then match 0 ==
  // -1 + 1; hence the test for a count above 0. In a segment of 5 actions, action 4 is the last.
  return count > 0 && count == action + 1;
}

bool CCommandCreator::isInsertSecuringSet() const {
  return isTrue(ownValue(myPattern, PARI::SEW_INSERT_SECURING_STITCHES));
}

}  // namespace REZ
