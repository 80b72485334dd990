/*
 * The facade through which sewing is driven passes calls on to three parts: the command supplier,
 * which yields the stitch commands; the processor, which holds parameters and the walk through
 * pattern, segment and action; and the stitch manager, which loads, changes and saves
 * combinations. Its own logic is small but ties them together: it notes where the last handed-out
 * stitch came from, so that a rewind to that spot can reuse the stitch instead of moving the
 * processor. The supplier and stitch manager it creates itself receive the same callback holder. A
 * manager class at the end creates holder and facade in that order and destroys them in reverse.
 */
#include "stitchprogram/supply/rez/universal_sewing_processor.h"

#include <cmath>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/supply/rez/rez_command_supplier.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez2003_stitch_manager.h"
#include "stitchprogram/supply/rez/rez_processor.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// The types of the cycle test commands; no other part uses them.
constexpr std::int32_t kCycleTestA = 20;
constexpr std::int32_t kCycleTestB = 21;

// The indexes of a scope, or none when the scope means the current element.
const USPI::CElementScope* addressed(const USPI::CElementScope* scope) {
  // A missing scope and a scope marked as the current element are treated alike. The setters below
  // need just one test on the result: none means the call without indexes, anything else supplies
  // the three indexes.
  return scope != nullptr && !scope->isCurrentElement() ? scope : nullptr;
}

// All three indexes must be negative. One that is zero or more already makes the request an
// addressed one: (-1, -1, -1) is the current element, while (2, -1, -1) goes to the element call
// with its negative indexes passed on unchanged.
bool isCurrentElement(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  return pattern < 0 && segment < 0 && action < 0;
}

// The second to fourth test cycles: one step of 20 -> 21 -> 20.
void stepTestCycle(USPI::IRezDualLayeredCommand& command) {
  // A command of any other type enters the cycle as type 20 with X 3, distance 6 and feed 2. The
  // next step makes it 21 and writes the feed again, the one after makes it 20 and writes X and
  // distance again. The values are constants, so unlike in cycleTestCommand no sign alternates.
  switch (command.getMyCommandType()) {
    case kCycleTestA:
      command.setMyFabricFeedY(2.0);
      command.setMyCommandType(kCycleTestB);
      break;
    case kCycleTestB:
      command.setMyAbsoluteX(3.0);
      command.setMyXDistanceToNextAbsX(6.0);
      command.setMyCommandType(kCycleTestA);
      break;
    default:
      command.setMyAbsoluteX(3.0);
      command.setMyXDistanceToNextAbsX(6.0);
      command.setMyFabricFeedY(2.0);
      command.setMyCommandType(kCycleTestA);
      break;
  }
}

}  // namespace

// Delegating first sets the members and runs the holder assertion before any shared component is
// fetched with that holder.
CUniversalSewingProcessor::CUniversalSewingProcessor(CUniversalSewingProcessorCB* holder)
    : CUniversalSewingProcessor(holder, nullptr, nullptr, nullptr) {
  // The delegated constructor has just set this to false. It has to become true here, or the
  // destructor would leave the instances fetched below in place.
  ownsComponents_ = true;
  itsIRezProcessor = CRez2003Processor::getInstance();
  // The stitch manager has to be fetched before the supplier, because the supplier's getInstance
  // takes it as an argument.
  itsIRezStitchManager = CRez2003StitchManager::getInstance(holder);
  itsIRezCommandSupplier = CRez2003CommandSupplier::getInstance(holder, itsIRezStitchManager);
}

// Takes components that belong to the caller: ownsComponents_ stays false and the destructor does
// not touch them. The holder is required. The stitch manager may be null, and its calls then
// answer with false, 0 or nothing done. The next-stitch request and the rewind check test for a
// missing supplier, but the plain forwards to the supplier and the processor need theirs to be
// set.
CUniversalSewingProcessor::CUniversalSewingProcessor(CUniversalSewingProcessorCB* holder,
                                                     IRezCommandSupplier* supplier,
                                                     IRezProcessor* adapter,
                                                     IRezStitchManager* stitchManager)
    : itsCUniversalSewingProcessorCB(holder),
      itsIRezCommandSupplier(supplier),
      itsIRezProcessor(adapter),
      itsIRezStitchManager(stitchManager),
      ownsComponents_(false) {
  TCSI::assertThat(holder != nullptr, kAssertSource);
}

