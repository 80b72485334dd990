/*
 * Gates the window thread's singleton behind one flag: getThread may create the thread, while
 * shutdown merely peeks, so that a thread nobody asked for is not made just to be ended.
 */
#include "ui/framework/uuii/uui_win_thread_holder.h"

#include "ui/framework/uuii/uui_win_thread.h"

namespace UUII {

CUUIWinThreadHolder::~CUUIWinThreadHolder() {
  shutdown();
  CUUIWinThread::destroyInstance();
}

oxf::OMThread* CUUIWinThreadHolder::getThread() {
  return stopped_ ? nullptr : &CUUIWinThread::getInstance();
}

void CUUIWinThreadHolder::shutdown() {
  if (stopped_) return;
  stopped_ = true;
  if (CUUIWinThread* thread = CUUIWinThread::peekInstance()) thread->terminateThread();
}

}  // namespace UUII
