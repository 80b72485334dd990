/*
 * Turns presses in the sewing screen into calls on the sewing control, messages on the bus or the
 * threadwise window. The actions that need the control's state forward to it; the stitch-settings
 * and rewind actions build a new message for each press and pass it to `send`. Actions that use
 * the bus check for it in `resolveRelations`, before they are used, and `send` still copes with a
 * missing bus at the press itself.
 */
#include "ui/sewing/uicsew/sew_actions.h"

#include <string>
#include <string_view>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "system/tcsi/assertion.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/uicsew_trace.h"
#include "ui/sewing/uicsew/win_threadwise.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICSew {

namespace {

bool checkMessageBus(std::string_view owner) { return UICUtil::checkMessageBus(owner, traceSource()); }

// Hands the message to the bus, or drops it with an error line when there
// is none.
void send(MSBI::IMsg* msg) { MSBI::sendOnBus(msg, traceSource()); }

}  // namespace

// The reference taken here keeps the action alive as a thing even if a widget drops its own;
// `terminate` has to follow to balance it.
bool CUIActionSewThing::create() {
  UICI::IUIAction::addRef();
  return true;
}

void CUIActionSewThing::terminate() { UICI::IUIAction::release(); }

CUIActionSewControl::CUIActionSewControl(CUICSewControl* control) : control_(control) {
  // The actions below call through `control_` without a null test, so a null control has to be
  // caught here.
  TCSI::assertThat(control != nullptr, kAssertSource);
}

bool CUIActionSewControl::resolveRelations() { return checkMessageBus("CUIActionSewControl"); }

// These actions ignore the value and hold no logic of their own; what a press does is decided in
// the control.
void CUIActionSewAddPatternToPersonalProgram::execute(float) { control_->addPatternToPersonalProgram(); }
void CUIActionSewRemovePatternFromPersonalProgram::execute(float) { control_->postRemovePatternFromPersonalProgram(); }
void CUIActionSewModeOverwriteCombination::execute(float) { control_->postModeOverwriteCombination(); }
void CUIActionSewModeLoadNewCombination::execute(float) { control_->postModeLoadNewCombination(); }
void CUIActionSewModeDeleteCombination::execute(float) { control_->postModeDeleteCombination(); }
void CUIActionSewEscape::execute(float) { control_->postEscape(); }
void CUIActionSewRemovePattern::execute(float) { control_->postRemovePattern(); }
void CUIActionSewRemoveAllPatterns::execute(float) { control_->postRemoveAllPatterns(); }

// Unlike the actions above, this one accepts a null control, which `execute` tests for.
CUIActionSewClearStitchSettings::CUIActionSewClearStitchSettings(CUICSewControl* control) : control_(control) {}

void CUIActionSewClearStitchSettings::execute(float) {
  // The selection is read at the press, not when the action is made. All patterns selected gives
  // 0; a partial selection or no control gives 1.
  const std::int32_t scope = control_ != nullptr && control_->areAllPatternsSelected() ? 0 : 1;
  send(new MSBI::CMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings::eTemp, scope));
}

bool CUIActionSewClearStitchSettings::resolveRelations() { return checkMessageBus("CUIActionSewClearStitchSettings"); }

// Always sends 1, whatever is selected, and `eUser` where the clearing action sends `eTemp`.
void CUIActionSewResetStitchSettings::execute(float) {
  send(new MSBI::CMsgSewResetStitchSettings(MSBI::CMsgSewResetStitchSettings::eUser, 1));
}

bool CUIActionSewResetStitchSettings::resolveRelations() { return checkMessageBus("CUIActionSewResetStitchSettings"); }

void CUIActionSewSaveStitchSettings::execute(float) { send(new MSBI::CMsgSewSaveStitchSettings()); }

bool CUIActionSewSaveStitchSettings::resolveRelations() { return checkMessageBus("CUIActionSewSaveStitchSettings"); }

void CUIActionSewRewindToStart::execute(float) { send(new MSBI::CMsgSewRewindToStart()); }

bool CUIActionSewRewindToStart::resolveRelations() { return checkMessageBus("CUIActionSewRewindToStart"); }

CUIActionSewShowThreadwise::CUIActionSewShowThreadwise(CUICSewThreadwise* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kAssertSource);
}

void CUIActionSewShowThreadwise::execute(float) {
  // When this answers true the press is dropped: no window is made, and nothing is kept to open it
  // later.
  if (USSI::CMsgUSSSet::getLastActivate()) return;
  IUICSewWinThreadwise::create(model_);
}

}  // namespace UICSew
