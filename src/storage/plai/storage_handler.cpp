#include "storage/plai/storage_handler.h"

#include <atomic>

#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "storage/pla/pla_trace.h"
#include "system/tcsi/assertion.h"

namespace PLAI {
namespace {

constexpr const char* kSource = "plai/defaultconfig/caccesssynch";

// Blocking waits there would never be answered.
std::atomic<oxf::OMThread*> gServingThread{nullptr};

}  // namespace

CAccessSynch::CAccessSynch() : flag_(std::make_unique<oxf::OMOSEventFlag>()) {
  // Checked before any request is posted with it, so that none is left
  // queued with a requester that is gone.
  const oxf::OMThread* serving = gServingThread.load();
  if (serving != nullptr && oxf::OMThread::getCurrentThread() == serving) {
    PLA::traceLine(TCSI::eTraceError,
                   "CAccessSynch: a blocking persistence request on the \"PLA\" thread "
                   "would wait for itself");
    TCSI::assertionFailed(kSource, __LINE__);
  }
}

CAccessSynch::~CAccessSynch() = default;

void CAccessSynch::onDataReceived(SERI::IComplexType* object) {
  data_ = object;
  status_ = object != nullptr ? eRequestDone : eRequestFailed;
  flag_->signal();
}

void CAccessSynch::onRequestDone(int status) {
  status_ = status;
  flag_->signal();
}

void CAccessSynch::setServingThread(oxf::OMThread* thread) noexcept { gServingThread.store(thread); }

void CAccessSynch::wait() { flag_->wait(); }

void IInstanceUpdateOperator::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void IInstanceUpdateOperator::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

}  // namespace PLAI
