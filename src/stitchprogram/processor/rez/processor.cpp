// The processor's front: its life cycle, its observers and listeners, and the
// walk's requests (next command, rewind, reset).
#include "stitchprogram/processor/rez/processor.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/error_manager.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/internal/processor_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/stitch_listener.h"
#include "stitchprogram/supply/rez/processor_parameter_observer.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using namespace processorvalues;
using segmentvalues::numberOf;
using segmentvalues::temporaryOf;

namespace {

// Takes one combination through a chain gated by flags: setUp fills the machine tables whose links
// setCombination passes to the tree, process refuses unless initialize succeeded, and rewind moves
// the walk only once process has run. The walk's state sits in one command iterator that embeds
// both the position and the command creator; the mark and history iterators are copies of it.
// getNextCommand(bool) pulls a command into myPendingCommand and hands out what the splitter makes
// of it. Position changes pass through notifyScopeChange with a copy of the old position, so that
// copy must be taken before the iterator moves.
void deleteIterator(CProcessor::CCommandIterator* iterator) { delete iterator; }

}  // namespace

// ---- construction ----

CProcessor::CProcessor()
    : myCommandIterator(new CCommandIterator(), &deleteIterator),
      myMarkIterator1(nullptr, &deleteIterator),
      myMarkIterator2(nullptr, &deleteIterator),
      myHistoryIterator1(nullptr, &deleteIterator),
      myHistoryIterator2(nullptr, &deleteIterator),
      myParameterNotifier(std::make_unique<CParameterNotifierAdapter>(this)) {
  // The iterator is built in the initializer list without a processor, so it gets its back pointer
  // here before its creator and position are prepared.
  myCommandIterator->setProcessor(this);
  myCommandIterator->getCreator().useDefaultSecuringData();
  myCommandIterator->getElementPointer().setRootElement(nullptr);
  double min = kNoRangeMin;
  double max = kNoRangeMax;
  // The machine tables are still empty at this point, so the first command carries the fallback
  // limits of -10000 and 10000.
  getMachineRangeX(min, max);
  myCommand = CCommand::create(eSewDualLayered, 0.0, 0.0, 0.0, min, max, 0.0);
  myCommandSplitter.setProcessor(this);
  myCommandSplitter.reset();
  myPendingCommand = nullptr;
}

CProcessor::~CProcessor() {
  // The links outlive the processor (the factory and the tree share them):
  // they must not call back into it.
  dropLinkObservers();
}

// ---- observers and listeners ----

void CProcessor::addControlInputObserver(IUniversalSewingProcessorParameterObserver* observer) {
  // Removing first keeps an observer in the list once: adding it again does not double its calls
  // but moves it to the end of the calling order.
  removeControlInputObserver(observer);
  myControlInputObservers.push_back(observer);
}

void CProcessor::addStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) {
  removeStateOutputObserver(observer);
  myStateOutputObservers.push_back(observer);
}

void CProcessor::addStitchListener(IStitchListener* listener) {
  // Unlike the observers, a listener is not removed first: added twice it is told twice, and each
  // removal takes out one entry.
  myStitchListeners.push_back(listener);
}

void CProcessor::removeControlInputObserver(
    IUniversalSewingProcessorParameterObserver* observer) {
  const auto found = std::find(myControlInputObservers.begin(), myControlInputObservers.end(),
                               observer);
  // An observer that is not in the list is ignored; addControlInputObserver relies on this for a
  // first registration.
  if (found != myControlInputObservers.end()) myControlInputObservers.erase(found);
}

void CProcessor::removeStateOutputObserver(IUniversalSewingProcessorParameterObserver* observer) {
  const auto found = std::find(myStateOutputObservers.begin(), myStateOutputObservers.end(),
                               observer);
  if (found != myStateOutputObservers.end()) myStateOutputObservers.erase(found);
}

void CProcessor::removeStitchListener(IStitchListener* listener) {
  const auto found = std::find(myStitchListeners.begin(), myStitchListeners.end(), listener);
  if (found != myStitchListeners.end()) myStitchListeners.erase(found);
}

void CProcessor::notifyStitchListeners(const RcCommandPtr& command) {
  // A listener may remove itself while it is told.
  const std::vector<IStitchListener*> listeners = myStitchListeners;
  // The loop runs over the copy, so a listener removed by an earlier one is still called in this
  // round and must live until it ends. One added meanwhile is first called in the next round.
  for (IStitchListener* listener : listeners) listener->onCommand(command);
}

