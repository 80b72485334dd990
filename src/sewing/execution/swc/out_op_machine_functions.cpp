/*
 * Turns notifications about the control links and state outputs of sewing parameters into
 * controller calls, snapshot updates and freshly published parameters. Each operation class
 * overrides onNotification, singles out the notifications it treats specially, reads the link or
 * output again, and leaves the rest to the common path in COutOperation. Whether the special work
 * runs before, after or instead of that common path differs per class and matters, because both
 * publish. Work that publishes through publish(id) sets the current parameter first. The
 * element-index operations share one static record of published indexes, and both scale operations
 * use CCombinationRangePublisher to derive and cache the range over the patterns.
 */
#include "sewing/execution/swc/out_op_machine_functions.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_length_control_mode.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_function_chain_securing.h"
#include "sewing/execution/swc/swc_lms_sensor_cb.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"

namespace SWC {
namespace {

constexpr const char* kOutOpMachineFunctionsSource = "swc/defaultconfig/coutoperation";

// A parameter read again must carry the id it was read for.
PARI::TParameterConstPtr checked(const PARI::TParameterConstPtr& parameter, std::int32_t id) {
  // A null pointer passes through untested, because there is no id to compare; callers still have
  // to handle null themselves.
  if (!parameter.isNull()) TCSI::assertThat(parameter->getId() == id, kOutOpMachineFunctionsSource);
  return parameter;
}

// Dereferences the parameter and its value without any test, so hasValue must have been true for
// the parameter before this, longOf or floatOf is called.
const PARI::CVariant& effective(const PARI::TParameterConstPtr& parameter) {
  return *parameter->getValue(PARI::TEMP, true);
}

std::int32_t longOf(const PARI::TParameterConstPtr& parameter) { return effective(parameter).getLong(); }
float floatOf(const PARI::TParameterConstPtr& parameter) { return effective(parameter).getFloat(); }

// A missing variant and a variant without value both become nullopt, which lets callers tell "no
// limit" apart from a limit of 0.
std::optional<std::int32_t> limitOf(const PARI::CVariant* limit) {
  if (limit == nullptr || limit->isNull()) return std::nullopt;
  return limit->getLong();
}

// Wraps a newly allocated parameter at once, so that no call site has to hold or delete the raw
// pointer.
PARI::TParameterConstPtr made(PARI::CParameter* parameter) { return PARI::TParameterConstPtr(parameter); }

// The parameter with a bool value and the limits 0 and 1.
PARI::TParameterConstPtr boolWithLimits(std::int32_t id, bool value) {
  return made(new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(std::uint32_t{0}),
                                   new PARI::CVariant(std::uint32_t{1})));
}

void traceUndefined(const char* what, std::int32_t id) {
  traceLine(TCSI::eTraceInfo, std::string(what) + " " + PARI::CParamInfo::getName(id) + " has no value: ignored");
}

}  // namespace

// ---- COutOpRestrictedRangeX ----

const char* COutOpRestrictedRangeX::getOperationName() const { return "COutOpRestrictedRangeX"; }

void COutOpRestrictedRangeX::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eCLChangeRange || notification == eCLChangeValue) {
    // The index -1 takes the place of a pattern index, so the update is not tied to the current
    // pattern. It runs before the common path.
    updateStitchAndSnapShot(-1, id, getItsISewingController()->isCombinationMode(), false);
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpUpdateSnapShot ----

COutOpUpdateSnapShot::COutOpUpdateSnapShot(ISewingController* controller, bool wholeSnapShot)
    : COutOperation(controller), myWholeSnapShot(wholeSnapShot) {}

const char* COutOpUpdateSnapShot::getOperationName() const { return "COutOpUpdateSnapShot"; }

void COutOpUpdateSnapShot::updateFirst(std::int32_t id) {
  // With myWholeSnapShot set, -1 is passed in place of the current pattern index; otherwise only
  // the pattern being sewn is named.
  updateStitchAndSnapShot(myWholeSnapShot ? -1 : getCurrentPatternIndex(), id,
                          getItsISewingController()->isCombinationMode(), false);
}

void COutOpUpdateSnapShot::onNotification(ENotification notification, std::int32_t id) {
  // The six notifications listed refresh the snapshot before the common path runs. The others,
  // such as a scope change of the control link, go straight to the common path.
  if (isOneOf(notification, {eCLChangeRange, eCLChangeValue, eCLEnterScope, eCLExitScope, eSOChangeRange,
                             eSOChangeValue})) {
    updateFirst(id);
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpSkipStitches ----

const char* COutOpSkipStitches::getOperationName() const { return "COutOpSkipStitches"; }

// Decides whether the current action is skipped: one action is sewn, then `count` actions are
// skipped. With count 2 the divisor is 3, so actions 0, 3 and 6 give false and are sewn, while 1,
// 2, 4 and 5 give true.
bool COutOpSkipStitches::computeSkipDecision(std::int32_t count) {
  // Below 1 nothing is skipped (count + 1 would divide by 0 at -1).
  if (count < 1) return false;
  const std::int32_t action = getCurrentActionIndex();
  std::int32_t patterns = -1;
  std::int32_t segments = -1;
  std::int32_t actions = -1;
  (void)getElementCounts(&patterns, &segments, &actions);
  // A count as large as the number of actions would leave only action 0 to sew, so nothing is
  // skipped then. The presets of -1 also end here when the counts are not filled in, since a count
  // of at least 1 exceeds them.
  if (count >= actions) return false;
  return action % (count + 1) != 0;
}

// Returns false only when the machine has no needle bar clutch, which tells onNotification to drop
// the notification. A link without value changes nothing on the clutch but still returns true, so
// the common path runs.
bool COutOpSkipStitches::applyCount(std::int32_t id) {
  ISewingController* const controller = getItsISewingController();
  if (!controller->hasNeedleBarClutch()) return false;
  const PARI::TParameterConstPtr link = readLink(id);
  if (hasValue(link)) {
    const std::int32_t count = longOf(link);
    // Enabling depends on the count alone, while the clutch state on the next line also depends on
    // the current action. With count 2 at action 3, declutching is enabled but the state passed is
    // false.
    controller->setDeclutchEnabled(count > 0);
    controller->setNeedleBarClutchState(computeSkipDecision(count));
    updateStitchAndSnapShot(getCurrentPatternIndex(), id, controller->isCombinationMode(), false);
  }
  return true;
}

// Without a clutch the control link's notifications do nothing at all; a
// range change then publishes, the other four apply the count first.
void COutOpSkipStitches::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
  } else if (notification == eCLChangeRange) {
    if (getItsISewingController()->hasNeedleBarClutch()) COutOperation::onNotification(notification, id);
  } else if (applyCount(id)) {
    COutOperation::onNotification(notification, id);
  }
}

// ---- COutOpPresserFootPressure ----

const char* COutOpPresserFootPressure::getOperationName() const { return "COutOpPresserFootPressure"; }

// Sends the pressure to the controller and publishes a copy of the parameter that supplied it. The
// result says whether there was such a supplier; without one nothing is published here and the
// caller falls back to the common path.
bool COutOpPresserFootPressure::applyPresserFootPressure() {
  PARI::TParameterConstPtr supplier;
  const float pressure = getPresserFootPressure(supplier);
  // The controller gets the pressure even when no supplier was found, so a false result does not
  // mean that nothing was done.
  getItsISewingController()->doUpdatePresserFootPressure(pressure);
  if (supplier.isNull()) return false;
  publishCopyOf(supplier);
  return true;
}

void COutOpPresserFootPressure::onNotification(ENotification notification, std::int32_t id) {
  // The short-circuit matters: applyPresserFootPressure has side effects and must run only for
  // these four notifications. When it returns true the common path is left out, so the parameter
  // is not published a second time.
  if (isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue, eCLEnterScope}) &&
      applyPresserFootPressure()) {
    return;
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpDedicatedPresserFootPressure ----

const char* COutOpDedicatedPresserFootPressure::getOperationName() const {
  return "COutOpDedicatedPresserFootPressure";
}

// Publishes the regular pressure parameter, carrying the dedicated values when a dedicated user
// value exists, and then updates the pressure on the controller.
void COutOpDedicatedPresserFootPressure::applyDedicatedPressure() {
  const PARI::TParameterConstPtr dedicated = readLink(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
  PARI::TParameterConstPtr pressure = readLink(PARI::SEW_PRESSER_FOOT_PRESSURE);
  // Only a dedicated user value replaces the regular pressure. A temporary value alone, such as
  // the one fillFromRegularPressure writes, leaves the regular parameter to be published as it is.
  if (!dedicated.isNull() && !pressure.isNull() && !dedicated->isValueNull(PARI::USER, false)) {
    const float user = dedicated->getValue(PARI::USER, false)->getFloat();
    const PARI::CVariant* temp = dedicated->getValue(PARI::TEMP, true);
    // The clone keeps the id and limits of the regular pressure and takes only the two values from
    // the dedicated one. With a dedicated user value of 3.0 and a temporary value of 3.5, the
    // regular pressure is published with 3.5 and 3.0. The parameter read from the link stays
    // unchanged.
    const PARI::TParameterPtr carried(PARI::CParameter::clone(pressure.get()));
    carried->setTemp(new PARI::CVariant(temp->getFloat()));
    carried->setUser(new PARI::CVariant(user));
    pressure = carried;
  }
  publishCopyOf(pressure);
  PARI::TParameterConstPtr supplier;
  // The pressure sent is asked for anew and not taken from the copy published above; the supplier
  // it reports is not needed here.
  getItsISewingController()->doUpdatePresserFootPressure(getPresserFootPressure(supplier));
}

void COutOpDedicatedPresserFootPressure::onNotification(ENotification notification, std::int32_t id) {
  // The common path comes first, and on entering the scope the fill comes before the apply,
  // because applyDedicatedPressure reads the dedicated link again and should find the value just
  // written.
  COutOperation::onNotification(notification, id);
  if (notification == eCLEnterScope) {
    fillFromRegularPressure();
  } else if (!isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue})) {
    return;
  }
  applyDedicatedPressure();
}

