#include "ui/framework/uici/ui_param_adapter.h"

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

bool isNumeric(const PARI::CVariant* v) { return v != nullptr && (v->isLong() || v->isFloat() || v->isBool()); }

bool nearlyEqual(float a, float b) { return std::trunc(std::fabs(a - b) * 10000.0f) == 0.0f; }

bool isOrientationAngle(std::int32_t id) {
  return id == PARI::SEW_PATTERN_ORIENTATION_ANGLE || id == PARI::SEW_COMBINATION_ORIENTATION_ANGLE;
}

bool isBeepType(std::int32_t id) {
  switch (id) {
    case PARI::VYX_AUDIO_SELECT_STITCH_BEEP_TYPE:
    case PARI::VYX_AUDIO_SELECT_FUNCTION_BEEP_TYPE:
    case PARI::VYX_AUDIO_UPPER_THREAD_MONITOR_BEEP_TYPE:
    case PARI::VYX_AUDIO_PRESSER_FOOT_BEEP_TYPE:
    case PARI::VYX_AUDIO_BOBBIN_WINDER_SWITCH_BEEP_TYPE:
    case PARI::EBY_AUDIO_DESIGN_FINISHED_BEEP_TYPE:
    case PARI::VYX_AUDIO_THREADER_ACTIVE_BEEP_TYPE:
    case PARI::KLV_AUDIO_FABRIC_MOVED_TOO_FAST_BEEP_TYPE:
    case PARI::VYX_AUDIO_FEED_DOG_BEEP_TYPE:
      return true;
    default:
      return false;
  }
}

bool isOperatingTime(std::int32_t id) {
  return (id >= PARI::EBY_MODULE_TIME_POWER_ON && id <= PARI::EBY_MODULE_TIME_WORKING) ||
         (id >= PARI::VYX_TIME_POWER_ON && id <= PARI::VYX_TIME_KLV);
}

bool isThreadTension(std::int32_t id) {
  return id == PARI::SEW_THREAD_TENSION || id == PARI::SEW_THREAD_TENSION_OFFSET ||
         id == PARI::EBY_THREAD_TENSION_OFFSET || id == PARI::EBY_THREAD_TENSION;
}

// The tension on its grid of 0.025, in thousandths.
std::int32_t tensionGrid(float x) { return (static_cast<std::int32_t>(std::trunc(x * 1000.0f)) + 12) / 25 * 25; }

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
  if (CUIParameters* owner = getOwner()) owner->removeAdapter(this);
}

void CUIParamAdapter::setParameter(const PARI::TParameterConstPtr& parameter) {
  parameter_ = parameter;
  if (textProvider_ != nullptr) textProvider_->markStale();
  notifyChanged();
}

const PARI::CVariant* CUIParamAdapter::value() const {
  if (parameter_.isNull()) return nullptr;
  const PARI::CVariant* v = parameter_->getValue(PARI::TEMP, true);
  return v != nullptr && !v->isNull() ? v : nullptr;
}

const PARI::CVariant* CUIParamAdapter::otherValue(std::int32_t id, PARI::TParameterConstPtr& held) const {
  CUIParameters* const owner = getOwner();
  if (owner == nullptr) return nullptr;
  held = owner->readParameter(id);
  if (held.isNull()) return nullptr;
  const PARI::CVariant* v = held->getValue(PARI::TEMP, true);
  return v != nullptr && !v->isNull() ? v : nullptr;
}

float CUIParamAdapter::getValue() {
  const PARI::CVariant* v = value();
  return isNumeric(v) ? v->getFloat() : 0.0f;
}

float CUIParamAdapter::getDefault() {
  if (parameter_.isNull()) return 0.0f;
  const PARI::CVariant* d = parameter_->getValue(PARI::DEFAULT, false);
  return isNumeric(d) ? d->getFloat() : 0.0f;
}

float CUIParamAdapter::getMax() {
  if (parameter_.isNull() || id_ == PARI::SEW_SCALE_Y) return 1.0f;
  if (isOrientationAngle(id_)) return 361.0f;
  if (hasMax()) return isNumeric(parameter_->getMax()) ? parameter_->getMax()->getFloat() : 1.0f;
  const PARI::CVariant* v = value();
  if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty()) {
    return static_cast<float>(v->getDoubleVector().back());
  }
  return 1.0f;
}