void CProcessor::tell(const TObservers& observers, TObserverCall call, std::int32_t id) {
  // The copy lets an observer add or remove registrations inside its call without invalidating the
  // loop.
  const TObservers called = observers;
  for (IUniversalSewingProcessorParameterObserver* observer : called) (observer->*call)(id);
}

void CProcessor::tellValue(const TObservers& observers, std::int32_t id) const {
  // The flag silences value and range changes only; setUp sends enterScope and exitScope through
  // tell directly, so those go out whatever the flag says.
  if (!myNotifyObservers) return;
  tell(observers, &IUniversalSewingProcessorParameterObserver::changeValue, id);
}

void CProcessor::tellRange(const TObservers& observers, std::int32_t id) const {
  if (!myNotifyObservers) return;
  tell(observers, &IUniversalSewingProcessorParameterObserver::changeRange, id);
}

// ---- reports ----

void CProcessor::reportError(std::int32_t code, const char* context) const {
  // Without an error manager the report goes to the trace instead, errors at level 2 and warnings
  // at level 3.
  if (myErrorManager != nullptr) {
    myErrorManager->error(code, context);
  } else {
    traceLine(2, std::string("CProcessor: error ") + std::to_string(code) + "  " + context);
  }
}

void CProcessor::reportWarning(std::int32_t code, const char* context) const {
  if (myErrorManager != nullptr) {
    myErrorManager->warning(code, context);
  } else {
    traceLine(3, std::string("CProcessor: warning ") + std::to_string(code) + "  " + context);
  }
}

void CProcessor::reportAt(const AElement* element, std::int32_t code, const char* text) const {
  std::string context;
  makeContext(element, text, context);
  reportError(code, context.c_str());
}

void CProcessor::makeContext(const AElement* element, const char* text, std::string& context) {
  // The text is put in first and the element then adds its path; with a null element the context
  // is the text alone.
  context = text;
  if (element != nullptr) element->appendPathText(context);
}

// ---- life cycle ----

void CProcessor::setUp(bool observeBreakLinks) {
  // Ends a processing still running while the old tables stand, so that leaving its scopes can
  // still look up the old machine links.
  reset();
  // Observers hear exitScope for the old ids before the tables are rebuilt and enterScope for the
  // new ids after it. On the first call both tables are empty and no exits are sent.
  for (const auto& [id, link] : myMachineControlInputs) {
    tell(myControlInputObservers, &IUniversalSewingProcessorParameterObserver::exitScope, id);
  }
  for (const auto& [id, link] : myMachineStateOutputs) {
    tell(myStateOutputObservers, &IUniversalSewingProcessorParameterObserver::exitScope, id);
  }
  buildMachineTables();
  for (const auto& [id, link] : myMachineControlInputs) {
    tell(myControlInputObservers, &IUniversalSewingProcessorParameterObserver::enterScope, id);
  }
  for (const auto& [id, link] : myMachineStateOutputs) {
    tell(myStateOutputObservers, &IUniversalSewingProcessorParameterObserver::enterScope, id);
  }
  myIsSetUp = true;
  // The links given to an earlier combination came from the former tables, so process refuses
  // until setCombination has run again.
  myIsInitialized = false;
  myIsProcessed = false;
  myObserveBreakLinks = observeBreakLinks;
  const std::vector<IStitchListener*> listeners = myStitchListeners;
  for (IStitchListener* listener : listeners) listener->onSetUp();
}

bool CProcessor::setCombination(const TElementPtr& combination) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CProcessor::setCombination()");
  myHistoryIterator1.reset();
  myHistoryIterator2.reset();
  myMarkIterator1.reset();
  // A combination without patterns has nothing to sew.
  const TElementPtr given =
      !combination.isNull() && combination->getChildCount() > 0 ? combination : TElementPtr();
  // The old combination is left while myCombination still holds it, so the observers get their
  // exits before the tree can be released.
  if (!myCombination.isNull()) leaveScopes();
  bool result = false;
  if (!given.isNull()) {
    // The machine links go into the tree before it is checked and initialized, as its inherited
    // lookups end in them.
    AElement::TLinks controlInputs(myMachineControlInputs.begin(), myMachineControlInputs.end());
    AElement::TLinks stateOutputs(myMachineStateOutputs.begin(), myMachineStateOutputs.end());
    given->setCombinationControlInputKeys(controlInputs);
    given->setCombinationStateOutputKeys(stateOutputs);
    // A tree that fails the structure check never reaches initialize, so its root is not set in
    // the iterator and no notifier is attached to it.
    result = given->checkStructureDeep(true, false) && initialize(given);
  } else {
    myIsInitialized = false;
  }
  myIsProcessed = false;
  // Links observed for the previous combination are dropped whatever the result; process registers
  // the ones it needs again.
  dropLinkObservers();
  // A failure does not bring the previous combination back. Passing null or a combination without
  // patterns also ends here: the processor lets go of what it held and answers false.
  if (!result) {
    myCombination = nullptr;
    myIsInitialized = false;
  }
  return result;
}