// Gives the dedicated link a temporary value to start from when the user has not set one. An
// existing user value is never overwritten, because the whole step is skipped then.
void COutOpDedicatedPresserFootPressure::fillFromRegularPressure() {
  const PARI::TParameterConstPtr dedicated = readLink(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
  const PARI::TParameterConstPtr pressure = readLink(PARI::SEW_PRESSER_FOOT_PRESSURE);
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor != nullptr && !dedicated.isNull() && !pressure.isNull() &&
      dedicated->isValueNull(PARI::USER, false)) {
    // The regular pressure, else the dedicated one's own; with neither
    // there is nothing to carry.
    const PARI::TParameterConstPtr source = hasValue(pressure) ? pressure : dedicated;
    if (hasValue(source)) {
      // The copy is made from the dedicated parameter, so the write goes to the dedicated link
      // even when the value comes from the regular pressure.
      const PARI::TParameterPtr copy(PARI::CParameter::clone(dedicated.get()));
      copy->setTemp(new PARI::CVariant(floatOf(source)));
      (void)processor->setControlLinkValue(copy, nullptr, true, true, false, PARI::TEMP);
    } else {
      traceUndefined("COutOpDedicatedPresserFootPressure::onCLEnterScope", PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE);
    }
  }
}

// ---- COutOpThreadTension ----

const char* COutOpThreadTension::getOperationName() const { return "COutOpThreadTension"; }

// The tension is recomputed only when the thread tension itself changed; for any other id served
// by this operation the tension is just published again.
void COutOpThreadTension::updateTension(std::int32_t id) {
  if (id == PARI::SEW_THREAD_TENSION) getItsISewingController()->doUpdateThreadTension();
  getItsISewingController()->publishThreadTension();
}

// Leaving the scope publishes the link as entering it does: the tension
// falls back to the link's own value.
void COutOpThreadTension::onNotification(ENotification notification, std::int32_t id) {
  if (isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue, eCLEnterScope})) {
    updateTension(id);
  } else if (notification == eCLExitScope) {
    COutOperation::onNotification(eCLEnterScope, id);
    // On leaving the scope the update follows the publishing, the reverse of the order in
    // updateTension.
    if (id == PARI::SEW_THREAD_TENSION) getItsISewingController()->doUpdateThreadTension();
  } else {
    COutOperation::onNotification(notification, id);
  }
}

// ---- COutOpThreadTensionStrategy ----

const char* COutOpThreadTensionStrategy::getOperationName() const { return "COutOpThreadTensionStrategy"; }

// The state output is handed over without a test, so the controller may receive a null parameter
// or one without value.
void COutOpThreadTensionStrategy::selectShifterStrategy(std::int32_t id) {
  getItsISewingController()->doUpdateStrategyBySize(readOutput(id));
}

void COutOpThreadTensionStrategy::onNotification(ENotification notification, std::int32_t id) {
  // A changed range does not alter which strategy is selected, so it only takes the common path.
  // For the other state-output notifications the strategy is selected before anything is
  // published.
  if (isStateOutput(notification) && notification != eSOChangeRange) selectShifterStrategy(id);
  COutOperation::onNotification(notification, id);
}

// ---- COutOpThreadTensionStrategyDirectionalSewing ----

const char* COutOpThreadTensionStrategyDirectionalSewing::getOperationName() const {
  return "COutOpThreadTensionStrategyDirectionalSewing";
}

void COutOpThreadTensionStrategyDirectionalSewing::selectDirectionalStrategy(std::int32_t id) {
  // Without a fabric feed in X there is no direction-dependent strategy to select. The caller
  // still runs the common path, so the parameter is published as usual.
  if (!getItsISewingController()->hasFabricFeedX()) return;
  getItsISewingController()->doUpdateStrategyByDirection(readOutput(id));
}

void COutOpThreadTensionStrategyDirectionalSewing::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification) && notification != eSOChangeRange) selectDirectionalStrategy(id);
  COutOperation::onNotification(notification, id);
}

// ---- COutOpTieUpStrategy ----

const char* COutOpTieUpStrategy::getOperationName() const { return "COutOpTieUpStrategy"; }

void COutOpTieUpStrategy::passStrategy(std::int32_t id) {
  const PARI::TParameterConstPtr strategy = readOutput(id);
  // A strategy without value is not passed on, so this call does not replace one passed earlier.
  // Only leaving the scope passes a null parameter.
  if (hasValue(strategy)) getItsISewingController()->doPassToProcessor(strategy);
}

