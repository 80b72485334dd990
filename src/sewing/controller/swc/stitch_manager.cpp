/*
 * Drives a two-sided statechart, sewing or editing, and passes changes of the stitch program on to
 * the processor that the sewing controller supplies. Program changes call the processor directly
 * and mostly just queue their state changes, so the statechart follows when the queue is
 * dispatched. A start request travels through the active leaf, which first restores the processor
 * position if editing was active, and ends in the controller's confirmation. The processor is
 * looked up for each operation through one helper, and its null answer is what turns an operation
 * into a no-op while no controller is set.
 */
#include "sewing/controller/swc/stitch_manager.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_length_control_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kStitchManagerSource = "swc/defaultconfig/cstitchmanager";


// The events the triggered operations take within the caller's call.
class toSwcQuitEditing_CStitchManager_Event final : public oxf::OMEvent {
 public:
  toSwcQuitEditing_CStitchManager_Event() noexcept
      : OMEvent(toSwcQuitEditing_CStitchManager_Event_id) {}
};

// Carries the start parameter through the synchronous path. The object lives on the stack of
// `toSwcStartSewing`, so handlers copy the parameter out of it instead of keeping the event.
class toSwcStartSewing_CStitchManager_Event final : public oxf::OMEvent {
 public:
  explicit toSwcStartSewing_CStitchManager_Event(std::int32_t aStartParameter) noexcept
      : OMEvent(toSwcStartSewing_CStitchManager_Event_id), aStartParameter_(aStartParameter) {}
  std::int32_t getStartParameter() const noexcept { return aStartParameter_; }

 private:
  std::int32_t aStartParameter_;
};

// The start parameter of a start event, queued or triggered.
std::int32_t startParameterOf(const oxf::OMEvent& ev) {
  // The type id picks the cast. Anything that is not the queued event is taken for the triggered
  // one, so callers must have checked for these two ids before asking.
  if (ev.isTypeOf(evSWCStartSewing_id)) {
    return static_cast<const evSWCStartSewing&>(ev).getStartParameter();
  }
  return static_cast<const toSwcStartSewing_CStitchManager_Event&>(ev).getStartParameter();
}

// The current element's length-control mode, when it has one.
bool currentLengthControlMode(USPI::IUniversalSewingProcessor& processor, std::int32_t* mode) {
  // The three -1 indexes name no particular pattern, segment or action. `mode` is written only
  // when the answer is true, so a caller's initial value survives otherwise.
  const PARI::TParameterConstPtr parameter =
      processor.getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false);
  if (!hasValue(parameter)) return false;
  *mode = parameter->getValue(PARI::TEMP, true)->getLong();
  return true;
}

}  // namespace

// ---- states ----

class CStitchManager::CRoot final : public oxf::OMComponentState {
 public:
  explicit CRoot(CStitchManager& owner) : OMComponentState(owner, "CStitchManager") {}
};

// Tie-up release and post-processing keep the active leaf; a confirmation
// returns to `sewing`.
class CStitchManager::CWorking final : public oxf::OMOrState {
 public:
  CWorking(CStitchManager& owner, oxf::OMOrState& parent)
      : OMOrState("working", parent), owner_(owner) {}

 protected:
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    if (ev.isTypeOf(evSwcReleaseTieUpStitches_id)) {
      // The target leaf is worked out before the transition leaves it, so the state is the same
      // afterwards. Its exit and entry still run: in `deselected` the flag drops and rises again
      // and the element pointer index is published twice.
      return owner_.transition(owner_.activeLeaf(), [this] {
        if (ISewingController* controller = owner_.itsISewingController) {
          controller->doSetTieUpStitches(0);
        }
      });
    }
    if (ev.isTypeOf(evSwcPostProcessing_id)) {
      return owner_.transition(owner_.activeLeaf(), [this] { owner_.postProcess(); });
    }
    if (ev.isTypeOf(evSwcReadyToConfirmStartSewing_id)) {
      const std::int32_t start = static_cast<evSwcReadyToConfirmStartSewing&>(ev).getStartParameter();
      // Targets `working` and not the active leaf. If an enter-editing event was queued ahead of
      // this confirmation, editing is entered first and the confirmation then brings the chart
      // back to `sewing` before the drive is released.
      return owner_.transition(*this, [this, start] { owner_.confirmStart(start); });
    }
    return oxf::eEventNotConsumed;
  }

 private:
  CStitchManager& owner_;
};