bool CProcessor::initialize(const TElementPtr& combination) {
  if (!myIsSetUp) {
    reportError(kErrorNotSetUp, "CProcessor::initialize()");
    return false;
  }
  CElementPointer& at = currentPosition();
  // Kept only for the failure path: an accepted combination starts with wrap-around off, a refused
  // one gets the former setting back.
  const bool wrapAround = at.getWrapAround();
  if (!combination.isNull()) {
    combination->setParameterObserver(myParameterNotifier.get());
    myCombination = combination;
    at.setRootElement(combination.get());
    publishElementIndexes(at);
    at.goToRoot();
    at.setWrapAround(false);
    // A probe: the combination is accepted only if pattern 0, segment 0, action 0 exists. The
    // position then returns to the root, so acceptance alone does not place the walk on the first
    // action.
    if (at.setPosition(0, 0, 0) != nullptr) {
      at.goToRoot();
      myIsInitialized = true;
      return true;
    }
    at.setWrapAround(wrapAround);
  }
  myIsInitialized = false;
  return false;
}

bool CProcessor::process(bool fromStart) {
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CProcessor::process");
  bool result = processCombination(fromStart);
  // Listeners are told after a refusal as well as after a success, and get the address of the
  // result.
  const std::vector<IStitchListener*> listeners = myStitchListeners;
  for (IStitchListener* listener : listeners) listener->onProcessed(&result);
  return result;
}

bool CProcessor::processCombination(bool fromStart) {
  if (!myIsInitialized) {
    reportError(kErrorNotInitialized, "CProcessor::process()");
    return false;
  }
  double min = kNoRangeMin;
  double max = kNoRangeMax;
  // The range has to be known before the creator is reset, because resetCreator hands the limits
  // on to it.
  getSewableRange(min, max);
  resetCreator(isCombinationMode(), min, max);
  // From here on a change of either X range reaches the processor through onControlLinkChanged.
  observeLinks({PARI::SEW_MACHINE_RANGE_X, PARI::SEW_RESTRICTED_RANGE_X});
  publishSewableRange();
  // In combination mode, LMS, manual and stitch counter properties at the combination itself are
  // refused. The test is whether the property is there, not what value it has, and the first one
  // found names the message.
  if (!myCombination.isNull() && isCombinationMode()) {
    const char* mode = nullptr;
    if (myCombination->hasProperty(PARI::SEW_LMS_IS_ACTIVE)) {
      mode = "Combination has LMS-Mode included   ";
    } else if (myCombination->hasProperty(PARI::SEW_MANUAL_IS_ACTIVE)) {
      mode = "Combination has Manual-Mode included   ";
    } else if (myCombination->hasProperty(PARI::SEW_STITCH_COUNTER_IS_ACTIVE)) {
      mode = "Combination has StitchCounter-Mode included   ";
    }
    if (mode != nullptr) {
      reportAt(myCombination.get(), kErrorInconsistentMode, mode);
      return false;
    }
  }
  // No null check is needed here: myIsInitialized is set only together with myCombination, and
  // setCombination clears both on failure.
  if (!myCombination->checkTree(fromStart, true, false)) {
    reportAt(myCombination.get(), kErrorNotProcessable, "CProcessor::process()   ");
    return false;
  }
  // The temporary break links are watched only when setUp was asked to observe them.
  if (myObserveBreakLinks) {
    observeLinks({PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END,
                  PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
                  PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END});
  }
  // The walk begins without a position, so nothing of an earlier run's place in the tree carries
  // over.
  currentPosition().invalidate();
  myCombination->updateUserSettingsFlag();
  myIsProcessed = true;
  return true;
}

