#include "ui/util/uicutil/win_system_mode.h"

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/observables_models.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/param_tracker.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

namespace {

UIF::CUIFDefaultValueModel* makeModeModel(float max) {
  auto* model = new UIF::CUIFDefaultValueModel;
  model->addRef();
  model->setMin(0.0f);
  model->setMax(max);
  return model;
}

}  // namespace

IUIWinSystemMode::CActionShowMachineState::CActionShowMachineState(IUIWinSystemMode* window) : window_(window) {
  TCSI::assertThat(window != nullptr, "uicutil/defaultconfig/iuiwinsystemmode");
}

void IUIWinSystemMode::CActionShowMachineState::execute(float /*value*/) { window_->toggleMachineState(); }

IUIWinSystemMode::IUIWinSystemMode()
    : runModeModel_(makeModeModel(static_cast<float>(kRunModeCount - 1))),
      subModeModel_(makeModeModel(static_cast<float>(kNoSubMode))) {
  registerKeyCode(kMachineStateKey, true, false);
}

IUIWinSystemMode::~IUIWinSystemMode() {
  // Close alone would only reselect the card of a sub mode that holds the
  // window and leave its tree on the screen.
  currentSubMode_ = kNoSubMode;
  close();
  runModeModel_->release();
  subModeModel_->release();
  if (showMachineState_ != nullptr) showMachineState_->release();
  if (saveRestore_ != nullptr) saveRestore_->terminate();
  if (tracker_ != nullptr) tracker_->release();
}

void IUIWinSystemMode::setRunModeFlag(std::int32_t runMode, bool flag) {
  if (runMode >= 0 && runMode < kRunModeCount) runModeFlags_[static_cast<std::size_t>(runMode)] = flag;
}

void IUIWinSystemMode::setSubModeFlag(std::int32_t subMode, bool flag) {
  if (subMode >= 0 && subMode < kNoSubMode) subModeFlags_[static_cast<std::size_t>(subMode)] = flag;
}

bool IUIWinSystemMode::isFlagged(std::int32_t runMode, std::int32_t subMode) const {
  const bool run = runMode >= 0 && runMode < kRunModeCount && runModeFlags_[static_cast<std::size_t>(runMode)];
  const bool sub = subMode >= 0 && subMode < kNoSubMode && subModeFlags_[static_cast<std::size_t>(subMode)];
  return run || sub;
}

CUIParamTracker* IUIWinSystemMode::getParamTrackerModel() {
  if (tracker_ == nullptr) {
    tracker_ = new CUIParamTracker;
    tracker_->addRef();
  }
  return tracker_;
}

CUIModelObservables* IUIWinSystemMode::createObservablesModel() { return new CUIModelObservables(nullptr); }

CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode* IUIWinSystemMode::createChangeSystemModeAction(
    std::int32_t runMode, std::int32_t subMode) {
  return CUIActionInvokeSYMModeFactory::createChangeSystemMode(runMode, subMode);
}

IUIWinSystemMode::CActionShowMachineState* IUIWinSystemMode::getShowMachineStateAction() {
  if (showMachineState_ == nullptr) {
    showMachineState_ = new CActionShowMachineState(this);
    showMachineState_->addRef();
  }
  return showMachineState_;
}

CUIActionSaveRestoreParams* IUIWinSystemMode::getSaveRestoreParamsAction() {
  if (saveRestore_ == nullptr) saveRestore_ = new CUIActionSaveRestoreParams(&getUIParameters());
  return saveRestore_;
}

void IUIWinSystemMode::open() {
  if (open_) return;
  open_ = true;
  content_ = createWidgets();
  if (content_ == nullptr) return;
  auto* dialog = new UIF::CUIFDialog(content_);
  dialog->attach(getDialogRootWindow());
}

void IUIWinSystemMode::close() {
  if (!open_) return;
  if (currentSubMode_ != kNoSubMode) {
    subModeModel_->setValue(static_cast<float>(currentSubMode_));
    return;
  }
  open_ = false;
  if (content_ != nullptr) content_->postDestroy();
  content_ = nullptr;
}

void IUIWinSystemMode::toggleMachineState() {
  if (open_ && currentSubMode_ == kNoSubMode) {
    close();
    return;
  }
  subModeModel_->setValue(static_cast<float>(kNoSubMode));
  open();
}

void IUIWinSystemMode::onSystemModeChanged(std::int32_t runMode, std::int32_t subMode) {
  if (isFlagged(runMode, subMode)) {
    runModeModel_->setValue(static_cast<float>(runMode));
    subModeModel_->setValue(static_cast<float>(subMode));
    currentSubMode_ = subMode;
    open();
  } else {
    currentSubMode_ = kNoSubMode;
    close();
  }
}

void IUIWinSystemMode::onKeyStateChanged(std::int32_t keyCode, bool pressed) {
  if (pressed && keyCode == kMachineStateKey) toggleMachineState();
}

void IUIWinSystemMode::onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) {
  onSystemModeChanged(message.getRunMode(), message.getSubMode());
}

void IUIWinSystemMode::onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) {
  onKeyStateChanged(message.getKeyCode(), message.isKeyPressed());
}

void IUIWinSystemMode::onMessage(WFCI::CMsgWFCNewFootControlPedalPressed& message) {
  if (currentSubMode_ == kPairingWirelessFootControl) (void)WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender::send(message.getID(), true);
}

void IUIWinSystemMode::onMessage(WFCI::CMsgWFCNewFootControlDetected& message) {
  detectedFootControl_ = message.getID();
}

}  // namespace UICUtil