CUniversalSewingProcessor::~CUniversalSewingProcessor() {
  // Components handed in from outside outlive the facade, so everything below applies only to the
  // instances fetched by the one-argument constructor.
  if (!ownsComponents_) return;
  if (itsIRezProcessor != nullptr) itsIRezProcessor->deleteInstance();
  // The stitch manager and the supplier are removed through static calls that act on the shared
  // instances, not on the members here. A second facade built with the one-argument constructor
  // would have been working with those same instances.
  CRez2003StitchManager::destroyInstance();
  CRez2003CommandSupplier::destroyInstance();
}

// ---- the next stitch ----

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::createRezDualLayeredCommand(
    std::int32_t type, double absoluteX, double xDistanceToNextAbsX, double fabricFeedY,
    double fabricFeedX) {
  return CRezDualLayeredCommand::create(type, absoluteX, xDistanceToNextAbsX, fabricFeedY,
                                        fabricFeedX);
}

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::getNextRezDualLayeredCommand(
    const USPI::TDualLayeredCommandPtr& executing) {
  // Having no supplier is the one case answered with an empty pointer. A supplier that has no
  // stitch leads to a real command with zero movement further down, so a caller can tell the two
  // apart.
  if (itsIRezCommandSupplier == nullptr) {
    traceLine(TCSI::eTraceWarning, TCSI::eKindMaster,
              "CUniversalSewingProcessor::getNextRezDualLayeredCommand()   "
              "itsIRezCommandSupplier = 0");
    return USPI::TDualLayeredCommandPtr();
  }
  USPI::TDualLayeredCommandPtr next = itsIRezCommandSupplier->getNextRezDualLayeredCommand(executing);
  if (next.isNull()) {
    // The zero command does not come from the supplier, so there is no stitch that a later rewind
    // could have handed out again. Leaving the old position here would let that rewind match a
    // stitch that is gone.
    waitingAt_ = SPosition{};
    return createRezDualLayeredCommand(USPI::eDualLayeredSew, 0.0, 0.0, 0.0, 0.0);
  }
  // The position is cleared before it is asked for, because the result of the query is ignored: if
  // the processor fills in nothing, the place of the previous stitch must not remain. It is read
  // only after the supplier has delivered, since getting the next command can move the command
  // iterator.
  waitingAt_ = SPosition{};
  if (itsIRezProcessor != nullptr) {
    (void)itsIRezProcessor->getCommandIteratorPosition(waitingAt_.pattern, waitingAt_.segment,
                                                       waitingAt_.action);
  }
  return next;
}

// ---- test commands ----

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::cycleTestCommand(
    const USPI::TDualLayeredCommandPtr& command) {
  // The command is changed in place and the returned pointer is empty in every case, so a caller
  // must go on with the command it passed in.
  if (command.isNull()) return USPI::TDualLayeredCommandPtr();
  // Starting from another type, the command becomes X 3, distance 6, feed 2, type 21. The
  // following calls give X -3 and distance -6 as type 20, then feed -2 as type 21, then X 3 and
  // distance 6 as type 20, then feed 2 as type 21. The swing and the feed thus change sign in
  // turn, and the pattern repeats after four steps.
  switch (command->getMyCommandType()) {
    case kCycleTestA:
      command->setMyFabricFeedY(-command->getMyFabricFeedY());
      command->setMyCommandType(kCycleTestB);
      break;
    case kCycleTestB: {
      const double negated = -command->getMyAbsoluteX();
      command->setMyAbsoluteX(negated);
      // The distance stays twice the new X, as with the starting values 3 and 6: X 3 becomes -3
      // and the distance becomes -6. It has to be computed from the negated value, not from the
      // old one.
      command->setMyXDistanceToNextAbsX(2.0 * negated);
      command->setMyCommandType(kCycleTestA);
      break;
    }
    default:
      command->setMyAbsoluteX(3.0);
      command->setMyXDistanceToNextAbsX(6.0);
      command->setMyFabricFeedY(2.0);
      // The start goes straight to type 21, so the next call changes X first. stepTestCycle starts
      // with type 20 instead, and the two cycles are therefore one step apart.
      command->setMyCommandType(kCycleTestB);
      break;
  }
  return USPI::TDualLayeredCommandPtr();
}

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::cycleTestCommand2(
    const USPI::TDualLayeredCommandPtr& command) {
  // As in the first test cycle, the outcome is in the passed command and the returned pointer is
  // empty. An empty command is left alone. The third and fourth cycles call this one and behave
  // identically.
  if (!command.isNull()) stepTestCycle(*command);
  return USPI::TDualLayeredCommandPtr();
}

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::cycleTestCommand3(
    const USPI::TDualLayeredCommandPtr& command) {
  return cycleTestCommand2(command);
}