// Leaving the scope passes no strategy.
void COutOpTieUpStrategy::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eSOChangeValue || notification == eSOEnterScope) {
    passStrategy(id);
  } else if (notification == eSOExitScope) {
    getItsISewingController()->doPassToProcessor(PARI::TParameterConstPtr());
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpElementIndex ----

namespace {

// The indexes whose titles were published last and the segment of the last
// wrap of the action index, for all element-index operations.
struct CElementIndexes {
  // The value -1 marks "nothing published yet": it differs from any index from 0 upwards, so the
  // first such index publishes its title.
  std::int32_t combination = -1;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t wrapSegment = -1;
};
// The record is created on the first call and then shared by every COutOpElementIndex object, so
// the operations for different ids see each other's last segment wrap.
CElementIndexes& classWide() {
  static CElementIndexes indexes;
  return indexes;
}

// True unless both the sibling index and the zoom links have values.
bool hasSiblingWithoutZoom() {
  // This is also true when there is no sibling index at all. Callers must therefore test the
  // sibling link for a value themselves before using it.
  return !(hasValue(readLink(PARI::SEW_PATTERN_SIBLING_INDEX)) && hasValue(readLink(PARI::SEW_ZOOM_X)));
}

}  // namespace

const char* COutOpElementIndex::getOperationName() const { return "COutOpElementIndex"; }

// After a reset the next index with a value publishes its title again even if it did not change,
// and the next action 0 counts as the first wrap of its segment.
void COutOpElementIndex::resetClassWideIndexes() { classWide() = CElementIndexes(); }

// Entering the state output's scope takes the control link's common path
// of a scope entry.
void COutOpElementIndex::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eSOChangeValue) {
    // A changed value is handled completely by publishIndex; the common path is not run for it.
    publishIndex(id);
  } else {
    COutOperation::onNotification(notification == eSOEnterScope ? eCLEnterScope : notification, id);
  }
}

// Publishes the title that belongs to a combination, pattern or segment index, but only when that
// index differs from the one published last. This spares a title lookup on each repeated
// notification.
void COutOpElementIndex::updateTitles(std::int32_t id) {
  const PARI::TParameterConstPtr index = readOutput(id);
  if (!hasValue(index)) return;
  const std::int32_t value = longOf(index);
  ISewingController* const controller = getItsISewingController();
  std::int32_t* last = nullptr;
  std::int32_t titleId = -1;
  switch (id) {
    case PARI::SEW_ELEMENT_COMBINATION_INDEX:
      last = &classWide().combination;
      titleId = PARI::SEW_ELEMENT_COMB_TITLE;
      break;
    case PARI::SEW_ELEMENT_PATTERN_INDEX:
      last = &classWide().pattern;
      titleId = PARI::SEW_ELEMENT_PATT_TITLE;
      break;
    case PARI::SEW_ELEMENT_SEGMENT_INDEX:
      last = &classWide().segment;
      titleId = PARI::SEW_ELEMENT_SEGM_TITLE;
      break;
    // Other ids, the action index among them, have no title, so nothing is compared or published
    // for them.
    default:
      return;
  }
  if (*last == value) return;
  *last = value;
  // This text is what gets published if the lookup below leaves the string untouched.
  std::string title = "unknown";
  if (id == PARI::SEW_ELEMENT_COMBINATION_INDEX) {
    (void)controller->getCombinationTitle(title);
  } else if (id == PARI::SEW_ELEMENT_PATTERN_INDEX) {
    controller->getCurrentPatternTitle(title);
  } else {
    controller->getCurrentSegmentTitle(title);
  }
  controller->publishParameter(made(new PARI::CParameter(titleId, new PARI::CVariant(title))));
}

// Counts how often the current segment has started. A segment index sets the counter to 0, the
// action 0 that follows makes it 1, and the next action 0 in the same segment makes it 2. The
// counter belongs to this object, so the reset and the counting meet only when one object serves
// both ids.
void COutOpElementIndex::countSegmentRepetition(const PARI::TParameterConstPtr& index) {
  const std::int32_t id = index->getId();
  if (id == PARI::SEW_ELEMENT_SEGMENT_INDEX) mySegmentRepetition = 0;
  if (id == PARI::SEW_ELEMENT_ACTION_INDEX) {
    const std::int32_t action = hasValue(index) ? longOf(index) : -1;
    if (action == 0) ++mySegmentRepetition;
    traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, " ===========> SEW_ELEMENT_ACTION_INDEX = ", action);
    traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, " =====> SEW_SEGMENT_CURRENT_REPETITION = ",
               mySegmentRepetition);
  }
  // The count is published for every index handled, including pattern and combination indexes that
  // do not change it.
  getItsISewingController()->publishParameter(made(new PARI::CParameter(
      PARI::SEW_SEGMENT_CURRENT_REPETITION, new PARI::CVariant(mySegmentRepetition),
      new PARI::CVariant(std::uint32_t{0}), new PARI::CVariant(std::uint32_t{10000}))));
}

// Works out the value and limits shown for an element index, publishes them, and then lets the
// processor follow the pattern sibling. The adjustments build on each other: the limits are
// clamped first, then the action wrap, the sibling range and finally the mirror are applied.
void COutOpElementIndex::publishIndex(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  ISewingController* const controller = getItsISewingController();
  const PARI::TParameterConstPtr index = readOutput(id);
  // Titles are brought up to date before the index is examined; updateTitles does its own test for
  // a null or empty output.
  updateTitles(id);
  // With a null output the block is skipped, but the code after it still runs and publishes the
  // current parameter left from earlier, if there is one.
  if (!index.isNull()) {
    TCSI::assertThat(index->getId() == id, kOutOpMachineFunctionsSource);
    if (!hasValue(index)) {
      // An index without value says nothing of where the processor stands.
      traceUndefined("COutOpElementIndex::onSOChangeValue", id);
      return;
    }
    countSegmentRepetition(index);
    std::int32_t value = longOf(index);
    std::optional<std::int32_t> min = limitOf(index->getMin());
    std::optional<std::int32_t> max = limitOf(index->getMax());
    // A negative minimum is raised to 0 once the index itself is valid. A limit of -1 with value 3
    // becomes 0, while with value -1 it stays -1, so the value remains inside its range.
    if (value >= 0 && min && *min < 0) min = 0;
    if (value >= 0) {
      // Action 0 is treated as a wrap, that is, the start of a pass through the segment. Its last
      // index is recorded only under the condition checked below.
      const bool wrapped = id == PARI::SEW_ELEMENT_ACTION_INDEX && value == 0;
      if (!wrapped) myLastIndex = value;
      if (wrapped) {
        const PARI::TParameterConstPtr segment = readOutput(PARI::SEW_ELEMENT_SEGMENT_INDEX);
        if (hasValue(segment)) {
          const std::int32_t s = longOf(segment);
          // A second wrap in the same segment shows the action maximum.
          if (s == classWide().wrapSegment && max) {
            myLastIndex = *max;
            value = *max;
          }
          classWide().wrapSegment = s;
        }
      }
    }
    if (id == PARI::SEW_ELEMENT_SEGMENT_INDEX && hasSiblingWithoutZoom()) {
      const PARI::TParameterConstPtr sibling = readLink(PARI::SEW_PATTERN_SIBLING_INDEX);
      const std::optional<std::int32_t> siblingMax = sibling.isNull() ? std::nullopt : limitOf(sibling->getMax());
      if (hasValue(sibling) && siblingMax) {
        std::int32_t patterns = -1;
        std::int32_t segments = -1;
        std::int32_t actions = -1;
        (void)getElementCounts(&patterns, &segments, &actions);
        // The segments match the sibling positions one to one, for example two segments with a
        // sibling maximum of 1. The segment is then chosen through the sibling index, so the range
        // is published as 0 to 0 and offers nothing to select.
        if (segments == *siblingMax + 1) {
          min = 0;
          max = 0;
        }
      }
    }
    // The mirror is asked only for the segment index, the one it turns
    // (the action index comes every stitch).
    if (id == PARI::SEW_ELEMENT_SEGMENT_INDEX) {
      const PARI::TParameterConstPtr mirror = readLink(PARI::SEW_PATTERN_MIRROR_VERTICAL);
      // The output is read again so that the mirrored index starts from the plain value and
      // limits. Without a mirror the null pointer skips the whole step.
      const PARI::TParameterConstPtr again =
          hasValue(mirror) && boolOf(mirror) ? checked(readOutput(PARI::SEW_ELEMENT_SEGMENT_INDEX), id)
                                             : PARI::TParameterConstPtr();
      if (!again.isNull()) {
        if (hasValue(again)) value = longOf(again);
        // Limits found here replace those worked out so far, including a range of 0 to 0 set for
        // the siblings. A limit that is missing leaves the earlier one in place.
        if (const std::optional<std::int32_t> m = limitOf(again->getMin())) min = m;
        if (const std::optional<std::int32_t> m = limitOf(again->getMax())) max = m;
        // Counts the segment from the other end: with a maximum of 7, index 2 becomes 5 and index
        // 7 becomes 0. Without a maximum there is no end to count from, so the value stays.
        if (value >= 0 && max) value = *max - value;
      }
    }
    // A new parameter is built rather than the output changed, because the shown value may differ
    // from the processor's. A limit that is not known is passed as a null pointer and not as 0.
    setCurrentParameter(made(new PARI::CParameter(id, new PARI::CVariant(value),
                                                  min ? new PARI::CVariant(*min) : nullptr,
                                                  max ? new PARI::CVariant(*max) : nullptr)));
  }
  // Publishing takes the id from the current parameter, so it must follow setCurrentParameter. The
  // test covers the case where no index has been set yet.
  if (!getCurrentParameter().isNull()) publish(getCurrentParameter()->getId());
  controller->publishElementPointerIndex();
  // The rewind comes after publishing, so the index that triggered it has already been shown.
  if (id == PARI::SEW_ELEMENT_SEGMENT_INDEX) followPatternSibling();
  if (!controller->isUpdateInWindowVetoed()) updateStitchAndSnapShot(-1, -1, false, false);
}

