/*
 * Joins a tree of patterns to the values that change while sewing, and answers for the tree as a
 * whole. `validate` checks the structure, merges the patterns' extents, adds missing settings and
 * then runs the link installers; `resetLinks` takes the same groups of links down again. Changes
 * of an observed link arrive in `onControlLinkChanged`, which passes them on to the repeat
 * remainder or to the X offset. The repeat condition is built over the repeat links, so these have
 * to be filed first. A second set of links, handed in from outside and kept sorted by id, serves
 * the lookups that the element's own links leave unanswered.
 */
#include "stitchprogram/model/rez/combination.h"

#include <algorithm>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "stitchprogram/model/rez/element_factory.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/parameter_notifier.h"
#include "stitchprogram/processor/rez/repeat_conditions.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using segmentvalues::temporaryOf;

namespace {

// A setting a stored combination may lack, with the values it gets.
struct SMissingDefault {
  std::int32_t id;
  float value;
  float minimum;
  float maximum;
  // Traced as it stands with the element's path appended, so it has to name the same setting as
  // `id` in its row.
  const char* text;
};
constexpr SMissingDefault kMissingDefaults[] = {
    {PARI::SEW_COMBINATION_SCALE_X, 1.0F, 0.0F, 100.0F,
     "REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_SCALE_X, "},
    {PARI::SEW_COMBINATION_SCALE_Y, 1.0F, 0.0F, 100.0F,
     "REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_SCALE_Y, "},
    {PARI::SEW_COMBINATION_OFFSET_X, 0.0F, -1.0F, 1.0F,
     "REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_OFFSET_X, "},
    {PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, 0.0F, -0.5F, 0.5F,
     "REZ::eMissingDefaultPropertyAdded, PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, "}};

// The geometry inputs the user changes for the whole program, in their order.
struct SGeometryInput {
  std::int32_t id;
  // Passed to `linkInput`. An input marked true also needs its own `stopObserving` call in
  // `removeCombinationLinks`, which names the observed inputs one by one.
  bool observed;
};
constexpr SGeometryInput kGeometryInputs[] = {
    {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, true}, {PARI::SEW_COMBINATION_MIRROR_VERTICAL, false},
    {PARI::SEW_COMBINATION_SCALE_X, false},          {PARI::SEW_COMBINATION_SCALE_Y, false},
    {PARI::SEW_COMBINATION_OFFSET_X, true},   {PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, false},
    {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, false}};

// Holds the same ids as `kGeometryInputs`. An id added to that table belongs here too, or
// `removeCombinationLinks` would leave its link behind.
constexpr std::int32_t kRemovedGeometryInputs[] = {
    PARI::SEW_COMBINATION_SCALE_X,          PARI::SEW_COMBINATION_SCALE_Y,
    PARI::SEW_COMBINATION_OFFSET_X,         PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET,
    PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, PARI::SEW_COMBINATION_MIRROR_VERTICAL,
    PARI::SEW_COMBINATION_ORIENTATION_ANGLE};

// Installing and removing both walk this one list, so an id added here is covered on both sides.
constexpr std::int32_t kRecommendationOutputs[] = {
    PARI::VYX_PRESSER_FOOT_RECOMMENDATION, PARI::VYX_PRESSER_FOOT_ALTERNATIVES,
    PARI::VYX_PRESSER_FOOT_ACCESSORIES,    PARI::VYX_NEEDLE_RECOMMENDATION,
    PARI::VYX_NEEDLE_ALTERNATIVES,         PARI::VYX_NEEDLE_ACCESSORIES,
    PARI::VYX_STITCH_PLATE_RECOMMENDATION, PARI::VYX_STITCH_PLATE_ALTERNATIVES,
    PARI::VYX_STITCH_PLATE_ACCESSORIES};

// A float parameter without limits.
PARI::TParameterPtr unboundedFloat(std::int32_t id, float value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// The links sorted by id, one per id (the last one handed wins), and their keys.
void keepSorted(const AElement::TLinks& given, AElement::TLinks& links, AElement::TIdList& keys) {
  // `links` is emptied before `given` is read, so the two must not be the same list.
  links.clear();
  for (const AElement::TLink& link : given) {
    const auto same = std::find_if(links.begin(), links.end(), [&link](const AElement::TLink& kept) {
      return kept.first == link.first;
    });
    // A repeated id overwrites the value in place. Given (7, A), (3, B), (7, C), the result is (3,
    // B), (7, C) and the keys are 3, 7.
    if (same != links.end()) {
      same->second = link.second;
    } else {
      links.push_back(link);
    }
  }
  // `sortedLink` searches by halving and would miss links if this order were not kept.
  std::sort(links.begin(), links.end(),
            [](const AElement::TLink& a, const AElement::TLink& b) { return a.first < b.first; });
  keys.clear();
  for (const AElement::TLink& link : links) keys.push_back(link.first);
  AElement::noteTreeChanged();
}

// The link of the id in links sorted by id (as `keepSorted` keeps them),
// uncounted; none when there is none or it is empty.
const TOperandPtr* sortedLink(const AElement::TLinks& links, std::int32_t id) noexcept {
  // Finds the first link whose id is not below the one sought. With ids 3, 7 and 9, seeking 5
  // lands on 7, which is why the id is compared again below.
  const auto found = std::lower_bound(
      links.begin(), links.end(), id,
      [](const AElement::TLink& link, std::int32_t sought) { return link.first < sought; });
  if (found == links.end() || found->first != id || found->second.isNull()) return nullptr;
  // Points into the list itself, so it is good only until `keepSorted` next rebuilds that list.
  return &found->second;
}

}  // namespace

void* CCombination::operator new(std::size_t size) {
  // The pool serves blocks for this one class, so a request of another size cannot be met from it.
  TCSI::assertThat(size == sizeof(CCombination), kAssertSource);
  return getPool().allocate();
}

void CCombination::operator delete(void* block) noexcept { getPool().free(block); }

CCombination::CCombination(float x, float y) : AAdvancedElement(x, y, "(combination)") {}

CCombination::~CCombination() {
  combinationControlInputLinks_.clear();
  combinationStateOutputLinks_.clear();
  lastRepeatCount_ = PARI::TParameterPtr();
}

void CCombination::describe(SERI::ISerContext& context) {
  describeTitle(context);
  describeProperties(context);
}

// ---- the program-wide links ----

const TOperandPtr* CCombination::peekControlInputLink(std::int32_t id) const {
  // `getControlInputLink` goes through this virtual lookup, so both ways of asking see the
  // program-wide links. An own link hides a program-wide one with the same id.
  const TOperandPtr* const own = AAdvancedElement::peekControlInputLink(id);
  return own != nullptr ? own : sortedLink(combinationControlInputLinks_, id);
}

const TOperandPtr* CCombination::peekStateOutputLink(std::int32_t id) const {
  const TOperandPtr* const own = AAdvancedElement::peekStateOutputLink(id);
  return own != nullptr ? own : sortedLink(combinationStateOutputLinks_, id);
}

void CCombination::getCombinationControlInputKeys(PARI::CParamIdKeySet& keys) const {
  keys.clear();
  keys.fromIdList(combinationControlInputKeys_);
}

void CCombination::getCombinationStateOutputKeys(PARI::CParamIdKeySet& keys) const {
  keys.clear();
  keys.fromIdList(combinationStateOutputKeys_);
}

void CCombination::setCombinationControlInputKeys(const TLinks& links) {
  // Replaces the earlier list as a whole; an empty list leaves no program-wide inputs.
  keepSorted(links, combinationControlInputLinks_, combinationControlInputKeys_);
}

void CCombination::setCombinationStateOutputKeys(const TLinks& links) {
  keepSorted(links, combinationStateOutputLinks_, combinationStateOutputKeys_);
}

// ---- queries ----

std::int32_t CCombination::getRepeatCount() const {
  // Without the setting the count reads as 0, the endless count.
  const auto value = static_cast<std::int32_t>(
      temporaryOf(getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT)).value_or(0.0));
  // A count of 3 answers 3, while a count of 0, whether set or assumed, answers 9999.
  return value == 0 ? kEndlessRepeats : value;
}

