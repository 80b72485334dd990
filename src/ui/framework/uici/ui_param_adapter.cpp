/*
 * Turns the last publication of one parameter into the numbers, states and text a widget reads,
 * and a widget's new number into a change request to the owner. setParameter stores the
 * publication, marks the text stale and notifies; the getters work their answers out on demand
 * from what is stored. Departures from the common behaviour sit in one sorted table, which the
 * limits, states, text and requests look up by id. A request leaves the stored parameter alone, so
 * the getters go on answering the old value until the next setParameter.
 */
#include "ui/framework/uici/ui_param_adapter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/helpers/helpers.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "system/tcsi/assertion.h"

namespace UICI {

namespace {

constexpr const char* kTextSource = "uici/cvaluetextprovider";
constexpr std::size_t kFirstBufferSize = 20;

// Accepts null, so callers can pass the result of a getValue, getMin or getMax call straight in
// and read the float only when this answers true.
bool isNumeric(const PARI::CVariant* v) { return v != nullptr && (v->isLong() || v->isFloat() || v->isBool()); }

bool nearlyEqual(float a, float b) { return std::trunc(std::fabs(a - b) * 10000.0f) == 0.0f; }

// How a parameter's model departs from the common rules: which of the
// selected rules and which text it follows, and what else sets it apart.
enum class ESelected : std::uint8_t {
  // The value nearly equal to the default or not.
  eOffDefault,
  // Value and default differ on the tension's grid of 0.025.
  eTensionGrid,
  // Off the default and not below 1.
  eRepeatRemainder,
  // Off the default by more than 5, or at all while a component takes the
  // parameter's change requests.
  ePressure,
  // While the length measurement is off.
  eWhileLengthMeasurementOff,
  // From 9 to 13.
  eFootPosition,
  // At 25 or less while the lower thread is watched and threadless
  // stitching is off.
  eBobbinLow,
  // While the stitch counter is off.
  eWhileCounterOff,
  // The name differs from the default name.
  eNameOffDefault,
  // Not 0.
  eNotZero,
};
enum class EText : std::uint8_t {
  // "%d" for a long, "%.2f" for a float, the string as it is.
  eCommon,
  // A count above 0, else "x" while selected, else nothing.
  eRepeatCount,
  // The count while more than one can be skipped, else nothing.
  eSkipCount,
  // "<8" up to 8.
  eBobbinLevel,
  // Thousandths shown with one decimal.
  eThousandths,
  // Minutes as hours and minutes.
  eOperatingTime,
  // The value x 100, whole.
  eHundredths,
  // On the grid of 0.5, one decimal.
  eHalves,
  eOneDecimal,
  // Whole without decimals, else two.
  eWholeOrTwoDecimals,
  eFourDecimals,
  // Truncated to a whole number.
  eTruncated,
  eThreeDecimals,
  // The value x 10 on the grid of 0.25, with one decimal when the
  // hundredths are 0, else two.
  eTension,
  // Turned by half a turn, one decimal.
  eAngle,
  // Without a final "N".
  eFootName,
};
enum ESetApart : std::uint8_t {
  eNothingApart = 0,
  // Minimum 0, and disabled while pressed (the stitch width and length).
  eScale = 1,
  // Maximum 1.
  eUnitMaximum = 2,
  // Limits of a turn and a little more either way; a request wraps into one
  // turn.
  eTurn = 4,
  // A request on the grid of 0.2.
  eOffsetGrid = 8,
  // Pressed while below 0.
  ePressedBelowZero = 16,
  // Visible without a value.
  eAlwaysVisible = 32,
  // Visible only while auto tie is on.
  eVisibleWithAutoTie = 64,
};

// The rules of the parameters from `first` to `last`.
struct SRule {
  // Both ends belong to the range; a rule for a single parameter has first equal to last.
  std::int32_t first;
  std::int32_t last;
  ESelected selected = ESelected::eOffDefault;
  EText text = EText::eCommon;
  // Bits of ESetApart, combined with |, so one parameter can have several departures at once.
  std::uint8_t apart = eNothingApart;
};
// The three overloads let a table row name just what departs. The type of the second argument
// picks the overload, and since a scoped enum does not convert to an integer, a selected rule, a
// text rule and a set of bits cannot be mistaken for each other.
constexpr SRule one(std::int32_t id, ESelected selected, EText text = EText::eCommon, std::uint8_t apart = 0) {
  return {id, id, selected, text, apart};
}
constexpr SRule one(std::int32_t id, EText text, std::uint8_t apart = 0) {
  return {id, id, ESelected::eOffDefault, text, apart};
}
constexpr SRule one(std::int32_t id, std::uint8_t apart) {
  return {id, id, ESelected::eOffDefault, EText::eCommon, apart};
}

using enum ESelected;
using enum EText;
// Every parameter without a rule here follows the common ones. In
// ascending order of ids.
constexpr std::array kRules{
    one(PARI::SEW_BALANCE_X, eHundredths),
    one(PARI::SEW_BALANCE_Y, eHundredths),
    one(PARI::SEW_THREAD_TENSION, eTensionGrid, eTension),
    one(PARI::SEW_THREAD_TENSION_OFFSET, eTension),
    one(PARI::EBY_THREAD_TENSION_OFFSET, eTension),
    one(PARI::SEW_COMBINATION_REPEAT_COUNT, eRepeatCount),
    one(PARI::SEW_PATTERN_REPEAT_COUNT, eRepeatCount),
    one(PARI::SEW_COMBINATION_REPEAT_REMAINDER, eRepeatRemainder),
    one(PARI::SEW_PATTERN_REPEAT_REMAINDER, eRepeatRemainder),
    one(PARI::VYX_PRESSER_FOOT_IS_UP, eAlwaysVisible),
    SRule{PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE, PARI::VYX_AUDIO_UPPER_THREAD_MONITOR_BEEP_TYPE, eNotZero},
    SRule{PARI::VYX_AUDIO_PRESSER_FOOT_BEEP_TYPE, PARI::VYX_AUDIO_THREADER_ACTIVE_BEEP_TYPE, eNotZero},
    one(PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE, eNotZero),
    one(PARI::VYX_AUDIO_FEED_DOG_BEEP_TYPE, eNotZero),
    one(PARI::SEW_LMS_LENGTH, eHalves),
    one(PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, eOneDecimal),
    one(PARI::EBY_THREAD_TENSION, eTensionGrid, eTension),
    one(PARI::VYX_PRESSER_FOOT_PRESSURE, ePressure),
    one(PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, eWhileLengthMeasurementOff, eHalves),
    one(PARI::SRC_VALUE, eWholeOrTwoDecimals),
    one(PARI::SEW_SKIP_STITCHES_COUNT, eSkipCount),
    one(PARI::SEW_OFFSET_X, eOffsetGrid),
    one(PARI::SEW_SCALE_X, eScale),
    one(PARI::SEW_SCALE_Y, static_cast<std::uint8_t>(eScale | eUnitMaximum)),
    one(PARI::VYX_PRESSER_FOOT_RECOMMENDATION, eFootName),
    one(PARI::VYX_THREAD_TENSION, eFourDecimals),
    one(PARI::SEW_PATTERN_TAPERING_LENGTH, eTruncated),
    one(PARI::VYX_PRESSER_FOOT_POSITION, eFootPosition),
    one(PARI::SEW_PRESSER_FOOT_PRESSURE, eHundredths, ePressedBelowZero),
    one(PARI::SEW_PATTERN_OVERALL_LENGTH, eOneDecimal),
    one(PARI::SEW_PATTERN_ORIENTATION_ANGLE, eAngle, eTurn),
    one(PARI::VYX_LOWER_BOBBIN_FILL_LEVEL, eBobbinLow, eBobbinLevel),
    one(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, eAngle, eTurn),
    one(PARI::VYX_PRESSER_FOOT_NAME, eFootName),
    one(PARI::SEW_CHANGE_PATTERN_OFFSET_X, eThousandths),
    one(PARI::SEW_CHANGE_PATTERN_OFFSET_Y, eThousandths),
    one(PARI::EBY_CUT_ON_TRIM_FUNCTION, eVisibleWithAutoTie),
    one(PARI::SEW_PATTERN_DARNING_LENGTH, eWhileCounterOff, eHalves),
    one(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, eThousandths),
    one(PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, eThousandths),
    SRule{PARI::EBY_MODULE_TIME_POWER_ON, PARI::EBY_MODULE_TIME_WORKING, eOffDefault, eOperatingTime},
    SRule{PARI::VYX_TIME_POWER_ON, PARI::VYX_TIME_KLV, eOffDefault, eOperatingTime},
    // An empty service record marks where the next one is written: it has
    // no value and shows as an empty row.
    SRule{PARI::SRC_MAINTENANCE1, PARI::SRC_MAINTENANCE5, eOffDefault, eCommon, eAlwaysVisible},
    one(PARI::VYX_PFP_SENSOR_RESOLUTION, eThreeDecimals),
    one(PARI::VYX_STITCH_PLATE_NAME, eNameOffDefault),
    one(PARI::VYX_NEEDLE_NAME, eNameOffDefault),
    one(PARI::SEW_COMBINATION_OVERALL_LENGTH, eOneDecimal),
};
// Checked while compiling because ruleOf searches by halves and relies on this order. Neighbouring
// ranges may touch, such as 3 to 4 followed by 5, but may not share an id. A row added in the
// wrong place stops the build instead of giving some ids the wrong rule.
constexpr bool ascending() {
  for (std::size_t i = 0; i < kRules.size(); ++i) {
    if (kRules[i].first > kRules[i].last) return false;
    if (i > 0 && kRules[i - 1].last >= kRules[i].first) return false;
  }
  return true;
}
static_assert(ascending(), "the rules stand in ascending order of ids, without overlaps");

// Finds the first rule whose last id is not below the wanted one; as ranges do not overlap, it is
// the only candidate. Its first id must still be checked, because the id may lie in a gap: with
// rules 10 to 12 and 20 to 20, id 15 finds the second, 20 is above 15, and the common rule is
// answered. The result refers to static data, so it stays valid.
const SRule& ruleOf(std::int32_t id) {
  static constexpr SRule kCommon{0, 0};
  const auto found = std::lower_bound(kRules.begin(), kRules.end(), id,
                                      [](const SRule& rule, std::int32_t x) { return rule.last < x; });
  return found != kRules.end() && found->first <= id ? *found : kCommon;
}
bool isApart(std::int32_t id, ESetApart what) { return (ruleOf(id).apart & what) != 0; }

// The tension on its grid of 0.025, in thousandths.
std::int32_t tensionGrid(float x) { return (static_cast<std::int32_t>(std::trunc(x * 1000.0f)) + 12) / 25 * 25; }

// The helper rounds its argument in place; working on the by-value parameter leaves the caller's
// number as it was and lets the result be used inside an expression.
float roundedTo(float value, float step) {
  helpers::roundToMultipleF(value, step);
  return value;
}

// The length the whole text needs, whatever fitted into the buffer.
__attribute__((format(printf, 3, 4))) std::size_t put(char* buffer, std::size_t size, const char* form, ...) {
  va_list args;
  va_start(args, form);
  const int n = std::vsnprintf(buffer, size, form, args);
  va_end(args);
  return n < 0 ? 0 : static_cast<std::size_t>(n);
}

}  // namespace

CUIParamAdapter::CUIParamAdapter(std::int32_t id) : id_(id) {}

CUIParamAdapter::~CUIParamAdapter() {
  if (textProvider_ != nullptr) textProvider_->release();
  // The owner is null once CUIParameters has been destroyed, since its destructor clears it in
  // each model. Otherwise the owner's map still holds a plain pointer to this model, which has to
  // be taken out before the memory goes.
  if (CUIParameters* owner = getOwner()) owner->removeAdapter(this);
}

void CUIParamAdapter::setParameter(const PARI::TParameterConstPtr& parameter) {
  parameter_ = parameter;
  // Marked before the notification, so that a listener which fetches the text in response gets the
  // new one and not the buffered old one.
  if (textProvider_ != nullptr) textProvider_->markStale();
  notifyChanged();
}

// Folds three cases into one null answer: no parameter, no variant, and a variant that is itself
// null. Callers therefore need a single test before they read.
const PARI::CVariant* CUIParamAdapter::value() const {
  if (parameter_.isNull()) return nullptr;
  const PARI::CVariant* v = parameter_->getValue(PARI::TEMP, true);
  return v != nullptr && !v->isNull() ? v : nullptr;
}

const PARI::CVariant* CUIParamAdapter::otherValue(std::int32_t id, PARI::TParameterConstPtr& held) const {
  CUIParameters* const owner = getOwner();
  if (owner == nullptr) return nullptr;
  // The caller's handle keeps the other parameter referenced while the returned variant is being
  // read. Two results in use at the same time need two handles, because a second call overwrites
  // the first.
  held = owner->readParameter(id);
  if (held.isNull()) return nullptr;
  const PARI::CVariant* v = held->getValue(PARI::TEMP, true);
  return v != nullptr && !v->isNull() ? v : nullptr;
}

// A string or a list reads as 0 here, so code that must tell these from a real 0 has to look at
// the variant itself.
float CUIParamAdapter::getValue() {
  const PARI::CVariant* v = value();
  return isNumeric(v) ? v->getFloat() : 0.0f;
}

float CUIParamAdapter::getDefault() {
  if (parameter_.isNull()) return 0.0f;
  const PARI::CVariant* d = parameter_->getValue(PARI::DEFAULT, false);
  return isNumeric(d) ? d->getFloat() : 0.0f;
}

// Fixed limits from the table win over published ones, then come the published maximum and the
// last entry of a list value, with 1 as the fallback. For a list the ends serve as limits: 0.5, 1,
// 2 gives a minimum of 0.5 and a maximum of 2.
float CUIParamAdapter::getMax() {
  if (parameter_.isNull() || isApart(id_, eUnitMaximum)) return 1.0f;
  if (isApart(id_, eTurn)) return 361.0f;
  if (hasMax()) return isNumeric(parameter_->getMax()) ? parameter_->getMax()->getFloat() : 1.0f;
  const PARI::CVariant* v = value();
  if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty()) {
    return static_cast<float>(v->getDoubleVector().back());
  }
  return 1.0f;
}

