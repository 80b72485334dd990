/*
 * Counts the holders of a phase token and reports the outcome when the last one lets go. The
 * destructor is the reporting step: it tells the callback, then drops the system token or parent,
 * which may end the parent in turn.
 */
#include "ui/framework/uici/ui_confirmation_token.h"

#include <utility>

#include "core/ossi/os_service_mgr.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICI {

namespace {
constexpr const char* kSource = "uici/cuiconfirmationtoken";
}

CUIConfirmationToken::CUIConfirmationToken(SYMI::TConfirmationTokenPtr systemToken,
                                           IUIConfirmationCB* callback)
    : systemToken_(std::move(systemToken)), callback_(callback) {}

CUIConfirmationToken::CUIConfirmationToken(CUIConfirmationTokenPtr parent, IUIConfirmationCB* callback)
    : parent_(std::move(parent)), callback_(callback) {}

CUIConfirmationToken::~CUIConfirmationToken() {
  TCSI::assertThat(getCount() == 0, kSource);
  // Must come before the parent is dropped, or the parent's callback could run ahead of this one.
  if (!failed_.load() && callback_ != nullptr) callback_->onUIConfirmDone();
  systemToken_.release();
  parent_.reset();
}

void CUIConfirmationToken::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(count_); }

void CUIConfirmationToken::release() {
  TCSI::assertThat(getCount() > 0, kSource);
  if (OSSI::IOSServiceMGR::lockedDecrement16(count_) == 0) delete this;
}

void CUIConfirmationToken::confirmFatalError() {
  // Set before the callback runs, so `isFailed` already answers true there and the destructor will
  // not report done as well.
  failed_.store(true);
  if (callback_ != nullptr) callback_->onUIConfirmFailed();
  if (!systemToken_.isNull()) systemToken_->confirmFatalError();
}

}  // namespace UICI
