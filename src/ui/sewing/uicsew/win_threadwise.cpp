#include "ui/sewing/uicsew/win_threadwise.h"

#include "system/tcsi/assertion.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICSew {

namespace {

// The one advice dialog of the process, whichever adapter shows it.
struct SDialogState {
  bool shown = false;
  UIF::CUIFWidget* content = nullptr;
  IUICSewWinThreadwise::IFactory* factory = nullptr;
};

SDialogState& dialogState() noexcept {
  static SDialogState state;
  return state;
}

}  // namespace

IUICSewWinThreadwise::IUICSewWinThreadwise(CUICSewThreadwise* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kAssertSource);
}

IUICSewWinThreadwise::~IUICSewWinThreadwise() = default;

void IUICSewWinThreadwise::close() {
  SDialogState& state = dialogState();
  if (!state.shown) return;
  state.shown = false;
  if (state.content != nullptr) state.content->postDestroy();
  state.content = nullptr;
}

void IUICSewWinThreadwise::show() {
  SDialogState& state = dialogState();
  if (state.shown) {
    close();
    return;
  }
  state.shown = true;
  state.content = createWidgets();
  model_->resetPrepared();
  if (state.content == nullptr) {
    state.shown = false;
    return;
  }
  auto* dialog = new UIF::CUIFDialog(state.content);
  (void)dialog->execute(UICUtil::getDialogRootWindow());
  // The modal run has ended; whatever ended it, the dialog is closed now.
  state.shown = false;
  state.content = nullptr;
  delete dialog;
}

void IUICSewWinThreadwise::setFactory(IFactory* factory) {
  TCSI::assertThat(dialogState().factory == nullptr, kAssertSource);
  dialogState().factory = factory;
}

void IUICSewWinThreadwise::destroyFactory() {
  SDialogState& state = dialogState();
  TCSI::assertThat(state.factory != nullptr, kAssertSource);
  delete state.factory;
  state.factory = nullptr;
}

void IUICSewWinThreadwise::create(CUICSewThreadwise* model) {
  TCSI::assertThat(dialogState().factory != nullptr, kAssertSource);
  dialogState().factory->create(model);
}

bool IUICSewWinThreadwise::isShown() noexcept { return dialogState().shown; }
UIF::CUIFWidget* IUICSewWinThreadwise::getContent() noexcept { return dialogState().content; }
IUICSewWinThreadwise::IFactory* IUICSewWinThreadwise::getFactory() noexcept { return dialogState().factory; }

}  // namespace UICSew