std::int32_t CCombination::getRepeatRemainder() const {
  const TOperandPtr remainder = getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
  if (remainder.isNull()) return 0;
  const auto value = static_cast<std::int32_t>(temporaryOf(remainder).value_or(0.0));
  const auto count = temporaryOf(getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT)).value_or(0.0);
  // A remainder of 0 alone does not tell an endless run from a counted one, so the count decides:
  // with count 4 the answer is 0, with count 0 it is 9999.
  if (value == 0 && static_cast<std::int32_t>(count) == 0) return kEndlessRepeats;
  return value;
}

bool CCombination::isMirroredVertically(bool /*withParents*/) const {
  return temporaryOf(getProperty(PARI::SEW_COMBINATION_MIRROR_VERTICAL)).value_or(0.0) != 0.0;
}

bool CCombination::hasUserSettings() const {
  // Stops at the first pattern that has settings; without patterns the answer is false.
  return std::any_of(children_.begin(), children_.end(),
                     [](const AElement* pattern) { return pattern->hasUserSettings(); });
}

// The answer is true in every case; the work is the side effect. The flag goes into the
// parameter's default here, whereas `updateUserSettingsFlag` writes the temporary value.
bool CCombination::isConsistent() {
  const TOperandPtr flag = getStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
  if (!flag.isNull() && !flag->getParameter().isNull()) {
    flag->getParameter()->setDefault(new PARI::CVariant(hasUserSettings()));
  }
  return true;
}

