/*
 * Turns notifications about control links and state outputs into updates of the current stitch,
 * the snapshot and the controller, and passes most of them on to COutOperation for the common
 * path. The classes differ in whether their own work comes before or after that base call, and in
 * which notifications they withhold, replace by another or send on under another id. Values are
 * read afresh at each notification, so the parameter that triggered it is not carried along. What
 * the objects keep is little: a last position, a few flags, cached zeros and pointers taken from
 * the controller at construction.
 */
#include "sewing/execution/swc/out_op_geometry_feed_securing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kOutOpGeometryFeedSecuringSource = "swc/defaultconfig/coutoperation";

// The baseline must move at least this far to refresh the snapshot.
constexpr double kBaselineTolerance = 0.001;
// A distortion below this is none.
constexpr double kNoDistortion = 0.0001;
// A combination angle strictly inside these bounds turns the combination.
constexpr double kSmallestAngle = 0.001;
constexpr double kLargestAngle = 359.999;
// The pattern type whose angle is published without value.
constexpr std::int32_t kPatternTypeWithoutAngle = 44;

// Dereferences the result unchecked, so a parameter must have passed hasValue first, as it has at
// each call here. The true lets the lookup fall back to another layer when TEMP holds nothing.
const PARI::CVariant& effective(const PARI::TParameterConstPtr& parameter) {
  return *parameter->getValue(PARI::TEMP, true);
}

// The layer's value (with fallback) as a float; 0 for none.
float layerFloat(const PARI::TParameterConstPtr& parameter, std::int32_t layer) {
  if (parameter.isNull()) return 0.0F;
  const PARI::CVariant* value = parameter->getValue(layer, true);
  // A value that is present but not numeric also counts as 0, so the callers get a usable number
  // in each case.
  return value != nullptr && value->isNumeric() ? value->getFloat() : 0.0F;
}

// Relies on the three mirror ids (combination, pattern, segment) being consecutive. If first were
// 100, then 100, 101 and 102 would pass and 103 would not; the mirror operations also use the
// distance from first as the element to rewind to.
bool isMirrorScope(std::int32_t id, std::int32_t first) { return id >= first && id <= first + 2; }

// The control link fetched again with the id it must have.
PARI::TParameterConstPtr fetchChecked(std::int32_t id) {
  // A missing link is handed on as null and is no assertion failure; callers must test for it.
  // Only a link that exists under a different id trips the assertion.
  PARI::TParameterConstPtr link = readLink(id);
  if (!link.isNull()) TCSI::assertThat(link->getId() == id, kOutOpGeometryFeedSecuringSource);
  return link;
}

}  // namespace

// ---- COutOpBaselinePosition ----

const char* COutOpBaselinePosition::getOperationName() const { return "COutOpBaselinePosition"; }

void COutOpBaselinePosition::checkBaseline() {
  const PARI::TParameterConstPtr baseline = readOutput(PARI::SEW_BASELINE_POSITION);
  if (!hasValue(baseline)) return;
  const double position = static_cast<double>(effective(baseline).getFloat());
  // The comparison is with the position of the last refresh, not of the last notification, so
  // small moves add up. After a refresh at 2.0, positions 2.0004 and 2.0008 do nothing, and 2.0012
  // refreshes and becomes the new reference.
  if (std::fabs(position - myLastBaselinePosition) < kBaselineTolerance) return;
  updateSnapShot(-1);
  myLastBaselinePosition = position;
}

void COutOpBaselinePosition::onNotification(ENotification notification, std::int32_t id) {
  // The check comes before the common path, so a due snapshot refresh is done by the time the
  // notification is passed on.
  if (isOneOf(notification, {eSOChangeValue, eSOEnterScope, eSOExitScope})) checkBaseline();
  COutOperation::onNotification(notification, id);
}

// ---- COutOpOffsetX ----

const char* COutOpOffsetX::getOperationName() const { return "COutOpOffsetX"; }

// Reads the offset link itself, so it works the same whichever id the notification carried.
// Without a link nothing is updated or published here, though the caller still passes the
// notification on.
void COutOpOffsetX::applyOffset() {
  const PARI::TParameterConstPtr offset = fetchChecked(PARI::SEW_OFFSET_X);
  if (offset.isNull()) return;
  (void)getItsISewingController()->updateControlLink(offset);
  // The current parameter is set before publish is called for the id; keep this order when adding
  // steps.
  setCurrentParameter(offset);
  updateCurrentStitch(PARI::SEW_OFFSET_X, false);
  updateSnapShot(-1);
  publish(PARI::SEW_OFFSET_X);
}

