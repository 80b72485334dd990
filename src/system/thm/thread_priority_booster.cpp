/*
 * Looks the framework thread up by its OS id in the thread manager and keeps the thread found
 * there with its priority at that moment; a later priority change shows only after another bind.
 */
#include "system/thm/thread_priority_booster.h"

#include "platform/oxf/om_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace THM {

void CTHMThreadPriorityBooster::bind(oxf::OMThread* thread) {
  constexpr const char* kSource = "thm/defaultconfig/cthmthreadprioritybooster";
  TCSI::assertThat(thread != nullptr, kSource);
  CThreadMgr& mgr = CThreadMgr::instance();
  const std::uint32_t id = thread->getOsThreadId();
  thread_ = mgr.getThreadByOSThread(id);
  TCSI::assertThat(thread_ != nullptr, kSource);
  priority_ = mgr.getThreadPriority(id);
}

}  // namespace THM