// Follows the same order as getMax, with the first list entry in place of the last and 0 as the
// fallback. The scale parameters answer 0 even when they publish a higher minimum, so isPressed
// reads the published limits directly.
float CUIParamAdapter::getMin() {
  if (parameter_.isNull() || isApart(id_, eScale)) return 0.0f;
  if (isApart(id_, eTurn)) return -361.0f;
  if (hasMin()) return isNumeric(parameter_->getMin()) ? parameter_->getMin()->getFloat() : 0.0f;
  const PARI::CVariant* v = value();
  if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty()) {
    return static_cast<float>(v->getDoubleVector().front());
  }
  return 0.0f;
}

void CUIParamAdapter::setValue(float x) { request(x, nullptr); }

void CUIParamAdapter::stepValue(float from, float x) { request(x, &from); }

// Rounds or wraps first and limits afterwards, so the limits have the last word even where they
// lie off the grid. The result is then sent in the parameter's catalogue type.
void CUIParamAdapter::request(float x, const float* from) {
  CUIParameters* const owner = getOwner();
  if (owner == nullptr) return;
  if (isApart(id_, eOffsetGrid)) {
    helpers::roundToMultipleF(x, 0.2f);
  } else if (isApart(id_, eTurn)) {
    if (x < 0.0f) {
      x += 360.0f;
      // A wrapped angle is no longer a step from the old one: going from 5 to -10 sends 350, and
      // as a step that would read as +345 instead of -15. Dropping the start value sends the plain
      // angle. The same holds above, where 365 becomes 5.
      from = nullptr;
    } else if (x >= 360.0f) {
      x -= 360.0f;
      from = nullptr;
    }
  }
  // The test for a published limit matters, because getMax answers 1 when there is none and would
  // cut every larger request down to 1. The minimum is guarded for the same reason, its fallback
  // being 0.
  if (hasMax() && x > getMax()) x = getMax();
  if (hasMin() && x < getMin()) x = getMin();
  switch (PARI::CParamInfo::getType(id_)) {
    case PARI::eVariantBool:
      owner->sendBool(id_, x > 0.0f);
      break;
    case PARI::eVariantLong: {
      // Cuts toward zero, so 2.9 goes out as 2. The start of a step is cut the same way, which
      // keeps the step whole: from 2.9 to 4.2 is sent as 2 to 4.
      const auto value = static_cast<std::int32_t>(std::trunc(x));
      if (from != nullptr) {
        owner->sendLongStep(id_, static_cast<std::int32_t>(std::trunc(*from)), value);
      } else {
        owner->sendLong(id_, value);
      }
      break;
    }
    default:
      if (from != nullptr) {
        owner->sendFloatStep(id_, *from, x);
      } else {
        owner->sendFloat(id_, x);
      }
      break;
  }
}