// Rewinds the processor until it stands on the segment the sibling index asks for. The processor
// is used without a null test further down, so the caller must have made sure that it exists, as
// publishIndex does.
void COutOpElementIndex::followPatternSibling() {
  if (!hasSiblingWithoutZoom()) return;
  const PARI::TParameterConstPtr sibling = readLink(PARI::SEW_PATTERN_SIBLING_INDEX);
  if (!hasValue(sibling)) return;
  const std::int32_t target = longOf(sibling);
  ISewingController* const controller = getItsISewingController();
  const bool combination = controller->isCombinationMode();
  std::int32_t segment = getCurrentSegmentIndex();
  std::int32_t pattern = getCurrentPatternIndex();
  // This ends the following: once a rewind has reached the target, a further segment index change
  // stops here and does not rewind again.
  if (segment == target) return;
  if (segment < target) {
    // A target further on is reached within the same pattern, for example from segment 0 to target
    // 1.
    controller->rewindProcessor(pattern, target, -1);
    return;
  }
  // The target lies behind the current segment. In combination mode the processor moves on to the
  // next pattern at segment 0, and from the last pattern of the group back to the first. With
  // target 1 and segment 2 it thus goes to segment 0 of the next pattern, and a later call moves
  // it forward to 1. In single mode it goes back within the same pattern.
  if (combination) {
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t count = 0;
    (void)getUniversalSewingProcessor()->getPatternGroupBounds(first, last, count);
    pattern = pattern == last ? first : pattern + 1;
    segment = 0;
  } else {
    segment = target;
  }
  controller->rewindProcessor(pattern, segment, -1);
}

// ---- COutOpPatternSiblingIndex ----

const char* COutOpPatternSiblingIndex::getOperationName() const { return "COutOpPatternSiblingIndex"; }

// Shows the chosen sibling in one of two ways: through the zoom when a zoom link exists, otherwise
// by rewinding to the segment with the sibling's number.
void COutOpPatternSiblingIndex::handleSiblingChange(std::int32_t id) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const PARI::TParameterConstPtr sibling = readLink(id);
  if (!hasValue(sibling)) return;
  const std::int32_t index = longOf(sibling);
  // Here the presence of the zoom link decides, not whether it has a value. Either way the
  // function returns without a rewind.
  if (!readLink(PARI::SEW_ZOOM_X).isNull()) {
    // Sibling 1 gets the special zoom; every other index, 0 included, returns to a factor of 1.
    const float zoom = index == 1 ? kSiblingZoom : 1.0F;
    const PARI::TParameterPtr zoomed(new PARI::CParameter(PARI::SEW_ZOOM_X, new PARI::CVariant(zoom)));
    (void)processor->setControlLinkValue(zoomed, nullptr, true, true, true, PARI::TEMP);
    updateStitchAndSnapShot(getCurrentPatternIndex(), id, false, false);
    return;
  }
  std::int32_t patterns = -1;
  std::int32_t segments = -1;
  std::int32_t actions = -1;
  (void)getElementCounts(&patterns, &segments, &actions);
  const std::optional<std::int32_t> siblingMax = limitOf(sibling->getMax());
  const std::int32_t pattern = getCurrentPatternIndex();
  // The sibling index can serve as a segment index only when the counts agree: with a maximum of 1
  // and two segments, sibling 1 rewinds to segment 1. With another number of segments, no maximum
  // or no valid pattern, the processor stays where it is.
  if (siblingMax && segments == *siblingMax + 1 && pattern >= 0) {
    getItsISewingController()->rewindProcessor(pattern, index, -1);
  }
}

void COutOpPatternSiblingIndex::onNotification(ENotification notification, std::int32_t id) {
  // The zoom or rewind is done before the common path handles the sibling index itself.
  if (notification == eCLChangeValue || notification == eCLEnterScope) handleSiblingChange(id);
  COutOperation::onNotification(notification, id);
}

// ---- COutOpToggleSingleCombiMode ----

const char* COutOpToggleSingleCombiMode::getOperationName() const { return "COutOpToggleSingleCombiMode"; }

void COutOpToggleSingleCombiMode::traceNotice(std::int32_t id, const char* handler) const {
  // Asking first avoids building the strings when the information trace is off.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  traceLine(TCSI::eTraceInfo, TCSI::eKindDefault, "handle REZ-Notification ");
  traceLine(TCSI::eTraceInfo, TCSI::eKindDefault,
            std::string(13, ' ') + PARI::CParamInfo::getName(id) + " ---> COutOpToggleSingleCombiMode::" + handler);
}

void COutOpToggleSingleCombiMode::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
    return;
  }
  traceNotice(id, handlerOf(notification));
  // Only a changed value switches the mode. Entering the scope is traced and published but does
  // not switch.
  if (notification == eCLChangeValue) switchMode(id);
  COutOperation::onNotification(notification, id);
}

