/*
 * Connects screen elements to the sewing control: models turn its state into floats and pass input
 * back as calls on it, and actions trigger one request each. Category input depends on the
 * displayed selection type, where 4, 5 and 7 get special treatment, and the category to go back to
 * is shared by all category models. The selected entry's model builds its text and picture on
 * first request and keeps them until another entry is set. Two helpers carry state between calls:
 * one restores a sibling index when the same folder is named again, the other delays a refresh by
 * a timeout.
 */
#include "ui/sewing/uicsew/sew_control_models.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_timeout.h"
#include "storage/pcc/catalog_node.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "ui/sewing/uicsew/published_value.h"

namespace UICSew {

namespace {

// Null stands both for a missing entry and for a missing property, so callers need only one test.
const PARI::CVariant* propertyValue(const SDDI::TCatalogEntryPtr& entry, std::int32_t id) {
  if (entry.isNull() || !entry->hasProperty(id)) return nullptr;
  return effectiveValue(entry->getProperty(id));
}

// Cuts toward zero, so 2.9 gives 2 and -0.5 gives 0; the value must fit into 32 bits.
std::int32_t truncated(float value) { return static_cast<std::int32_t>(std::trunc(value)); }

// The category shown before the overlay of category 14, for all models.
std::int32_t lastCategory = 1;

constexpr std::size_t kMaxNumberText = 99;

}  // namespace

using Control = CUICSewControl;

// ---- value models ----

Control::CControlValueModel::CControlValueModel(CUICSewControl* control) : control_(control) {
  TCSI::assertThat(control != nullptr, CUICSewControl::kAssertSource);
}

float Control::CModelPatternSelectionType::getValue() { return static_cast<float>(control_->getSelectionType()); }
bool Control::CModelPatternSelectionType::isEnabled() { return control_->getDisplayedSelectionType() != 5; }
void Control::CModelPatternSelectionType::setValue(float value) { control_->setSelectionType(truncated(value)); }

// Type 7 shows as category 8 whatever category the control holds. While selection is disabled the
// displayed type is 5, so the control's real category comes back even if type 7 is stored.
float Control::CModelStitchCategory::getValue() {
  if (control_->getDisplayedSelectionType() == 7) return 8.0F;
  return static_cast<float>(control_->getCategory());
}

bool Control::CModelStitchCategory::isEnabled() { return control_->getDisplayedSelectionType() != 5; }

std::int32_t Control::CModelStitchCategory::getLastCategory() noexcept { return lastCategory; }

void Control::CModelStitchCategory::setValue(float value) {
  const std::int32_t category = truncated(value);
  const std::int32_t shown = control_->getDisplayedSelectionType();
  if (category == 8) {
    control_->selectCategory(8, {}, true);
    control_->setSelectionType(7);
    if (control_->getDisplayedSelectionType() == 4) control_->setSelectionType(0);
  } else if (category == 14 && shown == 4) {
    // With category 3 under type 4, input 14 remembers 3 and switches to type 0. If the control is
    // already at 14, the older remembered category stays and is selected again below; storing 14
    // here would leave nothing to return to.
    if (control_->getCategory() != 14) lastCategory = control_->getCategory();
    control_->setSelectionType(0);
    if (control_->getCategory() != lastCategory) control_->selectCategory(lastCategory, {}, true);
  } else if (category == 14) {
    lastCategory = control_->selectCategory(14, {}, true);
  } else if (shown == 4 || shown == 7) {
    control_->setSelectionType(0);
    // Compared only after the type change, so choosing the category already held just ends type 4
    // or 7 without selecting it again.
    if (control_->getCategory() != category) control_->selectCategory(category, {}, true);
  } else {
    control_->selectCategory(category, {}, true);
  }
}

float Control::CModelIsCombiModified::getValue() { return control_->isCombinationModified() ? 1.0F : 0.0F; }

// Reading this value has a side effect: the query moves the selection in the personal catalog.
float Control::CModelIsPersonalStitchSelected::getValue() {
  return control_->isCurrentPatternInPersonalProgram() ? 1.0F : 0.0F;
}

void Control::CModelFileAction::setValue(float value) {
  // Written as a negated range so that NaN is refused too. The test precedes truncation, so -0.5
  // is dropped rather than becoming action 0.
  if (!(value >= 0.0F && value <= 2.0F)) return;
  const std::int32_t action = truncated(value);
  if (action == value_) return;
  value_ = action;
  notifyChanged();
}

void Control::CModelTutorialIsActive::setValue(float value) {
  // A positive value toggles, so sending 1 twice ends inactive; zero or less switches off.
  // Listeners are told even if nothing changed.
  active_ = value > 0.0F ? !active_ : false;
  notifyChanged();
}

// ---- the selected entry ----

Control::CModelSelectedStitch::~CModelSelectedStitch() { forgetProviders(); }

// Gives back the reference taken when each provider was built; the null pointers make the next
// request build a new one.
void Control::CModelSelectedStitch::forgetProviders() {
  if (textProvider_ != nullptr) textProvider_->release();
  if (bitmapProvider_ != nullptr) bitmapProvider_->release();
  textProvider_ = nullptr;
  bitmapProvider_ = nullptr;
}

void Control::CModelSelectedStitch::setEntry(const SDDI::TCatalogEntryPtr& entry) {
  entry_ = entry;
  forgetProviders();
  // Comes last, so a listener that reads back at once gets providers for the new entry.
  notifyChanged();
}

UIF::IUIFBitmapProvider* Control::CModelSelectedStitch::getBitmapProvider() {
  // Without a byte-array thumbnail nothing is cached: the result is null and the next call looks
  // again.
  if (bitmapProvider_ == nullptr) {
    const PARI::CVariant* value = propertyValue(entry_, PARI::VYX_THUMBNAIL);
    if (value != nullptr && value->isByteArray()) {
      auto* streamed = new UIF::CUIFStreamedBitmapProvider();
      streamed->setTransparentColor(0xFF, 0xFF, 0xFF);
      const BTI::CByteArray& bytes = value->getByteArray();
      (void)streamed->initFromMemory(bytes.getDataPtr(), static_cast<std::uint16_t>(bytes.getSize()));
      streamed->addRef();
      bitmapProvider_ = streamed;
    }
  }
  return bitmapProvider_;
}

// A whole number 12 becomes "12", a float gets two decimals, and a string is cut after 99
// characters. A missing or other value still yields a provider, made without text; only a null
// entry yields none.
UIF::IUIFTextProvider* Control::CModelSelectedStitch::getTextProvider() {
  if (textProvider_ == nullptr && !entry_.isNull()) {
    std::string text;
    if (const PARI::CVariant* value = propertyValue(entry_, PARI::SEW_COMBINATION_NUMBER); value != nullptr) {
      char buffer[kMaxNumberText + 1] = {};
      if (value->isLong()) {
        std::snprintf(buffer, sizeof buffer, "%d", value->getLong());
      } else if (value->isString()) {
        std::snprintf(buffer, sizeof buffer, "%s", value->getString().c_str());
      }
      text = value->isFloat() ? helpers::formatFixed(static_cast<double>(value->getFloat()), 2) : buffer;
    }
    textProvider_ = new UIF::CUIFSimpleTextProvider(text.empty() ? nullptr : text.c_str(), true);
    textProvider_->addRef();
  }
  return textProvider_;
}

// ---- actions ----

Control::CActionSelectStitchCategory::CActionSelectStitchCategory(CUICSewControl* control, std::int32_t category)
    : control_(control), category_(category) {
  TCSI::assertThat(control != nullptr, CUICSewControl::kAssertSource);
}

// Category 8 changes just the selection type here, whereas the category model also selects the
// category. For others the category comes first and the type is read afterwards.
void Control::CActionSelectStitchCategory::execute(float) {
  if (category_ == 8) {
    control_->setSelectionType(7);
    if (control_->getDisplayedSelectionType() == 4) control_->setSelectionType(0);
    return;
  }
  control_->selectCategory(category_, {}, true);
  const std::int32_t shown = control_->getDisplayedSelectionType();
  if (shown == 4 || shown == 7) control_->setSelectionType(0);
}

Control::CActionSelectUtilityPattern::CActionSelectUtilityPattern(CUICSewControl* control, std::int32_t patternType)
    : control_(control), patternType_(patternType) {
  TCSI::assertThat(control != nullptr, CUICSewControl::kAssertSource);
}

void Control::CActionSelectUtilityPattern::execute(float) {
  // The pattern type in the DEFAULT layer, without limits.
  control_->selectUtilityEntry(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_TYPE, new PARI::CVariant(patternType_))));
}