void COutOpOffsetX::onNotification(ENotification notification, std::int32_t id) {
  // Every notification that is not a state output applies the offset, leaving the scope included.
  if (!isStateOutput(notification)) applyOffset();
  COutOperation::onNotification(notification, id);
}

// ---- COutOpChangePatternOffset ----

const char* COutOpChangePatternOffset::getOperationName() const { return "COutOpChangePatternOffset"; }

// More than a query: it returns true as soon as one of the two offsets is non-zero, but with both
// at zero or without value it also resets both balances and leaves their scopes. Call it only
// where that side effect is wanted.
bool COutOpChangePatternOffset::checkOffset() {
  for (const std::int32_t id : {PARI::SEW_CHANGE_PATTERN_OFFSET_X, PARI::SEW_CHANGE_PATTERN_OFFSET_Y}) {
    const PARI::TParameterConstPtr offset = readLink(id);
    if (hasValue(offset) && effective(offset).getLong() != 0) return true;
  }
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  constexpr std::array<std::int32_t, 2> kBalances{PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X,
                                                  PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y};
  for (std::size_t index = 0; index < kBalances.size(); ++index) {
    const std::int32_t id = kBalances[index];
    if (processor != nullptr) {
      PARI::TParameterConstPtr& zero = myBalanceZeros[index];
      // Each zero is created on first need and kept for later calls. It goes through writtenCopyOf
      // because the processor may keep what it is given.
      if (zero.isNull()) zero = PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(std::int32_t{0})));
      (void)processor->setControlLinkValue(writtenCopyOf(zero), nullptr, false, false, false, PARI::TEMP);
    }
    // The qualified call goes straight to the base class. Through the virtual method it would land
    // in this class's own scope handling again. It runs even without a processor, so the balances
    // are left in that case too.
    COutOperation::onNotification(eCLExitScope, id);
  }
  return false;
}

void COutOpChangePatternOffset::changeOffset(ENotification notification, std::int32_t id) {
  switch (id) {
    // For an offset the check is made for its side effect only, and the change is passed on either
    // way. If X goes from 3 to 0 while Y is 0, both balances are zeroed and their scopes left, and
    // then X's own change follows.
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
      (void)checkOffset();
      break;
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
      // With both offsets at zero a balance has no meaning of its own: checkOffset has just sent
      // the exits, so passing the change on would publish the balance again.
      if (!checkOffset()) return;
      break;
    default:
      return;
  }
  updateSnapShot(getCurrentPatternIndex());
  COutOperation::onNotification(notification, id);
}

void COutOpChangePatternOffset::enterScope(std::int32_t id) {
  switch (id) {
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
      COutOperation::onNotification(eCLEnterScope, id);
      break;
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
      // A balance enters its scope only while an offset is in effect; otherwise the exits sent by
      // checkOffset take the place of the entry. Unlike a change, an entry refreshes the snapshot
      // in either case.
      if (checkOffset()) COutOperation::onNotification(eCLEnterScope, id);
      break;
    default:
      break;
  }
  updateSnapShot(getCurrentPatternIndex());
}

// Leaving an offset's scope leaves its balance's too.
void COutOpChangePatternOffset::exitScope(std::int32_t id) {
  switch (id) {
    case PARI::SEW_CHANGE_PATTERN_OFFSET_X:
      COutOperation::onNotification(eCLExitScope, id);
      COutOperation::onNotification(eCLExitScope, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
      break;
    case PARI::SEW_CHANGE_PATTERN_OFFSET_Y:
      COutOperation::onNotification(eCLExitScope, id);
      COutOperation::onNotification(eCLExitScope, PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
      break;
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X:
    case PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y:
      COutOperation::onNotification(eCLExitScope, id);
      break;
    default:
      break;
  }
}

void COutOpChangePatternOffset::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLEnterScope) {
    enterScope(id);
  } else if (notification == eCLExitScope) {
    exitScope(id);
  } else if (notification == eCLChangeScope || notification == eCLChangeValue) {
    changeOffset(notification, id);
  } else {
    // Range changes and state outputs arrive here and take the common path unaltered, without a
    // look at the offsets.
    COutOperation::onNotification(notification, id);
  }
}