void COutOpToggleSingleCombiMode::switchMode(std::int32_t id) {
  if (getUniversalSewingProcessor() == nullptr) return;
  // A null link is ignored silently, while a link that exists without a value leaves the mode
  // unchanged and is traced.
  const PARI::TParameterConstPtr mode = checked(readLink(id), id);
  if (hasValue(mode)) {
    if (boolOf(mode)) {
      getItsISewingController()->enterCombinationMode();
    } else {
      getItsISewingController()->enterSingleMode();
    }
  } else if (!mode.isNull()) {
    traceUndefined("COutOpToggleSingleCombiMode::onCLChangeValue", id);
  }
}

// ---- COutOpPermanentReverseY ----

const char* COutOpPermanentReverseY::getOperationName() const { return "COutOpPermanentReverseY"; }

bool COutOpPermanentReverseY::isPermanentReverseAllowed() {
  const PARI::TParameterConstPtr notAllowed = readOutput(PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED);
  // A missing output, or one without value, counts as permission; only an explicit true forbids
  // the permanent reverse.
  return !(hasValue(notAllowed) && boolOf(notAllowed));
}

// Empties the reverse value and its iteration together, so that the iteration does not keep
// showing a state whose value is gone.
void COutOpPermanentReverseY::publishWithoutValue() {
  publishEmpty(PARI::SEW_PERMANENT_REVERSE_Y);
  publishEmpty(PARI::SEW_PERMANENT_REVERSE_ITERATION);
}

void COutOpPermanentReverseY::publishIteration(bool value) {
  // This is a reference into the member array, so the parameter created on the next line stays
  // there. Each of the two values is built once and then published again and again.
  PARI::TParameterConstPtr& iteration = myIterations[value ? 1 : 0];
  if (iteration.isNull()) iteration = boolWithLimits(PARI::SEW_PERMANENT_REVERSE_ITERATION, value);
  getItsISewingController()->publishParameter(iteration);
}

void COutOpPermanentReverseY::reverseLink(ENotification notification, std::int32_t id) {
  // When the reverse is not allowed, the snapshot and the common path are skipped too, since the
  // latter would publish the link's value after it was emptied.
  if (!isPermanentReverseAllowed()) {
    publishWithoutValue();
    return;
  }
  updateStitchAndSnapShot(-1, id, getItsISewingController()->isCombinationMode(), false);
  COutOperation::onNotification(notification, id);
  // The current parameter is read only after the common path has run, so the iteration follows
  // what that path left there.
  const PARI::TParameterConstPtr& current = getCurrentParameter();
  if (hasValue(current)) publishIteration(boolOf(current));
}

void COutOpPermanentReverseY::reverseState(ENotification notification, std::int32_t id) {
  ISewingController* const controller = getItsISewingController();
  if (!isPermanentReverseAllowed()) {
    publishWithoutValue();
  } else if (getUniversalSewingProcessor() != nullptr) {
    // A state-output notification publishes the control link's value and not the output that
    // triggered it. The output says only that something changed.
    const PARI::TParameterConstPtr link = readLink(PARI::SEW_PERMANENT_REVERSE_Y);
    if (!link.isNull()) {
      publishCopyOf(link);
      if (hasValue(link)) {
        publishIteration(boolOf(link));
      } else {
        traceUndefined("COutOpPermanentReverseY::reverseState", PARI::SEW_PERMANENT_REVERSE_Y);
      }
    }
  }
  // Unlike in reverseLink, the snapshot and the common path also run when the reverse is not
  // allowed or there is no processor.
  updateStitchAndSnapShot(getCurrentPatternIndex(), id, controller->isCombinationMode(), false);
  COutOperation::onNotification(notification, id);
}

void COutOpPermanentReverseY::onNotification(ENotification notification, std::int32_t id) {
  switch (notification) {
    case eCLChangeValue:
    case eCLEnterScope:
      reverseLink(notification, id);
      return;
    case eSOChangeValue:
    case eSOEnterScope:
      reverseState(notification, id);
      return;
    case eCLExitScope:
      updateStitchAndSnapShot(-1, id, getItsISewingController()->isCombinationMode(), false);
      COutOperation::onNotification(notification, id);
      // The iteration is emptied after the common path has handled the exit, as it has no meaning
      // outside the scope.
      publishEmpty(PARI::SEW_PERMANENT_REVERSE_ITERATION);
      return;
    case eSOExitScope:
      // Both parameters are emptied before the common path and the iteration once more after it,
      // so the iteration ends without value whatever that path does.
      publishWithoutValue();
      COutOperation::onNotification(notification, id);
      publishEmpty(PARI::SEW_PERMANENT_REVERSE_ITERATION);
      return;
    default:
      COutOperation::onNotification(notification, id);
      return;
  }
}

// ---- COutOpTemporaryReverseYIsNotAllowed ----

const char* COutOpTemporaryReverseYIsNotAllowed::getOperationName() const {
  return "COutOpTemporaryReverseYIsNotAllowed";
}

void COutOpTemporaryReverseYIsNotAllowed::applyPermission(std::int32_t id) {
  const PARI::TParameterConstPtr notAllowed = readOutput(id);
  if (hasValue(notAllowed)) {
    // The parameter states a prohibition, so it is inverted: a value of true switches the key
    // function off. An output without value leaves the key function as it is.
    getItsISewingController()->activateKeyFunctionForParameter(PARI::SEW_TEMPORARY_REVERSE_Y, !boolOf(notAllowed));
  }
}

// Leaving the scope hands the key function to the permanent reverse value.
void COutOpTemporaryReverseYIsNotAllowed::onNotification(ENotification notification, std::int32_t id) {
  if (notification == eSOChangeValue || notification == eSOEnterScope) {
    applyPermission(id);
  } else if (notification == eSOExitScope) {
    const PARI::TParameterConstPtr permanent = readLink(PARI::SEW_PERMANENT_REVERSE_Y);
    if (hasValue(permanent)) {
      // No inversion here: a permanent reverse of true keeps the key function active, false
      // switches it off.
      getItsISewingController()->activateKeyFunctionForParameter(PARI::SEW_TEMPORARY_REVERSE_Y, boolOf(permanent));
    }
  }
  COutOperation::onNotification(notification, id);
}

// ---- COutOpRepeatCount ----

const char* COutOpRepeatCount::getOperationName() const { return "COutOpRepeatCount"; }

void COutOpRepeatCount::onNotification(ENotification notification, std::int32_t id) {
  // Entering the scope is handled by enterScope alone and updates no snapshot. Other control-link
  // notifications update it after the common path, state outputs not at all.
  if (notification == eCLEnterScope) {
    enterScope(id);
    return;
  }
  COutOperation::onNotification(notification, id);
  if (!isStateOutput(notification)) updateSnapShot(-1);
}

void COutOpRepeatCount::enterScope(std::int32_t id) {
  const PARI::TParameterConstPtr link = checked(readLink(id), id);
  if (link.isNull()) {
    traceNamed(TCSI::eTraceError, "COutOpRepeatCount::onCLEnterScope()  ", id, " not supported by ControlLink");
    return;
  }
  const std::optional<std::int32_t> min = limitOf(link->getMin());
  const std::optional<std::int32_t> max = limitOf(link->getMax());
  // Both limits must exist and be equal, such as 1 and 1. The parameter is then published with its
  // id only, without value or limits; if a limit is missing, the common path publishes the link.
  if (min && max && *min == *max) {
    // A fixed count: nothing to choose.
    setCurrentParameter(made(new PARI::CParameter(id)));
    publish(id);
    return;
  }
  COutOperation::onNotification(eCLEnterScope, id);
}

