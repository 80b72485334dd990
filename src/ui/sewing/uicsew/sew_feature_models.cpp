/*
 * Turns machine parameters into small values, flags and texts by two routes. Models built with a
 * registry hold its parameter models and hear of changes through `onModelChanged`; the foot alert
 * and the security model filter parameter-changed messages and read the last publications, and the
 * manual segment model uses both. Stitch length, foot warning and foot alert keep a computed
 * result, so they recompute before they notify; the rest work out their answer when asked. In the
 * four models with `create` the holds are filled there and dropped in `terminate`, so their
 * getters must cope with empty ones.
 */
#include "ui/sewing/uicsew/sew_feature_models.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "system/tcsi/assertion.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

namespace {

// Plain pointers that own nothing: the destructors clear them. The newest stitch-length model
// overwrites the first one, while the other two are filled by `getInstance` when null.
CUICSewModelStitchLength* gStitchLength = nullptr;
CUICSewModelPositionAtCombiBegin* gPosition = nullptr;
CUICSewModelRecommendedPresserFootAlert* gFootAlert = nullptr;

// The hold itself is tested first, so an empty one reads as false and is not dereferenced.
bool visibleAndSelected(const CParamHold& hold) { return hold && hold->isVisible() && hold->isSelected(); }
bool visible(const CParamHold& hold) { return hold && hold->isVisible(); }

// The text of a publication's value in effect, when it is a text.
const std::string* publishedText(const SPublished& published) {
  // The result points into the publication's value and is no copy, so callers keep the SPublished
  // in a named local for as long as they use the text.
  return published.current != nullptr && published.current->isString() ? &published.current->getString() : nullptr;
}

// A foot code and its twin: the code with its closing 'C' taken off, or
// with one added.
std::string twinOf(const std::string& code) {
  // An empty code is its own twin; `back()` below needs at least one character. Otherwise "20C"
  // gives "20" and "20" gives "20C".
  if (code.empty()) return code;
  if (code.back() == 'C') return code.substr(0, code.size() - 1);
  return code + 'C';
}

std::string_view trimmed(std::string_view text) {
  // The result is a view into the caller's text and must not outlive it. A text of blanks alone
  // gives an empty view.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

// --- manual segment ----------------------------------------------------------

CUICSewModelIsManualSegmentFeatureActive::CUICSewModelIsManualSegmentFeatureActive(UICI::CUIParameters* registry)
    : registry_(registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
  // Both features are followed twice: the holds taken in `create` supply the values and pass on
  // changes, while these messages serve to end a dismissal.
  setParamFilter(PARI::SEW_MANUAL_IS_ACTIVE, true);
  setParamFilter(PARI::SEW_TAPERING_IS_ACTIVE, true);
}

bool CUICSewModelIsManualSegmentFeatureActive::create() {
  UIF::CUIFValueModel::addRef();
  manual_.take(*registry_, PARI::SEW_MANUAL_IS_ACTIVE, this);
  tapering_.take(*registry_, PARI::SEW_TAPERING_IS_ACTIVE, this);
  return true;
}

void CUICSewModelIsManualSegmentFeatureActive::terminate() {
  manual_.drop();
  tapering_.drop();
  // Must come last: this may drop the last reference and delete the model, after which the holds
  // could no longer be touched.
  UIF::CUIFValueModel::release();
}

float CUICSewModelIsManualSegmentFeatureActive::getValue() {
  // The order sets the priority: a dismissal hides both features although their parameters may
  // still be selected, and tapering wins with 2 when both are on.
  if (dismissed_) return 0.0f;
  if (visibleAndSelected(tapering_)) return 2.0f;
  if (visibleAndSelected(manual_)) return 1.0f;
  return 0.0f;
}

void CUICSewModelIsManualSegmentFeatureActive::setValue(float value) {
  if (value != 0.0f) return;
  dismissed_ = true;
  notifyChanged();
}

// A new publication of either feature undoes a dismissal.
void CUICSewModelIsManualSegmentFeatureActive::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  // Without a dismissal there is nothing to undo here; ordinary changes reach the observers
  // through the holds and `onModelChanged`.
  if (!dismissed_) return;
  dismissed_ = false;
  notifyChanged();
}

// --- length control ----------------------------------------------------------

CUICSewModelHasLengthControlFeature::CUICSewModelHasLengthControlFeature(UICI::CUIParameters* registry)
    : registry_(registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
}

bool CUICSewModelHasLengthControlFeature::create() {
  UIF::CUIFValueModel::addRef();
  mode_.take(*registry_, PARI::SEW_LENGTH_CONTROL_MODE, this);
  counter_.take(*registry_, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, this);
  return true;
}

void CUICSewModelHasLengthControlFeature::terminate() {
  mode_.drop();
  counter_.drop();
  UIF::CUIFValueModel::release();
}

// Visibility alone decides; the mode's number is not read, so a visible mode of 0 gives 1 as well.
float CUICSewModelHasLengthControlFeature::getValue() { return visible(mode_) ? 1.0f : 0.0f; }

// --- stitch length -----------------------------------------------------------

CUICSewModelStitchLength::CUICSewModelStitchLength(UICI::CUIParameters* registry)
    : UIF::CUIFSimpleTextPresentationModel(text_, false), registry_(registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
  gStitchLength = this;
}

CUICSewModelStitchLength::~CUICSewModelStitchLength() {
  // The test matters when a newer model was made before this one goes: the record then names the
  // newer one and must stay.
  if (gStitchLength == this) gStitchLength = nullptr;
}

CUICSewModelStitchLength* CUICSewModelStitchLength::getInstance() noexcept { return gStitchLength; }

bool CUICSewModelStitchLength::create() {
  UIF::CUIFSimpleTextPresentationModel::addRef();
  scale_.take(*registry_, PARI::SEW_SCALE_Y, this);
  measure_.take(*registry_, PARI::SEW_SCALE_MEASURE_Y, this);
  // Needs the holds taken above, and fills the text before any change has been reported.
  updateText();
  return true;
}

void CUICSewModelStitchLength::terminate() {
  scale_.drop();
  measure_.drop();
  UIF::CUIFSimpleTextPresentationModel::release();
}

bool CUICSewModelStitchLength::isPressed() { return scale_ && scale_->isPressed(); }
bool CUICSewModelStitchLength::isSelected() { return scale_ && scale_->isSelected(); }

void CUICSewModelStitchLength::onModelChanged() {
  updateText();
  notifyChanged();
}

// In micrometres, rounded to 50 with halves up.
void CUICSewModelStitchLength::updateText() {
  const float scale = scale_ ? scale_->getValue() : 0.0f;
  float measure = measure_ ? measure_->getMax() : 0.0f;
  // A missing measure reads as 0 above and so ends up at 5 too.
  if (measure <= 1.0f) measure = 5.0f;
  std::int32_t n = static_cast<std::int32_t>(std::trunc(scale * measure * 1000.0f));
  // Integer division drops the remainder, so adding 25 first gives the rounding: 2424 becomes
  // 2449, then 48 * 50 = 2400; 2425 becomes 2450 and stays 2450.
  n = (n + 25) / 50 * 50;
  // As n is a multiple of 50, two decimals show it without a second rounding: 2450 prints as 2.45.
  std::snprintf(text_, sizeof text_, "%.2f", static_cast<double>(n) / 1000.0);
}

// --- presser-foot warning ----------------------------------------------------

CUICSewModelPresserFootWarning::CUICSewModelPresserFootWarning(UICI::CUIParameters* registry)
    : registry_(registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
}

bool CUICSewModelPresserFootWarning::create() {
  UIF::CUIFValueModel::addRef();
  recognized_.take(*registry_, PARI::VYX_PRESSER_FOOT_RECOGNIZED, this);
  warningLevel_.take(*registry_, PARI::VYX_PRESSER_FOOT_WARNING_LEVEL, this);
  footUpperFeed_.take(*registry_, PARI::VYX_PRESSER_FOOT_UPPER_FEED, this);
  upperFeedOn_.take(*registry_, PARI::VYX_UPPER_FEED_IS_ACTIVATED, this);
  // `getValue` just returns the stored level, so it has to be worked out once before the first
  // change arrives.
  updateLevel();
  return true;
}

void CUICSewModelPresserFootWarning::terminate() {
  recognized_.drop();
  warningLevel_.drop();
  footUpperFeed_.drop();
  upperFeedOn_.drop();
  UIF::CUIFValueModel::release();
}

void CUICSewModelPresserFootWarning::onModelChanged() {
  updateLevel();
  notifyChanged();
}

void CUICSewModelPresserFootWarning::updateLevel() {
  // Tested first so that the upper-feed conflict outranks an unrecognised foot when both apply. A
  // parameter that is absent or invisible makes its branch fail, and with both branches failing
  // the level is 0.
  if (visible(footUpperFeed_) && visible(upperFeedOn_) && footUpperFeed_->getValue() != 1.0f &&
      upperFeedOn_->getValue() == 1.0f) {
    level_ = 2;
  } else if (visible(recognized_) && visible(warningLevel_) && recognized_->getValue() == 0.0f &&
             warningLevel_->getValue() > 0.0f) {
    level_ = 1;
  } else {
    level_ = 0;
  }
}

// --- position at the start ---------------------------------------------------

CUICSewModelPositionAtCombiBegin* CUICSewModelPositionAtCombiBegin::getInstance(UICI::CUIParameters* registry) {
  if (gPosition == nullptr) gPosition = new CUICSewModelPositionAtCombiBegin(registry);
  return gPosition;
}

CUICSewModelPositionAtCombiBegin::CUICSewModelPositionAtCombiBegin(UICI::CUIParameters* registry) {
  TCSI::assertThat(registry != nullptr, kAssertSource);
  // The holds are taken here because this model has no `create`; the registry itself is not kept.
  pattern_.take(*registry, PARI::SEW_ELEMENT_PATTERN_INDEX, this);
  segment_.take(*registry, PARI::SEW_ELEMENT_SEGMENT_INDEX, this);
  action_.take(*registry, PARI::SEW_ELEMENT_ACTION_INDEX, this);
  scaleX_.take(*registry, PARI::SEW_SCALE_X, this);
  combination_.take(*registry, PARI::SEW_MODE_IS_COMBINATION, this);
}

CUICSewModelPositionAtCombiBegin::~CUICSewModelPositionAtCombiBegin() {
  // Lets the next `getInstance` make a new model instead of returning a deleted one.
  if (gPosition == this) gPosition = nullptr;
}

bool CUICSewModelPositionAtCombiBegin::isSelected() {
  // One missing parameter is enough for false, and the code below relies on this check when it
  // dereferences the holds.
  if (securityActive_ || !pattern_ || !segment_ || !action_ || !scaleX_ || !combination_) return false;
  // Action index 0 and 1 both count as the start, but the segment index must be 0.
  const bool atFirstSegment = action_->getValue() <= 1.0f && segment_->getValue() == 0.0f;
  // A combination also needs its first pattern and returns before the short-pattern exception
  // below. Pattern 1, segment 0, action 0 is thus not the start in a combination, but is one
  // outside it.
  if (combination_->getValue() != 0.0f) return atFirstSegment && pattern_->getValue() == 0.0f;
  // In the sewing screens' layout a pattern of at most two actions in one
  // segment, sewn without width, is at its start wherever it stands.
  if (getScreenLayoutFlag() && action_->getMax() <= 2.0f && segment_->getMax() == 0.0f &&
      scaleX_->getValue() == 0.0f) {
    return true;
  }
  return atFirstSegment;
}

void CUICSewModelPositionAtCombiBegin::onModelChanged() {
  // While the circuit is active `isSelected` stays false, so a moved position changes nothing for
  // observers.
  if (!securityActive_) notifyChanged();
}

void CUICSewModelPositionAtCombiBegin::onCMsgUSSSet(USSI::CMsgUSSSet& message) {
  securityActive_ = message.getActivate();
  // Sent on both edges: on release, observers ask again and pick up the position changes held back
  // meanwhile.
  notifyChanged();
}

// --- recommended presser foot ------------------------------------------------

CUICSewModelRecommendedPresserFootAlert* CUICSewModelRecommendedPresserFootAlert::getInstance() {
  if (gFootAlert == nullptr) gFootAlert = new CUICSewModelRecommendedPresserFootAlert();
  return gFootAlert;
}

CUICSewModelRecommendedPresserFootAlert::CUICSewModelRecommendedPresserFootAlert()
    : textProvider_(new UIF::CUIFSimpleTextProvider(name_, false)) {
  // These are the four parameters `updateAlert` reads. Another one read there needs its id here
  // too, or its changes would not trigger an update.
  for (std::int32_t id : {PARI::VYX_PRESSER_FOOT_NAME, PARI::VYX_PRESSER_FOOT_RECOMMENDATION,
                          PARI::VYX_PRESSER_FOOT_ALTERNATIVES, PARI::KLV_PRESSER_FOOT_INSTALLED}) {
    setParamFilter(id, true);
  }
  // Works from what is already published, so the state is right before the first message.
  updateAlert();
}

CUICSewModelRecommendedPresserFootAlert::~CUICSewModelRecommendedPresserFootAlert() {
  if (gFootAlert == this) gFootAlert = nullptr;
}

void CUICSewModelRecommendedPresserFootAlert::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  updateAlert();
  notifyChanged();
}