// ---- gated by fabric feed X: COutOpDistortionX, COutOpBalanceX ----

// Both changes of the control link take the common path of a value change;
// the range change and the state output are the common ones.
void COutOpGatedByFabricFeedX::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLChangeRange || isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
    return;
  }
  // passGate does the subclass's stitch and snapshot work before it answers, so that work is
  // complete when the common path runs. A false answer drops the notification altogether, and this
  // applies to entry and exit as well as to changes.
  if (passGate(id)) COutOperation::onNotification(notification == eCLChangeScope ? eCLChangeValue : notification, id);
}

const char* COutOpDistortionX::getOperationName() const { return "COutOpDistortionX"; }

// The gate is the controller's fabric feed X. With the feed present the answer is true even if the
// distortion has no value, and the stitch and snapshot are still updated.
bool COutOpDistortionX::passGate(std::int32_t /*id*/) {
  ISewingController* const controller = getItsISewingController();
  if (!controller->hasFabricFeedX()) return false;
  const PARI::TParameterConstPtr distortion = readLink(PARI::SEW_DISTORTION_X);
  if (hasValue(distortion)) {
    // The sign does not matter: -0.5 has a magnitude above 0.0001 and switches declutching off,
    // while 0.00005 counts as no distortion and skips both calls. The presser foot recommendation
    // is renewed for both.
    if (std::fabs(static_cast<double>(effective(distortion).getFloat())) > kNoDistortion) {
      (void)controller->publishPatternHasSidewayMotion(false);
      controller->setDeclutchEnabled(false);
    }
    updatePresserFootRecommendation();
  }
  updateCurrentStitch(PARI::SEW_DISTORTION_X, false);
  updateSnapShot(getCurrentPatternIndex());
  return true;
}

const char* COutOpBalanceX::getOperationName() const { return "COutOpBalanceX"; }

// In contrast to the distortion, the balance's value is not looked at: with fabric feed X present,
// each notification that reaches the gate reports no sideway motion, even for a balance of 0.
bool COutOpBalanceX::passGate(std::int32_t /*id*/) {
  ISewingController* const controller = getItsISewingController();
  if (!controller->hasFabricFeedX()) return false;
  (void)controller->publishPatternHasSidewayMotion(false);
  updateCurrentStitch(PARI::SEW_BALANCE_X, false);
  updateSnapShot(getCurrentPatternIndex());
  return true;
}

// ---- COutOpPatternCuttingSpaceWidth ----

const char* COutOpPatternCuttingSpaceWidth::getOperationName() const { return "COutOpPatternCuttingSpaceWidth"; }