// Pressed means that the parameter has no room to move: value, default, minimum and maximum all
// coincide, for example all at 0.5. The limits come from the parameter and not from getMin and
// getMax, whose fixed answers for some parameters would hide this.
bool CUIParamAdapter::isPressed() {
  const PARI::CVariant* v = value();
  if (v != nullptr && hasMax() && hasMin() && isNumeric(v)) {
    const PARI::CVariant* d = parameter_->getValue(PARI::DEFAULT, false);
    if (isNumeric(d)) {
      const float x = v->getFloat();
      if (nearlyEqual(x, d->getFloat()) && isNumeric(parameter_->getMin()) && isNumeric(parameter_->getMax()) &&
          nearlyEqual(x, parameter_->getMin()->getFloat()) && nearlyEqual(x, parameter_->getMax()->getFloat())) {
        return true;
      }
    }
  }
  // Reached when the first test fails, including when a limit is missing. The value check keeps an
  // absent value from being treated as a number.
  if (isApart(id_, ePressedBelowZero) && v != nullptr) return getValue() < 0.0f;
  return false;
}

bool CUIParamAdapter::isEnabled() {
  if (!hasValue()) return false;
  const float x = getValue();
  // A range of one point leaves nothing to set. Without published limits and without a list the
  // fallbacks are 1 and 0, which one value cannot equal both, so such a parameter stays enabled.
  if (x == getMax() && x == getMin()) return false;
  // The comparison above cannot catch a scale pinned by its published limits, because getMin
  // answers 0 for it: with value and both limits at 2, the minimum still reads 0. isPressed sees
  // the published limits.
  if (isApart(id_, eScale)) return !isPressed();
  return true;
}