// The handler is defined further down because it converts `itsSelected` to a state reference,
// which needs the complete `CSelected` class.
class CStitchManager::CSewing final : public oxf::OMLeafState {
 public:
  CSewing(CStitchManager& owner, oxf::OMOrState& parent)
      : OMLeafState("sewing", parent), owner_(owner) {}

 protected:
  void entry() override {
    traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, " >>>>>>>>>> CStitchManager::sewingEnter()");
  }
  void exit() override {
    traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, " <<<<<<<<<< CStitchManager::sewingExit()");
  }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

 private:
  CStitchManager& owner_;
};

class CStitchManager::CEditing final : public oxf::OMOrState {
 public:
  CEditing(CStitchManager& owner, oxf::OMOrState& parent)
      : OMOrState("editing", parent), owner_(owner) {}

 protected:
  // Entry and exit are the only writers of the flag behind `isEditing`. It therefore changes when
  // the queued event is dispatched, not when `enterEditing` is called.
  void entry() override { owner_.myEditing = true; }
  void exit() override { owner_.myEditing = false; }
  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // Quitting is handled only inside `editing`. In `sewing` the trigger finds no transition, so
    // `quitEditing` may be called there without changing the state.
    if (ev.isTypeOf(toSwcQuitEditing_CStitchManager_Event_id)) {
      return owner_.transition(*owner_.itsSewing);
    }
    return oxf::eEventNotConsumed;
  }

 private:
  CStitchManager& owner_;
};

// The two ways out of editing for a start: `selected` resumes where the
// processor's iterator stands, `deselected` restarts from the pattern group.
class CStitchManager::CSelectionState : public oxf::OMLeafState {
 public:
  CSelectionState(CStitchManager& owner, oxf::OMOrState& parent, const char* name,
                  oxf::OMEventId toggleId)
      : OMLeafState(name, parent), owner_(owner), toggleId_(toggleId) {}

 protected:
  // Puts the processor back where sewing should go on. It runs before the start is confirmed, and
  // the two leaves differ in how they do it.
  virtual void reestablishPosition() = 0;
  virtual oxf::OMState& toggleTarget() = 0;

  oxf::TakeEventStatus handle(oxf::OMEvent& ev) override {
    // Remembers which way the start came in, because the confirmation has to follow the same way:
    // through the queue or within the caller's call.
    const bool queued = ev.isTypeOf(evSWCStartSewing_id);
    if (queued || ev.isTypeOf(toSwcStartSewing_CStitchManager_Event_id)) {
      const std::int32_t start = startParameterOf(ev);
      return owner_.transition(*owner_.itsSewing, [this, start, queued] {
        // The position comes first. Confirming earlier would let the drive start while the
        // processor still stands where editing left it.
        reestablishPosition();
        if (owner_.itsISewingController != nullptr) {
          owner_.itsISewingController->notifyMainDriveRunning();
        }
        // A queued start posts its confirmation, so events already waiting are handled before it.
        // A triggered start confirms at once, so the caller finds it done on return.
        if (queued) {
          owner_.post(new evSwcReadyToConfirmStartSewing(start));
        } else {
          owner_.confirmStart(start);
        }
      });
    }
    if (ev.isTypeOf(toggleId_)) return owner_.transition(toggleTarget());
    return oxf::eEventNotConsumed;
  }

  CStitchManager& owner_;

 private:
  // The one selection event this leaf reacts to: `selected` waits for the invalidation and
  // `deselected` for the validation. The opposite event is not consumed, so repeating a selection
  // event does no harm.
  const oxf::OMEventId toggleId_;
};

// A start from here keeps the position at which the command iterator stands. `toggleTarget` is
// defined outside the class because `CDeselected` is not yet complete at this point.
class CStitchManager::CSelected final : public CSelectionState {
 public:
  CSelected(CStitchManager& owner, oxf::OMOrState& parent)
      : CSelectionState(owner, parent, "selected", evSWCSelectionInvalidated_id) {}

 protected:
  void reestablishPosition() override { owner_.resumeAtIteratorPosition(); }
  oxf::OMState& toggleTarget() override;
};

class CStitchManager::CDeselected final : public CSelectionState {
 public:
  CDeselected(CStitchManager& owner, oxf::OMOrState& parent)
      : CSelectionState(owner, parent, "deselected", evSWCSelectionValidated_id) {}