void COutOpPatternCuttingSpaceWidth::publishFitted() {
  const PARI::TParameterConstPtr width = fetchChecked(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
  if (width.isNull()) {
    // A missing link is made the current parameter too, so that an earlier width does not stay
    // current when publish runs below.
    setCurrentParameter(width);
  } else {
    // The fitting changes the parameter it is given, so it works on a clone and the link's own
    // value stays unrounded.
    const PARI::TParameterPtr fitted(PARI::CParameter::clone(width.get()));
    fitParameterToResolution(fitted);
    setCurrentParameter(fitted);
  }
  updateCurrentStitch(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, false);
  updateSnapShot(getCurrentPatternIndex());
  publish(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH);
}

void COutOpPatternCuttingSpaceWidth::onNotification(ENotification notification, std::int32_t id) {
  // Range change, value change and entry are handled completely here and do not reach the common
  // path, which is why the entry has to activate the key function itself. A scope change or an
  // exit goes to the base class.
  if (!isOneOf(notification, {eCLChangeRange, eCLChangeValue, eCLEnterScope})) {
    COutOperation::onNotification(notification, id);
    return;
  }
  publishFitted();
  if (notification == eCLEnterScope) {
    (void)getItsISewingController()->activateKeyFunctionForParameter(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, true);
  }
}

// ---- COutOpPatternTaperingLength ----

const char* COutOpPatternTaperingLength::getOperationName() const { return "COutOpPatternTaperingLength"; }

// Raises the tapering length's minimum to what the pattern needs at the present stitch length,
// fits the value to the stitch length and writes it back. It ends without a write if there is no
// processor or no link.
void COutOpPatternTaperingLength::recalculateTapering() {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  // Passed by reference as the output of the next call; the default stands if the processor leaves
  // it untouched.
  double stitchLength = kDefaultStitchLength;
  processor->getStitchLength(stitchLength);
  const PARI::TParameterConstPtr link = readLink(PARI::SEW_PATTERN_TAPERING_LENGTH);
  if (link.isNull()) return;
  PARI::TParameterPtr target(PARI::CParameter::clone(link.get()));
  const PARI::TParameterPtr limits(PARI::CParameter::clone(readLink(PARI::SEW_PATTERN_TAPERING_LENGTH).get()));
  // The two tapered segments of pattern 0 and one stitch between them.
  const float stitch = static_cast<float>(stitchLength);
  float minimum = stitch;
  for (const std::int32_t segment : {0, 2}) {
    const PARI::TParameterConstPtr length =
        processor->getParameter(PARI::SEW_SEGMENT_LENGTH, 0, segment, -1, false);
    // A segment shorter than one stitch counts as one stitch, and one without a length adds
    // nothing. With a stitch of 2.5 and segments of 10 and 1, the minimum is 2.5 + 10 + 2.5 = 15.
    if (hasValue(length)) minimum += std::max(effective(length).getFloat(), stitch);
  }
  // The new minimum goes into both clones, because the fit takes its limits from the second one
  // while the first is adjusted and then written. Each gets a CVariant of its own, not a shared
  // pointer.
  target->setMin(new PARI::CVariant(minimum));
  limits->setMin(new PARI::CVariant(minimum));
  fitToStitchLengthMultiple(target, PARI::TParameterConstPtr(limits), stitch);
  // Written without the reprocess and propagate flags that an in-operation's write uses; the
  // stitch and the snapshot are brought up to date by updateAll once the notification has been
  // handled.
  if (processor->setControlLinkValue(target, nullptr, false, false, false, PARI::TEMP)) return;
  traceLine(TCSI::eTraceInfo,
            std::string("setControlLinkValue(aParameter)   Parameter: ") + target->getName() + " failed");
}

void COutOpPatternTaperingLength::updateAll() {
  updateCurrentStitch(-1, false);
  updateSnapShot(-1);
}

void COutOpPatternTaperingLength::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
    return;
  }
  // Manual control is looked up on entry only. For the other notifications the parameter stays
  // null, hasValue fails and the ordinary branch runs.
  const PARI::TParameterConstPtr manual =
      notification == eCLEnterScope ? readLink(PARI::SEW_MANUAL_IS_ACTIVE) : PARI::TParameterConstPtr();
  if (hasValue(manual) && effective(manual).getBool()) {
    // Manual length control: the length is the sewer's, not the pattern's.
    getItsISewingController()->publishParameter(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_TAPERING_LENGTH)));
  } else {
    // The recalculation must precede the common path so that the adjusted length is in the link by
    // then. On exit the link is being left, so no new length is written to it.
    if (notification != eCLExitScope) recalculateTapering();
    COutOperation::onNotification(notification, id);
  }
  // Runs after both branches, so the stitch and snapshot are renewed on exit and under manual
  // control too.
  updateAll();
}

// ---- COutOpUpperFeedY ----

const char* COutOpUpperFeedY::getOperationName() const { return "COutOpUpperFeedY"; }

void COutOpUpperFeedY::onNotification(ENotification notification, std::int32_t id) {
  // Here the common path comes first and the stitch follows. An exit or a state output gets the
  // common path alone.
  COutOperation::onNotification(notification, id);
  if (isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue, eCLEnterScope})) {
    updateStitchAndSnapShot(-1, id, false, false);
  }
}

// ---- COutOpOrientationAngle ----

const char* COutOpOrientationAngle::getOperationName() const { return "COutOpOrientationAngle"; }