bool CCombination::updateUserSettingsFlag() {
  const TOperandPtr flag = getStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
  // False therefore has two meanings for the caller: there is no flag to write, or no pattern has
  // user settings.
  if (flag.isNull() || flag->getParameter().isNull()) return false;
  const bool settings = hasUserSettings();
  flag->getParameter()->setTempBool(settings);
  return settings;
}

// ---- geometry ----

bool CCombination::calculateExtents() {
  // The merge below mostly raises or lowers what is already there, so values from an earlier run
  // would survive for patterns that have since gone.
  setMaxStepX(0.0F);
  feedXRange_ = 0.0F;
  maxStepChangeY_ = 0.0F;
  minX_ = maxX_ = minStepY_ = maxStepY_ = minFeedX_ = maxFeedX_ = 0.0F;
  containsSkip_ = false;
  maxSpeed_ = kNoSpeedLimit;
  if (const auto speed = temporaryOf(getProperty(PARI::SEW_MAX_SPEED))) {
    maxSpeed_ = static_cast<std::int32_t>(*speed);
  }
  for (std::int32_t i = 0; i < getChildCount(); ++i) {
    const TElementPtr pattern = children_.at(i);
    // A failing pattern ends the merge with the members partly filled, so they are meaningful only
    // after a true result.
    if (pattern.isNull() || !pattern->calculateExtents()) return false;
    const bool first = i == 0;
    // The lowest limit wins: an own limit of 800 with patterns at 1000 and 600 gives 600.
    maxSpeed_ = std::min(maxSpeed_, pattern->getMaxSpeed());
    if (pattern->getMaxStepX() > getMaxStepX()) setMaxStepX(static_cast<float>(pattern->getMaxStepX()));
    feedXRange_ = std::max(feedXRange_, static_cast<float>(pattern->getFeedXRange()));
    maxStepChangeY_ = std::max(maxStepChangeY_, static_cast<float>(pattern->getMaxStepChangeY()));
    // The first pattern's value is taken whatever it is. If the only pattern had a maximum X of
    // -2, comparing with the initial 0 would wrongly keep 0.
    const auto larger = [first](float& kept, double value) {
      if (first || value > kept) kept = static_cast<float>(value);
    };
    const auto smaller = [first](float& kept, double value) {
      if (first || value < kept) kept = static_cast<float>(value);
    };
    larger(maxX_, pattern->getMaxX());
    larger(maxStepY_, pattern->getMaxStepY());
    larger(maxFeedX_, pattern->getMaxFeedX());
    smaller(minX_, pattern->getMinX());
    smaller(minStepY_, pattern->getMinStepY());
    smaller(minFeedX_, pattern->getMinFeedX());
    // Only the first pattern's start point is taken, as the patterns are sewn one after another.
    if (first) startPoint_ = pattern->getStartPoint();
    if (pattern->containsSkip()) containsSkip_ = true;
  }
  return true;
}