bool CUIParamAdapter::isVisible() {
  if (!hasValue()) return isApart(id_, eAlwaysVisible);
  if (!isApart(id_, eVisibleWithAutoTie)) return true;
  PARI::TParameterConstPtr held;
  const PARI::CVariant* autoTie = otherValue(PARI::EBY_AUTO_TIE_ON, held);
  // An auto tie setting that cannot be read counts as on, so the parameter stays visible until a
  // value says otherwise.
  return autoTie == nullptr || autoTie->getBool();
}

// A bool is its own answer and skips the table. Strings read as 0 for both value and default, so
// under the common rule they are not selected; a name needs its own rule that compares the texts.
bool CUIParamAdapter::isSelected() {
  const PARI::CVariant* v = value();
  if (v == nullptr) return false;
  if (v->isBool()) return v->getBool();
  const float x = getValue();
  const float d = getDefault();
  PARI::TParameterConstPtr held;
  switch (ruleOf(id_).selected) {
    case eTensionGrid:
      return tensionGrid(x) != tensionGrid(d);
    case eRepeatRemainder:
      return !nearlyEqual(x, d) && std::trunc(x) != 0.0f;
    case ePressure:
      // With a default of 50 and no receiver, 55 is not selected and 55.5 is, because exactly 5
      // away still counts as the default. As soon as a receiver is registered, 50.5 is enough.
      if (PARI::getChangeReceiverCount(id_) > 0) return !nearlyEqual(x, d);
      return x > d + 5.0f || x < d - 5.0f;
    case eWhileLengthMeasurementOff: {
      const PARI::CVariant* lms = otherValue(PARI::SEW_LMS_IS_ACTIVE, held);
      // Needs a known off: when the other value cannot be read, the answer is not selected. The
      // stitch counter case below works the same way.
      return lms != nullptr && !lms->getBool();
    }
    case eFootPosition:
      return x >= 9.0f && x <= 13.0f;
    case eBobbinLow: {
      const PARI::CVariant* monitor = otherValue(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, held);
      // Missing values lean the other way here: an unreadable monitor counts as on and unreadable
      // threadless stitching as off, so a low level is still marked. Both tests come before the
      // level, as either one alone rules the mark out.
      if (monitor != nullptr && !monitor->getBool()) return false;
      PARI::TParameterConstPtr heldThreadless;
      const PARI::CVariant* threadless = otherValue(PARI::VYX_THREADLESS_STITCHING, heldThreadless);
      if (threadless != nullptr && threadless->getBool()) return false;
      return x <= 25.0f;
    }
    case eWhileCounterOff: {
      const PARI::CVariant* counter = otherValue(PARI::SEW_MM_COUNTER_IS_ACTIVE, held);
      return counter != nullptr && !counter->getBool();
    }
    case eNameOffDefault: {
      const PARI::CVariant* def = parameter_->getValue(PARI::DEFAULT, false);
      return v->isString() && def != nullptr && def->isString() && v->getString() != def->getString();
    }
    case eNotZero:
      return x != 0.0f;
    case eOffDefault:
      break;
  }
  return !nearlyEqual(x, d);
}

