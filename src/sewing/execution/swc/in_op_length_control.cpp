/*
 * Each operation here reacts to one kind of parameter change and turns it into control-link
 * writes, rewinds through the combination starter, or calls on the sewing controller. Writes take
 * two routes: the base notifyChange, and writeForced, which goes straight to the processor. The
 * four length-control switches share a pattern: check the processor, pick a mode from the bool
 * value, write it, and rewind to the pattern belonging to that mode. The order of these steps
 * differs between them and matters, because a rewind runs with whatever mode is in the link at
 * that moment. The starter is a plain pointer fetched once at construction and may be null, so it
 * is tested before use.
 */
#include "sewing/execution/swc/in_op_length_control.h"

#include <string>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_length_control_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_lms_updater.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"

namespace SWC {
namespace {

// The start of the current pattern, for the combination starter.
constexpr std::int32_t kPatternStart = 1;

void traceInfo(const std::string& text) { traceLine(TCSI::eTraceInfo, text); }

// The link may be missing, so callers test the result with isNull or hasValue, or read it through
// longOf with a fallback.
PARI::TParameterConstPtr linkOf(USPI::IUniversalSewingProcessor* processor, std::int32_t id) {
  return processor->getParameter(id, -1, -1, -1, false);
}

// A copy of the parameter with the bool value.
PARI::TParameterPtr boolCopy(const PARI::TParameterConstPtr& parameter, bool value) {
  // The incoming parameter is const and may be held by others, so the value is changed on a clone
  // and the caller's object keeps its own.
  PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
  copy->setTempBool(value);
  return copy;
}

}  // namespace

// ---- shared ----

CInOpWithStarter::CInOpWithStarter(ISewingController* controller)
    : CInOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

// Bypasses the base notifyChange and hands the processor a clone, because setControlLinkValue
// takes a non-const parameter. The result is dropped: a caller cannot tell a refused write from a
// successful one, and a null parameter or missing processor ends quietly.
void CInOpWithStarter::writeForced(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || parameter.isNull()) return;
  (void)processor->setControlLinkValue(PARI::TParameterPtr(PARI::CParameter::clone(parameter.get())), nullptr, true,
                                       true, true, PARI::TEMP);
}

// The qualified base call is essential. A plain notifyChange would dispatch to the derived
// override, which would take the mode parameter for its own switch and run again.
void CInOpWithStarter::writeMode(std::int32_t mode) {
  CInOperation::notifyChange(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(mode))));
}

// ---- the length-control switches ----

void CInOpActivateManual::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  // The link only has to exist here; it may be without a value. The millimetre counter and sensor
  // switches below also require a value in it.
  if (processor == nullptr || linkOf(processor, PARI::SEW_LENGTH_CONTROL_MODE).isNull()) return;
  CSwcCombinationStarter* const starter = getItsCSwcCombinationStarter();
  if (boolOf(parameter)) {
    traceInfo("SEW_MANUAL_IS_ACTIVE  auf true ---> manual");
    // Saving has to come before writeMode replaces the link's value. Saved afterwards, the
    // remembered mode would be manual (4) itself, and switching off could not lead back.
    if (starter != nullptr) {
      starter->saveLengthControlMode();
      starter->rewindToManualPattern();
    }
    // Updated after the rewind but before mode 4 is written. This branch passes only the mode to
    // the base, not the switch parameter.
    updateSnapShot(-1);
    writeMode(MANUAL);
    return;
  }
  traceInfo("SEW_MANUAL_IS_ACTIVE  auf false ---> LMS");
  CInOperation::notifyChange(parameter);
  // The mode comes back before the rewind, so the first pattern starts under the restored mode.
  // Without a starter nothing was remembered, and only the switch value is written.
  if (starter != nullptr) {
    starter->restoreLengthControlMode();
    starter->rewindToFirstPattern();
  }
  updateSnapShot(-1);
}