void CCombination::invertOffsetX() {
  // Patterns invert their own offsets first, then the combination negates its own, for example
  // 0.25 to -0.25. A second call restores the sign, so it must run exactly once per change of
  // mirroring.
  for (AElement* pattern : children_) {
    TCSI::assertThat(pattern != nullptr, kAssertSource);
    pattern->invertOffsetX();
  }
  const PARI::TParameterPtr offset = getProperty(PARI::SEW_COMBINATION_OFFSET_X);
  if (const auto value = temporaryOf(offset)) offset->setTempFloat(static_cast<float>(-*value));
}

void CCombination::mirrorVertical(float x, float second, std::int32_t /*firstPenetration*/,
                                  std::int32_t /*fourth*/) {
  // Mirroring turns the order of the patterns round as well as each pattern: A, B, C becomes C, B,
  // A, each mirrored. The last two arguments are not passed on; the patterns get 0 for both.
  reverseChildren(false);
  for (AElement* pattern : children_) pattern->mirrorVertical(x, second, 0, 0);
}

TElementPtr CCombination::makeDeepCopy() const {
  return makeContentCopy(&IElementFactory::createCombination, kAssertSource);
}

// ---- checks ----

bool CCombination::checkStructure() {
  const PARI::TParameterPtr release = getProperty(PARI::SEW_COMBINATION_RELEASE_INFO);
  const PARI::CVariant* state = release.isNull() ? nullptr : release->getValue(PARI::TEMP, true);
  // Only a text other than "approved" is reported, and reporting it does not fail the check. A
  // missing or non-text value passes silently.
  if (state != nullptr && state->isString() && state->getString() != "approved") {
    reportError(58, (state->getString() + "  --> combination under construction!!!").c_str());
  }
  // Combination mode excludes the length measurement, manual and stitch counter modes; meeting
  // both fails the check and so stops `validate`.
  if (isCombinationMode() && (hasLmsActive() || isManualLengthMode() || hasStitchCounterActive())) {
    reportError(29, "ButtonholeMode in CombinationMode");
    return false;
  }
  // An empty combination fails here, before `calculateExtents` would succeed with nothing but
  // zeros.
  if (getChildCount() == 0) {
    reportError(11, "Combination");
    return false;
  }
  return true;
}

bool CCombination::checkValidated() {
  if (isValidated()) return true;
  reportError(34, "Combination");
  return false;
}

void CCombination::addMissingDefaultProperties() {
  bool missing[std::size(kMissingDefaults)];
  for (std::size_t row = 0; row < std::size(kMissingDefaults); ++row) {
    missing[row] = getProperty(kMissingDefaults[row].id).isNull();
  }
  for (std::size_t row = 0; row < std::size(kMissingDefaults); ++row) {
    if (!missing[row]) continue;
    const SMissingDefault& repair = kMissingDefaults[row];
    setProperty(newFloatParameter(repair.id, repair.value, repair.minimum, repair.maximum));
    // The setting is added either way; only the path text, which is built by walking the tree, is
    // saved when tracing is off.
    if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) continue;
    std::string path;
    getPathText(path);
    traceLine(TCSI::eTraceInfo, 16, std::string(repair.text) + path);
  }
}

// ---- validation ----

bool CCombination::validate() {
  if (!checkStructure() || !calculateExtents()) return false;
  // Has to come before `installCombinationLinks`, which links scale, offset and tension offset and
  // needs their settings to exist.
  addMissingDefaultProperties();
  // The chain stops at the first installer that fails, leaving the links filed so far in place.
  // The scope sets are updated last, once the links they cover are complete.
  const bool linked =
      installHasUserSettingsLink() && installSelectedPatternIndexLink() &&
      installBaselinePositionLink() && installElongationLinks() && installCombinationLinks() &&
      installRecommendationLinks() && installLengthControlModeLink() && installRepeatLinks() &&
      installBreakAtEndLink() && installMaxSpeedLink() && installBalanceLinks() &&
      installThreadTensionLinks() && installPresserFootPressureLink();
  return linked && updateLinkScopeSets();
}

