/*
 * Opens and closes a popup over the dialog root window, with execute as the toggle. The dialog is
 * attached, not modal, so show returns at once and the open flag tells later calls what to do.
 */
#include "ui/util/uicutil/win_popup.h"

#include <utility>

#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

IUIWinPopup::IUIWinPopup(bool mayShowWhileMotorRuns) : mayShowWhileMotorRuns_(mayShowWhileMotorRuns) {
  // The popup holds a reference to itself until closeAndRelease gives it up; after that call the
  // object may be gone.
  UICI::IUIAction::addRef();
}

IUIWinPopup::~IUIWinPopup() = default;

UICI::CUIParamAdapter* IUIWinPopup::getParameterModel(std::int32_t id) { return getUIParameters().getParam(id); }

void IUIWinPopup::show(peg::PegThing* parent) {
  if (open_ || !mayShow() || parent == nullptr) return;
  CUIAudioOutputDevice::playBeep(0);
  UIF::CUIFWidget* const content = createWidgets();
  // The open flag is set only once a tree exists, so after a failed build the next execute tries
  // again.
  if (content == nullptr) return;
  open_ = true;
  content_ = content;
  auto* dialog = new UIF::CUIFDialog(content_);
  dialog->attach(parent);
}

void IUIWinPopup::close() {
  if (!open_) return;
  open_ = false;
  if (content_ != nullptr) content_->postDestroy();
  content_ = nullptr;
}

void IUIWinPopup::execute(float) {
  if (open_) {
    close();
  } else {
    show(getDialogRootWindow());
  }
}

void IUIWinPopup::closeNow() {
  if (!open_) return;
  open_ = false;
  UIF::CUIFDialog::deleteNow(std::exchange(content_, nullptr));
}

void IUIWinPopup::closeAndRelease() {
  close();
  UICI::IUIAction::release();
}

void IUIWinPopup::onCMsgUSSSet(USSI::CMsgUSSSet& message) {
  motorRunning_ = message.getActivate();
  // A motor stop reopens nothing.
  if (motorRunning_ && !mayShow()) close();
}

}  // namespace UICUtil
