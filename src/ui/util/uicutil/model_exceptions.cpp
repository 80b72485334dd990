/*
 * Turns an incoming fault message into a counted entry of a list, unless another window shows the
 * fault or it is low memory, which is handled on the spot. The list face reads the same list by
 * position, so an arrival and a confirmation both end with a notification through it. `activate`
 * opens the way for fault messages, and the destructor stops them before it releases what is left.
 */
#include "ui/util/uicutil/model_exceptions.h"

#include <cmath>
#include <cstring>

#include "ui/framework/uif/streamed_bitmap_provider.h"
#include "system/exmi/exception.h"

namespace UICUtil {

namespace {

constexpr const char* kSource = "uicutil/defaultconfig/cuimodelexceptions";

// The faults that other windows show, or that name none.
bool isShownElsewhere(std::int32_t typeId) noexcept {
  return typeId == EXMI::eVYX_ConditionViolation || typeId == EXMI::eVYX_ThreadBreak ||
         typeId == EXMI::eVYX_ThreadRunOut || typeId == EXMI::eVYX_MainDriveBlocked;
}

constexpr std::int32_t kLowMemory = EXMI::eVYX_LowMemory;
constexpr std::int32_t kHelpBox = 2;

}  // namespace

CUIModelExceptions::CException::CException(std::int32_t severity, std::int32_t typeId, const char* text)
    : CUIFSimpleTextPresentationModel(text_, false), typeId_(typeId), severity_(severity) {
  // At most 99 characters go into the zero-filled buffer, so its last byte stays 0 and a longer
  // text is still terminated. A null text leaves the entry empty.
  if (text != nullptr) std::strncpy(text_, text, kTextSize - 1);
}

CUIModelExceptions::CActionConfirmOK::CActionConfirmOK(CUIModelExceptions* model) : TModelAction(model, kSource) {}

float CUIModelExceptions::CListFace::getMax() { return static_cast<float>(model_.entries_.size()); }

UIF::CUIFPresentationModel* CUIModelExceptions::CListFace::getModelForValue(float value) {
  // The negated test also turns NaN away. Fractions round down: with 3 entries, 2.7 gives the
  // second, 3.9 the third and 4.0 null.
  if (!(value >= 1.0f) || value >= static_cast<float>(model_.entries_.size()) + 1.0f) return nullptr;
  auto entry = model_.entries_.begin();
  std::advance(entry, static_cast<std::size_t>(value) - 1);
  return *entry;
}

// The qualified call bypasses this model's own `terminate`, which would release the list face once
// more.
void CUIModelExceptions::CListFace::onLastRelease() { model_.IUIReactive::terminate(); }

CUIModelExceptions::CUIModelExceptions()
    : UICI::IUIReactiveAndMsgHandler("CUIModelExceptions"), listFace_(*this) {}

CUIModelExceptions::~CUIModelExceptions() {
  // The main application deletes the model on its own thread while faults
  // may still be on their way to the list.
  stopDeliveries();
  for (CException* entry : entries_) entry->release();
  if (confirmOK_ != nullptr) confirmOK_->release();
}

bool CUIModelExceptions::create() {
  listFace_.addRef();
  confirmOK_ = new CActionConfirmOK(this);
  confirmOK_->addRef();
  return true;
}

void CUIModelExceptions::terminate() {
  getContainer().terminate();
  listFace_.release();
}

void CUIModelExceptions::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgException, true);
  token = nullptr;
}

void CUIModelExceptions::deactivate(UICI::CUIConfirmationTokenPtr token) { token = nullptr; }

void CUIModelExceptions::onMsgException(MSBI::CMsgException& msg) {
  const std::int32_t typeId = msg.getExceptionTypeId();
  if (isShownElsewhere(typeId)) return;
  if (typeId == kLowMemory) {
    UIF::CUIFStreamedBitmapProvider::unloadAll();
    (void)boxSender_.sendMsgUICMessageBoxShow(kHelpBox, kLowMemoryPage);
    return;
  }
  // Repeated faults are not merged: the same type arriving twice makes two entries. The reference
  // taken here is the list's own, given back in `confirm` or the destructor.
  auto* entry = new CException(msg.getSeverity(), typeId, msg.getText().c_str());
  entry->addRef();
  entries_.push_back(entry);
  listFace_.notifyChanged();
}

void CUIModelExceptions::confirm() {
  for (CException* entry : entries_) entry->release();
  // Emptied before the notification, so that observers asking for the maximum already read 0.
  entries_.clear();
  listFace_.notifyChanged();
}

}  // namespace UICUtil