USPI::TDualLayeredCommandPtr CUniversalSewingProcessor::cycleTestCommand4(
    const USPI::TDualLayeredCommandPtr& command) {
  return cycleTestCommand2(command);
}

// ---- scoped parameters ----

PARI::TParameterConstPtr CUniversalSewingProcessor::getParameter(std::int32_t id,
                                                                 std::int32_t pattern,
                                                                 std::int32_t segment,
                                                                 std::int32_t action, bool saved) {
  // The current element has its own call in the processor, without indexes. The saved flag is
  // passed on in both cases, so it does not affect which element is chosen.
  if (isCurrentElement(pattern, segment, action)) return itsIRezProcessor->getParameter(id, saved);
  return itsIRezProcessor->getElementParameter(id, pattern, segment, action, saved);
}

PARI::TParameterPtr CUniversalSewingProcessor::getStateOutputParameter(std::int32_t id,
                                                                       std::int32_t pattern,
                                                                       std::int32_t segment,
                                                                       std::int32_t action) {
  // The choice follows the same rule as in getParameter, but state outputs have no saved variant
  // and are returned as a non-const pointer.
  if (isCurrentElement(pattern, segment, action)) return itsIRezProcessor->getStateOutputParameter(id);
  return itsIRezProcessor->getElementStateOutputParameter(id, pattern, segment, action);
}

bool CUniversalSewingProcessor::setParameter(const PARI::TParameterPtr& parameter,
                                             const USPI::CElementScope* scope,
                                             bool notifyObservers, bool notifyLink, bool force) {
  // The pointer is set only for a scope that really addresses an element, so its indexes are read
  // only inside this branch. Everything else falls through to the current element below.
  if (const USPI::CElementScope* at = addressed(scope)) {
    return itsIRezProcessor->setElementControlLinkRange(parameter, at->itsPatternIndex,
                                                        at->itsSegmentIndex, at->itsActionIndex,
                                                        notifyObservers, notifyLink, force);
  }
  return itsIRezProcessor->setControlLinkRange(parameter, notifyObservers, notifyLink, force);
}

bool CUniversalSewingProcessor::setControlLinkValue(const PARI::TParameterPtr& parameter,
                                                    const USPI::CElementScope* scope,
                                                    bool notifyObservers, bool notifyLink,
                                                    bool force, std::int32_t layer) {
  // Works like setParameter, but sets the value instead of the range, and the layer decides which
  // of the parameter's values is written. clearTemporaryBreaks makes the same kind of call with
  // the TEMP layer directly on the processor.
  if (const USPI::CElementScope* at = addressed(scope)) {
    return itsIRezProcessor->setElementControlLinkValue(parameter, at->itsPatternIndex,
                                                        at->itsSegmentIndex, at->itsActionIndex,
                                                        notifyObservers, notifyLink, force, layer);
  }
  return itsIRezProcessor->setControlLinkValue(parameter, notifyObservers, notifyLink, force,
                                               layer);
}

bool CUniversalSewingProcessor::getPatternGroupBounds(std::int32_t& previous, std::int32_t& next,
                                                      std::int32_t& last) {
  // All three run, whatever the first ones answer.
  const bool foundPrevious = itsIRezProcessor->findPreviousPatternOfType35(previous);
  // The answers are stored one by one because a chain of && would stop at the first false and
  // leave the later outputs unasked. With no previous pattern, next and last are still looked up
  // although the result is false, and the caller cannot tell from false which of the three was not
  // found.
  const bool foundNext = itsIRezProcessor->findNextPatternOfType35(next);
  const bool foundLast = itsIRezProcessor->getLastPatternIndex(last);
  return foundPrevious && foundNext && foundLast;
}

// ---- the user callback ----

void CUniversalSewingProcessor::setItsIUniversalSewingProcessorUserCB(
    USPI::IUniversalSewingProcessorUserCB* callback) {
  // The callback is kept in the holder and not in the facade, so the parts that were given the
  // same holder can find it there. Replacing it here therefore reaches them as well.
  itsCUniversalSewingProcessorCB->setItsIUniversalSewingProcessorUserCB(callback);
}

void CUniversalSewingProcessor::clearItsIUniversalSewingProcessorUserCB(
    USPI::IUniversalSewingProcessorUserCB*) {
  // The passed pointer is ignored: whichever callback is registered at that moment is cleared,
  // even if the caller names a different one.
  itsCUniversalSewingProcessorCB->clearItsIUniversalSewingProcessorUserCB();
}

// ---- the command supplier ----