// Applies an orientation angle to the stitch, the snapshot and the controller, and tells the
// caller whether to go on. Without fabric feed X it returns false before touching anything, and
// the notification, even an exit, ends there.
bool COutOpOrientationAngle::applyAngle(std::int32_t id) {
  ISewingController* const controller = getItsISewingController();
  if (!controller->hasFabricFeedX()) return false;
  (void)controller->publishPatternHasSidewayMotion(false);
  controller->setDeclutchEnabled(false);
  updatePresserFootRecommendation();
  std::int32_t patternIndex = getCurrentPatternIndex();
  if (id == PARI::SEW_COMBINATION_ORIENTATION_ANGLE) {
    // The combination's angle is not tied to one pattern, so the snapshot update gets -1 in place
    // of the current pattern's index.
    patternIndex = -1;
    const PARI::TParameterConstPtr angle = readLink(id);
    if (!hasValue(angle)) {
      myCombinationAngleFlag = false;
    } else {
      const double degrees = static_cast<double>(effective(angle).getFloat());
      // The flag has three outcomes: 90 sets it, a link without value clears it, and an angle at
      // the ends of the circle, such as 0 or 360, leaves it as it was.
      if (degrees > kSmallestAngle && degrees < kLargestAngle) myCombinationAngleFlag = true;
    }
  }
  updateCurrentStitch(id, false);
  updateSnapShot(patternIndex);
  (void)controller->setMsgBusClientFlag(false);
  controller->setDeclutchEnabled(false);
  // The link is read after the stitch update, so the controller receives the angle as it stands
  // then. It gets a clone, independent of the link, and the thread tension is published only after
  // the angle has been set. Without a link both steps are skipped.
  const PARI::TParameterConstPtr link = fetchChecked(id);
  if (!link.isNull()) {
    controller->setOrientationAngle(PARI::TParameterConstPtr(PARI::CParameter::clone(link.get())));
    (void)controller->publishThreadTension();
  }
  return true;
}

void COutOpOrientationAngle::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLChangeRange || isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
    return;
  }
  if (!applyAngle(id)) return;
  // A scope change or entry on a pattern of the type without angle
  // publishes the angle without value.
  if (notification == eCLChangeScope || notification == eCLEnterScope) {
    // By now applyAngle has already updated the stitch and the controller; only what the common
    // path does is altered. Substituting the exit makes it publish no value. Value changes do not
    // come through this test.
    const PARI::TParameterConstPtr type = readOutput(PARI::SEW_PATTERN_TYPE);
    if (hasValue(type) && effective(type).getLong() == kPatternTypeWithoutAngle) notification = eCLExitScope;
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpBackStepping ----

const char* COutOpBackStepping::getOperationName() const { return "COutOpBackStepping"; }

void COutOpBackStepping::applyBackStepping(bool updateStitch) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  // The processor has to take over the back stepping before the stitch is updated, or the stitch
  // would still be worked out from the earlier state.
  processor->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  if (!updateStitch) return;
  const CSwcConfiguration* const configuration = getItsISewingController()->getItsCSwcConfiguration();
  // Without a configuration the update is not an immediate one.
  updateCurrentStitch(PARI::SEW_BACK_STEPPING,
                      configuration != nullptr && configuration->getHandleBacksteppingImmediately());
}

