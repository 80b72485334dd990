#include "storage/plai/storage_handler.h"

#include "core/ossi/os_service_mgr.h"

namespace PLAI {

CAccessSynch::CAccessSynch() : flag_(std::make_unique<oxf::OMOSEventFlag>()) {}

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

void CAccessSynch::wait() { flag_->wait(); }

void IInstanceUpdateOperator::addRef() { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

void IInstanceUpdateOperator::release() {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

}  // namespace PLAI
