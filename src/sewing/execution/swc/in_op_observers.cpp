/*
 * Passes changes of machine parameters on to the sewing controller, or has the presser-foot
 * recommendation recomputed. Most of these operations use the notification purely as a trigger or
 * read one value from it, and end without calling the base notifyChange, so they leave the control
 * link alone. The tie-up observer is the exception: it writes through the base and keeps state
 * between calls, in order to recognise its own publication when it returns.
 */
#include "sewing/execution/swc/in_op_observers.h"

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"

namespace SWC {

namespace {

// Dereferences without a test, so hasValue must have succeeded first. The value is the TEMP one,
// or that of a lower layer if TEMP is empty.
const PARI::CVariant& effective(const PARI::TParameterConstPtr& parameter) {
  return *parameter->getValue(PARI::TEMP, true);
}

}  // namespace

// ---- CInOpHeadFrameButtonMode ----

const char* CInOpHeadFrameButtonMode::getOperationName() const { return "CInOpHeadFrameButtonMode"; }

void CInOpHeadFrameButtonMode::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  // The controller call wants a place for its answer; what it leaves there is not evaluated.
  bool ok = true;
  getItsISewingController()->setHeadFrameButtonMode(effective(parameter).getLong(), &ok);
}

// ---- CInOpAllowedNeedleBarRange ----

const char* CInOpAllowedNeedleBarRange::getOperationName() const { return "CInOpAllowedNeedleBarRange"; }

// The parameter is ignored: the controller works from the range it obtains itself, so a
// notification without a value triggers the update too.
void CInOpAllowedNeedleBarRange::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  getItsISewingController()->updateRestrictedRangeX(false);
}

// The range is read from the last publication by the controller itself.
void CInOpAllowedNeedleBarRange::reservedOperation1() {
  (void)PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  getItsISewingController()->updateRestrictedRangeX(false);
}

void CInOpAllowedNeedleBarRange::reservedOperation2() {
  (void)PARI::getLastParameterChanged(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE);
  getItsISewingController()->updateRestrictedRangeX(false);
}

// The one route in this class that hands the controller a concrete range; the others only ask it
// to update.
void CInOpAllowedNeedleBarRange::applyAllowedNeedleBarRange(const PARI::TParameterConstPtr& parameter) {
  getItsISewingController()->setRestrictedRangeX(parameter);
}

bool CInOpAllowedNeedleBarRange::notifySewingStarted() {
  // Only the start of sewing passes true; the stop and the change notifications pass false.
  return getItsISewingController()->updateRestrictedRangeX(true);
}

bool CInOpAllowedNeedleBarRange::notifySewingStopped() {
  return getItsISewingController()->updateRestrictedRangeX(false);
}

// ---- CInOpMachineUpperFeedYFactorChanged ----

const char* CInOpMachineUpperFeedYFactorChanged::getOperationName() const {
  return "CInOpMachineUpperFeedYFactorChanged";
}

void CInOpMachineUpperFeedYFactorChanged::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  getItsISewingController()->doUpdateUpperFeedY();
}

// ---- CInOpThreadTensionOffsetChanged ----

const char* CInOpThreadTensionOffsetChanged::getOperationName() const { return "CInOpThreadTensionOffsetChanged"; }

// The offset is not handed over, so the controller has to find the current one itself.
void CInOpThreadTensionOffsetChanged::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  getItsISewingController()->doUpdateThreadTension();
}

// ---- CInOpInsertTieUpStitches ----

const char* CInOpInsertTieUpStitches::getOperationName() const { return "CInOpInsertTieUpStitches"; }