 protected:
  // The flag changes before the index is published, so code that asks `isDeselected` during that
  // call sees the new state. Exit keeps the same order.
  void entry() override {
    owner_.myDeselected = true;
    if (owner_.itsISewingController != nullptr) owner_.itsISewingController->publishElementPointerIndex();
  }
  void exit() override {
    owner_.myDeselected = false;
    if (owner_.itsISewingController != nullptr) owner_.itsISewingController->publishElementPointerIndex();
  }
  void reestablishPosition() override { owner_.restartFromPatternGroup(); }
  oxf::OMState& toggleTarget() override { return *owner_.itsSelected; }
};

oxf::TakeEventStatus CStitchManager::CSewing::handle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evSWCStartSewing_id)) {
    const std::int32_t start = startParameterOf(ev);
    // Targets its own state, so exit and entry run and both trace lines appear for a start during
    // sewing. No position is restored, since no editing has moved it.
    return owner_.transition(*this, [this, start] {
      owner_.post(new evSwcReadyToConfirmStartSewing(start));
    });
  }
  if (ev.isTypeOf(evSWCEnterEditing_id)) return owner_.transition(*owner_.itsSelected);
  // The synchronous twin of the branch above: the confirmation runs inside the transition instead
  // of taking a second turn through the queue.
  if (ev.isTypeOf(toSwcStartSewing_CStitchManager_Event_id)) {
    const std::int32_t start = startParameterOf(ev);
    return owner_.transition(*this, [this, start] { owner_.confirmStart(start); });
  }
  return oxf::eEventNotConsumed;
}

oxf::OMState& CStitchManager::CSelected::toggleTarget() { return *owner_.itsDeselected; }

// ---- life cycle ----

CStitchManager::CStitchManager(oxf::OMThread* thread)
    : OMReactive(thread),
      itsRoot(std::make_unique<CRoot>(*this)),
      itsWorking(std::make_unique<CWorking>(*this, *itsRoot)),
      itsSewing(std::make_unique<CSewing>(*this, *itsWorking)),
      itsEditing(std::make_unique<CEditing>(*this, *itsWorking)),
      itsSelected(std::make_unique<CSelected>(*this, *itsEditing)),
      itsDeselected(std::make_unique<CDeselected>(*this, *itsEditing)) {}

// Defined here because the state classes are complete only in this file, and the `unique_ptr`
// members need that to delete them. Members go in reverse order, so child states are destroyed
// before their parents.
CStitchManager::~CStitchManager() = default;

void CStitchManager::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
  rewindProcessor(pattern, segment, action, false);
}

ISewingController* CStitchManager::getItsISewingController() const { return itsISewingController; }

bool CStitchManager::startBehavior() {
  if (CObservableReactive::startBehavior()) return true;
  traceLine(TCSI::eTraceWarning, " CStitchManager::startBehavior() failed !!!");
  return false;
}

// Stores a plain pointer without taking ownership. With null, `processor()` answers null and the
// operations that depend on it do nothing or answer false, 0 or "empty".
void CStitchManager::setItsISewingController(ISewingController* sewingController) {
  itsISewingController = sewingController;
}

// ---- changes of the stitch program ----

bool CStitchManager::loadNewCombination(const SDDI::TCatalogReaderPtr& aCombinationReader) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return false;
  // `itsISewingController` needs no check of its own here, since a processor can only have come
  // from it. The move is made before the load, while the old combination is still in place, and
  // its answer decides whether tie-up stitches are released at the end.
  const bool tieUp = itsISewingController->doMoveToProcessorPosition();
  const bool result = sewingProcessor->loadUserStitchData(aCombinationReader);
  std::int32_t mode = 0;
  // Read after the load, so the mode is that of the new combination. With STITCH_COUNTER_REPLAY,
  // for example, the starter is asked for its stitch counter pattern.
  if (currentLengthControlMode(*sewingProcessor, &mode)) rewindToLengthControlPattern(mode);
  if (tieUp) releaseTieUpStitches();
  return result;
}

void CStitchManager::loadAndInsertPattern(const SDDI::TCatalogReaderPtr& aCombinationReader,
                                          std::int32_t aPatternIdx,
                                          ISewingController* aTheSewingController) {
  if (aTheSewingController == nullptr) return;
  // Must be posted before the invalidation below. `sewing` does not handle the invalidation, so in
  // the opposite order it would be lost; in this order the chart goes from `sewing` to `selected`
  // and then to `deselected`.
  enterEditing();
  if (isImplicitRewindRequired()) invalidateSelection();
  const bool tieUp = aTheSewingController->doMoveToProcessorPosition();
  {
    // The inner block limits the timer's life to the processor call, so the move before it and the
    // release after it are not part of the measurement.
    TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                            " ++++++++++++++++ CStitchManager::loadAndInsertPattern()   "
                            "itsISewingController->getItsIUniversalSewingProcessor()->"
                            "loadAndInsertPattern( aCombinationReader, aPatternIdx) selber");
    if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) {
      sewingProcessor->loadAndInsertPattern(aCombinationReader, aPatternIdx);
    }
  }
  if (tieUp) releaseTieUpStitches();
}

