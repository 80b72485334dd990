/*
 * Provides two value models that keep themselves current by timer. The first lists the registered
 * observables as text lines: it hands itself to the registry as a typed writer and joins the names
 * and values written to it, rebuilding the list every second once it has been drawn. The second
 * expresses how far a wrapped model's value lies from its default, as a signed percentage of the
 * range on that side, and can sweep up or down to a new percentage instead of jumping.
 */
#include "ui/util/uicutil/observables_models.h"

#include <cmath>
#include <cstdio>

#include "system/tcsi/assertion.h"
#include "system/tcsi/observables_admin.h"

namespace UICUtil {

namespace {
constexpr const char* kPercentageSource = "uicutil/defaultconfig/cuimodelmodifiedpercentage";
constexpr std::uint32_t kRefreshMs = 1000;

constexpr std::string_view kClassPrefix = "class";
constexpr std::string_view kClassTextPrefix = "class ";
constexpr std::string_view kScriptsPrefix = "startupscripts.zip|";

bool startsWith(const std::string& text, std::string_view prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
}  // namespace

// ---------------------------------------------------------------- observables

UIF::IUIFTextProvider* CUIModelObservables::CObservable::getTextProvider() {
  // Built on first request and then kept; the line's text does not change, since a refresh makes
  // new lines.
  if (text_.get() == nullptr)
    text_ = MMU::CRcPtr<UIF::IUIFTextProvider>(new UIF::CUIFSimpleTextProvider(line_.c_str(), false));
  return text_.get();
}

CUIModelObservables::CUIModelObservables(const char* filter) : filter_(filter != nullptr ? filter : "") {}

CUIModelObservables::~CUIModelObservables() {
  stop();
  clearList();
}

UIF::CUIFPresentationModel* CUIModelObservables::getModelForValue(float value) {
  const double index = std::trunc(value);
  if (index < 0.0 || index >= static_cast<double>(lines_.size())) return nullptr;
  return lines_[static_cast<std::size_t>(index)];
}

UIF::IUIFTextProvider* CUIModelObservables::getTextProvider() {
  // The model has a text of its own just when it is filtered to one name; that text is its first
  // line.
  if (filter_.empty() || lines_.empty()) return nullptr;
  return lines_.front()->getTextProvider();
}

void CUIModelObservables::onDraw(UIF::CUIFWidget* /*widget*/) {
  // Nothing is read until a widget first draws the model, and the flag keeps later draws from
  // starting the timer again.
  if (started_) return;
  started_ = true;
  refresh();
  startCyclic(kRefreshMs);
}

void CUIModelObservables::onTimeout(MSGI::CMsgTimer& /*message*/) { refresh(); }

void CUIModelObservables::refresh() {
  clearList();
  TCSI::CObservablesAdmin& registry = TCSI::CObservablesAdmin::instance();
  registry.writeValues(*this);
  registry.writeReactives(*this);
  notifyChanged();
}

void CUIModelObservables::clearList() {
  // The list is emptied before the old lines are released, so lines_ never holds a released line.
  std::vector<CObservable*> lines = std::move(lines_);
  lines_.clear();
  for (CObservable* line : lines) line->release();
  pendingName_.clear();
  hasPendingName_ = false;
}

void CUIModelObservables::append(std::string line) {
  auto* observable = new CObservable(std::move(line));
  // This reference belongs to the list and is given back in clearList().
  observable->addRef();
  lines_.push_back(observable);
  pendingName_.clear();
  hasPendingName_ = false;
}

BTI::ITypedWriter& CUIModelObservables::writeCString(const char* text) {
  return writeString(text != nullptr ? text : "");
}

BTI::ITypedWriter& CUIModelObservables::writeString(const std::string& value) {
  // Strings arrive in turn as name and value. Without a pending name this one is taken as a name;
  // with a filter, strings are passed over until one equals it.
  if (!hasPendingName_) {
    if (filter_.empty() || value == filter_) {
      pendingName_ = value;
      hasPendingName_ = true;
    }
    return *this;
  }
  // Names starting with "class" are left out of the line: the value "class CFoo" is listed as
  // "CFoo".
  if (startsWith(pendingName_, kClassPrefix)) {
    append(startsWith(value, kClassTextPrefix) ? value.substr(kClassTextPrefix.size()) : value);
  } else if (startsWith(pendingName_, kScriptsPrefix)) {
    // The archive prefix is cut off the name, so "startupscripts.zip|a" with the value "ok"
    // becomes "a: ok".
    append(pendingName_.substr(kScriptsPrefix.size()) + ": " + value);
  } else {
    append(pendingName_ + ": " + value);
  }
  return *this;
}

void CUIModelObservables::writeNumber(const char* format, double value, bool integral) {
  // A number is never a name, so one that follows a name the filter passed over is dropped.
  if (!hasPendingName_) return;
  char text[64];
  if (integral) {
    // The format expects a long long. The integers passed here have at most 32 bits, so the way
    // through double loses nothing.
    std::snprintf(text, sizeof text, format, static_cast<long long>(value));
  } else {
    std::snprintf(text, sizeof text, format, value);
  }
  append(pendingName_ + text);
}

BTI::ITypedWriter& CUIModelObservables::writeUShort(std::uint16_t value) {
  writeNumber(": %lld", value, true);
  return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeULong(std::uint32_t value) {
  writeNumber(": %lld", value, true);
  return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeShort(std::int16_t value) {
  writeNumber(": %lld", value, true);
  return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeLong(std::int32_t value) {
  writeNumber(": %lld", value, true);
  return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeFloat(float value) {
  writeNumber(": %f", value, false);
  return *this;
}

BTI::ITypedWriter& CUIModelObservables::writeDouble(double value) {
  writeNumber(": %f", value, false);
  return *this;
}

// ---------------------------------------------------------------- percentage

CUIModelModifiedPercentage::CUIModelModifiedPercentage(UIF::CUIFValueModel* wrapped, bool animate) : animate_(animate) {
  TCSI::assertThat(wrapped != nullptr, kPercentageSource);
  wrapped_ = MMU::CRcPtr<UIF::CUIFValueModel>(wrapped);
  // The counted reference keeps the wrapped model alive until the destructor has removed this
  // callback.
  wrapped_->addCallback(this);
  update();
}

CUIModelModifiedPercentage::~CUIModelModifiedPercentage() {
  stop();
  wrapped_->removeCallback(this);
}

void CUIModelModifiedPercentage::update() {
  const float defaultValue = wrapped_->getDefault();
  const float value = wrapped_->getValue();
  target_ = 0.0f;
  // Each side is scaled by its own range. With default 50, minimum 0 and maximum 150, a value of
  // 80 gives 30 and a value of 40 gives -20. A side without range stays at 0, which avoids
  // dividing by zero.
  if (value > defaultValue) {
    const float range = wrapped_->getMax() - defaultValue;
    if (range != 0.0f) target_ = (value - defaultValue) * 100.0f / range;
  } else if (value < defaultValue) {
    const float range = defaultValue - wrapped_->getMin();
    if (range != 0.0f) target_ = (defaultValue - value) * -100.0f / range;
  }
  shown_ = target_;
}

void CUIModelModifiedPercentage::onModelChanged() {
  update();
  // The flag is off while a sweep runs. A change during the sweep therefore shows its new target
  // at once, and the next timeout ends the sweep.
  if (animate_) {
    animate_ = false;
    shown_ = 0.0f;
    startCyclic(kSweepMs);
  }
  notifyChanged();
}

void CUIModelModifiedPercentage::onTimeout(MSGI::CMsgTimer& /*message*/) {
  if (shown_ < target_) {
    shown_ += kSweepStep;
    if (shown_ >= target_) endSweep();
  } else {
    // Also taken when both values are equal, as with a target of 0: one step passes the target and
    // the sweep ends.
    shown_ -= kSweepStep;
    if (shown_ <= target_) endSweep();
  }
  notifyChanged();
}

void CUIModelModifiedPercentage::endSweep() {
  // Sets the exact target, since the last step may have passed it, and allows the next change to
  // sweep again.
  shown_ = target_;
  stop();
  animate_ = true;
}

}  // namespace UICUtil
