/*
 * Owns a plain framework thread that runs from construction on; after shutdown getThread answers
 * null, though the thread object itself stays until the holder goes.
 */
#include "ui/framework/uuiwin32/uui_win_thread_holder.h"

#include "platform/oxf/om_thread.h"

namespace UUIWin32 {

CUUIWinThreadHolder::CUUIWinThreadHolder() : thread_(std::make_unique<oxf::OMThread>("WinThread")) {
  thread_->start();
}

CUUIWinThreadHolder::~CUUIWinThreadHolder() { shutdown(); }

oxf::OMThread* CUUIWinThreadHolder::getThread() { return shutDown_ ? nullptr : thread_.get(); }

void CUUIWinThreadHolder::shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  thread_->end();
}

}  // namespace UUIWin32
