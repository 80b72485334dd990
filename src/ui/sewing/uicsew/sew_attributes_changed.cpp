/*
 * Decides whether the pattern or the machine's set-up differs from its defaults by comparing the
 * last published current value of each setting with its factory value. `isSelected` runs through
 * the comparisons on demand and keeps no result, while the receiver only tells observers to ask
 * again. Each setting is compared in one of four ways, and the presser-foot pressure, securing
 * stitches, repeat count and user settings have rules of their own. A setting with a missing or
 * unsuitable value counts as unchanged.
 */
#include "ui/sewing/uicsew/sew_attributes_changed.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_ids.h"
#include "ui/sewing/uicsew/model_support.h"

namespace UICSew {

namespace {

// Points to the single model without holding a reference. The destructor clears it, so a
// `getInstance` after the model went makes a new one.
CUICSewModelAttributesChanged* gAttributesChanged = nullptr;

// The stitch regulator's sub modes, whose own securing setting counts.
constexpr std::int32_t kStitchRegulatorFreeHand = 5;
constexpr std::int32_t kStitchRegulatorKLVSewing = 6;

// Settings whose publications the model passes on. The stitch regulator's
// three only cause notifications; the combination flag is read but not
// followed.
constexpr std::int32_t kFollowed[] = {
    PARI::VYX_STITCH_PLATE_WIDTH,   PARI::VYX_STITCH_PLATE_NAME,
    PARI::SEW_PERMANENT_REVERSE_Y,  PARI::SEW_BACK_STEPPING,
    PARI::VYX_NEEDLE_NAME,          PARI::VYX_NEEDLE_WIDTH,
    PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL,
    PARI::SEW_ELONGATION_FACTOR,    PARI::SEW_SKIP_STITCHES_COUNT,
    PARI::SEW_THREAD_TENSION,       PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH,
    PARI::SEW_INSERT_SECURING_STITCHES, PARI::SEW_PATTERN_REPEAT_COUNT,
    PARI::SEW_COMBINATION_REPEAT_COUNT, PARI::VYX_PRESSER_FOOT_PRESSURE,
    PARI::SEW_BALANCE_X,            PARI::SEW_BALANCE_Y,
    PARI::SEW_OFFSET_X,             PARI::SEW_ELONGATION_SIZE_FACTOR,
    PARI::SEW_STITCH_DENSITY,       PARI::KLV_SHOTMODE_IS_ENABLED,
    PARI::KLV_INSERT_SECURING_STITCHES, PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE,
    PARI::SEW_PATTERN_HAS_USER_SETTINGS, PARI::SEW_PATTERN_SIBLING_INDEX,
};

// How one setting is compared with its default.
enum class ECompare {
  eNearly,  // floats that differ by 0.0001 or more
  eExactly,  // any difference of the floats
  eText,
  eFlag,
};

// Both values are there and of the kind compared.
bool comparable(const SPublished& p, ECompare how) {
  // A setting that was never published, or has no default, cannot be compared and must not mark
  // the pattern as changed.
  if (p.current == nullptr || p.factory == nullptr) return false;
  if (how == ECompare::eText) return p.current->isString() && p.factory->isString();
  return isNumber(p.current) && isNumber(p.factory);
}

// Reads the publication afresh at each call. False means either that the values are equal or that
// they cannot be compared.
bool differs(std::int32_t id, ECompare how) {
  const SPublished p(id);
  if (!comparable(p, how)) return false;
  switch (how) {
    case ECompare::eNearly:
      // Scaling and truncating drops rounding noise: a difference of 0.00005 becomes 0.5 and
      // truncates to 0, so it is equal, while 0.25 becomes 2500 and counts. The sign does not
      // matter.
      return std::trunc((p.current->getFloat() - p.factory->getFloat()) * 10000.0f) != 0.0f;
    case ECompare::eExactly:
      return p.current->getFloat() != p.factory->getFloat();
    case ECompare::eText:
      return p.current->getString() != p.factory->getString();
    case ECompare::eFlag:
      return p.current->getBool() != p.factory->getBool();
  }
  return false;
}

// All ids in the list are compared in the same way; the search ends at the first that differs.
bool differsAny(std::initializer_list<std::int32_t> ids, ECompare how) {
  for (std::int32_t id : ids) {
    if (differs(id, how)) return true;
  }
  return false;
}

// Without an owner the pressure is only set roughly: a few steps do not
// count.
bool pressureDiffers() {
  // With at least one receiver for change requests the pressure has an owner that sets it exactly,
  // so any difference counts.
  if (PARI::getChangeReceiverCount(PARI::VYX_PRESSER_FOOT_PRESSURE) > 0) {
    return differs(PARI::VYX_PRESSER_FOOT_PRESSURE, ECompare::eExactly);
  }
  const SPublished p(PARI::VYX_PRESSER_FOOT_PRESSURE);
  if (!comparable(p, ECompare::eExactly)) return false;
  const float current = p.current->getFloat();
  const float factory = p.factory->getFloat();
  // The band includes its ends: with a default of 50, values from 45 to 55 count as unchanged and
  // 56 counts as changed.
  return current > factory + 5.0f || current < factory - 5.0f;
}

// User settings mark the pattern only in single mode. Unless both flags have been published as
// numbers the answer is no.
bool userSettingsOfSinglePattern() {
  const SPublished settings(PARI::SEW_PATTERN_HAS_USER_SETTINGS);
  const SPublished combination(PARI::SEW_MODE_IS_COMBINATION);
  if (!isNumber(settings.current) || !isNumber(combination.current)) return false;
  return settings.current->getBool() && !combination.current->getBool();
}

bool securingDiffers() {
  std::int32_t runMode = 0;
  std::int32_t subMode = 0;
  MACI::CMsgMACSystemModeChanged::getLastSystemMode(runMode, subMode);
  // In these two sub modes the general securing setting does not apply, so a difference in it must
  // not mark the pattern.
  if (subMode == kStitchRegulatorFreeHand || subMode == kStitchRegulatorKLVSewing) return false;
  return differs(PARI::SEW_INSERT_SECURING_STITCHES, ECompare::eExactly);
}

// The repeat count of what is sewn: the pattern's in single mode, the
// combination's in combination mode.
bool repeatDiffers() {
  // Without a published mode it is unknown which of the two counts applies, so neither is
  // compared.
  const SPublished combination(PARI::SEW_MODE_IS_COMBINATION);
  if (!isNumber(combination.current)) return false;
  return differs(combination.current->getBool() ? PARI::SEW_COMBINATION_REPEAT_COUNT : PARI::SEW_PATTERN_REPEAT_COUNT,
                 ECompare::eExactly);
}

}  // namespace

CUICSewModelAttributesChanged::CReceiver::CReceiver(CUICSewModelAttributesChanged& owner) : owner_(owner) {
  // Only ids set here reach `onMessage`. A setting newly compared in `isSelected` has to be added
  // to the followed list too, or windows would not be told to read again.
  for (std::int32_t id : kFollowed) setParamFilter(id, true);
}

CUICSewModelAttributesChanged* CUICSewModelAttributesChanged::getInstance() {
  if (gAttributesChanged == nullptr) gAttributesChanged = new CUICSewModelAttributesChanged();
  return gAttributesChanged;
}

CUICSewModelAttributesChanged::CUICSewModelAttributesChanged()
    : receiver_(*this), footAlert_(CUICSewModelRecommendedPresserFootAlert::getInstance()) {}

CUICSewModelAttributesChanged::~CUICSewModelAttributesChanged() {
  // Clears the pointer only if it still names this object.
  if (gAttributesChanged == this) gAttributesChanged = nullptr;
}

// In this order; the first difference decides.
bool CUICSewModelAttributesChanged::isSelected() {
  return differs(PARI::VYX_STITCH_PLATE_WIDTH, ECompare::eNearly) ||
         differsAny({PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_NEEDLE_NAME}, ECompare::eText) ||
         differs(PARI::SEW_PERMANENT_REVERSE_Y, ECompare::eFlag) ||
         differs(PARI::SEW_PATTERN_SIBLING_INDEX, ECompare::eNearly) ||
         differs(PARI::SEW_BACK_STEPPING, ECompare::eFlag) ||
         differsAny({PARI::SEW_BALANCE_X, PARI::SEW_BALANCE_Y}, ECompare::eNearly) || pressureDiffers() ||
         differsAny({PARI::VYX_NEEDLE_WIDTH, PARI::SEW_THREAD_TENSION}, ECompare::eNearly) ||
         differsAny({PARI::SEW_PATTERN_MIRROR_HORIZONTAL, PARI::SEW_PATTERN_MIRROR_VERTICAL}, ECompare::eExactly) ||
         userSettingsOfSinglePattern() ||
         differsAny({PARI::SEW_ELONGATION_FACTOR, PARI::SEW_SKIP_STITCHES_COUNT, PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH},
                    ECompare::eNearly) ||
         securingDiffers() ||
         differsAny({PARI::SEW_ELONGATION_SIZE_FACTOR, PARI::SEW_STITCH_DENSITY, PARI::SEW_OFFSET_X},
                    ECompare::eNearly) ||
         repeatDiffers();
}

}  // namespace UICSew