void CProcessor::reset() {
  myHistoryIterator1.reset();
  myHistoryIterator2.reset();
  myMarkIterator1.reset();
  // The copies above are dropped in any case, but the rest undoes a processing. On a processor
  // that has not processed, such as at the first setUp, no scope is left and no listener hears
  // onReset.
  if (myCombination.isNull() || !myIsProcessed) return;
  CElementPointer& at = currentPosition();
  // Read before leaveScopes, because the position is invalidated there and again below; the
  // setting is put back after both.
  const bool wrapAround = at.getWrapAround();
  leaveScopes();
  // An incomplete invalidation is only a warning: the links, the position and the flag are still
  // reset.
  if (!myCombination->invalidate(true, true)) {
    std::string context;
    makeContext(myCombination.get(), "CProcessor::reset()", context);
    reportWarning(kWarningNotResetCompletely, context.c_str());
  }
  dropLinkObservers();
  at.invalidate();
  at.setWrapAround(wrapAround);
  // myIsInitialized stays as it is, so process can run again on the same combination without
  // another setCombination.
  myIsProcessed = false;
  const std::vector<IStitchListener*> listeners = myStitchListeners;
  for (IStitchListener* listener : listeners) listener->onReset();
}

void CProcessor::leaveScopes() {
  CElementPointer& at = currentPosition();
  // currentPosition returns a reference to the live position, so the old place must be copied
  // before invalidate. Otherwise both sides of the comparison would be the same and no exit would
  // be told.
  const CElementPointer before(at);
  at.invalidate();
  notifyScopeChange(before, at);
}

bool CProcessor::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                        bool silent) {
  // A negative action sets the creator's accumulated FFY back to 0.0; a rewind to action 0 or
  // above keeps it.
  if (action < 0) clearAccumulatedFFY();
  myHistoryIterator1.reset();
  myHistoryIterator2.reset();
  // Without a combination the listeners are not told. A combination that is not processed does
  // reach them, with false and a reported error.
  if (myCombination.isNull()) return false;
  bool result = false;
  if (!myIsProcessed) {
    reportAt(myCombination.get(), kErrorNotProcessed, "CProcessor::rewind()   ");
  } else {
    // Pending temporary breaks are cleared before the iterator moves, because findControlInput
    // searches from the current position: after the move it could find the links of another
    // pattern or segment.
    for (const std::int32_t id :
         {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END,
          PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END}) {
      const TOperandPtr link = findControlInput(id);
      const PARI::TParameterPtr parameter = parameterOf(link);
      if (parameter.isNull()) continue;
      // Only the TEMP value is written, and only the link is notified; the control-input observers
      // are not called from here.
      parameter->setTempFloat(0.0F);
      link->notify();
    }
    result = rewindIterator(pattern, segment, action, silent);
  }
  const std::vector<IStitchListener*> listeners = myStitchListeners;
  for (IStitchListener* listener : listeners) listener->onRewound(&result);
  return result;
}

// ---- the geometry questions ----

double CProcessor::getOrientationAngle() {
  double angle = 0.0;
  if (myCombination.isNull()) return angle;
  // A missing link or value counts as 0.0. The sum is not brought back into one turn: 350 and 20
  // give 370.
  angle += temporaryOf(ownLink(myCombination->getControlInputLinks(),
                               PARI::SEW_COMBINATION_ORIENTATION_ANGLE))
               .value_or(0.0);
  const TElementPtr pattern = myCombination->getChild(currentPosition().getPatternNumber());
  if (!pattern.isNull()) {
    angle += temporaryOf(ownLink(pattern->getControlInputLinks(),
                                 PARI::SEW_PATTERN_ORIENTATION_ANGLE))
                 .value_or(0.0);
  }
  return angle;
}

bool CProcessor::isSidewayMotionIncluded() {
  if (myCombination.isNull()) return false;
  // A positive angle of the combination turns every pattern, so the patterns need not be looked
  // at.
  if (temporaryOf(ownLink(myCombination->getControlInputLinks(),
                          PARI::SEW_COMBINATION_ORIENTATION_ANGLE))
          .value_or(0.0) > 0.0) {
    return true;
  }
  const std::int32_t patterns = myCombination->getChildCount();
  // Covers the whole combination, not just the current pattern, and stops at the first hit. An
  // angle counts above 0, the sideway flag when it is not 0, and the X distortion beyond 0.0001 in
  // either direction: -0.5 counts, 0.00005 does not.
  for (std::int32_t index = 0; index < patterns; ++index) {
    const TElementPtr pattern = myCombination->getChild(index);
    if (pattern.isNull()) continue;
    if (temporaryOf(ownLink(pattern->getControlInputLinks(), PARI::SEW_PATTERN_ORIENTATION_ANGLE))
                .value_or(0.0) > 0.0 ||
        temporaryOf(PARI::TParameterConstPtr(
                        pattern->getProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)))
                .value_or(0.0) != 0.0 ||
        std::abs(temporaryOf(PARI::TParameterConstPtr(
                                 pattern->getProperty(PARI::SEW_DISTORTION_X)))
                     .value_or(0.0)) > 0.0001) {
      return true;
    }
  }
  return false;
}

