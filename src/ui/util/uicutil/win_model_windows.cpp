/*
 * Shows and hides windows as the models they observe change. A notification enters a derived
 * class's onModelChanged, which turns the model's state into a yes or no, mostly through follow,
 * and so ends in show or close. The shown flag and the content pointer in the base carry the state
 * between notifications. An attached dialog stays up after show returns, while a modal one keeps
 * show on the stack until its run ends.
 */
#include "ui/util/uicutil/win_model_windows.h"

#include <utility>

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/util/uicutil/model_bobbin_winder_speed.h"
#include "ui/util/uicutil/model_exceptions.h"
#include "ui/util/uicutil/model_maintenance.h"
#include "ui/util/uicutil/model_violated_conditions.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

namespace {

// The observed face of a model, checked before it is used.
template <class TModel, class TFace>
UIF::CUIFValueModel* faceOf(TModel* model, TFace face, const char* sourcePath) {
  // The member call below needs a real object, and it runs before the base constructor's own
  // check, so the model is tested here first.
  TCSI::assertThat(model != nullptr, sourcePath);
  return model != nullptr ? &(model->*face)() : nullptr;
}

}  // namespace

IUIWinModelWindow::IUIWinModelWindow(UIF::CUIFValueModel* model, bool modal, const char* sourcePath)
    : modal_(modal), model_(model) {
  TCSI::assertThat(model != nullptr, sourcePath);
  // The reference comes before the callback and is dropped after it in the destructor, so the
  // model cannot go while this window is registered with it.
  model_->addRef();
  model_->addCallback(this);
}

IUIWinModelWindow::~IUIWinModelWindow() {
  close();
  model_->removeCallback(this);
  model_->release();
}

void IUIWinModelWindow::close() {
  if (!shown_) return;
  shown_ = false;
  // The tree goes later, through the screen's messages; dropping the pointer at once lets a new
  // show build its own tree meanwhile.
  if (content_ != nullptr) content_->postDestroy();
  content_ = nullptr;
}

void IUIWinModelWindow::closeNow() {
  if (!shown_) return;
  shown_ = false;
  // The pointer is cleared before the deletion starts, so nothing called from it finds the dying
  // tree here.
  UIF::CUIFDialog::deleteNow(std::exchange(content_, nullptr));
}

void IUIWinModelWindow::show(peg::PegThing* root) {
  if (shown_ || root == nullptr) return;
  CUIAudioOutputDevice::playBeep(0);
  shown_ = true;
  content_ = createWidgets();
  if (content_ == nullptr) return;
  auto* dialog = new UIF::CUIFDialog(content_);
  // Messages are handled during execute, so close may already have run and cleared these fields
  // when it returns.
  if (modal_) {
    (void)dialog->execute(root);
    // The modal run has ended: whatever closed it, the window is closed now,
    // and the dialog is the window's to delete.
    shown_ = false;
    content_ = nullptr;
    delete dialog;
  } else {
    // No pointer to the dialog is kept: a later close reaches it through the content.
    dialog->attach(root);
  }
}

void IUIWinModelWindow::showOnScreen() { show(getDialogRootWindow()); }

void IUIWinModelWindow::follow(bool wanted) {
  if (shown_) {
    if (!wanted) close();
  } else if (wanted) {
    showOnScreen();
  }
}

IUIWinBobbinWinderSpeed::IUIWinBobbinWinderSpeed(CUIModelBobbinWinderSpeed* model)
    : IUIWinModelWindow(faceOf(model, &CUIModelBobbinWinderSpeed::getValueModel,
                               "uicutil/defaultconfig/iuiwinbobbinwinderspeed"),
                        false, "uicutil/defaultconfig/iuiwinbobbinwinderspeed"),
      model_(model) {}

UICI::CUIParamAdapter* IUIWinBobbinWinderSpeed::getParameter(std::int32_t id) {
  UICI::CUIParameters* parameters = model_->getParameterModels();
  return parameters != nullptr ? parameters->getParam(id) : IUIWinAdapter::getParameter(id);
}

void IUIWinBobbinWinderSpeed::onModelChanged() {
  // Closing first clears the shown flag; otherwise show would return at once and the old values
  // would stay.
  if (isShown()) close();
  if (model_->isActivated()) showOnScreen();
}

IUIWinMaintenance::IUIWinMaintenance(CUIModelMaintenance* model)
    : IUIWinModelWindow(model, true, "uicutil/defaultconfig/iuiwinmaintenance"), model_(model) {}

// The call that shows the reminder returns only after its modal run; a notification arriving
// during that run enters here again and can close it.
void IUIWinMaintenance::onModelChanged() { follow(model_->isDue()); }

IUIWinExceptions::IUIWinExceptions(CUIModelExceptions* model)
    : IUIWinModelWindow(faceOf(model, &CUIModelExceptions::getListModel, "uicutil/defaultconfig/iuiwinexceptions"),
                        false, "uicutil/defaultconfig/iuiwinexceptions"),
      model_(model),
      traceLog_(new CUITraceLog) {
  (void)traceLog_->create();
}

IUIWinExceptions::~IUIWinExceptions() { traceLog_->terminate(); }

// A maximum going from 0 to 2 opens the window, 2 to 3 leaves it alone, and back to 0 closes it.
void IUIWinExceptions::onModelChanged() { follow(model_->getListModel().getMax() > 0.0f); }

IUIWinViolatedConditions::IUIWinViolatedConditions(CUIModelViolatedConditions* model)
    : IUIWinModelWindow(faceOf(model, &CUIModelViolatedConditions::getListModel,
                               "uicutil/defaultconfig/iuiwinviolatedconditions"),
                        false, "uicutil/defaultconfig/iuiwinviolatedconditions"),
      model_(model) {}

void IUIWinViolatedConditions::onModelChanged() { follow(model_->getListModel().getMax() > 0.0f); }

}  // namespace UICUtil