bool CCombination::resetLinks() {
  // Each removal stands to the left of `&&`, so it runs even after an earlier one has failed.
  // Written the other way round, one failure would leave all later links installed.
  bool all = removeHasUserSettingsLink();
  all = removeSelectedPatternIndexLinks() && all;
  all = removeBaselinePositionLink() && all;
  all = removeElongationLinks() && all;
  all = removeCombinationLinks() && all;
  all = removeRecommendationLinks() && all;
  all = removeLengthControlModeLink() && all;
  all = removeRepeatLinks() && all;
  all = removeBreakAtEndLink() && all;
  all = removeMaxSpeedLink() && all;
  all = removeBalanceLinks() && all;
  all = removeThreadTensionLinks() && all;
  all = removePresserFootPressureLink() && all;
  return clearScopeSetsStep() && all;
}

bool CCombination::installThreadTensionLinks() {
  // The result of `linkInput` is not looked at, so a setting that is absent does not fail the
  // validation.
  linkInput(PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET);
  return true;
}

bool CCombination::installSelectedPatternIndexLink() {
  linkInput(PARI::SEW_SELECTED_PATTERN_INDEX);
  return true;
}

bool CCombination::installBaselinePositionLink() {
  // Starting at 0 keeps the baseline from going negative. Descenders of 1.5 and 2.25 give a
  // baseline of 2.25, which leaves room for the deepest pattern.
  double descender = 0.0;
  for (const AElement* pattern : children_) descender = std::max(descender, pattern->getDescender());
  const PARI::TParameterPtr baseline = newFloatParameter(
      PARI::SEW_BASELINE_POSITION, static_cast<float>(descender), 0.0F, 10000.0F);
  const TOperandPtr found = findStateOutputLink(PARI::SEW_BASELINE_POSITION);
  if (found.isNull()) {
    fileOutput(baseline);
  } else {
    // An existing operand is kept and gets the new parameter, so whoever holds the operand sees
    // the new baseline.
    found->setParameter(baseline);
  }
  return true;
}

bool CCombination::installCombinationLinks() {
  for (const SGeometryInput& input : kGeometryInputs) linkInput(input.id, input.observed);
  for (const std::int32_t id :
       {PARI::SEW_COMBINATION_OVERALL_WIDTH, PARI::SEW_COMBINATION_OVERALL_LENGTH}) {
    // Width and length need an input even when there is nothing to link, so one starting at 0 is
    // filed.
    if (linkInput(id).isNull()) fileInput(unboundedFloat(id, 0.0F));
  }
  const PARI::TParameterPtr sibling = getProperty(PARI::SEW_PATTERN_SIBLING_INDEX);
  if (sibling.isNull()) return true;
  if (PARI::hasParameterValue(sibling, PARI::TEMP, true)) {
    fileInput(sibling);
    return true;
  }
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceWarning)) {
    traceLine(TCSI::eTraceWarning, 8,
              getTitle() + std::string(":  Property  ") +
                  PARI::CParamInfo::getName(PARI::SEW_PATTERN_SIBLING_INDEX) +
                  "  has no default value!!!");
  }
  // A sibling index without a value is replaced by a fresh parameter holding 0, so the link
  // carries a readable number.
  fileInput(newLongParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 0, 0, 1));
  return true;
}

bool CCombination::installHasUserSettingsLink() {
  if (linkOutput(PARI::SEW_PATTERN_HAS_USER_SETTINGS).isNull()) {
    // Without limits: the flag is only shown, never set by the user.
    fileOutput(PARI::TParameterPtr(
        new PARI::CParameter(PARI::SEW_PATTERN_HAS_USER_SETTINGS, new PARI::CVariant(false))));
  }
  return true;
}