// A name longer than the buffer is cut; the first cut is reported.
void CUICSewModelRecommendedPresserFootAlert::setName(const std::string& name) {
  if (name.size() >= kNameSize && !cutTraced_) {
    cutTraced_ = true;
    traceLine(TCSI::eTraceWarning, "CUICSewModelRecommendedPresserFootAlert: presser foot name cut to " +
                                       std::to_string(kNameSize - 1) + " characters: " + name);
  }
  // With room for 52, a name of 51 characters is kept whole and one of 52 loses its last, leaving
  // space for the terminating zero.
  const std::size_t kept = name.size() < kNameSize ? name.size() : kNameSize - 1;
  std::memcpy(name_, name.data(), kept);
  name_[kept] = '\0';
}

void CUICSewModelRecommendedPresserFootAlert::updateAlert() {
  // Starts from "no match" with an empty name, so the early returns below that leave the state
  // alone mean 2.
  state_ = 2;
  name_[0] = '\0';
  const SPublished installed(PARI::KLV_PRESSER_FOOT_INSTALLED);
  if (isNumber(installed.current) && installed.current->getBool()) {
    // The stitch regulator's foot needs no advice.
    state_ = 0;
    return;
  }
  const SPublished footName(PARI::VYX_PRESSER_FOOT_NAME);
  const std::string* attached = publishedText(footName);
  if (attached == nullptr) return;
  // The standard foot reports its family; a closing 'N' marks a variant
  // that counts as the foot itself.
  std::string name = *attached;
  // The family name is replaced whole; otherwise one closing 'N' goes, so "20N" becomes "20".
  if (name == "FAMILY") {
    name = "K2W";
  } else if (!name.empty() && name.back() == 'N') {
    name.pop_back();
  }
  // Set before the recommendation is looked at, so the window has the name whatever the state
  // turns out to be.
  setName(name);
  // Read back from the buffer so that the comparisons use the name as shown, including a cut.
  name = name_;
  const std::string nameTwin = twinOf(name);
  const SPublished recommendation(PARI::VYX_PRESSER_FOOT_RECOMMENDATION);
  const std::string* recommended = publishedText(recommendation);
  if (recommended == nullptr) {
    state_ = 0;
    return;
  }
  const std::string recommendedTwin = twinOf(*recommended);
  // A closing 'C' makes no difference on either side: attached "20C" has the twin "20" and so
  // matches a recommended "20".
  if (name == *recommended || name == recommendedTwin || nameTwin == *recommended || nameTwin == recommendedTwin) {
    state_ = 0;
    return;
  }
  const SPublished alternatives(PARI::VYX_PRESSER_FOOT_ALTERNATIVES);
  const std::string* listed = publishedText(alternatives);
  if (listed == nullptr) return;
  std::vector<std::string> parts;
  helpers::splitString(*listed, ",", parts);
  for (const std::string& part : parts) {
    const std::string_view code = trimmed(part);
    // The attached foot's twin covers both directions here. With "20, 34C" listed, an attached
    // "34" has the twin "34C", which equals the second part once its blank is trimmed, giving
    // state 1.
    if (code == name || code == nameTwin) {
      state_ = 1;
      return;
    }
  }
}