void CStitchManager::loadCombinationAndReplacePattern(
    const SDDI::TCatalogReaderPtr& aCombinationReader, std::int32_t patternIndex,
    ISewingController* aTheSewingController) {
  if (aTheSewingController == nullptr) return;
  enterEditing();
  // Unlike insertion and removal, a replacement does not invalidate the selection, so a later
  // start from `selected` resumes at the iterator position instead of at the start of the pattern
  // group.
  const bool tieUp = aTheSewingController->doMoveToProcessorPosition();
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) {
    sewingProcessor->replacePattern(aCombinationReader, patternIndex);
  }
  if (tieUp) releaseTieUpStitches();
}

void CStitchManager::removePatternFromCombination(std::int32_t patternIndex,
                                                  ISewingController* aTheSewingController) {
  // The null test is needed besides the helper, because `isMachineStopped` takes a null controller
  // for a stopped machine. A refusal happens before anything is posted, so the state does not
  // change either.
  if (aTheSewingController == nullptr || !isMachineStopped(aTheSewingController)) return;
  enterEditing();
  if (isImplicitRewindRequired()) invalidateSelection();
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) {
    sewingProcessor->removePattern(patternIndex);
  }
}

void CStitchManager::rewindToStart() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  const bool tieUp = itsISewingController->doMoveToProcessorPosition();
  // Restarts the combination without entering `editing`. The tie-up answer is taken before the
  // restart and acted on after it, as in the loading operations.
  sewingProcessor->restartCombination();
  if (tieUp) releaseTieUpStitches();
}

bool CStitchManager::saveCombination(const SDDI::TCatalogWriterPtr& writer) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr && sewingProcessor->saveCombination(writer);
}

void CStitchManager::resetStitchSettings(std::int32_t layer, std::int32_t value) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  // The fitted mark is dropped only while the main drive stands still; during sewing it is left as
  // it is.
  if (!itsISewingController->isMainDriveRunning()) itsISewingController->setNeedleBarRangeFitted(false);
  sewingProcessor->clearParameterLayer(layer, value != 0, -1);
  // The range is taken from the last published parameter, so it has to be read after the layer has
  // been cleared.
  itsISewingController->setRestrictedRangeX(
      PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE));
  itsISewingController->updateRestrictedRangeX(false);
  itsISewingController->setMsgBusClientFlag(false);

  constexpr std::int32_t kFeatures[] = {PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                                        PARI::SEW_MM_COUNTER_IS_ACTIVE};
  bool lengthControlled = false;
  for (const std::int32_t id : kFeatures) {
    // Presence alone counts, so a flag that holds false also marks the combination as length
    // controlled. The manual flag is left out, as manual mode has no replay counterpart.
    if (!sewingProcessor->getParameter(id, -1, -1, -1, false).isNull()) {
      lengthControlled = true;
      break;
    }
  }
  if (!lengthControlled) return;
  const PARI::TParameterConstPtr mode =
      sewingProcessor->getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, false);
  if (!hasValue(mode)) return;
  std::int32_t recording = 0;
  // Each replay mode maps to the recording mode of the same feature: STITCH_COUNTER_REPLAY becomes
  // STITCH_COUNTER_RECORDING. A mode that is already recording, or MANUAL, falls to the default
  // and nothing is written.
  switch (mode->getValue(PARI::TEMP, true)->getLong()) {
    case LMS_REPLAY:
      recording = LMS_RECORDING;
      break;
    case STITCH_COUNTER_REPLAY:
      recording = STITCH_COUNTER_RECORDING;
      break;
    case MM_COUNTER_REPLAY:
      recording = MM_COUNTER_RECORDING;
      break;
    default:
      return;
  }
  // The processor handed out a const parameter, so the change is made on a clone and goes back
  // through `setControlLinkValue`.
  const PARI::TParameterPtr change(PARI::CParameter::clone(mode.get()));
  change->setTempLong(recording);
  sewingProcessor->setControlLinkValue(change, nullptr, true, true, true, PARI::TEMP);
}