// The switch value goes in first, then the mode, then the rewind, so the rewind already meets the
// new mode. For example, true arriving in mode 2 gives mode 6 and false gives mode 7; the previous
// mode is not taken into account, it only has to have a value.
void CInOpActivateMmCounter::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(linkOf(processor, PARI::SEW_LENGTH_CONTROL_MODE))) return;
  const bool recording = boolOf(parameter);
  traceInfo(recording ? "SEW_MM_COUNTER_IS_ACTIVE = true ---> MilliMeter recording"
                      : "SEW_MM_COUNTER_IS_ACTIVE = false ---> MilliMeter replay");
  writeForced(parameter);
  writeMode(recording ? MM_COUNTER_RECORDING : MM_COUNTER_REPLAY);
  if (getItsCSwcCombinationStarter() != nullptr) getItsCSwcCombinationStarter()->rewindToMmCounterPattern();
}

void CInOpActivateLMS::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // The controller is dereferenced before any check, so this operation needs one, although the
  // base class constructor accepts null. The rest follows the same order as the millimetre
  // counter: forced value, mode, rewind.
  USPI::IUniversalSewingProcessor* const processor = getItsISewingController()->getItsIUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(linkOf(processor, PARI::SEW_LENGTH_CONTROL_MODE))) return;
  const bool recording = boolOf(parameter);
  traceInfo(recording ? "SEW_LMS_IS_ACTIVE  auf true ---> LMS recording"
                      : "SEW_LMS_IS_ACTIVE  auf false ---> LMS replay");
  writeForced(parameter);
  writeMode(recording ? LMS_RECORDING : LMS_REPLAY);
  if (getItsCSwcCombinationStarter() != nullptr) getItsCSwcCombinationStarter()->rewindToLMSPattern();
}

// The outcome depends on three facts: whether the first pattern has counter settings, whether a
// stitch counter mode is running, and the incoming value. With settings the value alone picks the
// mode. Without them the current mode decides as well, so the same value can start or end
// counting.
void CInOpActivateStitchCounter::notifyChange(const PARI::TParameterConstPtr& parameter) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !hasValue(parameter)) return;
  CSwcCombinationStarter* const starter = getItsCSwcCombinationStarter();
  const auto rewind = [starter] {
    if (starter != nullptr) starter->rewindToStitchCounterPattern();
  };
  bool carriesSettings = false;
  for (const std::int32_t id :
       {PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, PARI::SEW_MM_COUNTER_IS_ACTIVE}) {
    // Index 0 asks for the first pattern, unlike linkOf, which passes -1. One hit among the three
    // ids is enough, and it is the presence of a value that counts: a stored false qualifies too.
    if (hasValue(processor->getParameter(id, 0, -1, -1, false))) carriesSettings = true;
  }
  // A missing mode falls back to 0, which counts as not counting, so unlike the other switches
  // this one also runs without a mode value.
  const std::int32_t mode = longOf(linkOf(processor, PARI::SEW_LENGTH_CONTROL_MODE), 0);
  const bool counting = mode == STITCH_COUNTER_RECORDING || mode == STITCH_COUNTER_REPLAY;
  const bool on = boolOf(parameter);
  if (carriesSettings) {
    // Coming from another mode, the rewind happens twice: here, before the writes, and again after
    // them under the new mode. From mode 0 with true: rewind, mode 2, forced switch value, rewind.
    // From mode 2 with false: mode 3, forced value, one rewind.
    if (!counting) rewind();
    traceInfo(on ? "SEW_STITCH_COUNTER_IS_ACTIVE = true ---> StCnt recording"
                 : "SEW_STITCH_COUNTER_IS_ACTIVE = false ---> StCnt replay");
    writeMode(on ? STITCH_COUNTER_RECORDING : STITCH_COUNTER_REPLAY);
    writeForced(parameter);
    rewind();
    return;
  }
  if (counting && on) {
    // Switching on again while counting switches the counter off.
    writeForced(PARI::TParameterConstPtr(
        new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE, new PARI::CVariant(std::int32_t{0}))));
    // This publication carries only the id, with no value attached.
    getItsISewingController()->publishParameter(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE)));
    writeForced(parameter);
    // Counting has ended, so the target is the first pattern and not the stitch counter pattern.
    if (starter != nullptr) starter->rewindToFirstPattern();
    // Receivers are told false although true came in. The clone keeps the incoming parameter
    // unchanged.
    getItsISewingController()->publishParameter(boolCopy(parameter, false));
    return;
  }
  // Only a false value gets this far while counting, since true returned above. Recording (2) or
  // replay (3) both end in replay (3).
  if (counting) {
    writeForced(parameter);
    writeMode(STITCH_COUNTER_REPLAY);
    rewind();
    return;
  }
  // Not counting and no settings: recording starts whatever value came in. With mode 0 and an
  // incoming false, the mode becomes 2 and the switch is written and published as true.
  rewind();
  writeMode(STITCH_COUNTER_RECORDING);
  // One clone serves both the write and the publication, so the link and the receivers get the
  // same value.
  const PARI::TParameterConstPtr switchedOn = boolCopy(parameter, true);
  writeForced(switchedOn);
  getItsISewingController()->publishParameter(switchedOn);
}