bool CUniversalSewingProcessor::restartCombinationIfBackStepping() {
  return itsIRezCommandSupplier->restartCombinationIfBackStepping();
}
bool CUniversalSewingProcessor::stopTieUpStitches(double& first, double& second) {
  return itsIRezCommandSupplier->stopTieUpStitches(first, second);
}
void CUniversalSewingProcessor::prepareIfHistoryEmpty() {
  itsIRezCommandSupplier->prepareIfHistoryEmpty();
}
bool CUniversalSewingProcessor::getUpdatedRezDualLayeredCommands(
    USPI::TDualLayeredCommandPtr& previous, USPI::TDualLayeredCommandPtr& last, bool shifted,
    const USPI::TDualLayeredCommandPtr& executing, std::int32_t parameterId, bool flag) {
  return itsIRezCommandSupplier->getUpdatedRezDualLayeredCommands(previous, last, shifted,
                                                                  executing, parameterId, flag);
}
void CUniversalSewingProcessor::applyBackSteppingParameter(std::int32_t parameterId) {
  itsIRezCommandSupplier->applyBackSteppingParameter(parameterId);
}
void CUniversalSewingProcessor::applyTieUpStitchParameter(const PARI::TParameterConstPtr& p) {
  itsIRezCommandSupplier->applyTieUpStitchParameter(p);
}
void CUniversalSewingProcessor::clearHistory() { itsIRezCommandSupplier->clearHistory(); }
bool CUniversalSewingProcessor::hasMoveCommands() {
  return itsIRezCommandSupplier->hasMoveCommands();
}
void CUniversalSewingProcessor::restartRegularSewing(std::int32_t patternIndex, bool rebuild) {
  itsIRezCommandSupplier->restartRegularSewing(patternIndex, rebuild);
}
bool CUniversalSewingProcessor::prepareCommandListAtCurrentPosition() {
  return itsIRezCommandSupplier->prepareCommandListAtCurrentPosition();
}
void CUniversalSewingProcessor::insertSecuringStitchesOnDemand(
    const USPI::TDualLayeredCommandPtr& executing, const USPI::TDualLayeredCommandPtr& resumeFrom,
    const PARI::TParameterConstPtr& mode) {
  itsIRezCommandSupplier->insertSecuringStitchesOnDemand(executing, resumeFrom, mode);
}
void CUniversalSewingProcessor::notifySupplier(std::int32_t first, std::int32_t second,
                                               std::int32_t third) {
  itsIRezCommandSupplier->notifySupplier(first, second, third);
}
void CUniversalSewingProcessor::insertSecuringStitchesBeforeThreadCutter(
    const USPI::TDualLayeredCommandPtr& executing) {
  itsIRezCommandSupplier->insertSecuringStitchesBeforeThreadCutter(executing);
}
void CUniversalSewingProcessor::startTieUpStitches(const USPI::TDualLayeredCommandPtr& resumeFrom) {
  itsIRezCommandSupplier->startTieUpStitches(resumeFrom);
}
void CUniversalSewingProcessor::setMaxHistoryStitches(std::int32_t count) {
  itsIRezCommandSupplier->setMaxHistoryStitches(count);
}
bool CUniversalSewingProcessor::setAnchorCommand(const USPI::TDualLayeredCommandPtr& command) {
  return itsIRezCommandSupplier->setAnchorCommand(command);
}
// Keeps the size of the last stitch that had a feed. A length of -2.5 is kept as 2.5, and a
// following 0 leaves 2.5 in place for getStitchLength.
void CUniversalSewingProcessor::addSegmentLength(float length) {
  // A stitch without a feed (the needle moving sideways only) has no length
  // the stitch length's users could step by.
  if (length != 0.0F) stitchLength_ = std::fabs(static_cast<double>(length));
  // The supplier receives the length exactly as it came, with its sign and also when it is zero.
  // Only the copy kept here is made positive and skips zeros.
  itsIRezCommandSupplier->addSegmentLength(length);
}
bool CUniversalSewingProcessor::restoreSavedGenerator() {
  return itsIRezCommandSupplier->restoreSavedGenerator();
}
void CUniversalSewingProcessor::selectRegularGenerator(bool keepSaved) {
  itsIRezCommandSupplier->selectRegularGenerator(keepSaved);
}
void CUniversalSewingProcessor::selectAddOnGenerator() {
  itsIRezCommandSupplier->selectAddOnGenerator();
}
void CUniversalSewingProcessor::selectTieUpGenerator(const USPI::TDualLayeredCommandPtr& resume) {
  itsIRezCommandSupplier->selectTieUpGenerator(resume);
}
void CUniversalSewingProcessor::getStitchLength(double& length) {
  // While no length above zero has been kept, the caller's variable is not written. It should
  // therefore hold a usable default before the call.
  if (stitchLength_ > 0.0) length = stitchLength_;
}
// Does the same as reselectCombination, including doing nothing when there is no stitch manager.
void CUniversalSewingProcessor::updateStitchManager() { reselectCombination(); }