std::int32_t CStitchManager::storeCombinationSettings() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr ? sewingProcessor->storeCombinationSettings() : 0;
}

void CStitchManager::saveSettings() {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) sewingProcessor->saveSettings();
}

// ---- called by the sewing controller and other parts ----

bool CStitchManager::applyConnectingStitches(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return false;
  // Posted even when no processor is available, so the state can change although the answer is
  // false. Only a null parameter leaves the statechart alone.
  enterEditing();
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr && sewingProcessor->applyConnectingStitches(parameter);
}

void CStitchManager::quitEditing() { toSwcQuitEditing(); }

void CStitchManager::toSwcQuitEditing() {
  // A stack object is enough here because the trigger is taken before the call returns. Events
  // given to `post` must come from the heap instead, since they outlive the call.
  toSwcQuitEditing_CStitchManager_Event ev;
  takeTrigger(ev);
}

void CStitchManager::requestStartSewing(std::int32_t aStartParameter) {
  const CSwcConfiguration* configuration =
      itsISewingController != nullptr ? itsISewingController->getItsCSwcConfiguration() : nullptr;
  // Without a controller or a configuration the synchronous way is used. With events enabled, a
  // start with parameter 5 in `sewing` passes through two queued events, each carrying 5, before
  // the controller confirms 5.
  if (configuration != nullptr && configuration->getUseEventsForNotifyImmediatelyBeforeStart()) {
    post(new evSWCStartSewing(aStartParameter));
  } else {
    toSwcStartSewing(aStartParameter);
  }
}

void CStitchManager::toSwcStartSewing(std::int32_t aStartParameter) {
  toSwcStartSewing_CStitchManager_Event ev(aStartParameter);
  takeTrigger(ev);
}

void CStitchManager::enterEditing() {
  if (evSWCEnterEditing::getUsedCount() != 0) return;
  post(new evSWCEnterEditing());
}

// Takes effect in `deselected` only. Unlike `enterEditing`, there is no check for a waiting event,
// so repeated calls queue repeated events.
void CStitchManager::validateSelection() { post(new evSWCSelectionValidated()); }

void CStitchManager::invalidateSelection() { post(new evSWCSelectionInvalidated()); }

void CStitchManager::requestPostProcessing() {
  if (evSwcPostProcessing::getUsedCount() != 0) return;
  // The drive is checked when the request is made, not when the event is handled. A request during
  // sewing is dropped and has to be made again after the stop.
  if (itsISewingController != nullptr && itsISewingController->isMainDriveRunning()) return;
  post(new evSwcPostProcessing());
}

void CStitchManager::releaseTieUpStitches() {
  if (evSwcReleaseTieUpStitches::getUsedCount() != 0) return;
  post(new evSwcReleaseTieUpStitches());
}

// No processor counts as empty, which also makes `isImplicitRewindRequired` answer true for mode
// 2.
bool CStitchManager::isCombinationEmpty() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor == nullptr || sewingProcessor->isCombinationEmpty();
}

std::uint16_t CStitchManager::getCombinationObjectId() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr ? sewingProcessor->getCombinationObjectId() : 0;
}

bool CStitchManager::getCombinationTitle(std::string& title) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr && sewingProcessor->getCombinationTitle(title);
}

void CStitchManager::exportSewnStitches(bool flag) {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) {
    sewingProcessor->exportSewnStitches(flag);
  }
}

void CStitchManager::notifyModeChanged() {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor()) {
    sewingProcessor->noStitchManagerOperation();
  }
}

void CStitchManager::reapplyCombinationMode() {
  if (itsISewingController == nullptr) return;
  if (itsISewingController->isCombinationMode()) {
    itsISewingController->enterCombinationMode();
  } else {
    itsISewingController->enterSingleMode();
  }
}

bool CStitchManager::isImplicitRewindRequired() {
  const PARI::TParameterConstPtr mode =
      PARI::getLastParameterChanged(PARI::SEW_COMBINATION_REWIND_IMPLIZIT_MODE);
  // Rewinding is the default: a missing value and every number other than 0 and 2 answer true.
  // Value 0 switches it off, and 2 asks for it only while the combination is empty.
  if (!hasValue(mode)) return true;
  switch (mode->getValue(PARI::TEMP, true)->getLong()) {
    case 0:
      return false;
    case 2:
      return isCombinationEmpty();
    default:
      return true;
  }
}