// ---- COutOpRepeatRemainder ----

COutOpRepeatRemainder::COutOpRepeatRemainder(ISewingController* controller, CSwcFunctionChainSecuring* chain)
    : COutOperation(controller), myFunctionChainSecuring(chain) {
  // The chain is used without a test in onNotification, so a null pointer has to be caught here.
  TCSI::assertThat(chain != nullptr, kOutOpMachineFunctionsSource);
}

const char* COutOpRepeatRemainder::getOperationName() const { return "COutOpRepeatRemainder"; }

void COutOpRepeatRemainder::onNotification(ENotification notification, std::int32_t id) {
  COutOperation::onNotification(notification, id);
  if (notification != eSOChangeValue || getUniversalSewingProcessor() == nullptr) return;
  const bool combination = getItsISewingController()->isCombinationMode();
  // The remainder that fits the current mode is read, whatever id the notification carried.
  const PARI::TParameterConstPtr remainder =
      readOutput(combination ? PARI::SEW_COMBINATION_REPEAT_REMAINDER : PARI::SEW_PATTERN_REPEAT_REMAINDER);
  const std::int32_t pattern = combination ? -1 : getCurrentPatternIndex();
  // The last repetition is reached at a remainder of 1 or less. At 2 nothing happens; at 1 the
  // chain is started, but only if a trigger is still waiting, so an operation without a request
  // does not start it.
  if (hasValue(remainder) && longOf(remainder) <= 1 && myFunctionChainSecuring->getIsTriggerPending()) {
    myFunctionChainSecuring->receiveEvSwcStartFunctionChainSecuring(pattern);
  }
}

// ---- scales ----

namespace {

// Unlike limitOf, a missing or non-numeric limit is read as 0.0 here, because the range needs
// plain numbers.
float floatLimit(const PARI::CVariant* limit) {
  return limit != nullptr && limit->isNumeric() ? limit->getFloat() : 0.0F;
}

}  // namespace

// Captures what counts of one pattern's scale, so that rangeOver can compare it later. A scale
// without a numeric value is returned in its initial state. Floats are kept as bit patterns, which
// makes the comparison exact: even a NaN equals itself.
CCombinationRangePublisher::SPatternScale CCombinationRangePublisher::readOf(const PARI::TParameterConstPtr& scale) {
  SPatternScale read;
  if (!hasValue(scale) || !effective(scale).isNumeric()) return read;
  read.counted = true;
  if (const PARI::CVariant* min = scale->getMin(); min != nullptr && min->isNumeric()) {
    read.hasMin = true;
    read.min = std::bit_cast<std::uint32_t>(min->getFloat());
  }
  if (const PARI::CVariant* max = scale->getMax(); max != nullptr && max->isNumeric()) {
    read.hasMax = true;
    read.max = std::bit_cast<std::uint32_t>(max->getFloat());
  }
  read.value = std::bit_cast<std::uint32_t>(effective(scale).getFloat());
  return read;
}

// Returns the range over the scales of all patterns and aggregates again only when an input has
// changed. SEW_SCALE_Y has one cache slot, any other id the other. The reference points into that
// slot, so a later call for the same slot can change what it refers to.
const CCombinationRangePublisher::SRange& CCombinationRangePublisher::rangeOver(std::int32_t patternId) {
  SAggregated& aggregated = myAggregated[patternId == PARI::SEW_SCALE_Y ? 1 : 0];
  // What the range is worked out from: the patterns' scales, read as
  // `aggregateOverElements` reads them.
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  if (processor != nullptr) (void)getElementCounts(&patterns, &segments, &actions);
  // A negative count is cut to 0; converted directly to an unsigned size it would become huge.
  const std::size_t count = static_cast<std::size_t>(std::max(patterns, 0));
  const auto scaleOf = [&](std::size_t pattern) {
    return processor->getParameter(patternId, static_cast<std::int32_t>(pattern), -1, -1, false);
  };
  // The processor's presence is part of the comparison, because no processor and a processor
  // without patterns both give a count of 0.
  bool same = aggregated.patternId == patternId && aggregated.withProcessor == (processor != nullptr) &&
              aggregated.patterns.size() == count;
  // The loop stops at the first difference. A change of one pattern's scale, its limits included,
  // is enough to aggregate again.
  for (std::size_t i = 0; same && i < count; ++i) same = aggregated.patterns[i] == readOf(scaleOf(i));
  if (same) return aggregated.range;
  // The zeros are only a starting point in which aggregateOverElements returns its result.
  PARI::TParameterPtr range(new PARI::CParameter(patternId, new PARI::CVariant(0.0F), new PARI::CVariant(0.0F),
                                                 new PARI::CVariant(0.0F)));
  aggregateOverElements(range);
  // Without a value the old numbers stay in the slot, so callers must test hasValue before using
  // them.
  aggregated.range.hasValue = hasValue(range);
  if (aggregated.range.hasValue) {
    aggregated.range.min = floatLimit(range->getMin());
    aggregated.range.max = floatLimit(range->getMax());
    aggregated.range.value = range->getValue(PARI::TEMP, true)->getFloat();
  }
  aggregated.patternId = patternId;
  aggregated.withProcessor = processor != nullptr;
  aggregated.patterns.resize(count);
  // Records the inputs that belong to the range just worked out; the next call compares against
  // them.
  for (std::size_t i = 0; i < count; ++i) aggregated.patterns[i] = readOf(scaleOf(i));
  return aggregated.range;
}

// Publishes the combination scale with limits and default taken from the patterns. If the
// combination link has no value, nothing is published.
void CCombinationRangePublisher::publish(ISewingController* controller, std::int32_t combinationId,
                                         std::int32_t patternId) {
  const PARI::TParameterConstPtr combination = readLink(combinationId);
  if (!hasValue(combination)) return;
  float min = floatLimit(combination->getMin());
  float max = floatLimit(combination->getMax());
  float value = floatOf(combination);
  // The range over the patterns takes precedence; the link's own limits and value serve only when
  // that range has no value.
  if (const SRange& range = rangeOver(patternId); range.hasValue) {
    min = range.min;
    max = range.max;
    value = range.value;
  }
  const std::array<std::uint32_t, 3> bits{std::bit_cast<std::uint32_t>(min), std::bit_cast<std::uint32_t>(max),
                                          std::bit_cast<std::uint32_t>(value)};
  SPublished& published = myPublished[combinationId == PARI::SEW_COMBINATION_SCALE_Y ? 1 : 0];
  // The null test must come first, because published.link is not set before the first copy exists.
  // After that a new copy is built only if the id, the range or the link differs.
  if (published.copy.isNull() || published.id != combinationId || published.range != bits ||
      !published.link->isSameAs(*combination)) {
    const PARI::TParameterPtr copy(PARI::CParameter::clone(combination.get()));
    // The temporary value is removed from the copy, and the value over the patterns is set as its
    // default instead.
    copy->clearTemp();
    copy->setMin(new PARI::CVariant(min));
    copy->setMax(new PARI::CVariant(max));
    copy->setDefault(new PARI::CVariant(value));
    published.id = combinationId;
    // A clone of the link is kept for the comparison with isSameAs, so it holds the state as it
    // was when the copy was built.
    published.link = PARI::TParameterConstPtr(PARI::CParameter::clone(combination.get()));
    published.range = bits;
    published.copy = copy;
  }
  controller->publishParameter(published.copy);
}