// ---- measurements ----

void CInOpLMSSensor::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  traceLine(TCSI::eTraceWarning, "LMS-Absolut Value NOT handled!!!");
}

// Needs neither processor nor starter: the parameter goes unread to the updater singleton, which
// deals with missing values itself or not at all.
void CInOpLMSSensor::notifyChangeRequest(const PARI::TParameterConstPtr& parameter) {
  CSwcLMSUpdater::getInstance()->requestUpdateLMSValue(parameter);
}

// ---- selection ----

void CInOpSelectPattern::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  const std::int32_t pattern = parameter->getValue(PARI::TEMP, true)->getLong();
  // The worker axis is enabled just for the rewind and disabled again right after, whether or not
  // the rewind succeeded. An early return placed between the two calls would leave it enabled.
  ISewingController* const controller = getItsISewingController();
  (void)controller->doSetSewingWorkerAxisEnabled(true);
  if (getItsCSwcCombinationStarter() != nullptr) {
    (void)getItsCSwcCombinationStarter()->rewindAndInitialise(pattern, -1, -1, false);
  }
  (void)controller->doSetSewingWorkerAxisEnabled(false);
  (void)controller->doUpdateThreadTension();
  // Comes after the rewind so that the selection is validated against the new pattern, with
  // editing entered first.
  if (CStitchManager* const stitchManager = controller->getItsCStitchManager()) {
    stitchManager->enterEditing();
    stitchManager->validateSelection();
  }
}

void CInOpSelectSegment::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const std::int32_t segment = parameter->getValue(PARI::TEMP, true)->getLong();
  // The parameter names only the segment; the pattern comes from the processor's state output.
  // With current pattern 1 and an incoming segment 2, the starter gets (1, 2). If the current
  // pattern is unknown, nothing is rewound.
  const PARI::TParameterConstPtr pattern(
      processor->getStateOutputParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, -1, -1, -1));
  if (!hasValue(pattern) || getItsCSwcCombinationStarter() == nullptr) return;
  (void)getItsCSwcCombinationStarter()->rewindAndInitialise(pattern->getValue(PARI::TEMP, true)->getLong(), segment,
                                                            -1, false);
}

// ---- machine state ----

void CInOpInsertSecuringStitchesInSingleMode::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // Written before the conditions below, so the value is kept even when no restart follows.
  CInOperation::notifyChange(parameter);
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr || !processor->isAtSegmentEnd()) return;
  // A veto from the controller or a value of false leaves it at the write.
  if (getItsISewingController()->isUpdateInWindowVetoed() || !boolOf(parameter)) return;
  if (getItsCSwcCombinationStarter() != nullptr) (void)getItsCSwcCombinationStarter()->startCombination(kPatternStart);
}

void CInOpInsertSecuringStitchesOnThreadCutterStarted::notifyChange(const PARI::TParameterConstPtr& parameter) {
  // Preparation precedes the write, so the stitches are ready when the new value takes effect. A
  // parameter with another id is only written.
  if (boolOf(parameter) && parameter->getId() == PARI::VYX_INSERT_SECURING_STITCHES_ON_TC) {
    (void)getItsISewingController()->prepareTieUpStitches();
  }
  CInOperation::notifyChange(parameter);
}

void CInOpPresserFootPressure::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const PARI::TParameterConstPtr dedicated = linkOf(processor, PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
  if (dedicated.isNull()) {
    CInOperation::notifyChange(parameter);
    return;
  }
  // Three cases: no dedicated link, only the general pressure is written (above); a dedicated link
  // without a user value, both are written; with a user value, only the dedicated one. A new
  // pressure of 2.5 then leaves the general link as it was.
  if (!dedicated->hasLayerValue(PARI::USER)) CInOperation::notifyChange(parameter);
  CInOperation::notifyChange(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, new PARI::CVariant(parameter->getValue(PARI::TEMP, true)->getFloat()))));
}