bool CUniversalSewingProcessor::isAtSegmentEnd() {
  // The result of the position query is ignored, so these starting values matter: if nothing is
  // filled in, action stays -1 and cannot equal the last index of a segment that has actions.
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  (void)getCurrentPosition(pattern, segment, action);
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  // Without child counts there is no last action to compare with, and the answer is false even if
  // a position was found.
  if (!getCurrentChildCounts(patterns, segments, actions)) return false;
  // Action indexes start at zero: with 5 actions only index 4 is the end. A segment without
  // actions has no last index, so there both 0 and a negative action count as the end.
  return actions <= 0 ? action <= 0 : action == actions - 1;
}
void CUniversalSewingProcessor::clearPendingFeed() { itsIRezCommandSupplier->clearPendingFeed(); }
bool CUniversalSewingProcessor::isNeedleBarClutchInvolved() {
  return itsIRezCommandSupplier->isNeedleBarClutchInvolved();
}
bool CUniversalSewingProcessor::isFabricFeedXRangeUnrestricted() {
  return itsIRezCommandSupplier->isFabricFeedXRangeUnrestricted();
}
void CUniversalSewingProcessor::insertTieUpStitches(const USPI::TDualLayeredCommandPtr& executing,
                                                    const USPI::TDualLayeredCommandPtr& resumeFrom,
                                                    std::int32_t count) {
  itsIRezCommandSupplier->insertTieUpStitches(executing, resumeFrom, count);
}
void CUniversalSewingProcessor::handOverLastCommand(const USPI::TDualLayeredCommandPtr& last,
                                                    const USPI::TDualLayeredCommandPtr& current,
                                                    std::int32_t count) {
  itsIRezCommandSupplier->handOverLastCommand(last, current, count);
}
void CUniversalSewingProcessor::prepareTieUpStitches(const USPI::TDualLayeredCommandPtr& last) {
  itsIRezCommandSupplier->prepareTieUpStitches(last);
}
void CUniversalSewingProcessor::releaseDedicatedTieUpStitches(std::int32_t count,
                                                              const USPI::TDualLayeredCommandPtr& last) {
  itsIRezCommandSupplier->releaseDedicatedTieUpStitches(count, last);
}
bool CUniversalSewingProcessor::getSupplierState() { return itsIRezCommandSupplier->getSupplierState(); }
void CUniversalSewingProcessor::setSupplierMark(bool mark) { itsIRezCommandSupplier->setSupplierMark(mark); }

// ---- the processor adapter ----