const char* COutOpScaleXY::getOperationName() const { return "COutOpScaleXY"; }

// Fits the pattern scale to the resolution, writes it back to the control link and returns it. The
// result is null when there is no processor or no link.
PARI::TParameterConstPtr COutOpScaleXY::deriveScaleParameter(std::int32_t id) {
  if (getUniversalSewingProcessor() == nullptr) return {};
  PARI::TParameterConstPtr result;
  const PARI::TParameterConstPtr link = checked(readLink(id), id);
  if (!link.isNull()) {
    const PARI::TParameterPtr fitted(PARI::CParameter::clone(link.get()));
    // Fitting changes its argument, so it works on a clone and not on the parameter read from the
    // link.
    fitParameterToResolution(fitted);
    (void)getItsISewingController()->updateControlLink(fitted);
    result = fitted;
  }
  // The combination range is published even if the scale link is null, and after the link update,
  // so that it can take the fitted scale into account.
  myCombinationRange.publish(getItsISewingController(),
                             id == PARI::SEW_SCALE_X ? PARI::SEW_COMBINATION_SCALE_X : PARI::SEW_COMBINATION_SCALE_Y, id);
  return result;
}

void COutOpScaleXY::scale(std::int32_t id) {
  // The current parameter has to be set before publish(id) further down; it can be null here.
  setCurrentParameter(deriveScaleParameter(id));
  updateStitchAndSnapShot(getCurrentPatternIndex(), id, getItsISewingController()->isCombinationMode(), false);
  publish(id);
}

void COutOpScaleXY::onNotification(ENotification notification, std::int32_t id) {
  if (!isOneOf(notification, {eCLChangeRange, eCLChangeScope, eCLChangeValue, eCLEnterScope})) {
    COutOperation::onNotification(notification, id);
    return;
  }
  const bool enter = notification == eCLEnterScope;
  // The reference is reset for X only, so entering X and then Y does not reset it twice, and
  // before scaling, so that the new scale starts from a fresh reference.
  if (enter && id == PARI::SEW_SCALE_X) getItsISewingController()->resetScaleReference();
  scale(id);
  if (enter) getItsISewingController()->activateKeyFunctionForParameter(id, true);
}

const char* COutOpCombinationScaleXY::getOperationName() const { return "COutOpCombinationScaleXY"; }

// The counterpart to deriveScaleParameter: here the combination id is given and the matching
// pattern id is looked up, X to X and Y to Y.
void COutOpCombinationScaleXY::deriveCombinationRange(std::int32_t id) {
  myCombinationRange.publish(getItsISewingController(), id,
                             id == PARI::SEW_COMBINATION_SCALE_X ? PARI::SEW_SCALE_X : PARI::SEW_SCALE_Y);
  updateStitchAndSnapShot(-1, -1, false, false);
}

// Entering the scope clears the make-same flags; leaving it publishes them
// without value after the common path.
void COutOpCombinationScaleXY::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification) || notification == eCLExitScope) {
    COutOperation::onNotification(notification, id);
    if (notification != eCLExitScope) return;
    publishEmpty(PARI::SEW_MAKE_SAME_LENGTH);
    publishEmpty(PARI::SEW_MAKE_SAME_WIDTH);
    return;
  }
  // The remaining control-link notifications only derive the range and do not take the common
  // path.
  deriveCombinationRange(id);
  if (notification != eCLEnterScope) return;
  // Both parameters are always created together, so testing one is enough. They are kept and
  // reused each time the scope is entered.
  if (myMakeSameLengthOff.isNull()) {
    myMakeSameLengthOff = made(new PARI::CParameter(PARI::SEW_MAKE_SAME_LENGTH, new PARI::CVariant(false)));
    myMakeSameWidthOff = made(new PARI::CParameter(PARI::SEW_MAKE_SAME_WIDTH, new PARI::CVariant(false)));
  }
  ISewingController* const controller = getItsISewingController();
  controller->publishParameter(myMakeSameLengthOff);
  controller->publishParameter(myMakeSameWidthOff);
}

// ---- COutOpSewingSpeed ----

const char* COutOpSewingSpeed::getOperationName() const { return "COutOpSewingSpeed"; }

// Turns the speed parameter into a speed restriction on the controller. The parameter is passed by
// reference because combination mode replaces it, and publishSpeed then publishes the replacement.
void COutOpSewingSpeed::reservedOperation2(PARI::TParameterPtr& parameter) {
  const PARI::CVariant* maximum = parameter.isNull() ? nullptr : parameter->getMax();
  if (!hasValue(parameter) || maximum == nullptr || maximum->isNull()) {
    traceLine(TCSI::eTraceError, "COutOpSewingSpeed::reservedOperation2()  SEW_MAX_SPEED without value or maximum");
    return;
  }
  // The maximum is copied out as a number now, because the variant belongs to the parameter that
  // may be replaced below.
  const std::int32_t max = maximum->getLong();
  std::int32_t value = parameter->getValue(PARI::TEMP, true)->getLong();
  ISewingController* const controller = getItsISewingController();
  if (controller->isCombinationMode()) {
    // The preset speed stays in force if there is no processor to ask for the combination value.
    std::int32_t first = kCombinationSpeed;
    std::int32_t second = kCombinationSpeed;
    if (USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor()) {
      processor->getCombinationValue(first, second, false);
    }
    value = first;
    parameter = PARI::TParameterPtr(new PARI::CParameter(parameter->getId(), new PARI::CVariant(value)));
  }
  const CSwcConfiguration* const configuration = controller->getItsCSwcConfiguration();
  // With restrictions ignored, one already set is revoked rather than merely not renewed.
  if (configuration != nullptr && configuration->getIgnoreSpeedRestrictions()) {
    prepareExitScope();
    return;
  }
  // Only the restriction is cut to the maximum, not the parameter: with a maximum of 800 and a
  // value of 1000, 800 is sent while the parameter keeps 1000.
  value = std::min(value, max);
  // An unchanged speed is not sent again, because publishSpeed runs for many notifications that do
  // not alter it.
  if (value == myLastSpeed) return;
  myLastSpeed = value;
  controller->doSetSpeedRestriction(value);
}

// The revocation forgets the last speed sent: the next speed is a new
// restriction even when it equals the one revoked.
void COutOpSewingSpeed::prepareExitScope() {
  getItsISewingController()->doRevokeSpeedRestriction();
  myLastSpeed = 0;
}

void COutOpSewingSpeed::publishSpeed(std::int32_t id) {
  const PARI::TParameterConstPtr link = readLink(id);
  if (link.isNull()) return;
  PARI::TParameterPtr copy(PARI::CParameter::clone(link.get()));
  // A link without value is published as it is, without touching the restriction.
  if (hasValue(copy)) reservedOperation2(copy);
  // This must follow reservedOperation2, which may have put a different parameter into copy.
  setCurrentParameter(copy);
  publish(id);
}

// Leaving the scope: without a link the restriction is revoked, else the
// speed is published again after the common path.
void COutOpSewingSpeed::onNotification(ENotification notification, std::int32_t id) {
  if (isStateOutput(notification)) {
    COutOperation::onNotification(notification, id);
    return;
  }
  if (notification == eCLExitScope) {
    COutOperation::onNotification(notification, id);
    if (readLink(id).isNull()) {
      prepareExitScope();
      return;
    }
  }
  // Control-link notifications other than leaving the scope arrive here directly and do not run
  // the common path.
  publishSpeed(id);
}