UIF::IUIFTextProvider* CUIParamAdapter::getTextProvider() {
  if (textProvider_ == nullptr) {
    textProvider_ = new CValueTextProvider(this);
    // This is the model's own reference, given back in the destructor. The returned pointer
    // carries no reference for the caller.
    textProvider_->addRef();
  }
  return textProvider_;
}

CUIParamAdapter::CValueTextProvider::CValueTextProvider(CUIParamAdapter* model)
    : model_(model), buffer_(new char[kFirstBufferSize]), size_(kFirstBufferSize) {
  TCSI::assertThat(model != nullptr, kTextSource);
  buffer_[0] = '\0';
}

CUIParamAdapter::CValueTextProvider::~CValueTextProvider() { delete[] buffer_; }

// Formats only after a new value and otherwise answers the buffer as it is. The pointer leads into
// that buffer, so a later call after a new value may overwrite or replace the text behind it.
const char* CUIParamAdapter::CValueTextProvider::getText() {
  if (!stale_) return buffer_;
  stale_ = false;
  // format can answer 0 without writing anything, and the previous text would then remain.
  buffer_[0] = '\0';
  const std::size_t needed = format(buffer_, size_);
  // A length equal to the size does not fit either, because of the closing zero: 19 characters fit
  // into 20, while 20 characters make the buffer grow to 21. The second pass writes the whole
  // text, and the buffer keeps its larger size afterwards.
  if (needed >= size_) {
    delete[] buffer_;
    size_ = needed + 1;
    buffer_ = new char[size_];
    buffer_[0] = '\0';
    format(buffer_, size_);
  }
  return buffer_;
}