void CUniversalSewingProcessor::getPositionText(std::string& text, std::int32_t pattern,
                                                std::int32_t segment, std::int32_t action) {
  itsIRezProcessor->getPositionText(text, pattern, segment, action);
}
void CUniversalSewingProcessor::getCombinationValue(std::int32_t& first, std::int32_t& second,
                                                    bool flag) {
  itsIRezProcessor->getCombinationValue(first, second, flag);
}
bool CUniversalSewingProcessor::getCombinationTitle(std::string& title) {
  return itsIRezProcessor->getCombinationTitle(title);
}
void CUniversalSewingProcessor::getCurrentPatternTitle(std::string& title) {
  itsIRezProcessor->getCurrentPatternTitle(title);
}
std::int32_t CUniversalSewingProcessor::getCurrentPosition(std::int32_t& pattern,
                                                           std::int32_t& segment,
                                                           std::int32_t& action) {
  return itsIRezProcessor->getCurrentPosition(pattern, segment, action);
}
void CUniversalSewingProcessor::applyIteratorValue(std::int32_t value) {
  itsIRezProcessor->applyIteratorValue(value);
}
void CUniversalSewingProcessor::getCurrentSegmentTitle(std::string& title) {
  itsIRezProcessor->getCurrentSegmentTitle(title);
}
PARI::TParameterConstPtr CUniversalSewingProcessor::getControlInputParameter(std::int32_t id) {
  return itsIRezProcessor->getControlInputParameter(id);
}
bool CUniversalSewingProcessor::getMaxDifferenceCoords(float& a1, float& a2, float& a3, float& a4,
                                                       float& a5, float& a6, float& a7, float& a8,
                                                       float& a9, float& a10, float& a11,
                                                       float& a12) {
  return itsIRezProcessor->getMaxDifferenceCoords(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11,
                                                  a12);
}
bool CUniversalSewingProcessor::getCurrentChildCounts(std::int32_t& patterns,
                                                      std::int32_t& segments,
                                                      std::int32_t& actions) {
  // False means that the counts cannot be used, which is how isAtSegmentEnd reads it.
  return itsIRezProcessor->getCurrentChildCounts(patterns, segments, actions);
}
bool CUniversalSewingProcessor::getCommonPresserFootRecommendation(std::string& recommendation) {
  return itsIRezProcessor->getCommonPresserFootRecommendation(recommendation);
}
PARI::TParameterPtr CUniversalSewingProcessor::getParameterAtPosition(std::int32_t pattern,
                                                                      std::int32_t segment,
                                                                      std::int32_t action,
                                                                      std::int32_t id) {
  return itsIRezProcessor->getParameterAtPosition(pattern, segment, action, id);
}
bool CUniversalSewingProcessor::getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                                        MSBI::CSewCombinationStitches& stitches,
                                                        const PARI::TParameterConstPtr& range,
                                                        bool& inRange, float& firstDifference,
                                                        float& secondDifference) {
  return itsIRezProcessor->getVisualStitchSnapshot(pattern, segment, stitches, range, inRange,
                                                   firstDifference, secondDifference);
}
bool CUniversalSewingProcessor::patternHasSewingModeParameter(std::int32_t pattern) {
  return itsIRezProcessor->patternHasSewingModeParameter(pattern);
}
bool CUniversalSewingProcessor::hasSidewaysMotion(bool currentPatternOnly) {
  return itsIRezProcessor->hasSidewaysMotion(currentPatternOnly);
}
bool CUniversalSewingProcessor::isSecondActionOfFirstSegment() {
  return itsIRezProcessor->isSecondActionOfFirstSegment();
}
std::int32_t CUniversalSewingProcessor::getCommandIteratorPosition(std::int32_t& pattern,
                                                                   std::int32_t& segment,
                                                                   std::int32_t& action) {
  // This is the position that waitingAt_ records and that the rewind check compares, whereas
  // isAtSegmentEnd works with getCurrentPosition. They are separate queries of the processor, so a
  // place recorded with one should be compared with the same one.
  return itsIRezProcessor->getCommandIteratorPosition(pattern, segment, action);
}
bool CUniversalSewingProcessor::isCombinationReady() {
  return itsIRezProcessor->isCombinationReady();
}
bool CUniversalSewingProcessor::combinationHasSidewaysMotion() {
  return itsIRezProcessor->combinationHasSidewaysMotion();
}
bool CUniversalSewingProcessor::evaluateCombination() {
  return itsIRezProcessor->evaluateCombination();
}
std::int32_t CUniversalSewingProcessor::process(bool fromStart) {
  return itsIRezProcessor->process(fromStart);
}
bool CUniversalSewingProcessor::addControlInputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  return itsIRezProcessor->addControlInputObserver(o);
}
bool CUniversalSewingProcessor::addStateOutputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  return itsIRezProcessor->addStateOutputObserver(o);
}
bool CUniversalSewingProcessor::removeControlInputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  return itsIRezProcessor->removeControlInputObserver(o);
}
bool CUniversalSewingProcessor::removeStateOutputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  return itsIRezProcessor->removeStateOutputObserver(o);
}
void CUniversalSewingProcessor::reset() { itsIRezProcessor->reset(); }
// Sewing resumes with a rewind to where the processor stands. When the
// supplier handed out the stitch from there, that stitch still waits at the
// machine and the processor's walk, with its history, is already where
// sewing goes on: it stays, and the supplier hands the waiting stitch out
// once more. Any other rewind moves the processor, whose first command
// after it starts the current segment again, and no stitch waits.
bool CUniversalSewingProcessor::rewind(std::int32_t pattern, std::int32_t segment,
                                       std::int32_t action, bool silent) {
  // On this path the processor is not moved and silent has no effect. The caller gets true just as
  // after a successful rewind.
  if (resumesWithWaitingStitch(SPosition{pattern, segment, action})) return true;
  // Both records of the waiting stitch are dropped before the processor moves: the position kept
  // here and the one in the supplier. If either stayed, a later rewind to the old place could
  // treat a stitch from before this move as still waiting.
  waitingAt_ = SPosition{};
  if (itsIRezCommandSupplier != nullptr) itsIRezCommandSupplier->forgetWaitingStitch();
  return itsIRezProcessor->rewind(pattern, segment, action, silent);
}

