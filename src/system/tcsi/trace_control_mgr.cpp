/*
 * Holds the process-wide manager in an atomic pointer; instance() runs create() on every call, so
 * create() must tolerate repeats, while peekInstance() only reads the pointer.
 */
#include "system/tcsi/trace_control_mgr.h"

#include <atomic>

namespace TCSI {
namespace {
std::atomic<ITraceControlMgr*> gInstance{nullptr};
}

ITraceControlMgr* ITraceControlMgr::instance() {
  ITraceControlMgr* const manager = gInstance.load();
  if (manager != nullptr) manager->create();
  return manager;
}

void ITraceControlMgr::setInstance(ITraceControlMgr* manager) noexcept { gInstance.store(manager); }

ITraceControlMgr* ITraceControlMgr::peekInstance() noexcept { return gInstance.load(); }

}  // namespace TCSI