float CUIParamAdapter::getMin() {
  if (parameter_.isNull() || id_ == PARI::SEW_SCALE_X || id_ == PARI::SEW_SCALE_Y) return 0.0f;
  if (isOrientationAngle(id_)) return -361.0f;
  if (hasMin()) return isNumeric(parameter_->getMin()) ? parameter_->getMin()->getFloat() : 0.0f;
  const PARI::CVariant* v = value();
  if (v != nullptr && v->isDoubleVector() && !v->getDoubleVector().empty()) {
    return static_cast<float>(v->getDoubleVector().front());
  }
  return 0.0f;
}

void CUIParamAdapter::setValue(float x) {
  CUIParameters* const owner = getOwner();
  if (owner == nullptr) return;
  if (id_ == PARI::SEW_OFFSET_X) {
    helpers::roundToMultipleF(x, 0.2f);
  } else if (isOrientationAngle(id_)) {
    if (x < 0.0f) {
      x += 360.0f;
    } else if (x >= 360.0f) {
      x -= 360.0f;
    }
  }
  if (hasMax() && x > getMax()) x = getMax();
  if (hasMin() && x < getMin()) x = getMin();
  switch (PARI::CParamInfo::getType(id_)) {
    case PARI::eVariantBool:
      owner->sendBool(id_, x > 0.0f);
      break;
    case PARI::eVariantLong:
      owner->sendLong(id_, static_cast<std::int32_t>(std::trunc(x)));
      break;
    default:
      owner->sendFloat(id_, x);
      break;
  }
}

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
  if (id_ == PARI::SEW_PRESSER_FOOT_PRESSURE && v != nullptr) return getValue() < 0.0f;
  return false;
}

bool CUIParamAdapter::isEnabled() {
  if (!hasValue()) return false;
  const float x = getValue();
  if (x == getMax() && x == getMin()) return false;
  if (id_ == PARI::SEW_SCALE_X || id_ == PARI::SEW_SCALE_Y) return !isPressed();
  return true;
}

bool CUIParamAdapter::isVisible() {
  if (!hasValue()) return id_ == PARI::VYX_PRESSER_FOOT_IS_UP;
  if (id_ != PARI::EBY_CUT_ON_TRIM_FUNCTION) return true;
  PARI::TParameterConstPtr held;
  const PARI::CVariant* autoTie = otherValue(PARI::EBY_AUTO_TIE_ON, held);
  return autoTie == nullptr || autoTie->getBool();
}

bool CUIParamAdapter::isSelected() {
  const PARI::CVariant* v = value();
  if (v == nullptr) return false;
  if (v->isBool()) return v->getBool();
  const float x = getValue();
  const float d = getDefault();
  PARI::TParameterConstPtr held;
  switch (id_) {
    case PARI::SEW_THREAD_TENSION:
    case PARI::EBY_THREAD_TENSION:
      return tensionGrid(x) != tensionGrid(d);
    case PARI::SEW_COMBINATION_REPEAT_REMAINDER:
    case PARI::SEW_PATTERN_REPEAT_REMAINDER:
      return !nearlyEqual(x, d) && std::trunc(x) != 0.0f;
    case PARI::VYX_PRESSER_FOOT_PRESSURE:
      if (PARI::getChangeReceiverCount(id_) > 0) return !nearlyEqual(x, d);
      return x > d + 5.0f || x < d - 5.0f;
    case PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH: {
      const PARI::CVariant* lms = otherValue(PARI::SEW_LMS_IS_ACTIVE, held);
      return lms != nullptr && !lms->getBool();
    }
    case PARI::VYX_PRESSER_FOOT_POSITION:
      return x >= 9.0f && x <= 13.0f;
    case PARI::VYX_LOWER_BOBBIN_FILL_LEVEL: {
      const PARI::CVariant* monitor = otherValue(PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, held);
      if (monitor != nullptr && !monitor->getBool()) return false;
      PARI::TParameterConstPtr heldThreadless;
      const PARI::CVariant* threadless = otherValue(PARI::VYX_THREADLESS_STITCHING, heldThreadless);
      if (threadless != nullptr && threadless->getBool()) return false;
      return x <= 25.0f;
    }
    case PARI::SEW_PATTERN_DARNING_LENGTH: {
      const PARI::CVariant* counter = otherValue(PARI::SEW_MM_COUNTER_IS_ACTIVE, held);
      return counter != nullptr && !counter->getBool();
    }
    case PARI::VYX_STITCH_PLATE_NAME:
    case PARI::VYX_NEEDLE_NAME: {
      const PARI::CVariant* def = parameter_->getValue(PARI::DEFAULT, false);
      return v->isString() && def != nullptr && def->isString() && v->getString() != def->getString();
    }
    default:
      if (isBeepType(id_)) return x != 0.0f;
      return !nearlyEqual(x, d);
  }
}