bool CProcessor::isStitchGeometryModified() {
  if (myCombination.isNull()) return false;
  // One-sided, for angles and counts: with a limit of 0, a missing value or 0 does not count as
  // modified.
  const auto above = [](const TOperandPtr& link, double limit) {
    return temporaryOf(link).value_or(0.0) > limit;
  };
  // Two-sided, for distortions, where a negative value changes the geometry as much as a positive
  // one.
  const auto beyond = [](const TOperandPtr& link, double limit) {
    return std::abs(temporaryOf(link).value_or(0.0)) > limit;
  };
  if (myCombination->isMirroredVertically(false) ||
      above(ownLink(myCombination->getControlInputLinks(), PARI::SEW_COMBINATION_ORIENTATION_ANGLE),
            0.0)) {
    return true;
  }
  const std::int32_t patterns = myCombination->getChildCount();
  for (std::int32_t index = 0; index < patterns; ++index) {
    const TElementPtr pattern = myCombination->getChild(index);
    if (pattern.isNull()) continue;
    const AElement::TLinks& links = pattern->getControlInputLinks();
    if (above(ownLink(links, PARI::SEW_PATTERN_ORIENTATION_ANGLE), 0.0) ||
        above(ownLink(links, PARI::SEW_SKIP_STITCHES_COUNT), 0.0)) {
      return true;
    }
    const std::int32_t segments = pattern->getChildCount();
    for (std::int32_t number = 0; number < segments; ++number) {
      const TElementPtr segment = pattern->getChild(number);
      if (segment.isNull()) continue;
      // The skip count is read from the segment's own links, as the pattern's was tested above.
      // The distortions are searched with findControlInputLink from the segment, so they are not
      // tested at the pattern itself.
      if (above(ownLink(segment->getControlInputLinks(), PARI::SEW_SKIP_STITCHES_COUNT), 0.0) ||
          beyond(segment->findControlInputLink(PARI::SEW_DISTORTION_X), 0.0001) ||
          beyond(segment->findControlInputLink(PARI::SEW_DISTORTION_Y), 0.0001)) {
        return true;
      }
    }
  }
  return false;
}

std::int32_t CProcessor::getLastPatternIndex() const {
  // An index, not a count: three patterns give 2, and -1 stands for both no combination and an
  // empty one.
  return myCombination.isNull() ? -1 : myCombination->getChildCount() - 1;
}

bool CProcessor::getSewCommand(std::int32_t /*first*/, std::int32_t /*second*/,
                               std::int32_t /*third*/) {
  return false;
}

void CProcessor::getSewCommandUpdate() {
  traceLine(2, "CProcessor::getSewCommandUpdate() not supported anymore!!!");
  TCSI::assertionFailed(kAssertSource, __LINE__);
}


// ---- the walk ----

CProcessor::TIteratorPtr CProcessor::copyOf(const CCommandIterator* iterator) const {
  // A null iterator gives an empty pointer that still carries the deleter, so it can be assigned
  // to any of the iterator members.
  return TIteratorPtr(iterator != nullptr ? new CCommandIterator(*iterator) : nullptr,
                      &deleteIterator);
}

CElementPointer& CProcessor::currentPosition() const {
  return myCommandIterator->getElementPointer();
}

void CProcessor::resetCreator(bool combinationMode, double min, double max) {
  CCommandCreator& creator = myCommandIterator->getCreator();
  creator.reset(combinationMode);
  // Set after the reset, so that the given limits are the ones in force whatever the reset does to
  // the creator.
  creator.setXRange(min, max);
}

void CProcessor::setIteratorRanges(double min, double max) {
  // Each copy embeds its own creator, so a new range must reach all five or a copy would go on
  // with the old limits. The list holds addresses because the owning pointers cannot be copied.
  for (const TIteratorPtr* iterator : {&myCommandIterator, &myHistoryIterator1,
                                       &myHistoryIterator2, &myMarkIterator1, &myMarkIterator2}) {
    if (*iterator) (*iterator)->getCreator().setXRange(min, max);
  }
}