// Three positions must agree: the target, the place noted when the stitch was handed out, and
// where the command iterator stands now. If the stitch came from (1, 0, 4) and the iterator is
// still there, a rewind to (1, 0, 4) reuses it, while (1, 0, 3) or an iterator that has moved on
// leads to a real rewind.
bool CUniversalSewingProcessor::resumesWithWaitingStitch(const SPosition& target) {
  // A negative action names no single stitch, so such a target always takes the real rewind, even
  // if it happens to equal the noted place.
  if (target.action < 0 || !(target == waitingAt_)) return false;
  if (itsIRezProcessor == nullptr || itsIRezCommandSupplier == nullptr) return false;
  if (!itsIRezProcessor->isCombinationReady()) return false;
  SPosition here;
  (void)itsIRezProcessor->getCommandIteratorPosition(here.pattern, here.segment, here.action);
  // The supplier must be asked last, because this call makes it hand out the stitch again and is
  // not a mere query. The || keeps it from running when the iterator stands elsewhere, and a
  // refusal by the supplier still leads to the normal rewind.
  if (!(here == target) || !itsIRezCommandSupplier->handOutWaitingStitchAgain()) return false;
  // The processor is not rewound on this path, so the temporary breaks have to be cleared
  // explicitly before sewing goes on from the same place.
  clearTemporaryBreaks();
  return true;
}

// Sets the temporary value of the pattern, segment and combination breaks to zero for the current
// element. It uses the processor unchecked, which its caller has already made sure exists.
void CUniversalSewingProcessor::clearTemporaryBreaks() {
  for (const std::int32_t id :
       {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
        PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END}) {
    const PARI::TParameterConstPtr current = itsIRezProcessor->getParameter(id, false);
    // A break parameter that the current element does not have is skipped, and the remaining ones
    // are still cleared.
    if (current.isNull()) continue;
    // The processor gives out a const parameter, so the change is made on a clone and handed back
    // through the setter. This way the link is notified, which a change behind the processor's
    // back would not do.
    const PARI::TParameterPtr cleared(PARI::CParameter::clone(current.get()));
    // Only the TEMP layer is written below, so the other layers of the parameter keep their
    // values. The write is forced and notifies the link but not the observers, and its result is
    // not looked at.
    cleared->setTempFloat(0.0F);
    (void)itsIRezProcessor->setControlLinkValue(cleared, false, true, true, PARI::TEMP);
  }
}
void CUniversalSewingProcessor::setProcessorOption(bool on) {
  itsIRezProcessor->setProcessorOption(on);
}
void CUniversalSewingProcessor::resetWithMode(bool observeBreakLinks) {
  itsIRezProcessor->resetWithMode(observeBreakLinks);
}
void CUniversalSewingProcessor::updateSegmentLengthMeasurement(std::int32_t pattern,
                                                               std::int32_t segment) {
  itsIRezProcessor->updateSegmentLengthMeasurement(pattern, segment);
}

// ---- the stitch manager, when there is one ----