// ---- COutOpSegmentChange ----

const char* COutOpSegmentChange::getOperationName() const { return "COutOpSegmentChange"; }

// Writes the segment-change mark for one segment or, with a negative segment, for all of them in
// the current pattern.
void COutOpSegmentChange::setSegmentChange(bool value, std::int32_t segment) {
  USPI::IUniversalSewingProcessor* const processor = getUniversalSewingProcessor();
  if (processor == nullptr) return;
  const std::int32_t pattern = getCurrentPatternIndex();
  std::int32_t patterns = 1;
  std::int32_t segments = 1;
  std::int32_t actions = 1;
  (void)getElementCounts(&patterns, &segments, &actions);
  const bool all = segment < 0;
  // For all segments the loop begins at -1, so the pattern itself is written too. With three
  // segments it visits -1, 0, 1 and 2; for a single segment 1 it visits only 1.
  const std::int32_t first = all ? -1 : segment;
  const std::int32_t last = all ? segments - 1 : segment;
  const char* const name = PARI::CParamInfo::getName(PARI::SEW_SEGMENT_CHANGE);
  for (std::int32_t s = first; s <= last; ++s) {
    const PARI::TParameterConstPtr link = processor->getParameter(PARI::SEW_SEGMENT_CHANGE, pattern, s, -1, false);
    if (link.isNull()) {
      // A missing link is expected when running through all segments and is traced as information,
      // whereas for a segment named explicitly it is a warning. The loop goes on either way.
      traceNamed(all ? TCSI::eTraceInfo : TCSI::eTraceWarning, "Parameter ", PARI::SEW_SEGMENT_CHANGE,
                 " not supported by ControlLink");
      continue;
    }
    TCSI::assertThat(link->getId() == PARI::SEW_SEGMENT_CHANGE, kOutOpMachineFunctionsSource);
    const PARI::TParameterPtr written(new PARI::CParameter(PARI::SEW_SEGMENT_CHANGE, new PARI::CVariant(value)));
    const USPI::CElementScope scope(pattern, s, -1);
    // The element scope limits the write to this one segment. A refused write is traced and does
    // not stop the remaining ones.
    if (!processor->setControlLinkValue(written, &scope, true, true, false, PARI::TEMP)) {
      traceLine(TCSI::eTraceWarning,
                std::string("setControlLinkValue( ") + name + " )  failed  ControlLink returned false");
    }
  }
}

void COutOpSegmentChange::onNotification(ENotification notification, std::int32_t id) {
  // The mark is brought up to date before the common path runs; a scope change clears it
  // regardless of the length control mode.
  if (notification == eCLChangeScope) {
    setSegmentChange(false, -1);
  } else if (notification == eCLEnterScope) {
    followLengthControlMode();
  }
  COutOperation::onNotification(notification, id);
}

// A replay mode with a measuring counter or sensor (or without manual
// length control) marks the segment change; every other mode clears it.
void COutOpSegmentChange::followLengthControlMode() {
  const PARI::TParameterConstPtr mode = checked(readLink(PARI::SEW_LENGTH_CONTROL_MODE), PARI::SEW_LENGTH_CONTROL_MODE);
  if (mode.isNull()) {
    setSegmentChange(false, -1);
  } else if (!hasValue(mode)) {
    // A mode without value leaves the marks as they are, while a missing mode link clears them.
    traceUndefined("COutOpSegmentChange::onCLEnterScope", PARI::SEW_LENGTH_CONTROL_MODE);
  } else {
    bool value = false;
    if (replayedMode(longOf(mode)) != nullptr) {
      // The presence of these links is tested here, not their values.
      const bool manual = !readLink(PARI::SEW_MANUAL_IS_ACTIVE).isNull();
      const bool measured = !readLink(PARI::SEW_MM_COUNTER_IS_ACTIVE).isNull() ||
                            !readLink(PARI::SEW_LMS_IS_ACTIVE).isNull() ||
                            !readLink(PARI::SEW_STITCH_COUNTER_IS_ACTIVE).isNull();
      // Manual control alone gives false. Manual control together with, say, the stitch counter
      // gives true, and so does a replay mode without manual control.
      value = !(manual && !measured);
    }
    setSegmentChange(value, -1);
  }
}

// ---- COutOpSewingToolNotification ----

COutOpSewingToolNotification::COutOpSewingToolNotification(ISewingController* controller,
                                                           CSwcLMSSensorCB* lmsSensor)
    : COutOperation(controller), myLMSSensorCB(lmsSensor) {}

const char* COutOpSewingToolNotification::getOperationName() const { return "COutOpSewingToolNotification"; }

void COutOpSewingToolNotification::checkPresserFootPossible(std::int32_t id) {
  // The recommendation is refreshed before isLmsPresserFootSuitable is asked below.
  if (id == PARI::VYX_PRESSER_FOOT_RECOMMENDATION) updatePresserFootRecommendation();
  if (id != PARI::VYX_PRESSER_FOOT_RECOMMENDATION && id != PARI::VYX_PRESSER_FOOT_ALTERNATIVES &&
      id != PARI::VYX_PRESSER_FOOT_ACCESSORIES) {
    return;
  }
  if (!isLmsPresserFootSuitable()) return;
  // The constructor accepts a null sensor; it is required only here, where a suitable presser foot
  // has to be signalled.
  TCSI::assertThat(myLMSSensorCB != nullptr, kOutOpMachineFunctionsSource);
  myLMSSensorCB->receiveEvSwcLmsPresserFootIsPossibleSignaled();
}

void COutOpSewingToolNotification::publishToolText(std::int32_t id) {
  const PARI::TParameterConstPtr tools = readOutput(id);
  if (tools.isNull()) {
    traceNamed(TCSI::eTraceError, "COutOpSewingToolNotification::publishToolText()  ", id, " without state output");
    return;
  }
  TCSI::assertThat(tools->getId() == id, kOutOpMachineFunctionsSource);
  // The recommendation is not published as text from here; only the other tool parameters are.
  if (id == PARI::VYX_PRESSER_FOOT_RECOMMENDATION) return;
  // The names come from the last published list of available names, and the tools in the state
  // output select the tokens taken from it.
  const std::string names = getParameterText(PARI::getLastParameterChanged(PARI::VYX_PRESSER_FOOT_AVAILABLE_NAMES));
  std::string text;
  selectParameterTokens(text, tools, names);
  // The text goes out under the same id as the state output, so whoever receives that id gets
  // readable names.
  getItsISewingController()->publishParameter(made(new PARI::CParameter(id, new PARI::CVariant(text))));
}

// The range changes do nothing; the control link's other changes check
// the presser foot, the state output's publish the tool texts.
void COutOpSewingToolNotification::onNotification(ENotification notification, std::int32_t id) {
  if (isOneOf(notification, {eCLChangeScope, eCLChangeValue, eCLEnterScope})) {
    checkPresserFootPossible(id);
  } else if (isOneOf(notification, {eSOChangeScope, eSOChangeValue, eSOEnterScope})) {
    publishToolText(id);
  } else if (isScopeExit(notification)) {
    COutOperation::onNotification(notification, id);
  }
}

}  // namespace SWC