void CProcessor::clearAccumulatedFFY() { myCommandIterator->getCreator().setAccumulatedFFY(0.0); }

void CProcessor::clearPendingCommand() {
  // Both go together: a carry left in the splitter would belong to a command that is no longer
  // there.
  myPendingCommand = nullptr;
  myCommandSplitter.reset();
}

bool CProcessor::rewindIterator(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                                bool silent) {
  return myCommandIterator->rewindTo(pattern, segment, action, false, silent);
}

void CProcessor::takeMarkIterator1() {
  // An existing mark is overwritten in place; only the first request allocates a copy.
  if (myMarkIterator1) {
    *myMarkIterator1 = *myCommandIterator;
  } else {
    myMarkIterator1 = copyOf(myCommandIterator.get());
  }
}

void CProcessor::takeMarkIterator2() {
  if (myMarkIterator2) {
    *myMarkIterator2 = *myCommandIterator;
  } else {
    myMarkIterator2 = copyOf(myCommandIterator.get());
  }
}

// This is the live iterator, not a copy: what the caller holds moves on with the walk, and the
// processor keeps ownership.
IElementPosition* CProcessor::getCurrentPosition() { return myCommandIterator.get(); }

void CProcessor::getCurrentSegmentScaledExtendY(double* extent) {
  // Without a current segment the extent is left untouched, so the caller has to give it a
  // starting value.
  if (AElement* const segment = myCommandIterator->getCreator().getSegment(); segment != nullptr) {
    segment->getScaledExtendY(*extent, 0.01);
  }
}

RcCommandPtr CProcessor::getNextCommand() {
  const CElementPointer before(currentPosition());
  bool lastPattern = false;
  bool lastActionOfSegment = false;
  bool endOfPattern = false;
  // Takes the command straight from the iterator, past myPendingCommand and the splitter, and
  // leaves myLastCommand as it was. The three flags are filled because the call wants them and are
  // not used here.
  RcCommandPtr command = myCommandIterator->getNextCommandAndUpdateBreak(
      false, true, lastPattern, lastActionOfSegment, endOfPattern);
  notifyScopeChange(before, currentPosition());
  return command;
}

RcCommandPtr CProcessor::getNextCommand(bool silent) {
  const CElementPointer before(currentPosition());
  // One fetched command can take several calls to hand out, so a new one is fetched only when none
  // is pending. The splitter is then reset so that no carry of the previous command gets into it.
  if (myPendingCommand.isNull()) {
    myPendingCommand = fetchCommand(silent);
    myCommandSplitter.reset();
  }
  if (!myPendingCommand.isNull()) myCommandSplitter.fitCommandInRanges(myPendingCommand, myCommand);
  notifyScopeChange(before, currentPosition());
  // A clone, because myCommand is handed to the splitter again on the next call; getLastCommand
  // must not change with it.
  myLastCommand = RcCommandPtr(CCommand::clone(myCommand.get()));
  return myCommand;
}

bool CProcessor::findNextOrdinaryPattern(std::int32_t* pattern, std::int32_t* segment,
                                         std::int32_t* action) {
  *pattern = -1;
  *segment = -1;
  *action = -1;
  // The answer starts as -1 in all three outputs, and without a position in a pattern, or without
  // a type value, it stays so.
  const AElement* const current = currentPosition().getPatternElement();
  if (current == nullptr) return false;
  const auto type = temporaryOf(current->getConstProperty(PARI::SEW_PATTERN_TYPE));
  if (!type.has_value()) return false;
  const auto value = static_cast<std::int32_t>(*type);
  // The search starts only from a securing pattern (31) or a loop marker (35). From any other
  // type, a break (32) included, the answer is false.
  if (value != Csew_pattern_type::SECURING && value != Csew_pattern_type::LOOP_MARKER) {
    return false;
  }
  *pattern = myCommandIterator->findNextPattern(true);
  // Only the pattern is filled in: segment and action stay -1 on success too. A negative result of
  // the search means there is no such pattern.
  return *pattern >= 0;
}

bool CProcessor::isLastActionOfSegment() { return myCommandIterator->isLastAction(false, false); }

// Actions count from 0, as the probe in initialize shows, so number 1 is the second action of the
// segment.
bool CProcessor::isFirstStitchOfSegment() { return currentPosition().getActionNumber() == 1; }

}  // namespace REZ