// --- needle and stitch plate -------------------------------------------------

CUICSewModelSecuritySelected::CUICSewModelSecuritySelected() {
  // The messages merely trigger a notification; `isSelected` reads the publications afresh and
  // nothing is stored.
  for (std::int32_t id :
       {PARI::VYX_STITCH_PLATE_WIDTH, PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_NEEDLE_WIDTH, PARI::VYX_NEEDLE_NAME}) {
    setParamFilter(id, true);
  }
}

bool CUICSewModelSecuritySelected::isSelected() {
  for (std::int32_t id : {PARI::VYX_STITCH_PLATE_WIDTH, PARI::VYX_NEEDLE_WIDTH}) {
    const SPublished width(id);
    // Widths count only when both the current and the default value are numbers; a missing one is
    // no difference.
    if (isNumber(width.current) && isNumber(width.factory) &&
        width.current->getFloat() != width.factory->getFloat()) {
      return true;
    }
  }
  for (std::int32_t id : {PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_NEEDLE_NAME}) {
    const SPublished name(id);
    // Stricter than for widths: a current text against a default that exists but is no text counts
    // as different. Without a default, or with a current value that is no text, the name is passed
    // over.
    if (name.current != nullptr && name.current->isString() && name.factory != nullptr &&
        (!name.factory->isString() || name.current->getString() != name.factory->getString())) {
      return true;
    }
  }
  return false;
}

}  // namespace UICSew