// The value must be present but is not read or written to a link; the change itself is the
// trigger.
void CInOpPresserFootChangeObserver::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (hasValue(parameter)) (void)getItsISewingController()->doUpdateTieUpStitches();
}

// The base gets its own clone, while the worker update gets the original afterwards. Only null is
// turned away, so a parameter without a value passes through.
void CInOpThreadTension::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  CInOperation::notifyChange(PARI::TParameterConstPtr(PARI::CParameter::clone(parameter.get())));
  (void)getItsISewingController()->updateControlLink(parameter);
}

void CInOpThreadTensionCorrection::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const PARI::TParameterConstPtr tension = linkOf(processor, PARI::SEW_THREAD_TENSION);
  if (!hasValue(tension)) return;
  // The correction is added to the default layer and not to the current tension, so repeated
  // corrections do not pile up. With a default of 0.4, a correction of 0.1 gives 0.5, and a later
  // 0.2 gives 0.6, not 0.7. Without a default nothing is written.
  const PARI::CVariant* const byDefault = tension->getValue(PARI::DEFAULT, false);
  if (byDefault == nullptr || byDefault->isNull()) return;
  const float correction = parameter->getValue(PARI::TEMP, true)->getFloat();
  // The limits travel along as minimum and maximum of the new tension parameter; a missing or null
  // one becomes 0.0 or 1.0. The sum is not clamped here.
  const PARI::CVariant* const min = parameter->getMin();
  const PARI::CVariant* const max = parameter->getMax();
  CInOperation::notifyChange(PARI::TParameterConstPtr(new PARI::CParameter(
      PARI::SEW_THREAD_TENSION, new PARI::CVariant(correction + byDefault->getFloat()),
      new PARI::CVariant(min != nullptr && !min->isNull() ? min->getFloat() : 0.0F),
      new PARI::CVariant(max != nullptr && !max->isNull() ? max->getFloat() : 1.0F))));
}

void CInOpPermanentReverseSewing::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (getUniversalSewingProcessor() != nullptr) CInOperation::notifyChange(parameter);
}

void CInOpPermanentReverseIteration::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (getUniversalSewingProcessor() == nullptr) return;
  // A new parameter under the other id takes over only the bool; layers and limits of the incoming
  // one are left behind.
  CInOperation::notifyChange(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SEW_PERMANENT_REVERSE_Y, new PARI::CVariant(boolOf(parameter)))));
}

// The names are string literals: they stay valid for the whole run and must not be freed.
const char* CInOpActivateManual::getOperationName() const { return "CInOpActivateManual"; }
const char* CInOpActivateMmCounter::getOperationName() const { return "CInOpActivateMmCounter"; }
const char* CInOpActivateLMS::getOperationName() const { return "CInOpActivateLMS"; }
const char* CInOpActivateStitchCounter::getOperationName() const { return "CInOpActivateStitchCounter"; }
const char* CInOpLMSSensor::getOperationName() const { return "CInOpLMSSensor"; }
const char* CInOpSelectPattern::getOperationName() const { return "CInOpSelectPattern"; }
const char* CInOpSelectSegment::getOperationName() const { return "CInOpSelectSegment"; }
const char* CInOpInsertSecuringStitchesInSingleMode::getOperationName() const {
  return "CInOpInsertSecuringStitchesInSingleMode";
}
const char* CInOpInsertSecuringStitchesOnThreadCutterStarted::getOperationName() const {
  return "CInOpInsertSecuringStitchesOnThreadCutterStarted";
}
const char* CInOpPresserFootPressure::getOperationName() const { return "CInOpPresserFootPressure"; }
const char* CInOpPresserFootChangeObserver::getOperationName() const { return "CInOpPresserFootChangeObserver"; }
const char* CInOpThreadTension::getOperationName() const { return "CInOpThreadTension"; }
const char* CInOpThreadTensionCorrection::getOperationName() const { return "CInOpThreadTensionCorrection"; }
const char* CInOpPermanentReverseSewing::getOperationName() const { return "CInOpPermanentReverseSewing"; }
const char* CInOpPermanentReverseIteration::getOperationName() const { return "CInOpPermanentReverseIteration"; }

}  // namespace SWC