UIF::IUIFTextProvider* CUIParamAdapter::getTextProvider() {
  if (textProvider_ == nullptr) {
    textProvider_ = new CValueTextProvider(this);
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

const char* CUIParamAdapter::CValueTextProvider::getText() {
  if (!stale_) return buffer_;
  stale_ = false;
  buffer_[0] = '\0';
  const std::size_t needed = format(buffer_, size_);
  if (needed >= size_) {
    delete[] buffer_;
    size_ = needed + 1;
    buffer_ = new char[size_];
    buffer_[0] = '\0';
    format(buffer_, size_);
  }
  return buffer_;
}

std::size_t CUIParamAdapter::CValueTextProvider::format(char* buffer, std::size_t size) {
  const PARI::CVariant* v = model_->value();
  if (v == nullptr) return 0;
  const std::int32_t id = model_->id_;
  if (v->isBool()) return put(buffer, size, "%d", v->getBool() ? 1 : 0);
  if (v->isLong()) {
    const std::int32_t n = v->getLong();
    if (id == PARI::SEW_COMBINATION_REPEAT_COUNT || id == PARI::SEW_PATTERN_REPEAT_COUNT) {
      if (n > 0) return put(buffer, size, "%d", n);
      return model_->isSelected() ? put(buffer, size, "x") : 0;
    }
    if (id == PARI::SEW_SKIP_STITCHES_COUNT) return model_->getMax() > 1.0f ? put(buffer, size, "%d", n) : 0;
    if (id == PARI::VYX_LOWER_BOBBIN_FILL_LEVEL) return n <= 8 ? put(buffer, size, "<8") : put(buffer, size, "%d", n);
    if (id == PARI::SEW_CHANGE_PATTERN_OFFSET_X || id == PARI::SEW_CHANGE_PATTERN_OFFSET_Y ||
        id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X || id == PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y) {
      return put(buffer, size, "%.1f", static_cast<double>(static_cast<float>(n) / 1000.0f));
    }
    if (isOperatingTime(id)) return put(buffer, size, "%d:%d", n / 60, n % 60);
    return put(buffer, size, "%d", n);
  }
  if (v->isFloat()) {
    const float x = v->getFloat();
    switch (id) {
      case PARI::SEW_BALANCE_X:
      case PARI::SEW_BALANCE_Y:
      case PARI::SEW_PRESSER_FOOT_PRESSURE:
        return put(buffer, size, "%d", static_cast<std::int32_t>(roundedTo(x * 100.0f, 1.0f)));
      case PARI::SEW_LMS_LENGTH:
      case PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH:
      case PARI::SEW_PATTERN_DARNING_LENGTH:
        return put(buffer, size, "%.1f", static_cast<double>(roundedTo(x, 0.5f)));
      case PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH:
      case PARI::SEW_PATTERN_OVERALL_LENGTH:
      case PARI::SEW_COMBINATION_OVERALL_LENGTH:
        return put(buffer, size, "%.1f", static_cast<double>(x));
      case PARI::SRC_VALUE:
        if (x == std::trunc(x)) return put(buffer, size, "%d", static_cast<std::int32_t>(x));
        return put(buffer, size, "%.2f", static_cast<double>(x));
      case PARI::VYX_THREAD_TENSION:
        return put(buffer, size, "%.4f", static_cast<double>(x));
      case PARI::SEW_PATTERN_TAPERING_LENGTH:
        return put(buffer, size, "%d", static_cast<std::int32_t>(std::trunc(x)));
      case PARI::VYX_PFP_SENSOR_RESOLUTION:
        return put(buffer, size, "%.3f", static_cast<double>(x));
      default:
        break;
    }
    if (isThreadTension(id)) {
      const float t = roundedTo(x * 10.0f, 0.25f);
      const bool tenths = static_cast<std::int32_t>(std::trunc(t * 100.0f)) % 10 == 0;
      return put(buffer, size, tenths ? "%.1f" : "%.2f", static_cast<double>(t));
    }
    if (isOrientationAngle(id)) {
      float a = x + 180.0f;
      if (a >= 360.0f) a -= 360.0f;
      return put(buffer, size, "%.1f", static_cast<double>(a));
    }
    return put(buffer, size, "%.2f", static_cast<double>(x));
  }
  if (v->isString()) {
    std::string text = v->getString();
    if ((id == PARI::VYX_PRESSER_FOOT_RECOMMENDATION || id == PARI::VYX_PRESSER_FOOT_NAME) && !text.empty() &&
        text.back() == 'N') {
      text.pop_back();
    }
    return put(buffer, size, "%s", text.c_str());
  }
  return 0;
}

}  // namespace UICI