bool CStitchManager::isMachineStopped(ISewingController* sewingController) {
  if (sewingController != nullptr && sewingController->isMainDriveRunning()) {
    traceLine(TCSI::eTraceInfo, "machine is running --> function NOT supported");
    return false;
  }
  return true;
}

// ---- private ----

USPI::IUniversalSewingProcessor* CStitchManager::processor() const {
  // Callers rely on this: a processor that is not null proves that `itsISewingController` is set,
  // so they use the controller without testing it again.
  return itsISewingController != nullptr ? itsISewingController->getItsIUniversalSewingProcessor()
                                         : nullptr;
}

// Only leaves are answered, never `editing` itself, which would lose the choice between `selected`
// and `deselected`. `sewing` is the answer when neither of those is active.
oxf::OMState& CStitchManager::activeLeaf() const {
  if (itsDeselected->isActive()) return *itsDeselected;
  if (itsSelected->isActive()) return *itsSelected;
  return *itsSewing;
}

void CStitchManager::post(oxf::OMEvent* event) {
  // An accepted event belongs to the runtime and must not be touched again. A refused one is still
  // owned here, so it is deleted before the assertion is raised.
  if (send(event)) return;
  delete event;
  TCSI::assertThat(false, kStitchManagerSource);
}

void CStitchManager::confirmStart(std::int32_t aStartParameter) {
  if (itsISewingController != nullptr) itsISewingController->doConfirmReadyForStart(aStartParameter);
}

void CStitchManager::resumeAtIteratorPosition() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  // An answer of 0 means there is no position to resume at, and the processor stays where it is.
  if (sewingProcessor->getCommandIteratorPosition(pattern, segment, action) == 0) return;
  rewindProcessor(pattern, segment, action, false);
  // A negative action means the iterator stands on a whole pattern or segment, so the combination
  // is initialised from the pattern. Position (2, -1, -1) leads to `initCombination(2)`, while (2,
  // 0, 5) forces the process trigger instead.
  if (action < 0) {
    itsISewingController->initCombination(pattern);
  } else {
    itsISewingController->doForceProcessTrigger();
  }
}

void CStitchManager::restartFromPatternGroup() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  std::int32_t current = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  sewingProcessor->getCurrentPosition(current, segment, action);
  // All three bounds start at the current pattern, so they stay valid if the call leaves them
  // unwritten. Only `first` is used: with pattern 4 in a group from 3 to 5, the processor is
  // rewound to 3.
  std::int32_t first = current;
  std::int32_t next = current;
  std::int32_t last = current;
  sewingProcessor->getPatternGroupBounds(first, next, last);
  sewingProcessor->rewind(first, -1, -1, false);
  itsISewingController->updateProcessorCombination(first);
  // Comes after the rewind, so the iterator is read at its new place and the same initialising
  // steps follow as for a start from `selected`.
  resumeAtIteratorPosition();
}

void CStitchManager::postProcess() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  // The position is taken before the elongation is applied, because the pattern index is needed
  // for the rewind afterwards.
  sewingProcessor->getCurrentPosition(pattern, segment, action);
  if (!sewingProcessor->applyElongationToCurrentCombination()) return;
  if (CSwcCombinationStarter* starter = itsISewingController->getItsCSwcCombinationStarter()) {
    // Called directly and not through the starter's queue, so the rewind is finished before the
    // axis and the thread tension are set. Segment and action are given as -1, so the pattern
    // begins anew.
    starter->rewindAndInitialise(pattern, -1, -1, false);
  }
  itsISewingController->doSetSewingWorkerAxisEnabled(false);
  itsISewingController->doUpdateThreadTension();
}

void CStitchManager::rewindToLengthControlPattern(std::int32_t mode) {
  CSwcCombinationStarter* starter = itsISewingController->getItsCSwcCombinationStarter();
  if (starter == nullptr) return;
  // Recording and replay of a feature share one pattern and so one rewind. The starter queues
  // these rewinds for its own statechart, so the position need not have changed when this returns.
  // Other modes leave it alone.
  switch (mode) {
    case LMS_REPLAY:
    case LMS_RECORDING:
      starter->rewindToLMSPattern();
      break;
    case STITCH_COUNTER_RECORDING:
    case STITCH_COUNTER_REPLAY:
      starter->rewindToStitchCounterPattern();
      break;
    case MANUAL:
      starter->rewindToManualPattern();
      break;
    case MM_COUNTER_RECORDING:
    case MM_COUNTER_REPLAY:
      starter->rewindToMmCounterPattern();
      break;
    default:
      break;
  }
}

}  // namespace SWC