// Entering the scope tells the processor only; the changes and the exit
// update the stitch too.
void COutOpBackStepping::onNotification(ENotification notification, std::int32_t id) {
  if (isOneOf(notification, {eCLChangeScope, eCLChangeValue, eCLEnterScope, eCLExitScope})) {
    applyBackStepping(notification != eCLEnterScope);
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpTemporaryReverseSewing ----

const char* COutOpTemporaryReverseSewing::getOperationName() const { return "COutOpTemporaryReverseSewing"; }

void COutOpTemporaryReverseSewing::updateReverse() {
  // Only the stitch and snapshot updates depend on the processor; the caller passes the
  // notification on even without one.
  if (getUniversalSewingProcessor() == nullptr) return;
  const CSwcConfiguration* const configuration = getItsISewingController()->getItsCSwcConfiguration();
  // The second argument is true only if a configuration exists and asks for immediate handling of
  // reverse sewing.
  updateCurrentStitch(PARI::SEW_TEMPORARY_REVERSE_Y,
                      configuration != nullptr && configuration->getHandleReverseSewingImmediately());
  updateSnapShot(-1);
}

void COutOpTemporaryReverseSewing::onNotification(ENotification notification, std::int32_t id) {
  if (isOneOf(notification, {eCLChangeScope, eCLChangeValue, eCLEnterScope, eCLExitScope})) updateReverse();
  COutOperation::onNotification(notification, id);
}

// ---- COutOpPatternNeedsFeedDogInactive ----

const char* COutOpPatternNeedsFeedDogInactive::getOperationName() const {
  return "COutOpPatternNeedsFeedDogInactive";
}

// Remembers where the feed dog was and then requests the position the pattern needs. If the output
// has no value, nothing is sent and the remembered states stay as they are.
void COutOpPatternNeedsFeedDogInactive::requestFeedDog(bool atEntry) {
  if (getUniversalSewingProcessor() == nullptr) return;
  const PARI::TParameterConstPtr needsInactive = readOutput(PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE);
  if (!hasValue(needsInactive)) return;
  const PARI::TParameterConstPtr feedDog = PARI::getLastParameterChanged(PARI::VYX_FEED_DOG_IS_UP);
  if (hasValue(feedDog)) {
    // The state has to be noted before the request below, which may change it. Later changes
    // within the scope overwrite myFeedDogWasUp but leave the state noted at entry alone.
    myFeedDogWasUp = effective(feedDog).getBool();
    if (atEntry) myFeedDogWasUpAtEntry = myFeedDogWasUp;
  }
  (void)sendBool(PARI::VYX_FEED_DOG_IS_UP, !effective(needsInactive).getBool());
}

// The feed dog is asked for after the common path; leaving the scope raises
// it.
void COutOpPatternNeedsFeedDogInactive::onNotification(ENotification notification, std::int32_t id) {
  COutOperation::onNotification(notification, id);
  switch (notification) {
    case eSOChangeScope:
    case eSOChangeValue:
      requestFeedDog(false);
      return;
    case eSOEnterScope:
      requestFeedDog(true);
      return;
    case eSOExitScope:
      (void)sendBool(PARI::VYX_FEED_DOG_IS_UP, true);
      return;
    default:
      return;
  }
}

// ---- COutOpInsertKLVSecuringStitches ----

const char* COutOpInsertKLVSecuringStitches::getOperationName() const { return "COutOpInsertKLVSecuringStitches"; }

// Brings the controller's securing-stitch state and its silent mode into line with the link: true
// activates and silences, false undoes both. A link without value leaves both unchanged.
void COutOpInsertKLVSecuringStitches::applyLink() {
  const PARI::TParameterConstPtr link = readLink(PARI::KLV_INSERT_SECURING_STITCHES);
  if (!hasValue(link)) return;
  ISewingController* const controller = getItsISewingController();
  const bool active = effective(link).getBool();
  (void)controller->setKLVInsertSecuringStitchesIsActive(active);
  if (active) {
    (void)controller->doEnterSilentMode();
  } else {
    (void)controller->doExitSilentMode();
  }
}

void COutOpInsertKLVSecuringStitches::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLChangeValue || notification == eCLEnterScope) {
    applyLink();
  } else if (notification == eCLExitScope) {
    // On exit the link is not consulted: the insertion is ended and silent mode left even if the
    // link still reads true. This happens before the common path, like the handling of a change.
    ISewingController* const controller = getItsISewingController();
    (void)controller->setKLVInsertSecuringStitchesIsActive(false);
    (void)controller->doExitSilentMode();
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpFunctionChainIsActive ----

COutOpFunctionChainIsActive::COutOpFunctionChainIsActive(ISewingController* controller)
    : COutOperation(controller), itsChain(controller != nullptr ? controller->getItsFunctionChainSecuring() : nullptr) {}

const char* COutOpFunctionChainIsActive::getOperationName() const { return "COutOpFunctionChainIsActive"; }

// Only the value change is its own, and it publishes nothing.
void COutOpFunctionChainIsActive::onNotification(ENotification notification, std::int32_t id) {
  if (notification != eCLChangeValue) {
    COutOperation::onNotification(notification, id);
    return;
  }
  const PARI::TParameterConstPtr mark = readLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE);
  // Only a mark that has gone to false signals that the part is finished; true or no value ends
  // the handling here.
  if (!hasValue(mark) || effective(mark).getBool()) return;
  // The chain is fetched once, at construction, and may be null there. The assertion sits at the
  // point of use, so an operation without a chain fails only when a finished part has to be
  // reported.
  TCSI::assertThat(itsChain != nullptr, kOutOpGeometryFeedSecuringSource);
  itsChain->receiveEvSwcFunctionChainSecuringSWCPartFinished();
}

// ---- COutOpInsertSecuringStitchesInSingleMode ----

const char* COutOpInsertSecuringStitchesInSingleMode::getOperationName() const {
  return "COutOpInsertSecuringStitchesInSingleMode";
}

void COutOpInsertSecuringStitchesInSingleMode::onNotification(ENotification notification, std::int32_t id) {
  // The processor is required for the value change only. Without one the change goes straight to
  // the common path, whereas the exit still enables the securing chain again.
  if (notification == eCLChangeValue && getUniversalSewingProcessor() != nullptr) {
    const PARI::TParameterConstPtr link = readLink(PARI::SEW_INSERT_SECURING_STITCHES);
    if (hasValue(link)) {
      // The two exclude each other: while securing stitches are being inserted the function chains
      // are off, and a false value turns the securing chain back on.
      if (effective(link).getBool()) {
        getItsISewingController()->disableFunctionChains();
      } else {
        (void)getItsISewingController()->enableFunctionChainSecuring();
      }
    }
    updateCurrentStitch(PARI::SEW_INSERT_SECURING_STITCHES, false);
    updateSnapShot(getCurrentPatternIndex());
  } else if (notification == eCLExitScope) {
    (void)getItsISewingController()->enableFunctionChainSecuring();
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpStitchDensity, COutOpElongation ----

namespace {

// Tolerates a null manager, since the constructors store whatever the controller had at that time,
// possibly nothing.
void requestPostProcessing(CStitchManager* stitchManager) {
  if (stitchManager != nullptr) stitchManager->requestPostProcessing();
}

}  // namespace

COutOpStitchDensity::COutOpStitchDensity(ISewingController* controller)
    : COutOperation(controller), itsCStitchManager(controller != nullptr ? controller->getItsCStitchManager() : nullptr) {}

const char* COutOpStitchDensity::getOperationName() const { return "COutOpStitchDensity"; }

// While notifications are suppressed only the post-processing is asked
// for, and entering the scope still activates the key function.
void COutOpStitchDensity::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLEnterScope) {
    if (isNotificationSuppressed()) {
      (void)getItsISewingController()->activateKeyFunctionForParameter(PARI::SEW_STITCH_DENSITY, true);
    } else {
      COutOperation::onNotification(notification, id);
    }
    return;
  }
  if (isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue})) {
    // Comes before the suppression test on purpose: suppression holds back only the common path,
    // and a changed density still has to reach the post-processing. An exit or a state output is
    // passed on even while suppressed.
    requestPostProcessing(itsCStitchManager);
    if (isNotificationSuppressed()) return;
  }
  COutOperation::onNotification(notification, id);
}

