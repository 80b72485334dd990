/*
 * Wraps an owned OS mutex whose pointer is null when its allocation fails, so each forwarding call
 * checks it first.
 */
#include "serialization/bti/mutex.h"

#include <new>

#include "core/ossi/os_service_mgr.h"

namespace BTI {

CMutex::CMutex() : osMutex_(new (std::nothrow) oxf::OMOSMutex) {}

CMutex::CMutex(oxf::OMOSMutex::HeldAcrossWaits kind)
    : osMutex_(new (std::nothrow) oxf::OMOSMutex(kind)) {}

CMutex::~CMutex() { delete osMutex_; }

void CMutex::lock() {
  if (osMutex_ != nullptr) osMutex_->lock();
}

void CMutex::unlock() {
  if (osMutex_ != nullptr) osMutex_->unlock();
}

bool CMutex::tryLock() { return osMutex_ != nullptr && osMutex_->tryLock(); }

CMutexGuard::CMutexGuard(CMutex& mutex) : mutex_(mutex) {
  if (!OSSI::isLockingSuppressed(&mutex_)) mutex_.lock();
}

CMutexGuard::~CMutexGuard() {
  // The hook is asked a second time here, so its answer must stay the same for the whole scope;
  // otherwise locks and unlocks no longer pair up.
  if (!OSSI::isLockingSuppressed(&mutex_)) mutex_.unlock();
}

}  // namespace BTI
