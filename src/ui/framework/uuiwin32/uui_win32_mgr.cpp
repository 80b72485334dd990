#include "ui/framework/uuiwin32/uui_win32_mgr.h"

#include "system/thmi/win_thread.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/framework/uuiwin32/win_msg_adapter.h"

namespace UUIWin32 {
namespace {

// The window thread that the holder gives, when it is the screen's own; a
// holder with a plain framework thread (a test's) has no window loop, and
// the phases then answer at once.
UUII::CUUIWinThread* screenThread(CUUIWin32MGR& manager) {
  return dynamic_cast<UUII::CUUIWinThread*>(manager.getWinThread());
}

}  // namespace

void CUUIWin32MGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  if (UUII::CUUIWinThread* thread = screenThread(*this)) thread->startWinLoop(new CWinMsgAdapter(), std::move(token));
}

void CUUIWin32MGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (UUII::CUUIWinThread* thread = screenThread(*this)) thread->prepareTerminateWinLoop(std::move(token));
}

void CUUIWin32MGR::doTerminate() {
  if (UUII::CUUIWinThread* thread = screenThread(*this)) thread->terminateWinLoop();
}

oxf::OMThread* CUUIWin32MGR::getWinThread() {
  THMI::IWinThread* holder = THMI::IWinThread::peekInstance();
  return holder != nullptr ? holder->getThread() : nullptr;
}

}  // namespace UUIWin32