COutOpElongation::COutOpElongation(ISewingController* controller)
    : COutOperation(controller), itsCStitchManager(controller != nullptr ? controller->getItsCStitchManager() : nullptr) {}

const char* COutOpElongation::getOperationName() const { return "COutOpElongation"; }

void COutOpElongation::onNotification(ENotification notification, std::int32_t id) {
  // Only a value change asks for post-processing, not a change of range or scope as with the
  // density, and suppression is not tested here.
  if (notification == eCLChangeValue) requestPostProcessing(itsCStitchManager);
  COutOperation::onNotification(notification, id);
}

// ---- COutOpMirrorVertical, COutOpMirrorHorizontal ----

COutOpMirrorVertical::COutOpMirrorVertical(ISewingController* controller)
    : COutOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

const char* COutOpMirrorVertical::getOperationName() const { return "COutOpMirrorVertical"; }

void COutOpMirrorVertical::onNotification(ENotification notification, std::int32_t id) {
  if (notification != eCLChangeValue) {
    COutOperation::onNotification(notification, id);
    return;
  }
  // The order matters: the snapshot is refreshed and the change passed on first, and the rewind
  // comes last, so the restart finds the new mirror state in place.
  updateSnapShot(-1);
  COutOperation::onNotification(notification, id);
  (void)getItsISewingController()->setMsgBusClientFlag(false);
  // Combination, pattern or segment: rewound to the start of that element.
  if (itsCSwcCombinationStarter != nullptr && isMirrorScope(id, PARI::SEW_COMBINATION_MIRROR_VERTICAL)) {
    (void)itsCSwcCombinationStarter->startCombination(id - PARI::SEW_COMBINATION_MIRROR_VERTICAL);
  }
}