// The type of the value is looked at first and the text rule second, so a rule that has no case
// for that type falls back to the common form; eHalves on a long prints a plain whole number.
std::size_t CUIParamAdapter::CValueTextProvider::format(char* buffer, std::size_t size) {
  const PARI::CVariant* v = model_->value();
  if (v == nullptr) return 0;
  const std::int32_t id = model_->id_;
  if (v->isBool()) return put(buffer, size, "%d", v->getBool() ? 1 : 0);
  const EText text = ruleOf(id).text;
  if (v->isLong()) {
    const std::int32_t n = v->getLong();
    switch (text) {
      case eRepeatCount:
        // With a count of 0 and a default of 1 the model is selected and shows "x"; with a default
        // of 0 it shows nothing.
        if (n > 0) return put(buffer, size, "%d", n);
        return model_->isSelected() ? put(buffer, size, "x") : 0;
      case eSkipCount:
        // getMax answers 1 when no maximum is published, so the count stays hidden in that case
        // too.
        return model_->getMax() > 1.0f ? put(buffer, size, "%d", n) : 0;
      case eBobbinLevel:
        return n <= 8 ? put(buffer, size, "<8") : put(buffer, size, "%d", n);
      case eThousandths:
        return put(buffer, size, "%.1f", static_cast<double>(static_cast<float>(n) / 1000.0f));
      case eOperatingTime:
        return put(buffer, size, "%d:%d", n / 60, n % 60);
      default:
        return put(buffer, size, "%d", n);
    }
  }
  if (v->isFloat()) {
    const float x = v->getFloat();
    switch (text) {
      case eHundredths:
        // Rounded before the cast, which only cuts: a product such as 36.99999 would otherwise
        // show as 36 instead of 37.
        return put(buffer, size, "%d", static_cast<std::int32_t>(roundedTo(x * 100.0f, 1.0f)));
      case eHalves:
        return put(buffer, size, "%.1f", static_cast<double>(roundedTo(x, 0.5f)));
      case eOneDecimal:
        return put(buffer, size, "%.1f", static_cast<double>(x));
      case eWholeOrTwoDecimals:
        if (x == std::trunc(x)) return put(buffer, size, "%d", static_cast<std::int32_t>(x));
        return put(buffer, size, "%.2f", static_cast<double>(x));
      case eFourDecimals:
        return put(buffer, size, "%.4f", static_cast<double>(x));
      case eTruncated:
        return put(buffer, size, "%d", static_cast<std::int32_t>(std::trunc(x)));
      case eThreeDecimals:
        return put(buffer, size, "%.3f", static_cast<double>(x));
      case eTension: {
        const float t = roundedTo(x * 10.0f, 0.25f);
        // A t of 4.5 gives 450, remainder 0, and shows as 4.5; 4.75 gives 475, remainder 5, and
        // needs both decimals.
        const bool tenths = static_cast<std::int32_t>(std::trunc(t * 100.0f)) % 10 == 0;
        return put(buffer, size, tenths ? "%.1f" : "%.2f", static_cast<double>(t));
      }
      case eAngle: {
        // Stored 0 shows as 180.0, and 270 becomes 450 and then 90.0. One subtraction is enough
        // for angles below a full turn.
        float a = x + 180.0f;
        if (a >= 360.0f) a -= 360.0f;
        return put(buffer, size, "%.1f", static_cast<double>(a));
      }
      default:
        return put(buffer, size, "%.2f", static_cast<double>(x));
    }
  }
  if (v->isString()) {
    std::string shown = v->getString();
    // Works on a copy, so the parameter keeps its full name. One letter at most is removed, and an
    // empty name is left alone because back() needs a character.
    if (text == eFootName && !shown.empty() && shown.back() == 'N') shown.pop_back();
    return put(buffer, size, "%s", shown.c_str());
  }
  return 0;
}

}  // namespace UICI