void Control::CAction::execute(peg::PegThing*) { control_->postFileAction(type_); }

Control::CSelectPatternByNumberCB::CSelectPatternByNumberCB(CUICSewControl* control) : control_(control) {
  TCSI::assertThat(control != nullptr, CUICSewControl::kAssertSource);
}

void Control::CSelectPatternByNumberCB::onValueFinished(float value) {
  (void)control_->selectPatternByNumber(truncated(value));
}

// ---- the size variant ----

void Control::CPatternSizeHelper::setFolderName(const std::string& name) {
  if (name != folderName_) {
    keep_ = false;
    folderName_ = name;
  } else {
    keep_ = true;
  }
}

// After the same folder was named again, the next change is answered with the stored index instead
// of being stored. With 3 stored, a reported 0 sends 3 and clears the flag, so the following
// report is stored as usual.
void Control::CPatternSizeHelper::onSiblingIndexChanged(std::int32_t index) {
  if (keep_) {
    (void)sendLong(PARI::SEW_PATTERN_SIBLING_INDEX, siblingIndex_);
    keep_ = false;
  } else {
    siblingIndex_ = index;
  }
}

// ---- the drive-start delayer ----

Control::CDriveStartDelayer::CDriveStartDelayer(CUICSewControl* control, oxf::OMThread* thread)
    : OMReactive(thread), control_(control) {
  (void)startBehavior();
}

// Keeps a running timeout from firing for a destroyed object.
Control::CDriveStartDelayer::~CDriveStartDelayer() { cancelTimeout(pendingTimeout_); }

void Control::CDriveStartDelayer::start() {
  auto* trigger = new evUICSewEscape();
  if (!send(trigger)) {
    // An event that was not accepted still belongs to this method.
    delete trigger;
    TCSI::assertThat(false, CUICSewControl::kAssertSource);
  }
}

// Idle, it takes only the start event; waiting, only its own timeout. A second start during the
// wait is therefore not consumed and does not extend the delay.
oxf::TakeEventStatus Control::CDriveStartDelayer::handleEvent(oxf::OMEvent& ev) {
  if (!started_) {
    if (!evUICSewEscape::isTypeOf(ev)) return oxf::eEventNotConsumed;
    started_ = true;
    pendingTimeout_ = scheduleTimeout(kDelayMs);
    return oxf::eEventConsumed;
  }
  if (!isTimeout(ev, pendingTimeout_)) return oxf::eEventNotConsumed;
  pendingTimeout_.reset();
  // Back to idle before the control is called, so the next start event begins a new delay.
  started_ = false;
  control_->refreshDisabledSelectionType();
  return oxf::eEventConsumed;
}

}  // namespace UICSew
