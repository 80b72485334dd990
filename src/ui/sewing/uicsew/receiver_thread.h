// The thread a UI object's message receivers take their messages on: the one
// it is given, else the framework thread that makes the object.
#pragma once

#include "platform/oxf/om_thread.h"
#include "system/thm/thread_mgr.h"

namespace UICSew {

inline oxf::OMThread* receiverThreadFor(oxf::OMThread* thread) {
  if (thread != nullptr) return thread;
  return THM::CThreadMgr::instance().getThreadByOSThread(oxf::OMThread::getCurrentOsThreadId());
}

}  // namespace UICSew