COutOpMirrorHorizontal::COutOpMirrorHorizontal(ISewingController* controller)
    : COutOperation(controller),
      itsCSwcCombinationStarter(controller != nullptr ? controller->getItsCSwcCombinationStarter() : nullptr) {}

const char* COutOpMirrorHorizontal::getOperationName() const { return "COutOpMirrorHorizontal"; }

void COutOpMirrorHorizontal::onNotification(ENotification notification, std::int32_t id) {
  if (notification != eCLChangeValue) {
    COutOperation::onNotification(notification, id);
    return;
  }
  // The pattern and segment mirrors rewind; the combination mirror does not.
  if (itsCSwcCombinationStarter != nullptr && isMirrorScope(id, PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) &&
      id != PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) {
    (void)itsCSwcCombinationStarter->startCombination(id - PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
  }
  // Mirroring does not alter the offset; its link is published again as it was read, ahead of the
  // stitch update. Without such a link this step is skipped.
  const PARI::TParameterConstPtr offset = readLink(PARI::SEW_OFFSET_X);
  if (!offset.isNull()) getItsISewingController()->publishParameter(offset);
  updateCurrentStitch(id, false);
  updateSnapShot(-1);
  COutOperation::onNotification(notification, id);
  (void)getItsISewingController()->setMsgBusClientFlag(false);
}

// ---- COutOpPatternCuttingSpaceLength ----

const char* COutOpPatternCuttingSpaceLength::getOperationName() const { return "COutOpPatternCuttingSpaceLength"; }

// Mirrors the cutting space length into the darning length and returns the id to notify under. If
// the pattern has no darning length with a value, nothing is written and the cutting space's own
// id is returned.
std::int32_t COutOpPatternCuttingSpaceLength::copyToDarningLength() {
  const PARI::TParameterConstPtr darning = readLink(PARI::SEW_PATTERN_DARNING_LENGTH);
  if (!hasValue(darning)) return PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH;
  const PARI::TParameterConstPtr cutting = readLink(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH);
  // Cloning the darning link keeps its id and limits; only the three layer values are replaced by
  // those of the cutting space.
  const PARI::TParameterPtr copy(PARI::CParameter::clone(darning.get()));
  // Because of the fallback, an empty layer takes the value of the layer fallen back to: if the
  // cutting space has only a default of 5, all three layers of the copy become 5.
  copy->setTempFloat(layerFloat(cutting, PARI::TEMP));
  copy->setUserFloat(layerFloat(cutting, PARI::USER));
  copy->setDefault(new PARI::CVariant(layerFloat(cutting, PARI::DEFAULT)));
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  for (const std::int32_t layer : {PARI::TEMP, PARI::USER, PARI::DEFAULT}) {
    // The question goes to the darning link, not to the copy, whose three layers are all filled by
    // now. A darning length with only USER and DEFAULT thus gets two writes and no new TEMP value.
    if (darning->hasLayerValue(layer)) (void)processor->setControlLinkValue(copy, nullptr, true, true, false, layer);
  }
  return PARI::SEW_PATTERN_DARNING_LENGTH;
}

// The changes and the entry take the darning length's id where the pattern
// has one; a scope change takes the common path of a value change.
void COutOpPatternCuttingSpaceLength::onNotification(ENotification notification, std::int32_t id) {
  switch (notification) {
    case eCLChangeRange:
      // Only a range change refreshes the snapshot here, and it does so before the darning length
      // is written.
      updateSnapShot(getCurrentPatternIndex());
      COutOperation::onNotification(notification, copyToDarningLength());
      return;
    case eCLChangeScope:
    case eCLChangeValue:
      COutOperation::onNotification(eCLChangeValue, copyToDarningLength());
      return;
    case eCLEnterScope:
      COutOperation::onNotification(notification, copyToDarningLength());
      return;
    default:
      // An exit or a state output copies nothing and keeps the id it came with.
      COutOperation::onNotification(notification, id);
      return;
  }
}

}  // namespace SWC
