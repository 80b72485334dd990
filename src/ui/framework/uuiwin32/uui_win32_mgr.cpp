#include "ui/framework/uuiwin32/uui_win32_mgr.h"

#include "system/thmi/win_thread.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"

namespace UUIWin32 {

void CUUIWin32MGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  UUII::CUUIWinThread::getInstance().startWinLoop(new CWinMsgAdapter(), std::move(token));
}

void CUUIWin32MGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  UUII::CUUIWinThread::getInstance().prepareTerminateWinLoop(std::move(token));
}

void CUUIWin32MGR::doTerminate() { UUII::CUUIWinThread::getInstance().terminateWinLoop(); }

oxf::OMThread* CUUIWin32MGR::getWinThread() { return THMI::IWinThread::instance()->getThread(); }

}  // namespace UUIWin32