bool CCombination::installRecommendationLinks() {
  for (const std::int32_t id : kRecommendationOutputs) linkOutput(id);
  return true;
}

bool CCombination::installLengthControlModeLink() {
  linkInput(PARI::SEW_LENGTH_CONTROL_MODE);
  return true;
}

bool CCombination::installRepeatLinks() {
  if (const PARI::TParameterPtr count = getProperty(PARI::SEW_COMBINATION_REPEAT_COUNT);
      !count.isNull()) {
    // The returned parameter is kept because `onRepeatCountChanged` needs it when it fits the
    // remainder to a new count.
    lastRepeatCount_ = fileRepeatLinks(count, PARI::SEW_COMBINATION_REPEAT_REMAINDER);
  }
  // Reads both repeat links, so it must follow the filing above. The same condition then serves as
  // the length control condition and as the element's own repeat condition.
  createRepeatCondition();
  setMyRepeatCondition(getLengthControlCondition());
  return true;
}

void CCombination::createRepeatCondition() {
  if (!hasProperty(PARI::SEW_COMBINATION_REPEAT_COUNT)) return;
  setLengthControlCondition(segmentvalues::newCondition<CRepeatConditionCountedDescending>(
      getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER),
      getControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT),
      "PARI::SEW_COMBINATION_REPEAT_REMAINDER"));
}

bool CCombination::removeSelectedPatternIndexLinks() {
  removeControlInputLink(PARI::SEW_SELECTED_PATTERN_INDEX);
  // This link is filed by `installCombinationLinks` but taken down here, so the two removers have
  // to run together, as `resetLinks` does.
  removeControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX);
  return true;
}

bool CCombination::removeBaselinePositionLink() {
  removeStateOutputLink(PARI::SEW_BASELINE_POSITION);
  return true;
}

bool CCombination::removeCombinationLinks() {
  for (const std::int32_t id : kRemovedGeometryInputs) removeControlInputLink(id);
  // These are the two inputs marked as observed in `kGeometryInputs`.
  stopObserving(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL);
  stopObserving(PARI::SEW_COMBINATION_OFFSET_X);
  return true;
}

bool CCombination::removeHasUserSettingsLink() {
  removeStateOutputLink(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
  return true;
}

bool CCombination::removeRecommendationLinks() {
  for (const std::int32_t id : kRecommendationOutputs) removeStateOutputLink(id);
  return true;
}

bool CCombination::removeLengthControlModeLink() {
  removeControlInputLink(PARI::SEW_LENGTH_CONTROL_MODE);
  return true;
}

bool CCombination::removeRepeatLinks() {
  removeControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT);
  stopObserving(PARI::SEW_COMBINATION_REPEAT_COUNT);
  removeStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
  // Both holders of the shared condition are emptied; if one were left, it would still refer to
  // the links just removed.
  setLengthControlCondition(TRepeatConditionPtr());
  setMyRepeatCondition(TRepeatConditionPtr());
  return true;
}

// ---- run time ----

void CCombination::resetRepeatRemainder() {
  if (getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER).isNull()) return;
  // The remainder is not written here. The observer is only told about it, so without an observer
  // or a remainder link nothing happens.
  if (getParameterObserver() != nullptr) {
    getParameterObserver()->notifyParameterChanged(PARI::SEW_COMBINATION_REPEAT_REMAINDER);
  }
}

void CCombination::onControlLinkChanged(std::uint32_t parameterId) {
  if (parameterId == PARI::SEW_COMBINATION_REPEAT_COUNT) return onRepeatCountChanged();
  // `invertOffsetX` writes the X offset, which matches neither branch here, so the inversion does
  // not set off another one.
  if (parameterId == PARI::SEW_COMBINATION_MIRROR_HORIZONTAL) invertOffsetX();
}

void CCombination::onRepeatCountChanged() {
  publishFittedRemainder(getControlInputLink(PARI::SEW_COMBINATION_REPEAT_COUNT),
                         getStateOutputLink(PARI::SEW_COMBINATION_REPEAT_REMAINDER),
                         lastRepeatCount_);
}

}  // namespace REZ