// Example with SEW_TIE_UP_STITCHES = 3: the dedicated stitches are set to 0, 3 is noted as pending
// and published, and the value is written at the end. When the 3 comes back it matches the note,
// clears it and returns. A count of 0 is only written.
void CInOpInsertTieUpStitches::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (hasValue(parameter)) {
    const std::int32_t id = parameter->getId();
    const std::int32_t count = effective(parameter).getLong();
    // An empty optional never equals a count, so without a pending publication this is false. A
    // different count arriving in between is handled as a new change and, if above 0, replaces the
    // note.
    if (id == PARI::SEW_TIE_UP_STITCHES && myPendingEcho == count) {
      // The observer's own republication: released and written already.
      myPendingEcho.reset();
      return;
    }
    if (id == PARI::SEW_TIE_UP_STITCHES && count > 0) {
      getItsISewingController()->doSetTieUpStitches(0);
      // Noted before sending: should the notification come back while send is still running, it is
      // already recognised. Set afterwards, it would start another release and publication.
      myPendingEcho = count;
      (void)CMsgPARParameterChangedSender::send(
          PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(count))));
    } else if (id == PARI::VYX_TIE_UP_STITCHES && count > 0) {
      // Here the count itself is set, not 0, and nothing is published, so no echo has to be noted.
      getItsISewingController()->doSetTieUpStitches(count);
    }
  }
  // Reached by a parameter without a value as well, which skips the block above.
  CInOperation::notifyChange(parameter);
}

// ---- CInOpThreadlessStitching ----

const char* CInOpThreadlessStitching::getOperationName() const { return "CInOpThreadlessStitching"; }

void CInOpThreadlessStitching::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (!hasValue(parameter)) return;
  // Neither branch checks whether the mode was already on or off, so a repeated value repeats the
  // call.
  if (effective(parameter).getBool()) {
    getItsISewingController()->doSetConditionsForThreadlessStitchingMode();
  } else {
    getItsISewingController()->doRevokeConditionsForThreadlessSitchingMode();
  }
}

// ---- CInOpPresserFootPositionObserver ----

const char* CInOpPresserFootPositionObserver::getOperationName() const { return "CInOpPresserFootPositionObserver"; }

void CInOpPresserFootPositionObserver::notifyChange(const PARI::TParameterConstPtr& parameter) {
  if (getUniversalSewingProcessor() != nullptr) notifyPresserFootPositionChanged(parameter);
}

void CInOpPresserFootPositionObserver::notifyPresserFootPositionChanged(const PARI::TParameterConstPtr& parameter) {
  // Any other position ends here, for example 4. This observer therefore only ever reports the
  // nominal position as reached and never reports it as left.
  if (!hasValue(parameter) || effective(parameter).getLong() != kNominalPosition) return;
  ISewingController* const controller = getItsISewingController();
  traceLine(TCSI::eTraceInfo, TCSI::eKindMaster,
            "CInOpPresserFootPositionObserver::notifyPresserFootPositionChanged(...)  ====>  "
            "VYX_PRESSER_FOOT_LOGICAL_NOMINAL_POSITION  wird hier hardcodiert auf den Wert = 5  "
            "getestet....wir haben keinen enum!!!");
  // The tie-up stitches are updated before the controller is told that the foot is in position;
  // keep this order.
  controller->doUpdateTieUpStitches();
  controller->setPresserFootAtNominalPosition(true);
}

// ---- the presser-foot recommendation ----

const char* CInOpUpperFeedIsActivatedObserver::getOperationName() const {
  return "CInOpUpperFeedIsActivatedObserver";
}

// The value is not read, so switching the feed on or off has the same effect. The needle and
// stitch plate observers below do the same without asking for a processor.
void CInOpUpperFeedIsActivatedObserver::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  if (getUniversalSewingProcessor() != nullptr) updatePresserFootRecommendation();
}

const char* CInOpSewingToolNeedleName::getOperationName() const { return "CInOpSewingToolNeedleName"; }

void CInOpSewingToolNeedleName::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  updatePresserFootRecommendation();
}

const char* CInOpSewingToolStitchPlateName::getOperationName() const { return "CInOpSewingToolStitchPlateName"; }

void CInOpSewingToolStitchPlateName::notifyChange(const PARI::TParameterConstPtr& /*parameter*/) {
  updatePresserFootRecommendation();
}

}  // namespace SWC