void CUniversalSewingProcessor::clearParameterLayer(std::int32_t layer, bool currentPatternOnly,
                                                    std::int32_t) {
  // The unnamed third argument is ignored; layer and currentPatternOnly alone decide what is
  // cleared.
  if (itsIRezStitchManager != nullptr) {
    itsIRezStitchManager->clearParameterLayer(layer, currentPatternOnly);
  }
}
void CUniversalSewingProcessor::resetParameterLayer(std::int32_t layer, std::int32_t mask) {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->resetParameterLayer(layer, mask);
}
bool CUniversalSewingProcessor::applyConnectingStitches(const PARI::TParameterConstPtr& changed) {
  // The pointer test comes first and cuts the expression short, so false can mean either that
  // there is no stitch manager or that the manager answered false. The other bool forwards of this
  // section work the same way.
  return itsIRezStitchManager != nullptr && itsIRezStitchManager->applyConnectingStitches(changed);
}
void CUniversalSewingProcessor::switchToCombinationMode() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->switchToCombinationMode();
}
std::int32_t CUniversalSewingProcessor::switchToSingleMode() {
  // Without a stitch manager the answer is 0, which a caller cannot tell apart from a 0 returned
  // by the manager itself. The same holds for the other numeric forwards of this section.
  return itsIRezStitchManager != nullptr ? itsIRezStitchManager->switchToSingleMode() : 0;
}
std::uint16_t CUniversalSewingProcessor::getCombinationObjectId() {
  return itsIRezStitchManager != nullptr ? itsIRezStitchManager->getCombinationObjectId() : 0;
}
bool CUniversalSewingProcessor::isCombinationEmpty() {
  // This is false without a stitch manager too, so false alone does not prove that there is a
  // combination with patterns in it.
  return itsIRezStitchManager != nullptr && itsIRezStitchManager->isCombinationEmpty();
}
void CUniversalSewingProcessor::loadAndInsertPattern(const SDDI::TCatalogReaderPtr& reader,
                                                     std::int32_t patternIndex) {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->insertPattern(reader, patternIndex);
}
void CUniversalSewingProcessor::replacePattern(const SDDI::TCatalogReaderPtr& reader,
                                               std::int32_t position) {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->replacePattern(reader, position);
}
bool CUniversalSewingProcessor::loadUserStitchData(const SDDI::TCatalogReaderPtr& reader) {
  return itsIRezStitchManager != nullptr && itsIRezStitchManager->loadUserStitchData(reader);
}
void CUniversalSewingProcessor::compileSecuringStitchData() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->compileSecuringStitchData();
}
bool CUniversalSewingProcessor::overrideSecuringStitchDataForFunctionChainFootControllerBackKick() {
  // Without a stitch manager nothing is prepared and the answer is false, the same value that
  // CSwcUtilityStitches gives for mode 0.
  return itsIRezStitchManager != nullptr &&
         itsIRezStitchManager->overrideSecuringStitchDataForFunctionChainFootControllerBackKick();
}
bool CUniversalSewingProcessor::
    overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd() {
  return itsIRezStitchManager != nullptr &&
         itsIRezStitchManager
             ->overrideSecuringStitchDataForFunctionChainPatternTemporaryBreakAtEnd();
}
void CUniversalSewingProcessor::resetSecuringStitchData() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->resetSecuringStitchData();
}
bool CUniversalSewingProcessor::applyElongationToCurrentCombination() {
  return itsIRezStitchManager != nullptr &&
         itsIRezStitchManager->applyElongationToCurrentCombination();
}
void CUniversalSewingProcessor::reselectCombination() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->reselectCombination();
}
std::int32_t CUniversalSewingProcessor::removePattern(std::int32_t position) {
  return itsIRezStitchManager != nullptr ? itsIRezStitchManager->removePattern(position) : 0;
}
void CUniversalSewingProcessor::resetStoredSettings(std::int32_t scope) {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->resetStoredSettings(scope);
}
void CUniversalSewingProcessor::restartCombination() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->restartCombination();
}
bool CUniversalSewingProcessor::saveCombination(const SDDI::TCatalogWriterPtr& writer) {
  return itsIRezStitchManager != nullptr && itsIRezStitchManager->saveCombination(writer);
}
void CUniversalSewingProcessor::exportSewnStitches(bool nameFromCombination) {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->exportSewnStitches(nameFromCombination);
}

void CUniversalSewingProcessor::noStitchManagerOperation() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->noStitchManagerOperation();
}
void CUniversalSewingProcessor::saveSettings() {
  if (itsIRezStitchManager != nullptr) itsIRezStitchManager->saveSettings();
}
std::int32_t CUniversalSewingProcessor::storeCombinationSettings() {
  return itsIRezStitchManager != nullptr ? itsIRezStitchManager->storeCombinationSettings() : 0;
}

// ---- the manager ----

CUniversalSewingProcessorMGR::CUniversalSewingProcessorMGR()
    : itsHolder(std::make_unique<CUniversalSewingProcessorCB>()) {
  // The holder is created in the initializer list, before the facade, because the facade receives
  // it as a raw pointer and passes it on to the stitch manager and the supplier while it is being
  // built.
  TCSI::assertThat(itsHolder != nullptr, kAssertSource);
  itsFacade = std::make_unique<CUniversalSewingProcessor>(itsHolder.get());
  TCSI::assertThat(itsFacade != nullptr, kAssertSource);
}

CUniversalSewingProcessorMGR::~CUniversalSewingProcessorMGR() {
  // The facade has to go first: its destructor removes the stitch manager and the supplier, which
  // were given the holder's address. Releasing the holder earlier would leave them with a dangling
  // pointer during their own teardown.
  itsFacade.reset();
  itsHolder.reset();
}

USPI::IUniversalSewingProcessor* CUniversalSewingProcessorMGR::getUniversalSewingProcessor() {
  // The manager keeps ownership, so the pointer must not be deleted by the caller and is valid
  // only as long as this manager exists.
  return itsFacade.get();
}

}  // namespace REZ
