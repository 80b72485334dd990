/*
 * Turns the type stored in an action into one outgoing mode message, and keeps the sub mode that
 * widgets watch. The factory fills in the type, plus both modes for a system mode change; `invoke`
 * reads them later and ignores the results of the senders.
 */
#include "ui/util/uicutil/sym_mode_actions.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/sew_msg_types.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/uicutil_trace.h"

namespace UICUtil {

using CMode = CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode;

void CMode::invoke() {
  switch (type_) {
    case eEnterInitialMode:
      MSBI::sendOnBus(new MSBI::CMsgEnterInitialMode, traceSource());
      break;
    case eChangeSystemMode:
      (void)MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender::send(runMode_, subMode_);
      break;
    case eChangeToPreviousSystemMode:
      (void)MACI::CMsgMACChangeToPreviousSystemMode::CMsgMACChangeToPreviousSystemModeSender::send();
      break;
    case eEnterPreviousRunMode:
      MSBI::sendOnBus(new MSBI::CMsgEnterPreviousRunMode, traceSource());
      break;
    case eTerminateSystem:
      MSBI::sendOnBus(new MSBI::CMsgTerminateSystem, traceSource());
      break;
    default:
      break;
  }
}

CMode* CUIActionInvokeSYMModeFactory::make(std::uint32_t type) {
  auto* action = new CMode;
  action->setType(type);
  return action;
}

CMode* CUIActionInvokeSYMModeFactory::createChangeSystemMode(std::int32_t runMode, std::int32_t subMode) {
  CMode* const action = make(CMode::eChangeSystemMode);
  action->setRunMode(runMode);
  action->setSubMode(subMode);
  return action;
}

bool CUIActionInvokeSYMModeFactory::resolveRelations() {
  return checkMessageBus("CUIActionInvokeSYMModeFactory");
}

// The factory must have been created with `new`, and must not be used after this call.
void CUIActionInvokeSYMModeFactory::terminate() { delete this; }

void CUIModelSYMSubMode::setSubMode(std::int32_t subMode) {
  // With 2 stored, setting 2 again notifies nobody, while setting 0 notifies and ends the selected
  // state.
  if (subMode == subMode_) return;
  subMode_ = subMode;
  notifyChanged();
}

bool CUIModelSYMSubMode::create() {
  // `terminate` gives this reference back, so the two calls must be paired.
  addRef();
  return true;
}

void CUIModelSYMSubMode::terminate() { release(); }

}  // namespace UICUtil
