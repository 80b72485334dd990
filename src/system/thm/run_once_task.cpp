/*
 * Prepares an OS thread from the settings found under the task's name and runs the derived class's
 * `run` on it once `start` is called. A reference count that begins at 0 governs the task's
 * lifetime, so a holder calls `addRef` before its `release`.
 */
#include "system/thm/run_once_task.h"

#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_os_thread.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace THM {
namespace {
constexpr const char* kSource = "thm/defaultconfig/cruntask";
}

CRunOnceTask::CRunOnceTask(std::string name) : name_(std::move(name)) {
  // Both zeros stay when there is no manager or no entry of that name.
  std::uint32_t stackSize = 0;
  std::int32_t priority = 0;
  if (CThreadMgr::exists()) {
    if (const CConfigurationItem* item = CThreadMgr::instance().getConfigurationItem(name_)) {
      stackSize = item->getStackSize();
      priority = item->getWindowsPriority();
    }
  }
  // Only made here, not started: `run` is pure virtual and the derived part is not constructed
  // yet.
  thread_ = std::make_unique<oxf::OMOSThread>([this] { run(); }, name_, priority, stackSize);
}

CRunOnceTask::~CRunOnceTask() { thread_->join(); }

void CRunOnceTask::start() {
  TCSI::assertThat(!started_, kSource);
  started_ = true;
  thread_->start();
}

void CRunOnceTask::join() { thread_->join(); }

void CRunOnceTask::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(count_); }

void CRunOnceTask::release() {
  TCSI::assertThat(count_ > 0, kSource);
  if (OSSI::IOSServiceMGR::lockedDecrement16(count_) == 0) delete this;
}

}  // namespace THM
